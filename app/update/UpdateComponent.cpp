/*
 * Builds the screen shown while the device is flashed: a title, a warning label that also carries
 * status text, a progress bar that reads `progress`, a percent label, the application logo and a
 * relaunch button that starts hidden. Positions come from updateLayout, and setProgressPercent
 * changes both the value the bar reads and the percent text.
 */
#include "app/update/UpdateComponent.h"

#include "app/ApplicationIcon.h"
#include "app/toolkit/Palette.h"
#include "app/update/UpdateLayout.h"

namespace varnel::component
{
UpdateComponent::UpdateComponent()
    : progressBar(std::make_shared<juce::ProgressBar>(progress)), titleLabel(std::make_shared<juce::Label>()),
      warningLabel(std::make_shared<juce::Label>()),
      button(makeUpdateButton(VarnelTextButton::Style::action, TRANS("Relaunch app"))),
      percentLabel(std::make_shared<juce::Label>())
{
    styleUpdateProgressBar(*progressBar);
    addAndMakeVisible(*progressBar);
    styleUpdateTitle(*titleLabel);
    titleLabel->setText(TRANS("Updating"), juce::dontSendNotification);
    addAndMakeVisible(*titleLabel);
    styleUpdateLabel(*warningLabel, 14.0f);
    warningLabel->setJustificationType(juce::Justification::topLeft);
    // setStatusText later replaces this warning with the flashing status.
    warningLabel->setText(
        TRANS("Please do not unplug your device or close the\napplication until the update is complete."),
        juce::dontSendNotification);
    addAndMakeVisible(*warningLabel);
    styleUpdateLabel(*percentLabel, 14.0f);
    percentLabel->setText("0%", juce::dontSendNotification);
    addAndMakeVisible(*percentLabel);
    // The relaunch click goes to onRelaunchClicked.
    button->onClick = [this] { onRelaunchClicked(); };
    // Added hidden: only the window reveals it.
    addChildComponent(*button);
    logo.setImage(applicationIcon(), juce::RectanglePlacement::centred);
    addAndMakeVisible(logo);
}

void UpdateComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void UpdateComponent::resized()
{
    progressBar->setBounds(updateLayout::progressBar);
    titleLabel->setBounds(updateLayout::title);
    warningLabel->setBounds(updateLayout::flashingWarning);
    percentLabel->setBounds(updateLayout::localUpdatePercent);
    logo.setBounds(updateLayout::logo);
    button->setBounds(updateLayout::actionButton);
    // Only the window shows the button, once the flashing has ended.
    button->setVisible(false);
}

void UpdateComponent::setStatusText(const juce::String& text)
{
    warningLabel->setText(text, juce::dontSendNotification);
}

void UpdateComponent::setProgressPercent(int percent)
{
    // Dividing by 100.0 keeps the fraction, so 45 gives 0.45; the bar picks up the new value on
    // its own repaint.
    progress = percent / 100.0;
    percentLabel->setText(juce::String(percent) + "%", juce::dontSendNotification);
}
} // namespace varnel::component
