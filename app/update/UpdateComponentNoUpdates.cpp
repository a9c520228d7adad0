/*
 * Shows the page for when nothing newer exists, or, with checkFailed, for a check that got no
 * usable answer, with a single OK button. The page's update flag is cleared both when OK is
 * clicked and when the component is destroyed.
 */
#include "app/update/UpdateComponentNoUpdates.h"

#include "app/update/UpdateLayout.h"

namespace varnel::component
{
UpdateComponentNoUpdates::UpdateComponentNoUpdates(update::UpdatablePage* pageToUse, update::DeviceModel kind,
                                                   bool checkFailed)
    : page(pageToUse), deviceKind(kind)
{
    actionButton->setButtonText(TRANS("OK"));
    styleUpdateLabel(textLabel, 14.0f);
    textLabel.setJustificationType(juce::Justification::topLeft);
    addAndMakeVisible(textLabel);
    // A failed check returns here so the "latest version" lines are never set over the failure
    // text.
    if (checkFailed)
    {
        // "Nothing newer" would be a failure reported as success.
        titleLabel->setText(TRANS(checkFailedTitle), juce::dontSendNotification);
        textLabel.setText(TRANS(checkFailedText), juce::dontSendNotification);
        return;
    }
    titleLabel->setText(TRANS("No update available:"), juce::dontSendNotification);
    const char* lines[] = {"You are already using the latest version of Kor", "vane. Missing a new feature?",
                           "Try quitting the application and check again. If you",
                           "experience any other issues, please contact online", "support."};
    juce::StringArray text;
    // Each line is translated on its own and then joined with newlines, so every translated line
    // keeps its own line break.
    for (const auto* line : lines)
        text.add(juce::translate(line));
    textLabel.setText(text.joinIntoString("\n"), juce::dontSendNotification);
}

UpdateComponentNoUpdates::~UpdateComponentNoUpdates()
{
    clearPageFlag();
}

void UpdateComponentNoUpdates::resized()
{
    BaseUpdateComponent::resized();
    textLabel.setBounds(updateLayout::message);
}

void UpdateComponentNoUpdates::clearPageFlag()
{
    // The weak reference yields null once the page is gone, and then there is no flag to clear.
    if (auto* owner = page.get())
        owner->getUpdateFlag().exchange(false);
}

void UpdateComponentNoUpdates::onButtonClicked()
{
    clearPageFlag();
    // When the page has no parent, getTopLevelComponent returns this, so exitModalState is only
    // sent to a separate enclosing window.
    if (auto* window = getTopLevelComponent(); window != this)
        window->exitModalState(0);
    closeTopLevelWindowSoon();
}
} // namespace varnel::component
