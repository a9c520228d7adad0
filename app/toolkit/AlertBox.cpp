/*
 * Wraps juce::AlertWindow::showOkCancelBox so that its first button, reported as result 1, runs
 * the stored function; any other result runs nothing.
 */
#include "app/toolkit/AlertBox.h"

namespace varnel::component::box
{
AlertCallback::AlertCallback(std::function<void()> function) : onYes(std::move(function)) {}

void AlertCallback::modalStateFinished(int result)
{
    if (result == 1 && onYes)
        onYes();
}

void askYesNo(const juce::String& title, const juce::String& message, std::function<void()> onYes)
{
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::NoIcon, title, message, juce::translate("Yes"),
                                       juce::translate("No"), nullptr, new AlertCallback(std::move(onYes)));
}
} // namespace varnel::component::box
