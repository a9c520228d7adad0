#pragma once
// Helpers of the preset tests: a fresh Documents folder per test and a small
// parameter tree whose leaves record what reaches the "device".

#include "model/ParameterTree.h"
#include "model/StateIds.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace varnel::testing
{
namespace ids = varnel::tree::ids;
using varnel::tree::Group;
using varnel::tree::PropertyEntry;

// A fresh user folder (and so Documents folder) for the life of the object.
class TemporaryHome
{
public:
    TemporaryHome() : folder("varnel-preset-tests") {}

    juce::File home() const { return juce::File(juce::String(folder.path().string())); }
    juce::File presetFolder() const { return home().getChildFile("Documents/VARNEL/MARSK/Presets"); }

private:
    TemporaryUserFolder folder;
};

// Every file below a folder, as paths relative to it.
inline std::vector<std::string> filesBelow(const juce::File& folder)
{
    std::vector<std::string> files;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, true, "*"))
        files.push_back(file.getRelativePathFrom(folder).replaceCharacter('\\', '/').toStdString());
    std::sort(files.begin(), files.end());
    return files;
}

// The "device" behind the small tree: its values and the writes it received.
struct PresetDevice
{
    std::map<std::string, juce::var> values;
    std::vector<std::string> writes;              // "Input1/Volume=-3.5"
    std::vector<bool> applyingPresetDuringWrites; // the tree's flag at each write
    varnel::tree::ParameterTree* tree = nullptr;

    template <typename T>
    PropertyEntry writable(const std::string& key, const juce::Identifier& name, T initial)
    {
        values[key] = juce::var(initial);
        return PropertyEntry(
            name, dev::Value<T>([this, key] { return static_cast<T>(values[key]); },
                                [this, key](T v) {
                                    values[key] = juce::var(v);
                                    writes.push_back(key + "=" + juce::var(v).toString().toStdString());
                                    applyingPresetDuringWrites.push_back(tree != nullptr && tree->applyingPreset);
                                },
                                {}));
    }

    template <typename T>
    PropertyEntry readOnly(const std::string& key, const juce::Identifier& name, T initial)
    {
        values[key] = juce::var(initial);
        return PropertyEntry(name, dev::Value<T>([this, key] { return static_cast<T>(values[key]); }, {}, {}));
    }

    PropertyEntry action(const std::string& key, const juce::Identifier& name)
    {
        return PropertyEntry(name, dev::Action([this, key] { writes.push_back(key + "!"); }));
    }
};

// Main
//   Level (read-only)
//   Input1: Volume, Mute, StartGainCalibration (action), PhantomPower
//     Compressor: Active, Threshold, Ratio, Attack, AutoMakeup, Gain (read-only)
//     Equalizer: Channel1: Type (device enumeration as int), Q
//   Out12: Ducker: InLevel (read-only)
//   HardwareBox: SampleRate
inline std::unique_ptr<Group> buildPresetTree(PresetDevice& d)
{
    auto* compressor = new Group(ids::Compressor, {d.writable<bool>("Compressor/Active", ids::Active, true),
                                                   d.writable<double>("Compressor/Threshold", ids::Threshold, 2.234375),
                                                   d.writable<double>("Compressor/Ratio", ids::Ratio, 4.0),
                                                   d.writable<int>("Compressor/Attack", ids::Attack, 34),
                                                   d.writable<bool>("Compressor/AutoMakeup", ids::AutoMakeup, false),
                                                   d.readOnly<double>("Compressor/Gain", ids::Gain, -1.5)});
    auto* channel1 = new Group(ids::Channel1, {d.writable<int>("Channel1/Type", ids::Type, 2),
                                               d.writable<double>("Channel1/Q", ids::Q, 0.707)});
    auto* equalizer = new Group(ids::Equalizer, {}, {channel1});
    auto* input1 = new Group(ids::Input1,
                             {d.writable<double>("Input1/Volume", ids::Volume, -20.0),
                              d.writable<bool>("Input1/Mute", ids::Mute, true),
                              d.action("Input1/StartGainCalibration", ids::StartGainCalibration),
                              d.writable<bool>("Input1/PhantomPower", ids::PhantomPower, false)},
                             {compressor, equalizer});
    auto* ducker = new Group(ids::Ducker, {d.readOnly<double>("Ducker/InLevel", ids::InLevel, -60.0)});
    auto* out12 = new Group(ids::Out12, {}, {ducker});
    auto* hardware = new Group(ids::HardwareBox, {d.writable<int>("HardwareBox/SampleRate", ids::SampleRate, 48000)});
    return std::make_unique<Group>(ids::Main,
                                   std::initializer_list<PropertyEntry>{d.readOnly<double>("Level", ids::Level, -12.5)},
                                   std::initializer_list<Group*>{input1, out12, hardware});
}

// A tree holder over the small tree.
struct PresetTree
{
    PresetDevice device;
    varnel::tree::ParameterTree tree;

    PresetTree()
    {
        device.tree = &tree;
        tree.setRoot(buildPresetTree(device));
    }

    juce::var valueAt(const juce::String& path) const
    {
        juce::StringArray names;
        names.addTokens(path, "/", "");
        auto node = tree.root->getTree();
        for (int i = 0; i + 1 < names.size(); ++i)
            node = node.getChildWithName(names[i]);
        return node.getProperty(names[names.size() - 1]);
    }
};
} // namespace varnel::testing
