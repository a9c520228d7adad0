#pragma once
// The program's application object: installs the look-and-feel, takes the
// single-instance lock, builds the main window and tears everything down in
// a fixed order. Every way out of the program ends in systemRequestedQuit.
// The device pages live in the layer above: the program's entry point hands
// in their factory.

#include "app/shell/MainWindow.h"
#include "app/shell/PaintWithoutVBlank.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "platform/InstanceLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel
{
class KorvaneApplication : public juce::JUCEApplication
{
public:
    explicit KorvaneApplication(std::unique_ptr<DevicePageFactory> pages);
    ~KorvaneApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    bool backButtonPressed() override;

private:
    std::unique_ptr<DevicePageFactory> pages;    // until the main window takes them
    std::unique_ptr<PaintWithoutVBlank> painter; // outlives the windows it paints
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<KVLookAndFeel> lookAndFeel;
    platform::InstanceLock instanceLock;
    bool lockHeld = false;
};
} // namespace varnel
