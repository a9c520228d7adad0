#pragma once
// The translation file of the user's language, below the user's Documents
// folder: "VARNEL/KORVANE/translations/<language>.txt" in the format of
// juce::LocalisedStrings.

#include <juce_core/juce_core.h>

namespace varnel
{
// The translation file for a language; a default-constructed File when the
// Documents folder is unknown (default-constructed).
juce::File translationFile(const juce::File& documentsFolder, const juce::String& language);

// Installs the translations of the given file as the framework's current
// mappings (keys compared case-sensitively), when the file exists and is not
// a folder; otherwise installs nothing and leaves the current mappings alone.
// Returns whether mappings were installed.
bool installTranslations(const juce::File& file);
} // namespace varnel
