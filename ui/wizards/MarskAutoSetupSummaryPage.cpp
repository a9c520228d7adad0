/*
 * Builds the wizard's closing page: a table of the input's parameters as the tree holds them, plus
 * a Finish button. The constructor reads the advanced flag once to pick the background and, on the
 * basic path, to hide every row but gain. The binder listens to the volume, phantom power,
 * high-pass filter and the active switches of expander, compressor and equalizer. bindingsComplete
 * fills every row once; afterwards refresh and valueChanged both go through onValueChanged, which
 * updates only the gain text.
 */
#include "ui/wizards/MarskAutoSetupSummaryPage.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/WindowSlot.h"
#include "model/StateIds.h"
#include "ui/wizards/MarskAutoSetupFrame.h"
#include "ui/wizards/MarskAutoSetupImages.h"
#include "ui/wizards/MarskAutoSetupPages.h"
#include "ui/wizards/MarskAutoSetupWindow.h"

#include <cmath>

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace images = autoSetupImages;

constexpr int nameColumnX = 147;
constexpr int nameColumnWidth = 557;
constexpr int indicatorColumnWidth = 100;
constexpr int rowsTop = 26;
constexpr int summaryRowHeight = 47;
constexpr int equalizerLabelHeight = 23;
constexpr int finishWidth = 160;
constexpr int finishHeight = 30;

// Each helper builds a new path. onValueChanged finds the gain by comparing a stored path with
// summaryVolumePath() by value, so both must build the same path.
ref::PropertyPath summaryVolumePath()
{
    return {ids::Volume};
}

ref::PropertyPath summaryPhantomPowerPath()
{
    return {ids::PhantomPower};
}

ref::PropertyPath highPassFilterPath()
{
    return {ids::HighPassFilter};
}

ref::PropertyPath summaryExpanderActivePath()
{
    return {ids::Expander, ids::Active};
}

ref::PropertyPath summaryCompressorActivePath()
{
    return {ids::Compressor, ids::Active};
}

ref::PropertyPath summaryEqualizerActivePath()
{
    return {ids::Equalizer, ids::Active};
}

std::unique_ptr<Label> rowName(const char* text, juce::Justification justification)
{
    return bodyText(juce::translate(text), boldFont(16.0f), justification);
}

// Bound to no property path, so it changes only through show(). Its image set carries the off
// picture first and the on picture fourth.
std::unique_ptr<Button> indicator()
{
    return std::make_unique<Button>(
        tooltips::noTooltip, ref::PropertyPathList{},
        ButtonImageSet{images::image(images::names::indicatorOff), {}, {}, images::image(images::names::indicatorOn)},
        false, false, juce::String(),
        std::array{palette::standardText, palette::transparent, palette::transparent, palette::transparent},
        regularFont(12.0f), 0);
}

void show(Button& indicatorButton, bool on)
{
    // dontSendNotification keeps the state change from reaching the button's click handling or its
    // listeners.
    indicatorButton.setToggleState(on, juce::dontSendNotification);
}
} // namespace

juce::String gainText(double decibels)
{
    return juce::String(ref::intFromVar(decibels)) + " " + juce::translate("dB");
}

AutoSetupConfirmationPanel::AutoSetupConfirmationPanel(AutoSetupBaseComponent* frame)
    : AutoSetupPanel(frame,
                     images::image(frame != nullptr && frame->advancedFlag() ? images::names::summaryAdvanced
                                                                             : images::names::summaryBasic),
                     autoSetupPageTitle(AutoSetupPage::confirmation), {}),
      ref::ListeningPropertyBinder(ref::PropertyPathList{
          ref::PropertyPath(), summaryVolumePath(), summaryPhantomPowerPath(), highPassFilterPath(),
          summaryExpanderActivePath(), summaryCompressorActivePath(), summaryEqualizerActivePath()})
{
    using J = juce::Justification;
    phantomPowerLabel = rowName("+48V", J::centredLeft);
    phantomPowerIndicator = indicator();
    lowCutLabel = rowName("Low-cut filter", J::centredLeft);
    lowCutIndicator = indicator();
    gainLabel = rowName("Gain level", J::centredLeft);
    gainValue = rowName("", J::centred);
    expanderLabel = rowName("Expander", J::centredLeft);
    expanderIndicator = indicator();
    compressorLabel = rowName("Compressor", J::centredLeft);
    compressorIndicator = indicator();
    equalizerLabel = rowName("EQ deactivated; settings preserved", J::bottomLeft);
    equalizerHint = bodyText(juce::translate("(activate EQ in main window if needed)"));
    equalizerIndicator = indicator();
    finishButton = choiceButton("Finish", [this] { onFinish(); });

    // Each child is paired with whether it shows only on the advanced path; gain and Finish show
    // on both.
    const std::pair<juce::Component*, bool> children[] = {
        {phantomPowerLabel.get(), true},  {phantomPowerIndicator.get(), true},
        {lowCutLabel.get(), true},        {lowCutIndicator.get(), true},
        {gainLabel.get(), false},         {gainValue.get(), false},
        {expanderLabel.get(), true},      {expanderIndicator.get(), true},
        {compressorLabel.get(), true},    {compressorIndicator.get(), true},
        {equalizerLabel.get(), true},     {equalizerHint.get(), true},
        {equalizerIndicator.get(), true}, {finishButton.get(), false},
    };
    for (const auto& [child, advancedOnly] : children)
        addAndMakeVisible(child);
    // This is a second pass after adding, because addAndMakeVisible makes every child visible;
    // hiding a child before adding it would be undone.
    for (const auto& [child, advancedOnly] : children)
        if (advancedOnly)
            child->setVisible(advancedFlag());
}

void AutoSetupConfirmationPanel::bindingsComplete()
{
    show(*phantomPowerIndicator, ref::getBool(*this, summaryPhantomPowerPath()));
    show(*lowCutIndicator, ref::getBool(*this, highPassFilterPath()));
    gainValue->setText(gainText(ref::getDouble(*this, summaryVolumePath())), juce::dontSendNotification);
    show(*expanderIndicator, ref::getBool(*this, summaryExpanderActivePath()));
    show(*compressorIndicator, ref::getBool(*this, summaryCompressorActivePath()));
    show(*equalizerIndicator, !ref::getBool(*this, summaryEqualizerActivePath())); // the check: equalizer off
}

void AutoSetupConfirmationPanel::onValueChanged(juce::Value& value)
{
    const int index = indexOf(value);
    // indexOf gives a negative index for a value that is not among the binder's, and such a value
    // is ignored. Changes on the other five paths are ignored too, so the indicators keep what
    // bindingsComplete set.
    if (index >= 0 && getPaths()[static_cast<std::size_t>(index)] == summaryVolumePath())
        gainValue->setText(gainText(static_cast<double>(value.getValue())), juce::dontSendNotification);
}

void AutoSetupConfirmationPanel::onFinish()
{
    // The window goes with this button inside it: not under the button's own click.
    if (auto* wizard = dynamic_cast<AutoSetupWindow*>(getTopLevelComponent()))
        closeSoon(*wizard);
}

void AutoSetupConfirmationPanel::resized()
{
    const auto r = layoutContent();
    // Name and indicator columns, from the left. With a content 804 wide, names start 147 pixels
    // in and are 557 wide, which leaves exactly 100 for the indicators. A narrower content shrinks
    // the indicator column first, then the names.
    const int e = r.getX() + juce::jmin(r.getWidth(), nameColumnX);
    const int n = juce::jmin(r.getWidth() - juce::jmin(r.getWidth(), nameColumnX), nameColumnWidth);
    const int q = juce::jmin(r.getWidth() - juce::jmin(r.getWidth(), nameColumnX) - n, indicatorColumnWidth);
    int y = r.getY() + juce::jmin(r.getHeight(), rowsTop);

    // The next row's name and indicator cells, limited to the height left.
    const auto row = [&] {
        const int height = juce::jmin(juce::jmax(0, r.getBottom() - y), summaryRowHeight);
        const std::pair cells{juce::Rectangle<int>(e, y, n, height), juce::Rectangle<int>(e + n, y, q, height)};
        y += height;
        return cells;
    };
    const auto placeRow = [&](Label& name, Button& mark) {
        const auto [nameCell, markCell] = row();
        name.setBounds(nameCell);
        mark.placeCentred(markCell);
    };
    placeRow(*phantomPowerLabel, *phantomPowerIndicator);
    placeRow(*lowCutLabel, *lowCutIndicator);
    // The gain row puts its value label in the indicator cell instead of an indicator.
    const auto [gainName, gainCell] = row();
    gainLabel->setBounds(gainName);
    gainValue->setBounds(gainCell);
    placeRow(*expanderLabel, *expanderIndicator);
    placeRow(*compressorLabel, *compressorIndicator);
    const auto [equalizerName, equalizerCell] = row();
    // The equalizer name takes the top 23 pixels of its 47-pixel row and the hint the remaining
    // 24.
    const int labelHeight = juce::jmin(equalizerName.getHeight(), equalizerLabelHeight);
    equalizerLabel->setBounds(equalizerName.withHeight(labelHeight));
    equalizerHint->setBounds(equalizerName.withTrimmedTop(labelHeight));
    equalizerIndicator->placeCentred(equalizerCell);

    // Fixed at 160 by 30, centred across the content and on its bottom edge, whatever height the
    // rows took.
    finishButton->setBounds(r.getX() + (r.getWidth() - finishWidth) / 2, r.getBottom() - finishHeight, finishWidth,
                            finishHeight);
}
} // namespace varnel::component::marsk
