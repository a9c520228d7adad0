#pragma once
// Comparison of "major.minor.patch" version texts, shared by the update check
// and the pages' firmware check.

#include <juce_core/juce_core.h>

namespace varnel
{
// True when a is a lower version than b. Both must have exactly three pieces
// separated by "." (an empty piece counts as a piece); each piece is read as
// a decimal number with optional leading blanks and sign, and whatever
// follows its digits is ignored. A text that is not of that form, or a piece
// without digits or beyond the 32-bit range, is never lower nor higher:
// the result is then false.
bool isVersionLower(const juce::String& a, const juce::String& b);
} // namespace varnel
