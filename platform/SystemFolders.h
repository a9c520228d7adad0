#pragma once
// The few places and facts of the user's session that the program asks the
// operating system for. JUCE-free, so every layer can use it.

#include <filesystem>
#include <string>

namespace varnel::platform
{
// The user's own Documents folder; empty when the system cannot name one.
std::filesystem::path userDocumentsFolder();

// For test programs: while a folder is set here, userDocumentsFolder() names
// it on every system instead of asking the system (each test gets a Documents
// folder of its own, also where the shell's folders cannot be redirected).
// An empty path goes back to the system's folder.
void setUserDocumentsFolderForTests(const std::filesystem::path& folder);
std::filesystem::path userDocumentsFolderForTests();

// The Documents folder shared by all users of the machine; empty when the
// system cannot name one.
std::filesystem::path publicDocumentsFolder();

// The language of the user's session as a lower-case ISO 639 name such as
// "de" or "zh"; "en" when the system names none.
std::string userInterfaceLanguage();

// The language part of a locale name such as "de_DE.UTF-8@euro" or "pt-BR":
// two or three ASCII letters, lower-cased; empty for "C", "POSIX" and
// anything that does not start with such a name.
std::string languageOfLocaleName(const std::string& localeName);
} // namespace varnel::platform
