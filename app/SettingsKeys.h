#pragma once
// Names of the settings in the user's settings file. A key is a section, a
// full stop and a name (see settingsKey).

namespace varnel::keys
{
inline constexpr const char* general = "general";
inline constexpr const char* automaticUpdates = "automaticUpdates";
inline constexpr const char* dataAnalytics = "dataAnalytics";
inline constexpr const char* showTooltips = "showTooltips";
inline constexpr const char* onboardingDidNotRunYet = "onboardingDidNotRunYet";
inline constexpr const char* channelNames = "ChannelNames";
} // namespace varnel::keys

// The value each boolean setting of the section "general" has while the
// settings file does not hold it. Every reader uses these, so a missing key
// means the same thing on every screen.
namespace varnel::defaults
{
inline constexpr bool automaticUpdates = true;
inline constexpr bool dataAnalytics = true;
inline constexpr bool showTooltips = true;
inline constexpr bool onboardingDidNotRunYet = true;
} // namespace varnel::defaults
