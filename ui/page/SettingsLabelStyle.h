#pragma once
// The look shared by the labels of both settings windows and their sections.

#include "app/toolkit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// The translated text, regular 14, a border of 5 on the right only, not editable, in the
// palette colour.
void styleSettingsLabel(juce::Label& label, const char* text, palette::ColourId colour = palette::standardText,
                        juce::Justification justification = juce::Justification::centredLeft);
} // namespace varnel::component
