#include "ui/pello/PelloImages.h"

#include "app/toolkit/EmbeddedIcons.h"

#include <stdexcept>
#include <string>

namespace varnel::component::pello::images
{
namespace
{
using enum Edge;
using namespace names;

constexpr ImageSpec kSingleImages[] = {
    {header, 773, 50, opaque},
    {logo, 390, 28, opaque},
    {statusBar, 773, 23, opaque},
    {inputsCaption, 332, 31, opaque},
    {outputsCaption, 276, 31, opaque},
    {monitoringCaption, 165, 31, opaque},
    {microphoneStrip, 166, 292, opaque},
    {instrumentStrip, 166, 292, opaque},
    {loopbackStrip, 92, 292, opaque},
    {speakerStrip, 92, 292, opaque},
    {headphoneStrip, 92, 292, opaque},
    {monitorPanel, 165, 292, opaque},
    {microphoneKnob, 92, 94, transparentCorners},
    {instrumentKnob, 92, 94, transparentCorners},
    {balanceKnob, 112, 110, transparentCorners},
    {inputScale, 13, 196, transparentCorners},
    {outputScale, 13, 196, opaque},
    {meterEmpty, 9, 198, opaque},
    {meterLit, 9, 198, opaque},
    {faderTrack, 4, 198, opaque},
    {faderTrackFilled, 4, 198, opaque},
    {faderThumb, 21, 8, transparentCorners},
    {faderThumbPressed, 21, 8, transparentCorners},
    {microphoneIcon, 10, 27, transparentCorners},
    {instrumentIcon, 27, 25, transparentCorners},
    {loopbackIcon, 32, 22, opaque},
    {speakerIcon, 30, 22, opaque},
    {headphoneIcon, 21, 25, opaque},
    {monitorUpper, 28, 24, opaque},
    {monitorLower, 31, 20, opaque},
    {autogainDefault, 19, 21, transparentCorners},
    {autogainHover, 19, 21, transparentCorners},
    {autogainPressed, 20, 22, transparentCorners},
    {customButtonIcon, 15, 15, transparentCorners},
};

constexpr ButtonSpec kButtonSets[] = {
    {settingsButton, 26, 26},
    {autosetupButton, 77, 22},
    {phantomButton, 31, 22},
    {lowCutButton, 31, 22},
    {clipguardButton, 31, 22},
    {styleButton, 43, 22},
    {dspButton, 63, 22},
    {inputMuteButton, 69, 26},
    {outputMuteButton, 55, 26},
    {monitorMicrophoneButton, 23, 22},
    {monitorInstrumentButton, 23, 22},
    {monitorSwitchButton, 55, 26},
};

[[noreturn]] void unknown(const char* what, std::string_view name)
{
    throw std::logic_error(std::string("PELLO page: no ") + what + " \"" + std::string(name) + "\" in the image table");
}

MultiRes load(std::string_view name)
{
    return embeddedImage(name);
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
    return load(specOf(name).name);
}

ButtonImageSet buttonImages(std::string_view base)
{
    for (const auto& set : kButtonSets)
        if (set.base == base)
        {
            const std::string prefix(base);
            return {load(prefix + "-default"), load(prefix + "-pressed"), load(prefix + "-hover"),
                    load(prefix + "-on")};
        }
    unknown("button set", base);
}
} // namespace varnel::component::pello::images
