/*
 * Builds the update server's query and download URLs and the local paths that update files use,
 * and pulls the file link out of a download answer. All URLs come from one site root, and
 * findFileLink accepts only links under that root.
 */
#include "app/update/UpdateServer.h"

#include "app/Folders.h"
#include "app/UserFolders.h"

namespace varnel::update
{
juce::String firmwareFileName(DeviceModel deviceKind)
{
    // Any kind other than pello gets the marsk file name, while firmwareDeviceId returns an empty
    // id for unknown kinds.
    return deviceKind == DeviceModel::pello ? pelloFirmwareFileName : marskFirmwareFileName;
}

juce::String firmwareDeviceId(DeviceModel deviceKind)
{
    switch (deviceKind)
    {
        case DeviceModel::marsk: return marskFirmwareDeviceId;
        case DeviceModel::pello: return pelloFirmwareDeviceId;
        default: return {};
    }
}

juce::URL queryUrl(const juce::String& siteRoot, const juce::String& deviceId)
{
    auto url = juce::URL(siteRoot).getChildURL(queryPath);
    // With an empty device id the query has no device parameter.
    return deviceId.isEmpty() ? url : url.withParameter("device", deviceId);
}

juce::URL downloadUrl(const juce::String& siteRoot, const juce::String& fileId)
{
    return juce::URL(siteRoot).getChildURL(downloadPath).withParameter("uid", fileId);
}

juce::String findFileLink(const juce::String& answer, const juce::String& siteRoot)
{
    // An empty root would match every piece through startsWith, so no link is returned.
    if (siteRoot.isEmpty())
        return {};
    juce::StringArray pieces;
    int start = 0;
    // Splits the answer at each single quote. For example, "a='R/f' b" with root R gives the
    // pieces "a=", "R/f" and " b", and the first trimmed piece starting with R is returned.
    for (int quote = answer.indexOfChar('\''); quote >= 0; quote = answer.indexOfChar(start, '\''))
    {
        pieces.add(answer.substring(start, quote));
        start = quote + 1;
    }
    pieces.add(answer.substring(start));
    for (const auto& piece : pieces)
    {
        const auto link = piece.trim();
        if (link.startsWith(siteRoot))
            return link;
    }
    return {};
}

juce::File downloadFolder()
{
    const auto documents = publicDocumentsFolder();
    if (documents == juce::File())
        return {};
    return documents.getChildFile(folders::application).getChildFile("Updates");
}

juce::File privateInstallerFile()
{
#if JUCE_WINDOWS
    // The private copy lives under the user's local application data on Windows and under the
    // user's application data folder elsewhere. If that location cannot be found, a default File
    // is returned.
    const auto base = juce::File::getSpecialLocation(juce::File::windowsLocalAppData);
#else
    const auto base = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
    if (base == juce::File())
        return {};
    return base.getChildFile(folders::application).getChildFile("Updates").getChildFile(applicationFileName);
}
} // namespace varnel::update
