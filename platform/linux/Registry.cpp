/*
 * Answers registry lookups on Linux from a text file. findStandinRegistryFile takes the file from
 * VARNEL_REGISTRY_FILE or searches upward from the executable's folder for it.
 * readClassesRootDefaultValue then scans the file's bracketed key sections for an "@=" line under
 * the wanted key. Each lookup finds and reads the file again.
 */
#include "platform/Registry.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace varnel::platform
{
namespace
{

constexpr const char* kRegistryFileName = "varnel-registry.txt";

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::filesystem::path> runningProgramFolder()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return program.parent_path();
}

} // namespace

std::optional<std::filesystem::path> findStandinRegistryFile()
{
    if (const char* configured = std::getenv("VARNEL_REGISTRY_FILE"); configured != nullptr && *configured != '\0')
        return std::filesystem::path(configured);
    const auto start = runningProgramFolder();
    if (!start)
        return std::nullopt;
    // Walks from the executable's folder up to the root, e.g. /opt/app/bin, then /opt/app, /opt,
    // and /; the root is its own parent, which ends the search.
    for (auto folder = *start;; folder = folder.parent_path())
    {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / kRegistryFileName, error))
            return folder / kRegistryFileName;
        if (folder == folder.parent_path())
            return std::nullopt;
    }
}

std::optional<std::wstring> readClassesRootDefaultValue(std::wstring_view subKey)
{
    const auto file = findStandinRegistryFile();
    if (!file)
        return std::nullopt;
    std::ifstream in(*file);
    if (!in)
        return std::nullopt;
    // Key names are ASCII; compare them case-insensitively like the registry does.
    std::string wanted = "hkey_classes_root\\";
    // Characters at or above 128 become '?', so only a header with '?' in that place can match
    // such a key.
    for (wchar_t c : subKey)
        wanted += static_cast<char>(c < 128 ? std::tolower(static_cast<int>(c)) : '?');

    bool inKey = false;
    std::string line;
    while (std::getline(in, line))
    {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            // Every header sets inKey again, so only lines between a matching header and the next
            // header count; headers are lowered before the comparison.
            inKey = lowerAscii(line.substr(1, line.size() - 2)) == wanted;
            continue;
        }
        if (inKey && line.rfind("@=", 0) == 0)
        {
            const auto value = line.substr(2);
            // The first "@=" line under a matching header wins; its bytes are read as UTF-8 and
            // widened through path.
            return std::filesystem::path(std::u8string(value.begin(), value.end())).wstring();
        }
    }
    return std::nullopt;
}

} // namespace varnel::platform
