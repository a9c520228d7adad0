#pragma once
// The first-run tour of the MARSK page (see PageTour.h): a welcome, then one step per group of
// the page (hardware inputs, software channels, master mixes, loopback, hardware outputs). Its
// caption is the tour's title, its headline the heading.

#include "ui/page/PageTour.h"
#include "ui/marsk/MarskLayout.h"

#include <array>
#include <span>

namespace varnel::component::marsk
{
using component::Corner;
using component::OutlinePoint;
using component::TourStep;

inline constexpr int tourStepCount = 7; // 0 (hidden) to 6
std::span<const TourStep> tourSteps();

class FirstRunTour : public PageTour
{
public:
    using Tiles = std::array<DarkOverlay, layout::regionCount>;

    FirstRunTour(juce::Component& page, Tiles& tiles, StatusBar& statusBar, Actions actions);

    juce::Label& getTitle() noexcept { return getCaption(); }
    juce::Label& getHeading() noexcept { return getHeadline(); }
};
} // namespace varnel::component::marsk
