/*
 * Builds the on/off pages for low-cut, compressor and expander on a shared AutoSetupSwitchPanel.
 * The base owns the two description columns, the two choice buttons and an optional warning, and
 * lays them out. Each page hands the base its picture, title, binder paths and texts. Its choice
 * handler writes the group's switch, also writes the fixed settings table for compressor and
 * expander ON, and then navigates. stagePaths and write walk the same table, so every parameter
 * written is among the binder's paths.
 */
#include "ui/wizards/MarskAutoSetupSwitchPages.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "model/StateIds.h"
#include "ui/wizards/MarskAutoSetupImages.h"
#include "ui/wizards/MarskAutoSetupPages.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace images = autoSetupImages;

constexpr int switchButtonStripHeight = 30;
constexpr int columnsInset = 150; // left and right of the two columns
constexpr int buttonMinimumWidth = 160;
constexpr int switchDescriptionTop = 246;
constexpr int bulletX = 45;
constexpr int textX = 62;

// The compressor's and expander's settings that ON writes. The fractions are whole steps of
// the device's 1/256 dB: 572/256, -7899/256, 1372/256 and -11244/256.
const FixedSetting kCompressorOn[] = {
    {"Attack", 34.0}, {"Release", 400.0}, {"Ratio", 2.234375}, {"Threshold", -30.85546875}, {"Makeup", 5.359375},
};
// {"Ratio", 2} holds an int, so write() stores it with setInt; every other entry in both tables
// holds a double and goes through setDouble.
const FixedSetting kExpanderOn[] = {
    {"Attack", 10.0}, {"Release", 202.0}, {"Reduction", 20.0}, {"Ratio", 2}, {"Threshold", -43.921875},
};

ref::PropertyPath inGroup(const juce::Identifier& group, const char* parameter)
{
    return {group, juce::Identifier(parameter)};
}

// The empty path, the group's switch and the parameters of its fixed settings.
ref::PropertyPathList stagePaths(const juce::Identifier& group, std::span<const FixedSetting> settings)
{
    // For the compressor this gives the empty path, Compressor/Active and its five parameters:
    // seven paths in all.
    ref::PropertyPathList paths{ref::PropertyPath(), ref::PropertyPath(group, ids::Active)};
    for (const auto& setting : settings)
        paths.add(inGroup(group, setting.parameter));
    return paths;
}

void write(ref::ListeningPropertyBinder& binder, const juce::Identifier& group, std::span<const FixedSetting> settings)
{
    for (const auto& setting : settings)
    {
        const auto path = inGroup(group, setting.parameter);
        // The setter follows the alternative the setting holds; entries are written in table
        // order.
        if (const auto* asDouble = std::get_if<double>(&setting.value))
            ref::setDouble(binder, path, *asDouble);
        else
            ref::setInt(binder, path, std::get<int>(setting.value));
    }
}

bool isOn(int choice)
{
    // Anything but Choice::on counts as off.
    return choice == static_cast<int>(AutoSetupSwitchPanel::Choice::on);
}
} // namespace

// Read-only views of the same arrays the pages write.
std::span<const FixedSetting> compressorOnSettings()
{
    return kCompressorOn;
}

std::span<const FixedSetting> expanderOnSettings()
{
    return kExpanderOn;
}

// ---- shared ----

AutoSetupSwitchPanel::AutoSetupSwitchPanel(AutoSetupBaseComponent* frame, MultiRes background,
                                           const juce::String& title, ref::PropertyPathList paths, Texts texts)
    : AutoSetupPanel(frame, std::move(background), title, {}), ref::ListeningPropertyBinder(std::move(paths)),
      onColumn(*this, texts.onColumn), offColumn(*this, texts.offColumn),
      onButton(choiceButton(texts.onButton, [this] { onChoice(static_cast<int>(Choice::on)); })),
      offButton(choiceButton(texts.offButton, [this] { onChoice(static_cast<int>(Choice::off)); }))
{
    addAndMakeVisible(*onButton);
    addAndMakeVisible(*offButton);
    // Low-cut passes no warning, so its page has none and resized skips it.
    if (texts.warning != nullptr)
    {
        warning = bodyText(juce::translate(texts.warning), regularFont(17.0f), juce::Justification::centred);
        addAndMakeVisible(*warning);
    }
}

void AutoSetupSwitchPanel::resized()
{
    const auto r = layoutContent();
    // A negative content height counts as 0.
    const int b = juce::jmax(r.getHeight(), 0);
    const int m = juce::jmin(b, switchButtonStripHeight);
    // The columns share what is left after 150 pixels on each side, or 0 when the content is 300
    // wide or less. At width 800, usable is 500, so ON spans x+150 to x+400 and OFF spans x+400 to
    // x+650.
    const int usable = r.getWidth() > 2 * columnsInset ? r.getWidth() - 2 * columnsInset : 0;
    const int k = usable / 2;
    const int x1 = r.getX() + columnsInset;
    const int x2 = x1 + k;
    centreTextButton(*onButton, {x1, r.getY() + b - m, k, m}, buttonMinimumWidth);
    // With an odd usable width, say 501, the OFF column gets min(251, 250) = 250, never more than
    // ON.
    centreTextButton(*offButton, {x2, r.getY() + b - m, juce::jmin(usable - k, k), m}, buttonMinimumWidth);

    // As on page 0, descriptions start 246 pixels below the top, but never below the top of the
    // button strip.
    const int y0 = r.getY() + juce::jmin(b - m, switchDescriptionTop);
    onColumn.place(y0, x1 + bulletX, x1 + textX);
    offColumn.place(y0, x2 + bulletX, x2 + textX);

    if (warning != nullptr)
        warning->setBounds(warningStrip(getWidth(), getHeight()));
}

// ---- page 3 ----

AutoSetupLowCutPanel::AutoSetupLowCutPanel(AutoSetupBaseComponent* frame)
    : AutoSetupSwitchPanel(frame, images::image(images::names::lowCut), autoSetupPageTitle(AutoSetupPage::lowCut),
                           ref::PropertyPathList{ref::PropertyPath(), ref::PropertyPath(ids::HighPassFilter)},
                           {{{"Perfect for vocal recording", true},
                             {"Remove low frequency rumble", true},
                             {"Ideal for most applications", true}},
                            {{"Use when recording bass", true}, {"heavy instruments", false}},
                            "Low-cut ON",
                            "Low-cut OFF",
                            nullptr})
{
}

void AutoSetupLowCutPanel::onLowCutChoice(int choice)
{
    // This is the page's only effect: HighPassFilter is set true for ON and false otherwise, then
    // the following page is shown.
    ref::setBool(*this, ref::PropertyPath(ids::HighPassFilter), isOn(choice));
    next();
}

// ---- page 5 ----

AutoSetupCompressorPanel::AutoSetupCompressorPanel(AutoSetupBaseComponent* frame)
    : AutoSetupSwitchPanel(
        frame, images::image(images::names::compressor), autoSetupPageTitle(AutoSetupPage::compressor),
        stagePaths(ids::Compressor, kCompressorOn),
        {{{"Provides a consistent level", true}, {"Signal sounds louder", true}, {"Ideal for finished sound", true}},
         {{"Capture the raw signal", true}, {"and process it later", false}},
         "Compressor ON",
         "Compressor OFF",
         "Attention! Turning the compressor on will overwrite your previous compressor settings."})
{
}

void AutoSetupCompressorPanel::onCompressorChoice(int choice)
{
    // The switch is written first. OFF leaves the previous compressor parameters untouched; only
    // ON overwrites them.
    ref::setBool(*this, ref::PropertyPath(ids::Compressor, ids::Active), isOn(choice));
    if (isOn(choice))
        applyCompressorSettings();
    next();
}

void AutoSetupCompressorPanel::applyCompressorSettings()
{
    write(*this, ids::Compressor, kCompressorOn);
}

// ---- page 6 ----

AutoSetupExpanderPanel::AutoSetupExpanderPanel(AutoSetupBaseComponent* frame)
    : AutoSetupSwitchPanel(
        frame, images::image(images::names::expander), autoSetupPageTitle(AutoSetupPage::expander),
        stagePaths(ids::Expander, kExpanderOn),
        {{{"Good for live streaming", true}, {"Reduces background noise", true}},
         {{"Good for recording", true}, {"Capture the raw signal", true}, {"and process it later", false}},
         "Expander ON",
         "Expander OFF",
         "Attention! Turning the expander on will overwrite your previous expander settings."})
{
}

void AutoSetupExpanderPanel::onExpanderChoice(int choice)
{
    ref::setBool(*this, ref::PropertyPath(ids::Expander, ids::Active), isOn(choice));
    if (isOn(choice))
    {
        applyExpanderSettings();
        next();
    }
    else
    {
        // OFF skips every page after this one and goes straight to the confirmation page.
        goTo(indexOfPage(AutoSetupPage::confirmation));
    }
}

void AutoSetupExpanderPanel::applyExpanderSettings()
{
    write(*this, ids::Expander, kExpanderOn);
}
} // namespace varnel::component::marsk
