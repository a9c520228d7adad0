/*
 * Supplies the DSP editors' images from the embedded image set, one function per image role. Meter
 * fills and equalizer filter types are turned into image names by two local lookups. imageNames
 * gathers every name any of these functions can request, so a check can load them all.
 */
#include "ui/plugins/PluginImages.h"

#include "device/marsk/MarskApiV1.h"
#include "app/toolkit/EmbeddedIcons.h"

#include <array>
#include <utility>

namespace varnel::component::pluginImages
{
namespace
{
using FilterType = VRN::Marsk::APIv1::EqualizerFilterType;

// Pairs each equalizer filter type with its icon name. equalizerTypeIcon and imageNames both read
// this one table.
constexpr std::array<std::pair<FilterType, std::string_view>, 6> typeIcons{{
    {FilterType::HighPass, "equalizer-type-low-cut"},
    {FilterType::LowShelf, "equalizer-type-low-shelf"},
    {FilterType::Peak, "equalizer-type-peak"},
    {FilterType::Notch, "equalizer-type-notch"},
    {FilterType::HighShelf, "equalizer-type-high-shelf"},
    {FilterType::LowPass, "equalizer-type-high-cut"},
}};

constexpr std::string_view meterEmpty = "plugin-meter-empty";

// Level, and any out-of-range value, maps to the level bar.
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
    return {embeddedImage("plugin-power-default"), embeddedImage("plugin-power-pressed"),
            embeddedImage("plugin-power-hover"), embeddedImage("plugin-power-on")};
}

MultiRes knob()
{
    return embeddedImage("plugin-knob");
}

ImageButtonPictures meter(MeterFill fill)
{
    // Only the full bar depends on the fill; the empty bar is common.
    return {embeddedImage(meterEmpty), embeddedImage(meterFull(fill))};
}

MultiRes equalizerBackground()
{
    return embeddedImage("equalizer-background");
}

MultiRes equalizerMeterScale()
{
    return embeddedImage("equalizer-meter-scale");
}

MultiRes equalizerTypeIcon(std::uint8_t filterType)
{
    // Compares each table entry's numeric value with the raw byte. An unmatched byte yields an
    // empty MultiRes.
    for (const auto& [type, name] : typeIcons)
        if (static_cast<std::uint8_t>(type) == filterType)
            return embeddedImage(name);
    return {};
}

MultiRes dynamicsBackground()
{
    return embeddedImage("dynamics-background");
}

MultiRes dynamicsScaleLeft()
{
    return embeddedImage("dynamics-scale-left");
}

MultiRes dynamicsScaleRight()
{
    return embeddedImage("dynamics-scale-right");
}

MultiRes thresholdHandle()
{
    return embeddedImage("dynamics-threshold-handle");
}

std::vector<std::string_view> imageNames()
{
    // The 12 fixed names; the loops add 3 meter fills and 6 type icons, 21 names in all.
    std::vector<std::string_view> names{"plugin-power-default", "plugin-power-pressed",  "plugin-power-hover",
                                        "plugin-power-on",      "plugin-knob",           meterEmpty,
                                        "equalizer-background", "equalizer-meter-scale", "dynamics-background",
                                        "dynamics-scale-left",  "dynamics-scale-right",  "dynamics-threshold-handle"};
    // Taken through meterFull, so this list matches exactly what meter() loads.
    for (auto fill : {MeterFill::level, MeterFill::reduction, MeterFill::expansion})
        names.push_back(meterFull(fill));
    for (const auto& entry : typeIcons)
        names.push_back(entry.second);
    return names;
}
} // namespace varnel::component::pluginImages
