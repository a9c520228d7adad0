/*
 * Hides a window now and deletes it on the message loop's next round.
 */
#include "app/update/UpdateWindowClose.h"

namespace varnel::update
{
void closeUpdateWindowSoon(juce::Component& window, std::function<void()> afterwards)
{
    window.setVisible(false);
    juce::MessageManager::callAsync(
        [closing = juce::Component::SafePointer<juce::Component>(&window), then = std::move(afterwards)] {
            // A window already deleted leaves a null pointer here, and deleting null does nothing.
            delete closing.getComponent();
            if (then)
                then();
        });
}
} // namespace varnel::update
