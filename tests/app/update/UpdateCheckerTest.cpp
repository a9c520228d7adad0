// The update checker against a local stand-in of the update server, and the
// pieces of the protocol: version comparison, answers, links, User-Agent.

#include "UpdateCheckWait.h"
#include "UpdateTestServer.h"
#include "app/VersionComparison.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"
#include "app/update/UserAgent.h"
#include "platform/ProcessorVendor.h"

#include <gtest/gtest.h>

#include <functional>

#include <fstream>

namespace varnel::update
{
namespace
{
// ---- version comparison ----

struct VersionCase
{
    const char* a;
    const char* b;
    bool lower;
};

TEST(VersionComparison, ComparesThreeNumbersInOrder)
{
    const VersionCase cases[] = {
        {"5.2.1", "5.2.10", true},
        {"5.10.0", "5.9.9", false},
        {"1.0.6", "1.0.6", false},
        {"1.0.5", "1.0.6", true},
        {"1.9.9", "2.0.0", true},
        {"2.0.0", "1.9.9", false},
        {"0.0.0", "0.0.1", true},
        {"0.0.0", "0.1.0", true},
        {"0.0.0", "1.0.0", true},
        {"0.0.0", "0.0.0", false},
        {"2.2.4", "2.3.0", true},
        {"2.3.0", "2.2.4", false},
        // not three pieces: never lower
        {"1.0", "1.0.6", false},
        {"1.0.6", "1.0", false},
        {"2.2.4", "2.2.4.1", false},
        {"", "1.0.0", false},
        {"1.0.0", "", false},
        {"1..2", "1.0.3", false},
        // pieces read like std::stoi: blanks and sign before, anything after the digits ignored
        {" 1.0.0", "1.0.1", true},
        {"1.0.5b", "1.0.6", true},
        {"1.0.6rc", "1.0.6", false},
        {"-1.0.0", "0.0.0", true},
        {"+1.0.0", "1.0.1", true},
        // a piece that cannot be read: neither lower nor higher
        {"a.0.0", "1.0.0", false},
        {"1.0.0", "a.0.0", false},
        {"1..0", "1.1.0", false},
        {"1.0.99999999999", "2.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isVersionLower(c.a, c.b), c.lower) << "\"" << c.a << "\" < \"" << c.b << "\"";
}

TEST(VersionComparison, CheckerUsesTheSameRule)
{
    EXPECT_TRUE(UpdateChecker::isNewerVersion("5.2.1", "5.2.10"));
    EXPECT_FALSE(UpdateChecker::isNewerVersion("5.2.1", ""));
    EXPECT_FALSE(UpdateChecker::isNewerVersion("5.2.1", "5.2.1"));
}

// ---- links and addresses ----

TEST(UpdateServer, AddressesOfQueryAndDownload)
{
    EXPECT_EQ(queryUrl("https://site.example/", applicationDeviceId).toString(true),
              "https://site.example/driver/query/?device=KV3-win");
    EXPECT_EQ(queryUrl("https://site.example/", "KV-Pello-Home").toString(true),
              "https://site.example/driver/query/?device=KV-Pello-Home");
    EXPECT_EQ(queryUrl("https://site.example/", "").toString(true), "https://site.example/driver/query/");
    EXPECT_EQ(downloadUrl("https://site.example/", "123").toString(true),
              "https://site.example/driver/download/?uid=123");
    EXPECT_EQ(firmwareDeviceId(DeviceModel::marsk), "Marsk");
    EXPECT_EQ(firmwareDeviceId(DeviceModel::pello), "KV-Pello-Home");
    EXPECT_EQ(firmwareDeviceId(static_cast<DeviceModel>(2)), "");
    EXPECT_EQ(firmwareFileName(DeviceModel::marsk), "kvmqFirmwareUpdate.dfu");
    EXPECT_EQ(firmwareFileName(DeviceModel::pello), "kvpqFirmwareUpdate.dfu");
    EXPECT_TRUE(juce::String(baseUrl).startsWith("https://"));
    EXPECT_TRUE(juce::String(baseUrl).endsWith("/"));
}

struct LinkCase
{
    const char* answer;
    const char* link;
};

TEST(UpdateServer, FileLinkIsTheFirstQuotedPieceBelowTheSite)
{
    const LinkCase cases[] = {
        {"<a href='https://site.example/files/a.dfu'>a</a>", "https://site.example/files/a.dfu"},
        {"'https://site.example/1' and 'https://site.example/2'", "https://site.example/1"},
        {"https://site.example/whole-answer", "https://site.example/whole-answer"},
        {"x=' https://site.example/padded.exe '", "https://site.example/padded.exe"},
        {"nothing here", ""},
        {"", ""},
        // a link elsewhere that only mentions the site is never taken; the next one is
        {"'http://other.example/?https://site.example/x' 'https://site.example/y'", "https://site.example/y"},
        {"'https://site.example.evil/x'", ""},
        {"'http://site.example/plain'", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findFileLink(c.answer, "https://site.example/"), juce::String(c.link)) << c.answer;
    EXPECT_EQ(findFileLink("'https://site.example/x'", ""), "");
}

TEST(UpdateServer, DownloadFolderIsBelowThePublicDocuments)
{
    const auto folder = downloadFolder();
    if (folder == juce::File())
        GTEST_SKIP() << "no public Documents folder on this system";
    EXPECT_EQ(folder.getFileName(), "Updates");
    EXPECT_EQ(folder.getParentDirectory().getFileName(), "KORVANE");
    EXPECT_EQ(folder.getParentDirectory().getParentDirectory().getFileName(), "VARNEL");
}

// ---- User-Agent ----

TEST(UserAgent, WindowsNames)
{
    using OS = juce::SystemStats;
    const std::pair<OS::OperatingSystemType, const char*> cases[] = {
        {OS::Win2000, "Windows 2000"},    {OS::WinXP, "Windows XP"},       {OS::WinVista, "Windows Vista"},
        {OS::Windows7, "Windows 7"},      {OS::Windows8_0, "Windows 8.0"}, {OS::Windows8_1, "Windows 8.1"},
        {OS::Windows10, "Windows 10"},    {OS::Windows11, "Windows 11"},   {OS::Linux, "Unknown OS"},
        {OS::MacOSX_10_15, "Unknown OS"}, {OS::UnknownOS, "Unknown OS"},   {OS::Windows, "Unknown OS"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(windowsNameOf(type), juce::String(name));
}

TEST(UserAgent, LineFormat)
{
    EXPECT_EQ(userAgentLine({"com.maker.app", "5.2.1", "Windows 10", "GenuineIntel", "de", "2.2.4"}),
              "User-Agent: com.maker.app/5.2.1 (Windows 10; GenuineIntel; de) FW/2.2.4");
}

TEST(UserAgent, SystemPartsNameThisProcessor)
{
    const auto parts = systemUserAgentParts("5.2.1", "0.0.0");
    EXPECT_EQ(parts.applicationIdentifier, applicationIdentifier);
    EXPECT_EQ(parts.applicationVersion, "5.2.1");
    EXPECT_EQ(parts.firmwareVersion, "0.0.0");
    EXPECT_FALSE(parts.language.isEmpty());
#if JUCE_LINUX && (defined(__x86_64__) || defined(__i386__))
    EXPECT_EQ(parts.windowsName, "Unknown OS");
    // The kernel reports the same vendor text.
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, vendor;
    while (std::getline(cpuinfo, line))
        if (line.rfind("vendor_id", 0) == 0)
        {
            vendor = line.substr(line.find(':') + 2);
            break;
        }
    ASSERT_FALSE(vendor.empty());
    EXPECT_EQ(parts.processorVendor.toStdString(), vendor);
    EXPECT_EQ(platform::processorVendor().size(), 12u);
#endif
}

// ---- queries against the local server ----

juce::String answer(const juce::String& version, const juce::String& id = "7",
                    const juce::String& md5 = "0123456789abcdef0123456789abcdef")
{
    return "{\"ID\": \"" + id + "\", \"version\": \"" + version + "\", \"MD5\": \"" + md5 + "\"}";
}

class UpdateCheckerServer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << "python3 HTTP server did not start"; }

    testing::UpdateTestServer server;
};

struct MaskCase
{
    const char* applicationVersion; // the program's
    const char* firmwareVersion;    // the device's
    const char* serverApplication;
    const char* serverFirmware;
    Offer mask;
};

TEST_F(UpdateCheckerServer, MaskTellsWhatIsNewer)
{
    const MaskCase cases[] = {
        {"5.2.1", "2.2.4", "5.2.1", "2.2.4", Offer::nothing},
        {"5.2.1", "2.2.4", "5.2.1", "2.2.5", Offer::firmware},
        {"5.2.1", "2.2.4", "5.3.0", "2.2.4", Offer::application},
        {"5.2.1", "2.2.4", "5.2.10", "2.10.0", Offer::firmwareAndApplication},
        {"5.2.1", "2.2.4", "5.2.0", "2.2.3", Offer::nothing},
        {"5.2.1", "0.0.0", "5.2.1", "0.0.1", Offer::firmware},
        {"5.2.1", "0.0.0", "5.2.1", "1.0.0", Offer::firmware},
        {"5.2.1", "2.2.4", "5.2", "2.2", Offer::nothing},
    };
    for (const auto& c : cases)
    {
        server.setQuery("KV3-win", answer(c.serverApplication));
        server.setQuery("Marsk", answer(c.serverFirmware));
        UpdateChecker checker(c.applicationVersion, c.firmwareVersion, server.siteRoot());
        EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), c.mask)
            << c.serverApplication << " / " << c.serverFirmware << " against " << c.applicationVersion << " / "
            << c.firmwareVersion;
    }
}

TEST_F(UpdateCheckerServer, AFailedCheckIsToldApartFromNothingNewer)
{
    struct Case
    {
        const char* what;
        std::function<void(testing::UpdateTestServer&)> serve;
        bool failed;
    };
    const std::vector<Case> cases{
        {"nothing newer",
         [](testing::UpdateTestServer& s) {
             s.setQuery("KV3-win", answer("5.2.1"));
             s.setQuery("Marsk", answer("2.2.4"));
         },
         false},
        {"no firmware answer (404)", [](testing::UpdateTestServer& s) { s.setQuery("KV3-win", answer("5.2.1")); },
         true},
        {"an error status with a valid body",
         [](testing::UpdateTestServer& s) {
             s.setQuery("KV3-win", answer("5.2.1"));
             s.setQuery("Marsk", answer("9.9.9"));
             s.setStatus("query-Marsk", 500);
         },
         true},
        {"a version that is no version",
         [](testing::UpdateTestServer& s) {
             s.setQuery("KV3-win", answer("5.2"));
             s.setQuery("Marsk", answer("2.2.4"));
         },
         true},
    };
    for (const auto& c : cases)
    {
        for (const char* entry : {"query-KV3-win", "query-Marsk", "query-KV3-win.status", "query-Marsk.status"})
            server.remove(entry);
        c.serve(server);
        UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
        EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing) << c.what;
        EXPECT_EQ(checker.lastCheckFailed(), c.failed) << c.what;
    }
}

TEST_F(UpdateCheckerServer, AsksForTheApplicationThenTheKindsFirmwareWithTheUserAgent)
{
    server.setQuery("KV3-win", answer("5.2.1", "11", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    server.setQuery("KV-Pello-Home", answer("1.0.7", "22", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
    UpdateChecker checker("5.2.1", "1.0.6", server.siteRoot());
    EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::pello), Offer::firmware);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, "/driver/query/");
    EXPECT_EQ(requests[0].query, "device=KV3-win");
    EXPECT_EQ(requests[1].query, "device=KV-Pello-Home");
    const auto line = checker.getUserAgentLine();
    ASSERT_TRUE(line.startsWith("User-Agent: "));
    EXPECT_EQ(requests[0].userAgent, line.fromFirstOccurrenceOf("User-Agent: ", false, false));
    EXPECT_TRUE(line.startsWith(juce::String("User-Agent: ") + applicationIdentifier + "/5.2.1 ("));
    EXPECT_TRUE(line.endsWith(") FW/1.0.6"));

    EXPECT_EQ(checker.getApplicationAnswer().id, "11");
    EXPECT_EQ(checker.getApplicationAnswer().md5, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_EQ(checker.getFirmwareAnswer().id, "22");
    EXPECT_EQ(checker.getFirmwareAnswer().version, "1.0.7");
    EXPECT_EQ(checker.getFirmwareAnswer().md5, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
}

TEST_F(UpdateCheckerServer, AFailedFirmwareQueryHidesANewerApplication)
{
    server.setQuery("KV3-win", answer("9.0.0"));
    UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
    EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing) << "no firmware answer (404)";
    EXPECT_EQ(checker.getApplicationAnswer().version, "9.0.0");

    server.setQuery("Marsk", "{\"ID\": \"1\", \"version\": \"2.2.4\"}");
    EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing) << "firmware answer without MD5";
}

TEST_F(UpdateCheckerServer, AFailedApplicationQueryAsksNothingMore)
{
    server.setQuery("Marsk", answer("9.9.9"));
    UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
    EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdateCheckerServer, UnknownKindAsksWithoutDevice)
{
    server.setQuery("KV3-win", answer("5.2.1"));
    UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
    EXPECT_EQ(testing::checkAndWait(checker, static_cast<DeviceModel>(5)),
              Offer::nothing); // "/driver/query/" alone answers 404 here
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].query, "");
}

struct AnswerCase
{
    const char* text;
    bool accepted;
    const char* id;
    const char* version;
    const char* md5;
};

TEST_F(UpdateCheckerServer, ReadsTheAnswerMembers)
{
    const AnswerCase cases[] = {
        {R"({"ID": "abc", "version": "1.2.3", "MD5": "ff"})", true, "abc", "1.2.3", "ff"},
        {R"({"ID": 42, "version": "1.2.3", "MD5": "ff"})", true, "42", "1.2.3", "ff"},
        {R"({"ID": 1.5, "version": "1.2.3", "MD5": "ff"})", true, "", "1.2.3", "ff"},
        {R"({"ID": "x", "version": 2.5, "MD5": 17})", true, "x", "old", "17"},
        {R"({"ID": "x", "version": true, "MD5": null})", true, "x", "old", "oldmd5"},
        {R"({"ID": "x", "version": "1.2.3", "MD5": "ff", "extra": 1})", true, "x", "1.2.3", "ff"},
        {R"({"id": "x", "Version": "1.2.3", "md5": "ff", "note": "ID MD5 version"})", true, "old", "old", "oldmd5"},
        {R"({"ID": 4294967296, "version": "1.2.3", "MD5": "ff"})", true, "", "1.2.3", "ff"},
        {R"({"ID": 88888888888888888888, "version": "1.2.3", "MD5": "ff"})", false, "old", "old", "oldmd5"},
        {R"({"ID": 8e88888888888, "version": "1.2.3", "MD5": "ff"})", false, "old", "old", "oldmd5"},
        {R"({"ID": "x", "version": "1.2.3"})", false, "old", "old", "oldmd5"},
        {R"({"ID": "x", "MD5": "ff"})", false, "old", "old", "oldmd5"},
        {R"({"version": "1.2.3", "MD5": "ff"})", false, "old", "old", "oldmd5"},
        {R"(["ID", "MD5", "version"])", false, "old", "old", "oldmd5"},
        {"ID MD5 version but no JSON", false, "old", "old", "oldmd5"},
        {"", false, "old", "old", "oldmd5"},
    };
    for (const auto& c : cases)
    {
        // A first answer leaves the old values; the second, the case's, is read over them.
        // The firmware is asked for only after an accepted application answer.
        UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
        server.setQuery("KV3-win", R"({"ID": "old", "version": "old", "MD5": "oldmd5"})");
        ASSERT_TRUE(testing::checkAndWait(checker, DeviceModel::marsk).has_value());
        server.setQuery("KV3-win", c.text);
        const auto asked = server.requests().size();
        ASSERT_TRUE(testing::checkAndWait(checker, DeviceModel::marsk).has_value());
        EXPECT_EQ(server.requests().size() - asked, c.accepted ? 2 : 1) << c.text;
        const auto& info = checker.getApplicationAnswer();
        EXPECT_EQ(info.id, juce::String(c.id)) << c.text;
        EXPECT_EQ(info.version, juce::String(c.version)) << c.text;
        EXPECT_EQ(info.md5, juce::String(c.md5)) << c.text;
    }
}

TEST_F(UpdateCheckerServer, AVersionThatIsNoTextNeverCountsAsNewer)
{
    server.setQuery("KV3-win", R"({"ID": "1", "version": 6.1, "MD5": "ff"})");
    server.setQuery("Marsk", R"({"ID": "2", "version": 3, "MD5": "ff"})");
    UpdateChecker checker("5.2.1", "2.2.4", server.siteRoot());
    EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing);
    EXPECT_EQ(checker.getApplicationAnswer().version, "");
    EXPECT_EQ(checker.getFirmwareAnswer().version, "3");
}

// A check runs while the caller goes on; one at a time, and one that is dropped (cancelled, or
// its checker deleted) never answers.
TEST_F(UpdateCheckerServer, OneCheckAtATimeAndADroppedCheckNeverAnswers)
{
    server.setQuery("KV3-win", answer("5.2.1"));
    server.setQuery("Marsk", answer("2.2.5"));
    server.setSlow("query-KV3-win", 0.5);
    int firstAnswers = 0;
    auto dropped = std::make_unique<UpdateChecker>("5.2.1", "2.2.4", server.siteRoot());
    ASSERT_TRUE(dropped->checkForUpdates(DeviceModel::marsk, [&firstAnswers](Offer) { ++firstAnswers; }));
    EXPECT_TRUE(dropped->isChecking());
    EXPECT_FALSE(dropped->checkForUpdates(DeviceModel::marsk, [&firstAnswers](Offer) { ++firstAnswers; }))
        << "a check already running is not started twice";

    UpdateChecker cancelled("5.2.1", "2.2.4", server.siteRoot());
    int cancelledAnswers = 0;
    ASSERT_TRUE(cancelled.checkForUpdates(DeviceModel::marsk, [&cancelledAnswers](Offer) { ++cancelledAnswers; }));
    ASSERT_TRUE(testing::pumpUntil([&] { return server.requests().size() == 2; }));
    dropped.reset();
    cancelled.cancelCheck();
    EXPECT_FALSE(cancelled.isChecking());

    // A later check, on the same slow server, ends after the dropped ones would have.
    EXPECT_EQ(testing::checkAndWait(cancelled, DeviceModel::marsk), Offer::firmware);
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(cancelledAnswers, 0);
    EXPECT_EQ(server.requests().size(), 4) << "the dropped checks asked for no firmware";
}

TEST(UpdateChecker, UnreachableServerYieldsNothing)
{
    // A port that was just free: nothing listens there.
    juce::StreamingSocket probe;
    ASSERT_TRUE(probe.createListener(0, "127.0.0.1"));
    const int port = probe.getBoundPort();
    probe.close();
    UpdateChecker checker("5.2.1", "0.0.0", "http://127.0.0.1:" + juce::String(port) + "/");
    EXPECT_EQ(testing::checkAndWait(checker, DeviceModel::marsk), Offer::nothing);
    EXPECT_TRUE(checker.lastCheckFailed());
    EXPECT_EQ(checker.getRemoteUpdateWindow(), nullptr);
    EXPECT_EQ(checker.getLocalUpdateWindow(), nullptr);
}
} // namespace
} // namespace varnel::update
