#pragma once
// Text buttons bound to a leaf: a plain on/off switch, and a switch for
// some bits of an integer leaf.

#include "app/toolkit/TextButton.h"
#include "model/ListeningPropertyBinder.h"

#include <cstdint>

namespace varnel::component
{
class VarnelToggleButton : public VarnelTextButton, public ref::ListeningPropertyBinder
{
public:
    VarnelToggleButton(ref::PropertyPathList paths, Style style, const juce::String& text, const juce::Font& font);

    void refresh(juce::Value& value) override;

    using juce::Button::clicked;

protected:
    void clicked() override;
    void valueChanged(juce::Value& value) override { refresh(value); }
};

// On while any bit of the mask is set in the leaf; a click sets or clears
// all of the mask's bits (the toggle style).
class VarnelBitfieldButton : public VarnelToggleButton
{
public:
    VarnelBitfieldButton(ref::PropertyPathList paths, std::uint8_t mask, const juce::String& text,
                         const juce::Font& font);

    void refresh(juce::Value& value) override;

    std::uint8_t getMask() const noexcept { return mask; }

protected:
    void clicked() override;

private:
    std::uint8_t mask;
};
} // namespace varnel::component
