// The test programs' stand-in for the user's Documents folder.
#include "platform/SystemFolders.h"

#include <mutex>

namespace varnel::platform
{
namespace
{
std::mutex lock;
std::filesystem::path& folderForTests()
{
    static std::filesystem::path folder;
    return folder;
}
} // namespace

void setUserDocumentsFolderForTests(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> guard(lock);
    folderForTests() = folder;
}

std::filesystem::path userDocumentsFolderForTests()
{
    std::lock_guard<std::mutex> guard(lock);
    return folderForTests();
}
} // namespace varnel::platform
