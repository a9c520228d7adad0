/*
 * Defines the strips' image table: one row per single image and one per button set, each with its
 * logical width and height and, for single images, whether its corners are transparent. Every row
 * is named by a constant of stripImages::names, and both arrays feed the constexpr ImageTable that
 * the header's lookups read. The remaining functions pick the output icons and the two connection
 * pictures out of that table by name.
 */
#include "ui/marsk/StripImages.h"

#include <stdexcept>

namespace varnel::component::marsk::stripImages
{
namespace
{
using enum ImageEdge;
using namespace names;

// clang-format off
constexpr ImageSpec kSingleImages[] = {
    {inputPlate,          138, 607, opaque},
    {gainKnob,            94,  93,  transparentCorners},
    {inputMeterEmpty,     21,  163, opaque},
    {inputMeterFull,      21,  163, opaque},
    {inputScale,          12,  168, opaque},
    {inputTrack,          4,   163, opaque},
    {inputTrackDisabled,  4,   163, opaque},
    {inputTrackFilled,    4,   163, opaque},

    {commonPlate,         170, 288, opaque},
    {commonPlateNarrow,   157, 288, opaque},
    {commonMeterEmpty,    9,   158, opaque},
    {commonMeterFull,     9,   158, opaque},
    {commonDivider,       1,   158, opaque},
    {commonScale,         14,  166, opaque},
    {commonTrack,         4,   185, opaque},
    {commonTrackDisabled, 4,   185, opaque},
    {commonTrackFilled,   4,   185, opaque},
    {auxPlug,             18,  106, transparentCorners},
    {mobileCable,         36,  106, transparentCorners},

    {outputPlate,         102, 288, opaque},
    {outputMeterEmpty,    9,   150, opaque},
    {outputMeterFull,     9,   150, opaque},
    {outputDivider,       1,   150, opaque},
    {outputScale,         12,  154, opaque},
    {outputTrack,         4,   150, opaque},
    {outputTrackDisabled, 4,   150, opaque},
    {outputTrackFilled,   4,   150, opaque},
    {loopback1Icon,       26,  18,  transparentCorners},
    {loopback2Icon,       26,  18,  transparentCorners},
    {loopback3Icon,       26,  18,  transparentCorners},
    {speakersIcon,        26,  19,  transparentCorners},
    {headphone1Icon,      20,  24,  transparentCorners},
    {headphone2Icon,      20,  24,  transparentCorners},
    {mobileIcon,          13,  23,  transparentCorners},

    {faderThumb,          20,  8,   transparentCorners},
    {faderThumbDisabled,  20,  8,   transparentCorners},
};
// clang-format on

// clang-format off
constexpr ButtonSpec kButtonSets[] = {
    {autosetupButton,  121, 26, true},
    {phantomButton,    36,  25, true},
    {highPassButton,   36,  25, true},
    {phaseButton,      36,  25, true},
    {inputMuteButton,  69,  26, true},
    {outputMuteButton, 55,  26, true},
    {powerButton,      21,  21, true},
    {stageButton,      95,  21, true},
    {mixAButton,       26,  26, true},
    {mixBButton,       26,  26, true},
    {linkButton,       13,  13, false},
    {stereoLinkButton, 40,  25, true},
};
// clang-format on
} // namespace

// Declared extern const in the header and defined constexpr here, so the table is built from both
// arrays at compile time, before any widget can ask it for an image.
constexpr ImageTable table("MARSK strips", kSingleImages, kButtonSets);

MultiRes outputIcon(OutputIcon which)
{
    // Each of the seven enumerators maps to its own icon: the three loopbacks are 26 x 18,
    // speakers 26 x 19, the headphones 20 x 24 and mobile 13 x 23.
    switch (which)
    {
        case OutputIcon::loopback1: return image(loopback1Icon);
        case OutputIcon::loopback2: return image(loopback2Icon);
        case OutputIcon::loopback3: return image(loopback3Icon);
        case OutputIcon::speakers: return image(speakersIcon);
        case OutputIcon::headphone1: return image(headphone1Icon);
        case OutputIcon::headphone2: return image(headphone2Icon);
        case OutputIcon::mobile: return image(mobileIcon);
    }
    // Reached only for a value outside the seven enumerators, such as an integer cast to
    // OutputIcon; throws std::logic_error instead of returning an empty picture.
    throw std::logic_error("MARSK strips: no output icon \"?\" in the image table");
}

MultiRes auxPlugPicture()
{
    // 18 x 106 in the table, with transparent corners.
    return image(auxPlug);
}

MultiRes mobileCablePicture()
{
    // 36 x 106 in the table, with transparent corners, twice the width of the aux plug.
    return image(mobileCable);
}
} // namespace varnel::component::marsk::stripImages
