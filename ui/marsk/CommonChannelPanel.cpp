/*
 * Builds one stereo strip: a name plate, two level meters with a divider and a scale, Mix A and
 * Mix B faders that can be linked, the send and link buttons, and the ducker switch and button.
 * The buttons come from a shared StripButtonTable built once from kButtons and kButtonWidgets, and
 * button() finds them by widget through that table. Every widget position comes from the static
 * boundsOf, which resized() applies in enum order, so the enum and the layout must stay in step.
 * An optional connection overlay adds a bound path. refresh() reacts only to that path and calls
 * showConnected to swap the controls and the overlay. The Ducker button opens a DuckerPluginWindow
 * held in a WindowSlot.
 */
#include "ui/marsk/CommonChannelPanel.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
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

// The buttons in widget order; the tooltip numbers are relative to the strip's base. The ducker's
// switch and button share one tooltip.
// clang-format off
const StripButtonRow kButtons[] = {
    {"Mix A",         img::mixAButton,  nullptr, &ids::MixAMute,     true,  true,  7, nullptr,  plain},
    {"Mix B",         img::mixBButton,  nullptr, &ids::MixBMute,     true,  true,  8, nullptr,  plain},
    {"link",          img::linkButton,  nullptr, &ids::MixABLinked,  true,  false, 9, nullptr,  plain},
    {"ducker switch", img::powerButton, nullptr, &ids::DuckerActive, true,  false, 6, nullptr,  plain},
    {"Ducker",        img::stageButton, nullptr, nullptr,            false, false, 6, "Ducker", stageText},
};
// clang-format on

constexpr CommonWidget kButtonWidgets[] = {CommonWidget::mixAButton, CommonWidget::mixBButton, CommonWidget::linkButton,
                                           CommonWidget::duckerSwitch, CommonWidget::duckerButton};
// Row i of kButtons belongs to widget i of kButtonWidgets, so both arrays must keep the same
// length and order.
static_assert(std::size(kButtons) == std::size(kButtonWidgets));

// Each strip owns ten tooltip numbers from its base, which is why the section bases step by ten.
constexpr int tooltipBlock = 10;
// The overlay picture's tooltip number within the strip's block, passed to section.single.
constexpr int overlayPictureTip = 2;
constexpr float overlayTextHeight = 13.0f;

// Levels share the meters' range; the faders reach 12 dB above it.
constexpr double levelMinimum = -60.0;
constexpr double levelMaximum = 0.0;
constexpr double faderMaximum = 12.0;

// Layout (see boundsOf). The meter block is centred by c, the send row by g, the ducker row by d.
constexpr int meterBlockW = 109, sendRowW = 116, duckerRowW = 120;
constexpr int meterY = 43, meterW = 9, meterH = 158, leftMeterX = 55, rightMeterX = 65, dividerX = 64, dividerW = 1;
constexpr int faderY = 16, faderW = 20, faderH = 185, mixBFaderX = 89;
constexpr int scaleColumnX = 35, scaleW = 14, scaleH = 166;
constexpr int sendRowBottomMargin = 73, linkRowBottomMargin = 67, sendButtonSize = 26, linkButtonSize = 13,
              mixBOffset = 90, linkOffset = 51;
constexpr int duckerRowBottomMargin = 34, duckerSwitchSize = 21, duckerButtonX = 25, duckerButtonW = 95,
              duckerButtonH = 21;
constexpr int overlayMarginX = 8, overlayTop = 28, overlayBottomMargin = 28;

// The table, checked when first used.
const StripButtonTable<CommonWidget>& buttonTable()
{
    static const StripButtonTable<CommonWidget> table{"common strip", kButtons, kButtonWidgets, tooltipBlock};
    return table;
}

Meter makeMeter(const juce::Identifier& level)
{
    // Each meter is bound to its one level property and scaled over -60 to 0 dB.
    return Meter(Meter::Spec{.paths = ref::PropertyPathList(level),
                             .minimum = static_cast<float>(levelMinimum),
                             .maximum = static_cast<float>(levelMaximum),
                             .images = ImageButtonPictures(stripImages::image(img::commonMeterEmpty),
                                                           stripImages::image(img::commonMeterFull))});
}

VertSlider makeFader(const juce::Identifier& own, const juce::Identifier& partner, VertSlider* partnerFader,
                     juce::Button* link, DeviceRoot* page)
{
    // Each fader receives its own path and its partner's, the partner fader, the link button and
    // the page's preset flag.
    return VertSlider(
        mixFaderPaths(own, partner), levelMinimum, faderMaximum,
        ImageButtonPictures(stripImages::image(img::commonTrack), stripImages::image(img::commonTrackDisabled)),
        ImageButtonPictures(stripImages::image(img::commonTrackFilled), MultiRes()),
        ThumbImages{stripImages::image(img::faderThumb), MultiRes(), stripImages::image(img::faderThumbDisabled)},
        partnerFader, link, presetFlagOf(page));
}
} // namespace

std::span<const StripButtonRow> CommonChannelPanel::buttonRows()
{
    return buttonTable().rows();
}

// Members are initialised in declaration order. buttons must come before the faders, because their
// initialisers call button() for the link button. The identity path becomes the binder's first
// path, and addConnectionOverlay builds on it.
CommonChannelPanel::CommonChannelPanel(tooltips::TooltipKey sectionKey, ref::PropertyPath identityPath,
                                       const juce::String& defaultName, bool narrowBackground, DeviceRoot* pageRoot,
                                       int channel)
    : NamedPanel(sectionKey, defaultName, true, ref::PropertyPath(ids::Name),
                 stripImages::image(narrowBackground ? img::commonPlateNarrow : img::commonPlate)),
      ref::ListeningPropertyBinder(ref::PropertyPathList(std::move(identityPath))), page(pageRoot), section(sectionKey),
      buttons(buttonTable().makeButtons(sectionKey)), leftMeter(makeMeter(ids::LeftLevel)),
      rightMeter(makeMeter(ids::RightLevel)),
      divider(stripImages::image(img::commonDivider), true, MultiRes::logicalSizeCentred),
      mixAFader(makeFader(ids::FaderMixA, ids::FaderMixB, &mixBFader, &button(CommonWidget::linkButton), pageRoot)),
      mixBFader(makeFader(ids::FaderMixB, ids::FaderMixA, &mixAFader, &button(CommonWidget::linkButton), pageRoot)),
      levelScale(stripImages::image(img::commonScale), true, MultiRes::logicalSizeCentred), channelNumber(channel)
{
    // The strip paints its whole area, so JUCE need not paint what lies behind it.
    setOpaque(true);

    // A fader greys out while its mix is muted for this channel.
    mixAFader.addDisablingPath(ref::PropertyPath(ids::MixAMute));
    mixBFader.addDisablingPath(ref::PropertyPath(ids::MixBMute));

    // Children stack in the order they are added, so the buttons lie above the scale, faders and
    // meters.
    for (auto which :
         {CommonWidget::levelScale, CommonWidget::divider, CommonWidget::mixAFader, CommonWidget::mixBFader,
          CommonWidget::leftMeter, CommonWidget::rightMeter, CommonWidget::mixAButton, CommonWidget::mixBButton,
          CommonWidget::linkButton, CommonWidget::duckerSwitch, CommonWidget::duckerButton})
        addAndMakeVisible(widget(which));

    // The Ducker button's row has no bound property, so a click opens the editor instead.
    button(CommonWidget::duckerButton).onClick = [this] { openDuckerWindow(); };

    // The strip starts at the full 170 by 288 pixels, whichever plate it uses.
    setSize(width, height);
}

CommonChannelPanel::~CommonChannelPanel() = default;

void CommonChannelPanel::addConnectionOverlay(ref::PropertyPath path, MultiRes picture, const juce::String& text)
{
    // A second call replaces the old picture and caption; resetting the unique pointers deletes
    // the earlier ones.
    overlayPicture = std::make_unique<Picture>(section.single(overlayPictureTip), std::move(picture), false,
                                               MultiRes::logicalSizeCentred);
    overlayLabel = std::make_unique<juce::Label>(juce::String(), text);
    // The caption covers the picture with the same bounds, so it lets mouse events through to the
    // picture and its tooltip.
    overlayLabel->setInterceptsMouseClicks(false, false);
    overlayLabel->setJustificationType(juce::Justification::centredBottom);
    overlayLabel->setFont(regularFont(overlayTextHeight));
    overlayLabel->setColour(juce::Label::textColourId, findColour(palette::stripCaptionText));
    addAndMakeVisible(*overlayPicture);
    addAndMakeVisible(*overlayLabel);

    // The overlay path is joined to the strip's first path. Its binding index is kept so refresh
    // can tell it apart from the others.
    overlayIndex = static_cast<int>(addPath(ref::PropertyPath::join(getPaths().front(), path)));
    // Until now connectedValue was 0, so showConnected(0) showed the controls. From here only a
    // value of 1 shows them, and the strip starts with the overlay until the bound value arrives.
    connectedValue = 1;
    showConnected(0);
    // resized places the new picture and caption.
    resized();
}

void CommonChannelPanel::setOverlayText(const juce::String& text)
{
    if (overlayLabel != nullptr)
        overlayLabel->setText(text, juce::dontSendNotification);
}

void CommonChannelPanel::showConnected(int value)
{
    const bool connected = value == connectedValue;
    // The loop covers every widget from leftMeter up to duckerButton, which must stay the last
    // enumerator. The name plate is left alone.
    for (int i = 0; i <= static_cast<int>(CommonWidget::duckerButton); ++i)
        widget(static_cast<CommonWidget>(i)).setVisible(connected);
    if (overlayPicture != nullptr)
        overlayPicture->setVisible(!connected);
    if (overlayLabel != nullptr)
        overlayLabel->setVisible(!connected);
}

void CommonChannelPanel::refresh(juce::Value& value)
{
    // overlayIndex stays -1 without an overlay, so every change is then ignored.
    if (overlayIndex >= 0 && indexOf(value) == overlayIndex)
        showConnected(static_cast<int>(value.getValue()));
}

juce::Rectangle<int> CommonChannelPanel::boundsOf(CommonWidget which, int w, int h)
{
    // For the 170-pixel strip c = 30, g = 27 and d = 25. For the 157-pixel strip, integer division
    // gives 24, 20 and 18, which puts the wide strip's left meter at 30 + 55 = 85.
    const int c = (w - meterBlockW) / 2;
    const int g = (w - sendRowW) / 2;
    const int d = (w - duckerRowW) / 2;
    switch (which)
    {
        case CommonWidget::leftMeter: return {c + leftMeterX, meterY, meterW, meterH};
        case CommonWidget::rightMeter: return {c + rightMeterX, meterY, meterW, meterH};
        case CommonWidget::divider: return {c + dividerX, meterY, dividerW, meterH};
        case CommonWidget::mixAFader: return {c, faderY, faderW, faderH};
        case CommonWidget::mixBFader: return {c + mixBFaderX, faderY, faderW, faderH};
        // Integer division makes (9 - 14) / 2 equal -2 and (158 - 166) / 2 equal -4. The 14-pixel
        // scale therefore starts 2 pixels left of the column and at y = 39.
        case CommonWidget::levelScale:
            // The scale's image centred on the 9-pixel column from c + 35 and on the meters' height.
            return {c + scaleColumnX + (meterW - scaleW) / 2, meterY + (meterH - scaleH) / 2, scaleW, scaleH};
        // The button rows are measured up from the bottom edge. In a 288-pixel strip the send
        // buttons start at y = 215, the link button at 221 and the ducker row at 254.
        case CommonWidget::mixAButton: return {g, h - sendRowBottomMargin, sendButtonSize, sendButtonSize};
        case CommonWidget::mixBButton: return {g + mixBOffset, h - sendRowBottomMargin, sendButtonSize, sendButtonSize};
        case CommonWidget::linkButton: return {g + linkOffset, h - linkRowBottomMargin, linkButtonSize, linkButtonSize};
        // The ducker button sits 25 pixels to the right of the switch on the same row.
        case CommonWidget::duckerSwitch: return {d, h - duckerRowBottomMargin, duckerSwitchSize, duckerSwitchSize};
        case CommonWidget::duckerButton:
            return {d + duckerButtonX, h - duckerRowBottomMargin, duckerButtonW, duckerButtonH};
    }
    // Only a value outside the enum reaches this line.
    return {};
}

juce::Rectangle<int> CommonChannelPanel::overlayBounds(int w, int h)
{
    // For a 170 by 288 strip this gives {8, 28, 154, 232}.
    return {overlayMarginX, overlayTop, w - 2 * overlayMarginX, h - overlayTop - overlayBottomMargin};
}

void CommonChannelPanel::resized()
{
    // The base class lays out the name first, and the widgets are then placed over the whole
    // strip.
    NamedPanel::resized();
    for (int i = 0; i <= static_cast<int>(CommonWidget::duckerButton); ++i)
    {
        const auto which = static_cast<CommonWidget>(i);
        // Bounds follow the current size, so a strip resized to 157 pixels recentres its rows.
        widget(which).setBounds(boundsOf(which, getWidth(), getHeight()));
    }
    const auto overlay = overlayBounds(getWidth(), getHeight());
    if (overlayPicture != nullptr)
        overlayPicture->setBounds(overlay);
    if (overlayLabel != nullptr)
        overlayLabel->setBounds(overlay);
}

juce::Component& CommonChannelPanel::widget(CommonWidget which)
{
    switch (which)
    {
        case CommonWidget::leftMeter: return leftMeter;
        case CommonWidget::rightMeter: return rightMeter;
        case CommonWidget::divider: return divider;
        case CommonWidget::mixAFader: return mixAFader;
        case CommonWidget::mixBFader: return mixBFader;
        case CommonWidget::levelScale: return levelScale;
        // Every other enumerator is a button, which button() looks up.
        default: return button(which);
    }
}

Button& CommonChannelPanel::button(CommonWidget which)
{
    // makeButtons built the vector in the table's row order, so the table's index for a widget is
    // also its index here.
    return *buttons[buttonTable().indexOf(which)];
}

VertSlider& CommonChannelPanel::getFader(CommonWidget which)
{
    if (which == CommonWidget::mixBFader)
        return mixBFader;
    if (which == CommonWidget::mixAFader)
        return mixAFader;
    // For example, divider (enumerator 2) throws "MARSK common strip: no fader 2".
    throw std::logic_error("MARSK common strip: no fader " + std::to_string(static_cast<int>(which)));
}

Meter& CommonChannelPanel::getMeter(CommonWidget which)
{
    if (which == CommonWidget::rightMeter)
        return rightMeter;
    if (which == CommonWidget::leftMeter)
        return leftMeter;
    throw std::logic_error("MARSK common strip: no meter " + std::to_string(static_cast<int>(which)));
}

void CommonChannelPanel::openDuckerWindow()
{
    // The factory calls getPanelName when it runs, so a new window takes the strip's name at that
    // moment. It passes along this strip, the device root and the channel number.
    duckerWindow.raiseOrOpen(
        [this] {
            return std::make_unique<DuckerPluginWindow>(getPanelName(), this, page.getDeviceRoot(), channelNumber);
        },
        page.getDeviceRoot());
}
} // namespace varnel::component::marsk
