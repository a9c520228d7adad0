#include "app/update/SiteAddress.h"

#include <gtest/gtest.h>

namespace varnel::update
{
namespace
{
TEST(SiteAddress, OnlyTheSitesSchemeHostAndPortAreOnTheSite)
{
    const juce::String site = "https://www.varnel-audio.com/";
    const std::pair<const char*, bool> cases[] = {
        {"https://www.varnel-audio.com/files/x.dfu", true},
        {"HTTPS://WWW.Varnel-Audio.com/files/x.dfu", true},
        {"https://www.varnel-audio.com:443/files/x.dfu", true},
        {"https://www.varnel-audio.com", true},
        {"https://www.varnel-audio.com?x=1", true},
        {"http://www.varnel-audio.com/files/x.dfu", false},       // another scheme
        {"https://www.varnel-audio.com:8443/files/x.dfu", false}, // another port
        {"https://downloads.varnel-audio.com/x.dfu", false},      // another host
        {"https://www.varnel-audio.com.evil.example/x.dfu", false},
        {"https://www.varnel-audio.com@evil.example/x.dfu", false}, // user information
        {"https://www.varnel-audio.com:443@evil.example/x.dfu", false},
        {"https://www.varnel-audio.com%2f@evil.example/", false},
        {"https://[::1]/x", false},
        {"https://www.varnel-audio.com:/x", false},
        {"https://www.varnel-audio.com:99999/x", false},
        {"ftp://www.varnel-audio.com/x", false},
        {"file:///etc/passwd", false},
        {"//www.varnel-audio.com/x", false},
        {"", false},
    };
    for (const auto& [address, onSite] : cases)
        EXPECT_EQ(isOnSite(address, site), onSite) << address;
    EXPECT_TRUE(isOnSite("http://127.0.0.1:8000/x", "http://127.0.0.1:8000/"));
    EXPECT_FALSE(isOnSite("http://127.0.0.1:8001/x", "http://127.0.0.1:8000/"));
    EXPECT_FALSE(isOnSite("http://localhost:8000/x", "http://127.0.0.1:8000/"));
}

TEST(SiteAddress, RedirectLocationsResolveAgainstTheAnsweringAddress)
{
    const juce::String from = "https://www.varnel-audio.com/driver/download/?uid=7";
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.varnel-audio.com/files/a.exe", "https://www.varnel-audio.com/files/a.exe"},
        {"http://elsewhere.example/a.exe", "http://elsewhere.example/a.exe"},
        {"//elsewhere.example/a.exe", "https://elsewhere.example/a.exe"},
        {"/files/a.exe", "https://www.varnel-audio.com/files/a.exe"},
        {"a.exe", "https://www.varnel-audio.com/driver/download/a.exe"},
        {"  /files/a.exe ", "https://www.varnel-audio.com/files/a.exe"},
        {"", ""},
    };
    for (const auto& [location, resolved] : cases)
        EXPECT_EQ(resolveLocation(location, from), juce::String(resolved)) << location;
}
} // namespace
} // namespace varnel::update
