/*
 * Tests a popup window that takes ownership of a content component, and the yes/no alert helpers.
 * The popup tests build a window, check its desktop style flags, size and centring, then close or
 * delete it, and use TrackedContent's flag to prove the content died with it. AlertCallback is
 * driven directly through modalStateFinished with raw result codes. The AskYesNoTest fixture opens
 * a box with askYesNo, finds it as the current modal component, answers it through the framework
 * and pumps messages so the callback has run before each assertion.
 */
#include "KitTestSupport.h"
#include "app/toolkit/AlertBox.h"
#include "app/toolkit/PopupWindow.h"
#include "support/TopLevelWindowWatch.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using varnel::testing::deliverQueuedMessages;
using varnel::testing::pumpUntil;

// Content that tells when it is deleted.
class TrackedContent : public juce::Component
{
public:
    // The flag is held by reference, so the test's local bool must outlive the content; the
    // destructor sets it, which lets the test see the deletion after the owning window is gone.
    TrackedContent(int w, int h, bool& deletedFlag) : deleted(deletedFlag) { setSize(w, h); }
    ~TrackedContent() override { deleted = true; }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkcyan); }

private:
    bool& deleted;
};

TEST(PopupWindow, ShowsItsContentCentredAndUnresizableAndDeletesItselfOnClose)
{
    DefaultLookAndFeel lookAndFeel;
    bool contentDeleted = false;
    test::TopLevelWindowWatch watch;
    // A SafePointer is used because the window deletes itself on close; afterwards the pointer
    // reads null instead of dangling. The final true asks for a close button, checked by the style
    // flags below.
    juce::Component::SafePointer<component::PopupWindow> window =
        new component::PopupWindow("Settings", std::make_unique<TrackedContent>(420, 190, contentDeleted), true);

    ASSERT_NE(window.getComponent(), nullptr);
    EXPECT_TRUE(watch.shownOnceAsConfigured(*window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_EQ(window->getName(), "Settings");
    EXPECT_TRUE(window->isUsingNativeTitleBar());
    EXPECT_FALSE(window->isResizable());
    EXPECT_NE(window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ(window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowIsResizable, 0);
    ASSERT_NE(window->getContentComponent(), nullptr);
    EXPECT_EQ(window->getContentComponent()->getWidth(), 420);
    EXPECT_EQ(window->getContentComponent()->getHeight(), 190);

    // No other window is active here: the window is centred on the display.
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    const auto centre = window->getBounds().getCentre();
    EXPECT_NEAR(centre.x, display->userArea.getCentreX(), 1);
    EXPECT_NEAR(centre.y, display->userArea.getCentreY(), 1);

    // The window follows later size changes of its content.
    window->getContentComponent()->setSize(500, 250);
    EXPECT_EQ(window->getContentComponent()->getWidth(), 500);
    EXPECT_EQ(window->getContentComponent()->getHeight(), 250);

    // The window is painted into a cleared ARGB image of its own size; the inner scope ends the
    // Graphics before the image is kept as a snapshot.
    juce::Image snapshot(juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
    {
        juce::Graphics g(snapshot);
        window->paintEntireComponent(g, false);
    }
    test::keepSnapshot(snapshot, "popup-window");

    // Closing deletes the window itself, which in turn deletes the content, so both the
    // SafePointer and the flag change.
    window->closeButtonPressed();
    EXPECT_EQ(window.getComponent(), nullptr);
    EXPECT_TRUE(contentDeleted);
}

TEST(PopupWindow, CentresOverTheActiveWindowAndOffersNoCloseButtonWhenAskedNot)
{
    DefaultLookAndFeel lookAndFeel;
    juce::DocumentWindow mainWindow("Main", juce::Colours::black, 0, true);
    mainWindow.setBounds(100, 80, 900, 600);
    mainWindow.setVisible(true);
    mainWindow.toFront(true);
    // The popup centres over the active top-level window, so the test waits until the main window
    // has really become active; otherwise the popup would centre on the display as in the first
    // test.
    ASSERT_TRUE(pumpUntil([&mainWindow] { return juce::TopLevelWindow::getActiveTopLevelWindow() == &mainWindow; }));

    bool contentDeleted = false;
    std::unique_ptr<component::PopupWindow> window(
        new component::PopupWindow("Wizard", std::make_unique<TrackedContent>(300, 200, contentDeleted), false));
    EXPECT_EQ(window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);
    const auto centre = window->getBounds().getCentre();
    // The main window spans 100,80 to 1000,680, so the popup's centre must lie within a pixel of
    // (550, 380).
    EXPECT_NEAR(centre.x, mainWindow.getBounds().getCentreX(), 1);
    EXPECT_NEAR(centre.y, mainWindow.getBounds().getCentreY(), 1);
    // Resetting the unique_ptr deletes the popup without closing it; the flag shows the content
    // goes with it.
    window.reset(); // a holder deletes a window that is still open
    EXPECT_TRUE(contentDeleted);
}

TEST(AlertCallback, RunsTheFunctionOnlyForYes)
{
    struct Case
    {
        int result;
        int expectedCalls;
    };
    // Only result 1 counts as yes; 0, 2 and -1 each leave the function uncalled.
    for (const auto& c : std::vector<Case>{{1, 1}, {0, 0}, {2, 0}, {-1, 0}})
    {
        int calls = 0;
        component::box::AlertCallback callback([&calls] { ++calls; });
        callback.modalStateFinished(c.result);
        EXPECT_EQ(calls, c.expectedCalls) << "result " << c.result;
    }
    component::box::AlertCallback empty(nullptr);
    empty.modalStateFinished(1); // an empty function is simply not called
}

class AskYesNoTest : public ::testing::Test
{
protected:
    // Any box a failed test left open is dismissed with result 0 and its queued messages
    // delivered, so the next test starts with no modal component.
    ~AskYesNoTest() override
    {
        if (auto* open = juce::Component::getCurrentlyModalComponent())
            open->exitModalState(0);
        deliverQueuedMessages();
    }

    static juce::AlertWindow* openBox()
    {
        // Returns null both when nothing is modal and when the modal component is not an
        // AlertWindow.
        return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
    }

    // Answers the open box through the framework and lets the callback run.
    static void answer(const std::function<void(juce::AlertWindow&)>& how)
    {
        auto* box = openBox();
        ASSERT_NE(box, nullptr);
        how(*box);
        // pumpUntil waits for the box to leave modal state; deliverQueuedMessages then runs
        // callbacks posted while it closed, so callers can assert on their counters at once.
        pumpUntil([] { return openBox() == nullptr; });
        deliverQueuedMessages();
    }

    DefaultLookAndFeel lookAndFeel;
};

TEST_F(AskYesNoTest, ReturnsAtOnceAndRunsTheFunctionOnceOnYes)
{
    int calls = 0;
    component::box::askYesNo("Overwrite preset?", "Do you want to overwrite it?", [&calls] { ++calls; });
    // askYesNo returns before any answer, so nothing has run yet.
    EXPECT_EQ(calls, 0);

    auto* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "Overwrite preset?");
    EXPECT_EQ(box->getNumButtons(), 2);

    answer([](juce::AlertWindow& b) { b.triggerButtonClick("Yes"); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(openBox(), nullptr);
}

TEST_F(AskYesNoTest, NoAndEscapeRunNothing)
{
    const std::vector<std::pair<const char*, std::function<void(juce::AlertWindow&)>>> answers{
        {"No", [](juce::AlertWindow& b) { b.triggerButtonClick("No"); }},
        {"escape",
         [](juce::AlertWindow& b) {
             // The call goes through the Component base, and virtual dispatch runs the box's own
             // key handling for Escape.
             static_cast<juce::Component&>(b).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
         }},
        {"closed", [](juce::AlertWindow& b) { b.exitModalState(0); }},
    };
    for (const auto& [name, how] : answers)
    {
        int calls = 0;
        component::box::askYesNo("Delete?", "Really?", [&calls] { ++calls; });
        answer(how);
        EXPECT_EQ(calls, 0) << name;
        EXPECT_EQ(openBox(), nullptr) << name;
    }
}

TEST_F(AskYesNoTest, ButtonTextsAreTranslated)
{
    // With these mappings the buttons read "Ja" and "Nein", so clicking "Ja" only works if
    // askYesNo translated its button texts.
    juce::LocalisedStrings::setCurrentMappings(
        new juce::LocalisedStrings("language: German\n\"Yes\" = \"Ja\"\n\"No\" = \"Nein\"\n", false));
    int calls = 0;
    component::box::askYesNo("Frage", "Text", [&calls] { ++calls; });
    answer([](juce::AlertWindow& b) { b.triggerButtonClick("Ja"); });
    // The mappings are cleared before asserting, so a failure cannot leave German texts for later
    // tests.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    EXPECT_EQ(calls, 1);
}
} // namespace
