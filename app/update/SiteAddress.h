#pragma once
// Which addresses belong to the update site: the same scheme, host and port
// as its root. Downloads and their redirects never leave it.

#include <juce_core/juce_core.h>

#include <optional>

namespace varnel::update
{
// The scheme, host and port of an http or https address; none for any other
// scheme, or an authority the program does not take (user information, an
// IPv6 literal, a bad port, characters that do not belong in a host name).
struct SiteOrigin
{
    juce::String scheme; // lower case
    juce::String host;   // lower case
    int port = 0;        // the scheme's default port when the address names none

    bool operator==(const SiteOrigin&) const = default;
};

std::optional<SiteOrigin> originOf(const juce::String& address);

// True when the address parses and has the site root's origin.
bool isOnSite(const juce::String& address, const juce::String& siteRoot);

// The absolute address a redirect's Location names, seen from the address
// that answered with it; empty when it cannot be resolved.
juce::String resolveLocation(const juce::String& location, const juce::String& from);
} // namespace varnel::update
