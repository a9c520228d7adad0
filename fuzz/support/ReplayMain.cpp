// Replays a fuzz target's seed corpus and crash reproducers as ordinary tests: every file of the
// two folders named at build time goes through the target's entry point as the fuzzer feeds it.
// A fault shows as a failed test (an abort, a crash or a non-zero result).

#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only the targets that prepare something define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
namespace fs = std::filesystem;

struct InputFile
{
    std::string name; // the test's name: folder kind and file name
    fs::path path;
};

// The test list shows the file's path.
void PrintTo(const InputFile& file, std::ostream* out)
{
    *out << file.path.string();
}

std::vector<InputFile> inputFiles()
{
    std::vector<InputFile> files;
    std::set<std::string> names;
    for (const auto& [kind, folder] : {std::pair{"corpus", fs::path(varnel::testing::paths::fuzzCorpus)},
                                       std::pair{"reproducer", fs::path(varnel::testing::paths::fuzzReproducers)}})
    {
        if (!fs::is_directory(folder))
            continue;
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths)
        {
            std::string name = std::string(kind) + "_" + path.filename().string();
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            for (int n = 2; !names.insert(name).second; ++n)
                name += "_" + std::to_string(n);
            files.push_back({name, path});
        }
    }
    return files;
}

class Replay : public ::testing::TestWithParam<InputFile>
{
};

TEST_P(Replay, RunsThroughTheTarget)
{
    std::ifstream in(GetParam().path, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().path;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Replay, ::testing::ValuesIn(inputFiles()),
                         [](const ::testing::TestParamInfo<InputFile>& info) { return info.param.name; });

TEST(ReplayCorpus, HoldsSeeds)
{
    const fs::path corpus(varnel::testing::paths::fuzzCorpus);
    EXPECT_TRUE(fs::is_directory(corpus) && !fs::is_empty(corpus)) << corpus;
}

// The target's preparation, once, only when tests run (not while they are listed).
class TargetEnvironment : public ::testing::Environment
{
public:
    TargetEnvironment(int* argc, char*** argv) : argc(argc), argv(argv) {}
    void SetUp() override
    {
        if (LLVMFuzzerInitialize != nullptr)
            LLVMFuzzerInitialize(argc, argv);
    }

private:
    int* argc;
    char*** argv;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TargetEnvironment(&argc, &argv));
    return RUN_ALL_TESTS();
}
