#pragma once
// The images of the MARSK auto-setup wizard, by name in resources/embedded, with the size the
// pages give them: one background per page (the summary has one per path) and the two states
// of the summary's indicators.

#include "app/toolkit/ImageTable.h"

namespace varnel::component::marsk::autoSetupImages
{
extern const ImageTable table;

// The table's lookup, as the pages use it.
inline MultiRes image(std::string_view name)
{
    return table.image(name);
}

namespace names
{
inline constexpr std::string_view connect = "marsk-autosetup-connect";
inline constexpr std::string_view advancedOrBasic = "marsk-autosetup-advanced-or-basic";
inline constexpr std::string_view singOrTalk = "marsk-autosetup-sing-or-talk";
inline constexpr std::string_view lowCut = "marsk-autosetup-low-cut";
inline constexpr std::string_view soundTest = "marsk-autosetup-sound-test";
inline constexpr std::string_view compressor = "marsk-autosetup-compressor";
inline constexpr std::string_view expander = "marsk-autosetup-expander";
inline constexpr std::string_view ambientNoiseTest = "marsk-autosetup-ambient-noise";
inline constexpr std::string_view summaryAdvanced = "marsk-autosetup-summary-advanced";
inline constexpr std::string_view summaryBasic = "marsk-autosetup-summary-basic";
inline constexpr std::string_view indicatorOff = "marsk-autosetup-indicator-off";
inline constexpr std::string_view indicatorOn = "marsk-autosetup-indicator-on";
} // namespace names
} // namespace varnel::component::marsk::autoSetupImages
