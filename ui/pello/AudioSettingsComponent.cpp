/*
 * Builds the PELLO audio section from three constant tables: two combo boxes, six switches and
 * four note lines, each at the fixed y its row gives. The constructor validates the tables once
 * and creates one label and widget per row, with switches indexed by their enum. It then sets the
 * macOS streaming switch from the page's device mode. resized fits the widths between the margins
 * and keeps the fixed rows.
 */
#include "ui/pello/AudioSettingsComponent.h"

#include "app/toolkit/OptionTables.h"
#include "model/StateIds.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/SettingsWidgets.h"
#include "app/toolkit/WidgetTableCheck.h"

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;
using VRN::Pello::PelloDeviceMode;

// The section's nominal size; the concertina gives it its own.
constexpr int sectionWidth = 400;
constexpr int sectionHeight = 200;
// Where the content ends (its last note line); the section is taller in the window.
constexpr int contentBottom = 306;
constexpr int margin = 20;
constexpr int labelColumn = 260; // the combo boxes' labels, at most
// Both combo arrays in the header hold two widgets. checkTables requires the combo table to have
// this many rows, and the constructor and resized loop to this count.
constexpr int comboCount = 2;

// clang-format off
const AudioSwitchRow kSwitchRows[] = {
    {AudioSwitch::gainLock,               "Gain lock",                              &ids::ExternalGainControl,    101, 15},
    {AudioSwitch::mixToSpeakers,          "Input/playback mix applies to speakers", &ids::MixToSpeakers,          141, 15},
    {AudioSwitch::highImpedanceHeadphone, "High impedance headphone mode",          &ids::HighImpedanceHeadphone, 161, 30},
    {AudioSwitch::highVolumeSpeaker,      "High volume speaker mode",               &ids::HighVolumeSpeaker,      191, 25},
    {AudioSwitch::mobileStreaming,        "Mobile streaming mode",                  &ids::MobileStreaming,        221, 15},
    {AudioSwitch::macosStreaming,         "macOS streaming mode",                   nullptr,                      261, 15},
};
// clang-format on

// clang-format off
const AudioComboRow kComboRows[] = {
    {"Map native volume controls to:", &ids::MasterSliderMap, 0},
    {"Buffer size:",                   &ids::BufferSize,      44},
};
// clang-format on

// clang-format off
const AudioNoteRow kNoteRows[] = {
    {"(Blocks external software from changing your gain)",    116},
    {"(Microphone and instrument mix to software input 1/2)", 236},
    {"(Send loopback to software input 1/2, microphone and",  276},
    {"instrument to software input 3/4)",                     291},
};
// clang-format on

// Once: switches in the order of their list, each row below the previous one and inside the
// content, only the macOS streaming switch unbound.
void checkTables()
{
    // A function-local static runs the lambda once per run, on the first section built; later
    // constructions skip the checks.
    static const bool checked = [] {
        WidgetTableCheck check("PELLO audio settings", sectionWidth, contentBottom);
        int previousBottom = 0;
        for (std::size_t i = 0; i < std::size(kSwitchRows); ++i)
        {
            const auto& row = kSwitchRows[i];
            // The row's enum value must equal its list position, since the widget arrays are
            // indexed by the enum; gainLock is 0 and first.
            check.inOrder(row.label, static_cast<std::size_t>(row.which), i);
            // Each row must start at or below the previous row's bottom: gainLock ends at 101 + 15
            // = 116, and the next row starts at 141.
            check.require(row.label, row.y >= previousBottom, "row overlaps the one above");
            check.inside(row.label, {0, row.y, sectionWidth, row.height});
            // Whether the row has a property is checked against whether it is any switch but macOS
            // streaming.
            check.boundIff(row.label, row.property != nullptr, row.which != AudioSwitch::macosStreaming);
            previousBottom = row.y + row.height;
        }
        // Notes are checked only to fit a 15-pixel line in the content; the last, at 291, ends
        // exactly at contentBottom 306.
        for (const auto& note : kNoteRows)
            check.inside(note.text, {0, note.y, sectionWidth, 15});
        check.require("combo boxes", std::size(kComboRows) == comboCount, "two combo boxes");
        return true;
    }();
    (void)checked;
}

std::unique_ptr<juce::Label> makeLabel(const char* text, palette::ColourId colour)
{
    auto label = std::make_unique<juce::Label>();
    styleSettingsLabel(*label, text, colour);
    return label;
}

// Four lines, each translated on its own and joined with newlines; only the first depends on the
// requested mode.
juce::String restartMessage(PelloDeviceMode requested)
{
    const char* first = requested == PelloDeviceMode::macosStreaming ? "Turning on macOS streaming mode"
                                                                     : "Turning off macOS streaming mode";
    return juce::translate(first) + "\n" + juce::translate("will restart your VARNEL USB device.") + "\n"
           + juce::translate("All current settings will be preserved.") + "\n"
           + juce::translate("Do you want to continue?");
}
} // namespace

std::span<const AudioSwitchRow> audioSwitchRows()
{
    return kSwitchRows;
}

std::span<const AudioComboRow> audioComboRows()
{
    return kComboRows;
}

std::span<const AudioNoteRow> audioNoteRows()
{
    return kNoteRows;
}

AudioSettingsComponent::AudioSettingsComponent(DeviceRoot* page) : DeviceRootReferrer(page)
{
    checkTables();
    // Same order as kComboRows, so combos[0] is the volume map box and combos[1] the buffer size
    // box that the getters return.
    const OptionList* options[comboCount] = {&volumeControlOptions(), &bufferSizeOptions()};
    for (std::size_t i = 0; i < comboCount; ++i)
    {
        comboLabels[i] = makeLabel(kComboRows[i].label, palette::standardText);
        combos[i] = std::make_unique<ComboBox>(ref::PropertyPathList(*kComboRows[i].property), *options[i], false);
        addAndMakeVisible(*comboLabels[i]);
        addAndMakeVisible(*combos[i]);
    }
    for (const auto& row : kSwitchRows)
    {
        // Widgets go to the slot of the row's enum, which the checks keep equal to its list
        // position.
        const auto i = static_cast<std::size_t>(row.which);
        switchLabels[i] = makeLabel(row.label, palette::standardText);
        // An empty path list leaves the macOS streaming switch bound to nothing.
        switches[i] = std::make_unique<CapsuleToggleButton>(
            row.property != nullptr ? ref::PropertyPathList(*row.property) : ref::PropertyPathList());
        addAndMakeVisible(*switchLabels[i]);
        addAndMakeVisible(*switches[i]);
    }
    // notes has four slots, as kNoteRows has four rows; the loop reads the table by the array's
    // index.
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        notes[i] = makeLabel(kNoteRows[i].text, palette::descriptionText);
        addAndMakeVisible(*notes[i]);
    }

    auto* pello = getDeviceRootAs<PelloComponent>();
    // Without a PELLO page the switch starts off; any mode other than normal shows as on.
    const bool streaming = pello != nullptr && pello->getDeviceMode() != PelloDeviceMode::normal;
    auto& streamingSwitch = getSwitch(AudioSwitch::macosStreaming);
    streamingSwitch.setToggleState(streaming, juce::dontSendNotification);
    streamingSwitch.onClick = [this] { onStreamingModeToggled(); };

    setSize(sectionWidth, sectionHeight);
}

void AudioSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void AudioSettingsComponent::resized()
{
    // Width between the margins, never below zero. At 400 wide it is 360, so the combo labels take
    // 260 and the boxes the other 100 at x 280.
    const int a = juce::jmax(getWidth() - 2 * margin, 0);
    const int m = juce::jmin(a, labelColumn);
    for (std::size_t i = 0; i < comboCount; ++i)
    {
        const int y = kComboRows[i].y;
        comboLabels[i]->setBounds(margin, y, m, rowHeight);
        combos[i]->setBounds(margin + m, y, a - m, rowHeight);
    }
    for (const auto& row : kSwitchRows)
    {
        const auto i = static_cast<std::size_t>(row.which);
        // The label runs up to the switch, which takes the last switchWidth pixels of the row.
        switchLabels[i]->setBounds(margin, row.y, a - switchWidth, row.height);
        // Centred on the row; the division truncates toward zero, so a row lower than the
        // switch puts it one pixel above the row.
        switches[i]->setBounds(margin + a - switchWidth, row.y + (row.height - switchHeight) / 2, switchWidth,
                               switchHeight);
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i]->setBounds(margin, kNoteRows[i].y, a, 15);
}

void AudioSettingsComponent::onStreamingModeToggled()
{
    auto* pello = getDeviceRootAs<PelloComponent>();
    // The device's mode is read again rather than the switch, which has already flipped with the
    // click.
    const bool streaming = pello != nullptr && pello->getDeviceMode() != PelloDeviceMode::normal;
    // The switch shows the device's mode until the device restarts in the other one.
    getSwitch(AudioSwitch::macosStreaming).setToggleState(streaming, juce::dontSendNotification);
    // Normal asks for macOS streaming; any other mode asks for normal.
    const auto requested = streaming ? PelloDeviceMode::normal : PelloDeviceMode::macosStreaming;
    // The SafePointer only tracks the window, which deletes itself; it reads null once that window
    // is gone.
    restartWindow = new PowerCycleWindow(getDeviceRoot(), requested, restartMessage(requested));
}
} // namespace varnel::component::pello
