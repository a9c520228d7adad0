/*
 * Keeps a one-shot command button from writing its action leaf twice: trigger writes true only
 * while the first bound property reads false, and a click calls trigger only when triggersOnClick
 * is set.
 */
#include "ui/pello/SettingsWidgets.h"

#include "app/toolkit/Fonts.h"

namespace varnel::component::pello
{
CommandButton::CommandButton(ref::PropertyPathList paths, Style style, const juce::String& text, const juce::Font& font)
    : VarnelToggleButton(std::move(paths), style, text, font)
{
    // The state follows the leaf alone.
    setClickingTogglesState(false);
}

bool CommandButton::trigger()
{
    const auto& bound = getBoundProperties();
    if (bound.empty() || bound.front() == nullptr || valueAsBool(0))
        return false;
    bound.front()->getValue().setValue(true);
    return true;
}

void CommandButton::clicked()
{
    if (triggersOnClick)
        trigger();
}
} // namespace varnel::component::pello
