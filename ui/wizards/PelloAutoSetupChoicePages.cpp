/*
 * Builds the PELLO wizard's question pages from one static table of rows, which is checked once
 * before any lookup hands a row out. ChoicePage turns a row into per-column label lists (a bullet
 * glyph plus its text, or a bare continuation text) and one action button per column. resized lays
 * them out as two or three columns. A click hands the column's answer number to the subclass
 * handler, which writes a switch into the parameter tree and moves the wizard on. Page 0 stores
 * the chosen target in the frame, and later pages bind and write the group that target selects.
 */
#include "ui/wizards/PelloAutoSetupChoicePages.h"

#include "app/Glyphs.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "model/StateIds.h"
#include "ui/wizards/PelloWizardImages.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;
namespace art = wizardImages::names;
using enum WizardPage;

// The cap checkRows enforces; placeColumn steps each line down by lineSpacing, so three lines span
// rowsTop to rowsTop + 40.
constexpr int maxLines = 3;
constexpr int lineSpacing = 20;
// The rows start this far below the content top, but never below the top of the button row.
constexpr int rowsBelowContentTop = 246;
// Height of the button row at the area's bottom, clamped to the area's height.
constexpr int buttonRow = 30;
constexpr int buttonMinimumWidth = 160;
// Three columns: the first column's bullets and texts; the others'.
constexpr int firstBulletX = 45;
// Offsets from each column's left edge; in both layouts the text sits 17 px right of its bullet.
constexpr int firstTextX = 62;
constexpr int otherBulletX = 55;
constexpr int otherTextX = 72;
// Two columns: the side margins, bullets and texts.
constexpr int sideMargin = 150;
// Example: an 800 px area gives an inner width of 500, so two 250 px columns start at x + 150 and
// x + 400.
constexpr int bulletX = 45;
constexpr int textX = 62;
// The low-cut pages' warning: above the message bar.
constexpr int warningBarStrip = 24;
// Example: a 500 px page puts the strip's top at 476, so the 47 px warning spans 429 to 476.
constexpr int warningHeight = 47;

// Shared by the preamp's Clean column, Compressor OFF and recordingLines: a bullet line followed
// by its continuation.
const ChoiceLine rawSignal[] = {{true, "Capture the raw signal"}, {false, "and process it later"}};

// Lets the table write a column's lines as a braced list; they are copied into the vector.
std::vector<ChoiceLine> lines(std::initializer_list<ChoiceLine> list)
{
    return list;
}

// Denoise OFF and Clipguard OFF: one bullet line, then the raw-signal pair.
std::vector<ChoiceLine> recordingLines()
{
    return {{true, "Good for recording"}, rawSignal[0], rawSignal[1]};
}

// Built on first call as a function-local static; the microphoneLowCut row also serves the
// instrument low-cut page through rowPageOf.
const std::vector<ChoicePageRow>& rows()
{
    // Switch pages use 0 and 1, matching their ON and OFF column positions.
    constexpr int on = answerNumber(SwitchAnswer::on);
    constexpr int off = answerNumber(SwitchAnswer::off);
    static const std::vector<ChoicePageRow> table{
        {target,
         art::targetPage,
         "Apply autosetup to:",
         {{answerNumber(ApplyTarget::microphone),
           lines({{true, "Guided walkthrough of all"}, {false, "settings"}, {true, "45 sec"}}), "Microphone"},
          {answerNumber(ApplyTarget::instrument),
           lines({{true, "Guided walkthrough of all"}, {false, "settings"}, {true, "45 sec"}}), "Instrument"},
          {answerNumber(ApplyTarget::both),
           lines({{true, "Quick setup of mic and"}, {false, "instrument gain"}, {true, "10 sec"}}),
           "Mic + instrument"}}},
        {phantomPower,
         art::phantomPage,
         "Does your microphone need +48V?",
         {{on, lines({{true, "Condenser microphones"}, {true, "Active dynamic microphones"}}), "+48V ON"},
          {off, lines({{true, "Passive dynamic microphones"}, {true, "Passive ribbon microphones"}}), "+48V OFF"}}},
        {microphoneLowCut,
         art::lowCutPage,
         "Would you like to use a low-cut filter?",
         {{on,
           lines({{true, "Perfect for vocal recording"},
                  {true, "Remove low frequency rumble"},
                  {true, "Ideal for most applications"}}),
           "Low-cut ON"},
          {off, lines({{true, "Use when recording bass"}, {false, "heavy instruments"}}), "Low-cut OFF"}}},
        {preamp,
         art::preampPage,
         "Choose a sound for your preamps",
         {{answerNumber(PreampAnswer::clean), lines({{true, "Unparalleled clarity"}, rawSignal[0], rawSignal[1]}),
           "Clean"},
          {answerNumber(PreampAnswer::warm), lines({{true, "Smooth high end"}, {true, "Rich body"}}), "Warm"},
          {answerNumber(PreampAnswer::vivid), lines({{true, "Open and lively sound"}, {true, "Brighten up any mic"}}),
           "Vivid"}}},
        {compressor,
         art::compressorPage,
         "Would you like to use a compressor?",
         {{on,
           lines({{true, "Provides a consistent level"},
                  {true, "Signal sounds louder"},
                  {true, "Ideal for finished sound"}}),
           "Compressor ON"},
          {off, lines({rawSignal[0], rawSignal[1]}), "Compressor OFF"}}},
        {denoise,
         art::denoisePage,
         "Would you like to reduce background noise?",
         {{on, lines({{true, "Good for live streaming"}}), "Denoise ON"}, {off, recordingLines(), "Denoise OFF"}}},
        {clipguard,
         art::clipguardPage,
         "Would you like to use a clipguard?",
         {{on, lines({{true, "Protection from distortion"}, {true, "Streaming"}, {true, "Online meetings"}}),
           "Clipguard ON"},
          {off, recordingLines(), "Clipguard OFF"}}},
    };
    return table;
}

// The message carries the page number and title, so a faulty row can be found from the exception
// text alone.
[[noreturn]] void invalid(const ChoicePageRow& row, const std::string& what)
{
    throw std::logic_error("PELLO wizard: question page " + std::to_string(static_cast<int>(row.page)) + " (\""
                           + row.title + "\"): " + what);
}

// The lambda runs on the first call only; if it throws, the static is left uninitialised and the
// check runs again, and throws again, on the next call.
void checkRows()
{
    static const bool checked = [] {
        for (const auto& row : rows())
        {
            if (row.columns.size() != 2 && row.columns.size() != 3)
                invalid(row, "two or three columns");
            for (std::size_t c = 0; c < row.columns.size(); ++c)
            {
                const auto& column = row.columns[c];
                // Buttons and label lists are indexed by position, so answers must equal
                // positions: Vivid (2) must be the third column.
                if (column.answer != static_cast<int>(c))
                    invalid(row, "the columns in answer order");
                if (column.lines.empty() || column.lines.size() > maxLines)
                    invalid(row, "one to three lines in a column");
                // A continuation line has no bullet above it to continue, so a column cannot open
                // with one.
                if (!column.lines.front().bullet)
                    invalid(row, "a column starts with a bullet line");
                if (column.button == nullptr || *column.button == '\0')
                    invalid(row, "a button caption in every column");
            }
            // The background name must match one of the image table's single images.
            const auto spec = wizardImages::table.singleImages();
            if (std::find_if(spec.begin(), spec.end(), [&](const auto& image) { return image.name == row.background; })
                == spec.end())
                invalid(row, "a background of the image table");
        }
        return true;
    }();
    (void)checked;
}

ref::PropertyPath path(const juce::Identifier& group, const juce::Identifier& name)
{
    return ref::PropertyPath(group, name);
}

// The empty root path always comes first, then the given paths in their order.
ref::PropertyPathList withRoot(std::initializer_list<ref::PropertyPath> paths)
{
    ref::PropertyPathList list{ref::PropertyPath()};
    for (const auto& p : paths)
        list.push_back(p);
    return list;
}

// The target input's group of a page made now.
const juce::Identifier& groupOf(const AutoSetupBaseComponent* frame)
{
    // Instrument only when the target is instrument; a null frame, microphone or both give
    // Microphone. It is read when the page is constructed.
    return frame != nullptr && frame->target == ApplyTarget::instrument ? ids::Instrument : ids::Microphone;
}

// The ON column of an ON/OFF page; any other answer is OFF.
bool isOn(int choice)
{
    // Only 0 counts as ON; 1 and any out-of-range number are OFF.
    return choice == answerNumber(SwitchAnswer::on);
}

WizardPage rowPageOf(WizardPage page)
{
    // Pages 2 and 3 are one page of the table.
    return page == instrumentLowCut ? microphoneLowCut : page;
}
} // namespace

// Runs checkRows before returning the table, so every lookup through here sees a checked table.
std::span<const ChoicePageRow> choicePageRows()
{
    checkRows();
    return rows();
}

// A linear search over the seven rows, with page 3 mapped to page 2's row; a page without a row
// throws, naming its number.
const ChoicePageRow& choicePageRow(WizardPage page)
{
    for (const auto& row : choicePageRows())
        if (row.page == rowPageOf(page))
            return row;
    throw std::logic_error("PELLO wizard: no question page " + std::to_string(static_cast<int>(page)));
}

// ---- ChoicePage ----

ChoicePage::ChoicePage(AutoSetupBaseComponent* frame, WizardPage page, ref::PropertyPathList paths)
    : AutoSetupPanel(frame, wizardImages::image(choicePageRow(page).background),
                     juce::translate(choicePageRow(page).title), juce::String()),
      ref::ListeningPropertyBinder(std::move(paths)), row(choicePageRow(page))
{
    // A bullet line adds two labels (glyph, then text) and a continuation adds one. For example,
    // the Microphone column has three lines with two bullets, giving five labels.
    for (const auto& column : row.columns)
    {
        auto& columnLabels = labels.emplace_back();
        for (const auto& line : column.lines)
        {
            if (line.bullet)
                columnLabels.push_back(makeBodyLabel(glyphs::bullet));
            columnLabels.push_back(makeBodyLabel(juce::translate(line.text)));
        }
        for (auto& label : columnLabels)
            addAndMakeVisible(*label);
        // Captured by value, so each button hands its own column's answer rather than a loop
        // variable.
        const int choice = column.answer;
        auto& button = buttons.emplace_back(std::make_unique<VarnelTextButton>(
            VarnelTextButton::Style::action, juce::translate(column.button), boldFont(15.0f)));
        button->onClick = [this, choice] { onChoice(choice); };
        addAndMakeVisible(*button);
    }
}

void ChoicePage::write(const juce::Identifier& group, const juce::Identifier& name, bool on)
{
    ref::setBool(*this, path(group, name), on);
}

// Walks the lines in the constructor's order, so the label index advances by two on a bullet line
// and one otherwise; the two loops must stay in step.
void ChoicePage::placeColumn(int column, int bulletAt, int textAt, int rowsTop)
{
    const auto& columnLines = row.columns[static_cast<std::size_t>(column)].lines;
    auto& columnLabels = labels[static_cast<std::size_t>(column)];
    std::size_t label = 0;
    int y = rowsTop;
    for (const auto& line : columnLines)
    {
        if (line.bullet)
            sizeLabelToText(*columnLabels[label++], {bulletAt, y});
        sizeLabelToText(*columnLabels[label++], {textAt, y});
        y += lineSpacing;
    }
}

// Each column is w / 3 wide and any remainder is left unused. Example: w = 901 gives columns at x,
// x + 300 and x + 600, with 1 px spare.
void ChoicePage::layoutThreeColumns(juce::Rectangle<int> area)
{
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();
    const int bh = juce::jmin(h, buttonRow);
    const int by = y + h - bh;
    const int c = w / 3;
    int columnX = x;
    int rest = w;
    // In an area shorter than 246 px plus the button row, the rows start at the button row's top.
    const int rowsTop = y + juce::jmin(h - bh, rowsBelowContentTop);
    for (int column = 0; column < 3; ++column)
    {
        const int columnWidth = juce::jmin(rest, c);
        centreTextButton(getButton(column), {columnX, by, columnWidth, bh}, buttonMinimumWidth);
        if (column == 0)
            placeColumn(column, columnX + firstBulletX, columnX + firstTextX, rowsTop);
        else
            placeColumn(column, columnX + otherBulletX, columnX + otherTextX, rowsTop);
        columnX += columnWidth;
        rest -= columnWidth;
    }
}

// Negative sizes are clamped to zero. An odd inner width such as 501 gives hw = 250, and the
// second column is capped to 250 too.
void ChoicePage::layoutTwoColumns(juce::Rectangle<int> area)
{
    const int x = area.getX();
    const int y = area.getY();
    const int h = juce::jmax(area.getHeight(), 0);
    const int iw = juce::jmax(area.getWidth() - 2 * sideMargin, 0);
    const int hw = iw / 2;
    const int columnX[2] = {x + sideMargin, x + sideMargin + hw};
    const int columnWidth[2] = {hw, juce::jmin(iw - hw, hw)};
    const int bh = juce::jmin(h, buttonRow);
    const int by = y + h - bh;
    const int rowsTop = y + juce::jmin(h - bh, rowsBelowContentTop);
    for (int column = 0; column < 2; ++column)
    {
        centreTextButton(getButton(column), {columnX[column], by, columnWidth[column], bh}, buttonMinimumWidth);
        placeColumn(column, columnX[column] + bulletX, columnX[column] + textX, rowsTop);
    }
}

// The column count comes from the buttons, one per table column; any count other than 3 takes the
// two-column layout.
void ChoicePage::resized()
{
    const auto area = layoutContent();
    if (getColumnCount() == 3)
        layoutThreeColumns(area);
    else
        layoutTwoColumns(area);
}

// ---- page 0 ----

AutoSetupConnectPanel::AutoSetupConnectPanel(AutoSetupBaseComponent* frame)
    : ChoicePage(frame, WizardPage::target,
                 withRoot({path(ids::Microphone, ids::Denoise), path(ids::Microphone, ids::Compress),
                           path(ids::Instrument, ids::Denoise), path(ids::Instrument, ids::Compress)}))
{
}

// With no frame, nothing is written and the page does not move.
void AutoSetupConnectPanel::onTargetChosen(int choice)
{
    auto* frame = getBaseComponent();
    if (frame == nullptr)
        return;
    // Denoise and compressor of every input to be measured go off first; only the walkthrough
    // of one input offers them again.
    if (choice == answerNumber(ApplyTarget::microphone))
    {
        // The target is stored before goTo, because groupOf reads it whenever a later page is
        // constructed.
        frame->target = ApplyTarget::microphone;
        write(ids::Microphone, ids::Denoise, false);
        write(ids::Microphone, ids::Compress, false);
        goTo(phantomPower);
    }
    else if (choice == answerNumber(ApplyTarget::instrument))
    {
        frame->target = ApplyTarget::instrument;
        write(ids::Instrument, ids::Denoise, false);
        write(ids::Instrument, ids::Compress, false);
        // The instrument skips page 1, since phantom power is written only to the Microphone
        // group.
        goTo(instrumentLowCut);
    }
    else
    {
        // Any other number lands here; both inputs go straight to the sound test and skip every
        // question page.
        frame->target = ApplyTarget::both;
        write(ids::Microphone, ids::Denoise, false);
        write(ids::Microphone, ids::Compress, false);
        write(ids::Instrument, ids::Denoise, false);
        write(ids::Instrument, ids::Compress, false);
        goTo(soundTest);
    }
}

// ---- page 1 ----

AutoSetupPhantomPowerSelectPanel::AutoSetupPhantomPowerSelectPanel(AutoSetupBaseComponent* frame,
                                                                   ref::PropertyPathList paths)
    : ChoicePage(frame, phantomPower, std::move(paths))
{
}

void AutoSetupPhantomPowerSelectPanel::onPhantomPowerChoice(int choice)
{
    // Always the Microphone group, whatever the target.
    write(ids::Microphone, ids::PhantomPower, isOn(choice));
    goTo(microphoneLowCut);
}

// ---- pages 2 and 3 ----

AutoSetupLowCutPanel::AutoSetupLowCutPanel(AutoSetupBaseComponent* frame)
    : ChoicePage(frame, microphoneLowCut, withRoot({path(groupOf(frame), ids::HighPassFilter)})),
      warning(std::make_unique<Label>(ref::PropertyPathList(), juce::String(), juce::String(),
                                      juce::Justification::centred, regularFont(17.0f)))
{
    addAndMakeVisible(*warning);
}

// The text is chosen at each layout from target(): the microphone wording only for a microphone
// target, otherwise the instrument wording (including for both).
void AutoSetupLowCutPanel::resized()
{
    ChoicePage::resized();
    // g is the top of the bottom strip left for the message bar; the warning sits directly above
    // it.
    const int g = getHeight() - juce::jmin(getHeight(), warningBarStrip);
    const int wh = juce::jmin(g, warningHeight);
    warning->setBounds(0, g - wh, getWidth(), wh);
    warning->setText(target() == ApplyTarget::microphone
                         ? juce::translate("Attention! Microphone will be unmuted if currently muted.")
                         : juce::translate("Attention! Instrument will be unmuted if currently muted."),
                     juce::dontSendNotification);
}

void AutoSetupLowCutPanel::onLowCutChoice(int choice)
{
    // Both low-cut pages go on to the sound test.
    write(targetGroup(), ids::HighPassFilter, isOn(choice));
    goTo(soundTest);
}

// ---- page 5 ----

AutoSetupPreampPanel::AutoSetupPreampPanel(AutoSetupBaseComponent* frame)
    : ChoicePage(frame, preamp,
                 withRoot({path(groupOf(frame), ids::CleanPreampType), path(groupOf(frame), ids::WarmPreampType),
                           path(groupOf(frame), ids::VividPreampType)}))
{
}

// Any number other than warm or vivid selects Clean.
void AutoSetupPreampPanel::onPreampChoice(int choice)
{
    // Writing true to one style selects it; the other two are not written.
    const auto& style = choice == answerNumber(PreampAnswer::warm)    ? ids::WarmPreampType
                        : choice == answerNumber(PreampAnswer::vivid) ? ids::VividPreampType
                                                                      : ids::CleanPreampType;
    write(targetGroup(), style, true);
    next();
}

// ---- page 6 ----

AutoSetupCompressorPanel::AutoSetupCompressorPanel(AutoSetupBaseComponent* frame)
    : ChoicePage(frame, compressor, withRoot({path(groupOf(frame), ids::Compress)}))
{
}

void AutoSetupCompressorPanel::onCompressorChoice(int choice)
{
    write(targetGroup(), ids::Compress, isOn(choice));
    next();
}

// ---- page 7 ----

AutoSetupExpanderPanel::AutoSetupExpanderPanel(AutoSetupBaseComponent* frame)
    : ChoicePage(frame, denoise, withRoot({path(groupOf(frame), ids::Denoise)}))
{
}

// ON continues to the noise measurement; OFF skips straight to the clipguard page.
void AutoSetupExpanderPanel::onDenoiseChoice(int choice)
{
    if (isOn(choice))
    {
        write(targetGroup(), ids::Denoise, true);
        next(); // the noise measurement
    }
    else
    {
        write(targetGroup(), ids::Denoise, false);
        goTo(clipguard);
    }
}

// ---- page 9 ----

AutoSetupClipguardPanel::AutoSetupClipguardPanel(AutoSetupBaseComponent* frame)
    : ChoicePage(frame, clipguard, withRoot({path(groupOf(frame), ids::ClipGain)}))
{
}

void AutoSetupClipguardPanel::onClipguardChoice(int choice)
{
    // The clipguard answer is stored as the ClipGain switch of the target's group.
    write(targetGroup(), ids::ClipGain, isOn(choice));
    next();
}
} // namespace varnel::component::pello
