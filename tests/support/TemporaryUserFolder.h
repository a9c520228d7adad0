#pragma once
// A fresh temporary folder that stands in for the user's own folder for the
// life of the object: the program's Documents folder is "Documents" inside it.
// On Linux HOME points at it, so the program's own lookup (and every other
// HOME-based place) finds it; on Windows, whose shell folders cannot be
// redirected per process, the platform layer's test folder names it.

#include "platform/SystemFolders.h"
#include "support/ScopedEnvironment.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace varnel::testing
{
class TemporaryUserFolder
{
public:
    explicit TemporaryUserFolder(const std::string& prefix = "varnel-tests")
    {
        static std::atomic<unsigned> created{0};
        const auto base = std::filesystem::temp_directory_path();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (unsigned attempt = 0;; ++attempt)
        {
            folder = base / (prefix + "-" + std::to_string(stamp) + "-" + std::to_string(created++));
            std::error_code error;
            if (std::filesystem::create_directory(folder, error) || attempt > 100)
                break;
        }
#ifdef _WIN32
        previousDocuments = platform::userDocumentsFolderForTests();
        platform::setUserDocumentsFolderForTests(documents());
#else
        environment.set("HOME", folder.string());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            environment.set(name, std::nullopt);
#endif
    }

    ~TemporaryUserFolder()
    {
#ifdef _WIN32
        platform::setUserDocumentsFolderForTests(previousDocuments);
#endif
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    TemporaryUserFolder(const TemporaryUserFolder&) = delete;
    TemporaryUserFolder& operator=(const TemporaryUserFolder&) = delete;

    const std::filesystem::path& path() const
    {
        return folder;
    }
    std::filesystem::path documents() const
    {
        return folder / "Documents";
    }

private:
    std::filesystem::path folder;
#ifdef _WIN32
    std::filesystem::path previousDocuments;
#else
    ScopedEnvironment environment;
#endif
};
} // namespace varnel::testing
