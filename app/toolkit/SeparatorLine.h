#pragma once
// A 1.5 pixel line of palette::panelFrame through the middle of the component.

#include "app/toolkit/Component.h"

namespace varnel::component
{
class SeparatorLine : public Component
{
public:
    explicit SeparatorLine(bool vertical);
    void paint(juce::Graphics& g) override;

private:
    bool vertical;
};
} // namespace varnel::component
