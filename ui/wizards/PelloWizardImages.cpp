#include "ui/wizards/PelloWizardImages.h"

#include "app/toolkit/EmbeddedIcons.h"

#include <stdexcept>
#include <string>

namespace varnel::component::pello::wizardImages
{
namespace
{
using namespace names;

constexpr int pageWidth = 945;
constexpr int pageHeight = 593;
constexpr int checkSide = 23;

constexpr ImageSpec kImages[] = {
    {targetPage, pageWidth, pageHeight},        {phantomPage, pageWidth, pageHeight},
    {lowCutPage, pageWidth, pageHeight},        {soundTestPage, pageWidth, pageHeight},
    {preampPage, pageWidth, pageHeight},        {compressorPage, pageWidth, pageHeight},
    {denoisePage, pageWidth, pageHeight},       {noiseTestPage, pageWidth, pageHeight},
    {clipguardPage, pageWidth, pageHeight},     {summaryMicrophone, pageWidth, pageHeight},
    {summaryInstrument, pageWidth, pageHeight}, {summaryBoth, pageWidth, pageHeight},
    {measurementWindow, pageWidth, pageHeight}, {checkEmpty, checkSide, checkSide},
    {checkTicked, checkSide, checkSide},
};
} // namespace

std::span<const ImageSpec> allImages()
{
    return kImages;
}

MultiRes image(std::string_view name)
{
    for (const auto& spec : kImages)
        if (spec.name == name)
            return embeddedImage(spec.name);
    throw std::logic_error("PELLO wizard: no image \"" + std::string(name) + "\" in the image table");
}
} // namespace varnel::component::pello::wizardImages
