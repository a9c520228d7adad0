// The firmware gate of both device pages: which versions open the page, the page's three states
// (live, banner over a polled device, firmware-download mode) with the tour and the automatic
// update check only on a page that opened, a page without a device or without device
// information, and the banner's Cancel.
#include "ui/page/DevicePageTraits.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/update/ProgramActions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

namespace varnel::testing::pagegate
{
namespace
{
using pagetraits::GateRow;
using pagetraits::Marsk;
using pagetraits::PageModels;
using pagetraits::Pello;
using pagetraits::StateRow;

// ---- the gate: one case per firmware version of a model's table ----

template <typename Model>
class PageFirmwareGateRowTest : public ::testing::TestWithParam<GateRow>
{
protected:
    // Holds the model's own acceptance rule against the table's verdict for a single version; the
    // quotes streamed around the version make an empty or space-padded string visible in a failure
    // message.
    static void checkVersion(const GateRow& row)
    {
        EXPECT_EQ(Model::isFirmwareAccepted(row.version), row.accepted) << '"' << row.version << '"';
    }
};

// "Accepts_2_2_5", "Refuses_Empty", "Refuses_a_b_c": the version with every other character an
// underscore, as a case name allows.
std::string gateRowName(const ::testing::TestParamInfo<GateRow>& info)
{
    // Edits a copy, so the parameter stays as the table holds it; two table versions that differ
    // only in punctuation map to one name, and gtest needs the names of an instantiation to be
    // unique.
    std::string version = info.param.version;
    for (auto& c : version)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    // An empty version is named "Empty" because gtest does not allow an empty parameter name.
    return (info.param.accepted ? "Accepts_" : "Refuses_") + (version.empty() ? std::string("Empty") : version);
}

using MarskFirmwareGateTest = PageFirmwareGateRowTest<Marsk>;
using PelloFirmwareGateTest = PageFirmwareGateRowTest<Pello>;

TEST_P(MarskFirmwareGateTest, OnlyThreeNumbersAboveTheExpectedVersionOpenThePage)
{
    checkVersion(GetParam());
}

TEST_P(PelloFirmwareGateTest, OnlyThreeNumbersAboveTheExpectedVersionOpenThePage)
{
    checkVersion(GetParam());
}

// Each model's gate table becomes one case per row, in separate suites, so a failing row names its
// model as well as its version.
INSTANTIATE_TEST_SUITE_P(Versions, MarskFirmwareGateTest, ::testing::ValuesIn(Marsk::gateRows()), gateRowName);
INSTANTIATE_TEST_SUITE_P(Versions, PelloFirmwareGateTest, ::testing::ValuesIn(Pello::gateRows()), gateRowName);

// ---- the three states: one case per device of a model's table, with the tour due or done ----

using StateCase = std::tuple<StateRow, bool>; // the device, and whether the tour is due

// Inherits the model's page fixture for plugAndOpen, makePage, tick and traffic, and takes the
// device row together with whether the tour is due.
template <typename Model>
class PageStateRowTest : public Model::Fixture, public ::testing::WithParamInterface<StateCase>
{
protected:
    void checkPageOrBanner()
    {
        const auto& [row, tourDue] = this->GetParam();
        // Both settings are written before the device is plugged and the page is made, so the page
        // sees them when it is built; automatic updates are on in every case, so only the firmware
        // and mode decide whether the check's countdown is armed.
        setBoolSetting(keys::onboardingDidNotRunYet, tourDue);
        setBoolSetting(keys::automaticUpdates, true);
        standin::DeviceSpec spec;
        spec.firmware = row.firmware;
        spec.dfuMode = row.dfu;
        this->plugAndOpen(spec);
        // Drops what plugging and opening sent, so the traffic checked after the ticks is only
        // what the page did.
        this->forgetTraffic();
        this->makePage(!row.dfu);
        auto& page = *this->page;

        EXPECT_EQ(page.isBannerShown(), row.banner);
        // The Update Firmware button is a child of the page itself only while the banner shows.
        EXPECT_EQ(page.getUpdateFirmwareButton().getParentComponent() == &page, row.banner);
        EXPECT_EQ(page.getBannerTitle().isVisible(), row.banner);
        const auto tiles = Model::tiles(page);
        if (tourDue)
        {
            EXPECT_TRUE(tiles[0].isVisible()) << "the banner or the tour's welcome darkens the page";
            EXPECT_EQ(page.getTour().getStep(), row.banner ? 0 : 1) << "the tour starts only on a page that opened";
        }
        else
        {
            // With the tour done, every tile is shown exactly when the banner is, so an opened
            // page shows none of them.
            for (auto& tile : tiles)
                EXPECT_EQ(tile.isVisible(), row.banner);
        }
        if (row.banner)
        {
            EXPECT_EQ(page.getBannerTitle().getText(), "Firmware update required");
            EXPECT_EQ(Model::bannerLine(page, 2), "updating to the latest firmware");
            // A higher child index is drawn later, so the first tile is painted in front of the
            // status bar.
            EXPECT_GT(page.getIndexOfChildComponent(&tiles[0]), page.getIndexOfChildComponent(&page.getStatusBar()))
                << "the tiles lie above every panel";
            EXPECT_EQ(page.getUpdateFirmwareButton().getBounds(), Model::bannerUpdateFirmware);
        }
        // The automatic check is armed only for a page that opened.
        EXPECT_EQ(page.getUpdateCheckCountdown(), row.banner ? 0 : Model::Page::updateCheckTicks);
        EXPECT_EQ(page.getBounds(), Model::pageBounds);

        // Two ticks give the poll cycle the chance to reach the device, so an empty traffic list
        // shows the page left it alone rather than not having ticked yet.
        this->tick(2);
        const auto events = this->traffic();
        if (row.polled)
        {
            EXPECT_THAT(events, ::testing::Contains(Model::polledEvent));
            EXPECT_TRUE(page.isLive()) << "the tree is kept current under the banner too";
        }
        else
        {
            EXPECT_THAT(events, ::testing::IsEmpty()) << "a device in firmware-download mode is not touched";
            EXPECT_FALSE(page.isLive());
        }
    }
};

// "Older_TourDue", "FirmwareDownloadMode_TourDone".
std::string stateCaseName(const ::testing::TestParamInfo<StateCase>& info)
{
    // The row's name carries the uniqueness: combined with both values of the tour flag, each row
    // yields two distinct case names.
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_TourDue" : "_TourDone");
}

using MarskPageStateTest = PageStateRowTest<Marsk>;
using PelloPageStateTest = PageStateRowTest<Pello>;

TEST_P(MarskPageStateTest, TheFirmwareAndTheModeDecideBetweenPageAndBanner)
{
    checkPageOrBanner();
}

TEST_P(PelloPageStateTest, TheFirmwareAndTheModeDecideBetweenPageAndBanner)
{
    checkPageOrBanner();
}

// Combine with Bool runs each row twice, tour due and tour done, so a table of n rows gives 2n
// cases.
INSTANTIATE_TEST_SUITE_P(Devices, MarskPageStateTest,
                         ::testing::Combine(::testing::ValuesIn(Marsk::stateRows()), ::testing::Bool()), stateCaseName);
INSTANTIATE_TEST_SUITE_P(Devices, PelloPageStateTest,
                         ::testing::Combine(::testing::ValuesIn(Pello::stateRows()), ::testing::Bool()), stateCaseName);

// ---- what both pages share beyond the tables ----

template <typename Model>
class PageFirmwareGateTest : public Model::Fixture
{
};

TYPED_TEST_SUITE(PageFirmwareGateTest, PageModels, pagetraits::ModelName);

TYPED_TEST(PageFirmwareGateTest, TheFirmwareVersionComesFromTheDevice)
{
    this->openPage();
    EXPECT_EQ(this->page->getFirmwareVersion(), TypeParam::acceptedVersion);
    EXPECT_EQ(this->page->getApplicationVersion(), "5.2.1");
    EXPECT_TRUE(this->page->isLive());
    EXPECT_TRUE(TypeParam::pageAcceptsFirmware(*this->page));
}

TYPED_TEST(PageFirmwareGateTest, APageWithoutDeviceShowsTheBannerAndPollsNothing)
{
    // Built directly rather than through makePage and with no plugAndOpen before it, so the page
    // never has a device to read or poll.
    this->page = std::make_unique<typename TypeParam::Page>(nullptr, true, unreachableSite);
    EXPECT_TRUE(this->page->isBannerShown());
    EXPECT_FALSE(this->page->isTimerRunning());
    EXPECT_EQ(this->page->getFirmwareVersion(), TypeParam::unreadVersion);
    EXPECT_NO_THROW(this->tick(3));
    EXPECT_FALSE(this->page->isLive());
}

TYPED_TEST(PageFirmwareGateTest, ADeviceWithoutDeviceInformationShowsTheBannerAndIsNeverWritten)
{
    this->plugAndOpen();
    // Closing the opened device before the page is made leaves it no device information to read,
    // which is why the unread version is expected.
    this->device->close();
    // Drops the traffic of opening and closing, so the final empty check covers only what the page
    // itself sent.
    this->forgetTraffic();
    this->makePage();
    EXPECT_EQ(this->page->getFirmwareVersion(), TypeParam::unreadVersion);
    EXPECT_TRUE(this->page->isBannerShown()) << "no firmware version could be read";
    EXPECT_NO_THROW(this->tick(2));
    EXPECT_FALSE(this->page->isLive());
    EXPECT_THAT(this->traffic(), ::testing::IsEmpty());
}

TYPED_TEST(PageFirmwareGateTest, CancelOnTheBannerQuitsTheProgram)
{
    auto& actions = update::programActions();
    // The program actions are shared across tests, so a copy is taken before quit is replaced and
    // restored at the end.
    const auto kept = actions;
    int quits = 0;
    // Counts quits instead of quitting, so Cancel's effect can be checked with the test still
    // running.
    actions.quit = [&quits] { ++quits; };
    standin::DeviceSpec spec;
    // The model's refused firmware makes the page open with the banner, which the assertion below
    // confirms before Cancel is clicked.
    spec.firmware = TypeParam::refusedFirmware;
    this->plugAndOpen(spec);
    this->makePage();
    ASSERT_TRUE(this->page->isBannerShown());
    clickNow(this->page->getCancelButton());
    EXPECT_EQ(quits, 1);
    actions = kept;
}
} // namespace
} // namespace varnel::testing::pagegate
