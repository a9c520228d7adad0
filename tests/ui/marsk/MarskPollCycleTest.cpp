// One tick of the MARSK page's poll cycle: its steps in their order (the automatic update check,
// queued preset writes, the device's levels and the synchronisation, the pull into the tree,
// the tick listeners), with a transport failure injected at each place of the polling step.
// Unlike the PELLO page, the pull and the listeners run even when the device failed.
#include "MarskPageTestSupport.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateTestServer.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
namespace ids = tree::ids;
using standin::Function;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct TickFaultCase
{
    const char* name;
    std::optional<Function> function; // none: the device answers
    std::uint16_t address;
    bool readBeforeFailure; // the blocks were read before the request failed
};

// Lets gtest print each parameter by its name (for example "MixerWrite") instead of as raw bytes
// in failure messages.
void PrintTo(const TickFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// In a healthy tick the traffic runs levels, status, settings, mixer, dsp, then write mixer. So a
// failed levels or status read stops before the mixer block is read, while a failed mixer write
// comes after every read; readBeforeFailure records which.
const TickFaultCase kTickFaults[] = {
    {"DeviceAnswers", std::nullopt, 0, true},
    {"LevelsRead", Function::AudioControlRequestGet, addressOf(levelsId), false},
    {"StatusRead", Function::AudioControlRequestGet, addressOf(statusId), false},
    {"MixerWrite", Function::AudioControlRequestSet, addressOf(mixerId), true},
};

// Sees the moment the tick writes a preset value into the tree.
class PresetWriteProbe final : public juce::ValueTree::Listener
{
public:
    explicit PresetWriteProbe(std::function<void()> seen) : onWrite(std::move(seen)) {}
    // Runs the callback only on the first property change and then clears it, so later changes in
    // the same tick, such as the pull from the device, cannot overwrite the snapshot taken at the
    // preset write.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override
    {
        if (onWrite)
            onWrite();
        onWrite = nullptr;
    }
    std::function<void()> onWrite;
};

// Adds a local update server so that the automatic update check, which starts in the same tick as
// the poll, has something to ask.
class MarskTickOrderTest : public MarskPageTest, public ::testing::WithParamInterface<TickFaultCase>
{
protected:
    testing::UpdateTestServer server;
};

TEST_P(MarskTickOrderTest, UpdateCheckThenPresetWritesThenPollThenPullThenListeners)
{
    ASSERT_TRUE(server.isRunning());
    // Both queries answer with versions, so the check has one application answer and one firmware
    // answer to fetch; the count of two is asserted at the end.
    server.setQuery(update::applicationDeviceId, R"({"ID":"a","MD5":"0","version":"5.2.1"})");
    server.setQuery(update::marskFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"2.2.5"})");
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    // Stops one tick short of updateCheckTicks, so the tick under test is the one that starts the
    // check; no request may have been made yet.
    tick(MarskComponent::updateCheckTicks - 1);
    ASSERT_EQ(server.requests().size(), 0);

    // A preset sets the stereo link; the hardware moves a fader meanwhile.
    auto& main = dynamic_cast<tree::Group&>(*page->getParameterTree().root);
    bool checkingAtPresetWrite = false;
    // Starts as a non-empty marker, so if the probe never fires, the IsEmpty expectation below
    // fails instead of passing by default.
    std::vector<std::string> trafficAtPresetWrite{"not yet"};
    PresetWriteProbe probe([&] {
        checkingAtPresetWrite = page->getUpdateChecker().isChecking();
        trafficAtPresetWrite = traffic();
    });
    main.getTree().addListener(&probe);
    page->getParameterTree().presetQueue->push({main.getTree(), ids::Input12StereoLinked, true});
    // Fader values are written as dB times 256: -10 × 256 = -2560 is the raw value that the leaf
    // later reads as -10.0.
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, MIXA_faders), static_cast<std::int16_t>(-10 * 256));
    auto& fader = leafOf(*page, {ids::Input1, ids::FaderMixA}).getValue();
    const double faderBefore = static_cast<double>(fader.getValue());
    // The fader must differ from -10 beforehand, or the check at the listener could not tell
    // whether the pull had run.
    ASSERT_NE(faderBefore, -10.0);

    TickCounter listener(*page);
    std::vector<std::string> trafficAtListener;
    double faderAtListener = 0.0;
    listener.check = [&] {
        trafficAtListener = traffic();
        faderAtListener = static_cast<double>(fader.getValue());
    };
    // The fault is armed only for the failing cases, at the address of one message, and the next
    // tick is expected to find the device answering again.
    if (GetParam().function)
        bus.injectFault(*GetParam().function, {tusb::kStatusFailed, false, 1}, GetParam().address);
    // Clears earlier traffic so that the snapshots hold only this tick's events.
    forgetTraffic();
    ASSERT_NO_THROW(tick());
    main.getTree().removeListener(&probe);

    EXPECT_TRUE(checkingAtPresetWrite) << "the update check starts first";
    EXPECT_THAT(trafficAtPresetWrite, IsEmpty()) << "preset writes come before the device is polled";
    EXPECT_EQ(listener.ticks, 1) << "the listeners tick even when the device failed";
    ASSERT_FALSE(trafficAtListener.empty());
    // The levels read always comes first, and it shows as failed only in the LevelsRead case.
    EXPECT_EQ(trafficAtListener.front(), GetParam().address == addressOf(levelsId) ? "levels (failed)" : "levels");
    if (!GetParam().function)
    {
        // The full order of a healthy tick: five reads, then the queued stereo link written out to
        // the mixer block.
        EXPECT_THAT(trafficAtListener, ElementsAre("levels", "status", "settings", "mixer", "dsp", "write mixer"));
    }
    // The fader shows -10 at the listener only if the mixer block was read before any failure,
    // since the pull copies the device's values into the tree after the poll.
    EXPECT_DOUBLE_EQ(faderAtListener, GetParam().readBeforeFailure ? -10.0 : faderBefore)
        << "the pull comes after the poll and before the listeners";
    // The link reaches the device only when nothing failed: the read failures stop before the
    // write, and in MixerWrite the write itself fails.
    EXPECT_EQ(deviceMixer().in12_stereolink_enabled, GetParam().function ? 0 : 1);

    // The preset value stayed in the tree, so the synchronisation of the next tick sends it.
    tick(); // the device answers again: the preset's value goes out, nothing is lost
    EXPECT_EQ(deviceMixer().in12_stereolink_enabled, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(fader.getValue()), -10.0);
    EXPECT_EQ(listener.ticks, 2);
    // The check ends on its own: the server's answers were asked for, in order.
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateChecker().isChecking(); }));
    EXPECT_EQ(server.requests().size(), 2);
    // If the check opened a remote update window, the test deletes it itself before the page goes
    // away.
    if (auto* window = page->getUpdateChecker().getRemoteUpdateWindow())
        delete window;
}

// Names each instance after its case, such as Faults/MarskTickOrderTest.…/LevelsRead.
INSTANTIATE_TEST_SUITE_P(Faults, MarskTickOrderTest, ::testing::ValuesIn(kTickFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarskPageTest, APresetOfMoreThanTenWritesIsAppliedOverSeveralTicksWhileMetersGoOn)
{
    openPage();
    juce::ValueTree group("Group");
    for (int i = 0; i < 25; ++i)
        page->getParameterTree().presetQueue->push({group, juce::Identifier("P" + juce::String(i)), i});
    forgetTraffic();
    tick();
    // 25 writes minus 10 applied leaves 15; two more ticks take it to 5 and then 0. The levels
    // read still opens the tick, so the meters keep moving between chunks.
    EXPECT_EQ(page->getParameterTree().presetQueue->size(), 15u);
    EXPECT_FALSE(page->getParameterTree().applyingPreset);
    EXPECT_EQ(traffic().front(), "levels");
    tick(2);
    EXPECT_TRUE(page->getParameterTree().presetQueue->empty());
    EXPECT_EQ(static_cast<int>(group.getProperty("P24")), 24);
}

// Sets the link in the mixer block and the Mix A maximizer in the settings block; the Mix B switch
// must stay off, since its byte is untouched.
TEST_F(MarskPageTest, AHardwareChangeReachesItsWidgetWithinOneTick)
{
    openPage();
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, in12_stereolink_enabled), std::int8_t{1});
    changeOnHardware(settingsId, offsetof(api::iface_settings_t, dsp.mixA_maximizer), std::int8_t{1});
    tick();
    EXPECT_TRUE(page->getStereoLinkButton().getToggleState());
    EXPECT_TRUE(page->getMixPanel(0).getMaximizerSwitch().getToggleState());
    EXPECT_FALSE(page->getMixPanel(1).getMaximizerSwitch().getToggleState());
}

TEST_F(MarskPageTest, TheSampleRateBoxFollowsTheDeviceAndSetsIt)
{
    openPage();
    auto& box = page->getHeader().getSampleRateBox();
    // The box's item ids are the rate plus one, for example 48000 → 48001, because JUCE treats id
    // 0 as no selection.
    EXPECT_EQ(box.getSelectedId(), static_cast<int>(bus.device(busId)->sampleRate) + 1);
    box.setSelectedId(96000 + 1, juce::sendNotificationSync);
    forgetTraffic();
    // The choice is sent on the next tick, which shows as the event "rate 96000".
    tick();
    EXPECT_THAT(traffic(), ::testing::Contains("rate 96000"));
    EXPECT_EQ(bus.device(busId)->sampleRate, 96000u);
    EXPECT_EQ(box.getText(), "96 kHz");
}

// After the unplug, each of the five ticks must still reach the listeners without throwing, and
// the page stays live.
TEST_F(MarskPageTest, AnUnpluggedDeviceEndsEveryTickQuietlyAndTheListenersGoOn)
{
    openPage();
    TickCounter listener(*page);
    bus.unplug(busId);
    EXPECT_NO_THROW(tick(5));
    EXPECT_EQ(listener.ticks, 5);
    EXPECT_TRUE(page->isLive());
}

TEST_F(MarskPageTest, WithoutADeviceATickOnlyAppliesQueuedPresetWrites)
{
    // A page with no device: a tick then only drains the preset queue, and the listeners are never
    // called.
    page = std::make_unique<MarskComponent>(nullptr, true, unreachableSite);
    TickCounter listener(*page);
    juce::ValueTree group("Group");
    page->getParameterTree().presetQueue->push({group, "Level", 3});
    tick();
    EXPECT_EQ(static_cast<int>(group.getProperty("Level")), 3);
    EXPECT_TRUE(page->getParameterTree().presetQueue->empty());
    EXPECT_EQ(listener.ticks, 0);
}
} // namespace
} // namespace varnel::testing
