#pragma once
// The first-run tour of the PELLO page (see PageTour.h): a welcome, then the inputs, the loopback
// strip, the outputs and the monitoring panel. Its caption is the tour's heading, its headline the
// title, its outline the frame and its dots the progress.

#include "ui/page/PageTour.h"
#include "ui/pello/PelloLayout.h"

#include <array>
#include <span>

namespace varnel::component::pello
{
using component::Corner;
using component::OutlinePoint;
using component::TourStep;

inline constexpr int tourStepCount = 6; // 0 (hidden) to 5
std::span<const TourStep> tourSteps();

class FirstRunTour : public PageTour
{
public:
    using Overlays = std::array<DarkOverlay, layout::overlayCount>;

    FirstRunTour(juce::Component& page, Overlays& overlays, StatusBar& statusBar, Actions actions);

    juce::Label& getHeading() noexcept { return getCaption(); }
    juce::Label& getTitle() noexcept { return getHeadline(); }
    juce::DrawablePath& getFrame() noexcept { return getOutline(); }
    Dots& getProgress() noexcept { return getDots(); }
};
} // namespace varnel::component::pello
