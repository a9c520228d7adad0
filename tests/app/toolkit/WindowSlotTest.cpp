/*
 * Tests WindowSlot, which holds at most one window. raiseOrOpen makes a window once and returns
 * the same window on later calls. replace deletes the old window before it makes the new one. The
 * slot's own end closes its window, but a window that closed itself is not deleted twice. The
 * later tests cover content binding through bindWindowContent. Windows opened before their page
 * has a tree wait on the page, and buildTree binds them. closeWindowSoon hides a window at once
 * and deletes it on a later turn of the message loop. The counters live in each test and are
 * reached through references, so they can be read after the windows are gone.
 */
#include "KitTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/toolkit/PopupWindow.h"
#include "app/toolkit/WindowSlot.h"
#include "model/ListeningPropertyBinder.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace ids = varnel::tree::ids;
namespace ref = varnel::ref;
namespace test = varnel::testing;
using component::PopupWindow;
using component::WindowSlot;

// Content that counts its deletion and, as a binder of one leaf, its bindings.
class Content final : public juce::Component, public ref::ListeningPropertyBinder
{
public:
    // The binder listens to the single path Main/HardwareBox/Volume, the same path SmallTree uses.
    // The deletion counter is held by reference, so it outlives this object.
    explicit Content(int& deletedCount)
        : ref::ListeningPropertyBinder(ref::PropertyPathList(test::SmallTree::path(ids::Volume))), deleted(deletedCount)
    {
        setSize(200, 100);
    }
    // Raising the caller's counter here lets a test see the deletion after the window is gone.
    ~Content() override { ++deleted; }

    // Counts each time binding completes; the tests expect exactly one per window.
    void bindingsComplete() override { ++bindings; }
    void valueChanged(juce::Value&) override {}

    int bindings = 0;

private:
    int& deleted;
};

std::unique_ptr<PopupWindow> makeWindow(const juce::String& title, int& deletedCount)
{
    return std::make_unique<PopupWindow>(title, std::make_unique<Content>(deletedCount), true);
}

Content& contentOf(PopupWindow& window)
{
    return *dynamic_cast<Content*>(window.getContentComponent());
}

// Counts only PopupWindows among the desktop's top-level components, so a test can check that a
// close leaves none behind.
int windowsOnDesktop()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        count += dynamic_cast<PopupWindow*>(desktop.getComponent(i)) != nullptr ? 1 : 0;
    return count;
}

// A page whose tree is built later, as a device page's is with the first answer of its device.
class LatePage final : public component::DeviceRoot
{
public:
    varnel::tree::ParameterTree& getParameterTree() override { return tree; }

    // Moves the root out of the SmallTree into the page's tree, so the leaves still read the
    // fields in values. The root must be in place before bindWaitingWindows binds the windows
    // registered earlier.
    void buildTree()
    {
        tree.setRoot(std::move(values.tree.root));
        bindWaitingWindows();
    }

    test::SmallTree values;
    varnel::tree::ParameterTree tree;
};

TEST(WindowSlot, RaiseOrOpenOpensOneWindowAndLaterBringsItForward)
{
    test::DefaultLookAndFeel lookAndFeel;
    int deleted = 0;
    int made = 0;
    WindowSlot<PopupWindow> slot;
    // Counting calls of the factory shows the second raiseOrOpen reuses the window instead of
    // making one.
    const auto make = [&] {
        ++made;
        return makeWindow("Editor", deleted);
    };
    auto& first = slot.raiseOrOpen(make);
    auto& again = slot.raiseOrOpen(make);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(slot.getComponent(), &first);
    EXPECT_EQ(windowsOnDesktop(), 1);
    slot.close();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(slot.isOpen());
    EXPECT_EQ(windowsOnDesktop(), 0);
}

TEST(WindowSlot, ReplaceClosesTheOpenWindowBeforeTheNewOneOpens)
{
    test::DefaultLookAndFeel lookAndFeel;
    int deleted = 0;
    WindowSlot<PopupWindow> slot;
    slot.replace([&] { return makeWindow("First", deleted); });
    int deletedWhenSecondWasMade = -1;
    // The factory records the deletion count at the moment it runs; 1 proves the first window was
    // deleted before the second was made.
    auto& second = slot.replace([&] {
        deletedWhenSecondWasMade = deleted;
        return makeWindow("Second", deleted);
    });
    EXPECT_EQ(deletedWhenSecondWasMade, 1);
    EXPECT_EQ(slot.getComponent(), &second);
    EXPECT_EQ(second.getName(), "Second");
    EXPECT_EQ(windowsOnDesktop(), 1);
    slot.close();
}

TEST(WindowSlot, TheSlotClosesItsWindowWhenItGoesButNotAWindowThatClosedItself)
{
    test::DefaultLookAndFeel lookAndFeel;
    int deleted = 0;
    {
        WindowSlot<PopupWindow> slot;
        slot.raiseOrOpen([&] { return makeWindow("Kept", deleted); });
    }
    EXPECT_EQ(deleted, 1) << "the slot's end closes the window";

    {
        WindowSlot<PopupWindow> slot;
        slot.raiseOrOpen([&] { return makeWindow("Closed", deleted); });
        // The window deletes itself here (deleted becomes 2), and the slot then reports empty
        // without having closed it.
        slot->closeButtonPressed();
        EXPECT_EQ(deleted, 2);
        EXPECT_FALSE(slot.isOpen());
        EXPECT_EQ(slot.getComponent(), nullptr);
        // Does nothing, and the slot's end deletes nothing more.
        slot.close(); // nothing left to close
    }
    EXPECT_EQ(deleted, 2) << "a window that closed itself is not deleted twice";
    EXPECT_EQ(windowsOnDesktop(), 0);
}

TEST(WindowSlot, TheSlotIsEmptyWhileItsWindowGoes)
{
    test::DefaultLookAndFeel lookAndFeel;
    WindowSlot<PopupWindow> slot;
    bool openWhileGoing = true;
    // The destructor of this content runs while the window is deleted and records whether the slot
    // still reports the window as open.
    struct Watcher final : juce::Component
    {
        Watcher(WindowSlot<PopupWindow>& s, bool& seen) : slot(s), open(seen) { setSize(100, 50); }
        ~Watcher() override { open = slot.isOpen(); }
        WindowSlot<PopupWindow>& slot;
        bool& open;
    };
    slot.raiseOrOpen(
        [&] { return std::make_unique<PopupWindow>("W", std::make_unique<Watcher>(slot, openWhileGoing), true); });
    slot.close();
    EXPECT_FALSE(openWhileGoing) << "a window's end never finds itself still held";
}

TEST(WindowSlot, AWindowOpenedBeforeThePageHasItsTreeIsBoundWhenTheTreeIsBuilt)
{
    test::DefaultLookAndFeel lookAndFeel;
    int deleted = 0;
    LatePage page;
    WindowSlot<PopupWindow> kept;
    WindowSlot<PopupWindow> closedEarly;
    kept.raiseOrOpen([&] { return makeWindow("Kept", deleted); });
    closedEarly.raiseOrOpen([&] { return makeWindow("Closed early", deleted); });
    // The page has no tree yet, so neither window is bound; both wait on the page, as the count of
    // 2 shows.
    component::bindWindowContent(kept->getContentComponent(), &page);
    component::bindWindowContent(closedEarly->getContentComponent(), &page);
    EXPECT_EQ(contentOf(*kept).bindings, 0);
    EXPECT_TRUE(contentOf(*kept).getBoundProperties().empty());
    EXPECT_EQ(page.countWaitingWindows(), 2u);
    // A window closed while waiting is dropped from the wait: after the build, nothing waits, and
    // only the kept window is bound.
    closedEarly.close();

    // Set before the build, so the Volume leaf reads -12.0 when the window binds.
    page.values.level = -12.0;
    page.buildTree();
    EXPECT_EQ(contentOf(*kept).bindings, 1);
    ASSERT_EQ(contentOf(*kept).getBoundProperties().size(), 1u);
    EXPECT_EQ(page.countWaitingWindows(), 0u);

    // With the tree there, a window the slot opens for the page is bound at once, and only once.
    WindowSlot<PopupWindow> later;
    // Passing the page binds the new window at once, because the tree already exists.
    later.raiseOrOpen([&] { return makeWindow("Later", deleted); }, &page);
    EXPECT_EQ(contentOf(*later).bindings, 1);
    // The slot already holds a window, so this factory never runs, and no second binding is made.
    later.raiseOrOpen([&] { return makeWindow("Second", deleted); }, &page);
    EXPECT_EQ(contentOf(*later).bindings, 1);
    EXPECT_EQ(page.countWaitingWindows(), 0u);
}

// A window whose close button does more than close (a wizard's end, a restart's Cancel).
class CountingWindow final : public PopupWindow
{
public:
    CountingWindow(int& deletedCount, int& closes)
        : PopupWindow("Counting", std::make_unique<Content>(deletedCount), true), closeCount(closes)
    {
    }
    // Counts the press, then lets the base class close the window as usual.
    void closeButtonPressed() override
    {
        ++closeCount;
        PopupWindow::closeButtonPressed();
    }

private:
    int& closeCount;
};

TEST(WindowSlot, CloseSoonHidesAtOnceAndClosesAsTheCloseButtonDoesAfterTheRunningHandler)
{
    test::DefaultLookAndFeel lookAndFeel;
    int deleted = 0;
    int closes = 0;
    WindowSlot<CountingWindow> slot;
    auto& window = slot.raiseOrOpen([&] { return std::make_unique<CountingWindow>(deleted, closes); });
    // The window is found from its content component.
    component::closeWindowSoon(*window.getContentComponent());
    EXPECT_FALSE(window.isVisible());
    // Hiding is immediate, but deletion waits until the handler that asked has returned.
    EXPECT_EQ(deleted, 0) << "not inside the handler that asked";
    // Runs the message loop until the slot is empty. A close count of 1 shows the deferred close
    // went through closeButtonPressed.
    EXPECT_TRUE(test::pumpUntil([&] { return !slot.isOpen(); }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(deleted, 1);

    juce::Component outside;
    // A component in no window has nothing to close.
    EXPECT_NO_THROW(component::closeWindowSoon(outside)); // in no window: nothing
}

TEST(WindowSlot, ContentThatIsNoIdentityOrHasNoPageIsLeftAlone)
{
    test::DefaultLookAndFeel lookAndFeel;
    LatePage page;
    juce::Component plain;
    // Neither a plain component, which binds nothing, nor a null pointer is registered to wait on
    // the page.
    component::bindWindowContent(&plain, &page);
    component::bindWindowContent(nullptr, &page);
    EXPECT_EQ(page.countWaitingWindows(), 0u);
    int deleted = 0;
    Content content(deleted);
    // Without a page there is nothing to bind to, so the content stays unbound.
    component::bindWindowContent(&content, nullptr);
    EXPECT_EQ(content.bindings, 0);
}
} // namespace
