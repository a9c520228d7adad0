/*
 * Tests MainWindow, the top-level window that holds MainComponent, sizes itself to the shown page
 * within limits taken from the display and keeps the page's ratio through VarnelCustomConstrainer.
 * It also covers the tray icon, whose menu lists the counted kinds. Window tests open the window
 * over the fake bus and compare it with windowLimitsFor, constrainerLimits and contentWithinLimits
 * computed for the same display. Some tests drive the native peer, a window manager or another
 * display client and pump the message loop until the window catches up. The tray tests check
 * trayMenuEntries, buildTrayMenu and VarnelTray::trayMenuResult for each value of the connected
 * bit set.
 */
#include "FakeDevices.h"
#include "support/AnotherDisplayClient.h"
#include "support/MessageLoop.h"
#include "support/TopLevelWindowWatch.h"
#include "support/WindowManager.h"
#include "app/ApplicationIcon.h"
#include "app/shell/MainWindow.h"
#include "app/shell/TrayIcon.h"
#include "app/toolkit/KVLookAndFeel.h"

#include <gtest/gtest.h>

namespace varnel
{
namespace
{
using testing::FakeBus;

// The limits depend on the monitor the window is on, so tests compute them from the same area the
// window uses.
PixelSize displayOf(const juce::Component& component)
{
    const auto area = component.getParentMonitorArea();
    return {area.getWidth(), area.getHeight()};
}

class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    // The window, and its MainComponent with it, is destroyed before the default look and feel is
    // cleared.
    ~MainWindowTest() override
    {
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // No FakeDirectory pointer is passed, so these tests cannot drive the watcher thread.
    MainWindow& open(int marsks, int pellos)
    {
        bus.present[DeviceKind::marsk] = marsks;
        bus.present[DeviceKind::pello] = pellos;
        window = std::make_unique<MainWindow>("VARNEL KORVANE", testing::fakeServices(bus));
        return *window;
    }

    // The active constrainer must be the custom one; its limits come from the display and content,
    // and its fixed ratio from content alone.
    void expectConstrainerFor(PixelSize content)
    {
        auto* constrainer = window->getCustomConstrainer();
        ASSERT_NE(constrainer, nullptr);
        EXPECT_EQ(window->getConstrainer(), constrainer);
        const auto limits = constrainerLimits(windowLimitsFor(displayOf(*window), content));
        EXPECT_EQ(constrainer->getMinimumWidth(), limits.minimum.width);
        EXPECT_EQ(constrainer->getMinimumHeight(), limits.minimum.height);
        EXPECT_EQ(constrainer->getMaximumWidth(), limits.maximum.width);
        EXPECT_EQ(constrainer->getMaximumHeight(), limits.maximum.height);
        EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), aspectRatioOf(content));
    }

    KVLookAndFeel lookAndFeel;
    FakeBus bus;
    std::unique_ptr<MainWindow> window;
};

// One marsk present: the window opens centred with the marsk page, no minimise button, and a tray
// icon.
TEST_F(MainWindowTest, OpensVisibleAroundThePageWithItsLimitsAndTray)
{
    open(1, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_EQ(window->getName(), "VARNEL KORVANE");
    EXPECT_TRUE(window->isUsingNativeTitleBar());
    EXPECT_TRUE(window->isResizable());
    EXPECT_EQ(window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasMinimiseButton, 0);
    ASSERT_NE(window->getMainComponent(), nullptr);
    EXPECT_EQ(window->getContentComponent(), window->getMainComponent());
    EXPECT_EQ(window->getShownDevice(), DeviceKind::marsk);

    // The content taken is the marsk page clipped to the display's limits, so on a small display
    // it is smaller than the page.
    const auto display = displayOf(*window);
    const auto expected =
        contentWithinLimits(MainComponent::marskPageSize, windowLimitsFor(display, MainComponent::marskPageSize));
    EXPECT_EQ(window->getWantedContentSize(), expected);
    EXPECT_EQ(window->getWidth(), expected.width);
    EXPECT_EQ(window->getHeight(), expected.height);
    EXPECT_EQ(window->getBounds().getCentre(), window->getParentMonitorArea().getCentre());

    // Limits from the page, ratio from the content the window took (smaller
    // than the page on a small display).
    const auto limits = constrainerLimits(windowLimitsFor(display, MainComponent::marskPageSize));
    auto* constrainer = window->getCustomConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(window->getConstrainer(), constrainer);
    EXPECT_EQ(constrainer->getMaximumWidth(), limits.maximum.width);
    EXPECT_EQ(constrainer->getMaximumHeight(), limits.maximum.height);
    // 652 x 365 is half of the marsk page's 1304 x 730.
    EXPECT_EQ(constrainer->getMinimumWidth(), 652);
    EXPECT_EQ(constrainer->getMinimumHeight(), 365);
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), aspectRatioOf(expected));

    ASSERT_NE(window->getTrayIcon(), nullptr);
    // The tray's count stays 0 until its menu is made; TrayMenuFollowsTheWindowsCounts shows it
    // updated by makeMenu.
    EXPECT_EQ(window->getTrayIcon()->getConnectedDevices(), 0);
}

// The main window goes on the desktop once, configured (see TopLevelWindowWatch), and draws its
// first frame in that native window.
TEST_F(MainWindowTest, GoesOnTheDesktopOnceConfiguredAsOneNativeWindow)
{
    // Runs for a marsk, a pello and no device, so the label window is covered too.
    for (const auto& [marsks, pellos] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}})
    {
        SCOPED_TRACE(::testing::Message() << marsks << " MARSK, " << pellos << " PELLO");
        window.reset();
        // The watch is created before open so it sees the window's first appearance on the
        // desktop.
        testing::TopLevelWindowWatch watch;
        open(marsks, pellos);
        auto* peer = window->getPeer();
        ASSERT_NE(peer, nullptr);
        EXPECT_NE(peer->getStyleFlags() & juce::ComponentPeer::windowIsResizable, 0);
        EXPECT_EQ(peer->getConstrainer(), window->getCustomConstrainer());

        testing::paintOnce(*window);
        ASSERT_TRUE(testing::deliverQueuedMessages());
        // Painting and delivering messages must not replace the native peer.
        EXPECT_EQ(window->getPeer(), peer);
        EXPECT_TRUE(watch.shownOnceAsConfigured(*window));
    }
}

// At 255 x 255 the tray's painting must match applicationIcon exactly, with no scaling.
TEST_F(MainWindowTest, TrayShowsTheApplicationIcon)
{
    open(0, 0);
    auto& tray = *window->getTrayIcon();
    // At the icon's own size the tray draws it pixel for pixel.
    tray.setSize(255, 255);
    juce::Image painted(juce::Image::ARGB, 255, 255, true);
    {
        juce::Graphics g(painted);
        tray.paint(g);
    }
    const auto icon = applicationIcon();
    int differing = 0;
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x)
            if (painted.getPixelAt(x, y) != icon.getPixelAt(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(MainWindowTest, ConstrainerKeepsTheClientAreaRatioAndLeavesThePosition)
{
    // BorderSize takes top, left, bottom, right: the frame adds 8 + 8 = 16 to the width and 30 + 8
    // = 38 to the height; limits and ratio apply to what is left.
    VarnelCustomConstrainer constrainer(juce::BorderSize<int>(30, 8, 8, 8));
    constrainer.setSizeLimits(300, 150, 1200, 600);
    constrainer.setFixedAspectRatio(2.0);
    const juce::Rectangle<int> screen(0, 0, 4000, 4000);

    struct Case
    {
        juce::Rectangle<int> proposed;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        // Client 800x400 after taking off the frame: unchanged.
        {{100, 50, 816, 438}, {100, 50, 816, 438}},
        // Client 2000x1000: cut to the maximum 1200x600.
        {{100, 50, 2016, 1038}, {100, 50, 1216, 638}},
        // Client 100x50: raised to the minimum 300x150.
        {{100, 50, 116, 88}, {100, 50, 316, 188}},
    };
    for (const auto& c : cases)
    {
        auto bounds = c.proposed;
        // Stretching only bottom and right, so the top-left corner must stay where it was
        // proposed.
        constrainer.checkBounds(bounds, c.proposed, screen, false, false, true, true);
        EXPECT_EQ(bounds, c.expected) << c.proposed.toString();
    }

    // A width change drags the height along, client area at 2:1.
    auto bounds = juce::Rectangle<int>(10, 20, 1016, 438);
    // Only the right edge is stretched: width 1016 leaves a client 1000 wide, so the height
    // becomes 500 + 38 = 538.
    constrainer.checkBounds(bounds, {10, 20, 816, 438}, screen, false, false, false, true);
    EXPECT_EQ(bounds.getWidth() - 16, 2 * (bounds.getHeight() - 38));
    EXPECT_EQ(bounds.getPosition(), juce::Point<int>(10, 20));
}

// Even a zero content size is passed on to the constrainer.
TEST_F(MainWindowTest, SetContentSizePassesRatioAndLimitsOn)
{
    open(0, 0);
    window->setContentSize(773, 396);
    expectConstrainerFor({773, 396});
    window->setContentSize(0, 0);
    expectConstrainerFor({0, 0});
}

// computeWindowLimits reads the main component's current size, not the page's own size.
TEST_F(MainWindowTest, ComputeWindowLimitsFollowsTheMainComponent)
{
    open(0, 0);
    window->getMainComponent()->setSize(700, 350);
    window->computeWindowLimits();
    EXPECT_EQ(window->getWantedContentSize(), (PixelSize{700, 350}));
    EXPECT_EQ(window->getLimits(), windowLimitsFor(displayOf(*window), {700, 350}));
}

// The label window is 600 wide; after the pello arrives and the wait ends it takes the pello
// page's 773 x 396.
TEST_F(MainWindowTest, WindowFitsANewPageAfterAHotPlugArrival)
{
    open(0, 0);
    EXPECT_EQ(window->getWidth(), 600);
    bus.present[DeviceKind::pello] = 1;
    window->getMainComponent()->handleHotPlugEvent(hotPlugEventCode(0x0004, true));
    window->getMainComponent()->endArrivalWait();
    EXPECT_EQ(window->getShownDevice(), DeviceKind::pello);
    EXPECT_EQ(window->getWidth(), 773);
    EXPECT_EQ(window->getHeight(), 396);
    expectConstrainerFor(MainComponent::pelloPageSize);
}

// The label's small window sits anywhere on the display; the page that replaces it makes the
// window grow from its top-left corner, but never past the display's user area.
TEST_F(MainWindowTest, AWindowThatGrowsForAnArrivedPageStaysWithinTheDisplay)
{
    // Each case places the label window, brings in a marsk and checks that the grown frame, 1304
    // wide, stays within the display's user area.
    open(0, 0);
    ASSERT_TRUE(testing::waitUntilFramed(*window));
    testing::paintOnce(*window);
    const auto area = window->getParentMonitorArea();
    struct Case
    {
        const char* where;
        juce::Point<int> labelWindowAt;
    };
    const Case cases[] = {
        {"bottom right", {area.getRight() - 620, area.getBottom() - 340}},
        {"centre", area.getCentre() - juce::Point<int>(300, 150)},
        {"top left", area.getTopLeft() + juce::Point<int>(40, 40)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        // No marsk is present, so asking for one leaves the label at 600 x 300 before each case.
        window->getMainComponent()->showDevice(DeviceKind::marsk); // back to the label at 600 x 300
        ASSERT_EQ(window->getShownDevice(), DeviceKind::none);
        window->setTopLeftPosition(c.labelWindowAt);
        ASSERT_TRUE(testing::pumpUntil([&] { return window->getPosition() == c.labelWindowAt; }));

        bus.present[DeviceKind::marsk] = 1;
        window->getMainComponent()->handleHotPlugEvent(hotPlugEventCode(0x0005, true));
        window->getMainComponent()->endArrivalWait();
        ASSERT_EQ(window->getShownDevice(), DeviceKind::marsk);
        // frameOf adds the native frame, so the check covers the whole window and not just its
        // client area.
        const auto outerBounds = [&] { return testing::frameOf(*window).addedTo(window->getBounds()); };
        EXPECT_EQ(window->getWidth(), 1304);
        EXPECT_TRUE(area.contains(outerBounds())) << outerBounds().toString() << " on " << area.toString();
        // A window manager places the window in its own time: it stays inside then too.
        EXPECT_TRUE(testing::pumpUntil([&] {
            return window->getPeer()->getBounds() == window->getBounds() && area.contains(outerBounds());
        })) << outerBounds().toString()
            << " on " << area.toString();
        // Only where the 1304 x 730 marsk window fits from the label's corner must that corner
        // stay.
        if (c.labelWindowAt.x + 1304 <= area.getRight() && c.labelWindowAt.y + 730 <= area.getBottom())
        {
            EXPECT_EQ(window->getPosition(), c.labelWindowAt) << "a window that fits keeps its corner";
        }

        bus.present[DeviceKind::marsk] = 0;
        // The removal brings the label back for the next case.
        window->getMainComponent()->handleHotPlugEvent(hotPlugEventCode(0x0005, false));
    }
}

// Where the system resizes the frame without asking the constrainer (a window manager on
// Linux: here the native window is resized as one would), the window takes the page's
// ratio back, keeping the corner opposite the pulled one.
TEST_F(MainWindowTest, ASizeTheSystemGaveIsBroughtBackToThePagesRatio)
{
    // dx and dy move the native window's origin, dw and dh change its size; pulling the top-left
    // corner must keep the bottom-right corner.
    struct Case
    {
        const char* pulled;
        int dx, dy, dw, dh; // of the native window's bounds
        bool keepsBottomRight;
    };
    const Case cases[] = {
        {"bottom-right corner", 0, 0, 220, 300, false},
        {"right edge", 0, 0, 200, 0, false},
        {"bottom edge", 0, 0, 0, 150, false},
        {"top-left corner", -100, -60, 100, 60, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pulled);
        window.reset();
        open(0, 1);
        ASSERT_TRUE(testing::waitUntilFramed(*window));
        testing::paintOnce(*window);
        const auto at = window->getParentMonitorArea().getTopLeft() + juce::Point<int>(300, 300);
        window->setTopLeftPosition(at);
        ASSERT_TRUE(testing::pumpUntil(
            [&] { return window->getPosition() == at && window->getPeer()->getBounds() == window->getBounds(); }));
        const auto before = window->getBounds();

        // Setting the peer's bounds directly goes past the constrainer, as a system resize would.
        window->getPeer()->setBounds(
            {before.getX() + c.dx, before.getY() + c.dy, before.getWidth() + c.dw, before.getHeight() + c.dh}, false);
        // The products differ by at most 773 when the height is within one pixel of width * 396 /
        // 773; the width must also have changed, so an undone resize does not count.
        const auto keepsRatio = [&] {
            // Within a pixel of 773 : 396.
            return std::abs(window->getHeight() * 773 - window->getWidth() * 396) <= 773
                   && window->getWidth() != before.getWidth();
        };
        ASSERT_TRUE(testing::pumpUntil(keepsRatio)) << window->getBounds().toString();
        EXPECT_EQ(window->getMainComponent()->getBounds(), window->getLocalBounds());
        // A window manager carries a resize asked of it out in steps of its own (a move, then a
        // size): which corner stays is then its doing. A real drag is tried by the window
        // manager check.
        if (!testing::underWindowManager())
        {
            if (c.keepsBottomRight)
                EXPECT_EQ(window->getBounds().getBottomRight(), before.getBottomRight());
            else
                EXPECT_EQ(window->getPosition(), before.getPosition());
        }
    }
}

// Another program (a window manager) resizes the window. A call that waits for the display's
// answer (the mouse buttons' state, as the size check asks for it) reads the notice of the new
// size ahead of the event loop, into the client library's queue; nothing else comes after it.
// The window still learns its new size.
TEST_F(MainWindowTest, LearnsASizeWhoseNoticeWasReadAheadOfTheEventLoop)
{
#if !(JUCE_LINUX || JUCE_BSD)
    // The read-ahead queue only exists under X11.
    GTEST_SKIP() << "the client library's queue is X11's";
#endif
    open(0, 0); // the label: nothing on it repaints by itself
    ASSERT_TRUE(testing::waitUntilFramed(*window));
    testing::paintOnce(*window);
    const auto before = window->getBounds();

    // Another display client resizes the window by 80 x 40.
    ASSERT_TRUE(testing::resizeFromAnotherClient(*window->getPeer(), before.getWidth() + 80, before.getHeight() + 40));
    // Asking for the modifier state waits for the display's reply and so reads the size notice
    // into the client library's queue, where the event loop does not see it arrive.
    juce::ignoreUnused(juce::ModifierKeys::getCurrentModifiersRealtime());

    EXPECT_TRUE(testing::pumpUntil([&] { return window->getWidth() != before.getWidth(); }))
        << window->getBounds().toString();
}

// The close button must keep the window and its page; whether it minimised is only recorded, not
// checked.
TEST_F(MainWindowTest, CloseButtonKeepsTheProgramRunning)
{
    open(0, 1);
    window->closeButtonPressed();
    ::testing::Test::RecordProperty("minimised", window->isMinimised() ? 1 : 0);
    EXPECT_NE(window->getMainComponent(), nullptr);
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_EQ(window->getShownDevice(), DeviceKind::pello);
}

// The marsk page was never shown, so showDevice centres it: half of 1304 x 730 is subtracted from
// the display's centre; the pello page then returns to its saved corner (40, 30).
TEST_F(MainWindowTest, ShowDeviceMovesTheWindowToThePagesSavedPosition)
{
    open(0, 1);
    bus.present[DeviceKind::marsk] = 1;
    window->getMainComponent()->handleHotPlugEvent(hotPlugEventCode(0x0005, true));
    window->getMainComponent()->endArrivalWait();
    window->setTopLeftPosition(40, 30);
    window->showDevice(DeviceKind::marsk);
    EXPECT_EQ(window->getShownDevice(), DeviceKind::marsk);
    const auto area = window->getParentMonitorArea();
    EXPECT_EQ(window->getPosition(),
              juce::Point<int>(area.getX() + area.getWidth() / 2 - 652, area.getY() + area.getHeight() / 2 - 365));
    EXPECT_EQ(window->getWidth(), 1304);

    window->showDevice(DeviceKind::pello);
    EXPECT_EQ(window->getPosition(), juce::Point<int>(40, 30));
    EXPECT_EQ(window->getWidth(), 773);
    expectConstrainerFor(MainComponent::pelloPageSize);
}

// ---------------------------------------------------------------- tray

using Type = TrayMenuEntry::Type;

// connected uses the same bit set as MainComponent: 2 for marsk, 1 for pello, 3 for both.
struct MenuCase
{
    int connected;
    std::vector<TrayMenuEntry> entries;
};

class TrayMenuContent : public ::testing::TestWithParam<MenuCase>
{
};

// trayMenuEntries gives the expected list, and buildTrayMenu must produce the same items in the
// same order with nothing left over.
TEST_P(TrayMenuContent, ListsTheCountedKindsThenQuit)
{
    const auto& c = GetParam();
    EXPECT_EQ(trayMenuEntries(c.connected), c.entries);

    // The built menu holds the same entries, enabled and not ticked.
    const auto menu = buildTrayMenu(c.connected);
    juce::PopupMenu::MenuItemIterator items(menu);
    for (const auto& entry : c.entries)
    {
        ASSERT_TRUE(items.next());
        const auto& item = items.getItem();
        EXPECT_EQ(item.isSectionHeader, entry.type == Type::sectionHeader);
        EXPECT_EQ(item.isSeparator, entry.type == Type::separator);
        EXPECT_EQ(item.text, entry.text);
        EXPECT_EQ(item.itemID, entry.itemId);
        if (entry.type == Type::item)
        {
            EXPECT_TRUE(item.isEnabled);
            EXPECT_FALSE(item.isTicked);
        }
    }
    EXPECT_FALSE(items.next());
}

// Separators and section headers carry item id 0; Quit uses 4, the marsk entry 1 and the pello
// entry 2.
const TrayMenuEntry separator{Type::separator, {}, 0};
const TrayMenuEntry quit{Type::item, "Quit", 4};

INSTANTIATE_TEST_SUITE_P(
    Counts, TrayMenuContent,
    ::testing::Values(
        MenuCase{0, {{Type::sectionHeader, "VARNEL KORVANE", 0}, separator, quit}},
        MenuCase{2, {{Type::sectionHeader, "MARSK", 0}, {Type::item, "Show mixer panel", 1}, separator, quit}},
        MenuCase{1, {{Type::sectionHeader, "PELLO", 0}, {Type::item, "Show mixer panel", 2}, separator, quit}},
        MenuCase{3,
                 {{Type::sectionHeader, "MARSK", 0},
                  {Type::item, "Show mixer panel", 1},
                  separator,
                  {Type::sectionHeader, "PELLO", 0},
                  {Type::item, "Show mixer panel", 2},
                  separator,
                  quit}}));

// setCurrentMappings hands the mappings to JUCE; they are cleared right after the menu is built so
// other tests see untranslated texts, and the kind header and the empty separator text stay as
// they are.
TEST(TrayMenu, TextsAreTranslated)
{
    juce::LocalisedStrings::setCurrentMappings(
        new juce::LocalisedStrings("\"Quit\" = \"Beenden\"\n\"Show mixer panel\" = \"Mischpult zeigen\"\n", false));
    const auto menu = buildTrayMenu(2);
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        texts.add(items.getItem().text);
    EXPECT_EQ(texts, juce::StringArray({"MARSK", "Mischpult zeigen", "", "Beenden"}));
}

// Making the menu updates the tray's count from the window, here 2 + 1 = 3.
TEST_F(MainWindowTest, TrayMenuFollowsTheWindowsCounts)
{
    open(1, 1);
    auto& tray = *window->getTrayIcon();
    tray.makeMenu();
    EXPECT_EQ(tray.getConnectedDevices(), 3);
}

// The SafePointer turns null when the window is destroyed; every result, including 0 for a
// dismissed menu, must then do nothing.
TEST_F(MainWindowTest, TrayChoiceSwitchesToTheOtherKindOrBringsTheWindowBack)
{
    open(1, 1);
    juce::Component::SafePointer<MainWindow> pointer(window.get());
    auto* marskPage = window->getMainComponent()->getShownPage();

    VarnelTray::trayMenuResult(trayMenu::showMarsk, pointer); // already shown: same page
    EXPECT_EQ(window->getMainComponent()->getShownPage(), marskPage);

    VarnelTray::trayMenuResult(trayMenu::showPello, pointer);
    EXPECT_EQ(window->getShownDevice(), DeviceKind::pello);

    VarnelTray::trayMenuResult(0, pointer); // dismissed
    EXPECT_EQ(window->getShownDevice(), DeviceKind::pello);

    window.reset();
    VarnelTray::trayMenuResult(trayMenu::showMarsk, pointer); // the window is gone: nothing
    VarnelTray::trayMenuResult(trayMenu::quit, pointer);      // no application object here: nothing
}
} // namespace
} // namespace varnel
