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

namespace varnel::testing::pagegate
{
namespace
{
using pagetraits::PageModels;

template <typename Model>
class PageFirmwareGateTest : public Model::Fixture
{
};

TYPED_TEST_SUITE(PageFirmwareGateTest, PageModels, pagetraits::ModelName);

TYPED_TEST(PageFirmwareGateTest, OnlyThreeNumbersAboveTheExpectedVersionOpenThePage)
{
    for (const auto& row : TypeParam::gateRows())
        EXPECT_EQ(TypeParam::isFirmwareAccepted(row.version), row.accepted) << '"' << row.version << '"';
}

TYPED_TEST(PageFirmwareGateTest, TheFirmwareAndTheModeDecideBetweenPageAndBanner)
{
    for (const auto& row : TypeParam::stateRows())
        for (const bool tourDue : {false, true})
        {
            SCOPED_TRACE(std::string(row.name) + (tourDue ? ", tour due" : ", tour done"));
            this->closePage();
            setBoolSetting(keys::onboardingDidNotRunYet, tourDue);
            setBoolSetting(keys::automaticUpdates, true);
            standin::DeviceSpec spec;
            spec.firmware = row.firmware;
            spec.dfuMode = row.dfu;
            this->plugAndOpen(spec);
            this->forgetTraffic();
            this->makePage(!row.dfu);
            auto& page = *this->page;

            EXPECT_EQ(page.isBannerShown(), row.banner);
            EXPECT_EQ(page.getUpdateFirmwareButton().getParentComponent() == &page, row.banner);
            EXPECT_EQ(page.getBannerTitle().isVisible(), row.banner);
            const auto tiles = TypeParam::tiles(page);
            if (tourDue)
            {
                EXPECT_TRUE(tiles[0].isVisible()) << "the banner or the tour's welcome darkens the page";
                EXPECT_EQ(page.getTour().getStep(), row.banner ? 0 : 1) << "the tour starts only on a page that opened";
            }
            else
            {
                for (auto& tile : tiles)
                    EXPECT_EQ(tile.isVisible(), row.banner);
            }
            if (row.banner)
            {
                EXPECT_EQ(page.getBannerTitle().getText(), "Firmware update required");
                EXPECT_EQ(TypeParam::bannerLine(page, 2), "updating to the latest firmware");
                EXPECT_GT(page.getIndexOfChildComponent(&tiles[0]), page.getIndexOfChildComponent(&page.getStatusBar()))
                    << "the tiles lie above every panel";
                EXPECT_EQ(page.getUpdateFirmwareButton().getBounds(), TypeParam::bannerUpdateFirmware);
            }
            // The automatic check is armed only for a page that opened.
            EXPECT_EQ(page.getUpdateCheckCountdown(), row.banner ? 0 : TypeParam::Page::updateCheckTicks);
            EXPECT_EQ(page.getBounds(), TypeParam::pageBounds);

            this->tick(2);
            const auto events = this->traffic();
            if (row.polled)
            {
                EXPECT_THAT(events, ::testing::Contains(TypeParam::polledEvent));
                EXPECT_TRUE(page.isLive()) << "the tree is kept current under the banner too";
            }
            else
            {
                EXPECT_THAT(events, ::testing::IsEmpty()) << "a device in firmware-download mode is not touched";
                EXPECT_FALSE(page.isLive());
            }
        }
}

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
    this->device->close();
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
    const auto kept = actions;
    int quits = 0;
    actions.quit = [&quits] { ++quits; };
    standin::DeviceSpec spec;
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
