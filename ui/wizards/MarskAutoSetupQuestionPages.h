#pragma once
// The first pages of the MARSK auto-setup wizard: what is connected to the input (page 0, sets
// phantom power), all settings or only the gain (page 1, chooses the path) and what the input
// is used for (page 2, only moves on).

#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

#include <array>

namespace varnel::component::marsk
{
class AutoSetupConnectPanel : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    // The answers, in button order.
    enum class Connection : int
    {
        condenserMicrophone = 0,
        dynamicMicrophone = 1,
        lineInput = 2
    };

    explicit AutoSetupConnectPanel(AutoSetupBaseComponent* frame);

    // Phantom power on exactly for a condenser microphone, then page 1.
    void onPhantomPowerChoice(int choice);

    void resized() override;

    VarnelTextButton& getButton(Connection which) { return *buttons[static_cast<std::size_t>(which)]; }

private:
    void valueChanged(juce::Value&) override {}

    DescriptionColumn condenser;
    DescriptionColumn dynamic;
    DescriptionColumn line;
    std::array<std::unique_ptr<VarnelTextButton>, 3> buttons;
};

class AutoSetupAdvancedOrBasicPanel : public AutoSetupPanel
{
public:
    enum class Mode : int
    {
        advanced = 0,
        basic = 1
    };

    explicit AutoSetupAdvancedOrBasicPanel(AutoSetupBaseComponent* frame);

    // Sets the frame's advanced flag; advanced goes on to page 2, basic to the gain
    // measurement (page 4).
    void onModeChoice(int choice);

    void resized() override;

    VarnelTextButton& getButton(Mode which) { return which == Mode::advanced ? *advancedButton : *basicButton; }
    const Label& getWarning() const { return *warning; }

private:
    std::unique_ptr<Label> gain, lowCut, expander, expanderNote, compressor, compressorNote, duration, advancedDuration,
        basicDuration;
    std::unique_ptr<VarnelTextButton> advancedButton, basicButton;
    std::unique_ptr<Label> warning;
};

class AutoSetupSingOrTalkPanel : public AutoSetupPanel
{
public:
    enum class Activity : int
    {
        sing = 0,
        talk = 1,
        play = 2
    };

    explicit AutoSetupSingOrTalkPanel(AutoSetupBaseComponent* frame);

    // Page 3, whatever the answer: it is not stored.
    void onActivityChoice();

    void resized() override;

    VarnelTextButton& getButton(Activity which) { return *buttons[static_cast<std::size_t>(which)]; }

private:
    std::array<std::unique_ptr<VarnelTextButton>, 3> buttons;
};

// Three buttons side by side in the bottom strip of the content, one per third of its width,
// each 30 high, at least 160 wide and centred in its third.
void placeInThirds(std::array<std::unique_ptr<VarnelTextButton>, 3>& buttons, juce::Rectangle<int> content);
} // namespace varnel::component::marsk
