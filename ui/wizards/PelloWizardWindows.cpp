/*
 * Fills the page's window hooks with captureless factories: each builds the matching measurement
 * or auto-setup content when the page asks and passes on the strip and callback it was given, so
 * the page never names these classes.
 */
#include "ui/wizards/PelloWizardWindows.h"

#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloWindows.h"
#include "ui/wizards/PelloAutoSetupFrame.h"
#include "ui/wizards/PelloMeasurementWindows.h"

namespace varnel::component::pello
{
void installWizardWindows()
{
    auto& contents = windowContents();
    contents.denoise = [](ref::Identity& strip,
                          std::function<void(bool)> finished) -> std::unique_ptr<juce::Component> {
        return std::make_unique<DenoiseMainComponent>(strip, std::move(finished));
    };
    contents.autoGain = [](ref::Identity& strip, std::function<void()> finished) -> std::unique_ptr<juce::Component> {
        return std::make_unique<AutoGainMainComponent>(strip, std::move(finished));
    };
    // The wizard gets the page by address, not as a reference.
    contents.autoSetup = [](ref::Identity& caption, PelloComponent& page) -> std::unique_ptr<juce::Component> {
        return std::make_unique<AutoSetupBaseComponent>(caption, &page);
    };
}
} // namespace varnel::component::pello
