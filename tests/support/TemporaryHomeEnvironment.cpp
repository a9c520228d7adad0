// Every test of this program runs with the user's folder in a fresh temporary
// folder, so the settings store, tooltip files and the like never touch the
// real user's Documents folder.
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class TemporaryHomeEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<varnel::testing::TemporaryUserFolder>("varnel-app-tests"); }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<varnel::testing::TemporaryUserFolder> home;
};

[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment(new TemporaryHomeEnvironment);
} // namespace
