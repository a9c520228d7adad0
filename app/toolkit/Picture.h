#pragma once
// A component that draws one two-resolution image and shows its tooltip
// while the mouse is over it. Many panels derive from it.

#include "app/Tooltips.h"
#include "app/toolkit/Component.h"
#include "app/toolkit/MultiRes.h"

namespace varnel::component
{
class Picture : public Component
{
public:
    // placement: MultiRes::stretchToFit or MultiRes::logicalSizeCentred.
    Picture(MultiRes image, bool opaque, int placement);
    Picture(tooltips::TooltipKey key, MultiRes image, bool opaque, int placement);

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

    // Bounds at the image's logical size, centred in the area.
    void placeCentred(juce::Rectangle<int> area);

    const MultiRes& getImage() const noexcept { return image; }
    const tooltips::TooltipKey& getTooltipKey() const noexcept { return tooltipKey; }
    int getPlacement() const noexcept { return placement; }

private:
    tooltips::TooltipKey tooltipKey = tooltips::noTooltip;
    MultiRes image;
    int placement;
};
} // namespace varnel::component
