#pragma once
// The images of the DSP editors, each in a plain and a double resolution
// (resources/artwork/*.svg rendered into resources/embedded/).

#include "app/toolkit/Button.h"
#include "app/toolkit/ImageButtonPictures.h"
#include "app/toolkit/MultiRes.h"

#include <cstdint>
#include <string_view>

namespace varnel::component::pluginImages
{
// What a meter's full bar shows.
enum class MeterFill
{
    level,     // the meter fill of every level meter
    reduction, // orange: gain reduction of the compressor and the ducker
    expansion  // blue: the expander's gain
};

// The power switch of the editors and of the equalizer's bands, 25 x 25:
// grey when off, green when pressed, green in a frame under the mouse and when on.
ButtonImageSet powerButton();

// The knob body of every editor knob, 112 x 112.
MultiRes knob();

// A meter's empty and full bar, 13 x 293.
ImageButtonPictures meter(MeterFill fill);

// The equalizer editor's background, 945 x 593, with the response graph's grid.
MultiRes equalizerBackground();
// The dB scale between the equalizer's In and Out meters, 41 x 303.
MultiRes equalizerMeterScale();
// The icon of an equalizer band type (VRN::Marsk::APIv1::EqualizerFilterType), 30 x 18.
MultiRes equalizerTypeIcon(std::uint8_t filterType);

// The background of the compressor, expander and ducker editors, 945 x 593.
MultiRes dynamicsBackground();
// The scales beside the dynamics editors' meters: 21 x 301 (with tick marks) and 14 x 301.
MultiRes dynamicsScaleLeft();
MultiRes dynamicsScaleRight();
// The threshold slider's handle, 27 x 29.
MultiRes thresholdHandle();

// Every image name above, for the check that all of them load.
std::vector<std::string_view> imageNames();
} // namespace varnel::component::pluginImages
