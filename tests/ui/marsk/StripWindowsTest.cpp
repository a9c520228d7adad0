// The windows the strips open: one DSP editor window per kind and strip, brought to the front by
// a second click, bound to the page's tree, titled with the strip's name of the moment and
// deleted with the strip; one auto-setup window for the whole page.
#include "StripTestSupport.h"
#include "ui/plugins/DuckerComponent.h"
#include "ui/plugins/PluginBaseComponent.h"
#include "ui/wizards/MarskAutoSetupFrame.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using component::marsk::CommonWidget;
using component::marsk::InputWidget;
using Settings = marskApi::iface_settings_t;

// Counts the desktop's components whose dynamic type is Window or derives from it, so
// openWindows<component::PopupWindow> counts every kind of popup at once, while an editor type
// counts only its own kind.
template <typename Window>
int openWindows()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        count += dynamic_cast<Window*>(desktop.getComponent(i)) != nullptr ? 1 : 0;
    return count;
}

// The frontmost window of the desktop's list.
juce::Component* frontWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    // On an empty desktop this gives nullptr, so a comparison with an open window fails instead of
    // reading past the list.
    return desktop.getNumComponents() > 0 ? desktop.getComponent(desktop.getNumComponents() - 1) : nullptr;
}

// Before each test body, runs plugAndOpen and then one tick.
class StripWindowsTest : public MarskStripTest
{
protected:
    void SetUp() override
    {
        plugAndOpen();
        tick();
    }
};

// One row per DSP editor kind: the kind is both the trace label and the title's prefix, the
// accessor reads the strip's current window of that kind, the counter counts that kind on the
// desktop, and the group is the last segment of the editor's path.
struct EditorCase
{
    const char* kind;
    InputWidget button;
    std::function<component::PopupWindow*(InputChannelPanel&)> window;
    int (*count)();
    const char* group;
};

const EditorCase kEditors[] = {
    {"Equalizer", InputWidget::equalizerButton,
     [](auto& s) -> component::PopupWindow* { return s.getEqualizerWindow(); },
     &openWindows<component::EqualizerPluginWindow>, "Equalizer"},
    {"Compressor", InputWidget::compressorButton,
     [](auto& s) -> component::PopupWindow* { return s.getCompressorWindow(); },
     &openWindows<component::CompressorPluginWindow>, "Compressor"},
    {"Expander", InputWidget::expanderButton, [](auto& s) -> component::PopupWindow* { return s.getExpanderWindow(); },
     &openWindows<component::ExpanderPluginWindow>, "Expander"},
};

// The steps for each kind: open the window, click again, close it, click once more. The strip must
// point at exactly one window of that kind at each step, and close must clear the pointer.
TEST_F(StripWindowsTest, EachEditorButtonOpensOneWindowOfItsKindBoundToTheChannel)
{
    for (const auto& e : kEditors)
    {
        SCOPED_TRACE(e.kind);
        // Index 1 is the second input strip, hence "Input 2" in the title and "Input2" in the
        // path.
        auto& strip = host->input(1);
        clickNow(strip.button(e.button));
        auto* window = e.window(strip);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), juce::String(e.kind) + " - Input 2");
        auto* editor = dynamic_cast<component::PluginBaseComponent*>(window->getContentComponent());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getAbsolutePath().toString("/"), juce::String("Main/Input2/") + e.group);
        // The power button having bound properties is how the test sees that the editor is bound
        // to the page's tree.
        EXPECT_FALSE(editor->getPowerButton().getBoundProperties().empty()) << "bound to the page's tree";

        clickNow(strip.button(e.button));
        EXPECT_EQ(e.window(strip), window) << "the second click brings the open window forward";
        EXPECT_EQ(e.count(), 1);

        // Calls the close handler directly rather than clicking, then checks that the strip lets
        // go of the window.
        window->closeButtonPressed();
        EXPECT_EQ(e.window(strip), nullptr);
        clickNow(strip.button(e.button));
        EXPECT_NE(e.window(strip), nullptr) << "after closing, a click opens a new window";
        EXPECT_EQ(e.count(), 1);
    }
}

// The compressor, opened last, is in front first; the second click on the equalizer must raise the
// existing window without adding one, so each count stays at 1.
TEST_F(StripWindowsTest, ASecondClickBringsTheOpenWindowToTheFront)
{
    auto& strip = host->input(0);
    clickNow(strip.button(InputWidget::equalizerButton));
    clickNow(strip.button(InputWidget::compressorButton));
    EXPECT_EQ(frontWindow(), strip.getCompressorWindow());
    clickNow(strip.button(InputWidget::equalizerButton));
    EXPECT_EQ(frontWindow(), strip.getEqualizerWindow());
    EXPECT_EQ(openWindows<component::EqualizerPluginWindow>(), 1);
    EXPECT_EQ(openWindows<component::CompressorPluginWindow>(), 1);
}

// The name is changed synchronously before the second strip's window opens, so the title takes
// "Guitar"; a later change leaves the open window's title as it was.
TEST_F(StripWindowsTest, TheTwoInputsHaveTheirOwnWindowsAndTheTitleTakesTheNameOfTheMoment)
{
    clickNow(host->input(0).button(InputWidget::equalizerButton));
    host->input(1).getNameLabel()->setText("Guitar", juce::sendNotificationSync);
    clickNow(host->input(1).button(InputWidget::equalizerButton));
    EXPECT_EQ(openWindows<component::EqualizerPluginWindow>(), 2);
    EXPECT_EQ(host->input(0).getEqualizerWindow()->getName(), "Equalizer - Input 1");
    EXPECT_EQ(host->input(1).getEqualizerWindow()->getName(), "Equalizer - Guitar");

    host->input(1).getNameLabel()->setText("Bass", juce::sendNotificationSync);
    EXPECT_EQ(host->input(1).getEqualizerWindow()->getName(), "Equalizer - Guitar") << "an open window keeps it";
    // Puts the label back to the text the strip started with.
    host->input(1).getNameLabel()->setText("Input 2", juce::sendNotificationSync);
}

// The editor's power button must flip the strip's compressor switch at once, before any tick. The
// device byte changes only after the tick.
TEST_F(StripWindowsTest, ASwitchInAnEditorShowsAtOnceOnTheStripsStageSwitch)
{
    auto& strip = host->input(0);
    clickNow(strip.button(InputWidget::compressorButton));
    auto* editor = dynamic_cast<component::PluginBaseComponent*>(strip.getCompressorWindow()->getContentComponent());
    ASSERT_NE(editor, nullptr);
    const bool before = strip.button(InputWidget::compressorSwitch).getToggleState();
    clickNow(editor->getPowerButton());
    EXPECT_NE(strip.button(InputWidget::compressorSwitch).getToggleState(), before);
    tick();
    // Worked case: if the switch was off (before is false), the click turns it on and the byte for
    // the first input's compressor must read 1.
    EXPECT_EQ(deviceByte(settingsAddress, offsetof(Settings, dsp.in_compressor[0])), before ? 0 : 1);
}

// Each of the six common strips opens its own ducker window, whose channel number is the strip
// index plus one. Index 5 is titled "Out 7/8". A second click on strip 2 raises the same window
// and leaves the count at six.
TEST_F(StripWindowsTest, EveryCommonStripHasItsOwnDuckerWindowWithItsChannelNumber)
{
    for (int i = 0; i < 6; ++i)
        clickNow(host->common(i).button(CommonWidget::duckerButton));
    EXPECT_EQ(openWindows<component::DuckerPluginWindow>(), 6);
    for (int i = 0; i < 6; ++i)
    {
        auto* window = host->common(i).getDuckerWindow();
        ASSERT_NE(window, nullptr);
        auto* ducker = dynamic_cast<component::DuckerComponent*>(window->getContentComponent());
        ASSERT_NE(ducker, nullptr);
        EXPECT_EQ(ducker->getChannelNumber(), i + 1);
        EXPECT_FALSE(ducker->getPowerButton().getBoundProperties().empty());
    }
    EXPECT_EQ(host->common(5).getDuckerWindow()->getName(), "Ducker - Out 7/8");

    auto* first = host->common(2).getDuckerWindow();
    clickNow(host->common(2).button(CommonWidget::duckerButton));
    EXPECT_EQ(host->common(2).getDuckerWindow(), first);
    EXPECT_EQ(frontWindow(), first);
    EXPECT_EQ(openWindows<component::DuckerPluginWindow>(), 6);
}

TEST_F(StripWindowsTest, TheStripsDeleteTheirOpenWindowsWhenThePageGoes)
{
    clickNow(host->input(0).button(InputWidget::equalizerButton));
    clickNow(host->input(1).button(InputWidget::expanderButton));
    clickNow(host->aux().button(CommonWidget::duckerButton));
    clickNow(host->input(0).button(InputWidget::autosetupButton));
    // The counter goes through component::PopupWindow, so it adds up all four kinds: the
    // equalizer, the expander, the aux ducker and the autosetup wizard.
    ASSERT_EQ(openWindows<component::PopupWindow>(), 4);
    // Destroying the host deletes the page and its strips, which must take every one of their open
    // popups with them.
    host.reset();
    EXPECT_EQ(openWindows<component::PopupWindow>(), 0);
    EXPECT_TRUE(device != nullptr) << "the device outlives the page";
}

TEST_F(StripWindowsTest, WithoutATreeTheEditorsOpenUnbound)
{
    // A host built with a null tree: the editors still open, but with nothing to bind to.
    StripHost unbound(nullptr);
    clickNow(unbound.input(0).button(InputWidget::equalizerButton));
    clickNow(unbound.common(3).button(CommonWidget::duckerButton));
    auto* equalizer = unbound.input(0).getEqualizerWindow();
    ASSERT_NE(equalizer, nullptr);
    auto* editor = dynamic_cast<component::PluginBaseComponent*>(equalizer->getContentComponent());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->getPowerButton().getBoundProperties().empty());
    EXPECT_NE(unbound.common(3).getDuckerWindow(), nullptr);
}

// ---- the auto-setup wizard ----

// A page that keeps no wizard window.
class PlainPage final : public juce::Component, public ref::Identity, public component::DeviceRoot
{
public:
    // A device root that gives a tree but keeps no wizard windows, named with ids::Main.
    PlainPage() : ref::Identity(ids::Main) {}
    tree::ParameterTree& getParameterTree() override { return tree; }
    tree::ParameterTree tree;
};

TEST_F(StripWindowsTest, OnAPageWithoutAWizardHolderTheAutosetupButtonOpensNothing)
{
    PlainPage page;
    // The strip is built directly with this page as its root, so an autosetup click finds no place
    // that keeps a wizard window.
    InputChannelPanel strip(tooltips::noTooltip, ids::Input1, "Input 1", &page);
    page.addAndMakeVisible(strip);
    clickNow(strip.button(InputWidget::autosetupButton));
    EXPECT_EQ(strip.getAutoSetupWindow(), nullptr);
    EXPECT_EQ(openWindows<component::marsk::AutoSetupWindow>(), 0);
}

TEST_F(StripWindowsTest, ThePageHasOneWizardWindowThatEitherInputRestarts)
{
    clickNow(host->input(0).button(InputWidget::autosetupButton));
    // A SafePointer goes null when its window is deleted, which lets the test see the wizard being
    // closed.
    juce::Component::SafePointer<component::marsk::AutoSetupWindow> first = host->autoSetupWindows.getWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Autosetup wizard - Input 1");
    EXPECT_EQ(first->getFrame().getAbsolutePath().toString("/"), "Main/Input1");
    // The window is kept by the page and not by one strip, so the second input reports the same
    // wizard.
    EXPECT_EQ(host->input(1).getAutoSetupWindow(), first.getComponent()) << "one window for both inputs";

    host->input(1).getNameLabel()->setText("Vocals", juce::sendNotificationSync);
    clickNow(host->input(1).button(InputWidget::autosetupButton));
    // A click on the other input deletes the open wizard and opens a new one titled with that
    // input's current name and pathed under Input2.
    EXPECT_EQ(first, nullptr) << "the open wizard is closed";
    juce::Component::SafePointer<component::marsk::AutoSetupWindow> second = host->autoSetupWindows.getWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "Autosetup wizard - Vocals");
    EXPECT_EQ(second->getFrame().getAbsolutePath().toString("/"), "Main/Input2");

    clickNow(host->input(1).button(InputWidget::autosetupButton));
    EXPECT_EQ(second, nullptr) << "a click on its own input restarts it";
    EXPECT_EQ(openWindows<component::marsk::AutoSetupWindow>(), 1);

    // Closing the page's single wizard clears it for the first input as well, since both inputs
    // read the same window.
    host->autoSetupWindows.getWindow()->closeButtonPressed();
    EXPECT_EQ(host->input(0).getAutoSetupWindow(), nullptr);
    host->input(1).getNameLabel()->setText("Input 2", juce::sendNotificationSync);
}
} // namespace
} // namespace varnel::testing
