#include "app/ApplicationSettings.h"

#include "app/Folders.h"
#include "app/SettingsFileText.h"
#include "app/UserFolders.h"
#include "app/UserTextFile.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace varnel
{
namespace
{
// A settings file holds a handful of short entries; anything far larger is
// not one of ours and is not parsed.
constexpr juce::int64 largestReadableFile = 4 * 1024 * 1024;

enum class StoreState
{
    notCreated,
    live,
    deleted
};

// Constant-initialised, so they exist before any code of the program runs.
std::mutex storeLock;
std::atomic<ApplicationSettings*> store{nullptr};
StoreState storeState = StoreState::notCreated; // guarded by storeLock
thread_local bool buildingStoreOnThisThread = false;
} // namespace

juce::PropertiesFile::Options ApplicationSettings::storageOptions(const juce::File& documentsFolder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VARNEL KORVANE";
    options.filenameSuffix = ".settings";
    // Without a Documents folder the relative name lands in the framework's
    // own place for settings (the home folder, or the application-data folder).
    options.folderName = documentsFolder == juce::File()
                             ? juce::String(folders::application)
                             : documentsFolder.getChildFile(folders::application).getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

ApplicationSettings::Recovery ApplicationSettings::recoverDamagedFile(const juce::PropertiesFile::Options& options)
{
    Recovery recovery;
    const auto file = options.getDefaultFile();
    if (!file.existsAsFile() || file.getSize() == 0)
        return recovery;

    // The framework's XML reader trusts its text: only UTF-8 text of a sane
    // size reaches it. Other bytes are damaged; their entries are salvaged
    // from the bytes read one character each (as Windows-1252), a form that
    // is always well-formed text.
    juce::MemoryBlock bytes;
    if (file.getSize() <= largestReadableFile && file.loadFileAsData(bytes)
        && static_cast<juce::int64>(bytes.getSize()) <= largestReadableFile)
    {
        if (const auto text = textFromBytes(bytes.getData(), bytes.getSize()))
        {
            if (settings_text::isSafeToLoad(*text))
            {
                auto probeOptions = options;
                probeOptions.doNotSave = true;
                probeOptions.millisecondsBeforeSaving = -1;
                juce::PropertiesFile probe(file, probeOptions);
                if (probe.isValidFile())
                    return recovery;
            }
            recovery.salvaged = settings_text::salvageEntries(*text);
        }
        else if (const auto salvageable = textFromBytes(bytes.getData(), bytes.getSize(), OtherBytes::windows1252))
        {
            recovery.salvaged = settings_text::salvageEntries(*salvageable);
        }
    }

    recovery.fileWasDamaged = true;
    const auto aside = file.getSiblingFile(file.getFileName() + ".unreadable");
    recovery.canSave = file.moveFileTo(aside);
    return recovery;
}

ApplicationSettings::ApplicationSettings(const juce::File& documentsFolder)
{
    auto options = storageOptions(documentsFolder);
    auto recovery = recoverDamagedFile(options);
    if (!recovery.canSave)
    {
        // The damaged file is still where the framework's loader would read
        // it, and its bytes are not fit for a parser: this session starts
        // from the defaults in a store bound to no file, which neither reads
        // nor writes, and the damaged file stays as it is.
        spdlog::warn("settings: {} is damaged and could not be moved aside; using the defaults and "
                     "keeping it untouched",
                     options.getDefaultFile().getFullPathName().toStdString());
        options.doNotSave = true;
        detachedSettings = std::make_unique<juce::PropertiesFile>(juce::File(), options);
        return;
    }
    if (recovery.fileWasDamaged)
        spdlog::warn("settings: {} was damaged; moved aside with the suffix \".unreadable\"",
                     options.getDefaultFile().getFullPathName().toStdString());
    salvaged = recovery.salvaged;
    setStorageParameters(options);
}

juce::PropertiesFile* ApplicationSettings::settingsFile()
{
    return detachedSettings != nullptr ? detachedSettings.get() : getUserSettings();
}

void ApplicationSettings::applySalvagedEntries()
{
    if (salvaged.size() == 0)
        return;
    if (auto* file = settingsFile())
        for (int i = 0; i < salvaged.size(); ++i)
            file->setValue(salvaged.getAllKeys()[i], salvaged.getAllValues()[i]);
    salvaged.clear();
}

ApplicationSettings::~ApplicationSettings()
{
    closeFiles(); // writes pending changes
    detachedSettings.reset();
}

juce::PropertiesFile* ApplicationSettings::getInstance()
{
    auto* current = store.load(std::memory_order_acquire);
    if (current == nullptr)
    {
        if (buildingStoreOnThisThread)
            return nullptr;

        std::lock_guard<std::mutex> lock(storeLock);
        current = store.load(std::memory_order_acquire);
        if (current == nullptr)
        {
            if (storeState != StoreState::notCreated)
                return nullptr;

            struct BuildingFlag
            {
                BuildingFlag() { buildingStoreOnThisThread = true; }
                ~BuildingFlag() { buildingStoreOnThisThread = false; }
            } building;

            current = new ApplicationSettings(userDocumentsFolder());
            current->applySalvagedEntries();

            storeState = StoreState::live;
            store.store(current, std::memory_order_release);
        }
    }
    return current->settingsFile();
}

void ApplicationSettings::deleteInstance()
{
    std::lock_guard<std::mutex> lock(storeLock);
    std::unique_ptr<ApplicationSettings> old(store.exchange(nullptr, std::memory_order_acq_rel));
    storeState = StoreState::deleted;
}

juce::String settingsKey(const juce::String& section, const juce::String& name)
{
    return section.isEmpty() ? name : section + "." + name;
}

bool getBoolSetting(const juce::String& section, const juce::String& name, bool defaultValue)
{
    auto* file = ApplicationSettings::getInstance();
    return file != nullptr ? file->getBoolValue(settingsKey(section, name), defaultValue) : defaultValue;
}

juce::String getStringSetting(const juce::String& section, const juce::String& name, const juce::String& defaultValue)
{
    auto* file = ApplicationSettings::getInstance();
    return file != nullptr ? file->getValue(settingsKey(section, name), defaultValue) : defaultValue;
}

void setSetting(const juce::String& section, const juce::String& name, const juce::var& value)
{
    if (auto* file = ApplicationSettings::getInstance())
        file->setValue(settingsKey(section, name), value);
}
} // namespace varnel
