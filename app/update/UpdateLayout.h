#pragma once
// Where the update pages put their widgets, in page pixels. Every page is 420 x 190 with the
// program's logo and the title at the top left and the main action at the bottom right; what a
// page shows between them takes one of the places below.

#include <juce_graphics/juce_graphics.h>

namespace varnel::component::updateLayout
{
inline constexpr int pageWidth = 420;
inline constexpr int pageHeight = 190;

inline const juce::Rectangle<int> logo{24, 22, 48, 48};
inline const juce::Rectangle<int> title{94, 22, 220, 25};
inline const juce::Rectangle<int> actionButton{258, 134, 152, 32};
// The offer's "Cancel", left of the action button.
inline const juce::Rectangle<int> cancelButton{110, 134, 134, 30};

// The offer's lines: the program's version, and the firmware's model and version.
inline const juce::Rectangle<int> applicationVersionLine{94, 60, 220, 25};
inline const juce::Rectangle<int> firmwareModelLine{94, 78, 85, 25};
inline const juce::Rectangle<int> firmwareVersionLine{175, 78, 180, 25};

// A download or a flashing: the bar under the title and the percentage under the bar (on the
// local update's page one pixel further right).
inline const juce::Rectangle<int> progressBar{99, 48, 295, 8};
inline const juce::Rectangle<int> percent{94, 58, 60, 25};
inline const juce::Rectangle<int> localUpdatePercent{95, 58, 60, 25};
// The warning not to unplug the device, under the percentage while the firmware is written.
inline const juce::Rectangle<int> flashingWarning{95, 74, 485, 50};
// A page's message under the title: nothing newer, or what failed.
inline const juce::Rectangle<int> message{94, 40, 485, 100};
} // namespace varnel::component::updateLayout
