// The user's settings file as the settings store opens it, damaged in any way: a file that does
// not read as settings is moved aside and what can be salvaged from it is kept; the store then
// reads its entries and writes the file again.

#include "support/JuceRuntime.h"
#include "support/TemporaryFolder.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/UserFolders.h"

#include <juce_data_structures/juce_data_structures.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::temporaryHome();
    varnel::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto options = varnel::ApplicationSettings::storageOptions(varnel::userDocumentsFolder());
    const auto file = options.getDefaultFile();
    const auto aside = file.getSiblingFile(file.getFileName() + ".unreadable");
    aside.deleteFile();
    const auto relative = file.getRelativePathFrom(juce::File(varnel::fuzz::temporaryHome().path().string()));
    varnel::fuzz::temporaryHome().write(relative.toStdString(), {data, size});

    // The steps of the store: recovery, then the user settings over the same options.
    const auto recovery = varnel::ApplicationSettings::recoverDamagedFile(options);
    if (!recovery.canSave)
        options.doNotSave = true;
    juce::PropertiesFile settings(options);
    for (int i = 0; i < recovery.salvaged.size(); ++i)
        settings.setValue(recovery.salvaged.getAllKeys()[i], recovery.salvaged.getAllValues()[i]);
    for (const char* name : {varnel::keys::automaticUpdates, varnel::keys::dataAnalytics, varnel::keys::showTooltips,
                             varnel::keys::onboardingDidNotRunYet})
        settings.getBoolValue(varnel::settingsKey(varnel::keys::general, name), true);
    for (const auto& key : settings.getAllProperties().getAllKeys())
        settings.getValue(key);
    settings.saveIfNeeded();
    return 0;
}
