#pragma once
// What the MARSK page builds its channel panels with: for each strip and mix panel its region,
// its block of tooltip numbers (offsets from the page's 1000), its group below "Main", its
// default name and what its kind takes besides. The rows are checked once, on first use; a
// mistake throws std::logic_error naming the region.

#include "ui/marsk/MarskLayout.h"
#include "ui/marsk/StripImages.h"

#include <juce_core/juce_core.h>

#include <span>

namespace varnel::component::marsk::children
{
enum class Kind
{
    input,
    common,
    mix,
    output,
};

using stripImages::OutputIcon;

struct PanelSpec
{
    layout::Region region;
    Kind kind;
    int tooltipFrom; // the block [1000 + from, 1000 + to) of the page's numbers
    int tooltipTo;
    const char* group;       // below "Main"
    const char* defaultName; // translated before use; outputs show their icon instead
    bool narrow = false;     // common strips: the narrow background
    int channel = 0;         // common strips: 1 aux in, 2 mobile in, 3 to 6 the playback pairs
    bool withMute = false;   // output strips
    OutputIcon icon = OutputIcon::loopback1;
};

std::span<const PanelSpec> panels();

// The row of the region; throws std::logic_error for a region that is no panel of the table.
const PanelSpec& panel(layout::Region region);

// The page's block of numbers and the sub-blocks of the header and the stereo-link button.
inline constexpr int pageTooltipFirst = 1000;
inline constexpr int pageTooltipLast = 5000;
inline constexpr int headerTooltipFrom = 1;
inline constexpr int headerTooltipTo = 10;
inline constexpr int stereoLinkTooltip = 10;
} // namespace varnel::component::marsk::children
