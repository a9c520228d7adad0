#pragma once
// The user's folders and language as the JUCE side of the program sees them.

#include <juce_core/juce_core.h>

#include <filesystem>

namespace varnel
{
// A path from the platform layer as a JUCE file; a default-constructed File for
// an empty or relative path (JUCE files are always absolute).
juce::File fileFromPath(const std::filesystem::path& path);

// The user's Documents folder; a default-constructed File when the system
// names none.
juce::File userDocumentsFolder();

// The Documents folder shared by all users; a default-constructed File when
// the system names none.
juce::File publicDocumentsFolder();

// The user's language as an ISO 639 name, "en" when the system names none.
juce::String systemLanguage();
} // namespace varnel
