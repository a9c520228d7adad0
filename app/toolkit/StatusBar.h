#pragma once
// The page's status line at its foot: one line of text (the tooltips) over
// the bar's background image or the window colour.

#include "app/toolkit/Panel.h"

#include <memory>

namespace varnel::component
{
class StatusBar : public Panel
{
public:
    // Sizes itself to 1304 x 24; its owner places it.
    explicit StatusBar(MultiRes background);

    // Shows the text and notifies the label's listeners.
    void setText(const juce::String& text);

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Label& getLabel() noexcept { return *label; }

private:
    std::unique_ptr<juce::Label> label;
};
} // namespace varnel::component
