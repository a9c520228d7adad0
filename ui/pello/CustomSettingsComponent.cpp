/*
 * Builds the custom-button section from two constant tables: eight action rows, each a label and a
 * round radio button, and four bullet notes placed after the two Toggle rows. Every radio is bound
 * to the same CustomButton leaf with its own action value. The constructor validates the tables
 * once. resized keeps the fixed row positions and fits the widths to the section.
 */
#include "ui/pello/CustomSettingsComponent.h"

#include "app/Glyphs.h"
#include "model/StateIds.h"
#include "ui/pello/SettingsWidgets.h"
#include "app/toolkit/WidgetTableCheck.h"

namespace varnel::component::pello
{
namespace
{
using enum VRN::Pello::APIv1::CustomButtonShortPress;

constexpr int customSectionWidth = 400;
constexpr int customSectionHeight = 200;
constexpr int customMargin = 20;
constexpr int rowHeight = 25;
constexpr int radioSize = 26;
constexpr int noteIndent = 15;
constexpr int noteHeight = 15;

// clang-format off
const CustomButtonRow kRows[] = {
    {"Show KORVANE",                    ShowApplication,                      0},
    {"Toggle mic preamp styles",        ToggleMicPreampStyle,                 25},
    {"Toggle instrument preamp styles", ToggleInstrumentPreampStyle,          50},
    {"Toggle",                          ToggleHeadphoneSpeakerMute,           75},
    {"Toggle",                          ToggleHeadphoneMicrophoneSpeakerMute, 125},
    {"Dim outputs",                     DimOutputs,                           175},
    {"Mono/stereo outputs",             MonoStereoOutputs,                    200},
    {"Toggle brightness settings",      ToggleBrightness,                     225},
};
// clang-format on

// clang-format off
const CustomButtonNote kNotes[] = {
    {"  mute headphone, unmute speakers",                95},
    {"  unmute headphone, mute speakers",                110},
    {"  mute headphone and microphone, unmute speakers", 145},
    {"  unmute headphone and microphone, mute speakers", 160},
};
// clang-format on

static_assert(std::size(kRows) == CustomSettingsComponent::actionCount);
// Both tables must match the header's array sizes, so the constructor's loops over the arrays stay
// inside the tables.
static_assert(std::size(kNotes) == CustomSettingsComponent::noteCount);

// Once: every action offered once; rows and the notes between them from the top down (a note
// starts inside the row above it, under the row's text).
void checkCustomTables()
{
    static const bool checked = [] {
        // 250 is the last row's bottom: 225 plus the 25-pixel row height.
        WidgetTableCheck check("PELLO custom button settings", customSectionWidth, 250);
        // Starting at -1 lets the first row, at y 0, pass the strictly-below test.
        int previousY = -1;
        std::size_t note = 0;
        for (std::size_t i = 0; i < std::size(kRows); ++i)
        {
            const auto& row = kRows[i];
            // Each row is compared with every row above it, so a duplicate action is caught at its
            // second occurrence.
            for (std::size_t j = 0; j < i; ++j)
                check.require(row.label, kRows[j].action != row.action, "action offered twice");
            // Notes above the current row are checked first. Before the row at 125, notes 95 and
            // 110 must each lie below the previous position 75, and then 125 must exceed 110.
            for (; note < std::size(kNotes) && kNotes[note].y < row.y; ++note)
            {
                check.require(kNotes[note].text, kNotes[note].y > previousY, "out of the order from the top");
                previousY = kNotes[note].y;
            }
            check.require(row.label, row.y > previousY, "out of the order from the top");
            check.inside(row.label, {0, row.y, customSectionWidth, rowHeight});
            previousY = row.y;
        }
        // Every note must have been taken before some row, so none may sit below the last row at
        // 225.
        check.require("notes", note == std::size(kNotes), "a note below the last row");
        return true;
    }();
    (void)checked;
}
} // namespace

std::span<const CustomButtonRow> customButtonRows()
{
    return kRows;
}

std::span<const CustomButtonNote> customButtonNotes()
{
    return kNotes;
}

CustomSettingsComponent::CustomSettingsComponent(DeviceRoot* page) : DeviceRootReferrer(page)
{
    checkCustomTables();
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        labels[i] = std::make_unique<juce::Label>();
        styleSettingsLabel(*labels[i], kRows[i].label);
        // All eight radios share the one path; only the action value differs between them.
        radios[i] = std::make_unique<EnumCircleRadioButton<CustomButtonAction>>(
            ref::PropertyPathList(tree::ids::CustomButton), kRows[i].action);
        addAndMakeVisible(*labels[i]);
        addAndMakeVisible(*radios[i]);
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        notes[i] = std::make_unique<juce::Label>();
        styleSettingsLabel(*notes[i], kNotes[i].text);
        // Replaces the text that styleSettingsLabel set with a bullet before the translated note;
        // the call above still supplies the font, colour and border.
        notes[i]->setText(juce::String(glyphs::bullet) + juce::translate(kNotes[i].text), juce::dontSendNotification);
        addAndMakeVisible(*notes[i]);
    }
    setSize(customSectionWidth, customSectionHeight);
}

void CustomSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void CustomSettingsComponent::resized()
{
    // At 400 wide, a is 360, the radio column 26, and the labels get b = 334, so the radios sit at
    // x 20 + 334 = 354.
    const int a = juce::jmax(getWidth() - 2 * customMargin, 0);
    const int radioColumn = juce::jmin(a, radioSize);
    const int b = a - radioColumn;
    // When a is under radioSize, the column shrinks and the offset goes negative, centring the
    // full-size radio on the column: a = 20 gives x 17.
    const int radioX = customMargin + b + (radioColumn - radioSize) / 2;
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        labels[i]->setBounds(customMargin, kRows[i].y, b, rowHeight);
        radios[i]->setBounds(radioX, kRows[i].y, radioSize, radioSize);
    }
    // The indent is capped at the available width, so note widths never go negative.
    const int indent = juce::jmin(a, noteIndent);
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i]->setBounds(customMargin + indent, kNotes[i].y, a - indent, noteHeight);
}
} // namespace varnel::component::pello
