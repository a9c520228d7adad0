#pragma once
// Every image of the MARSK page itself, its header and its mix panels, by name in
// resources/embedded, with the size the page's layout gives it (the channel strips keep their
// own table).

#include "app/toolkit/ImageTable.h"

namespace varnel::component::marsk::pageImages
{
extern const ImageTable table;

// The table's lookups, as the page's widgets use them.
inline MultiRes image(std::string_view name)
{
    return table.image(name);
}

inline ButtonImageSet buttonImages(std::string_view base)
{
    return table.buttonImages(base);
}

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
