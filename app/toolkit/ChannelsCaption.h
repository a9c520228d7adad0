#pragma once
// The caption over a group of channel strips: a bold centred text on the
// caption's background.

#include "app/toolkit/Panel.h"

namespace varnel::component
{
class ChannelsCaption : public Panel
{
public:
    // Sizes itself to 100 x 31; its owner places it.
    ChannelsCaption(const juce::String& text, MultiRes background);

    void resized() override;

    juce::Label& getLabel() noexcept { return label; }

private:
    juce::Label label;
};
} // namespace varnel::component
