/*
 * Turns the platform layer's folders and language into JUCE values, with each folder passed
 * through fileFromPath.
 */
#include "app/UserFolders.h"

#include "platform/SystemFolders.h"

namespace varnel
{
juce::File fileFromPath(const std::filesystem::path& path)
{
    // A relative path would resolve against the working directory, so callers get the empty File
    // that they already test for.
    if (path.empty() || !path.is_absolute())
        return {};
#if JUCE_WINDOWS
    return juce::File(juce::String(path.wstring().c_str()));
#else
    return juce::File(juce::String::fromUTF8(path.string().c_str()));
#endif
}

juce::File userDocumentsFolder()
{
    return fileFromPath(platform::userDocumentsFolder());
}

juce::File publicDocumentsFolder()
{
    return fileFromPath(platform::publicDocumentsFolder());
}

juce::String systemLanguage()
{
    return juce::String(platform::userInterfaceLanguage());
}
} // namespace varnel
