#pragma once
// The PELLO page over an emulated PELLO with the real measurement windows and wizard as its
// window makers, all timed by a clock the test moves: one step is 200 ms, in which the page polls
// ten times (each poll is one status read of the device) and the open measurement polls once.

#include "support/MessageLoop.h"
#include "ui/pello/PelloPageTestSupport.h"
#include "ui/wizards/PelloAutoSetupChoicePages.h"
#include "ui/wizards/PelloAutoSetupFrame.h"
#include "ui/wizards/PelloAutoSetupMeasurementPages.h"
#include "ui/wizards/PelloAutoSetupSummaryPage.h"
#include "ui/wizards/PelloMeasurementWindows.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace varnel::testing
{
using component::pello::ApplyTarget;
using component::pello::AutoSetupBaseComponent;
using component::pello::AutoSetupConfirmationPanel;
using component::pello::ChoicePage;
using component::pello::InputWidget;
using component::pello::MeasurementMainComponent;
using component::pello::MeasurementPage;
using component::pello::MeasurementRun;
using component::pello::WizardPage;

inline constexpr int pagePollsPerStep = 10;

class PelloWizardTest : public PelloPageTest
{
protected:
    void SetUp() override
    {
        openPage();
        // The device's timed behaviour (a measurement slow to start) runs on the test's clock too.
        bus.setClock([this] { return static_cast<std::uint64_t>(now); });
        installWindows();
        tick();
        forgetTraffic();
    }

    // The page goes while the clock and the records its windows' ends reach are still here.
    ~PelloWizardTest() override
    {
        page.reset();
        bus.setClock({});
    }

    // The real windows, on the test's clock; the strips' callbacks are recorded on the way.
    void installWindows()
    {
        auto& contents = page->windowContents;
        contents.denoise = [this](ref::Identity& strip, std::function<void(bool)> finished) {
            return std::make_unique<component::pello::DenoiseMainComponent>(
                strip,
                [this, finished](bool keep) {
                    denoiseReports.push_back(keep);
                    finished(keep);
                },
                clock());
        };
        contents.autoGain = [this](ref::Identity& strip, std::function<void()> finished) {
            return std::make_unique<component::pello::AutoGainMainComponent>(
                strip,
                [this, finished] {
                    ++autoGainReports;
                    finished();
                },
                clock());
        };
        contents.autoSetup = [this](ref::Identity& caption, PelloComponent& owner) {
            return std::make_unique<AutoSetupBaseComponent>(caption, &owner, clock());
        };
    }

    component::MillisecondClock clock()
    {
        return [this] { return now; };
    }

    void script(const standin::PelloMeasurementScript& measurement)
    {
        ASSERT_TRUE(bus.scriptPelloMeasurement(busId, measurement));
    }

    // 200 ms: the page's ten polls, then the ring and the measurement's poll.
    void step(juce::Timer& measurement, component::CountdownRing& ring)
    {
        now += static_cast<juce::uint32>(MeasurementRun::pollIntervalMs);
        tick(pagePollsPerStep);
        harvest();
        if (ring.isRunning())
            ring.timerCallback();
        measurement.timerCallback();
    }

    // The commands the device received since the last call, in order.
    std::vector<api::Command> commands()
    {
        harvest();
        auto words = received;
        received.clear();
        return words;
    }

    // Moves the commands of the driver's call log into `received` and empties the log, which
    // keeps only its newest calls: long measurements would overrun it.
    void harvest()
    {
        for (const auto& event : traffic())
            if (const auto command = receivedCommand(event))
                received.push_back(*command);
        forgetTraffic();
    }

    // Lets the message loop delete what was handed to it.
    void settle() { deliverQueuedMessages(); }

    juce::uint32 now = 100000;
    std::vector<bool> denoiseReports;
    int autoGainReports = 0;

private:
    std::vector<api::Command> received;
};
inline constexpr int measurementSteps = 130; // 26 s: more than any ring plus the grace time

// The wizard driven by short action scripts.
class WizardRun : public PelloWizardTest
{
protected:
    AutoSetupBaseComponent* wizard()
    {
        return page->autoSetupWindow != nullptr
                   ? dynamic_cast<AutoSetupBaseComponent*>(page->autoSetupWindow->getContentComponent())
                   : nullptr;
    }
    int pageIndex() { return wizard() != nullptr ? wizard()->getPageIndex() : -1; }
    ChoicePage& choicePage() { return dynamic_cast<ChoicePage&>(*wizard()->getPage()); }
    MeasurementPage& measurementPage() { return dynamic_cast<MeasurementPage&>(*wizard()->getPage()); }
    AutoSetupConfirmationPanel& summary() { return dynamic_cast<AutoSetupConfirmationPanel&>(*wizard()->getPage()); }
    juce::String message()
    {
        auto& bar = wizard()->getInfoBar();
        return bar.isVisible() ? bar.getText().getText() : juce::String();
    }

    void openWizard() { clickNow(page->getInputsCaption().getAutosetupButton()); }

    // Presses Start and steps until the page moves on or the run ends.
    void runMeasurement()
    {
        auto* shown = &measurementPage();
        clickNow(shown->getStartButton());
        for (int i = 0; i < measurementSteps && wizard()->getPage() == shown && shown->getRun().isRunning(); ++i)
            step(*shown, shown->getCountdown());
    }

    // Steps until the measurement page's ring has stopped: Start is ignored while it runs.
    void letRingRunOut()
    {
        auto& shown = measurementPage();
        for (int i = 0; i < measurementSteps && shown.getCountdown().isRunning(); ++i)
            step(shown, shown.getCountdown());
    }

    // The measurement of the open stand-alone window of the strip, until the window closes.
    void runWindow(juce::Component* window)
    {
        ASSERT_NE(window, nullptr);
        auto* content =
            dynamic_cast<MeasurementMainComponent*>(static_cast<juce::ResizableWindow*>(window)->getContentComponent());
        auto& m = content->getMeasurement();
        for (int i = 0; i < measurementSteps && !m.hasReported() && !m.getCloseButton().isVisible(); ++i)
            step(m, m.getCountdown());
        settle();
    }

    // A script of user actions, one word each:
    //   W open the wizard; cN the question page's button N; m a measurement page's run;
    //   b Back; f Finish (and the window's end); x the window's close button;
    //   aN the auto-gain window of strip N; dN the denoise window of strip N.
    void act(const std::string& actions, std::vector<int>* pagesSeen = nullptr)
    {
        std::istringstream words(actions);
        std::string word;
        while (words >> word)
        {
            switch (word[0])
            {
                case 'W': openWizard(); break;
                case 'c': clickNow(choicePage().getButton(word[1] - '0')); break;
                case 'm': runMeasurement(); break;
                case 'b': clickNow(wizard()->getBackButton()); break;
                case 'f':
                    clickNow(summary().getFinishButton());
                    settle();
                    break;
                case 'x':
                    page->autoSetupWindow->closeButtonPressed();
                    settle();
                    break;
                case 'a':
                    clickNow(page->getInputStrip(word[1] - '0').button(InputWidget::autogain));
                    runWindow(page->autoGainWindow.getComponent());
                    break;
                case 'd':
                    clickNow(page->getInputStrip(word[1] - '0').button(InputWidget::denoise));
                    runWindow(page->denoiseWindow.getComponent());
                    break;
                default: FAIL() << "unknown action " << word;
            }
            if (pagesSeen != nullptr)
                pagesSeen->push_back(pageIndex());
        }
        tick(); // what the last action left pending
    }
};

} // namespace varnel::testing
