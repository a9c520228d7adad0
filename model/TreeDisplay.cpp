/*
 * Builds the inspector's item widgets: a group shows its name in a label that ignores clicks, a
 * leaf an editable label bound to its value, unless read-only.
 */
#include "model/TreeDisplay.h"

namespace varnel::tree
{

std::unique_ptr<juce::Component> Group::createItemComponent()
{
    auto label = std::make_unique<juce::Label>(getName(), getName());
    label->setFont(juce::Font(12.0f));
    label->setInterceptsMouseClicks(false, false);
    return label;
}

juce::String Group::getUniqueName() const
{
    return getName();
}

juce::var Group::getDragSourceDescription()
{
    return getName();
}

std::unique_ptr<juce::Component> Property::createItemComponent()
{
    auto field = std::make_unique<juce::Label>(getName());
    // Shares the leaf's value, so an edit is written into the group's tree.
    field->getTextValue().referTo(value);
    field->setEditable(!adapter->isReadOnly());
    field->setTooltip(getName());
    return field;
}

Tree::Tree(Item* root)
{
    setRootItem(root);
    setRootItemVisible(true);
}

Tree::~Tree()
{
    // Detaches the root, which its holder keeps owning.
    setRootItem(nullptr);
}

} // namespace varnel::tree
