/*
 * Builds the page's one image table from two lists: single images, each a name, a width, a height
 * and an ImageEdge, and button sets, each a base name with one width and height. Every name is a
 * constant from pageImages::names, so a panel's lookup and the table's entry share one spelling.
 * The sizes follow the page layout: the header's 773 by 50 is the page width by the header band,
 * and the strips' 166 or 92 by 292 match the strip columns, whose band is 396 − 50 − 23 − 31 = 292
 * high.
 */
#include "ui/pello/PelloImages.h"

namespace varnel::component::pello::pageImages
{
namespace
{
using enum ImageEdge;
using namespace names;

// clang-format off
constexpr ImageSpec kSingleImages[] = {
    {header,            773, 50,  opaque},
    {logo,              390, 28,  opaque},
    {statusBar,         773, 23,  opaque},
    {inputsCaption,     332, 31,  opaque},
    {outputsCaption,    276, 31,  opaque},
    {monitoringCaption, 165, 31,  opaque},
    {microphoneStrip,   166, 292, opaque},
    {instrumentStrip,   166, 292, opaque},
    {loopbackStrip,     92,  292, opaque},
    {speakerStrip,      92,  292, opaque},
    {headphoneStrip,    92,  292, opaque},
    {monitorPanel,      165, 292, opaque},
    {microphoneKnob,    92,  94,  transparentCorners},
    {instrumentKnob,    92,  94,  transparentCorners},
    {balanceKnob,       112, 110, transparentCorners},
    {inputScale,        13,  196, transparentCorners},
    {outputScale,       13,  196, opaque},
    {meterEmpty,        9,   198, opaque},
    {meterLit,          9,   198, opaque},
    {faderTrack,        4,   198, opaque},
    {faderTrackFilled,  4,   198, opaque},
    {faderThumb,        21,  8,   transparentCorners},
    {faderThumbPressed, 21,  8,   transparentCorners},
    {microphoneIcon,    10,  27,  transparentCorners},
    {instrumentIcon,    27,  25,  transparentCorners},
    {loopbackIcon,      32,  22,  opaque},
    {speakerIcon,       30,  22,  opaque},
    {headphoneIcon,     21,  25,  opaque},
    {monitorUpper,      28,  24,  opaque},
    {monitorLower,      31,  20,  opaque},
    {autogainDefault,   19,  21,  transparentCorners},
    {autogainHover,     19,  21,  transparentCorners},
    {autogainPressed,   20,  22,  transparentCorners},
    {customButtonIcon,  15,  15,  transparentCorners},
};
// clang-format on

// clang-format off
constexpr ButtonSpec kButtonSets[] = {
    {settingsButton,          26, 26},
    {autosetupButton,         77, 22},
    {phantomButton,           31, 22},
    {lowCutButton,            31, 22},
    {clipguardButton,         31, 22},
    {styleButton,             43, 22},
    {dspButton,               63, 22},
    {inputMuteButton,         69, 26},
    {outputMuteButton,        55, 26},
    {monitorMicrophoneButton, 23, 22},
    {monitorInstrumentButton, 23, 22},
    {monitorSwitchButton,     55, 26},
};
// clang-format on
} // namespace

// The one definition of the table the header declares extern. Being constexpr, it is built from
// the two arrays above when compiling, and the panels reach it only through image and
// buttonImages.
constexpr ImageTable table("PELLO page", kSingleImages, kButtonSets);
} // namespace varnel::component::pello::pageImages
