#pragma once

// A small device stand-in for the model tests: a current and a pending copy
// of a few parameters, a one-shot command, and a synchronisation that sends
// the pending copy (what the user wants) and takes it as the new current one.

#include "model/ParameterTree.h"
#include "model/StateIds.h"

#include <memory>
#include <ostream>
#include <vector>

namespace varnel::testing
{
// The fake's one-shot commands.
enum class FakeCommand
{
    none = 0,
    autoGain = 1,
    factoryReset = 262,
};

inline void PrintTo(FakeCommand command, std::ostream* os)
{
    *os << (command == FakeCommand::none ? "none" : command == FakeCommand::autoGain ? "autoGain" : "factoryReset");
}

struct FakeBlock
{
    bool linked = false;
    double micGain = 12.0;
    bool micMute = false;
    int micStyle = 0;
    double speakerVolume = -10.0;
    bool speakerMute = false;
    int sampleRate = 48000;

    bool operator==(const FakeBlock&) const = default;
};

struct FakeDevice
{
    FakeBlock current;
    FakeBlock previous;
    FakeBlock pending;
    double micLevel = -60.0;
    FakeCommand command = FakeCommand::none; // one-shot, cleared by sync
    std::vector<FakeCommand> sentCommands;
    int setCalls = 0; // every setter counts here
    int getCalls = 0; // every getter counts here

    // Sends what the user wants; the device reports it back as current.
    void sync()
    {
        previous = current;
        current = pending;
        if (command != FakeCommand::none)
            sentCommands.push_back(command);
        command = FakeCommand::none;
    }

    // A change made on the hardware itself.
    template <typename Change>
    void changeOnHardware(Change change)
    {
        change(current);
        pending = current;
    }
};

template <typename T, typename Field>
dev::Value<T, 0> fakeValue(FakeDevice* device, Field FakeBlock::*field)
{
    return dev::Value<T, 0>(
        [device, field] {
            ++device->getCalls;
            return static_cast<T>(device->current.*field);
        },
        [device, field](T v) {
            ++device->setCalls;
            device->pending.*field = static_cast<Field>(v);
        },
        [device, field] { return device->current.*field != device->previous.*field; });
}

inline dev::Value<double, 0> fakeMeter(FakeDevice* device)
{
    return dev::Value<double, 0>(
        [device] {
            ++device->getCalls;
            return device->micLevel;
        },
        {}, {});
}

inline dev::Value<void, 0> fakeAction(FakeDevice* device, FakeCommand command)
{
    return dev::Value<void, 0>([device, command] { device->command = command; });
}

// Main { Input12StereoLinked; Microphone { Volume, Mute, Level, WarmPreampType, AutoGain };
//        Speaker { Volume, Mute }; HardwareBox { SampleRate, FactoryReset } }
inline std::unique_ptr<tree::Group> buildFakeTree(FakeDevice* device)
{
    namespace ids = tree::ids;
    using tree::Group;
    using tree::PropertyEntry;

    auto* microphone =
        new Group(ids::Microphone, {
                                       PropertyEntry(ids::Volume, fakeValue<double>(device, &FakeBlock::micGain)),
                                       PropertyEntry(ids::Mute, fakeValue<bool>(device, &FakeBlock::micMute)),
                                       PropertyEntry(ids::Level, fakeMeter(device)),
                                       PropertyEntry(ids::WarmPreampType, fakeValue<int>(device, &FakeBlock::micStyle)),
                                       PropertyEntry(ids::AutoGain, fakeAction(device, FakeCommand::autoGain)),
                                   });
    auto* speaker =
        new Group(ids::Speaker, {
                                    PropertyEntry(ids::Volume, fakeValue<double>(device, &FakeBlock::speakerVolume)),
                                    PropertyEntry(ids::Mute, fakeValue<bool>(device, &FakeBlock::speakerMute)),
                                });
    auto* hardware =
        new Group(ids::HardwareBox, {
                                        PropertyEntry(ids::SampleRate, fakeValue<int>(device, &FakeBlock::sampleRate)),
                                        PropertyEntry(ids::FactoryReset, fakeAction(device, FakeCommand::factoryReset)),
                                    });
    return std::make_unique<Group>(ids::Main,
                                   std::initializer_list<PropertyEntry>{PropertyEntry(
                                       ids::Input12StereoLinked, fakeValue<bool>(device, &FakeBlock::linked))},
                                   std::initializer_list<Group*>{microphone, speaker, hardware});
}

// The node a path of names from the root names, or null.
inline tree::Item* findPath(tree::Item& root, const ref::PropertyPath& path)
{
    return root.find(tree::PathCursor{&path, 0});
}

inline tree::Property* leafAt(tree::Item& root, std::vector<juce::Identifier> names)
{
    const ref::PropertyPath path(std::move(names), false);
    return dynamic_cast<tree::Property*>(findPath(root, path));
}

// Records what a bound widget would hear.
struct RecordingListener : juce::Value::Listener
{
    std::vector<juce::var> heard;
    void valueChanged(juce::Value& value) override { heard.push_back(value.getValue()); }
};

} // namespace varnel::testing
