#include "device/Encoding.h"

#include <cmath>

namespace VRN
{

std::optional<std::int16_t> countFromDb(double dB, std::int16_t minCount, std::int16_t maxCount)
{
    if (!std::isfinite(dB))
        return std::nullopt;
    // The product of a finite double and 256 may overflow to infinity; the limits below still
    // order it correctly, and only an in-range value is ever converted to an integer.
    const double count = std::trunc(dB * kCountsPerDb);
    if (count <= minCount)
        return minCount;
    if (count >= maxCount)
        return maxCount;
    return static_cast<std::int16_t>(count);
}

} // namespace VRN
