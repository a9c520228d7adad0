#pragma once
// The button of a one-shot device command, for the PELLO settings window and its sections (with
// the look of their labels, shared with the MARSK window).

#include "app/toolkit/ToggleTextButtons.h"
#include "ui/page/SettingsLabelStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component::pello
{
// A text button bound to an action leaf (Reset LED colours, Factory reset). It shows on from the
// moment its command is queued until the next poll pulls the leaf back to nothing. A command is
// queued at most once until then: a second click must not write the leaf again, since every write
// into an action leaf runs its action (a plain toggle would write false and send the command twice).
class CommandButton : public VarnelToggleButton
{
public:
    CommandButton(ref::PropertyPathList paths, Style style, const juce::String& text, const juce::Font& font);

    // Queues the command unless it is queued already. False when nothing is bound or it was queued.
    bool trigger();

    // When false, a click only runs onClick (whose owner asks first and then calls trigger).
    bool triggersOnClick = true;

    using juce::Button::clicked;

protected:
    void clicked() override;
};
} // namespace varnel::component::pello
