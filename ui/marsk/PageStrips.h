#pragma once
// The channel strips as the page builds them. Until the strips' own panels are part of the
// program, each is a named panel over its group that shows the channel's name (renamed and
// remembered like every panel name) and the connection text the page gives it.

#include "app/Tooltips.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/MultiRes.h"
#include "app/toolkit/NamedPanel.h"
#include "model/Identity.h"

#include <memory>

namespace varnel::component::marsk
{
class PendingStrip : public NamedPanel, public ref::Identity
{
public:
    PendingStrip(tooltips::TooltipKey section, ref::PropertyPath path, const juce::String& defaultName)
        : NamedPanel(section, defaultName, true, ref::PropertyPath(juce::Identifier("Name")), MultiRes()),
          ref::Identity(ref::PropertyPathList{std::move(path)})
    {
        overlayText.setJustificationType(juce::Justification::centred);
        addAndMakeVisible(overlayText);
    }

    void addConnectionOverlay(ref::PropertyPath, MultiRes, const juce::String& text = {}) { setOverlayText(text); }
    void setOverlayText(const juce::String& text) { overlayText.setText(text, juce::dontSendNotification); }
    juce::Label* getOverlayLabel() noexcept { return &overlayText; }

    void resized() override
    {
        NamedPanel::resized();
        overlayText.setBounds(getLocalBounds().withTrimmedTop(40).withHeight(40));
    }

private:
    juce::Label overlayText;
};

class InputChannelPanel final : public PendingStrip
{
public:
    InputChannelPanel(tooltips::TooltipKey section, ref::PropertyPath path, const juce::String& defaultName,
                      DeviceRoot*)
        : PendingStrip(section, std::move(path), defaultName)
    {
    }
};

class CommonChannelPanel final : public PendingStrip
{
public:
    CommonChannelPanel(tooltips::TooltipKey section, ref::PropertyPath path, const juce::String& defaultName, bool,
                       DeviceRoot*, int)
        : PendingStrip(section, std::move(path), defaultName)
    {
    }
};

class OutputChannelPanel final : public PendingStrip
{
public:
    OutputChannelPanel(tooltips::TooltipKey section, ref::PropertyPath path, MultiRes, bool)
        : PendingStrip(section, path, path.toString("/"))
    {
    }
};
} // namespace varnel::component::marsk
