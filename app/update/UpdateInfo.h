#pragma once
// One answer of the update server about one product.

#include <juce_core/juce_core.h>

namespace varnel::update
{
struct UpdateInfo
{
    juce::String md5;     // digest of the file, 32 hexadecimal digits
    juce::String version; // "major.minor.patch"
    juce::String id;      // names the file in the download request
};
} // namespace varnel::update
