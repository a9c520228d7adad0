#pragma once
// A text label bound to a tree leaf: it shows the leaf's value, and an edit
// or a text the program sets is written into the leaf. Further bound paths
// can switch the label's visibility.

#include "app/Tooltips.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnel::component
{
class Label : public juce::Label, public ref::ListeningPropertyBinder
{
public:
    Label(ref::PropertyPathList paths, const juce::String& componentName, const juce::String& text, int justification,
          const juce::Font& font);

    // Index 0: the leaf whose value the label shows and writes.
    void bind(ref::PropertyInterface* property, std::size_t index) override;
    // Calls the bindings-complete callback.
    void bindingsComplete() override;
    // The binding pass's call per bound leaf: the same as a change.
    void refresh(juce::Value& value) override;

    // Appends a path whose leaf decides the label's visibility (true shows
    // it). A label without paths first gets a placeholder at index 0, so its
    // text stays its own. Call it before the binding pass.
    void addBoundPath(ref::PropertyPath path);

    // Runs every time the label's identity has been bound.
    std::function<void()> onBindingsComplete;

    int getVisibilityIndex() const noexcept { return visibilityIndex; }

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasChanged() override;

private:
    // One handler for the label's own text value and the bound leaves.
    void valueChanged(juce::Value& value) override;

    int visibilityIndex = -1;
    juce::Value leafText; // refers to the leaf's value once bound
    bool leafBound = false;
    bool showingLeafText = false;
};

// A bound label that shows a tooltip while the mouse is over it.
class LabelWithTooltip : public Label
{
public:
    LabelWithTooltip(tooltips::TooltipKey key, ref::PropertyPathList paths, const juce::String& componentName,
                     const juce::String& text, int justification, const juce::Font& font);

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    const tooltips::TooltipKey& getTooltipKey() const noexcept { return tooltipKey; }

private:
    tooltips::TooltipKey tooltipKey;
};
} // namespace varnel::component
