// Every way a measurement window or the wizard of the PELLO page ends runs the same end: the
// banner over the inputs goes, the caption's Autosetup comes back, the device hears the closing
// command 5 after the opening 4, and a denoise that did not run is off on the device too.
#include "PelloWizardTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using ::testing::ElementsAre;
using enum api::Command;

enum class Kind
{
    autoGain,
    denoise,
    wizard
};

enum class Way
{
    ownButton,     // "Close" of a measurement, "Finish" of the wizard
    titleBar,      // the close button of the window's title bar
    windowManager, // the window manager asks the window to close (Alt+F4, the task bar)
    newWindow,     // a new window of its kind takes its place
    pageGoes,      // the main component deletes the page (the tray switched to the other device)
    unplugged,     // the device is unplugged and the main component deletes the page
};

const char* nameOf(Kind kind)
{
    switch (kind)
    {
        case Kind::autoGain: return "Autogain";
        case Kind::denoise: return "Denoise";
        case Kind::wizard: return "Wizard";
    }
    return "";
}

const char* nameOf(Way way)
{
    switch (way)
    {
        case Way::ownButton: return "OwnButton";
        case Way::titleBar: return "TitleBar";
        case Way::windowManager: return "WindowManager";
        case Way::newWindow: return "NewWindow";
        case Way::pageGoes: return "PageGoes";
        case Way::unplugged: return "Unplugged";
    }
    return "";
}

class WindowEnds : public PelloWizardTest, public ::testing::WithParamInterface<std::tuple<Kind, Way>>
{
protected:
    Kind kind() const { return std::get<0>(GetParam()); }
    Way way() const { return std::get<1>(GetParam()); }

    component::PopupWindow* window()
    {
        switch (kind())
        {
            case Kind::autoGain: return page->autoGainWindow.getComponent();
            case Kind::denoise: return page->denoiseWindow.getComponent();
            case Kind::wizard: return page->autoSetupWindow.getComponent();
        }
        return nullptr;
    }

    // Opens the window of the kind from the microphone strip (or the caption).
    void open(int channel)
    {
        auto& strip = page->getInputStrip(channel);
        switch (kind())
        {
            case Kind::autoGain: clickNow(strip.button(InputWidget::autogain)); return;
            case Kind::denoise: clickNow(strip.button(InputWidget::denoise)); return;
            case Kind::wizard: page->getInputsCaption().onAutosetupClicked(); return;
        }
    }

    void end()
    {
        switch (way())
        {
            case Way::ownButton:
                if (kind() == Kind::wizard)
                {
                    auto* frame = dynamic_cast<AutoSetupBaseComponent*>(window()->getContentComponent());
                    frame->goTo(WizardPage::summary);
                    clickNow(dynamic_cast<AutoSetupConfirmationPanel&>(*frame->getPage()).getFinishButton());
                }
                else
                {
                    auto* content = dynamic_cast<MeasurementMainComponent*>(window()->getContentComponent());
                    clickNow(content->getMeasurement().getCloseButton());
                }
                return;
            case Way::titleBar: window()->closeButtonPressed(); return;
            case Way::windowManager: window()->userTriedToCloseWindow(); return;
            case Way::newWindow: open(1); return;
            case Way::pageGoes: page.reset(); return;
            case Way::unplugged:
                bus.unplug(busId);
                page.reset();
                return;
        }
    }

    std::uint8_t microphoneDenoiseOnDevice() { return deviceSettings().mic.expander_enabled; }

    // The inputs take clicks again: nothing lies over the microphone strip's gain knob.
    bool inputsTakeClicks()
    {
        auto& strip = page->getInputStrip(0);
        page->setVisible(true); // a hidden page takes no clicks at all
        const auto centre = page->getLocalPoint(&strip, strip.getLocalBounds().getCentre());
        auto* hit = page->getComponentAt(centre);
        return hit != nullptr && (hit == &strip || strip.isParentOf(hit));
    }
};

TEST_P(WindowEnds, EveryWayOfEndingRunsTheSameEnd)
{
    open(0);
    juce::Component::SafePointer<component::PopupWindow> first(window());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(page->getMeasurementBanner().isVisible());
    ASSERT_FALSE(inputsTakeClicks()) << "the banner covers the inputs while a window is open";
    if (kind() == Kind::denoise)
    {
        ASSERT_EQ(microphoneDenoiseOnDevice(), 1);
    }

    end();
    ASSERT_TRUE(pumpUntil([&] { return first == nullptr; })) << "the window goes";
    if (page != nullptr)
        tick(); // the wizard's end leaves its closing command to the next poll

    const auto words = commands();
    if (way() == Way::unplugged)
    {
        EXPECT_THAT(words, ElementsAre(MeasurementWindowOpened)) << "a device that is gone hears nothing more";
        return;
    }
    if (way() == Way::newWindow)
    {
        // The first window's end, then the new window's start (its measurement may follow); the
        // new one is still open.
        ASSERT_GE(words.size(), 3u);
        EXPECT_THAT(std::vector<api::Command>(words.begin(), words.begin() + 3),
                    ElementsAre(MeasurementWindowOpened, MeasurementWindowClosed, MeasurementWindowOpened));
        ASSERT_NE(window(), nullptr);
        EXPECT_TRUE(page->getMeasurementBanner().isVisible());
        if (kind() == Kind::denoise)
        {
            EXPECT_FALSE(page->getInputStrip(0).button(InputWidget::denoise).getToggleState());
            EXPECT_EQ(microphoneDenoiseOnDevice(), 0);
        }
        return;
    }
    // In between, the measurement's own start may have gone out.
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), MeasurementWindowOpened);
    EXPECT_EQ(words.back(), MeasurementWindowClosed) << "the device hears that the window closed";
    if (kind() == Kind::denoise)
    {
        EXPECT_EQ(microphoneDenoiseOnDevice(), 0) << "a denoise that did not run is off on the device";
    }
    if (page == nullptr)
        return;
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    EXPECT_TRUE(inputsTakeClicks());
    EXPECT_TRUE(page->getInputsCaption().getAutosetupButton().isEnabled());
    if (kind() == Kind::denoise)
    {
        EXPECT_FALSE(page->getInputStrip(0).button(InputWidget::denoise).getToggleState());
    }
}

INSTANTIATE_TEST_SUITE_P(PelloPage, WindowEnds,
                         ::testing::Combine(::testing::Values(Kind::autoGain, Kind::denoise, Kind::wizard),
                                            ::testing::Values(Way::ownButton, Way::titleBar, Way::windowManager,
                                                              Way::newWindow, Way::pageGoes, Way::unplugged)),
                         [](const auto& info) {
                             return std::string(nameOf(std::get<0>(info.param))) + "_"
                                    + nameOf(std::get<1>(info.param));
                         });

// No window of the program closes on Escape: the key leaves an open measurement running, banner
// and all, rather than ending it half-way.
TEST_F(PelloWizardTest, EscapeLeavesAnOpenMeasurementRunning)
{
    clickNow(page->getInputStrip(0).button(InputWidget::autogain));
    auto* window = page->autoGainWindow.getComponent();
    ASSERT_NE(window, nullptr);
    window->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(page->autoGainWindow.getComponent(), window);
    EXPECT_TRUE(page->getMeasurementBanner().isVisible());
    page->autoGainWindow.close();
}
} // namespace
} // namespace varnel::testing
