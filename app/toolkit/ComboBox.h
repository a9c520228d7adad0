#pragma once
// The kit's choice box: a juce::ComboBox filled from an option table and
// bound to one integer parameter whose value is the chosen option's id. The
// box shows option id + 1 as its item id (the framework keeps item id 0 for
// "nothing selected") and writes the selected item id - 1.

#include "app/toolkit/LookAndFeelHooks.h"
#include "app/toolkit/Option.h"
#include "model/Identity.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
class ComboBox : public juce::ComboBox, public ref::PropertyBinder, public IconOptionsBox
{
public:
    // Offers every option with a label and an id other than -1, in table
    // order. Dark boxes take the darker background of the channel strips.
    ComboBox(ref::PropertyPathList paths, const OptionList& options, bool dark);
    ~ComboBox() override;

    // Index 0 only: follows the leaf's value and shows it at once.
    void bind(ref::PropertyInterface* property, std::size_t index) override;

    // Writes the selected item id - 1 into the bound leaf (-1 when nothing is
    // selected). Runs through onChange after every selection change.
    virtual void applySelection();

    ref::PropertyInterface* getBoundProperty() const noexcept { return boundProperty; }

    // What the look-and-feel reads to draw the selected option's icon.
    const OptionList& boxOptions() const noexcept override { return options; }
    bool hasIcons() const noexcept override { return anyIcon; }
    int iconWidth() const noexcept override { return widestIcon; }
    juce::Point<int> iconSize(const MultiRes& icon) const override;
    void drawIcon(juce::Graphics& g, const MultiRes& icon, juce::Rectangle<int> area) const override;

protected:
    // Takes a new option table: removes every entry without notification and
    // offers the new options by the constructor's rule.
    void setOptions(const OptionList& newOptions);

private:
    // Follows the bound leaf's value.
    class Listener : public juce::Value::Listener
    {
    public:
        explicit Listener(ComboBox& box) : owner(box) {}
        void valueChanged(juce::Value& value) override;

    private:
        ComboBox& owner;
    };

    void showValue(const juce::var& value);

    ref::PropertyInterface* boundProperty = nullptr;
    Listener listener{*this};
    juce::Value boundValue; // refers to the leaf's value while one is bound
    bool updating = false;  // set while the box writes or shows the leaf's value
    bool anyIcon = false;
    int widestIcon = 0;
    OptionList options;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComboBox)
};
} // namespace varnel::component
