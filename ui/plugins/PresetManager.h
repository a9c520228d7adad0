#pragma once
// The preset store of one group of the six-channel parameter tree: named
// snapshots of the group's values as JSON files in the user's preset folder
// (Documents / VARNEL/MARSK / Presets). One store belongs to the page header
// (scope "main", the whole tree) and one to each open DSP editor (scopes
// "equalizer", "compressor", "expander", "ducker", the editor's group).
// Presets are shared by scope, not by channel. Message thread only.
//
// A preset name only ever names a file directly inside the preset folder:
// names with path separators, or that the file system would read as a path
// of their own, are refused (save fails, load and delete do nothing). So are,
// under Windows' rules, names that a Windows file name cannot carry or that
// Windows takes for a device (CON, NUL, COM1, ...), and, where file names
// ignore letter case, a name whose file is stored under another spelling:
// that file is another preset's.

#include "app/toolkit/Option.h"
#include "model/ParameterTree.h"
#include "model/PropertyPath.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace varnel::component
{
class PresetManager
{
public:
    // Lists the presets at once.
    PresetManager(juce::String scopeKey, juce::String subFolderName, ref::PropertyPath groupPath);

    // Re-reads presetNames from the folder (which listing never creates).
    void refreshPresetList();

    // One option per listed name, in list order, ids from takeNextItemId.
    OptionList getComboItems();

    // Writes the current values of the store's group into the preset file;
    // true when the file was written. The list is read again afterwards.
    // Where file names ignore letter case, a name that differs from a stored
    // preset's only in letter case is refused: its file is that preset's. A
    // folder of the file's name is left alone and fails the save.
    bool savePreset(const juce::String& name, tree::ParameterTree& tree);

    // Applies the preset file to the store's group; a missing, malformed or
    // foreign file, or one stored under another spelling, applies nothing.
    void loadPreset(const juce::String& name, tree::ParameterTree& tree);

    // True when the preset file existed under this very name and was deleted.
    bool deletePreset(const juce::String& name);

    // The preset folder; a default File when the Documents folder is unknown.
    juce::File getPresetFolder(bool create) const;
    // The preset's file in the folder; a default File for a name that would
    // lead elsewhere or that file names cannot carry, or when there is no
    // folder. The folder is made only for a name that passes.
    juce::File getPresetFile(const juce::String& name, bool create) const;

    // The store's group in the tree: the root for an empty path.
    tree::Group* findGroup(tree::ParameterTree& tree) const;

    juce::String getFileSuffix() const;                                      // "." + scope + ".preset"
    juce::String getFilePattern() const;                                     // "*" + suffix
    juce::String presetNameFromFileName(const juce::String& fileName) const; // "" when the suffix differs

    int indexOfPreset(const juce::String& name) const; // exact text; -1 when not listed
    bool containsPreset(const juce::String& name) const;
    // The position of the listed preset whose file the name names: the name
    // itself or, where file names ignore letter case, a listed name that
    // differs only in case; -1 when there is none.
    int indexOfPresetFile(const juce::String& name) const;

    // Returns the next id for a selector entry and advances it (back to 10
    // past 0x7fffffef).
    int takeNextItemId();

    // 0 without an object, 1 without "presetVersion", else its number.
    static int getPresetVersion(const juce::DynamicObject* object);

    // The object itself for a current preset; its conversion for a
    // version-1 one (no "presetVersion", or 1).
    juce::DynamicObject::Ptr upgradePreset(juce::DynamicObject::Ptr object) const;

#if JUCE_WINDOWS
    static constexpr bool fileNamesAreWindowsNames = true;
#else
    static constexpr bool fileNamesAreWindowsNames = false;
#endif
    static constexpr int firstItemId = 10;
    static constexpr int lastItemId = 0x7fffffef;

    juce::String scope;     // ends every file name of the store
    juce::String subFolder; // below the preset folder; empty in every store of the program
    ref::PropertyPath path; // absolute path of the group; empty for the header's store
    std::vector<juce::String> presetNames;
    int nextItemId = firstItemId;
    // True where the file system ignores letter case in names (Windows).
    bool fileNamesIgnoreCase = !juce::File::areFileNamesCaseSensitive();
    // True where file names follow Windows' rules: none of the characters
    // below 32 or <>:"/\|?*, and no device name before the first dot.
    bool fileNamesFollowWindowsRules = fileNamesAreWindowsNames;

private:
    // True when the file system would take the file for a stored file (or
    // folder) whose name differs in letter case.
    bool sharesFileWithAnotherName(const juce::File& file) const;
};
} // namespace varnel::component
