#pragma once
// Folders of the program's files, relative to a Documents folder.

namespace varnel::folders
{
// Presets of the six-channel interface, below the user's Documents folder.
inline constexpr const char* marsk = "VARNEL/MARSK";
// Settings, translations and tooltips below the user's Documents folder;
// downloaded updates below the public Documents folder.
inline constexpr const char* application = "VARNEL/KORVANE";
} // namespace varnel::folders
