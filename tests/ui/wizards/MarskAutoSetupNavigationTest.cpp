// The wizard's frame and window: the page sequences of both paths with Back, the window's
// title and its one instance per page, and the message bar across pages.
#include "MarskAutoSetupTestSupport.h"

#include "app/Glyphs.h"
#include "ui/wizards/MarskAutoSetupPages.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

namespace varnel::testing::marskwizard
{
namespace
{
const juce::String back = glyphs::leftArrow + " Back";
const juce::String measure = "measure"; // Start, then the countdown runs out

struct Step
{
    juce::String action;
    int page;
    bool backShown;
};

struct Walk
{
    const char* name;
    std::vector<Step> steps;
};

class MarskAutoSetupNavigation : public MarskAutoSetupTest
{
public:
    void perform(const juce::String& action)
    {
        if (action == measure)
        {
            click("Start measure");
            run(15100);
        }
        else
        {
            click(action);
        }
    }
};

TEST_F(MarskAutoSetupNavigation, BothPathsAndBackFollowTheHistory)
{
    const Walk walks[] = {
        {"basic path",
         {{"Condenser microphone", 1, true},
          {"Basic", 4, true},
          {measure, 8, true},
          {back, 4, true},
          {back, 1, true},
          {back, 0, false}}},
        {"advanced path",
         {{"Dynamic microphone", 1, true},
          {"Advanced", 2, true},
          {"Talk", 3, true},
          {"Low-cut ON", 4, true},
          {measure, 5, true},
          {"Compressor OFF", 6, true},
          {"Expander ON", 7, true},
          {measure, 8, true},
          {back, 7, true},
          {back, 6, true},
          {"Expander OFF", 8, true},
          {back, 6, true},
          {back, 5, true},
          {back, 4, true},
          {back, 3, true},
          {back, 2, true},
          {back, 1, true},
          {"Basic", 4, true},
          {back, 1, true},
          {"Advanced", 2, true},
          {"Sing", 3, true},
          {"Low-cut OFF", 4, true}}},
        {"answers again after Back",
         {{"Line input", 1, true}, {back, 0, false}, {"Condenser microphone", 1, true}, {"Play", -1, true}}},
    };
    for (const auto& walk : walks)
    {
        SCOPED_TRACE(walk.name);
        open(input1);
        ASSERT_EQ(pageIndex(), 0);
        EXPECT_FALSE(frame().getBackButton().isVisible());
        for (const auto& step : walk.steps)
        {
            SCOPED_TRACE(step.action);
            if (step.page < 0)
            {
                // Not a button of the page shown: nothing happens.
                EXPECT_EQ(findButton(frame(), step.action), nullptr);
                continue;
            }
            perform(step.action);
            EXPECT_EQ(pageIndex(), step.page);
            EXPECT_EQ(frame().getBackButton().isVisible(), step.backShown);
            EXPECT_EQ(dynamic_cast<component::marsk::AutoSetupPanel*>(frame().getPage())->getTitleLabel().getText(),
                      juce::String(component::marsk::autoSetupPages()[static_cast<std::size_t>(step.page)].title));
        }
        page->windows.close();
    }
}

TEST_F(MarskAutoSetupNavigation, TheFrameKeepsItsHistoryAndIgnoresWhatLeadsNowhere)
{
    auto& f = open(input1);
    EXPECT_EQ(f.getWidth(), 945);
    EXPECT_EQ(f.getHeight(), 593);
    EXPECT_EQ(page->windows.getWindow()->getContentComponent()->getBounds().getWidth(), 945);

    f.goTo(0); // the page shown: no history entry, no new page
    EXPECT_TRUE(f.getHistory().empty());
    auto* shown = f.getPage();
    f.goTo(12); // no such page: the page shown stays
    EXPECT_EQ(f.getPage(), shown);
    EXPECT_EQ(f.getHistory(), std::vector<int>{0});

    f.back(); // every visit builds its page anew
    EXPECT_EQ(f.getPageIndex(), 0);
    EXPECT_NE(f.getPage(), shown);
    shown = f.getPage();
    f.back(); // an empty history shows a new page 0
    EXPECT_EQ(f.getPageIndex(), 0);
    EXPECT_NE(f.getPage(), shown);
    EXPECT_FALSE(f.getBackButton().isVisible());

    f.next();
    f.goTo(4);
    f.goTo(8);
    EXPECT_EQ(f.getHistory(), (std::vector<int>{0, 1, 4}));
    EXPECT_TRUE(f.getBackButton().isVisible());
    EXPECT_EQ(f.getBackButton().getBounds(), juce::Rectangle<int>(30, 37, f.getBackButton().getWidth(), 26));
    EXPECT_GE(f.getBackButton().getWidth(), 80);
}

// The device as it is plugged (moving meters, its own calibrations) lets a user finish every
// path: nothing clips that the user did not make clip.
TEST_F(MarskAutoSetupNavigation, EveryPathFinishesOnTheDeviceAsPlugged)
{
    page.reset();
    standin::bus().reset();
    page = std::make_unique<WizardHostPage>(clock, true);
    const std::vector<juce::String> paths[] = {
        {"Condenser microphone", "Basic", measure},
        {"Dynamic microphone", "Advanced", "Talk", "Low-cut ON", measure, "Compressor ON", "Expander ON", measure},
        {"Line input", "Advanced", "Play", "Low-cut OFF", measure, "Compressor OFF", "Expander OFF"},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.front());
        open(input1);
        for (const auto& action : path)
        {
            SCOPED_TRACE(action);
            perform(action);
            ASSERT_EQ(message(), juce::String());
        }
        ASSERT_EQ(pageIndex(), 8) << "the summary";
        juce::Component::SafePointer<AutoSetupWindow> window = page->windows.getWindow();
        clickNow(*findButton(frame(), "Finish"));
        pumpUntil([&] { return window == nullptr; });
        EXPECT_EQ(window, nullptr);
    }
}

// Mended: the wizard cleared its message whenever it showed another page. A message stays while
// the user moves between pages (Back, Next, the question and switch pages) until a measurement
// starts; the bar's close button hides it and keeps its text, on every page after too.
TEST_F(MarskAutoSetupNavigation, AMessageStaysAcrossPagesUntilClosedOrAMeasurementStarts)
{
    const juce::String clipping = "Clipping detected! Please repeat measurement.";
    ASSERT_TRUE(standin::bus().setCalibrationBehaviour(page->busId, {.durationMs = 2000, .clipping = true}));
    auto& f = open(input1);
    for (const juce::String action : {"Dynamic microphone", "Advanced", "Talk", "Low-cut ON"})
        perform(action);
    ASSERT_EQ(pageIndex(), 4);
    perform(measure);
    ASSERT_EQ(pageIndex(), 4);
    ASSERT_EQ(message(), clipping);
    EXPECT_EQ(f.getInformationBar().getBounds(), juce::Rectangle<int>(10, 593 - 24, 935, 23));

    const Step moves[] = {{back, 3, true}, {"Low-cut OFF", 4, true}, {back, 3, true},         {back, 2, true},
                          {back, 1, true}, {back, 0, false},         {"Line input", 1, true}, {"Basic", 4, true}};
    for (const auto& move : moves)
    {
        perform(move.action);
        ASSERT_EQ(pageIndex(), move.page) << move.action;
        EXPECT_EQ(message(), clipping) << "after " << move.action << ", on page " << move.page;
    }

    // Closed: hidden with its text, and it does not come back with another page.
    clickNow(f.getInformationBar().getCloseButton());
    EXPECT_FALSE(f.getInformationBar().isVisible());
    EXPECT_EQ(f.getInformationBar().getText().getText(), clipping);
    perform(back);
    perform("Basic");
    EXPECT_FALSE(f.getInformationBar().isVisible());
    EXPECT_EQ(f.getInformationBar().getText().getText(), clipping);

    // A new message shows again, and the next measurement's start clears it.
    f.showMessage(clipping);
    ASSERT_EQ(message(), clipping);
    ASSERT_TRUE(standin::bus().setCalibrationBehaviour(page->busId, {.durationMs = 2000}));
    click("Start measure");
    EXPECT_EQ(message(), juce::String());
    EXPECT_EQ(f.getInformationBar().getText().getText(), juce::String());
    run(15100);
    EXPECT_EQ(pageIndex(), 8) << "the basic path's summary";
    EXPECT_EQ(message(), juce::String());
}

TEST_F(MarskAutoSetupNavigation, OneWizardPerPageAndEachWritesOnlyItsOwnInput)
{
    const auto phantomOnDevice = [this](int input) {
        return page->field<std::int8_t>(settingsAddress, offsetof(api::iface_settings_t, gen.phantom_power)
                                                             + static_cast<std::size_t>(input));
    };
    open(input1, "Input 1");
    click("Condenser microphone");
    juce::Component::SafePointer<AutoSetupWindow> first = page->windows.getWindow();
    EXPECT_EQ(first->getName(), "Autosetup wizard - Input 1");

    open(input2, "Vocals");
    EXPECT_EQ(first, nullptr);
    auto* second = page->windows.getWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "Autosetup wizard - Vocals");
    EXPECT_EQ(pageIndex(), 0);
    click("Condenser microphone");
    page->tick();
    EXPECT_EQ(phantomOnDevice(0), 1);
    EXPECT_EQ(phantomOnDevice(1), 1);
    open(input2);
    click("Dynamic microphone");
    page->tick();
    EXPECT_EQ(phantomOnDevice(0), 1) << "the Input 2 wizard wrote into Input 1";
    EXPECT_EQ(phantomOnDevice(1), 0);

    // The same strip again: a new wizard at its first page.
    juce::Component::SafePointer<AutoSetupWindow> third = page->windows.getWindow();
    open(input2);
    EXPECT_EQ(third, nullptr);
    EXPECT_EQ(pageIndex(), 0);
    EXPECT_TRUE(frame().getHistory().empty());
}

TEST_F(MarskAutoSetupNavigation, TheWindowClosesByItsButtonAndWithThePage)
{
    open(input1);
    juce::Component::SafePointer<AutoSetupWindow> window = page->windows.getWindow();
    window->closeButtonPressed();
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(page->windows.getWindow(), nullptr);

    open(input1);
    click("Line input");
    window = page->windows.getWindow();
    page.reset(); // the device is unplugged: the page goes, its wizard with it
    EXPECT_EQ(window, nullptr);
    deliverQueuedMessages(); // what the wizard left queued finds nothing
}

TEST_F(MarskAutoSetupNavigation, FinishClosesTheWindowAndWritesNothing)
{
    open(input1);
    frame().goTo(8);
    page->tick();
    const auto settings = page->memory(settingsAddress);
    const auto dsp = page->memory(dspAddress);
    page->forgetCalls();
    juce::Component::SafePointer<AutoSetupWindow> window = page->windows.getWindow();
    clickNow(*findButton(frame(), "Finish"));
    EXPECT_NE(window, nullptr) << "deleted under its own button's click";
    pumpUntil([&] { return window == nullptr; });
    EXPECT_EQ(window, nullptr);
    page->tick();
    EXPECT_EQ(page->memory(settingsAddress), settings);
    EXPECT_EQ(page->memory(dspAddress), dsp);
    EXPECT_EQ(page->writes(), 0);
}
} // namespace
} // namespace varnel::testing::marskwizard
