#pragma once
// What the typed suites of the shared page behaviour need to know of each model: its page
// fixture, its settings screen, how the page names the shared pieces (the darkening tiles, the
// tour's start, the firmware gate's answer), and the model's own numbers and texts those suites
// hold the page against (firmware versions, the tour's steps, the welcome's column, the banner's
// places). The suites run over `PageModels`, each test named after its model.

#include "ui/marsk/MarskPageTestSupport.h"
#include "ui/pello/PelloPageTestSupport.h"
#include "ui/marsk/MarskLayout.h"
#include "ui/marsk/SettingsComponent.h"
#include "ui/marsk/SettingsWindow.h"
#include "ui/pello/PelloLayout.h"
#include "ui/pello/SettingsComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace varnel::testing::pagetraits
{
// A firmware version as the device reports it, and whether the page opens for it.
struct GateRow
{
    const char* version;
    bool accepted;
};

inline void PrintTo(const GateRow& row, std::ostream* os)
{
    *os << '"' << row.version << '"' << (row.accepted ? " (accepted)" : " (refused)");
}

// A device the page is built over: its firmware, whether it is in firmware-download mode, and
// whether the page shows the banner and polls the device.
struct StateRow
{
    const char* name;
    standin::FirmwareVersion firmware;
    bool dfu;
    bool banner;
    bool polled;
};

inline void PrintTo(const StateRow& row, std::ostream* os)
{
    *os << row.name;
}

// Independent of the page's step table: which tiles a step leaves bright, the outline's corners
// at the page's size, the buttons shown and the headline.
struct TourStepRow
{
    int step;
    std::vector<int> bright;
    std::vector<juce::Point<float>> outline;
    std::vector<juce::String> buttons;
    const char* headline;
};

// The welcome's text column: its caption and where it starts, its text, the button row and the
// two choices below it.
struct WelcomeColumn
{
    const char* caption;
    juce::Point<int> captionAt;
    const char* text;
    int nextButtonX;
    int buttonHeight;
    int skipGap;
    int choicesX;
    int usageDataBelowButtons; // the automatic-updates box lies 65 below the button row
};

struct Marsk
{
    using Fixture = marskpage::MarskPageTest;
    using Page = component::marsk::MarskComponent;
    using Settings = component::marsk::SettingsComponent_Marsk;

    static constexpr const char* name = "MARSK";
    static constexpr const char* lowerName = "marsk";
    static constexpr const char* acceptedVersion = "2.2.5";
    static constexpr const char* unreadVersion = "0.0.0"; // the firmware version until the device reports it
    static constexpr standin::FirmwareVersion refusedFirmware{2, 2, 4};
    static constexpr const char* polledEvent = "levels"; // what every tick reads
    static constexpr int tileCount = component::marsk::layout::regionCount;

    static bool isFirmwareAccepted(const juce::String& version)
    {
        return component::marsk::isMarskFirmwareAccepted(version);
    }
    static bool pageAcceptsFirmware(Page& page) { return page.isFirmwareAccepted(); }
    static std::span<component::DarkOverlay> tiles(Page& page) { return page.getTiles(); }
    static std::vector<juce::Rectangle<int>> tileBounds(juce::Rectangle<int> area)
    {
        const auto regions = component::marsk::layout::regionBounds(area);
        return {regions.begin(), regions.end()};
    }
    static void startTour(Page& page) { page.startOnboarding(); }
    static std::span<const component::TourStep> tourSteps() { return component::marsk::tourSteps(); }
    static juce::String bannerLine(Page& page, std::size_t line) { return page.getBannerLines()[line].getText(); }

    // The settings screen the header builds, with every start of the tour it asks for counted.
    static bool countTourStarts(Page& page, int& started)
    {
        page.getHeader().settingsContent = [&started](ref::Identity& identity, component::DeviceRoot* root,
                                                      std::function<void()> start) {
            return component::marsk::makeSettingsContent(identity, root, [&started, start] {
                ++started;
                start();
            });
        };
        return true;
    }

    static inline const juce::Rectangle<int> pageBounds{0, 0, 1304, 730};
    static inline const juce::Rectangle<int> statusLine{0, 706, 1304, 24};
    static inline const juce::Rectangle<int> bannerUpdateFirmware{350, 410, 180, 40};
    static inline const juce::Rectangle<int> settingsSections{20, 67, 410, 473};
    static std::vector<juce::Rectangle<int>> tileTestPages()
    {
        return {pageBounds, {0, 0, 900, 500}, {0, 0, 1304, 80}};
    }

    static std::vector<juce::Rectangle<int>> bannerParts()
    {
        namespace banner = component::marsk::layout::banner;
        std::vector<juce::Rectangle<int>> parts{banner::updateFirmware, banner::manualUpdate, banner::cancel,
                                                banner::title};
        parts.insert(parts.end(), banner::lines.begin(), banner::lines.end());
        return parts;
    }

    static std::vector<GateRow> gateRows()
    {
        return {{"2.2.5", true},    {"2.10.0", true}, {"3.0.0", true},  {"2.3.0", true}, {"2.2.4", false},
                {"2.2.3", false},   {"1.9.9", false}, {"0.0.0", false}, {"2.2", false},  {"", false},
                {"2.2.5.1", false}, {"a.b.c", false}, {"2..5", false}};
    }

    static std::vector<StateRow> stateRows()
    {
        return {{"Newer", {2, 2, 5}, false, false, true},
                {"Minor", {2, 10, 0}, false, false, true},
                {"Expected", {2, 2, 4}, false, true, true},
                {"Older", {2, 1, 9}, false, true, true},
                {"FirmwareDownloadMode", {2, 2, 5}, true, true, false}};
    }

    static std::vector<TourStepRow> tourRows()
    {
        return {
            {1, {}, {}, {"Next", "Skip"}, "Make yourself heard."},
            {2,
             {1, 6, 7, 8, 9},
             {{1.5f, 69}, {588.5f, 69}, {588.5f, 387}, {274.5f, 387}, {274.5f, 705}, {1.5f, 705}},
             {"Back", "Next", "Skip"},
             "Hardware inputs"},
            {3,
             {2, 10, 11, 12, 13},
             {{591.5f, 69}, {1268.5f, 69}, {1268.5f, 386}, {591.5f, 386}},
             {"Back", "Next", "Skip"},
             "Software channels"},
            {4,
             {3, 14, 15},
             {{277.5f, 388}, {588.5f, 388}, {588.5f, 705}, {277.5f, 705}},
             {"Back", "Next", "Skip"},
             "Master mixes"},
            {5,
             {4, 16, 17, 18},
             {{591.5f, 388}, {894.5f, 388}, {894.5f, 705}, {591.5f, 705}},
             {"Back", "Next", "Skip"},
             "Loopback"},
            {6,
             {5, 19, 20, 21, 22},
             {{897.5f, 388}, {1302.5f, 388}, {1302.5f, 705}, {897.5f, 705}},
             {"Back", "Finish"},
             "Hardware outputs"},
        };
    }

    static WelcomeColumn welcome()
    {
        return {"Welcome to MARSK",
                {100, 250},
                "Take control of your VARNEL MARSK\nwith the KORVANE app. Quickly\n"
                "set and monitor your levels, mute\nmicrophones or control your mixes from\nyour computer.",
                106,
                38,
                30,
                102,
                101};
    }
};

struct Pello
{
    using Fixture = PelloPageTest;
    using Page = component::pello::PelloComponent;
    using Settings = component::pello::SettingsComponent;

    static constexpr const char* name = "PELLO";
    static constexpr const char* lowerName = "pello";
    static constexpr const char* acceptedVersion = "1.0.7";
    static constexpr const char* unreadVersion = ""; // the firmware version until the device reports it
    static constexpr standin::FirmwareVersion refusedFirmware{1, 0, 6};
    static constexpr const char* polledEvent = "status";
    static constexpr int tileCount = component::pello::layout::overlayCount;

    static bool isFirmwareAccepted(const juce::String& version)
    {
        return component::pello::isPelloFirmwareAccepted(version);
    }
    static bool pageAcceptsFirmware(Page& page) { return page.isFirmwareOk(); }
    static std::span<component::DarkOverlay> tiles(Page& page) { return page.getOverlays(); }
    static std::vector<juce::Rectangle<int>> tileBounds(juce::Rectangle<int> area)
    {
        const auto overlays = component::pello::layout::overlayTiles(area);
        return {overlays.begin(), overlays.end()};
    }
    static void startTour(Page& page) { page.startTour(); }
    static std::span<const component::TourStep> tourSteps() { return component::pello::tourSteps(); }

    // The page keeps its banner to itself: its lines are the labels at the lines' places.
    static juce::String bannerLine(Page& page, std::size_t line)
    {
        const auto place = component::pello::layout::banner::lines[line];
        for (auto* child : page.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getBounds() == place)
                return label->getText();
        return "(no label at " + place.toString() + ")";
    }

    // The header starts the page's tour itself; there is no settings screen of a test's own.
    static bool countTourStarts(Page&, int&) { return false; }

    static inline const juce::Rectangle<int> pageBounds{0, 0, 773, 396};
    static inline const juce::Rectangle<int> statusLine{0, 373, 773, 23};
    static inline const juce::Rectangle<int> bannerUpdateFirmware{100, 265, 180, 40};
    static inline const juce::Rectangle<int> settingsSections{0, 67, 450, 473};
    static std::vector<juce::Rectangle<int>> tileTestPages() { return {pageBounds, {0, 0, 500, 300}, {0, 0, 773, 60}}; }

    static std::vector<juce::Rectangle<int>> bannerParts()
    {
        namespace banner = component::pello::layout::banner;
        std::vector<juce::Rectangle<int>> parts{banner::updateFirmware, banner::manualUpdate, banner::cancel,
                                                banner::title};
        parts.insert(parts.end(), banner::lines.begin(), banner::lines.end());
        return parts;
    }

    static std::vector<GateRow> gateRows()
    {
        return {{"1.0.7", true},    {"2.0.0", true},  {"1.1.0", true}, {"1.0.6", false},
                {"1.0.5", false},   {"0.9.9", false}, {"", false},     {"1.0", false},
                {"1.0.7.1", false}, {"a.b.c", false}, {"1..7", false}};
    }

    static std::vector<StateRow> stateRows()
    {
        return {{"Newer", {1, 0, 7}, false, false, true},
                {"Major", {2, 0, 0}, false, false, true},
                {"Expected", {1, 0, 6}, false, true, true},
                {"Older", {1, 0, 5}, false, true, true},
                {"FirmwareDownloadMode", {1, 0, 7}, true, true, false}};
    }

    static std::vector<TourStepRow> tourRows()
    {
        return {
            {1, {}, {}, {"Next", "Skip"}, "Make yourself heard."},
            {2,
             {1, 5, 6},
             {{1.5f, 51}, {330.5f, 51}, {330.5f, 372}, {1.5f, 372}},
             {"Back", "Next", "Skip"},
             "Hardware inputs"},
            {3, {7}, {{333.5f, 82}, {422.5f, 82}, {422.5f, 372}, {333.5f, 372}}, {"Back", "Next", "Skip"}, "Loopback"},
            {4,
             {3, 8, 9, 11},
             {{425.5f, 51}, {606.5f, 51}, {606.5f, 372}, {425.5f, 372}},
             {"Back", "Next", "Skip"},
             "Hardware outputs"},
            {5,
             {4, 10},
             {{609.5f, 51}, {771.5f, 51}, {771.5f, 372}, {609.5f, 372}},
             {"Back", "Finish"},
             "Monitoring settings"},
        };
    }

    static WelcomeColumn welcome()
    {
        return {"Welcome to PELLO",
                {85, 60},
                "Take control of your VARNEL PELLO with the\nKORVANE app. Quickly set and monitor your\n"
                "levels, mute microphones or control your sound\nprocessing from your computer.",
                91,
                32,
                10,
                87,
                93};
    }
};

using PageModels = ::testing::Types<Marsk, Pello>;

// Names each typed test after its model ("PageTourTest/MARSK.…").
struct ModelName
{
    template <typename Model>
    static std::string GetName(int)
    {
        return Model::name;
    }
};

// How many pixels of the area the pieces cover, pixel by pixel (row by row).
inline std::vector<int> coverage(juce::Rectangle<int> area, const std::vector<juce::Rectangle<int>>& pieces)
{
    std::vector<int> count(static_cast<std::size_t>(area.getWidth() * area.getHeight()), 0);
    for (const auto& piece : pieces)
        for (int y = piece.getY(); y < piece.getBottom(); ++y)
            for (int x = piece.getX(); x < piece.getRight(); ++x)
                if (area.contains(x, y))
                    ++count[static_cast<std::size_t>(y * area.getWidth() + x)];
    return count;
}
} // namespace varnel::testing::pagetraits
