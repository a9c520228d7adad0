/*
 * Builds the page's top strip: the logo from bundled image data, the preset and sample-rate
 * selectors with their labels, and a settings button. A click on that button builds content
 * through the settingsContent maker and hands it to a window slot. resized() lays the controls out
 * left to right from x 700, clipping each to the width that remains.
 */
#include "ui/marsk/MainHeader.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/OptionTables.h"
#include "app/toolkit/Palette.h"
#include "model/Binding.h"
#include "model/StateIds.h"
#include "resources/Resources.h"
#include "ui/marsk/PageImages.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace art = pageImages::names;

// The settings button's tooltip is the header's second number.
constexpr int settingsTip = 1;

// The header's row of controls, from x 700 on, vertically centred.
constexpr int controlsX = 700;
constexpr int headerRowHeight = 29;
constexpr int presetLabelWidth = 62;
constexpr int presetBoxWidth = 237;
constexpr int sampleRateLabelWidth = 112;
constexpr int sampleRateBoxWidth = 130;
constexpr int settingsGap = 9;
constexpr int settingsButtonSize = 29;
constexpr int logoX = 10;

// createFromImageData returns null for data it cannot parse, so the constructor adds a logo only
// when one was made.
std::unique_ptr<juce::Drawable> makeLogo()
{
    const auto bytes = resources::data(resources::logoFile);
    return juce::Drawable::createFromImageData(bytes.data(), bytes.size());
}

void styleLabel(juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(regularFont(16.0f));
    label.setColour(juce::Label::textColourId, colour);
}
} // namespace

// page is declared before presetBox, so it is already set when page->getParameterTree() is read,
// and presetStore is built before the selector that takes it; page must not be null.
MainHeader::MainHeader(tooltips::TooltipKey section, DeviceRoot* pageRoot, std::function<void()> startOnboardingCall)
    : Panel(pageImages::image(art::header), true), page(pageRoot), logo(makeLogo()),
      presetStore("main", {}, ref::PropertyPath()), presetBox(presetStore, page->getParameterTree()),
      sampleRateBox(ref::PropertyPathList{ref::PropertyPath{ids::HardwareBox, ids::SampleRate}}, sampleRateOptions(),
                    false),
      settingsButton(section.single(settingsTip), {}, pageImages::buttonImages(art::settingsButton), false, false, {},
                     {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                     regularFont(12.0f), 0),
      startOnboarding(std::move(startOnboardingCall))
{
    setOpaque(true);
    if (logo != nullptr)
    {
        const auto size = logo->getDrawableBounds();
        // Places the logo at its own size at x 10, centred vertically: a logo 40 pixels high lands
        // at y (68 - 40) / 2 = 14.
        const int y = (height - juce::roundToInt(size.getHeight())) / 2;
        logo->setTransformToFit(
            juce::Rectangle<float>(static_cast<float>(logoX), static_cast<float>(y), size.getWidth(), size.getHeight()),
            juce::RectanglePlacement::stretchToFit);
        addAndMakeVisible(*logo);
    }
    styleLabel(presetLabel, juce::translate("Preset:"), findColour(palette::standardText));
    styleLabel(sampleRateLabel, juce::translate("Sample rate:"), findColour(palette::standardText));
    sampleRateLabel.setJustificationType(juce::Justification::horizontallyCentred);
    addAndMakeVisible(presetLabel);
    addAndMakeVisible(presetBox);
    addAndMakeVisible(sampleRateLabel);
    addAndMakeVisible(sampleRateBox);
    addAndMakeVisible(settingsButton);
    settingsButton.onClick = [this] { onSettingsClicked(); };
    // Keeps the current position and sets only the 1304 x 68 size, which runs resized().
    setBounds(getX(), getY(), width, height);
}

// The settings window's content is bound to the page's tree and keeps the page: its slot, the
// last member, closes it first.
MainHeader::~MainHeader() = default;

void MainHeader::resized()
{
    const int w = getWidth();
    const int y = (getHeight() - headerRowHeight) / 2;
    int x = juce::jmin(w, controlsX);
    // At width 1304 this gives y 19 and x spans 700-762, 762-999, 999-1111 and 1111-1241, then the
    // settings button at 1250-1279 after its 9-pixel gap. In a narrower header, later children
    // shrink to whatever width is left, down to 0.
    const auto next = [&x, w, y](juce::Component& child, int childWidth, int gap = 0) {
        x = juce::jmin(w, x + gap);
        const int placed = juce::jmin(childWidth, w - x);
        child.setBounds(x, y, placed, headerRowHeight);
        x += placed;
    };
    next(presetLabel, presetLabelWidth);
    next(presetBox, presetBoxWidth);
    next(sampleRateLabel, sampleRateLabelWidth);
    next(sampleRateBox, sampleRateBoxWidth);
    next(settingsButton, settingsButtonSize, settingsGap);
}

void MainHeader::onSettingsClicked()
{
    if (settingsWindow.isOpen())
    {
        settingsWindow->toFront(true);
        return;
    }
    // Content is made against the page's identity, so no window opens when the parent is no
    // ref::Identity, when the maker is empty, or when it returns null.
    auto* pageIdentity = dynamic_cast<ref::Identity*>(getParentComponent());
    if (pageIdentity == nullptr || !settingsContent)
        return;
    auto content = settingsContent(*pageIdentity, page, startOnboarding);
    if (content == nullptr)
        return;
    // content is captured by reference and moved into the new window inside the factory.
    settingsWindow.raiseOrOpen([&content] { return std::make_unique<SettingsWindow>(std::move(content)); }, page);
}
} // namespace varnel::component::marsk
