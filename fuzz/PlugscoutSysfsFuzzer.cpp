// plugscout's view of the kernel's USB device list: a folder laid out like /sys/bus/usb/devices,
// described by the input, searched in every device class and by the tool's whole search.
//
// The input is text, one entry a line (lines that break a rule are skipped):
//   PATH=CONTENT    a file holding CONTENT (its folders are made)
//   PATH->TARGET    a symbolic link
// PATH is relative to the device folder, has no empty, "." or ".." part, and only its last part
// may be "driver". A device's or interface's "driver" link may point anywhere, as the kernel's
// do: plugscout only reads its name. Any other link is relative, without ".." and without a
// "driver" part, so everything the search reads or the target writes lies in the input's folder.

#include "support/TemporaryFolder.h"

#include "InterfaceSearch.h"
#include "SysfsDeviceSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

// Enough for a machine full of hubs and devices; more only slows the target down.
constexpr int maximumLines = 96;

// Parts neither empty, "." nor "..", and none named "driver" but the last (when allowed).
bool isPlainRelative(std::string_view text, bool driverLast)
{
    if (text.empty() || text.front() == '/' || text.back() == '/')
        return false;
    for (std::size_t start = 0;;)
    {
        const auto end = std::min(text.find('/', start), text.size());
        const auto part = text.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || (part == "driver" && !(driverLast && end == text.size())))
            return false;
        if (end == text.size())
            return true;
        start = end + 1;
    }
}

bool isDriverLink(std::string_view path)
{
    return path.size() > 7 && path.substr(path.size() - 7) == "/driver";
}

void addEntry(const fs::path& root, std::string_view line)
{
    if (line.find('\0') != std::string_view::npos)
        return;
    std::error_code ignored;
    const auto arrow = line.find("->");
    const auto equals = line.find('=');
    if (arrow != std::string_view::npos && (equals == std::string_view::npos || arrow < equals))
    {
        const std::string_view path = line.substr(0, arrow), target = line.substr(arrow + 2);
        if (!isPlainRelative(path, true) || target.empty() || !(isDriverLink(path) || isPlainRelative(target, false)))
            return;
        const fs::path link = root / path;
        fs::create_directories(link.parent_path(), ignored);
        fs::create_symlink(fs::path(target), link, ignored);
        return;
    }
    const std::string_view path = line.substr(0, equals);
    if (equals == std::string_view::npos || !isPlainRelative(path, false))
        return;
    const fs::path file = root / path;
    fs::create_directories(file.parent_path(), ignored);
    const std::string_view content = line.substr(equals + 1);
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// Every device is shown as the system shows it: two hardware ids, the first with the revision,
// the list ended by an empty string.
void checkHardwareIds(std::wstring_view ids)
{
    if (ids.size() < 3 || ids.substr(ids.size() - 2) != std::wstring_view(L"\0\0", 2))
        fail("hardware ids do not end with an empty string");
    const auto first = ids.substr(0, ids.find(L'\0'));
    const auto second = ids.substr(first.size() + 1, ids.find(L'\0', first.size() + 1) - first.size() - 1);
    if (first.substr(0, 8) != L"USB\\VID_" || first.find(L"&REV_") == std::wstring_view::npos
        || second.substr(0, 8) != L"USB\\VID_" || first.size() + second.size() + 3 != ids.size())
        fail("hardware ids are not two USB ids");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const varnel::fuzz::TemporaryFolder folder;
    const fs::path root = folder.path() / "sys/bus/usb/devices";
    fs::create_directories(root);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int line = 0; line < maximumLines && start < text.size(); ++line)
    {
        const auto end = std::min(text.find('\n', start), text.size());
        addEntry(root, text.substr(start, end - start));
        start = end + 1;
    }

    plugscout::SysfsDeviceSource source(root);
    for (const auto& setupClass : plugscout::DeviceClassGuids)
        source.findPresentDevice(setupClass, [](std::wstring_view ids) {
            checkHardwareIds(ids);
            return false;
        });
    const int found = plugscout::findInterface(source);
    if (found != 0
        && std::find(plugscout::ProductIds.begin(), plugscout::ProductIds.end(), found) == plugscout::ProductIds.end())
        fail("the search answered an id it does not search for");
    return 0;
}
