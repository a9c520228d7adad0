/*
 * Gives every wizard image its size and edge kind in one table: ten full-page backgrounds of 945
 * by 593 and two square indicators of 22 with transparent corners. The table is
 * constant-initialized, so it is complete before any page looks up an image.
 */
#include "ui/wizards/MarskAutoSetupImages.h"

namespace varnel::component::marsk::autoSetupImages
{
namespace
{
using enum ImageEdge;
using namespace names;

// Every page background shares this size, so all backgrounds fill the same page area.
constexpr int pageWidth = 945;
constexpr int pageHeight = 593;
// Both indicator states share this side, so switching between them keeps the layout.
constexpr int indicatorSide = 22;

// clang-format off
constexpr ImageSpec kImages[] = {
    {connect,          pageWidth,     pageHeight,    opaque},
    {advancedOrBasic,  pageWidth,     pageHeight,    opaque},
    {singOrTalk,       pageWidth,     pageHeight,    opaque},
    {lowCut,           pageWidth,     pageHeight,    opaque},
    {soundTest,        pageWidth,     pageHeight,    opaque},
    {compressor,       pageWidth,     pageHeight,    opaque},
    {expander,         pageWidth,     pageHeight,    opaque},
    {ambientNoiseTest, pageWidth,     pageHeight,    opaque},
    {summaryAdvanced,  pageWidth,     pageHeight,    opaque},
    {summaryBasic,     pageWidth,     pageHeight,    opaque},
    {indicatorOff,     indicatorSide, indicatorSide, transparentCorners},
    {indicatorOn,      indicatorSide, indicatorSide, transparentCorners},
};
// clang-format on
} // namespace

constexpr ImageTable table("MARSK auto-setup", kImages);
} // namespace varnel::component::marsk::autoSetupImages
