#pragma once
// The ON/OFF pages of the MARSK auto-setup wizard: the low-cut filter (page 3), the compressor
// (page 5) and the expander (page 6). A choice is written into the input's parameters at once;
// switching the compressor or the expander on also writes one fixed set of its settings.

#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

#include <span>
#include <variant>

namespace varnel::component::marsk
{
// One fixed setting that an ON choice writes: a parameter of the input's processing group and
// its value in the parameter's own unit, written as a double or an int.
struct FixedSetting
{
    const char* parameter;
    std::variant<double, int> value;
};

// Written by "Compressor ON", in this order (group "Compressor").
std::span<const FixedSetting> compressorOnSettings();
// Written by "Expander ON", in this order (group "Expander").
std::span<const FixedSetting> expanderOnSettings();

// The layout and texts the three pages share: two columns of description, each with its
// button below it, and an optional warning above the message bar.
class AutoSetupSwitchPanel : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    enum class Choice : int
    {
        on = 0,
        off = 1
    };

    VarnelTextButton& getButton(Choice which) { return which == Choice::on ? *onButton : *offButton; }
    const Label* getWarning() const noexcept { return warning.get(); }

    void resized() override;

protected:
    struct Texts
    {
        std::initializer_list<DescriptionColumn::Line> onColumn;
        std::initializer_list<DescriptionColumn::Line> offColumn;
        const char* onButton;
        const char* offButton;
        const char* warning; // null: none
    };

    AutoSetupSwitchPanel(AutoSetupBaseComponent* frame, MultiRes background, const juce::String& title,
                         ref::PropertyPathList paths, Texts texts);

    // choice: 0 ON, 1 OFF.
    virtual void onChoice(int choice) = 0;

private:
    void valueChanged(juce::Value&) override {}

    DescriptionColumn onColumn;
    DescriptionColumn offColumn;
    std::unique_ptr<VarnelTextButton> onButton;
    std::unique_ptr<VarnelTextButton> offButton;
    std::unique_ptr<Label> warning;
};

class AutoSetupLowCutPanel : public AutoSetupSwitchPanel
{
public:
    explicit AutoSetupLowCutPanel(AutoSetupBaseComponent* frame);

    // The input's high-pass filter on for ON, off for OFF; then page 4.
    void onLowCutChoice(int choice);

private:
    void onChoice(int choice) override { onLowCutChoice(choice); }
};

class AutoSetupCompressorPanel : public AutoSetupSwitchPanel
{
public:
    explicit AutoSetupCompressorPanel(AutoSetupBaseComponent* frame);

    // The compressor on with the fixed settings for ON, only off for OFF; then page 6.
    void onCompressorChoice(int choice);
    void applyCompressorSettings();

private:
    void onChoice(int choice) override { onCompressorChoice(choice); }
};

class AutoSetupExpanderPanel : public AutoSetupSwitchPanel
{
public:
    explicit AutoSetupExpanderPanel(AutoSetupBaseComponent* frame);

    // ON: the expander on with the fixed settings, then the noise measurement (page 7).
    // OFF: the expander off, then the summary (page 8).
    void onExpanderChoice(int choice);
    void applyExpanderSettings();

private:
    void onChoice(int choice) override { onExpanderChoice(choice); }
};
} // namespace varnel::component::marsk
