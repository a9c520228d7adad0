#pragma once
// A folder of the fuzz process's own below the system's temporary folder, removed when the
// process ends; the targets that read files write each input into it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace varnel::fuzz
{

class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

    // Writes the bytes as the whole content of the file at the relative path (its folders are
    // made) and returns the file's full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path folder;
};

// HOME in a temporary folder for the rest of the process, without the user's XDG folders, so the
// program's user folders (Documents, settings, tooltips, presets) all lie in it. Returns that
// folder; the first call makes it.
const TemporaryFolder& temporaryHome();

} // namespace varnel::fuzz
