#pragma once
// Characters the screens put into texts. Namespace-scope constants: each
// translation unit has its own copies.

#include <juce_core/juce_core.h>

namespace varnel::glyphs
{
const juce::String leftArrow = juce::String::charToString(0x2190);
const juce::String rightArrow = juce::String::charToString(0x2192);
const juce::String bullet = juce::String::charToString(0x2022);
const juce::String bullet2 = juce::String::charToString(0x2022);
const juce::String infinity = juce::String::charToString(0x221E); // an unlimited ratio
const juce::String noBreakSpace = juce::String::charToString(0x00A0);
const juce::String enQuad = juce::String::charToString(0x2000);
} // namespace varnel::glyphs
