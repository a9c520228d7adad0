/*
 * Binds a juce::ComboBox to one integer leaf through its own juce::Value. bind points boundValue
 * at the leaf's value, the Listener member relays leaf changes to showValue, and onChange relays
 * selections to applySelection. Item ids are option id + 1, so option 0 is item 1 and a leaf value
 * of 2 selects item 3. The updating flag stops each path from feeding the other while it runs.
 */
#include "app/toolkit/ComboBox.h"

#include "app/toolkit/MultiRes.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
ComboBox::ComboBox(ref::PropertyPathList paths, const OptionList& optionTable, bool dark)
    : juce::ComboBox(juce::String()), ref::PropertyBinder(std::move(paths))
{
    setOptions(optionTable);

    const auto background = findColour(dark ? palette::menuBackground : palette::controlFill);
    for (const int id : {juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                         juce::ComboBox::focusedOutlineColourId, juce::ComboBox::buttonColourId})
        setColour(id, background);
    setColour(juce::ComboBox::textColourId, findColour(palette::standardText));
    setColour(juce::ComboBox::arrowColourId, findColour(palette::comboBoxArrow));

    onChange = [this] { applySelection(); };
}

// The bound value is the combo box's own: it leaves the leaf's value source
// as it goes, whether the leaf is still there or not.
ComboBox::~ComboBox() = default;

void ComboBox::setOptions(const OptionList& newOptions)
{
    clear(juce::dontSendNotification);
    options = newOptions;
    anyIcon = false;
    widestIcon = 0;
    for (const auto& option : options)
    {
        // Skipping id -1 keeps item id 0 free for the framework's "nothing selected".
        if (option.label.isNotEmpty() && option.id != -1)
            addItem(option.label, option.id + 1);
        if (option.icon != nullptr)
        {
            anyIcon = true;
            // The widest icon is taken over every option in the table, offered or not.
            widestIcon = juce::jmax(widestIcon, option.icon->getWidth());
        }
    }
}

void ComboBox::bind(ref::PropertyInterface* property, std::size_t index)
{
    if (index != 0)
        return;
    // The old listener and source are dropped first, so a replaced leaf no longer reaches the box.
    boundValue.removeListener(&listener);
    boundValue.referTo(juce::Value()); // away from a replaced leaf
    boundProperty = property;
    // A null property unbinds: the box keeps its selection, but applySelection stops writing.
    if (boundProperty == nullptr)
        return;
    boundValue.referTo(boundProperty->getValue());
    boundValue.addListener(&listener);
    showValue(boundValue.getValue());
}

void ComboBox::Listener::valueChanged(juce::Value& value)
{
    owner.showValue(value.getValue());
}

void ComboBox::showValue(const juce::var& value)
{
    if (updating)
        return;
    updating = true;
    // A leaf value of 4 selects item 5. Without notification, onChange does not write the value
    // back.
    setSelectedId(static_cast<int>(value) + 1, juce::dontSendNotification);
    updating = false;
}

void ComboBox::applySelection()
{
    if (boundProperty == nullptr || updating)
        return;
    updating = true;
    // Selected item 3 writes 2; with nothing selected the id is 0, and -1 is written.
    boundValue.setValue(juce::var(getSelectedId() - 1));
    updating = false;
}

juce::Point<int> ComboBox::iconSize(const MultiRes& icon) const
{
    return {icon.getWidth(), icon.getHeight()};
}

void ComboBox::drawIcon(juce::Graphics& g, const MultiRes& icon, juce::Rectangle<int> area) const
{
    icon.draw(g, physicalPixelScale(g), area.toFloat(), MultiRes::logicalSizeCentred);
}
} // namespace varnel::component
