#pragma once
// The PELLO page over an emulated PELLO with the real measurement windows and wizard behind its
// window hooks, all timed by a clock the test moves: one step is 200 ms, in which the page polls
// ten times (each poll is one status read of the device) and the open measurement polls once.

#include "support/MessageLoop.h"
#include "ui/pello/PelloPageTestSupport.h"
#include "ui/wizards/PelloAutoSetupChoicePages.h"
#include "ui/wizards/PelloAutoSetupFrame.h"
#include "ui/wizards/PelloAutoSetupMeasurementPages.h"
#include "ui/wizards/PelloAutoSetupSummaryPage.h"
#include "ui/wizards/PelloMeasurementWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel::testing
{
using component::pello::ApplyTarget;
using component::pello::AutoSetupBaseComponent;
using component::pello::MeasurementRun;
using component::pello::WizardPage;

inline constexpr int pagePollsPerStep = 10;

class PelloWizardTest : public PelloPageTest
{
protected:
    void SetUp() override
    {
        openPage();
        installWindows();
        tick();
        forgetTraffic();
    }

    // The real windows, on the test's clock; the strips' callbacks are recorded on the way.
    void installWindows()
    {
        auto& contents = component::pello::windowContents();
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
        if (ring.isRunning())
            ring.timerCallback();
        measurement.timerCallback();
    }

    // The command words the device received since the last call, in order.
    std::vector<int> commands()
    {
        for (const auto& event : traffic())
            if (event.rfind("command ", 0) == 0 && event.find("failed") == std::string::npos)
                received.push_back(std::stoi(event.substr(8)));
        auto words = received;
        received.clear();
        return words;
    }

    // Lets the message loop delete what was handed to it.
    void settle() { pumpFor(30); }

    juce::uint32 now = 100000;
    std::vector<bool> denoiseReports;
    int autoGainReports = 0;

private:
    std::vector<int> received;
};
} // namespace varnel::testing
