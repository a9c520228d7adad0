#pragma once
// Every image of the PELLO's auto-setup wizard and measurement windows, by name in
// resources/embedded, with its size.

#include "app/toolkit/ImageTable.h"

namespace varnel::component::pello::wizardImages
{
extern const ImageTable table;

// The table's lookup, as the screens use it.
inline MultiRes image(std::string_view name)
{
    return table.image(name);
}

namespace names
{
// The wizard's pages, 945 x 593.
inline constexpr std::string_view targetPage = "pello-wizard-target";
inline constexpr std::string_view phantomPage = "pello-wizard-phantom";
inline constexpr std::string_view lowCutPage = "pello-wizard-lowcut";
inline constexpr std::string_view soundTestPage = "pello-wizard-sound-test";
inline constexpr std::string_view preampPage = "pello-wizard-preamp";
inline constexpr std::string_view compressorPage = "pello-wizard-compressor";
inline constexpr std::string_view denoisePage = "pello-wizard-denoise";
inline constexpr std::string_view noiseTestPage = "pello-wizard-noise-test";
inline constexpr std::string_view clipguardPage = "pello-wizard-clipguard";
inline constexpr std::string_view summaryMicrophone = "pello-wizard-summary-microphone";
inline constexpr std::string_view summaryInstrument = "pello-wizard-summary-instrument";
inline constexpr std::string_view summaryBoth = "pello-wizard-summary-both";
// The stand-alone auto-gain and denoise windows, 945 x 593.
inline constexpr std::string_view measurementWindow = "pello-measurement-window";
// The summary's check marks, 23 x 23.
inline constexpr std::string_view checkEmpty = "pello-wizard-check-default";
inline constexpr std::string_view checkTicked = "pello-wizard-check-on";
} // namespace names
} // namespace varnel::component::pello::wizardImages
