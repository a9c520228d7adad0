#include "ui/marsk/PageImages.h"

#include "app/toolkit/EmbeddedIcons.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk::pageImages
{
namespace
{
using enum Edge;
using namespace names;

constexpr ImageSpec kSingleImages[] = {
    {header, 1100, 68, opaque},
    {statusBar, 1100, 24, opaque},
    {hardwareInputsCaption, 590, 31, opaque},
    {softwareChannelsCaption, 510, 31, opaque},
    {masterMixesCaption, 314, 31, opaque},
    {loopbackChannelsCaption, 306, 31, opaque},
    {hardwareOutputsCaption, 408, 31, opaque},
    {mixPlate, 157, 288, opaque},
    {maximizerKnob, 112, 111, transparentCorners},
};

constexpr ButtonSpec kButtonSets[] = {
    {settingsButton, 26, 26},
    {maximizerSwitch, 139, 21},
};

[[noreturn]] void unknown(const char* what, std::string_view name)
{
    throw std::logic_error(std::string("MARSK page: no ") + what + " \"" + std::string(name) + "\" in the image table");
}
} // namespace

std::span<const ImageSpec> singleImages()
{
    return kSingleImages;
}

std::span<const ButtonSpec> buttonImageSets()
{
    return kButtonSets;
}

const ImageSpec& specOf(std::string_view name)
{
    for (const auto& spec : kSingleImages)
        if (spec.name == name)
            return spec;
    unknown("image", name);
}

MultiRes image(std::string_view name)
{
    return embeddedImage(specOf(name).name);
}

ButtonImageSet buttonImages(std::string_view base)
{
    for (const auto& set : kButtonSets)
        if (set.base == base)
        {
            const std::string prefix(base);
            return {embeddedImage(prefix + "-default"), embeddedImage(prefix + "-pressed"),
                    embeddedImage(prefix + "-hover"), embeddedImage(prefix + "-on")};
        }
    unknown("button set", base);
}
} // namespace varnel::component::marsk::pageImages
