#pragma once
// The maker's update server: addresses, device identifiers, the download
// folder and the fixed names of the downloaded files.

#include <juce_core/juce_core.h>

namespace varnel::update
{
// The root of the maker's web site; queries and downloads are below it, and
// a file link of a download answer must lie below it too.
inline constexpr const char* baseUrl = "https://www.varnel-audio.com/";
inline constexpr const char* queryPath = "driver/query/";
inline constexpr const char* downloadPath = "driver/download/";

// Device identifiers of the query.
inline constexpr const char* applicationDeviceId = "KV3-win";
inline constexpr const char* marskFirmwareDeviceId = "Marsk";
inline constexpr const char* pelloFirmwareDeviceId = "KV-Pello-Home";

// The program's identifier at the start of its User-Agent line.
inline constexpr const char* applicationIdentifier = "com.varnel-audio.korvane";

// Downloaded files, always written under these names in the download folder.
inline constexpr const char* marskFirmwareFileName = "kvmqFirmwareUpdate.dfu";
inline constexpr const char* pelloFirmwareFileName = "kvpqFirmwareUpdate.dfu";
inline constexpr const char* applicationFileName = "kvmqApplicationUpdate.exe";

// The device kinds of the update code.
enum class DeviceModel : int
{
    marsk = 0, // the six-channel interface
    pello = 1  // the two-channel interface
};

// What is newer on the server: a firmware bit and an application bit.
enum class Offer : int
{
    nothing = 0,
    firmware = 1,
    application = 2,
    firmwareAndApplication = 3
};

inline constexpr Offer offerOf(bool newerFirmware, bool newerApplication)
{
    return static_cast<Offer>((newerFirmware ? static_cast<int>(Offer::firmware) : 0)
                              | (newerApplication ? static_cast<int>(Offer::application) : 0));
}

inline constexpr bool hasFirmware(Offer offer)
{
    return (static_cast<int>(offer) & static_cast<int>(Offer::firmware)) != 0;
}

inline constexpr bool hasApplication(Offer offer)
{
    return (static_cast<int>(offer) & static_cast<int>(Offer::application)) != 0;
}

// The firmware file name of the kind (the six-channel one for any kind but the two-channel).
juce::String firmwareFileName(DeviceModel deviceKind);

// The query identifier of the kind's firmware; empty for an unknown kind.
juce::String firmwareDeviceId(DeviceModel deviceKind);

// <site>/driver/query/ with device=<id> in the address (no parameter when the id is empty).
juce::URL queryUrl(const juce::String& siteRoot, const juce::String& deviceId);

// <site>/driver/download/ with uid=<id> in the address.
juce::URL downloadUrl(const juce::String& siteRoot, const juce::String& fileId);

// The file link of a download answer: the text split at every apostrophe,
// the first piece that (blanks around it removed) starts with the site root.
// Empty when there is none. A link elsewhere, or one that only mentions the
// site somewhere inside it, is never taken.
juce::String findFileLink(const juce::String& answer, const juce::String& siteRoot);

// "VARNEL/KORVANE/Updates" in the Documents folder shared by all users; a
// default-constructed File when the system names no such folder.
juce::File downloadFolder();

// Where the verified installer is copied before it is started: below the
// user's own application data (local on Windows), which other users cannot
// write, unlike the shared download folder. A default-constructed File when
// the system names no such folder.
juce::File privateInstallerFile();
} // namespace varnel::update
