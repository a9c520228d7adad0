// The restart window of the USB mode switch over an emulated PELLO: the four seconds of progress
// counted per window, the mode command sent at once on OK (and only for the other mode), Cancel,
// a device that does not take the command, and the window's end after its own click handler.
#include "PelloPageTestSupport.h"

#include "support/BlockedTime.h"
#include "support/MessageLoop.h"
#include "support/TopLevelWindowWatch.h"
#include "ui/pello/PowerCycleWindow.h"

#include <gmock/gmock.h>

namespace varnel::testing
{
namespace
{
using component::pello::PowerCycleComponent;
using component::pello::PowerCycleWindow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using VRN::Pello::PelloDeviceMode;

class PowerCycleWindowTest : public PelloPageTest
{
protected:
    // Deletes only the windows still alive. A SafePointer becomes null once its window is deleted
    // elsewhere, and deleting null does nothing.
    ~PowerCycleWindowTest() override
    {
        for (auto& window : windows)
            delete window.getComponent();
    }

    PowerCycleWindow& open(PelloDeviceMode mode, const juce::String& message = "Restart?")
    {
        auto* window = new PowerCycleWindow(page.get(), mode, message);
        // With the timer stopped, only advance moves the count, so the progress values are exact.
        window->getContent().stopTimer(); // the tests count the ticks themselves
        windows.emplace_back(window);
        return *window;
    }

    // Each call is one timer tick. Following the step table below, tick n shows progress n/40
    // until the fortieth tick brings the buttons.
    static void advance(PowerCycleComponent& content, int count)
    {
        for (int i = 0; i < count; ++i)
            content.timerCallback();
    }

    // Until the asynchronous deletion of a dismissed window has run.
    static bool gone(const juce::Component::SafePointer<juce::Component>& window)
    {
        // Runs the message loop until the pointer turns null, and gives false if that never
        // happens.
        return pumpUntil([&] { return window == nullptr; });
    }

    std::vector<juce::Component::SafePointer<juce::Component>> windows;
};

TEST_F(PowerCycleWindowTest, TheWindowAsItOpens)
{
    openPage();
    TopLevelWindowWatch watch;
    auto& window = open(PelloDeviceMode::macosStreaming, "Turning on macOS streaming mode");
    EXPECT_TRUE(watch.shownOnceAsConfigured(window));
    EXPECT_EQ(window.getName(), "macOS streaming mode");
    EXPECT_EQ(window.getWidth(), PowerCycleWindow::width);
    EXPECT_EQ(window.getHeight(), PowerCycleWindow::height);
    EXPECT_TRUE(window.isCurrentlyModal());
    EXPECT_EQ(window.getContent().getMessageLabel().getText(), "Turning on macOS streaming mode");
    EXPECT_FALSE(window.getContent().isChoiceShown());
    EXPECT_TRUE(window.getContent().getProgressBar().isVisible());
}

TEST_F(PowerCycleWindowTest, TheButtonsAppearOnTheFortiethTickAndTheProgressNeverShowsFull)
{
    openPage();
    auto& content = open(PelloDeviceMode::macosStreaming).getContent();
    struct Step
    {
        int ticks; // in total
        double progress;
        bool choice;
    };
    // Tick counts are cumulative and the loop advances by the difference. At 40 the progress reads
    // 0 with the choice shown, so the bar is never seen full.
    const Step steps[] = {{1, 1.0 / 40, false}, {10, 0.25, false}, {39, 39.0 / 40, false}, {40, 0.0, true}};
    int done = 0;
    for (const auto& step : steps)
    {
        advance(content, step.ticks - done);
        done = step.ticks;
        EXPECT_DOUBLE_EQ(content.getProgress(), step.progress) << "after " << step.ticks << " ticks";
        EXPECT_EQ(content.isChoiceShown(), step.choice) << "after " << step.ticks << " ticks";
        EXPECT_NE(content.getProgressBar().isVisible(), step.choice);
    }
    // The timer was stopped at open, so this checks that showing the choice does not start it
    // again.
    EXPECT_FALSE(content.isTimerRunning());
}

TEST_F(PowerCycleWindowTest, EveryWindowWaitsItsFullTimeWhateverAnEarlierOneCounted)
{
    openPage();
    auto& first = open(PelloDeviceMode::macosStreaming);
    advance(first.getContent(), 30);
    // The SafePointer kept for the destructor turns null here, so the window is not deleted twice.
    delete &first; // dismissed before its buttons came, as on a device change

    auto& second = open(PelloDeviceMode::macosStreaming);
    auto& third = open(PelloDeviceMode::macosStreaming);
    advance(second.getContent(), 39);
    advance(third.getContent(), 20);
    EXPECT_FALSE(second.getContent().isChoiceShown());
    // 20 of 40 ticks gives 0.5, which is untouched by the second window's 39 ticks.
    EXPECT_DOUBLE_EQ(third.getContent().getProgress(), 0.5);
    advance(second.getContent(), 1);
    EXPECT_TRUE(second.getContent().isChoiceShown());
    EXPECT_FALSE(third.getContent().isChoiceShown());
}

struct ModeCase
{
    const char* name;
    std::uint16_t productId; // the mode the device runs in
    PelloDeviceMode requested;
    std::vector<std::string> traffic;
    // Product id the device reports after the click. The cases pair 0x0004 with normal mode and
    // 0x0002 with streaming.
    std::uint16_t productIdAfter;
};

TEST_F(PowerCycleWindowTest, OkSendsTheModeCommandAtOnceOnlyForTheOtherModeAndCloses)
{
    // A command is sent only when the requested mode differs from the running one; otherwise the
    // click sends nothing and the id stays the same.
    const ModeCase cases[] = {
        {"on from normal",
         0x0004,
         PelloDeviceMode::macosStreaming,
         {commandEvent(api::Command::SwitchToDeviceMode1)},
         0x0002},
        {"off from streaming",
         0x0002,
         PelloDeviceMode::normal,
         {commandEvent(api::Command::SwitchToDeviceMode0)},
         0x0004},
        {"off while off", 0x0004, PelloDeviceMode::normal, {}, 0x0004},
        {"on while on", 0x0002, PelloDeviceMode::macosStreaming, {}, 0x0002},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        standin::DeviceSpec spec;
        spec.productId = c.productId;
        plugAndOpen(spec);
        makePage();
        auto& window = open(c.requested);
        advance(window.getContent(), PowerCycleComponent::ticksBeforeChoice);
        // Clearing the traffic leaves only what the click itself sends.
        forgetTraffic();

        const juce::Component::SafePointer<juce::Component> safe(&window);
        clickNow(window.getContent().getOkButton());
        EXPECT_EQ(traffic(), c.traffic) << "sent within the click, not by a poll tick";
        EXPECT_EQ(bus.device(busId)->productId, c.productIdAfter);
        // The window must still exist right after the click, and is then removed by the message
        // loop.
        EXPECT_NE(safe, nullptr) << "deleted inside its own click handler";
        EXPECT_TRUE(gone(safe));

        // Page, device and bus are dropped in this order, so the next case plugs a fresh device.
        page.reset();
        device.reset();
        bus.reset();
    }
}

TEST_F(PowerCycleWindowTest, CancelSendsNothingAndClosesAfterItsHandler)
{
    openPage();
    auto& window = open(PelloDeviceMode::macosStreaming);
    advance(window.getContent(), PowerCycleComponent::ticksBeforeChoice);
    forgetTraffic();
    const juce::Component::SafePointer<juce::Component> safe(&window);
    clickNow(window.getContent().getCancelButton());
    EXPECT_NE(safe, nullptr);
    EXPECT_TRUE(gone(safe));
    tick();
    EXPECT_THAT(traffic(), ::testing::Not(::testing::Contains(::testing::StartsWith("command"))));
    EXPECT_EQ(bus.device(busId)->productId, 0x0004);
}

// Mended: the title bar's close button reached the framework's default handler, which asserts
// and leaves the window open and modal over the page.
TEST_F(PowerCycleWindowTest, TheTitleBarsCloseButtonEndsTheWindowLikeCancel)
{
    openPage();
    for (const int ticks : {0, PowerCycleComponent::ticksBeforeChoice})
    {
        SCOPED_TRACE(ticks == 0 ? "while the progress runs" : "with OK and Cancel shown");
        auto& window = open(PelloDeviceMode::macosStreaming);
        advance(window.getContent(), ticks);
        forgetTraffic();
        const juce::Component::SafePointer<juce::Component> safe(&window);
        // Called directly, both while the progress runs and after the buttons appear.
        window.closeButtonPressed();
        EXPECT_NE(safe, nullptr) << "not deleted inside the handler";
        EXPECT_TRUE(gone(safe));
        tick();
        EXPECT_THAT(traffic(), ::testing::Not(::testing::Contains(::testing::StartsWith("command"))));
        EXPECT_EQ(bus.device(busId)->productId, 0x0004);
    }
}

TEST_F(PowerCycleWindowTest, ADeviceThatDoesNotTakeTheCommandIsReportedInTheWindowAndNotRetriedByThePoll)
{
    openPage();
    auto& window = open(PelloDeviceMode::macosStreaming);
    auto& content = window.getContent();
    advance(content, PowerCycleComponent::ticksBeforeChoice);
    // A single timeout on the control request makes the first OK fail and lets the second reach
    // the device.
    bus.injectFault(standin::Function::AudioControlRequestSet,
                    standin::Fault{.status = tusb::kStatusTimeout, .times = 1}, addressOf(triggersId));
    forgetTraffic();

    EXPECT_NO_THROW(clickNow(content.getOkButton()));
    EXPECT_THAT(traffic(), ElementsAre(commandEvent(api::Command::SwitchToDeviceMode1, true)));
    EXPECT_TRUE(content.getMessageLabel().getText().contains("did not take the mode change"));
    EXPECT_TRUE(window.isCurrentlyModal()) << "the window stays for another try or Cancel";

    // Three poll ticks send no command, so a failed switch is not retried behind the window.
    tick(3);
    EXPECT_THAT(traffic(), ::testing::Not(::testing::Contains(::testing::StartsWith("command"))));

    clickNow(content.getOkButton());
    EXPECT_THAT(traffic(), ElementsAre(commandEvent(api::Command::SwitchToDeviceMode1)));
    EXPECT_EQ(bus.device(busId)->productId, 0x0002);
}

TEST_F(PowerCycleWindowTest, AfterTheRestartThePageKeepsPollingQuietlyUntilItIsReplaced)
{
    openPage();
    auto& window = open(PelloDeviceMode::macosStreaming);
    advance(window.getContent(), PowerCycleComponent::ticksBeforeChoice);
    clickNow(window.getContent().getOkButton());
    EXPECT_NO_THROW(tick(5)) << "the old handle is gone with the restart";
    // Counts the first enumeration and the one after the restart.
    EXPECT_EQ(bus.device(busId)->enumerations, 2);
}

TEST_F(PowerCycleWindowTest, ADeviceThatStaysAwayAfterItsRestartLeavesThePageUsableAndNothingHangs)
{
    openPage();
    // The device stays off the bus after its restart.
    bus.setHoldAfterRestart(busId, true);
    auto& window = open(PelloDeviceMode::macosStreaming);
    advance(window.getContent(), PowerCycleComponent::ticksBeforeChoice);
    const juce::Component::SafePointer<juce::Component> safe(&window);
    clickNow(window.getContent().getOkButton());
    EXPECT_TRUE(gone(safe)) << "the window closes whether or not the device comes back";
    EXPECT_FALSE(bus.device(busId)->onBus);

    forgetTraffic();
    // How long the ticks take is the machine's; that they wait is the program's.
    const BlockedTime blocked;
    EXPECT_NO_THROW(tick(20));
    EXPECT_LT(blocked.sinceStart().count(), 5000) << "milliseconds blocked: a tick waits for no absent device";
    // Every attempt made while the device is away ends marked as failed.
    EXPECT_THAT(traffic(), ::testing::Each(::testing::EndsWith("(failed)")));

    // Opening another restart window meanwhile works as before; its OK cannot reach the device.
    auto& again = open(PelloDeviceMode::macosStreaming);
    advance(again.getContent(), PowerCycleComponent::ticksBeforeChoice);
    EXPECT_NO_THROW(clickNow(again.getContent().getOkButton()));
    EXPECT_TRUE(again.isCurrentlyModal()) << "the failure is shown in the window";
}

TEST_F(PowerCycleWindowTest, OkAfterThePageWasDeletedSendsNothingAndCloses)
{
    openPage();
    auto& window = open(PelloDeviceMode::macosStreaming);
    advance(window.getContent(), PowerCycleComponent::ticksBeforeChoice);
    // The page is gone before OK, so the click must send nothing and still close the window.
    page.reset();
    forgetTraffic();
    const juce::Component::SafePointer<juce::Component> safe(&window);
    clickNow(window.getContent().getOkButton());
    EXPECT_THAT(traffic(), IsEmpty());
    EXPECT_TRUE(gone(safe));
}
} // namespace
} // namespace varnel::testing
