// A device page that goes while its settings window's "Check for updates" still waits for the
// server (the device unplugged during the check): the page closes the window before any part of
// itself goes, so the window's end, which drops the check and clears the page's update flag,
// finds the page's update state whole.
#include "ui/page/DevicePageTraits.h"

#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"
#include "app/update/UpdateTestServer.h"
#include "ui/SettingsWindowTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing::pageclosessettings
{
namespace
{
using pagetraits::PageModels;

// Notes, when the settings content is deleted, whether the page's update state was still there.
class SettingsEndWitness final : public juce::ComponentListener
{
public:
    SettingsEndWitness(juce::Component& content, update::UpdateChecker& pageChecker)
        : watched(&content), pageUpdates(&pageChecker)
    {
        content.addComponentListener(this);
    }
    ~SettingsEndWitness() override
    {
        if (watched != nullptr)
            watched->removeComponentListener(this);
    }

    void componentBeingDeleted(juce::Component& content) override
    {
        ended = true;
        pageWholeAtEnd = pageUpdates != nullptr;
        content.removeComponentListener(this);
    }

    bool ended = false;
    bool pageWholeAtEnd = false;

private:
    juce::Component::SafePointer<juce::Component> watched;
    // The page's own checker goes with the page's update state, the flag among it.
    juce::WeakReference<update::UpdateChecker> pageUpdates;
};

template <typename Model>
class PageClosesSettingsTest : public SettingsWindowTest<typename Model::Fixture, typename Model::Settings>
{
};

TYPED_TEST_SUITE(PageClosesSettingsTest, PageModels, pagetraits::ModelName);

TYPED_TEST(PageClosesSettingsTest, ThePageUnpluggedDuringTheSettingsCheckClosesTheWindowWhileItsUpdateStateIsWhole)
{
    UpdateTestServer server;
    ASSERT_TRUE(server.isRunning());
    server.setBehaviour("query-" + juce::String(update::applicationDeviceId), UpdateTestServer::Behaviour::stall);
    this->plugAndOpen();
    this->makePage(true, server.siteRoot());
    this->tick();
    ASSERT_TRUE(this->page->isLive());

    auto& settings = this->openSettings();
    clickNow(settings.getCheckForUpdatesButton());
    ASSERT_TRUE(settings.getUpdateChecker().isChecking()) << "the server holds the check open";
    ASSERT_TRUE(this->page->getUpdateFlag().load());
    juce::Component::SafePointer<juce::Component> window(this->page->getHeader().getSettingsWindow());
    SettingsEndWitness witness(settings, this->page->getUpdateChecker());

    // The device goes: the main component stops the page's polling and deletes the page.
    this->bus.unplug(this->busId);
    this->page->stopPolling();
    this->page.reset();

    EXPECT_TRUE(witness.ended);
    EXPECT_TRUE(witness.pageWholeAtEnd) << "the settings window ended after the page's update state";
    EXPECT_EQ(window.getComponent(), nullptr);
    // Nothing of the dropped check comes back to the message loop.
    deliverQueuedMessages();
}
} // namespace
} // namespace varnel::testing::pageclosessettings
