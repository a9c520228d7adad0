// Writes the seed inputs that the program itself (or its stand-in devices) produces into a
// corpus folder (tests/fuzz/corpus): presets saved by every store of the MARSK page, a settings
// file written by the settings store, the configuration descriptors and interface paths of the
// emulated devices, and device session scripts. scripts/fuzz.sh seeds runs it.
//
//   fuzz_write_seeds <corpus folder>

#include "support/ByteReader.h"
#include "support/DeviceSession.h"
#include "support/EmulatedBackend.h"
#include "support/JuceRuntime.h"
#include "support/TemporaryFolder.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/UserFolders.h"
#include "device/marsk/MarskDevice.h"
#include "model/MarskTree.h"
#include "model/ParameterTree.h"
#include "model/StateIds.h"
#include "platform/standin/EmulatedDevice.h"
#include "ui/plugins/PresetManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
namespace ids = varnel::tree::ids;
namespace standin = varnel::standin;
using Bytes = std::vector<std::uint8_t>;

// The folder every seed lands in, set once by main before any writer runs. Each seed goes to
// corpus/target/name, where target is the fuzz target's subfolder.
fs::path corpus;

// Creates the target's folder if needed and writes the bytes as they are, replacing an earlier
// seed of the same name. It prints the file's path on its own line so the caller sees every seed
// written.
void writeSeed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const auto file = corpus / target / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s\n", file.c_str());
}

// Reads the whole file into memory; a file that does not exist leaves the fresh block empty and so
// gives an empty seed.
Bytes bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return Bytes(data, data + block.getSize());
}

// ---- presets as each store of the MARSK page saves them ----

void writePresets()
{
    // An empty answer reader: every answer byte the backend draws from its back is zero.
    varnel::fuzz::ByteReader answers({});
    standin::EmulatedDevice emulated(1, standin::DeviceSpec{standin::Model::marsk}, "SEED00000001");
    VRN::Marsk::MarskDevice device({0xE4B9, 0x0005, "SEED00000001"},
                                   std::make_unique<varnel::fuzz::EmulatedBackend>(emulated, answers));
    // The device is opened before the tree is built over it, the same order the preset fuzzer's
    // page keeps.
    device.open(false);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(&device));

    // A few values away from the device's defaults, as a user would leave them.
    auto input1 = tree.root->getTree().getChildWithName(ids::Input1);
    input1.getChildWithName(ids::Compressor).setProperty(ids::Threshold, -24.0, nullptr);
    input1.getChildWithName(ids::Compressor).setProperty(ids::Active, true, nullptr);
    input1.getChildWithName(ids::Equalizer).getChildWithName(ids::Channel2).setProperty(ids::Frequency, 800, nullptr);
    // The changed values reach the emulated device with this sync, and pull then reads back what
    // the device reports, so the presets saved below hold the device's view of them.
    device.sync(false);
    tree.pull();

    // The scope key and group path of each store; "main", with an empty path, is the header's
    // store.
    const struct
    {
        const char* scope;
        std::vector<juce::Identifier> path;
    } stores[] = {
        {"main", {}},
        {"equalizer", {ids::Main, ids::Input1, ids::Equalizer}},
        {"compressor", {ids::Main, ids::Input1, ids::Compressor}},
        {"expander", {ids::Main, ids::Input2, ids::Expander}},
        {"ducker", {ids::Main, ids::Out12, ids::Ducker}},
    };
    for (const auto& store : stores)
    {
        varnel::component::PresetManager manager(store.scope, {}, varnel::ref::PropertyPath(store.path, false));
        // Saving writes into the preset folder under the temporary home set up in main.
        // getPresetFile then names that file, so its bytes can be copied to the corpus as, for
        // example, "equalizer.preset".
        manager.savePreset("Seed", tree);
        const auto file = manager.getPresetFile("Seed", false);
        writeSeed("preset_file", std::string(store.scope) + ".preset", bytesOf(file));
    }
    // The tree lets go of its leaves while the device still exists, as the preset fuzzer's page
    // does in its destructor.
    tree.setRoot(nullptr);

    // Presets of the first format (flat keys), as the previous program version saved them.
    const auto text = [](const char* json) {
        const std::string s(json);
        return Bytes(s.begin(), s.end());
    };
    // Flat dotted keys such as "compressor.ratio" inside per-channel objects, the keys the loader
    // converts when a file is of the first format.
    writeSeed("preset_file", "legacy-header.preset",
              text(R"({"name": "Old", "payload": {"input1": {"volume": -3.5, "phantomPower": true, )"
                   R"("compressor.isActive": true, "compressor.ratio": 4.0, "equalizer.ch2Freq": 800, )"
                   R"("equalizer.ch2Type": 2}, "mixA": {"maximizer": true}, "hp1": {"volume": -10.0}}})"));
    // A single editor's preset of the first format: flat keys with no channel object, plus a
    // presetVersion member.
    writeSeed("preset_file", "legacy-compressor.preset",
              text(R"({"name": "Vocal", "presetVersion": 1, "payload": {"compressor.isActive": true, )"
                   R"("compressor.threshold": -20.0, "compressor.attack": 15, "compressor.release": 250}})"));
}

// ---- the settings file as the settings store writes it ----

void writeSettings()
{
    const auto options = varnel::ApplicationSettings::storageOptions(varnel::userDocumentsFolder());
    {
        // The inner scope ends this PropertiesFile before its file is read back below, after
        // saveIfNeeded has written it.
        juce::PropertiesFile settings(options);
        settings.setValue(varnel::settingsKey(varnel::keys::general, varnel::keys::automaticUpdates), false);
        settings.setValue(varnel::settingsKey(varnel::keys::general, varnel::keys::showTooltips), true);
        // A value with a non-ASCII letter, angle brackets, an ampersand and double quotes, so the
        // seed holds characters the file format must encode.
        settings.setValue("ChannelNames.Main.AuxIn.Name", juce::String::fromUTF8("B\xc3\xbcro <Mic> & \"Bass\""));
        settings.saveIfNeeded();
    }
    const auto written = bytesOf(options.getDefaultFile());
    // The whole file as written; the next seed keeps its first two thirds, rounded down, so 300
    // bytes give 200.
    writeSeed("settings_file", "written.settings", written);
    // The same file cut off while it was being written.
    writeSeed("settings_file", "cut-off.settings", Bytes(written.begin(), written.begin() + written.size() * 2 / 3));
}

// ---- what the emulated devices report about themselves ----

void writeDeviceTexts()
{
    // Variants and their names are kept in the same order, so variantNames[v] names variants[v] in
    // each file name.
    const standin::DescriptorVariant variants[] = {
        standin::DescriptorVariant::normal, standin::DescriptorVariant::noDfuInterface,
        standin::DescriptorVariant::zeroLength, standin::DescriptorVariant::tooShort};
    const char* variantNames[] = {"normal", "no-dfu", "zero-length", "too-short"};
    // Two models in two modes with four variants give sixteen descriptor seeds, named
    // base-variant.bin, plus four path seeds.
    for (const auto model : {standin::Model::pello, standin::Model::marsk})
        for (const bool dfu : {false, true})
        {
            const std::string base = std::string(standin::modelName(model)) + (dfu ? "-dfu" : "");
            for (std::size_t v = 0; v < std::size(variants); ++v)
            {
                standin::DeviceSpec spec{model};
                spec.dfuMode = dfu;
                spec.descriptor = variants[v];
                const standin::EmulatedDevice device(1, spec, dfu ? "ABCDEF12" : "ABCDEF123456");
                writeSeed("config_descriptor", base + "-" + variantNames[v] + ".bin", device.configDescriptor());
                // Only the first variant writes the interface path, once per model and mode.
                if (v == 0)
                {
                    // Each wchar_t becomes two bytes, low byte first, the order in which
                    // UsbDevicePathFuzzer reads its code units; bits above the sixteenth are
                    // dropped, so 0x005C becomes 5C 00.
                    Bytes utf16;
                    for (const wchar_t c : device.interfacePath())
                        utf16.insert(utf16.end(),
                                     {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8)});
                    writeSeed("usb_device_path", base + ".path", utf16);
                }
            }
        }
}

// ---- device session scripts (DeviceSession.h, EmulatedBackend.h) ----

void writeSessions()
{
    // These are the codes that the session's runStep takes modulo 8; code 6, another user change,
    // has no name here.
    enum Step : std::uint8_t
    {
        poll = 0,
        pollAll = 1,
        meters = 2,
        userChange = 3,
        hardwareChange = 4,
        replug = 5,
        buttons = 7
    };
    const Bytes cycles{pollAll, poll, poll, meters, poll, poll, meters, pollAll, poll, poll, meters, poll};
    Bytes changes;
    // Each change gives the leaf number as two little-endian bytes (260 gives 4, 1) and then C0 FF
    // FF FF, read as -64. A double leaf takes the 4 as the divisor 2 to the 4th and gets -4.0,
    // while an integer leaf gets -64 and runs the 4 as a hardware change.
    for (std::uint16_t leaf : {0, 7, 19, 42, 77, 101, 150, 211, 260})
        changes.insert(changes.end(), {userChange, static_cast<std::uint8_t>(leaf),
                                       static_cast<std::uint8_t>(leaf >> 8), 0xC0, 0xFF, 0xFF, 0xFF, 4, poll, poll});
    Bytes hardware;
    // Message m changes the message at index m modulo the address count, writing 0x7F at offset
    // m*5 wrapped to its store's size, so message 3 writes at offset 15. A full poll and a poll
    // follow each change.
    for (std::uint8_t message = 0; message < 8; ++message)
        hardware.insert(hardware.end(),
                        {hardwareChange, message, static_cast<std::uint8_t>(message * 5), 0, 0x7F, pollAll, poll});
    // After a replug, leaf 3 gets the bytes 1, 0, 0, 0. A boolean leaf takes the 1 as true and
    // runs the zeros as polls, while a double leaf takes all four as 1 and the next zero as the
    // divisor 1.
    const Bytes plugging{poll, replug, poll, userChange, 3, 0, 1, 0, 0, 0, 0, replug, pollAll, poll};
    Bytes presses;
    // Each press is the buttons step followed by i twice. An even i starts measurement 1 + i % 8,
    // so i = 4 gives 5. An odd i presses the custom button, and its second copy runs as a step of
    // its own, so i = 5 replugs.
    for (int i = 0; i < 6; ++i)
        presses.insert(presses.end(),
                       {buttons, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), poll, poll, poll});
    // Read from the back: open, descriptor, device information (2: the revision 1.11.0 follows),
    // then every request of the session fails or comes short in turn.
    const Bytes newFirmware{0x01, 0xB0, static_cast<std::uint8_t>(varnel::fuzz::Answer::replace), 0, 0};
    Bytes brokenAnswers;
    // Answer bytes 0 to 6 in turn. The back reads them last first, starting 39 % 7 = 4, then 3, 2,
    // 1, 0, 6; once the front passes the cycles, it runs what remains as steps.
    for (int i = 0; i < 40; ++i)
        brokenAnswers.push_back(static_cast<std::uint8_t>(i % 7));

    // Both device targets get the same five seeds; the buttons and firmware seeds go only to the
    // PELLO's, where step 7 presses its buttons.
    for (const char* target : {"marsk_device", "pello_device"})
    {
        writeSeed(target, "poll-cycles", cycles);
        writeSeed(target, "user-changes", changes);
        writeSeed(target, "hardware-changes", hardware);
        writeSeed(target, "replugging", plugging);
        Bytes broken = cycles;
        broken.insert(broken.end(), brokenAnswers.begin(), brokenAnswers.end());
        writeSeed(target, "broken-answers", broken);
    }
    writeSeed("pello_device", "buttons", presses);
    Bytes later = cycles;
    later.insert(later.end(), newFirmware.begin(), newFirmware.end());
    writeSeed("pello_device", "firmware-1.11.0", later);
}
} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the corpus folder, is required; otherwise the usage goes to stderr and
    // the exit code is 2.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_write_seeds <corpus folder>\n");
        return 2;
    }
    // Resolved against the current folder before any other setup runs.
    corpus = fs::absolute(argv[1]);
    // The temporary home comes first so the preset and settings stores below write under it, and
    // JUCE is started before those stores are used.
    varnel::fuzz::temporaryHome();
    varnel::fuzz::initialiseJuce();
    varnel::fuzz::silenceDeviceLog();
    writePresets();
    writeSettings();
    writeDeviceTexts();
    writeSessions();
    return 0;
}
