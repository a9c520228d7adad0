/*
 * Lists each page image and button set with the logical width and height the layout gives it, and
 * builds the page's table from both lists; mixPlate's 157 x 288 is the mix panel's own size.
 */
#include "ui/marsk/PageImages.h"

namespace varnel::component::marsk::pageImages
{
namespace
{
using enum ImageEdge;
using namespace names;

// clang-format off
constexpr ImageSpec kSingleImages[] = {
    {header,                  1100, 68,  opaque},
    {statusBar,               1100, 24,  opaque},
    {hardwareInputsCaption,   590,  31,  opaque},
    {softwareChannelsCaption, 510,  31,  opaque},
    {masterMixesCaption,      314,  31,  opaque},
    {loopbackChannelsCaption, 306,  31,  opaque},
    {hardwareOutputsCaption,  408,  31,  opaque},
    {mixPlate,                157,  288, opaque},
    {maximizerKnob,           112,  111, transparentCorners},
};
// clang-format on

// clang-format off
constexpr ButtonSpec kButtonSets[] = {
    {settingsButton,  26,  26},
    {maximizerSwitch, 139, 21},
};
// clang-format on
} // namespace

// Defined constexpr from both lists, matching the header's extern declaration.
constexpr ImageTable table("MARSK page", kSingleImages, kButtonSets);
} // namespace varnel::component::marsk::pageImages
