/*
 * Maps the DSP editors' image roles to resource names and loads each image through
 * resources::image. Meter fills and equalizer filter types are resolved to names through small
 * lookup helpers. imageNames lists every name these functions can request, for a load check.
 */
#include "ui/plugins/PluginArtwork.h"

#include "device/marsk/MarskApiV1.h"
#include "resources/Resources.h"

#include <array>
#include <utility>

namespace varnel::component::plugin_artwork
{
namespace
{
using FilterType = VRN::Marsk::APIv1::EqualizerFilterType;

// Pairs each filter type with its icon name. The same table serves both lookup and enumeration, so
// adding a type here covers both.
constexpr std::array<std::pair<FilterType, std::string_view>, 6> typeIcons{{
    {FilterType::HighPass, "equalizer-type-low-cut"},
    {FilterType::LowShelf, "equalizer-type-low-shelf"},
    {FilterType::Peak, "equalizer-type-peak"},
    {FilterType::Notch, "equalizer-type-notch"},
    {FilterType::HighShelf, "equalizer-type-high-shelf"},
    {FilterType::LowPass, "equalizer-type-high-cut"},
}};

constexpr std::string_view meterEmpty = "plugin-meter-empty";

// Level, and any value outside the enum, falls through to the level bar's name.
std::string_view meterFull(MeterFill fill)
{
    switch (fill)
    {
        case MeterFill::reduction: return "plugin-meter-orange";
        case MeterFill::expansion: return "plugin-meter-blue";
        case MeterFill::level: break;
    }
    return "plugin-meter-level";
}
} // namespace

ButtonImageSet powerButton()
{
    return {resources::image("plugin-power-default"), resources::image("plugin-power-pressed"),
            resources::image("plugin-power-hover"), resources::image("plugin-power-on")};
}

MultiRes knob()
{
    return resources::image("plugin-knob");
}

ImageButtonPictures meter(MeterFill fill)
{
    // The empty bar name is shared by every fill; only the full bar differs.
    return {resources::image(meterEmpty), resources::image(meterFull(fill))};
}

MultiRes equalizerBackground()
{
    return resources::image("equalizer-background");
}

MultiRes equalizerMeterScale()
{
    return resources::image("equalizer-meter-scale");
}

MultiRes equalizerTypeIcon(std::uint8_t filterType)
{
    // Linear search over the six entries. A value matching no type returns an empty MultiRes
    // rather than failing.
    for (const auto& [type, name] : typeIcons)
        if (static_cast<std::uint8_t>(type) == filterType)
            return resources::image(name);
    return {};
}

MultiRes dynamicsBackground()
{
    return resources::image("dynamics-background");
}

MultiRes dynamicsScaleLeft()
{
    return resources::image("dynamics-scale-left");
}

MultiRes dynamicsScaleRight()
{
    return resources::image("dynamics-scale-right");
}

MultiRes thresholdHandle()
{
    return resources::image("dynamics-threshold-handle");
}

std::vector<std::string_view> imageNames()
{
    // 12 fixed names. The meter fills and type icons below bring the list to 21.
    std::vector<std::string_view> names{"plugin-power-default", "plugin-power-pressed",  "plugin-power-hover",
                                        "plugin-power-on",      "plugin-knob",           meterEmpty,
                                        "equalizer-background", "equalizer-meter-scale", "dynamics-background",
                                        "dynamics-scale-left",  "dynamics-scale-right",  "dynamics-threshold-handle"};
    // Taken through meterFull so the names cannot drift from what meter() requests.
    for (auto fill : {MeterFill::level, MeterFill::reduction, MeterFill::expansion})
        names.push_back(meterFull(fill));
    for (const auto& entry : typeIcons)
        names.push_back(entry.second);
    return names;
}
} // namespace varnel::component::plugin_artwork
