#pragma once
// Round radio buttons: each selects one value of an integer (or device
// enumeration) leaf; the one whose value the leaf holds is shown selected.

#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <type_traits>

namespace varnel::component
{
class CircleRadioButton : public juce::Button, public ref::ListeningPropertyBinder
{
public:
    CircleRadioButton(ref::PropertyPathList paths, int value);

    void refresh(juce::Value& value) override;

    int getSelectValue() const noexcept { return value; }

    using juce::Button::clicked;

protected:
    // A click always selects: it writes the value, never deselects.
    void clicked() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void valueChanged(juce::Value& changed) override { refresh(changed); }

private:
    int value;
};

// A radio button for one enumerator of an 8-bit device enumeration.
template <typename E>
class EnumCircleRadioButton : public CircleRadioButton
{
    static_assert(std::is_enum_v<E> && sizeof(E) == 1, "device enumerations are stored in 8 bits");

public:
    EnumCircleRadioButton(ref::PropertyPathList paths, E enumerator)
        : CircleRadioButton(std::move(paths), static_cast<int>(static_cast<std::underlying_type_t<E>>(enumerator)))
    {
    }
};
} // namespace varnel::component
