/*
 * Makes a uniquely named folder under the system temporary folder, writes input files into it, and
 * removes it with everything inside when the object is destroyed. temporaryHome keeps one such
 * folder for the whole process and points HOME and XDG_CONFIG_HOME at it once.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace varnel::fuzz
{

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "varnel-fuzz-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX of the buffer in place, so the folder's name is read
    // back from pattern afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("fuzz: cannot make a temporary folder");
    folder = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::filesystem::path& relative,
                                             std::span<const std::uint8_t> bytes) const
{
    const auto file = folder / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("fuzz: cannot write " + file.string());
    return file;
}

const TemporaryFolder& temporaryHome()
{
    static const TemporaryFolder home;
    static const bool environmentSet = [] {
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
        std::filesystem::create_directories(home.path() / "Documents");
        return true;
    }();
    static_cast<void>(environmentSet);
    return home;
}

} // namespace varnel::fuzz
