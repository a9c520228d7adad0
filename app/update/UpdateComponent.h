#pragma once
// The page of the local update window: progress of the flashing, then the
// button that restarts the program.

#include "app/toolkit/Component.h"
#include "app/update/UpdateWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
class UpdateComponent final : public Component
{
public:
    UpdateComponent();

    void paint(juce::Graphics& g) override;
    void resized() override;

    void onRelaunchClicked() { relaunchRequested = true; }
    void setStatusText(const juce::String& text);
    // Shows the progress in percent (bar and label).
    void setProgressPercent(int percent);

    bool isRelaunchRequested() const { return relaunchRequested; }
    double getProgress() const { return progress; }
    juce::Label& getTitleLabel() { return *titleLabel; }
    juce::Label& getWarningLabel() { return *warningLabel; }
    juce::Label& getPercentLabel() { return *percentLabel; }
    VarnelTextButton& getButton() { return *button; }

private:
    double progress = 0.0;
    std::shared_ptr<juce::ProgressBar> progressBar;
    std::shared_ptr<juce::Label> titleLabel;
    std::shared_ptr<juce::Label> warningLabel;
    std::shared_ptr<VarnelTextButton> button;
    std::shared_ptr<juce::Label> percentLabel;
    juce::ImageComponent logo;
    bool relaunchRequested = false;
};
} // namespace varnel::component
