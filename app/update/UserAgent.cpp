/*
 * Builds the User-Agent line sent to the update server from the program's identifier and versions,
 * plus the system's Windows name, processor vendor and language.
 */
#include "app/update/UserAgent.h"

#include "app/UserFolders.h"
#include "app/update/UpdateServer.h"
#include "platform/ProcessorVendor.h"

namespace varnel::update
{
juce::String windowsNameOf(juce::SystemStats::OperatingSystemType type)
{
    using OS = juce::SystemStats;
    switch (type)
    {
        case OS::Win2000: return "Windows 2000";
        case OS::WinXP: return "Windows XP";
        case OS::WinVista: return "Windows Vista";
        case OS::Windows7: return "Windows 7";
        case OS::Windows8_0: return "Windows 8.0";
        case OS::Windows8_1: return "Windows 8.1";
        case OS::Windows10: return "Windows 10";
        case OS::Windows11: return "Windows 11";
        // Any other type, including systems other than Windows, yields this fallback text.
        default: return "Unknown OS";
    }
}

juce::String userAgentLine(const UserAgentParts& parts)
{
    // For example, parts "a", "1.2", "Windows 10", "v", "de", "2.2.5" give "User-Agent: a/1.2
    // (Windows 10; v; de) FW/2.2.5".
    return "User-Agent: " + parts.applicationIdentifier + "/" + parts.applicationVersion + " (" + parts.windowsName
           + "; " + parts.processorVendor + "; " + parts.language + ") FW/" + parts.firmwareVersion;
}

UserAgentParts systemUserAgentParts(const juce::String& applicationVersion, const juce::String& firmwareVersion)
{
    auto language = systemLanguage();
    // An empty system language falls back to "en", so that field is never empty.
    if (language.isEmpty())
        language = "en";
    return {applicationIdentifier,
            applicationVersion,
            windowsNameOf(juce::SystemStats::getOperatingSystemType()),
            juce::String(platform::processorVendor()),
            language,
            firmwareVersion};
}
} // namespace varnel::update
