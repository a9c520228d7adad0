#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel
{
// Placeholder application object: starts the framework and quits at once.
class KorvaneApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JUCE_APPLICATION_NAME_STRING; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override { systemRequestedQuit(); }
    void shutdown() override {}
    void systemRequestedQuit() override { quit(); }
};
} // namespace varnel

START_JUCE_APPLICATION(varnel::KorvaneApplication)
