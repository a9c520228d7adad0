#pragma once
// The PELLO wizard's question pages: 0 which inputs, 1 phantom power, 2 and 3 low cut, 5 preamp
// style, 6 compressor, 7 denoise and 9 clipguard. Each answer has a column of short bullet lines
// and a button below it; a click writes the answer into the parameter tree at once and moves the
// wizard on. The texts and buttons of every page come from one table (choicePageRows).

#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/PelloAutoSetupFrame.h"

#include <span>
#include <string_view>
#include <vector>

namespace varnel::component::pello
{
// One line of a column: a bullet line, or the continuation of the line above it.
struct ChoiceLine
{
    bool bullet;
    const char* text;
};

// The answers of the pages with an ON and an OFF column (phantom power, low cut, compressor,
// denoise, clipguard); page 0's answers are the ApplyTarget values.
enum class SwitchAnswer
{
    on = 0,
    off = 1,
};

// The answers of the preamp page.
enum class PreampAnswer
{
    clean = 0,
    warm = 1,
    vivid = 2,
};

// The number a column's button hands to its page's handler.
template <typename Answer>
constexpr int answerNumber(Answer answer)
{
    return static_cast<int>(answer);
}

struct ChoiceColumn
{
    int answer;                    // what its button hands to the handler; the columns stand in answer order
    std::vector<ChoiceLine> lines; // at most three
    const char* button;
};

struct ChoicePageRow
{
    WizardPage page;
    std::string_view background;
    const char* title;
    std::vector<ChoiceColumn> columns; // two or three
};

// The table of the question pages, checked once: an error names the page.
std::span<const ChoicePageRow> choicePageRows();
const ChoicePageRow& choicePageRow(WizardPage page);

// A question page: its lines and buttons from the table, laid out in two or three columns; a
// button's click runs onChoice with the column's number. Its binder writes; it never listens.
class ChoicePage : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    ChoicePage(AutoSetupBaseComponent* frame, WizardPage page, ref::PropertyPathList paths);

    void resized() override;

    // The answer of the clicked column (its number of ApplyTarget, SwitchAnswer or PreampAnswer).
    virtual void onChoice(int choice) = 0;

    VarnelTextButton& getButton(int column) noexcept { return *buttons[static_cast<std::size_t>(column)]; }
    int getColumnCount() const noexcept { return static_cast<int>(buttons.size()); }
    // The body labels of a column: bullets and texts in table order.
    const std::vector<std::unique_ptr<Label>>& getLabels(int column) const noexcept
    {
        return labels[static_cast<std::size_t>(column)];
    }

protected:
    // Writes a bound switch (group, name).
    void write(const juce::Identifier& group, const juce::Identifier& name, bool on);

private:
    void valueChanged(juce::Value&) override {}
    void layoutThreeColumns(juce::Rectangle<int> area);
    void layoutTwoColumns(juce::Rectangle<int> area);
    void placeColumn(int column, int bulletX, int textX, int rowsTop);

    const ChoicePageRow& row;
    std::vector<std::unique_ptr<VarnelTextButton>> buttons;
    std::vector<std::vector<std::unique_ptr<Label>>> labels;
};

// Page 0: which inputs to set up.
class AutoSetupConnectPanel final : public ChoicePage
{
public:
    explicit AutoSetupConnectPanel(AutoSetupBaseComponent* frame);
    void onChoice(int choice) override { onTargetChosen(choice); }
    void onTargetChosen(int choice);
};

// Page 1: phantom power of the microphone; its one path is given by the frame.
class AutoSetupPhantomPowerSelectPanel final : public ChoicePage
{
public:
    AutoSetupPhantomPowerSelectPanel(AutoSetupBaseComponent* frame, ref::PropertyPathList paths);
    void onChoice(int choice) override { onPhantomPowerChoice(choice); }
    void onPhantomPowerChoice(int choice);
};

// Pages 2 (microphone) and 3 (instrument): the low-cut filter, with the unmute warning.
class AutoSetupLowCutPanel final : public ChoicePage
{
public:
    explicit AutoSetupLowCutPanel(AutoSetupBaseComponent* frame);
    void resized() override;
    void onChoice(int choice) override { onLowCutChoice(choice); }
    void onLowCutChoice(int choice);

    const Label& getWarningLabel() const noexcept { return *warning; }

private:
    std::unique_ptr<Label> warning;
};

// Page 5: preamp style.
class AutoSetupPreampPanel final : public ChoicePage
{
public:
    explicit AutoSetupPreampPanel(AutoSetupBaseComponent* frame);
    void onChoice(int choice) override { onPreampChoice(choice); }
    void onPreampChoice(int choice);
};

// Page 6: compressor.
class AutoSetupCompressorPanel final : public ChoicePage
{
public:
    explicit AutoSetupCompressorPanel(AutoSetupBaseComponent* frame);
    void onChoice(int choice) override { onCompressorChoice(choice); }
    void onCompressorChoice(int choice);
};

// Page 7: denoise (the device's expander); on leads to the noise measurement.
class AutoSetupExpanderPanel final : public ChoicePage
{
public:
    explicit AutoSetupExpanderPanel(AutoSetupBaseComponent* frame);
    void onChoice(int choice) override { onDenoiseChoice(choice); }
    void onDenoiseChoice(int choice);
};

// Page 9: clipguard.
class AutoSetupClipguardPanel final : public ChoicePage
{
public:
    explicit AutoSetupClipguardPanel(AutoSetupBaseComponent* frame);
    void onChoice(int choice) override { onClipguardChoice(choice); }
    void onClipguardChoice(int choice);
};
} // namespace varnel::component::pello
