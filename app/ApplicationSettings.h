#pragma once
// The process-wide store of the user's settings: one XML properties file in
// the folder "VARNEL/KORVANE" of the user's Documents folder, written 3000 ms
// after the last change and when the store is deleted.

#include <juce_data_structures/juce_data_structures.h>

namespace varnel
{
class ApplicationSettings final : public juce::ApplicationProperties
{
public:
    // The user settings file of the store. The store is created on the first
    // call; after deleteInstance (and while the store is being built) the
    // result is null.
    static juce::PropertiesFile* getInstance();

    // Deletes the store, which writes pending changes. The store is not
    // created again in this process.
    static void deleteInstance();

    // The storage parameters of the settings file, for a given Documents
    // folder (the folder name is built from an empty path when that folder
    // is unknown).
    static juce::PropertiesFile::Options storageOptions(const juce::File& documentsFolder);

    // Prepares the file the options name for opening: a file that exists but
    // cannot be read as a settings file (damaged, cut off, binary, too big)
    // is moved aside, with the suffix ".unreadable", so that saving new
    // settings never destroys it, and the entries that can still be read
    // from it are returned. Returns false in `canSave` when the damaged file
    // could not be moved aside: the store then neither reads nor writes it
    // and starts from the defaults.
    struct Recovery
    {
        juce::StringPairArray salvaged;
        bool canSave = true;
        bool fileWasDamaged = false;
    };
    static Recovery recoverDamagedFile(const juce::PropertiesFile::Options& options);

    ~ApplicationSettings();

private:
    explicit ApplicationSettings(const juce::File& documentsFolder);
    void applySalvagedEntries();
    juce::PropertiesFile* settingsFile();

    juce::StringPairArray salvaged;
    // The store of a session whose damaged file could not be moved aside:
    // bound to no file. Null otherwise.
    std::unique_ptr<juce::PropertiesFile> detachedSettings;
};

// name when section is empty, else section + "." + name.
juce::String settingsKey(const juce::String& section, const juce::String& name);

// The boolean under settingsKey(section, name), or defaultValue when the key
// is missing or there is no store.
bool getBoolSetting(const juce::String& section, const juce::String& name, bool defaultValue);

// The text under settingsKey(section, name), or defaultValue.
juce::String getStringSetting(const juce::String& section, const juce::String& name, const juce::String& defaultValue);

// Stores the value under settingsKey(section, name); booleans are kept as
// "1" and "0". Nothing happens when there is no store.
void setSetting(const juce::String& section, const juce::String& name, const juce::var& value);
} // namespace varnel
