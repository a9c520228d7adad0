#pragma once
// The pieces the update pages are made of: their base component, their text
// buttons and the look of their labels and progress bars.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
// The text buttons of the update pages. Style 1 is the page's main action,
// style 3 the secondary one.
// (A plain framework button until the kit's styled text button is merged.)
using UpdateButton = juce::TextButton;
std::unique_ptr<UpdateButton> makeUpdateButton(int style, const juce::String& text);

// A label of the update pages: regular font of the height, standard text colour.
void styleUpdateLabel(juce::Label& label, float height);
// The title's font: the program's typeface, bold, 14.
void styleUpdateTitle(juce::Label& label);
// A thin bar: white background, green progress, no percentage text.
void styleUpdateProgressBar(juce::ProgressBar& bar);
} // namespace varnel::component
