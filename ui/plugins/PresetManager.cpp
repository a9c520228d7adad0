/*
 * Keeps the preset names of one scope and maps each name to a file ending in ".<scope>.preset" in
 * a presets folder under the user's documents folder, optionally in a sub-folder. Saving wraps the
 * collected group payload with name, version and scope. Loading parses, upgrades a version-1
 * object through convertLegacyPreset and applies its payload. Every file operation first goes
 * through getPresetFile and sharesFileWithAnotherName, so names with separators, names that
 * Windows refuses or names differing only in letter case reach no file. presetNames is rebuilt
 * after each successful save or delete, and getComboItems hands out fresh entry ids from a
 * wrapping counter.
 */
#include "ui/plugins/PresetManager.h"

#include "app/Folders.h"
#include "app/UserFolders.h"
#include "app/UserTextFile.h"
#include "model/StateIds.h"
#include "ui/plugins/LegacyPresetConversion.h"
#include "ui/plugins/PresetFile.h"

#include <algorithm>

namespace varnel::component
{
namespace
{
// Written into every saved preset. A file without the field counts as version 1 and is converted
// on load.
constexpr int currentPresetVersion = 2;

// Names that could leave the folder: separators of either system.
bool hasPathSeparator(const juce::String& name)
{
    return name.containsAnyOf("/\\");
}

// Windows refuses these characters in a file name.
bool hasCharacterWindowsRefuses(const juce::String& fileName)
{
    // Control characters below 32 are refused as well as the listed printable ones.
    for (auto text = fileName.getCharPointer(); !text.isEmpty(); ++text)
        if (*text < 32 || juce::CharPointer_ASCII("<>:\"/\\|?*").indexOf(*text) >= 0)
            return true;
    return false;
}

// Windows takes a file name whose part before the first dot (trailing blanks
// ignored) is a device name for that device, whatever follows: writing the
// preset "NUL" would write to the device, and making a file beside it waits
// forever for a free name.
bool namesWindowsDevice(const juce::String& fileName)
{
    // Only the part before the first dot counts, with trailing blanks dropped: "nul.txt" and "Con
    // .x" both name devices.
    const auto base = fileName.upToFirstOccurrenceOf(".", false, false).trimEnd().toUpperCase();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device)
            return true;
    // Only four-letter names such as "COM1" or "LPT9" go on to the digit check.
    if (base.length() != 4 || !(base.startsWith("COM") || base.startsWith("LPT")))
        return false;
    const auto number = base.getLastCharacter();
    constexpr juce::juce_wchar superscriptOne = 0xb9, superscriptTwo = 0xb2, superscriptThree = 0xb3;
    // The superscript digits one, two and three count as port numbers too.
    return (number >= '0' && number <= '9') || number == superscriptOne || number == superscriptTwo
           || number == superscriptThree;
}
} // namespace

PresetManager::PresetManager(juce::String scopeKey, juce::String subFolderName, ref::PropertyPath groupPath)
    : scope(std::move(scopeKey)), subFolder(std::move(subFolderName)), path(std::move(groupPath))
{
    // The list is read at once so that getComboItems has entries right after construction.
    refreshPresetList();
}

void PresetManager::refreshPresetList()
{
    // Clearing comes first, so a missing folder leaves an empty list instead of stale names.
    presetNames.clear();
    const auto folder = getPresetFolder(false);
    if (folder == juce::File() || !folder.isDirectory())
        return;
    // Only the folder itself is searched, not sub-folders. A file named just the suffix still adds
    // an entry, with an empty name.
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, getFilePattern()))
        presetNames.push_back(presetNameFromFileName(file.getFileName()));
}

OptionList PresetManager::getComboItems()
{
    OptionList options;
    options.reserve(presetNames.size());
    // Each call draws new ids, so the same preset gets a different id after each rebuild.
    for (const auto& name : presetNames)
        options.push_back(Option{takeNextItemId(), name, nullptr});
    return options;
}

bool PresetManager::savePreset(const juce::String& name, tree::ParameterTree& tree)
{
    auto* group = findGroup(tree);
    if (group == nullptr)
        return false;

    // The HardwareBox and AutoMakeup children are left out at every level, so saved presets do not
    // carry them.
    const auto payload = collectPayload(*group, {tree::ids::HardwareBox, tree::ids::AutoMakeup});

    juce::DynamicObject::Ptr preset = new juce::DynamicObject();
    preset->setProperty("name", name);
    preset->setProperty("presetVersion", currentPresetVersion);
    // The scope is the last name on the group path; a preset of the whole tree has no scope
    // member.
    if (!path.empty())
        preset->setProperty("scope", path.getNames().back().toString());
    preset->setProperty("payload", juce::var(payload.get()));

    const auto text = toPresetJson(*preset);
    // Only a save creates the folder; load and delete pass false.
    const auto file = getPresetFile(name, true);
    // A folder in the way stays: replacing it would move the user's files aside.
    if (file == juce::File() || file.isDirectory() || sharesFileWithAnotherName(file)
        || !replaceFileWithText(file, text))
        return false;

    refreshPresetList();
    return true;
}

void PresetManager::loadPreset(const juce::String& name, tree::ParameterTree& tree)
{
    const auto file = getPresetFile(name, false);
    // A file that exists only under a name of other letter case is not read in place of the
    // asked-for one.
    if (file == juce::File() || sharesFileWithAnotherName(file))
        return;
    const auto text = readUserTextFile(file, maximumPresetFileSize);
    if (!text)
        return;

    // A null parse result passes through upgradePreset unchanged and stops the load here.
    auto object = upgradePreset(parseJsonObject(*text));
    if (object == nullptr)
        return;
    auto* payload = object->getProperty("payload").getDynamicObject();
    if (payload == nullptr)
        return;
    auto* group = findGroup(tree);
    if (group == nullptr)
        return;

    // The linked faders read the flag while the payload lands; it must not stay set if a
    // leaf's adapter throws.
    tree.applyingPreset = true;
    const juce::ScopeGuard endOfPreset{[&tree] { tree.applyingPreset = false; }};
    // Values land in the group's juce::ValueTree; members the group lacks are skipped there.
    applyPayload(group->getTree(), *payload);
}

bool PresetManager::deletePreset(const juce::String& name)
{
    const auto file = getPresetFile(name, false);
    // A directory of that name fails existsAsFile, so it is never deleted.
    if (file.getFullPathName().isEmpty() || !file.existsAsFile() || sharesFileWithAnotherName(file)
        || !file.deleteFile())
        return false;
    refreshPresetList();
    return true;
}

bool PresetManager::sharesFileWithAnotherName(const juce::File& file) const
{
    // On file systems that tell letter cases apart, each name is its own file.
    if (!fileNamesIgnoreCase)
        return false;
    const auto fileName = file.getFileName();
    bool another = false;
    for (const auto& stored : file.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
    {
        const auto storedName = stored.getFileName();
        // An exact match in the folder means the file is really this name's own.
        if (storedName == fileName)
            return false;
        another = another || storedName.equalsIgnoreCase(fileName);
    }
    // For example, with only "Vocal.<suffix>" present, "vocal.<suffix>" gives true; with both
    // present it gives false.
    return another;
}

juce::File PresetManager::getPresetFolder(bool create) const
{
    const auto documents = userDocumentsFolder();
    // With no documents folder there is no preset folder, and every caller stops on the empty
    // File.
    if (documents == juce::File())
        return {};
    auto folder = documents.getChildFile(folders::marsk).getChildFile("Presets");
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(subFolder);
    if (create)
        folder.createDirectory();
    return folder;
}

juce::File PresetManager::getPresetFile(const juce::String& name, bool create) const
{
    const auto fileName = name + getFileSuffix();
    // Path separators are refused on every system; the Windows character and device checks apply
    // only when fileNamesFollowWindowsRules is set.
    if (hasPathSeparator(name)
        || (fileNamesFollowWindowsRules && (hasCharacterWindowsRefuses(fileName) || namesWindowsDevice(fileName))))
        return {};
    const auto folder = getPresetFolder(create);
    if (folder == juce::File())
        return {};

    const auto file = folder.getChildFile(fileName);
    // A name the system reads as a path of its own (a drive, a device) would
    // resolve elsewhere.
    if (file.getParentDirectory() != folder || file.getFileName() != fileName)
        return {};
    return file;
}

tree::Group* PresetManager::findGroup(tree::ParameterTree& tree) const
{
    // A tree without a root has no group to save to or load from.
    if (tree.root == nullptr)
        return nullptr;
    if (path.empty())
        return tree.root.get();
    // A path that ends on a leaf rather than a group gives null.
    return dynamic_cast<tree::Group*>(tree.root->find({&path, 0}));
}

juce::String PresetManager::getFileSuffix() const
{
    // A scope of "eq" gives ".eq.preset", so "Vocal.eq.preset" lists as "Vocal".
    return "." + scope + ".preset";
}

juce::String PresetManager::getFilePattern() const
{
    return "*" + getFileSuffix();
}

juce::String PresetManager::presetNameFromFileName(const juce::String& fileName) const
{
    const auto suffix = getFileSuffix();
    // A name without the suffix gives an empty string.
    if (!fileName.endsWith(suffix))
        return {};
    return fileName.dropLastCharacters(suffix.length());
}

int PresetManager::indexOfPreset(const juce::String& name) const
{
    const auto found = std::find(presetNames.begin(), presetNames.end(), name);
    return found == presetNames.end() ? -1 : static_cast<int>(found - presetNames.begin());
}

bool PresetManager::containsPreset(const juce::String& name) const
{
    return indexOfPreset(name) >= 0;
}

int PresetManager::indexOfPresetFile(const juce::String& name) const
{
    const int exact = indexOfPreset(name);
    // The case-insensitive search runs only where file names ignore case; it returns the first
    // listed spelling that matches.
    if (exact >= 0 || !fileNamesIgnoreCase)
        return exact;
    const auto found = std::find_if(presetNames.begin(), presetNames.end(),
                                    [&name](const juce::String& listed) { return listed.equalsIgnoreCase(name); });
    return found == presetNames.end() ? -1 : static_cast<int>(found - presetNames.begin());
}

int PresetManager::takeNextItemId()
{
    const int id = nextItemId;
    // Ids run from firstItemId to lastItemId and then start over at firstItemId.
    nextItemId = nextItemId >= lastItemId ? firstItemId : nextItemId + 1;
    return id;
}

int PresetManager::getPresetVersion(const juce::DynamicObject* object)
{
    if (object == nullptr)
        return 0;
    // A file without the field is treated as version 1, so it is converted; a null object gives 0
    // and is left alone.
    if (!object->hasProperty("presetVersion"))
        return 1;
    // A text "2" reads as 2; an unreadable value reads as 0, so it is not converted.
    return readInteger(object->getProperty("presetVersion"));
}

juce::DynamicObject::Ptr PresetManager::upgradePreset(juce::DynamicObject::Ptr object) const
{
    // Only version 1 is converted. Version 2 and any other number are returned as they are.
    if (object == nullptr || getPresetVersion(object.get()) != 1)
        return object;
    return convertLegacyPreset(std::move(object), path);
}
} // namespace varnel::component
