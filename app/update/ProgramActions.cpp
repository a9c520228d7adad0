/*
 * Keeps the program's ways to start another process, to quit and to find its own executable in one
 * replaceable static set. The restart after an update is built from that set.
 */
#include "app/update/ProgramActions.h"

#include "app/Instance.h"
#include "app/UserFolders.h"
#include "platform/ProcessStart.h"
#include "platform/ProgramPath.h"

#include <juce_events/juce_events.h>

namespace varnel::update
{
namespace
{
std::filesystem::path toPath(const juce::File& file)
{
#if JUCE_WINDOWS
    // On Windows the path is built from wide characters, so names outside the narrow code page
    // stay whole.
    return std::filesystem::path(file.getFullPathName().toWideCharPointer());
#else
    return std::filesystem::path(file.getFullPathName().toStdString());
#endif
}
} // namespace

ProgramActions defaultProgramActions()
{
    return {[](const juce::File& program, const juce::String& argument) {
                return platform::startDetachedProcess(toPath(program), {argument.toStdString()});
            },
            [] {
                if (auto* application = juce::JUCEApplicationBase::getInstance())
                    application->systemRequestedQuit();
            },
            [] { return fileFromPath(platform::runningProgramFile()); }};
}

ProgramActions& programActions()
{
    // Built on first use and kept for the program's life; tests overwrite it through the returned
    // reference.
    static ProgramActions actions = defaultProgramActions();
    return actions;
}

void startAndQuit(const juce::File& program)
{
    auto& actions = programActions();
    // A missing file skips the start, but quit runs either way, so a failed relaunch still ends
    // the program.
    if (program.existsAsFile())
        actions.startProgram(program, instanceText);
    actions.quit();
}

void relaunchAndQuit()
{
    startAndQuit(programActions().ownExecutable());
}
} // namespace varnel::update
