#pragma once
// Every image of the MARSK page itself, its header and its mix panels, by name in
// resources/embedded, with the size the page's layout gives it (the channel strips keep their
// own table). The page asks for these images only through this table, so a test can load all
// of them at both resolutions and hold each against its size here.

#include "app/toolkit/Button.h"
#include "app/toolkit/MultiRes.h"

#include <span>
#include <string_view>

namespace varnel::component::marsk::pageImages
{
// How an image's edges are drawn: backgrounds cover their whole area; buttons and knobs drawn
// over a panel leave their corners transparent.
enum class Edge
{
    opaque,
    transparentCorners,
};

struct ImageSpec
{
    std::string_view name;
    int width;
    int height;
    Edge edge;
};

// A button's four images: "<base>-default", "-pressed", "-hover" and "-on", all of one size.
struct ButtonSpec
{
    std::string_view base;
    int width;
    int height;
};

std::span<const ImageSpec> singleImages();
std::span<const ButtonSpec> buttonImageSets();

// The image of the table, both resolutions. Throws std::logic_error for a name the table does
// not hold, resources::ResourceError when the build lacks the image.
MultiRes image(std::string_view name);

// The four images of a button set of the table.
ButtonImageSet buttonImages(std::string_view base);

// The table's entry of a single image; throws std::logic_error for an unknown name.
const ImageSpec& specOf(std::string_view name);

namespace names
{
inline constexpr std::string_view header = "marsk-header";
inline constexpr std::string_view statusBar = "marsk-status-bar";
inline constexpr std::string_view hardwareInputsCaption = "marsk-caption-hardware-inputs";
inline constexpr std::string_view softwareChannelsCaption = "marsk-caption-software-channels";
inline constexpr std::string_view masterMixesCaption = "marsk-caption-master-mixes";
inline constexpr std::string_view loopbackChannelsCaption = "marsk-caption-loopback-channels";
inline constexpr std::string_view hardwareOutputsCaption = "marsk-caption-hardware-outputs";
inline constexpr std::string_view mixPlate = "marsk-mix-plate";
inline constexpr std::string_view maximizerKnob = "marsk-maximizer-knob";

// Button sets.
inline constexpr std::string_view settingsButton = "marsk-settings";
inline constexpr std::string_view maximizerSwitch = "marsk-maximizer";
} // namespace names
} // namespace varnel::component::marsk::pageImages
