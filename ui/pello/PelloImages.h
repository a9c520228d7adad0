/*
 * Declares the PELLO page's image table and two inline lookups that forward to it: image takes a
 * single picture's name, buttonImages a button set's base name. The names namespace holds each of
 * those names as a string_view constant. PelloImages.cpp builds the table from these same
 * constants, so adding an image means a constant here and a row there.
 */
#pragma once
// Every image of the PELLO page, by name in resources/embedded, with the size the page's layout
// gives it.

#include "app/toolkit/ImageTable.h"

namespace varnel::component::pello::pageImages
{
// Defined as a constexpr object in PelloImages.cpp; this declaration lets every panel share it.
extern const ImageTable table;

// The table's lookups, as the panels' widgets use them.
inline MultiRes image(std::string_view name)
{
    // Passes the name on unchanged; the answer comes from the table's row for that name.
    return table.image(name);
}

// Takes a button-set base name from the second group below, not a single image's name.
inline ButtonImageSet buttonImages(std::string_view base)
{
    // Passes the base on unchanged to the table's button-set lookup.
    return table.buttonImages(base);
}

// Names of the images and button sets the panels use.
namespace names
{
// Single-image names: each of the 34 below has one row in kSingleImages giving its size and edge.
inline constexpr std::string_view header = "pello-header";
inline constexpr std::string_view logo = "pello-logo";
inline constexpr std::string_view statusBar = "pello-status-bar";
inline constexpr std::string_view inputsCaption = "pello-caption-inputs";
inline constexpr std::string_view outputsCaption = "pello-caption-outputs";
inline constexpr std::string_view monitoringCaption = "pello-caption-monitoring";
// The two input strips are 166 wide and the three output strips 92, all 292 high, matching the
// strip columns of the layout.
inline constexpr std::string_view microphoneStrip = "pello-input-microphone";
inline constexpr std::string_view instrumentStrip = "pello-input-instrument";
inline constexpr std::string_view loopbackStrip = "pello-output-loopback";
inline constexpr std::string_view speakerStrip = "pello-output-speaker";
inline constexpr std::string_view headphoneStrip = "pello-output-headphone";
inline constexpr std::string_view monitorPanel = "pello-monitor";
// Both gain knobs are 92 by 94 and the balance knob 112 by 110, each with transparent corners.
inline constexpr std::string_view microphoneKnob = "pello-gain-knob-microphone";
inline constexpr std::string_view instrumentKnob = "pello-gain-knob-instrument";
inline constexpr std::string_view balanceKnob = "pello-balance-knob";
inline constexpr std::string_view inputScale = "pello-input-scale";
inline constexpr std::string_view outputScale = "pello-output-scale";
// The empty and lit meter images have the same 9 by 198 size in the table.
inline constexpr std::string_view meterEmpty = "pello-meter-empty";
inline constexpr std::string_view meterLit = "pello-meter-lit";
inline constexpr std::string_view faderTrack = "pello-fader-track";
inline constexpr std::string_view faderTrackFilled = "pello-fader-track-filled";
// Both thumb images are 21 by 8 with transparent corners.
inline constexpr std::string_view faderThumb = "pello-fader-thumb";
inline constexpr std::string_view faderThumbPressed = "pello-fader-thumb-pressed";
inline constexpr std::string_view microphoneIcon = "pello-icon-microphone";
inline constexpr std::string_view instrumentIcon = "pello-icon-instrument";
inline constexpr std::string_view loopbackIcon = "pello-icon-loopback";
inline constexpr std::string_view speakerIcon = "pello-icon-speaker";
inline constexpr std::string_view headphoneIcon = "pello-icon-headphone";
inline constexpr std::string_view monitorUpper = "pello-monitor-upper";
inline constexpr std::string_view monitorLower = "pello-monitor-lower";
// The pressed image is 20 by 22, one pixel larger each way than the default and hover images at 19
// by 21.
inline constexpr std::string_view autogainDefault = "pello-autogain-default";
inline constexpr std::string_view autogainHover = "pello-autogain-hover";
inline constexpr std::string_view autogainPressed = "pello-autogain-pressed";
inline constexpr std::string_view customButtonIcon = "pello-custom-button-icon"; // settings section header

// Button sets.
inline constexpr std::string_view settingsButton = "pello-settings";
// Button-set names are base names for buttonImages; with the settings set above there are 12, each
// with one row in kButtonSets.
inline constexpr std::string_view autosetupButton = "pello-autosetup";
inline constexpr std::string_view phantomButton = "pello-phantom";
inline constexpr std::string_view lowCutButton = "pello-lowcut";
inline constexpr std::string_view clipguardButton = "pello-clipguard";
inline constexpr std::string_view styleButton = "pello-style";
inline constexpr std::string_view dspButton = "pello-dsp";
// The input mute set is 69 by 26, the output mute set 55 by 26.
inline constexpr std::string_view inputMuteButton = "pello-input-mute";
inline constexpr std::string_view outputMuteButton = "pello-output-mute";
inline constexpr std::string_view monitorMicrophoneButton = "pello-monitor-microphone";
inline constexpr std::string_view monitorInstrumentButton = "pello-monitor-instrument";
inline constexpr std::string_view monitorSwitchButton = "pello-monitor-switch";
} // namespace names
} // namespace varnel::component::pello::pageImages
