// What the update server answers: the answer to a version query (a JSON object whose members
// name the newest version, its digest and its file), compared with the program's and the
// firmware's versions; the answer to a download request, searched for the file link; the
// download address made from the answer's file id.

#include "support/JuceRuntime.h"
#include "support/TemporaryFolder.h"

#include "app/update/Md5.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fault(const char* what, const juce::String& text)
{
    std::fprintf(stderr, "fuzz: %s: %s\n", what, text.toRawUTF8());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::temporaryHome();
    varnel::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace update = varnel::update;
    const auto path = varnel::fuzz::temporaryHome().write("answer.txt", {data, size});
    const juce::File answerFile(juce::String(path.string()));
    const juce::String site = update::baseUrl;

    update::UpdateInfo answer;
    if (update::UpdateChecker::readAnswer(juce::MemoryBlock(data, size), answer))
    {
        update::UpdateChecker::isNewerVersion("5.2.1", answer.version);
        update::UpdateChecker::isNewerVersion(answer.version, "2.2.4");
        update::fileMatchesMd5(answerFile, answer.md5);
        // The file id is a parameter of the site's download address, never a part of its host.
        const auto download = update::downloadUrl(site, answer.id);
        if (juce::URL(download.toString(true)).getDomain() != juce::URL(site).getDomain())
            fault("the file id changed the download host", answer.id);
    }

    const auto link = update::findFileLink(answerFile.loadFileAsString(), site);
    if (link.isNotEmpty() && !link.startsWith(site))
        fault("a file link outside the site", link);
    juce::URL(link).getDomain();
    return 0;
}
