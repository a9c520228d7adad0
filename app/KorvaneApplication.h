#pragma once
// The program's application object: installs the look-and-feel, takes the
// single-instance lock, builds the main window and tears everything down in
// a fixed order. Every way out of the program ends in systemRequestedQuit.

#include "app/MainWindow.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "platform/InstanceLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel
{
class KorvaneApplication final : public juce::JUCEApplication
{
public:
    KorvaneApplication();
    ~KorvaneApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    bool backButtonPressed() override;

private:
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<KVLookAndFeel> lookAndFeel;
    platform::InstanceLock instanceLock;
    bool lockHeld = false;
};
} // namespace varnel
