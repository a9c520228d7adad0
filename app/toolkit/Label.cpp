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
        getTextValue().referTo(property->getValue());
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

    // The text value is the leaf's: a device change must show at once, not
    // at the next unrelated repaint. Listeners of the label are not told.
    if (index == 0)
        repaint();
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
