// Every test of this program runs with HOME in a fresh temporary folder, so
// the settings store, tooltip files and the like never touch the real
// user's Documents folder.
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class TemporaryHomeEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-app-tests-XXXXXX").string();
        home = ::mkdtemp(pattern.data());
        environment.set("HOME", home.string());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            environment.set(name, std::nullopt);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

private:
    std::filesystem::path home;
    varnel::testing::ScopedEnvironment environment;
};

[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment(new TemporaryHomeEnvironment);
} // namespace
