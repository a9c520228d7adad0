#include "app/update/UpdateChecker.h"

#include "app/JsonText.h"

#include "app/VersionComparison.h"
#include "app/update/LocalUpdateWindow.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/UserAgent.h"

#include <optional>

namespace varnel::update
{
namespace
{
// A member's text when it is a text, its decimal text when it is a 32-bit integer.
std::optional<juce::String> textOf(const juce::var& value)
{
    if (value.isString())
        return value.toString();
    if (value.isInt())
        return juce::String(static_cast<int>(value));
    return std::nullopt;
}
} // namespace

UpdateChecker::UpdateChecker(juce::String applicationVersionToUse, juce::String firmwareVersionToUse,
                             juce::String siteRootToUse)
    : applicationVersion(std::move(applicationVersionToUse)), firmwareVersion(std::move(firmwareVersionToUse)),
      siteRoot(std::move(siteRootToUse))
{
}

Offer UpdateChecker::checkForUpdates(DeviceModel deviceKind)
{
    if (!queryServer(queryUrl(siteRoot, applicationDeviceId), applicationAnswer))
        return Offer::nothing;
    if (!queryServer(queryUrl(siteRoot, firmwareDeviceId(deviceKind)), firmwareAnswer))
        return Offer::nothing;
    const bool firmwareNewer = isNewerVersion(firmwareVersion, firmwareAnswer.version);
    const bool applicationNewer = isNewerVersion(applicationVersion, applicationAnswer.version);
    return offerOf(firmwareNewer, applicationNewer);
}

bool UpdateChecker::queryServer(const juce::URL& url, UpdateInfo& answer)
{
    buildUserAgent();
    juce::StringPairArray responseHeaders;
    int statusCode = 0;
    const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                             .withExtraHeaders(userAgent)
                             .withConnectionTimeoutMs(connectionTimeoutMs)
                             .withNumRedirectsToFollow(maximumRedirects)
                             .withResponseHeaders(&responseHeaders)
                             .withStatusCode(&statusCode);
    const auto stream = url.createInputStream(options);
    if (stream == nullptr)
        return false;

    const auto text = stream->readEntireStreamAsString();
    if (!text.contains("ID") || !text.contains("MD5") || !text.contains("version"))
        return false;
    // Text that mentions the three names but is no JSON object has nothing to read.
    const auto parsed = hasOverlongJsonInteger(text) ? juce::var() : juce::JSON::parse(text);
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return false;

    for (const auto& member : object->getProperties())
    {
        const auto name = member.name.toString();
        const auto value = textOf(member.value);
        if (name == "ID")
            answer.id = value.value_or(juce::String());
        else if (name == "version" && value)
            answer.version = *value;
        else if (name == "MD5" && value)
            answer.md5 = *value;
    }
    return true;
}

void UpdateChecker::buildUserAgent()
{
    userAgent = userAgentLine(systemUserAgentParts(applicationVersion, firmwareVersion));
}

bool UpdateChecker::isNewerVersion(const juce::String& localVersion, const juce::String& remoteVersion)
{
    return isVersionLower(localVersion, remoteVersion);
}

void UpdateChecker::showUpdateWindow(VRN::VarnelDevice* device, Offer mask, UpdatablePage* page, DeviceModel deviceKind)
{
    buildUserAgent();
    remoteWindow =
        new RemoteUpdateWindow(device, firmwareAnswer, applicationAnswer, mask, userAgent, page, deviceKind, siteRoot);
}

void UpdateChecker::showLocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath)
{
    localWindow = new LocalUpdateWindow(device, firmwarePath);
}

RemoteUpdateWindow* UpdateChecker::getRemoteUpdateWindow() const
{
    return dynamic_cast<RemoteUpdateWindow*>(remoteWindow.getComponent());
}

LocalUpdateWindow* UpdateChecker::getLocalUpdateWindow() const
{
    return dynamic_cast<LocalUpdateWindow*>(localWindow.getComponent());
}
} // namespace varnel::update
