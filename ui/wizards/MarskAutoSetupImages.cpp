#include "ui/wizards/MarskAutoSetupImages.h"

#include "app/toolkit/EmbeddedIcons.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk::autosetup_images
{
namespace
{
using namespace names;

constexpr int pageWidth = 945;
constexpr int pageHeight = 593;
constexpr int indicatorSide = 22;

constexpr ImageSpec kImages[] = {
    {connect, pageWidth, pageHeight},
    {advancedOrBasic, pageWidth, pageHeight},
    {singOrTalk, pageWidth, pageHeight},
    {lowCut, pageWidth, pageHeight},
    {soundTest, pageWidth, pageHeight},
    {compressor, pageWidth, pageHeight},
    {expander, pageWidth, pageHeight},
    {ambientNoiseTest, pageWidth, pageHeight},
    {summaryAdvanced, pageWidth, pageHeight},
    {summaryBasic, pageWidth, pageHeight},
    {indicatorOff, indicatorSide, indicatorSide},
    {indicatorOn, indicatorSide, indicatorSide},
};
} // namespace

std::span<const ImageSpec> images()
{
    return kImages;
}

MultiRes image(std::string_view name)
{
    for (const auto& spec : kImages)
        if (spec.name == name)
            return embeddedImage(spec.name);
    throw std::logic_error("MARSK auto-setup: no image \"" + std::string(name) + "\" in the image table");
}
} // namespace varnel::component::marsk::autosetup_images
