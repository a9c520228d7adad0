#pragma once
// One of the PELLO page's three output strips (loopback, speaker, headphone): the stereo level,
// the mute switch and, for speaker and headphone, the volume fader. Its widgets are made from
// a table and resolve their paths below the strip's group; the strip has no handlers of its own.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/NamedPanel.h"
#include "app/toolkit/VertSlider.h"
#include "model/Identity.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace varnel::component::pello
{
enum class OutputKind
{
    loopback = 0,
    speaker = 1,
    headphone = 2,
};

// The strip's widgets in child order.
enum class OutputWidget
{
    volumeFader,
    icon,
    levelScale,
    mute,
    leftMeter,
    rightMeter,
};

struct OutputWidgetRow
{
    OutputWidget widget;
    const char* name;
    enum class Kind
    {
        fader,
        picture,
        muteButton,
        meter,
    } kind;
    const juce::Identifier* property;       // null: bound to nothing
    std::array<std::string_view, 3> images; // by output kind
    std::array<juce::Rectangle<int>, 3> at; // by output kind; empty: not on that strip
    std::array<int, 3> tips;                // by output kind, relative to the strip's base; 0 none
    bool sizedByImage;                      // the bounds' size is the image's
};

std::span<const OutputWidgetRow> outputWidgetRows();

class OutputChannelPanel : public NamedPanel, public ref::Identity
{
public:
    static constexpr int width = 92;
    static constexpr int height = 292;

    OutputChannelPanel(tooltips::TooltipKey key, ref::PropertyPath path, const juce::String& defaultName,
                       MultiRes background, OutputKind kind);

    void resized() override;

    OutputKind getKind() const noexcept { return kind; }
    // Null for a widget the strip does not have (the loopback's fader).
    juce::Component* widget(OutputWidget which) const;

private:
    OutputKind kind;
    tooltips::TooltipKey tooltipKey;
    std::vector<std::unique_ptr<juce::Component>> widgets; // by OutputWidget

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputChannelPanel)
};
} // namespace varnel::component::pello
