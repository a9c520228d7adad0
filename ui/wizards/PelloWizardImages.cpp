/*
 * Gives each PELLO wizard image name its size and edge kind. The page backgrounds and the
 * measurement window share the 945×593 page size. The two check marks are 23-pixel squares with
 * transparent corners.
 */
#include "ui/wizards/PelloWizardImages.h"

namespace varnel::component::pello::wizardImages
{
namespace
{
using enum ImageEdge;
using namespace names;

// Same size as the measurement component, so its background draws at one to one.
constexpr int pageWidth = 945;
constexpr int pageHeight = 593;
// Matches the check marks placed in the summary rows.
constexpr int checkSide = 23;

// clang-format off
constexpr ImageSpec kImages[] = {
    {targetPage,        pageWidth, pageHeight, opaque},
    {phantomPage,       pageWidth, pageHeight, opaque},
    {lowCutPage,        pageWidth, pageHeight, opaque},
    {soundTestPage,     pageWidth, pageHeight, opaque},
    {preampPage,        pageWidth, pageHeight, opaque},
    {compressorPage,    pageWidth, pageHeight, opaque},
    {denoisePage,       pageWidth, pageHeight, opaque},
    {noiseTestPage,     pageWidth, pageHeight, opaque},
    {clipguardPage,     pageWidth, pageHeight, opaque},
    {summaryMicrophone, pageWidth, pageHeight, opaque},
    {summaryInstrument, pageWidth, pageHeight, opaque},
    {summaryBoth,       pageWidth, pageHeight, opaque},
    {measurementWindow, pageWidth, pageHeight, opaque},
    {checkEmpty,        checkSide, checkSide,  transparentCorners},
    {checkTicked,       checkSide, checkSide,  transparentCorners},
};
// clang-format on
} // namespace

// Built as a constant expression from kImages under the name "PELLO wizard".
constexpr ImageTable table("PELLO wizard", kImages);
} // namespace varnel::component::pello::wizardImages
