/*
 * Computes the compressor's makeup gain and converts between a mix volume and a maximizer
 * threshold, working on DSP payloads the caller passes in. Values are read from the copy given as
 * current or source, and writes go only to the pending DSP and settings payloads.
 */
#include "device/marsk/MarskDspApiV1.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VRN::Marsk
{

std::uint16_t computeAutoMakeupGain(double ratio, double thresholdDb)
{
    // A threshold of -3 dB returns 0. At exactly -6 dB the formula below gives at most 0, which is
    // also limited to 0.
    if (thresholdDb > -6.0)
        return 0;
    // Worked: ratio 4 and threshold -24 dB give -6 + 0.75 × 24 = 12 dB, which is 3072 counts of
    // 1/256 dB. A ratio at or below 1 gives -6 dB, which ends at 0.
    const double makeupDb = -6.0 - (1.0 - 1.0 / std::max(ratio, 1.0)) * thresholdDb;
    // Written so that a NaN also ends at 0 rather than in the conversion below.
    const double limited = makeupDb > 0.0 ? std::min(makeupDb, 60.0) : 0.0;
    return static_cast<std::uint16_t>(limited * kCountsPerDb);
}

namespace APIv1
{

namespace
{
constexpr double kMixVolumeRangeDb = 20.0;
} // namespace

double getMixVolume(const iface_dsp_tweaking_t& current, Mix mix)
{
    const int differenceCount =
        int(dsp::mtweak_targetdb(mix).field.load(current)) - dsp::mtweak_thrdb(mix).field.load(current);
    // Worked: target -1 dB and threshold -11 dB are 10 dB apart, which reads as volume 5. A
    // threshold above the target reads 0.
    const double differenceDb = std::clamp(differenceCount / kCountsPerDb, 0.0, kMixVolumeRangeDb);
    return differenceDb * kMaxMixVolume / kMixVolumeRangeDb;
}

void setMixVolume(const iface_dsp_tweaking_t& current, iface_dsp_tweaking_t& pendingDsp,
                  iface_settings_t& pendingSettings, Mix mix, double volume)
{
    if (!(volume >= 0.0 && volume <= kMaxMixVolume)) // also rejects NaN
        return;
    const auto maximizer = settings::dsp_maximizer(mix);
    if (volume == 0.0)
        maximizer.set(pendingSettings, false);
    // Worked: volume 5 gives 5 × 20 / 10 × 256 = 2560 counts below the current target.
    const int distanceCount = static_cast<int>(std::trunc(volume * kMixVolumeRangeDb / kMaxMixVolume * kCountsPerDb));
    const int threshold =
        std::clamp(int(dsp::mtweak_targetdb(mix).field.load(current)) - distanceCount,
                   int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max()));
    dsp::mtweak_thrdb(mix).field.store(pendingDsp, static_cast<std::int16_t>(threshold));
    if (volume > 0.0)
        maximizer.set(pendingSettings, true);
}

bool isMixVolumeChanged(const iface_dsp_tweaking_t& current, const iface_dsp_tweaking_t& previous, Mix mix)
{
    return dsp::mtweak_thrdb(mix).isChanged(current, previous)
           || dsp::mtweak_targetdb(mix).isChanged(current, previous);
}

void applyAutoMakeup(const iface_dsp_tweaking_t& source, iface_dsp_tweaking_t& pending, int input)
{
    // Both values come from the same copy, so the makeup always matches one consistent ratio and
    // threshold pair.
    const double ratio = dsp::ctweak_ratio(input).get(source);
    const double threshold = dsp::ctweak_thrdb(input).get(source);
    dsp::ctweak_makeupdb(input).field.store(pending,
                                            static_cast<std::int16_t>(computeAutoMakeupGain(ratio, threshold)));
}

} // namespace APIv1
} // namespace VRN::Marsk
