#pragma once
// How an update ends the program: start another program (the installer or
// this program again) with the instance text, then quit. One place, so the
// update windows never start anything on their own.

#include <juce_core/juce_core.h>

#include <functional>

namespace varnel::update
{
struct ProgramActions
{
    // Starts the program with the single argument; false when it could not.
    std::function<bool(const juce::File& program, const juce::String& argument)> startProgram;
    // Asks the application to quit (posts the quit message).
    std::function<void()> quit;
    // The running program's executable.
    std::function<juce::File()> ownExecutable;
};

// The program's actions; tests replace them.
ProgramActions& programActions();
ProgramActions defaultProgramActions();

// Starts this program again with the instance text, when its file exists; then quits.
void relaunchAndQuit();
// Starts the program file with the instance text when it exists; then quits.
void startAndQuit(const juce::File& program);
} // namespace varnel::update
