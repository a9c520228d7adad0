#pragma once
// The program's yes/no question: an asynchronous modal box that runs a
// function when the user answers "Yes".

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnel::component::box
{
// Runs the function when the box was left with its first button ("Yes");
// "No" and closing the box run nothing. The framework owns and deletes it.
class AlertCallback : public juce::ModalComponentManager::Callback
{
public:
    explicit AlertCallback(std::function<void()> onYes);
    void modalStateFinished(int result) override;

private:
    std::function<void()> onYes;
};

// Shows the question with the translated buttons "Yes" and "No" and returns
// at once; the function runs later on the message thread, so it must not
// rely on objects that may be gone by then.
void askYesNo(const juce::String& title, const juce::String& message, std::function<void()> onYes);
} // namespace varnel::component::box
