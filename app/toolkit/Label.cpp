#include "app/toolkit/Label.h"

#include "app/toolkit/Palette.h"

namespace varnel::component
{
Label::Label(ref::PropertyPathList paths, const juce::String& componentName, const juce::String& text,
             int justification, const juce::Font& font)
    : juce::Label(componentName, text), ref::ListeningPropertyBinder(std::move(paths))
{
    setJustificationType(juce::Justification(justification));
    setFont(font);
    setColour(juce::Label::textColourId, findColour(palette::standardText));
}

void Label::bind(ref::PropertyInterface* property, std::size_t index)
{
    if (index == 0 && property != nullptr)
    {
        leafText.referTo(property->getValue());
        leafBound = true;
    }
    ListeningPropertyBinder::bind(property, index);
}

void Label::bindingsComplete()
{
    if (onBindingsComplete)
        onBindingsComplete();
}

void Label::refresh(juce::Value& value)
{
    valueChanged(value);
}

void Label::addBoundPath(ref::PropertyPath path)
{
    if (getPaths().empty())
        addPath(ref::PropertyPath());
    visibilityIndex = static_cast<int>(addPath(std::move(path)));
}

void Label::valueChanged(juce::Value& value)
{
    const int index = indexOf(value);
    if (index < 0)
        return;

    if (index == visibilityIndex)
        setVisible(static_cast<bool>(value.getValue()));

    // A device change shows at once, without telling the label's listeners
    // and without writing anything back; it becomes the label's last text,
    // so a later text of the program equal to an earlier one is not taken
    // for no change.
    if (index == 0 && leafBound && !isBeingEdited()) // setText would throw the user's edit away
    {
        const juce::ScopedValueSetter<bool> showing(showingLeafText, true);
        juce::Label::setText(leafText.toString(), juce::dontSendNotification);
        repaint();
    }
}

void Label::textWasChanged()
{
    // The user's edits and the program's texts go to the leaf; what the leaf
    // itself brought does not go back.
    if (!leafBound || showingLeafText || leafText.toString() == getText())
        return;
    leafText.setValue(getText());
}

juce::TextEditor* Label::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setJustification(getJustificationType());
    editor->setBorder(juce::BorderSize<int>(0));
    editor->setIndents(0, 0);
    editor->setColour(juce::TextEditor::textColourId, findColour(juce::Label::textColourId, false));
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colour());
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour());
    return editor;
}

LabelWithTooltip::LabelWithTooltip(tooltips::TooltipKey key, ref::PropertyPathList paths,
                                   const juce::String& componentName, const juce::String& text, int justification,
                                   const juce::Font& font)
    : Label(std::move(paths), componentName, text, justification, font), tooltipKey(key)
{
}

void LabelWithTooltip::mouseEnter(const juce::MouseEvent&)
{
    tooltips::showTooltip(this, tooltipKey);
}

void LabelWithTooltip::mouseExit(const juce::MouseEvent&)
{
    tooltips::clearTooltip(this, tooltipKey);
}
} // namespace varnel::component
