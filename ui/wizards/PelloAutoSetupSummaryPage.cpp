/*
 * Shows the settings the wizard chose, as rows of a label plus a tick box or a value text, and
 * closes the window on Finish. The binder gets the two volumes and, depending on the target,
 * phantom power, together with one group's low-cut, denoise, compressor, clipguard and preamp
 * parameters. bindingsComplete fills every visible row once from the tree; afterwards
 * onValueChanged updates only the two gain texts. The target decides which rows exist and in what
 * order. The constructor makes only those children visible, and resized lays out rowsOf's list
 * from top to bottom, leaving a gap for each empty entry.
 */
#include "ui/wizards/PelloAutoSetupSummaryPage.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/WindowSlot.h"
#include "model/StateIds.h"
#include "ui/wizards/PelloWizardImages.h"

#include <optional>
#include <vector>

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;
namespace art = wizardImages::names;
using Row = AutoSetupConfirmationPanel::Row;

// The label column starts 147 pixels into the content and is up to 557 wide; the value column
// beside it is up to 100 wide. All three shrink when the content is narrower.
constexpr int labelColumnX = 147;
constexpr int labelColumnWidth = 557;
constexpr int valueColumnWidth = 100;
constexpr int firstRowGap = 26;
constexpr int finishWidth = 160;
constexpr int finishHeight = 30;

ref::PropertyPath summaryPath(const juce::Identifier& group, const juce::Identifier& name)
{
    return ref::PropertyPath(group, name);
}

const juce::Identifier& summaryGroupOf(const AutoSetupBaseComponent* frame)
{
    // Unlike targetGroup, both maps to Instrument here; a null frame maps to Microphone.
    return frame != nullptr && frame->target != ApplyTarget::microphone ? ids::Instrument : ids::Microphone;
}

ApplyTarget targetOf(const AutoSetupBaseComponent* frame)
{
    return frame != nullptr ? frame->target : ApplyTarget::microphone;
}

ref::PropertyPathList summaryPaths(const AutoSetupBaseComponent* frame)
{
    const auto& group = summaryGroupOf(frame);
    // The fourth entry is the microphone group's PhantomPower only for the microphone target;
    // other targets bind Instrument Volume there a second time.
    return {ref::PropertyPath(),
            summaryPath(ids::Microphone, ids::Volume),
            summaryPath(ids::Instrument, ids::Volume),
            targetOf(frame) == ApplyTarget::microphone ? summaryPath(ids::Microphone, ids::PhantomPower)
                                                       : summaryPath(ids::Instrument, ids::Volume),
            summaryPath(group, ids::HighPassFilter),
            summaryPath(group, ids::Denoise),
            summaryPath(group, ids::Compress),
            summaryPath(group, ids::ClipGain),
            summaryPath(group, ids::CleanPreampType),
            summaryPath(group, ids::WarmPreampType),
            summaryPath(group, ids::VividPreampType)};
}

Label rowLabel(const char* text)
{
    // The row text is translated here, so callers pass the untranslated key.
    return Label(ref::PropertyPathList(), juce::String(), juce::translate(text), juce::Justification::centredLeft,
                 boldFont(16.0f));
}

Label valueLabel()
{
    return Label(ref::PropertyPathList(), juce::String(), juce::String(), juce::Justification::centred,
                 boldFont(16.0f));
}

Button checkMark()
{
    // The empty-check image is the default state and the ticked image the fourth; placeRow sizes
    // the box from the default image's width.
    return Button(tooltips::noTooltip, ref::PropertyPathList(),
                  ButtonImageSet{wizardImages::image(art::checkEmpty), {}, {}, wizardImages::image(art::checkTicked)},
                  false, false, juce::String(),
                  {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                  regularFont(12.0f), 0);
}

// The rows each target shows, top to bottom; an empty entry leaves its position empty.
std::vector<std::optional<Row>> rowsOf(ApplyTarget target)
{
    switch (target)
    {
        case ApplyTarget::microphone:
            // Microphone has seven rows, phantom power first; instrument has the same rows without
            // phantom power, with its own gain.
            return {Row::phantomPower, Row::lowCut,     Row::microphoneGain, Row::preamp,
                    Row::denoise,      Row::compressor, Row::clipguard};
        case ApplyTarget::instrument:
            return {Row::lowCut, Row::instrumentGain, Row::preamp, Row::denoise, Row::compressor, Row::clipguard};
        case ApplyTarget::both: break;
    }
    // Both, and any value outside the three: two empty slots push the two gain rows down to the
    // third and fourth positions.
    return {std::nullopt, std::nullopt, Row::microphoneGain, Row::instrumentGain};
}
} // namespace

AutoSetupConfirmationPanel::AutoSetupConfirmationPanel(AutoSetupBaseComponent* frame, MultiRes background)
    : AutoSetupPanel(frame, std::move(background), juce::translate("Autosetup has optimized these settings for you:"),
                     juce::String()),
      ref::ListeningPropertyBinder(summaryPaths(frame)), phantomLabel(rowLabel("+48V")), phantomCheck(checkMark()),
      lowCutLabel(rowLabel("Low-cut filter")), lowCutCheck(checkMark()), microphoneGainLabel(rowLabel("Gain level")),
      microphoneGainValue(valueLabel()), instrumentGainLabel(rowLabel("Gain level")), instrumentGainValue(valueLabel()),
      denoiseLabel(rowLabel("Denoise")), denoiseCheck(checkMark()), compressorLabel(rowLabel("Compressor")),
      compressorCheck(checkMark()), clipguardLabel(rowLabel("Clipguard")), clipguardCheck(checkMark()),
      preampLabel(rowLabel("Preamp style")), preampValue(valueLabel()),
      finishButton(VarnelTextButton::Style::action, juce::translate("Finish"), boldFont(15.0f))
{
    // Visibility follows rowsOf. Both shows only the two gain pairs; the single targets show the
    // shared rows plus their own gain pair.
    if (target() == ApplyTarget::both)
    {
        for (juce::Component* shown : std::initializer_list<juce::Component*>{
                 &microphoneGainLabel, &microphoneGainValue, &instrumentGainLabel, &instrumentGainValue})
            addAndMakeVisible(shown);
    }
    else
    {
        // The phantom row is made visible for the instrument target too. resized leaves it at
        // empty bounds, because rowsOf(instrument) has no phantom row.
        for (juce::Component* shown : std::initializer_list<juce::Component*>{
                 &phantomLabel, &phantomCheck, &lowCutLabel, &lowCutCheck, &denoiseLabel, &denoiseCheck,
                 &compressorLabel, &compressorCheck, &clipguardLabel, &clipguardCheck, &preampLabel, &preampValue})
            addAndMakeVisible(shown);
        if (target() == ApplyTarget::microphone)
        {
            addAndMakeVisible(microphoneGainLabel);
            addAndMakeVisible(microphoneGainValue);
        }
        else
        {
            addAndMakeVisible(instrumentGainLabel);
            addAndMakeVisible(instrumentGainValue);
        }
    }
    addAndMakeVisible(finishButton);
    finishButton.onClick = [this] { onFinish(); };
}

juce::String AutoSetupConfirmationPanel::gainText(const juce::var& value)
{
    // The number is followed by a space and the translated unit; for example a volume whose
    // integer is 24 reads "24 dB".
    return juce::String(ref::intFromVar(value)) + " " + juce::translate("dB");
}

void AutoSetupConfirmationPanel::bindingsComplete()
{
    // The rows read targetGroup, where both means Microphone, not summaryGroupOf's group.
    const auto& group = targetGroup();
    const auto tick = [this](Button& check, const ref::PropertyPath& where) {
        check.setToggleState(ref::getBool(*this, where), juce::dontSendNotification);
    };
    if (target() == ApplyTarget::microphone)
        tick(phantomCheck, summaryPath(ids::Microphone, ids::PhantomPower));
    tick(lowCutCheck, summaryPath(group, ids::HighPassFilter));
    if (target() != ApplyTarget::instrument)
        microphoneGainValue.setText(gainText(ref::getDouble(*this, summaryPath(ids::Microphone, ids::Volume))),
                                    juce::dontSendNotification);
    if (target() != ApplyTarget::microphone)
        instrumentGainValue.setText(gainText(ref::getDouble(*this, summaryPath(ids::Instrument, ids::Volume))),
                                    juce::dontSendNotification);
    tick(denoiseCheck, summaryPath(group, ids::Denoise));
    tick(compressorCheck, summaryPath(group, ids::Compress));
    tick(clipguardCheck, summaryPath(group, ids::ClipGain));
    // Warm is checked before Vivid, and Clean is the fallback when neither is set; CleanPreampType
    // itself is never read.
    const char* style = ref::getBool(*this, summaryPath(group, ids::WarmPreampType))    ? "Warm"
                        : ref::getBool(*this, summaryPath(group, ids::VividPreampType)) ? "Vivid"
                                                                                        : "Clean";
    preampValue.setText(juce::translate(style), juce::dontSendNotification);
}

void AutoSetupConfirmationPanel::onValueChanged(juce::Value& value)
{
    const auto* bound = pathOf(value);
    if (bound == nullptr)
        return;
    // Only the two volumes update after binding; the ticks and the preamp text keep what
    // bindingsComplete set.
    if (*bound == summaryPath(ids::Microphone, ids::Volume))
        microphoneGainValue.setText(gainText(value.getValue()), juce::dontSendNotification);
    else if (*bound == summaryPath(ids::Instrument, ids::Volume))
        instrumentGainValue.setText(gainText(value.getValue()), juce::dontSendNotification);
}

void AutoSetupConfirmationPanel::onFinish()
{
    // The window's end runs the wizard's closing steps; it closes with the message loop's next
    // round, not inside this click.
    closeWindowSoon(*this);
}

Label& AutoSetupConfirmationPanel::getRowLabel(Row row) noexcept
{
    // Preamp, and any value outside the enumerators, falls through to the preamp label.
    switch (row)
    {
        case Row::phantomPower: return phantomLabel;
        case Row::lowCut: return lowCutLabel;
        case Row::microphoneGain: return microphoneGainLabel;
        case Row::instrumentGain: return instrumentGainLabel;
        case Row::denoise: return denoiseLabel;
        case Row::compressor: return compressorLabel;
        case Row::clipguard: return clipguardLabel;
        case Row::preamp: break;
    }
    return preampLabel;
}

Button* AutoSetupConfirmationPanel::getCheck(Row row) noexcept
{
    // Gain and preamp rows show a value text instead of a check, so they get null.
    switch (row)
    {
        case Row::phantomPower: return &phantomCheck;
        case Row::lowCut: return &lowCutCheck;
        case Row::denoise: return &denoiseCheck;
        case Row::compressor: return &compressorCheck;
        case Row::clipguard: return &clipguardCheck;
        case Row::microphoneGain:
        case Row::instrumentGain:
        case Row::preamp: break;
    }
    return nullptr;
}

Label* AutoSetupConfirmationPanel::getValue(Row row) noexcept
{
    switch (row)
    {
        case Row::microphoneGain: return &microphoneGainValue;
        case Row::instrumentGain: return &instrumentGainValue;
        case Row::preamp: return &preampValue;
        default: return nullptr;
    }
}

void AutoSetupConfirmationPanel::placeRow(Row row, int y, int height, int labelX, int labelWidth, int valueX,
                                          int valueWidth)
{
    getRowLabel(row).setBounds(labelX, y, labelWidth, height);
    // Value rows are placed first. Every named Row that has no value label has a check, so check
    // is set below.
    if (auto* value = getValue(row))
    {
        value->setBounds(valueX, y, valueWidth, height);
        return;
    }
    auto* check = getCheck(row);
    const int side = check->getImages().defaultImage.getWidth();
    // The square box is centred in the value column and the row: a 20-pixel image in a 100-wide
    // column sits 40 pixels in.
    check->setBounds(valueX + (valueWidth - side) / 2, y + (height - side) / 2, side, side);
}

void AutoSetupConfirmationPanel::resized()
{
    const auto area = layoutContent();
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();
    const int lx = x + juce::jmin(w, labelColumnX);
    const int lw = juce::jmin(w - juce::jmin(w, labelColumnX), labelColumnWidth);
    const int vx = lx + lw;
    // For example, with w = 800: lx = x+147, lw = 557, vx = x+704, and vw = min(96, 100) = 96.
    const int vw = juce::jmin(w - juce::jmin(w, labelColumnX) - lw, valueColumnWidth);

    for (auto* child : getChildren())
        if (child != &finishButton)
            child->setBounds({});
    layoutContent(); // the title and subtitle again, after the reset above

    // For both, the gain labels are renamed on each layout to tell the two inputs apart.
    if (target() == ApplyTarget::both)
    {
        microphoneGainLabel.setText(juce::translate("Microphone gain level"), juce::dontSendNotification);
        instrumentGainLabel.setText(juce::translate("Instrument gain level"), juce::dontSendNotification);
    }
    int rowY = y + juce::jmin(h, firstRowGap);
    for (const auto& row : rowsOf(target()))
    {
        // Each row takes rowHeight, cut to what is left of the area and never below 0, so rows
        // past the bottom get height 0.
        const int rowHeightHere = juce::jmin(rowHeight, juce::jmax(0, y + h - rowY));
        if (row)
            placeRow(*row, rowY, rowHeightHere, lx, lw, vx, vw);
        // Empty entries still advance rowY, leaving their slot blank.
        rowY += rowHeightHere;
    }
    const int bh = juce::jmin(h, finishHeight);
    // Finish is bottom-aligned in the content, the same way the measurement pages place their
    // Start button.
    finishButton.setBounds(x + (w - finishWidth) / 2, y + h + (bh - finishHeight) / 2 - bh, finishWidth, finishHeight);
}
} // namespace varnel::component::pello
