/*
 * Builds and lays out one input strip. A shared button table turns the rows below into the strip's
 * buttons, while the knob, clip mark, meter, two faders and scale picture are separate members.
 * Every widget is addressed by an InputWidget value: widget() maps it to its member, or through
 * button() to its table row. resized() walks all values and places each one with the pure function
 * boundsOf, so the layout can be checked without a strip. The two faders are built pointing at
 * each other and at the link button, and four buttons open editor windows.
 */
#include "ui/marsk/InputChannelPanel.h"

#include "app/toolkit/Fonts.h"
#include "model/StateIds.h"
#include "ui/marsk/MixFaders.h"
#include "ui/marsk/StripImages.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace img = stripImages::names;
using enum ButtonLook;

// The buttons in widget order; the tooltip numbers are relative to the strip's base.
// clang-format off
const StripButtonRow kInputButtons[] = {
    {"Autosetup",         img::autosetupButton, nullptr,          nullptr,              false, false, 11, "Autosetup",  autosetup},
    {"phantom power",     img::phantomButton,   nullptr,          &ids::PhantomPower,   true,  false, 13, nullptr,      plain},
    {"high-pass filter",  img::highPassButton,  nullptr,          &ids::HighPassFilter, true,  false, 14, nullptr,      plain},
    {"phase flip",        img::phaseButton,     nullptr,          &ids::PhaseFlip,      true,  false, 15, nullptr,      plain},
    {"MUTE",              img::inputMuteButton, nullptr,          &ids::Mute,           true,  false, 16, "MUTE",       plainText},
    {"expander switch",   img::powerButton,     &ids::Expander,   &ids::Active,         true,  false, 0,  nullptr,      plain},
    {"Expander",          img::stageButton,     nullptr,          nullptr,              false, false, 0,  "Expander",   stageText},
    {"compressor switch", img::powerButton,     &ids::Compressor, &ids::Active,         true,  false, 0,  nullptr,      plain},
    {"Compressor",        img::stageButton,     nullptr,          nullptr,              false, false, 0,  "Compressor", stageText},
    {"equalizer switch",  img::powerButton,     &ids::Equalizer,  &ids::Active,         true,  false, 0,  nullptr,      plain},
    {"Equalizer",         img::stageButton,     nullptr,          nullptr,              false, false, 0,  "Equalizer",  stageText},
    {"Mix A",             img::mixAButton,      nullptr,          &ids::MixAMute,       true,  true,  17, nullptr,      plain},
    {"Mix B",             img::mixBButton,      nullptr,          &ids::MixBMute,       true,  true,  18, nullptr,      plain},
    {"link",              img::linkButton,      nullptr,          &ids::MixABLinked,    true,  false, 19, nullptr,      plain},
};
// clang-format on

constexpr InputWidget kInputButtonWidgets[] = {
    InputWidget::autosetupButton, InputWidget::phantomPowerSwitch, InputWidget::highPassFilterSwitch,
    InputWidget::phaseFlipSwitch, InputWidget::muteButton,         InputWidget::expanderSwitch,
    InputWidget::expanderButton,  InputWidget::compressorSwitch,   InputWidget::compressorButton,
    InputWidget::equalizerSwitch, InputWidget::equalizerButton,    InputWidget::mixAButton,
    InputWidget::mixBButton,      InputWidget::linkButton,
};
// Each row pairs by position with the widget at the same index below, so both arrays must change
// together; the assertion catches a count mismatch but not a misordering.
static_assert(std::size(kInputButtons) == std::size(kInputButtonWidgets));

constexpr int inputTooltipBlock = 100;
// The gain knob is no row of the button table, so the constructor takes its tooltip straight from
// the section.
constexpr int gainKnobTip = 12;

// Gain knob: -6 to 72 dB, the pointer turning over the knob arc.
constexpr double gainMinimum = -6.0;
constexpr double gainMaximum = 72.0;
constexpr float knobPointerRadius = 27.0f;
constexpr float knobPointerWidth = 2.7f;
constexpr float knobValueTextHeight = 13.0f;

// Levels and the faders in the mixes share the meters' range.
constexpr double inputLevelMinimum = -60.0;
// The faders share the meter's range, and boundsOf gives them the meter's y and height, so the
// same dB value sits at the same height on all three.
constexpr double inputLevelMaximum = 0.0;

// Layout (see boundsOf): sizes of the widgets and the rows they sit in.
constexpr int autosetupY = 39, autosetupW = 121, autosetupH = 26;
constexpr int knobY = 80, knobW = 94, knobH = 93;
constexpr int switchRowY = 194, switchRowLeft = 11, switchRowRightMargin = 7, switchW = 36, switchH = 25;
constexpr int muteY = 227, muteW = 69, muteH = 26;
constexpr int stageY = 275, stageStep = 29, stageSwitchX = 8, stageSwitchSize = 21, stageButtonX = 35,
              stageButtonW = 95, stageButtonH = 21;
// The clip mark sits clipMarkGap above the meter's top: with the meter at y 398, the mark spans y
// 392 to 396.
constexpr int meterX = 69, inputMeterW = 21, inputMeterH = 163, clipMarkH = 4, clipMarkGap = 6;
constexpr int mixAFaderX = 18, mixBFaderRightMargin = 38, inputFaderW = 20;
constexpr int inputScaleColumnX = 49, inputScaleW = 12, inputScaleH = 168;
constexpr int inputSendRowW = 106, inputSendRowBottomMargin = 34, inputLinkRowBottomMargin = 28,
              meterGapAboveSendRow = 12;
constexpr int inputSendButtonSize = 26, inputLinkButtonSize = 13, inputLinkOffset = 46, inputMixBOffset = 80;

// The table, checked when first used.
const StripButtonTable<InputWidget>& inputButtonTable()
{
    // As a function-local static, the table is built and checked once, on the first call, and C++
    // runs that initialisation only once even if first calls race; every strip then shares it.
    static const StripButtonTable<InputWidget> table{"input strip", kInputButtons, kInputButtonWidgets,
                                                     inputTooltipBlock};
    return table;
}

ImageButtonPictures track()
{
    return {stripImages::image(img::inputTrack), stripImages::image(img::inputTrackDisabled)};
}

// The filled track has no second picture (an empty MultiRes), whereas the plain track has a
// disabled one.
ImageButtonPictures filledTrack()
{
    return {stripImages::image(img::inputTrackFilled), MultiRes()};
}

ThumbImages thumbs()
{
    return {stripImages::image(img::faderThumb), MultiRes(), stripImages::image(img::faderThumbDisabled)};
}
} // namespace

// These are the shared table's rows, in the same order as each strip's buttons vector, so callers
// can read the table without a strip.
std::span<const StripButtonRow> InputChannelPanel::buttonRows()
{
    return inputButtonTable().rows();
}

// Member order fixes construction order. buttons is built first, so
// button(InputWidget::linkButton) is valid when the faders take its address; mixBFader is not yet
// built when mixAFader receives its address. Each fader gets its own path first and its partner's
// second, then the other fader, the link button and the page's preset flag.
InputChannelPanel::InputChannelPanel(tooltips::TooltipKey section, ref::PropertyPath identityPath,
                                     const juce::String& defaultName, DeviceRoot* pageRoot)
    : NamedPanel(section, defaultName, true, ref::PropertyPath(ids::Name), stripImages::image(img::inputPlate)),
      ref::Identity(ref::PropertyPathList(std::move(identityPath))), DeviceRootReferrer(pageRoot),
      buttons(inputButtonTable().makeButtons(section)),
      gainKnob(Knob::Spec{.key = section.single(gainKnobTip),
                          .paths = ref::PropertyPathList(ids::Volume),
                          .face = stripImages::image(img::gainKnob),
                          .minimum = gainMinimum,
                          .maximum = gainMaximum,
                          .pointerRadius = knobPointerRadius,
                          .pointerWidth = knobPointerWidth,
                          .withLabels = true,
                          .valueFont = regularFont(knobValueTextHeight)}),
      clipMark(ref::PropertyPathList(ids::Clipping)),
      levelMeter(Meter::Spec{.paths = ref::PropertyPathList(ids::Level),
                             .minimum = static_cast<float>(inputLevelMinimum),
                             .maximum = static_cast<float>(inputLevelMaximum),
                             .images = ImageButtonPictures(stripImages::image(img::inputMeterEmpty),
                                                           stripImages::image(img::inputMeterFull))}),
      mixAFader(mixFaderPaths(ids::FaderMixA, ids::FaderMixB), inputLevelMinimum, inputLevelMaximum, track(),
                filledTrack(), thumbs(), &mixBFader, &button(InputWidget::linkButton), presetFlagOf(pageRoot)),
      mixBFader(mixFaderPaths(ids::FaderMixB, ids::FaderMixA), inputLevelMinimum, inputLevelMaximum, track(),
                filledTrack(), thumbs(), &mixAFader, &button(InputWidget::linkButton), presetFlagOf(pageRoot)),
      levelScale(stripImages::image(img::inputScale), true, MultiRes::logicalSizeCentred)
{
    // Marking the strip opaque lets JUCE skip painting what lies behind it, which requires the
    // strip's painting to cover its whole bounds.
    setOpaque(true);

    // Only these four buttons get click handlers here; the other rows carry a tree path instead.
    button(InputWidget::autosetupButton).onClick = [this] { openAutoSetupWindow(); };
    button(InputWidget::expanderButton).onClick = [this] { openExpanderWindow(); };
    button(InputWidget::compressorButton).onClick = [this] { openCompressorWindow(); };
    button(InputWidget::equalizerButton).onClick = [this] { openEqualizerWindow(); };

    // JUCE paints later children over earlier ones, so this group, ending with the level scale,
    // lies beneath the meter, faders and send buttons added further down.
    for (auto which : {InputWidget::autosetupButton, InputWidget::gainKnob, InputWidget::phantomPowerSwitch,
                       InputWidget::highPassFilterSwitch, InputWidget::phaseFlipSwitch, InputWidget::muteButton,
                       InputWidget::expanderSwitch, InputWidget::expanderButton, InputWidget::compressorSwitch,
                       InputWidget::compressorButton, InputWidget::equalizerSwitch, InputWidget::equalizerButton,
                       InputWidget::levelScale})
        addAndMakeVisible(widget(which));

    // A fader greys out while its mix is muted for this channel.
    mixAFader.addDisablingPath(ref::PropertyPath(ids::MixAMute));
    mixBFader.addDisablingPath(ref::PropertyPath(ids::MixBMute));

    for (auto which : {InputWidget::clipMark, InputWidget::levelMeter, InputWidget::mixAFader, InputWidget::mixBFader,
                       InputWidget::mixAButton, InputWidget::mixBButton, InputWidget::linkButton})
        addAndMakeVisible(widget(which));

    // Going from 0 x 0 to 138 x 607 triggers resized(), so every widget is placed before the strip
    // is first shown.
    setSize(width, height);
}

// Members are destroyed in reverse order, so the window slots, declared last, go before the
// widgets.
InputChannelPanel::~InputChannelPanel() = default;

juce::Rectangle<int> InputChannelPanel::boundsOf(InputWidget which, int w, int h)
{
    // The meter block (meter and faders) ends 12 pixels above the row of the send buttons.
    const int sendRowY = h - inputSendRowBottomMargin;
    // At 138 x 607 the send row is at y 573 (607 - 34) and starts at x 16 ((138 - 106) / 2), so
    // the meter block starts at y 398 (573 - 12 - 163).
    const int meterY = sendRowY - meterGapAboveSendRow - inputMeterH;
    const int sendRowX = (w - inputSendRowW) / 2;
    const int switchRowRight = w - switchRowRightMargin;
    // Stage rows step by 29: expander at y 275, compressor at 304, equalizer at 333, with each
    // switch and its button sharing a row.
    const auto stageRow = [](int row) { return stageY + row * stageStep; };
    switch (which)
    {
        case InputWidget::autosetupButton: return {(w - autosetupW) / 2, autosetupY, autosetupW, autosetupH};
        case InputWidget::gainKnob: return {(w - knobW) / 2, knobY, knobW, knobH};
        case InputWidget::phantomPowerSwitch: return {switchRowLeft, switchRowY, switchW, switchH};
        case InputWidget::highPassFilterSwitch:
            // Centred between the row's left edge 11 and its right edge w - 7: at width 138 this
            // gives 11 + (131 - 11 - 36) / 2 = 53.
            return {switchRowLeft + (switchRowRight - switchRowLeft - switchW) / 2, switchRowY, switchW, switchH};
        case InputWidget::phaseFlipSwitch: return {switchRowRight - switchW, switchRowY, switchW, switchH};
        case InputWidget::muteButton: return {(w - muteW) / 2, muteY, muteW, muteH};
        case InputWidget::expanderSwitch: return {stageSwitchX, stageRow(0), stageSwitchSize, stageSwitchSize};
        case InputWidget::expanderButton: return {stageButtonX, stageRow(0), stageButtonW, stageButtonH};
        case InputWidget::compressorSwitch: return {stageSwitchX, stageRow(1), stageSwitchSize, stageSwitchSize};
        case InputWidget::compressorButton: return {stageButtonX, stageRow(1), stageButtonW, stageButtonH};
        case InputWidget::equalizerSwitch: return {stageSwitchX, stageRow(2), stageSwitchSize, stageSwitchSize};
        case InputWidget::equalizerButton: return {stageButtonX, stageRow(2), stageButtonW, stageButtonH};
        case InputWidget::clipMark: return {meterX, meterY - clipMarkGap, inputMeterW, clipMarkH};
        case InputWidget::levelMeter: return {meterX, meterY, inputMeterW, inputMeterH};
        case InputWidget::mixAFader: return {mixAFaderX, meterY, inputFaderW, inputMeterH};
        case InputWidget::mixBFader: return {w - mixBFaderRightMargin, meterY, inputFaderW, inputMeterH};
        // With meterY 398, x = 49 + (21 - 12) / 2 = 53 and y = 398 + (163 - 168) / 2 = 396,
        // because integer division truncates -2.5 toward zero.
        case InputWidget::levelScale:
            // The scale's image centred on the meter column from x 49 and on the meter's height.
            return {inputScaleColumnX + (inputMeterW - inputScaleW) / 2, meterY + (inputMeterH - inputScaleH) / 2,
                    inputScaleW, inputScaleH};
        case InputWidget::mixAButton: return {sendRowX, sendRowY, inputSendButtonSize, inputSendButtonSize};
        case InputWidget::mixBButton:
            return {sendRowX + inputMixBOffset, sendRowY, inputSendButtonSize, inputSendButtonSize};
        // Unlike the send buttons, the link button is placed from the bottom edge: at height 607
        // it sits at y 579 and x 16 + 46 = 62, between Mix A at x 16 and Mix B at x 96.
        case InputWidget::linkButton:
            return {sendRowX + inputLinkOffset, h - inputLinkRowBottomMargin, inputLinkButtonSize, inputLinkButtonSize};
    }
    return {};
}

void InputChannelPanel::resized()
{
    NamedPanel::resized();
    // Walks every enumerator from 0 up to linkButton, the last one, so a new widget must come
    // before linkButton (or this bound must change) and needs a case in boundsOf and in widget().
    for (int i = 0; i <= static_cast<int>(InputWidget::linkButton); ++i)
    {
        const auto which = static_cast<InputWidget>(i);
        widget(which).setBounds(boundsOf(which, getWidth(), getHeight()));
    }
}

juce::Component& InputChannelPanel::widget(InputWidget which)
{
    switch (which)
    {
        case InputWidget::gainKnob: return gainKnob;
        case InputWidget::clipMark: return clipMark;
        case InputWidget::levelMeter: return levelMeter;
        case InputWidget::mixAFader: return mixAFader;
        case InputWidget::mixBFader: return mixBFader;
        case InputWidget::levelScale: return levelScale;
        // Any other value goes to button(), which finds its row through the table.
        default: return button(which);
    }
}

Button& InputChannelPanel::button(InputWidget which)
{
    // indexOf gives the widget's row position, which is also its index in buttons, since both
    // follow buttonRows().
    return *buttons[inputButtonTable().indexOf(which)];
}

VertSlider& InputChannelPanel::getFader(InputWidget which)
{
    if (which == InputWidget::mixBFader)
        return mixBFader;
    if (which == InputWidget::mixAFader)
        return mixAFader;
    // Any other widget, including a button, throws; the message carries the enum's integer, e.g.
    // 13 for levelMeter.
    throw std::logic_error("MARSK input strip: no fader " + std::to_string(static_cast<int>(which)));
}

// ---- windows ----

void InputChannelPanel::openEqualizerWindow()
{
    // The editor gets the strip's current name, the strip itself and the page, and lives in this
    // strip's equalizer slot.
    equalizerWindow.raiseOrOpen(
        [this] { return std::make_unique<EqualizerPluginWindow>(getPanelName(), this, getDeviceRoot()); },
        getDeviceRoot());
}

void InputChannelPanel::openCompressorWindow()
{
    compressorWindow.raiseOrOpen(
        [this] { return std::make_unique<CompressorPluginWindow>(getPanelName(), this, getDeviceRoot()); },
        getDeviceRoot());
}

void InputChannelPanel::openExpanderWindow()
{
    expanderWindow.raiseOrOpen(
        [this] { return std::make_unique<ExpanderPluginWindow>(getPanelName(), this, getDeviceRoot()); },
        getDeviceRoot());
}

AutoSetupWindow* InputChannelPanel::getAutoSetupWindow() const
{
    // The wizard window belongs to the page, so both input strips see the same one; a page that is
    // no AutoSetupHost yields null.
    auto* host = dynamic_cast<AutoSetupHost*>(getDeviceRoot());
    return host != nullptr ? host->getAutoSetupWindows().getWindow() : nullptr;
}

void InputChannelPanel::openAutoSetupWindow()
{
    // One wizard for the page: a click on either input closes the open one and starts anew.
    openAutoSetupWizard(*this, getPanelName(), getDeviceRoot());
}
} // namespace varnel::component::marsk
