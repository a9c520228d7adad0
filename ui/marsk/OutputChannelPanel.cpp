/*
 * Builds the strip of one stereo output, lays it out and switches it between its controls and its
 * connection overlay. The constructor makes the fixed widgets, and the mute button only when
 * asked. resized places each widget through the static boundsOf, so the same rectangles can be had
 * without an instance. widget maps the enum to members and yields null for an absent mute button,
 * which every loop over the enum skips. After addConnectionOverlay adds its path to the binder,
 * refresh watches that one value and showConnected swaps controls and picture.
 */
#include "ui/marsk/OutputChannelPanel.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/OptionTables.h"
#include "app/toolkit/Palette.h"
#include "model/StateIds.h"
#include "ui/marsk/StripImages.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace img = stripImages::names;

// The icon shows base + 2 (the second of the name area's block base + 1 .. base + 3), the overlay
// picture base + 3.
constexpr int nameAreaFirstTip = 1;
// The overlay picture reuses base + 3, the last number of the name area's block.
constexpr int nameAreaLastTip = 3;
constexpr int outputOverlayPictureTip = 3;
constexpr float muteTextHeight = 12.0f;

// One range for the volume fader and both meters, which also share the meters' y and height below.
constexpr double outputLevelMinimum = -60.0;
constexpr double outputLevelMaximum = 0.0;

// Layout (see boundsOf).
constexpr int boxX = 13, boxY = 39, boxRightMargin = 4, boxH = 29;
// Left meter covers x 40 to 48, the 1-pixel divider x 49, the right meter x 50 to 58, so none
// overlap.
constexpr int outputMeterY = 87, outputMeterW = 9, outputMeterH = 150, outputLeftMeterX = 40, outputRightMeterX = 50,
              outputDividerX = 49, outputDividerW = 1;
constexpr int outputScaleColumnX = 25, outputScaleW = 12, outputScaleH = 154;
constexpr int faderRightMargin = 29, outputFaderW = 20;
constexpr int outputOverlayMarginX = 8, outputOverlayTop = 33, outputOverlayBottomMargin = 33;
constexpr int muteX = 26, muteBottomMargin = 34, outputMuteW = 55, outputMuteH = 26;

Meter makeOutputMeter(const juce::Identifier& level)
{
    return Meter(Meter::Spec{.paths = ref::PropertyPathList(level),
                             .minimum = static_cast<float>(outputLevelMinimum),
                             .maximum = static_cast<float>(outputLevelMaximum),
                             .images = ImageButtonPictures(stripImages::image(img::outputMeterEmpty),
                                                           stripImages::image(img::outputMeterFull))});
}
} // namespace

OutputChannelPanel::OutputChannelPanel(tooltips::TooltipKey sectionKey, ref::PropertyPath identityPath, MultiRes icon,
                                       bool withMute)
    : NamedPanel(sectionKey.range(nameAreaFirstTip, nameAreaLastTip), stripImages::image(img::outputPlate),
                 std::move(icon)),
      ref::ListeningPropertyBinder(ref::PropertyPathList(std::move(identityPath))), section(sectionKey),
      leftMeter(makeOutputMeter(ids::LeftLevel)), rightMeter(makeOutputMeter(ids::RightLevel)),
      levelScale(stripImages::image(img::outputScale), true, MultiRes::logicalSizeCentred),
      divider(stripImages::image(img::outputDivider), true, MultiRes::logicalSizeCentred),
      volumeFader(
          ref::PropertyPathList(ids::Volume), outputLevelMinimum, outputLevelMaximum,
          ImageButtonPictures(stripImages::image(img::outputTrack), stripImages::image(img::outputTrackDisabled)),
          ImageButtonPictures(stripImages::image(img::outputTrackFilled), MultiRes()),
          ThumbImages{stripImages::image(img::faderThumb), MultiRes(), stripImages::image(img::faderThumbDisabled)},
          nullptr, nullptr, nullptr),
      sourceBox(ref::PropertyPathList(ids::Source), mixerSourceOptions(), false)
{
    // Marked opaque, so JUCE skips painting what lies behind the strip; the strip must then fill
    // every pixel itself.
    setOpaque(true);
    // Each child added later lies above the earlier ones, so the meters are drawn over the scale
    // and the divider.
    for (auto which : {OutputWidget::sourceBox, OutputWidget::divider, OutputWidget::levelScale,
                       OutputWidget::volumeFader, OutputWidget::leftMeter, OutputWidget::rightMeter})
        addAndMakeVisible(widget(which));

    // Loopback strips pass false and keep muteButton null, which widget, resized and showConnected
    // all allow for.
    if (withMute)
    {
        muteButton = std::make_unique<Button>(Button::Spec{.paths = ref::PropertyPathList(ids::Mute),
                                                           .images = stripImages::buttonImages(img::outputMuteButton),
                                                           .toggleable = true,
                                                           .text = juce::translate("MUTE"),
                                                           .font = regularFont(muteTextHeight)});
        addAndMakeVisible(*muteButton);
    }
    setSize(width, height);
}

// Assigning overlayPicture destroys any earlier picture; the given path is joined below the
// strip's first path and its binder index kept for refresh.
void OutputChannelPanel::addConnectionOverlay(ref::PropertyPath path, MultiRes picture)
{
    overlayPicture = std::make_unique<Picture>(section.single(outputOverlayPictureTip), std::move(picture), false,
                                               MultiRes::logicalSizeCentred);
    addAndMakeVisible(*overlayPicture);
    overlayIndex = static_cast<int>(addPath(ref::PropertyPath::join(getPaths().front(), path)));
    // From here 1 means connected, and showConnected(0) hides the controls until the bound value
    // reports 1.
    connectedValue = 1;
    showConnected(0);
    // Places the new picture, which did not exist at the last layout.
    resized();
}

// All widgets, mute included, share one visibility and the overlay takes the opposite: after
// addConnectionOverlay, 1 shows the controls, while 0 or 2 shows the picture.
void OutputChannelPanel::showConnected(int value)
{
    const bool connected = value == connectedValue;
    for (int i = 0; i <= static_cast<int>(OutputWidget::muteButton); ++i)
        if (auto* shown = widget(static_cast<OutputWidget>(i)))
            shown->setVisible(connected);
    if (overlayPicture != nullptr)
        overlayPicture->setVisible(!connected);
}

void OutputChannelPanel::refresh(juce::Value& value)
{
    // Changes of the binder's other paths do nothing; before any overlay the index is -1 and every
    // change is ignored.
    if (overlayIndex >= 0 && indexOf(value) == overlayIndex)
        showConnected(static_cast<int>(value.getValue()));
}

// Only the fader and box follow the right edge and the mute button the bottom; for 102 x 288 the
// box is (13, 39, 85, 29), the fader (73, 87, 20, 150), the mute button (26, 254, 55, 26).
juce::Rectangle<int> OutputChannelPanel::boundsOf(OutputWidget which, int w, int h)
{
    switch (which)
    {
        case OutputWidget::leftMeter: return {outputLeftMeterX, outputMeterY, outputMeterW, outputMeterH};
        case OutputWidget::rightMeter: return {outputRightMeterX, outputMeterY, outputMeterW, outputMeterH};
        // (9 - 12) / 2 truncates to -1 and (150 - 154) / 2 is -2, so the scale lies at (24, 85,
        // 12, 154).
        case OutputWidget::levelScale:
            // The scale's image centred on the 9-pixel column from x 25 and on the meters' height.
            return {outputScaleColumnX + (outputMeterW - outputScaleW) / 2,
                    outputMeterY + (outputMeterH - outputScaleH) / 2, outputScaleW, outputScaleH};
        case OutputWidget::divider: return {outputDividerX, outputMeterY, outputDividerW, outputMeterH};
        case OutputWidget::volumeFader: return {w - faderRightMargin, outputMeterY, outputFaderW, outputMeterH};
        case OutputWidget::sourceBox: return {boxX, boxY, w - boxRightMargin - boxX, boxH};
        case OutputWidget::muteButton: return {muteX, h - muteBottomMargin, outputMuteW, outputMuteH};
    }
    return {};
}

// For 102 x 288 this gives (8, 33, 86, 222).
juce::Rectangle<int> OutputChannelPanel::overlayBounds(int w, int h)
{
    return {outputOverlayMarginX, outputOverlayTop, w - 2 * outputOverlayMarginX,
            h - outputOverlayTop - outputOverlayBottomMargin};
}

void OutputChannelPanel::resized()
{
    NamedPanel::resized();
    // Walks the enum by integer value, so muteButton must stay the last enumerator.
    for (int i = 0; i <= static_cast<int>(OutputWidget::muteButton); ++i)
    {
        const auto which = static_cast<OutputWidget>(i);
        if (auto* shown = widget(which))
            shown->setBounds(boundsOf(which, getWidth(), getHeight()));
    }
    if (overlayPicture != nullptr)
        overlayPicture->setBounds(overlayBounds(getWidth(), getHeight()));
}

juce::Component* OutputChannelPanel::widget(OutputWidget which)
{
    switch (which)
    {
        case OutputWidget::leftMeter: return &leftMeter;
        case OutputWidget::rightMeter: return &rightMeter;
        case OutputWidget::levelScale: return &levelScale;
        case OutputWidget::divider: return &divider;
        case OutputWidget::volumeFader: return &volumeFader;
        case OutputWidget::sourceBox: return &sourceBox;
        case OutputWidget::muteButton: return muteButton.get();
    }
    return nullptr;
}

// Any widget other than rightMeter yields the left meter.
Meter& OutputChannelPanel::getMeter(OutputWidget which)
{
    return which == OutputWidget::rightMeter ? rightMeter : leftMeter;
}
} // namespace varnel::component::marsk
