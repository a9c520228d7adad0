/*
 * Binds text buttons to a leaf. The plain toggle shows the leaf's state on refresh and writes its
 * toggle state on click, through helpers it passes itself to. The bitfield button reads and writes
 * only its mask's bits of the integer leaf at index 0.
 */
#include "app/toolkit/ToggleTextButtons.h"

#include "app/toolkit/CapsuleToggleButton.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
VarnelToggleButton::VarnelToggleButton(ref::PropertyPathList paths, Style style, const juce::String& text,
                                       const juce::Font& font)
    : VarnelTextButton(style, text, font), ref::ListeningPropertyBinder(std::move(paths))
{
    // Because a click flips the toggle state before clicked runs, clicked writes the new state.
    setClickingTogglesState(true);
    setToggleable(true);
    setColour(juce::TextButton::buttonOnColourId, findColour(palette::greenAccent));
}

void VarnelToggleButton::refresh(juce::Value& value)
{
    showToggleState(*this, *this, value);
}

void VarnelToggleButton::clicked()
{
    writeToggleState(*this, getToggleState());
}

VarnelBitfieldButton::VarnelBitfieldButton(ref::PropertyPathList paths, std::uint8_t bits, const juce::String& text,
                                           const juce::Font& font)
    : VarnelToggleButton(std::move(paths), Style::toggle, text, font), mask(bits)
{
}

void VarnelBitfieldButton::refresh(juce::Value& value)
{
    // Only the leaf at index 0 sets the state; other bound values are ignored here.
    if (indexOf(value) != 0)
        return;
    // With mask 6, a leaf of 4 shows on and a leaf of 9 shows off.
    setToggleState((static_cast<int>(value.getValue()) & mask) != 0, juce::dontSendNotification);
}

void VarnelBitfieldButton::clicked()
{
    const auto& bound = getBoundProperties();
    // With nothing bound at index 0, a click writes nothing.
    if (bound.empty() || bound.front() == nullptr)
        return;
    int bits = valueAsInt(0);
    // Bits outside the mask are kept: with mask 6, a leaf of 9 turned on becomes 15, and turned
    // off stays 9.
    bits = getToggleState() ? (bits | mask) : (bits & ~static_cast<int>(mask));
    bound.front()->getValue().setValue(bits);
}
} // namespace varnel::component
