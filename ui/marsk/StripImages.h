/*
 * Declares the image table of the MARSK strips and the resource name of every image in it. The
 * names namespace holds one constant per image or button set; StripImages.cpp builds its table
 * rows from these constants, and the strips look images up by the same constants, so each name is
 * spelled in one place. image and buttonImages forward to that table, and the output icons and
 * connection pictures come from their own functions.
 */
#pragma once
// Every image of the MARSK page's channel strips (input, common and output strips, the output
// icons, the connection pictures and the stereo link of the inputs), by name in
// resources/embedded, with its logical size.

#include "app/toolkit/ImageTable.h"

namespace varnel::component::marsk::stripImages
{
// Defined constexpr in StripImages.cpp from its single-image and button-set rows.
extern const ImageTable table;

// The table's lookups, as the strips' widgets use them.
inline MultiRes image(std::string_view name)
{
    // Takes a single-image name such as names::gainKnob, which the table lists at 94 x 93.
    return table.image(name);
}

inline ButtonImageSet buttonImages(std::string_view base)
{
    // Takes the base name of a button set such as names::phantomButton; makeStripButton passes
    // each row's images field here.
    return table.buttonImages(base);
}

// The pictures the page hands to the strips.
enum class OutputIcon
{
    // outputIcon maps each enumerator to the names constant of the same stem, loopback1 to
    // loopback1Icon and so on.
    loopback1,
    loopback2,
    loopback3,
    speakers,
    headphone1,
    headphone2,
    mobile,
};
// Throws std::logic_error for a value outside the enumerators.
MultiRes outputIcon(OutputIcon which);
MultiRes auxPlugPicture();     // 18 x 106, the aux strip's connection overlay
MultiRes mobileCablePicture(); // 36 x 106, the mobile strips' connection overlay

namespace names
{
// Input strip.
inline constexpr std::string_view inputPlate = "marsk-input-plate";
// The only input-strip image with transparent corners; the plate, meters, scale and tracks are
// opaque.
inline constexpr std::string_view gainKnob = "marsk-gain-knob";
// The empty and full meters share one size, 21 x 163, as do the three input tracks at 4 x 163.
inline constexpr std::string_view inputMeterEmpty = "marsk-input-meter-empty";
inline constexpr std::string_view inputMeterFull = "marsk-input-meter-full";
inline constexpr std::string_view inputScale = "marsk-input-scale";
// The track, disabled track and filled track share one size within each strip: 4 x 163 here, 4 x
// 185 for the common strip and 4 x 150 for the output strip.
inline constexpr std::string_view inputTrack = "marsk-input-track";
inline constexpr std::string_view inputTrackDisabled = "marsk-input-track-disabled";
inline constexpr std::string_view inputTrackFilled = "marsk-input-track-filled";
// Common strip.
inline constexpr std::string_view commonPlate = "marsk-common-plate";
// Narrower than commonPlate, 157 against 170 pixels, at the same height of 288.
inline constexpr std::string_view commonPlateNarrow = "marsk-common-plate-narrow";
inline constexpr std::string_view commonMeterEmpty = "marsk-common-meter-empty";
inline constexpr std::string_view commonMeterFull = "marsk-common-meter-full";
// One pixel wide and 158 high, the height of the common meters; the output divider likewise
// matches its meters at 150.
inline constexpr std::string_view commonDivider = "marsk-common-divider";
inline constexpr std::string_view commonScale = "marsk-common-scale";
inline constexpr std::string_view commonTrack = "marsk-common-track";
inline constexpr std::string_view commonTrackDisabled = "marsk-common-track-disabled";
inline constexpr std::string_view commonTrackFilled = "marsk-common-track-filled";
// This picture and mobileCable are the connection overlays; the table gives both a height of 106.
inline constexpr std::string_view auxPlug = "marsk-aux-plug";
inline constexpr std::string_view mobileCable = "marsk-mobile-cable";
// Output strip.
inline constexpr std::string_view outputPlate = "marsk-output-plate";
inline constexpr std::string_view outputMeterEmpty = "marsk-output-meter-empty";
inline constexpr std::string_view outputMeterFull = "marsk-output-meter-full";
inline constexpr std::string_view outputDivider = "marsk-output-divider";
inline constexpr std::string_view outputScale = "marsk-output-scale";
inline constexpr std::string_view outputTrack = "marsk-output-track";
inline constexpr std::string_view outputTrackDisabled = "marsk-output-track-disabled";
inline constexpr std::string_view outputTrackFilled = "marsk-output-track-filled";
inline constexpr std::string_view loopback1Icon = "marsk-icon-loopback-1";
inline constexpr std::string_view loopback2Icon = "marsk-icon-loopback-2";
inline constexpr std::string_view loopback3Icon = "marsk-icon-loopback-3";
inline constexpr std::string_view speakersIcon = "marsk-icon-speakers";
inline constexpr std::string_view headphone1Icon = "marsk-icon-headphone-1";
inline constexpr std::string_view headphone2Icon = "marsk-icon-headphone-2";
inline constexpr std::string_view mobileIcon = "marsk-icon-mobile";
// Shared by the faders of all strips.
inline constexpr std::string_view faderThumb = "marsk-fader-thumb";
inline constexpr std::string_view faderThumbDisabled = "marsk-fader-thumb-disabled";

// Button sets.
inline constexpr std::string_view autosetupButton = "marsk-autosetup";
// Button-set names are bases for buttonImages, not single images; the table gives each set its
// size, such as 36 x 25 for phantom, high-pass and phase.
inline constexpr std::string_view phantomButton = "marsk-phantom";
inline constexpr std::string_view highPassButton = "marsk-highpass";
inline constexpr std::string_view phaseButton = "marsk-phase";
inline constexpr std::string_view inputMuteButton = "marsk-input-mute";
inline constexpr std::string_view outputMuteButton = "marsk-output-mute";
inline constexpr std::string_view powerButton = "marsk-power";
inline constexpr std::string_view stageButton = "marsk-stage";
inline constexpr std::string_view mixAButton = "marsk-mix-a";
inline constexpr std::string_view mixBButton = "marsk-mix-b";
// At 13 x 13 the smallest set, and the only one whose table row has false in its last field.
inline constexpr std::string_view linkButton = "marsk-link";
// 40 x 25 in the button-set table.
inline constexpr std::string_view stereoLinkButton = "marsk-stereo-link";
} // namespace names
} // namespace varnel::component::marsk::stripImages
