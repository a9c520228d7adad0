/*
 * Splits absolute http and https addresses into scheme, host and port so that two addresses can be
 * compared for the same origin. It also resolves a redirect's location against the address that
 * answered. split only cuts the text; originOf adds the checks on scheme, port and host
 * characters.
 */
#include "app/update/SiteAddress.h"

namespace varnel::update
{
namespace
{
bool isHostCharacter(juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit(c) || c == '-' || c == '.';
}

// The part of an absolute address after its "scheme://".
struct Split
{
    juce::String scheme;
    juce::String authority;
    juce::String rest; // from the first "/", "?" or "#" on
};

std::optional<Split> split(const juce::String& address)
{
    const int separator = address.indexOf("://");
    // A separator at position 0, as in "://h", means an empty scheme and is refused like a missing
    // one.
    if (separator <= 0)
        return std::nullopt;
    Split parts;
    parts.scheme = address.substring(0, separator).toLowerCase();
    const auto afterScheme = address.substring(separator + 3);
    const int end = afterScheme.indexOfAnyOf("/?#");
    parts.authority = end < 0 ? afterScheme : afterScheme.substring(0, end);
    parts.rest = end < 0 ? juce::String() : afterScheme.substring(end);
    return parts;
}
} // namespace

std::optional<SiteOrigin> originOf(const juce::String& address)
{
    const auto parts = split(address);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https"))
        return std::nullopt;

    SiteOrigin origin;
    origin.scheme = parts->scheme;
    origin.port = origin.scheme == "https" ? 443 : 80;
    auto host = parts->authority;
    if (const int colon = host.indexOfChar(':'); colon >= 0)
    {
        const auto portText = host.substring(colon + 1);
        host = host.substring(0, colon);
        // Allowing at most five digits keeps getIntValue from overflowing. The range check below
        // then refuses 0 and the values 65536 to 99999.
        if (portText.isEmpty() || portText.length() > 5 || !portText.containsOnly("0123456789"))
            return std::nullopt;
        origin.port = portText.getIntValue();
        if (origin.port < 1 || origin.port > 65535)
            return std::nullopt;
    }
    if (host.isEmpty())
        return std::nullopt;
    // Only letters, digits, '-' and '.' pass, so user info, bracketed hosts and percent escapes
    // are all refused.
    for (auto p = host.getCharPointer(); !p.isEmpty(); ++p)
        if (!isHostCharacter(*p))
            return std::nullopt; // "@", "[", "%", "\\", blanks...
    origin.host = host.toLowerCase();
    return origin;
}

bool isOnSite(const juce::String& address, const juce::String& siteRoot)
{
    const auto origin = originOf(address);
    const auto site = originOf(siteRoot);
    // Both must parse, so an unparsable site root leaves every address off the site.
    return origin && site && *origin == *site;
}

juce::String resolveLocation(const juce::String& location, const juce::String& from)
{
    const auto text = location.trim();
    if (text.isEmpty())
        return {};
    // Any text containing "://" is returned unchanged, as already absolute.
    if (text.contains("://"))
        return text;
    const auto base = split(from);
    if (!base)
        return {};
    // A scheme-relative "//h/x" takes the scheme of the answering address.
    if (text.startsWith("//"))
        return base->scheme + ":" + text;
    const auto origin = base->scheme + "://" + base->authority;
    if (text.startsWithChar('/'))
        return origin + text;
    // Relative to the folder of the answering address's path.
    auto path = base->rest.upToFirstOccurrenceOf("?", false, false).upToFirstOccurrenceOf("#", false, false);
    path = path.upToLastOccurrenceOf("/", true, false);
    if (path.isEmpty())
        path = "/";
    return origin + path + text;
}
} // namespace varnel::update
