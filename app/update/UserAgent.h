#pragma once
// The User-Agent line of every request to the update server.

#include <juce_core/juce_core.h>

namespace varnel::update
{
// "Windows 10" and the like for the Windows versions the framework tells
// apart, "Unknown OS" for any other system.
juce::String windowsNameOf(juce::SystemStats::OperatingSystemType type);

struct UserAgentParts
{
    juce::String applicationIdentifier;
    juce::String applicationVersion;
    juce::String windowsName;
    juce::String processorVendor;
    juce::String language;
    juce::String firmwareVersion;
};

// "User-Agent: <id>/<version> (<windows>; <vendor>; <language>) FW/<firmware>",
// the whole extra header text of a request.
juce::String userAgentLine(const UserAgentParts& parts);

// The parts of this system for the given versions.
UserAgentParts systemUserAgentParts(const juce::String& applicationVersion, const juce::String& firmwareVersion);
} // namespace varnel::update
