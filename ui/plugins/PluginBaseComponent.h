#pragma once
// The common body of the DSP editors (equalizer, compressor, expander,
// ducker): the background picture, a header row with the processor's power
// switch, the editor's title and the preset selector over the editor's own
// preset store, and a status line along the bottom. The derived editors add
// their knobs, meters and graphs.
//
// An editor is the content of its plug-in window, which owns it. Its place
// in the parameter tree is its group name below the channel strip that
// opened it (the explicit parent), so every relative path of its widgets
// resolves inside that strip's group. The strip binds the editor's widgets
// after the window is made; the editor itself keeps no device values.

#include "app/toolkit/Button.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Picture.h"
#include "app/toolkit/StatusBar.h"
#include "model/Identity.h"
#include "ui/plugins/PresetComboBox.h"
#include "ui/plugins/PresetManager.h"

namespace varnel::component
{
// What an editor's preset store is made from.
struct PresetStoreSetup
{
    juce::String scope;     // "equalizer", "compressor", "expander" or "ducker"
    juce::String subFolder; // empty in every editor
    ref::PropertyPath path; // the editor's group, absolute
};

class PluginBaseComponent : public Picture, public ref::Identity, public DeviceRootReferrer
{
public:
    static constexpr int defaultWidth = 945;
    static constexpr int defaultHeight = 593;
    static constexpr int headerHeight = 54;
    static constexpr int statusHeight = 24;

    // identityPath: the editor's group name (relative); channel: the strip that
    // opened the editor; page: the six-channel page, which must outlive the
    // editor; powerPath: the processor's switch (relative, "Active").
    PluginBaseComponent(ref::PropertyPath identityPath, ref::Identity* channel, DeviceRoot* page,
                        ref::PropertyPath powerPath, const juce::String& title, PresetStoreSetup storeSetup,
                        MultiRes background);
    ~PluginBaseComponent() override;

    // The picture, or the panel colour when there is none.
    void paint(juce::Graphics& g) override;
    // The header row and the status line.
    void resized() override;

    // The absolute path of the channel's group followed by the group name
    // (the relative group name when the channel has no place).
    static ref::PropertyPath groupPathBelow(const ref::Identity* channel, const juce::Identifier& group);

    Button& getPowerButton() noexcept { return powerButton; }
    juce::Label& getTitleLabel() noexcept { return title; }
    PresetManager& getPresetStore() noexcept { return store; }
    juce::Label& getPresetLabel() noexcept { return presetLabel; }
    PresetComboBox& getPresetSelector() noexcept { return selector; }
    StatusBar& getStatusLine() noexcept { return statusLine; }

private:
    Button powerButton;
    juce::Label title;
    PresetManager store;
    juce::Label presetLabel;
    PresetComboBox selector;
    StatusBar statusLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginBaseComponent)
};
} // namespace varnel::component
