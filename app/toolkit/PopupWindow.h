#pragma once
// The self-owning window in which settings windows, DSP editors and wizards
// open: visible at once, centred over its page (or the active window), sized
// by its content, deleted when its close button is pressed.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace varnel::component
{
class PopupWindow : public juce::DocumentWindow
{
public:
    // Takes the content, sizes itself to it (and follows its later size
    // changes) and shows itself centred over the given component (its page),
    // or without one over the active top-level window.
    PopupWindow(const juce::String& title, std::unique_ptr<juce::Component> content, bool withCloseButton,
                juce::Component* centreOn = nullptr);
    ~PopupWindow() override = default;

    // Deletes the window and its content: holders keep only SafePointers.
    void closeButtonPressed() override;

protected:
    void moved() override;

private:
    // Where the window was put, until the window manager has framed it there. While it frames a
    // window, a manager can have it at its own first place for a moment; the framework takes up
    // a position it reads then as the window's, and later sends that back to the system.
    std::optional<juce::Point<int>> placing;
    bool refusedOnceFramed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PopupWindow)
};
} // namespace varnel::component
