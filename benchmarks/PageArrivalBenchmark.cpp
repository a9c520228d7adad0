// A device arrives while no page is shown: the message thread's work from the end of the wait
// after the arrival (the main component looks at the arrived device: the device list rebuilt and
// the device opened, the page built over it, the window fitted to it) to the page's first frame
// drawn into the window. It runs the program's own window, device directory, hot-plug watcher and
// pages over the stand-in bus; the watcher's hand-over and the wait itself are not measured (the
// wait is ended by the benchmark, as its timer ends it in the program). Needs a display:
// run under xvfb-run.
//
// "First": the first page of the process. Nothing of a page has been built before: the program
// has started without a device and shows its label, so the page's fonts, images, look and the
// framework's caches are cold. Each figure comes from a fresh process of this program that
// measures that one arrival and ends (five processes; the time is their median); a benchmark that
// ran earlier in this process cannot warm it. "Again": the same page built again in one process,
// after the one before was removed by an unplug and the framework's image cache let its images go,
// as it has by the time the program's wait after an arrival ends.
//
// Counters: "thread CPU ms", the message thread's processor time for one arrival (the column
// "CPU" of the "First" cases holds none of the arrival's), and "in kernel ms" the part of it in
// the kernel; "page faults", the memory the kernel had to map for the thread meanwhile;
// "allocations", the heap allocations during it; for "First" the fastest and slowest of the
// fresh processes.
//
// A profiler counts the arrival alone (an instruction count does not depend on the machine's
// load); for a "First" case, VARNEL_FIRST_PAGE_REPORT set (even empty) makes this process the
// fresh one:
//     VARNEL_FIRST_PAGE_REPORT= xvfb-run -a valgrind --tool=callgrind --toggle-collect='*pageArrives*'
//         build/benchmarks/page_arrival_benchmark --benchmark_filter=MarskPageArrivesFirst

#include "app/shell/MainWindow.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "benchmarks/AllocationCount.h"
#include "benchmarks/ConfirmedFrames.h"
#include "benchmarks/PageBenchmarkSupport.h"
#include "platform/standin/StandinBus.h"
#include "support/MessageLoop.h"
#include "ui/DevicePages.h"
#include "ui/marsk/MarskComponent.h"
#include "ui/pello/PelloComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using varnel::DeviceKind;
using varnel::standin::Model;

// Set (to a file name, or empty) in a process that measures one "First" arrival itself; the
// figures are written to that file for the process that started it.
constexpr const char* reportVariable = "VARNEL_FIRST_PAGE_REPORT";
constexpr int freshProcesses = 5;
// Arrivals measured by an "Again" case; each one also waits for an unplug and a plug, so a fixed
// number keeps the run short (and makes a profiler's count easy to divide).
constexpr int againArrivals = 30;
// The wait after an arrival: longer than anything here, so only the benchmark ends it.
constexpr int arrivalWaitMs = 3600 * 1000;

// What one arrival cost the message thread.
struct ArrivalCost
{
    double wallSeconds = 0.0;
    double threadCpuSeconds = 0.0;
    double threadSystemSeconds = 0.0; // of the processor time, the part in the kernel
    std::uint64_t allocations = 0;
    std::uint64_t pageFaults = 0; // memory the kernel had to map for the thread
};

// The calling thread's processor time so far, and the part of it in the kernel, with its page faults.
struct ThreadUsage
{
    double cpuSeconds = 0.0;
    double systemSeconds = 0.0;
    std::uint64_t pageFaults = 0;

    static ThreadUsage now()
    {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        };
        timespec cpu{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return {static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9, seconds(usage.ru_stime),
                static_cast<std::uint64_t>(usage.ru_minflt + usage.ru_majflt)};
    }
};

// The program's look, counting the frames drawn into windows: the framework asks it for the
// graphics context of every frame it draws.
class FrameCountingLookAndFeel final : public varnel::KVLookAndFeel
{
public:
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext(const juce::Image& image,
                                                                         juce::Point<int> origin,
                                                                         const juce::RectangleList<int>& clip) override
    {
        ++frames;
        largestFrame = largestFrame.getUnion(clip.getBounds());
        return varnel::KVLookAndFeel::createGraphicsContext(image, origin, clip);
    }

    int frames = 0;
    juce::Rectangle<int> largestFrame; // the union of the frames' areas since it was last cleared
};

// How many programs were started in this process: a "First" arrival is honest only in the first.
int programsStarted = 0;

// The program started with no device: its look, its window (showing the label), device lists,
// hot-plug watcher and pages, as the program's start makes them.
class ProgramWithoutDevice
{
public:
    ProgramWithoutDevice()
    {
        ++programsStarted;
        // The program's log (a frame shown, a device that stops answering as it is unplugged) is
        // not wanted among the figures.
        spdlog::set_level(spdlog::level::err);
        varnel::benchmarks::useTemporaryHome("varnel-arrival-benchmark");
        varnel::component::useBuiltInFontsOnly();
        lookAndFeel.emplace();
        juce::LookAndFeel::setDefaultLookAndFeel(&*lookAndFeel);
        auto& bus = varnel::standin::bus();
        bus.reset();
        bus.setCallLogLimit(0);
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return;
        window = std::make_unique<varnel::MainWindow>(
            "VARNEL KORVANE", varnel::MainComponent::Services{varnel::makeDeviceDirectory(),
                                                              varnel::makeDevicePageFactory(), arrivalWaitMs});
        started = settle();
    }

    ~ProgramWithoutDevice()
    {
        window.reset();
        varnel::standin::bus().reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    ProgramWithoutDevice(const ProgramWithoutDevice&) = delete;
    ProgramWithoutDevice& operator=(const ProgramWithoutDevice&) = delete;

    // Empty when the program stands as the measurement needs it, else what is wrong.
    std::string problem() const
    {
        if (window == nullptr)
            return "the window needs a display (run under xvfb-run)";
        if (!started)
            return "the display did not take the window's first frames";
        if (main().getShownDevice() != DeviceKind::none)
            return "a page is shown before the device arrives";
        return {};
    }

    // Plugs a device of the model and runs the message loop until the watcher has handed the
    // arrival over and the wait after it has begun, and the window is settled.
    bool plug(Model model)
    {
        varnel::standin::DeviceSpec spec;
        spec.model = model;
        deviceId = varnel::standin::bus().plug(spec);
        varnel::standin::bus().setMetersMoving(deviceId, false);
        return varnel::testing::pumpUntil([&] { return !main().getPendingArrivals().empty(); }) && settle();
    }

    // Unplugs the device and runs the message loop until its page is gone.
    bool unplug()
    {
        if (!varnel::standin::bus().unplug(deviceId))
            return false;
        return varnel::testing::pumpUntil([&] { return main().getShownDevice() == DeviceKind::none; });
    }

    // Ends the wait after the arrival and draws the frame that shows the page, as the display's
    // next refresh would: what is measured. The error is empty when the page was built, live
    // and shown in that frame.
    ArrivalCost arrive(DeviceKind kind, std::string& error) { return arrive(kind, error, true); }

    // The same before the measurement (apart from what a profiler counts).
    void arriveUnmeasured(DeviceKind kind, std::string& error) { arrive(kind, error, false); }

private:
    // Out of line, so that a profiler can count it alone.
    [[gnu::noinline]] static void pageArrives(varnel::MainWindow& window) { showArrivedPage(window); }

    // The wait's end, then one frame of the whole window, grown to the page. (Under X11 the
    // framework itself draws the part the window had at the next refresh and the rest once the
    // display has reported the larger window.)
    static void showArrivedPage(varnel::MainWindow& window)
    {
        window.getMainComponent()->endArrivalWait();
        window.repaint();
        window.getPeer()->performAnyPendingRepaintsNow();
    }

    ArrivalCost arrive(DeviceKind kind, std::string& error, bool measured)
    {
        lookAndFeel->frames = 0;
        lookAndFeel->largestFrame = {};
        const auto allocationsBefore = varnel::benchmarks::allocationCount();
        const auto usageBefore = ThreadUsage::now();
        const auto before = std::chrono::steady_clock::now();
        if (measured)
            pageArrives(*window);
        else
            showArrivedPage(*window);
        const auto after = std::chrono::steady_clock::now();
        const auto usageAfter = ThreadUsage::now();
        const ArrivalCost cost{
            std::chrono::duration<double>(after - before).count(), usageAfter.cpuSeconds - usageBefore.cpuSeconds,
            usageAfter.systemSeconds - usageBefore.systemSeconds,
            varnel::benchmarks::allocationCount() - allocationsBefore, usageAfter.pageFaults - usageBefore.pageFaults};
        error = checkShown(kind);
        return cost;
    }

    std::string checkShown(DeviceKind kind) const
    {
        if (main().getShownDevice() != kind)
            return "the arrived device's page was not built";
        const auto* page = main().getShownPage();
        bool live = false;
        if (const auto* marsk = dynamic_cast<const varnel::component::marsk::MarskComponent*>(page))
            live = marsk->isLive() && !marsk->isBannerShown();
        if (const auto* pello = dynamic_cast<const varnel::component::pello::PelloComponent*>(page))
            live = pello->isLive() && !pello->isBannerShown();
        if (!live)
            return "the page did not open its device";
        const auto size = main().getContentSize();
        if (lookAndFeel->frames == 0 || lookAndFeel->largestFrame.getWidth() < size.width
            || lookAndFeel->largestFrame.getHeight() < size.height)
            return "the frame that shows the page was not drawn (drawn: "
                   + lookAndFeel->largestFrame.toString().toStdString() + ")";
        return {};
    }

    varnel::MainComponent& main() const { return *window->getMainComponent(); }

    // What is left to draw in the window drawn, and every frame confirmed by the display: the
    // measured frame then is the only one and is not held back.
    bool settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        if (!varnel::benchmarks::awaitConfirmedFrames(*window))
            return false;
        window->getPeer()->performAnyPendingRepaintsNow();
        return varnel::benchmarks::awaitConfirmedFrames(*window);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::optional<FrameCountingLookAndFeel> lookAndFeel; // made once the settings folder is set
    std::unique_ptr<varnel::MainWindow> window;
    bool started = false;
    int deviceId = -1;
};

DeviceKind kindOf(Model model)
{
    return model == Model::marsk ? DeviceKind::marsk : DeviceKind::pello;
}

// The first arrival of this process, measured here.
void firstArrivalHere(benchmark::State& state, Model model)
{
    const char* reportFile = std::getenv(reportVariable);
    std::string error;
    std::optional<ArrivalCost> cost;
    if (programsStarted != 0)
        error = "not the first page of this process: run the case alone (--benchmark_filter)";
    else
    {
        ProgramWithoutDevice program;
        error = program.problem();
        if (error.empty() && !program.plug(model))
            error = "the device's arrival was not handed over";
        if (error.empty())
            cost = program.arrive(kindOf(model), error);
    }
    if (reportFile != nullptr && *reportFile != '\0')
    {
        std::ofstream report(reportFile);
        if (!error.empty())
            report << "error " << error << '\n';
        else
            report << cost->wallSeconds << ' ' << cost->threadCpuSeconds << ' ' << cost->threadSystemSeconds << ' '
                   << cost->allocations << ' ' << cost->pageFaults << '\n';
    }
    if (!error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(cost->wallSeconds);
    state.counters["thread CPU ms"] = cost->threadCpuSeconds * 1000.0;
    state.counters["in kernel ms"] = cost->threadSystemSeconds * 1000.0;
    state.counters["allocations"] = static_cast<double>(cost->allocations);
    state.counters["page faults"] = static_cast<double>(cost->pageFaults);
}

// Runs this program again for the one case, in a fresh process that measures its first arrival.
std::optional<ArrivalCost> firstArrivalInFreshProcess(const std::string& caseName, std::string& error)
{
    const auto reportPath =
        std::filesystem::temp_directory_path() / ("varnel-arrival-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(reportPath);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::string(*variable).rfind(std::string(reportVariable) + "=", 0) != 0)
            environment.emplace_back(*variable);
    environment.push_back(std::string(reportVariable) + "=" + reportPath.string());
    std::vector<char*> envp;
    for (auto& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--benchmark_filter=^" + caseName + "(/|$)";
    std::vector<char*> argv{program.data(), filter.data(), nullptr};

    // What the fresh process prints (the framework's complaints about a bare display) is not wanted.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        error = "this program could not be started again";
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }

    std::ifstream report(reportPath);
    std::string first;
    if (!(report >> first))
    {
        error = "the fresh process ended without figures (status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    if (first == "error")
    {
        std::getline(report >> std::ws, error);
        std::filesystem::remove(reportPath);
        return std::nullopt;
    }
    ArrivalCost cost;
    cost.wallSeconds = std::stod(first);
    report >> cost.threadCpuSeconds >> cost.threadSystemSeconds >> cost.allocations >> cost.pageFaults;
    report.close();
    std::filesystem::remove(reportPath);
    return cost;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The first page of the process: measured in fresh processes, unless this is one of them.
void firstArrival(benchmark::State& state, Model model, const std::string& caseName)
{
    if (std::getenv(reportVariable) != nullptr)
    {
        firstArrivalHere(state, model);
        return;
    }
    std::vector<ArrivalCost> costs;
    std::string error;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int process = 0; process < freshProcesses && error.empty(); ++process)
            if (const auto cost = firstArrivalInFreshProcess(caseName, error))
                costs.push_back(*cost);
        state.ResumeTiming();
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            break;
        }
        std::vector<double> walls;
        for (const auto& cost : costs)
            walls.push_back(cost.wallSeconds);
        state.SetIterationTime(median(walls));
    }
    if (costs.empty())
        return;
    std::vector<double> cpu;
    std::vector<double> kernel;
    std::vector<double> allocations;
    std::vector<double> pageFaults;
    double fastest = costs.front().wallSeconds;
    double slowest = fastest;
    for (const auto& cost : costs)
    {
        cpu.push_back(cost.threadCpuSeconds);
        kernel.push_back(cost.threadSystemSeconds);
        allocations.push_back(static_cast<double>(cost.allocations));
        pageFaults.push_back(static_cast<double>(cost.pageFaults));
        fastest = std::min(fastest, cost.wallSeconds);
        slowest = std::max(slowest, cost.wallSeconds);
    }
    state.counters["thread CPU ms"] = median(cpu) * 1000.0;
    state.counters["in kernel ms"] = median(kernel) * 1000.0;
    state.counters["allocations"] = median(allocations);
    state.counters["page faults"] = median(pageFaults);
    state.counters["fastest ms"] = fastest * 1000.0;
    state.counters["slowest ms"] = slowest * 1000.0;
}

// The page built again: the first one is built and removed before the measurement, then each
// iteration unplugs the device and plugs it again (not measured) and measures the arrival. The
// framework's image cache lets an image go once nothing but the cache has held it for 5 s; the
// wait after an arrival alone lasts that long, so by the time the program builds the page again
// the images of the removed one are gone, and they are let go here before each plug.
void arrivalAgain(benchmark::State& state, Model model)
{
    ProgramWithoutDevice program;
    std::string error = program.problem();
    if (error.empty())
    {
        if (!program.plug(model))
            error = "the device's arrival was not handed over";
        else
            program.arriveUnmeasured(kindOf(model), error);
    }
    if (!error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    ArrivalCost total;
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool unplugged = program.unplug();
        juce::ImageCache::releaseUnusedImages();
        const bool replugged = unplugged && program.plug(model);
        state.ResumeTiming();
        if (!replugged)
        {
            state.SkipWithError("the device's removal or arrival was not handed over");
            break;
        }
        const auto cost = program.arrive(kindOf(model), error);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            break;
        }
        total.threadCpuSeconds += cost.threadCpuSeconds;
        total.threadSystemSeconds += cost.threadSystemSeconds;
        total.allocations += cost.allocations;
        total.pageFaults += cost.pageFaults;
    }
    const auto perArrival = [&](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["thread CPU ms"] = perArrival(total.threadCpuSeconds * 1000.0);
    state.counters["in kernel ms"] = perArrival(total.threadSystemSeconds * 1000.0);
    state.counters["allocations"] = perArrival(static_cast<double>(total.allocations));
    state.counters["page faults"] = perArrival(static_cast<double>(total.pageFaults));
}

void MarskPageArrivesFirst(benchmark::State& state)
{
    firstArrival(state, Model::marsk, "MarskPageArrivesFirst");
}
BENCHMARK(MarskPageArrivesFirst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PelloPageArrivesFirst(benchmark::State& state)
{
    firstArrival(state, Model::pello, "PelloPageArrivesFirst");
}
BENCHMARK(PelloPageArrivesFirst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void MarskPageArrivesAgain(benchmark::State& state)
{
    arrivalAgain(state, Model::marsk);
}
BENCHMARK(MarskPageArrivesAgain)->Iterations(againArrivals)->Unit(benchmark::kMillisecond);

void PelloPageArrivesAgain(benchmark::State& state)
{
    arrivalAgain(state, Model::pello);
}
BENCHMARK(PelloPageArrivesAgain)->Iterations(againArrivals)->Unit(benchmark::kMillisecond);
} // namespace
