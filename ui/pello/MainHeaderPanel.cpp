/*
 * Builds and lays out the page's header: a settings button, the logo picture, and a sample-rate
 * label beside a combo box bound to the tree's HardwareBox/SampleRate property. The constructor
 * gives the header its fixed size itself. resized puts the sample-rate row and the button at the
 * vertical centre of the header and keeps the row within the width. A click on the settings button
 * runs onSettingsClicked, which raises or opens a settings window kept in a window slot and built
 * around the page when the device root is a PELLO page.
 */
#include "ui/pello/MainHeaderPanel.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/OptionTables.h"
#include "model/StateIds.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloImages.h"
#include "ui/pello/SettingsComponent.h"

namespace varnel::component::pello
{
namespace
{
// Tooltip number of the settings button, counted from the start of the header's tooltip section.
constexpr int settingsTip = 1;

// The sample-rate label and box side by side from x 500, the settings button at x 720, all
// centred on the header's height; the logo at a fixed place on the left.
constexpr int sampleRateLabelX = 500;
constexpr int sampleRateLabelWidth = 90;
constexpr int sampleRateBoxWidth = 120;
constexpr int sampleRateRowHeight = 29;
constexpr int settingsButtonX = 720;
constexpr int settingsButtonSize = 33;
const juce::Rectangle<int> logoBounds{12, 11, 390, 28};
} // namespace

MainHeaderPanel::MainHeaderPanel(tooltips::TooltipKey section, DeviceRoot* page, MultiRes background,
                                 std::function<void()> startTourCall)
    : Panel(std::move(background), true), deviceRoot(page), tooltipSection(section),
      settingsButton(section.single(settingsTip), {}, pageImages::buttonImages(pageImages::names::settingsButton),
                     false, false, {},
                     {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                     regularFont(12.0f), 0),
      logo(std::make_unique<Picture>(pageImages::image(pageImages::names::logo), true, MultiRes::logicalSizeCentred)),
      sampleRateBox(ref::PropertyPathList{ref::PropertyPath{tree::ids::HardwareBox, tree::ids::SampleRate}},
                    sampleRateOptions(), false),
      startTour(std::move(startTourCall))
{
    setOpaque(true);
    sampleRateLabel.setText(juce::translate("Sample rate:"), juce::dontSendNotification);
    sampleRateLabel.setFont(regularFont(14.0f));
    sampleRateLabel.setColour(juce::Label::textColourId, findColour(palette::standardText));
    sampleRateLabel.setJustificationType(juce::Justification::horizontallyCentred);

    addAndMakeVisible(settingsButton);
    addAndMakeVisible(*logo);
    addAndMakeVisible(sampleRateLabel);
    addAndMakeVisible(sampleRateBox);
    settingsButton.onClick = [this] { onSettingsClicked(); };
    // Keeps the current position and sets the size to width x height, so the header never depends
    // on the page to size it.
    setBounds(getX(), getY(), width, height);
}

// The settings window's slot, the last member, closes it before the rest of the header goes.
MainHeaderPanel::~MainHeaderPanel() = default;

void MainHeaderPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Centres the row on the header: with h = 50 the row starts at (50 - 29) / 2 = 10.
    const int rowY = (h - sampleRateRowHeight) / 2;
    // Clamps the row to the width. With w = 550 the label gets min(90, 50) = 50 pixels and the box
    // gets min(120, 0) = 0, so nothing is placed outside the header.
    const int labelX = juce::jmin(sampleRateLabelX, w);
    const int labelWidth = juce::jmin(sampleRateLabelWidth, w - labelX);
    sampleRateLabel.setBounds(labelX, rowY, labelWidth, sampleRateRowHeight);
    const int boxX = labelX + labelWidth;
    sampleRateBox.setBounds(boxX, rowY, juce::jmin(sampleRateBoxWidth, w - boxX), sampleRateRowHeight);
    // Not clamped to the width. At h = 50 the button starts at y (50 - 33) / 2 = 8.
    settingsButton.setBounds(settingsButtonX, (h - settingsButtonSize) / 2, settingsButtonSize, settingsButtonSize);
    // The logo keeps its fixed place whatever the header's size.
    logo->setBounds(logoBounds);
}

void MainHeaderPanel::onSettingsClicked()
{
    // Null when the device root is not a PelloComponent, because asPelloComponent uses
    // dynamic_cast.
    auto* page = asPelloComponent(deviceRoot);
    // With no PELLO page the click is ignored unless a window is already open. In that case it
    // goes on to raiseOrOpen so the open window can still be brought forward.
    if (page == nullptr && !settingsWindow.isOpen())
        return;
    settingsWindow.raiseOrOpen(
        [this, page] {
            // The settings component receives the page in both of its first two arguments and a
            // copy of the tour-starting callback.
            return std::make_unique<SettingsWindow>(std::make_unique<SettingsComponent>(page, page, startTour));
        },
        page);
}
} // namespace varnel::component::pello
