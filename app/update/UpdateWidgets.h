#pragma once
// The look the update pages give their buttons, labels and progress bars.

#include "app/toolkit/TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
// A text button of the update pages: the kit's button of the style (1 the
// page's main action, 3 the secondary one), made with the regular font of
// height 13 and shown with the bold font of height 14.
std::unique_ptr<VarnelTextButton> makeUpdateButton(VarnelTextButton::Style style, const juce::String& text);

// A label of the update pages: regular font of the height, standard text colour.
void styleUpdateLabel(juce::Label& label, float height);
// The title's font: the program's typeface, bold, 14.
void styleUpdateTitle(juce::Label& label);
// A thin bar: white background, green progress, no percentage text.
void styleUpdateProgressBar(juce::ProgressBar& bar);
} // namespace varnel::component
