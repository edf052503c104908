/*
 * Checks the WebDAV client alone and then the whole transfer on top of it. The client tests talk
 * to a real Apache, or to a scripted server for answers Apache would not give, and expect a
 * distinct CloudError for each kind of failure. The fixture then puts two such clients, for the
 * folders main and player, behind the network controller: main holds the list of issued IDs,
 * player the uploaded games. Client operations run on their own and are awaited by polling, while
 * the controller's routines advance only as frames are run.
 */
#include <set>

#include "game/network/NetworkID.h"
#include "platform/cloud/WebDavCloudClient.h"
#include "tests/network/NetworkWorld.h"
#include "tests/network/TestServers.h"

namespace network_tests {
namespace {

using te::CloudError;
using te::CloudResult;

// Blocks without running frames and has no limit of its own, so it relies on the client's
// time-outs to finish the operation. A temporary client in the argument lives until the whole
// expression ends, which is after this returns.
CloudResult Wait(std::shared_ptr<te::CloudOperation> op) {
    while (!op->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return op->result();
}

// Carries the player's key and the administrator's login together. Tests that need a wrong key or
// a shorter time-out change the returned copy.
tp::WebDavEndpoint Endpoint(const std::string& url) {
    tp::WebDavEndpoint e;
    e.url = url;
    e.user = ApacheDav::kUser;
    e.key = ApacheDav::kKey;
    e.adminUser = ApacheDav::kAdmin;
    e.adminPassword = ApacheDav::kAdminPassword;
    e.connectTimeoutMs = 1000;
    e.totalTimeoutMs = 5000;
    return e;
}

TEST(WebDavClientTest, EveryOperationAgainstApache) {
    ApacheDav server;
    ASSERT_TRUE(server.ready()) << server.ErrorLog();
    tp::WebDavCloudClient c(Endpoint(server.Url("player")));
    // The # would start a fragment in a URL and cut the name short, so the client has to send it
    // as %23 while the file on disk keeps the plain name.
    const std::string name = "TQ_PlayerGameDataES3_ab#Z91234.es3";

    EXPECT_EQ(Wait(c.DownloadFile(name)).error, CloudError::NotFound);
    // The last argument asks for creation only: it succeeds here because the file does not exist,
    // and the same call further down fails because it does.
    const CloudResult put = Wait(c.UploadFile(name, "first", "", true));
    ASSERT_TRUE(put.ok()) << put.message << server.ErrorLog();
    // The second, independent client sees the file under its encoded name.
    int status = 0;
    EXPECT_EQ(server.CurlGet("player", "TQ_PlayerGameDataES3_ab%23Z91234.es3", &status), "first");
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(std::filesystem::exists(server.Folder("player") / name));

    EXPECT_EQ(Wait(c.UploadFile(name, "again", "", true)).error, CloudError::PreconditionFailed);
    const CloudResult got = Wait(c.DownloadFile(name));
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.body, "first");
    ASSERT_FALSE(got.etag.empty());
    // Apache tags a file changed within the last second weakly, and If-Match never matches a
    // weak tag: the game writes under a lock instead, and a stale tag is still refused.
    ASSERT_TRUE(Wait(c.UploadFile(name, "second!")).ok());
    // The tag belongs to the content \"first\", which has been replaced since, so this write must
    // be refused and \"second!\" must remain.
    EXPECT_EQ(Wait(c.UploadFile(name, "stale", got.etag)).error, CloudError::PreconditionFailed);
    EXPECT_EQ(server.CurlGet("player", "TQ_PlayerGameDataES3_ab%23Z91234.es3"), "second!");

    // Angle brackets, colons and a space need escaping in the URL or in the XML of the listing,
    // and must come back unchanged.
    ASSERT_TRUE(Wait(c.UploadFile("<Time: 2026.12.25@4:3:9>", "t")).ok());
    const CloudResult list = Wait(c.DownloadFilenames());
    ASSERT_TRUE(list.ok()) << list.message;
    std::set<std::string> names;
    for (const auto& e : list.entries) {
        names.insert(e.name);
        EXPECT_GE(e.modifiedUtc.year, 2024) << e.name;
    }
    // Comparing the whole set also shows that the folder itself, which a WebDAV listing normally
    // includes, is not returned as a file.
    EXPECT_EQ(names, (std::set<std::string>{name, "<Time: 2026.12.25@4:3:9>"}));
    const CloudResult stat = Wait(c.DownloadTimestamp(name));
    ASSERT_TRUE(stat.ok()) << stat.message;
    ASSERT_EQ(stat.entries.size(), 1u);
    EXPECT_EQ(stat.entries[0].name, name);

    // Locks: a second writer waits, the holder writes.
    const CloudResult lock = Wait(c.LockFile("list.tq"));
    // Nothing called list.tq has been uploaded yet, so a name can be locked before its first
    // write.
    ASSERT_TRUE(lock.ok()) << lock.message;
    tp::WebDavCloudClient other(Endpoint(server.Url("player")));
    EXPECT_EQ(Wait(other.LockFile("list.tq")).error, CloudError::Locked);
    EXPECT_EQ(Wait(other.UploadFile("list.tq", "x")).error, CloudError::Locked);
    // The lock token is what lets this write through; the same file just refused a plain upload
    // from the other client. The lock must be released before the other client can take it.
    EXPECT_TRUE(Wait(c.UploadLocked("list.tq", "mine", lock.lockToken, "", true)).ok());
    EXPECT_TRUE(Wait(c.UnlockFile("list.tq", lock.lockToken)).ok());
    EXPECT_TRUE(Wait(other.LockFile("list.tq")).ok());

    // Renames and deletions are the administrator's; the game's own key may not.
    tp::WebDavEndpoint player = Endpoint(server.Url("player"));
    // Deletion goes by the administrator fields and not by user and key, so the player's login is
    // put there to show that the server rejects it.
    player.adminUser = ApacheDav::kUser;
    player.adminPassword = ApacheDav::kKey;
    tp::WebDavCloudClient notAdmin(player);
    EXPECT_EQ(Wait(notAdmin.DeleteFile(name)).error, CloudError::Unauthorized);
    EXPECT_TRUE(Wait(c.RenameFile(name, "moved.es3")).ok());
    // The target exists, so the rename must fail instead of overwriting it.
    EXPECT_EQ(Wait(c.RenameFile("<Time: 2026.12.25@4:3:9>", "moved.es3")).error,
              CloudError::PreconditionFailed);
    EXPECT_TRUE(Wait(c.DeleteFile("moved.es3")).ok());
    EXPECT_EQ(Wait(c.DeleteFile("moved.es3")).error, CloudError::NotFound);

    // These names could lead out of the player's folder. \"%2e%2e\" is \"..\" already encoded, so
    // looking for plain dots alone would not catch it. The empty main folder afterwards shows that
    // \"../main/x\" wrote nothing there.
    for (const char* bad : {"../main/x", "a/b", "%2e%2e", ".."})
        EXPECT_EQ(Wait(c.UploadFile(bad, "x")).error, CloudError::Invalid) << bad;
    EXPECT_TRUE(std::filesystem::is_empty(server.Folder("main")));
}

TEST(WebDavClientTest, FailuresOfTheServerHaveTheirOwnKinds) {
    ApacheDav server;
    ASSERT_TRUE(server.ready()) << server.ErrorLog();
    tp::WebDavEndpoint wrongKey = Endpoint(server.Url("player"));
    wrongKey.key = "not-the-key";
    EXPECT_EQ(Wait(tp::WebDavCloudClient(wrongKey).DownloadFile("x")).error,
              CloudError::Unauthorized);
    // Nothing listens on the free port, so the connection itself fails and no HTTP status is ever
    // received.
    EXPECT_EQ(Wait(tp::WebDavCloudClient(
                       Endpoint("http://127.0.0.1:" + std::to_string(FreePort()) + "/player/"))
                       .DownloadFile("x"))
                  .error,
              CloudError::Connection);
    ScriptedHttp error500("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(Wait(tp::WebDavCloudClient(Endpoint(error500.Url())).DownloadFile("x")).error,
              CloudError::Server);
    // The header announces 1000 bytes but only ten arrive. The status is 200, so without a length
    // check this would pass for a complete file.
    ScriptedHttp truncated("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly ten b");
    EXPECT_EQ(Wait(tp::WebDavCloudClient(Endpoint(truncated.Url())).DownloadFile("x")).error,
              CloudError::Damaged);
    ScriptedHttp hangs("", true);
    tp::WebDavEndpoint quick = Endpoint(hangs.Url());
    // The server accepts the connection and then stays silent, so the connect time-out does not
    // help; the limit on the whole request has to end it.
    quick.totalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Wait(tp::WebDavCloudClient(quick).DownloadFile("x")).error, CloudError::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Status and length are both right here, six bytes for \"<html>\", so only reading the body as
    // a listing can reveal the error.
    ScriptedHttp notDav("HTTP/1.1 207 Multi-Status\r\nContent-Length: 6\r\n\r\n<html>");
    EXPECT_EQ(Wait(tp::WebDavCloudClient(Endpoint(notDav.Url())).DownloadFilenames()).error,
              CloudError::Damaged);
}

TEST(WebDavClientTest, ClosingAClientDuringAHangingRequestReturnsAtOnce) {
    ScriptedHttp hangs("", true);
    auto client = std::make_unique<tp::WebDavCloudClient>(Endpoint(hangs.Url()));
    auto op = client->DownloadFile("x");
    // Gives the request time to be under way, so that the client is closed in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    // Two seconds is less than the endpoint's total time-out of five, so a destructor that waited
    // for the request to time out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The operation outlives its client through the shared pointer. It must be marked done, or a
    // caller polling it as Wait does would loop forever.
    EXPECT_TRUE(op->done());
    EXPECT_FALSE(op->result().ok());
}

// The whole transfer between two devices through a real WebDAV server.
class WebDavTransferTest : public NetworkTest {
  protected:
    // Declared before the clients, so it is destroyed after them and they never outlive their
    // server.
    ApacheDav server;
    std::unique_ptr<tp::WebDavCloudClient> mainClient, playerClient;

    void SetUp() override {
        ASSERT_TRUE(server.ready()) << server.ErrorLog();
        mainClient = std::make_unique<tp::WebDavCloudClient>(Endpoint(server.Url("main")));
        playerClient = std::make_unique<tp::WebDavCloudClient>(Endpoint(server.Url("player")));
        NetworkTest::SetUp();
        // The service takes plain pointers, and the fixture keeps ownership. They are set after
        // the base set-up so that these clients are the ones in use.
        service.main = mainClient.get();
        service.player = playerClient.get();
    }

    void UploadFromDeviceA() {
        SetUpRunningGame();
        ASSERT_TRUE(gdc->SaveGameData());
        Play(GOD::QIN);
        God(GOD::QIN)->gold = 654;
        ASSERT_TRUE(gdc->SaveGameData());
        // Starts without an ID, so the one used for the upload comes from a real registration in
        // the main folder.
        gdc->playerNetworkID.clear();
        ndc->ObtainNetworkID();
        RunToEnd();
        ASSERT_EQ(ndc->lastOutcome, Outcome::Done) << server.ErrorLog();
        ASSERT_TRUE(tg::NetworkID::IsWellFormed(gdc->playerNetworkID));
        ndc->UploadGameData();
        RunToEnd();
        ASSERT_EQ(ndc->lastOutcome, Outcome::Done) << ::testing::PrintToString(notices);
    }
};

TEST_F(WebDavTransferTest, DeviceBDownloadsExactlyWhatDeviceAUploaded) {
    UploadFromDeviceA();
    const std::string id = gdc->playerNetworkID;
    const std::string passcode = std::to_string(shownPasscode);
    const auto origin = Sha256OfStore(dir.path() / "store.db");

    // What is on the server, seen by another client: sealed, the passcode not readable.
    const std::string encoded =
        tp::WebDavCloudClient::PercentEncode("TQ_PlayerGameDataES3_" + id + ".es3");
    int status = 0;
    const std::string onServer = server.CurlGet("player", encoded, &status);
    EXPECT_EQ(status, 200);
    // The first eight bytes are a readable mark; the checks below make sure that the words of the
    // content do not show in plain text.
    EXPECT_EQ(onServer.substr(0, 8), "TVSEALED");
    EXPECT_EQ(onServer.find("passcode"), std::string::npos);
    EXPECT_EQ(onServer.find("talvenor-transfer"), std::string::npos);
    // Unlike the game file, the list of IDs can be read as it is, so a plain text search finds the
    // new ID.
    const std::string list = server.CurlGet("main", "TQ_SrvData_NetworkIDList.tq");
    EXPECT_NE(list.find(id), std::string::npos);

    auto b = SwitchToNewDevice("b.db");
    // The clients are put in again after the switch, so that device B works against the same
    // Apache folders as A.
    service.main = mainClient.get();
    service.player = playerClient.get();
    Play(GOD::ATHENS);
    ASSERT_TRUE(gdc->SaveGameData());
    ASSERT_TRUE(ndc->DownloadGameData(id, passcode));
    RunToEnd();
    ASSERT_EQ(ndc->lastOutcome, Outcome::Done) << ::testing::PrintToString(notices);
    EXPECT_EQ(notices.back(), "Data transfer complete!");
    EXPECT_EQ(gdc->playerNetworkID, id);
    EXPECT_EQ(Sha256OfStore(dir.path() / "b.db"), origin);
}

TEST_F(WebDavTransferTest, EveryFailureShowsItsMessageAndLeavesDeviceBAsItWas) {
    UploadFromDeviceA();
    const std::string id = gdc->playerNetworkID;
    const std::string good = std::to_string(shownPasscode);
    const std::string wrong = std::to_string(shownPasscode == 9998 ? 1000 : shownPasscode + 1);
    const std::string name = "TQ_PlayerGameDataES3_" + id + ".es3";
    // This copy serves twice: it restores the server's file before each case, and the altered
    // answers are cut from it.
    const std::string sealed = Wait(playerClient->DownloadFile(name)).body;
    std::string newer = sealed;
    // Offset 8 is the first byte after the eight-character mark. Changing it alone gives the
    // newer-version outcome, not the damaged one.
    newer[8] = 2;
    tp::WebDavEndpoint wrongKey = Endpoint(server.Url("player"));
    wrongKey.key = "wrong";
    tp::WebDavCloudClient unauthorized(wrongKey);
    tp::WebDavCloudClient down(
        Endpoint("http://127.0.0.1:" + std::to_string(FreePort()) + "/player/"));
    ScriptedHttp error500("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    tp::WebDavCloudClient failing(Endpoint(error500.Url()));
    ScriptedHttp hangs("", true);
    tp::WebDavEndpoint quick = Endpoint(hangs.Url());
    quick.totalTimeoutMs = 300;
    tp::WebDavCloudClient slow(quick);
    // Announces the full size but sends half. With 1000 sealed bytes this sends 500 and the client
    // notices, while the short body below announces and sends 995, which looks complete to HTTP.
    ScriptedHttp cut("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sealed.size()) +
                     "\r\n\r\n" + sealed.substr(0, sealed.size() / 2));
    tp::WebDavCloudClient truncated(Endpoint(cut.Url()));
    // A server that sends a short body with a matching length: the seal catches it.
    ScriptedHttp shortBody(
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sealed.size() - 5) + "\r\n\r\n" +
        sealed.substr(0, sealed.size() - 5));
    tp::WebDavCloudClient shortened(Endpoint(shortBody.Url()));

    auto b = SwitchToNewDevice("b.db");
    Play(GOD::ATHENS);
    gdc->playerNetworkID = "Zz9Zz91111";
    ASSERT_TRUE(gdc->SaveGameData());
    flow.timeFlowHalted = true;
    const auto before = Sha256OfStore(dir.path() / "b.db");
    auto still = [](GameState s) {
        s.playedSecs = s.passedMainSceneSecs = 0;
        return s;
    };
    const GameState running = still(Capture(*gdc));

    struct Case {
        const char* name;
        // Not owned: the clients are locals of the test or members of the fixture, and both
        // outlive the loop.
        te::ICloudFileClient* client;
        std::string id, passcode;
        Outcome outcome;
        const char* message;
    };
    const char* kDownloadError = "Error occurred during the download";
    // Failures of the connection or the server share one outcome and one message. Only content
    // that arrived in full and was then examined gets a more precise one.
    const Case cases[] = {
        {"wrong passcode", playerClient.get(), id, wrong, Outcome::WrongPasscode,
         "Invalid Passcode"},
        {"unknown ID", playerClient.get(), "Zz9Zz92222", good, Outcome::ConnectionError,
         kDownloadError},
        {"server down", &down, id, good, Outcome::ConnectionError, kDownloadError},
        {"401", &unauthorized, id, good, Outcome::ConnectionError, kDownloadError},
        {"500", &failing, id, good, Outcome::ConnectionError, kDownloadError},
        {"time-out", &slow, id, good, Outcome::ConnectionError, kDownloadError},
        {"truncated body", &truncated, id, good, Outcome::ConnectionError, kDownloadError},
        {"short body", &shortened, id, good, Outcome::WrongPasscode, "damaged"},
        {"newer version", playerClient.get(), id, good, Outcome::NewerVersion, "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = std::string_view(c.name) == "newer version" ? newer : sealed;
        // Uploads through playerClient and not through service.player, which may still point to
        // the failing client of the previous case.
        ASSERT_TRUE(Wait(playerClient->UploadFile(name, body)).ok());
        service.player = c.client;
        notices.clear();
        ASSERT_TRUE(ndc->DownloadGameData(c.id, c.passcode));
        RunToEnd();
        EXPECT_EQ(ndc->lastOutcome, c.outcome);
        ASSERT_FALSE(notices.empty());
        EXPECT_NE(notices.back().find(c.message), std::string::npos) << notices.back();
        EXPECT_EQ(Sha256OfStore(dir.path() / "b.db"), before);
        EXPECT_EQ(still(Capture(*gdc)), running);
        EXPECT_EQ(afterDownloadCalls, 0);
    }
}

TEST_F(WebDavTransferTest, FiftyConcurrentRegistrationsNeverLoseEachOther) {
    constexpr int kDevices = 50;
    // Each device has its own client, so they compete on the server as separate machines would.
    // The controllers and services keep plain pointers, and holding the objects by unique_ptr
    // keeps those addresses valid while the vectors grow.
    std::vector<std::unique_ptr<tp::WebDavCloudClient>> clients;
    std::vector<std::unique_ptr<TwoClients>> services;
    std::vector<tg::NetworkDataController*> devices;
    te::Scene& scene = *h.runtime.activeScene();
    for (int i = 0; i < kDevices; ++i) {
        clients.push_back(std::make_unique<tp::WebDavCloudClient>(Endpoint(server.Url("main"))));
        services.push_back(std::make_unique<TwoClients>());
        services.back()->main = clients.back().get();
        auto* d = scene.AddBehaviour<tg::NetworkDataController>(
            scene.CreateNode("Device" + std::to_string(i)));
        // All devices share one gdc, whose playerNetworkID can hold just one ID, so the results
        // are read from each device's lastRegisteredID.
        d->gdc = gdc;
        d->cloud = services.back().get();
        d->settingsGiven = true;
        devices.push_back(d);
    }
    h.Frames(1);
    for (auto* d : devices) {
        // Each device needs a valid network clock, since no ID is issued without one.
        d->ntpDate.SetForTest(1798192800.0, h.runtime.time().realtimeSinceStartup);
        d->ObtainNetworkID();
    }
    // Bounds the loop, so a routine that never ends fails the assertion below instead of hanging
    // the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto running = [&] {
        for (auto* d : devices)
            if (d->lastOutcome == Outcome::Running) return true;
        return false;
    };
    // Frames at the pace of a real one, so the routines' waits between attempts are real.
    while (running() && std::chrono::steady_clock::now() < until) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    ASSERT_FALSE(running());

    std::vector<std::string> list;
    {
        tp::TransferFile file;
        // The list is fetched with the independent client, so the result does not depend on the
        // code under test reading back its own writes.
        ASSERT_TRUE(file.LoadFromBytes(server.CurlGet("main", "TQ_SrvData_NetworkIDList.tq")).ok());
        list = *file.LoadStringList("NetworkIDList");
    }
    std::set<std::string> issued;
    int failures = 0;
    for (auto* d : devices) {
        if (d->lastOutcome == Outcome::Done) {
            // The insertion fails if the same ID was already given to another device.
            EXPECT_TRUE(issued.insert(d->lastRegisteredID).second) << d->lastRegisteredID;
            EXPECT_NE(std::find(list.begin(), list.end(), d->lastRegisteredID), list.end());
        } else {
            // A failure is reported, and issues nothing.
            EXPECT_EQ(d->lastOutcome, Outcome::ConnectionError);
            EXPECT_TRUE(d->lastRegisteredID.empty());
            ++failures;
        }
    }
    // Each device either got an ID of its own or reported a failure: 47 issued and 3 failed make
    // 50, while a shared ID would leave the sum at 49.
    EXPECT_EQ(issued.size() + failures, static_cast<size_t>(kDevices));
    // A registration that failed after its write (its check read timed out) leaves an ID that
    // nobody holds: never issued again, so harmless. The list never holds one twice.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    // The list may be longer than the set of issued IDs but not shorter. With 47 issued and one
    // failed device that had already written, it holds 48.
    EXPECT_GE(list.size(), issued.size());
    EXPECT_LE(list.size(), static_cast<size_t>(kDevices));
    RecordProperty("registered", static_cast<int>(issued.size()));
    EXPECT_GE(issued.size(), 40u) << "most registrations should get through";
}

TEST_F(WebDavTransferTest, NoIdIsIssuedWhileTheNetworkClockIsInvalid) {
    // Synchronising without a source leaves the clock invalid. The registration must then stop
    // before it writes, so not even an empty list appears in the main folder.
    ndc->ntpDate.SyncDate(nullptr, {});
    gdc->playerNetworkID.clear();
    ndc->ObtainNetworkID();
    RunToEnd();
    EXPECT_EQ(ndc->lastOutcome, Outcome::ConnectionError);
    EXPECT_TRUE(gdc->playerNetworkID.empty());
    EXPECT_TRUE(std::filesystem::is_empty(server.Folder("main")));
}

TEST_F(WebDavTransferTest, ARegistrationThatNeverGetsTheLockEndsInTheConnectionError) {
    // Another writer holds the list for longer than the registration tries.
    tp::WebDavCloudClient other(Endpoint(server.Url("main")));
    ASSERT_TRUE(Wait(other.LockFile("TQ_SrvData_NetworkIDList.tq", 600)).ok());
    gdc->playerNetworkID.clear();
    ndc->ObtainNetworkID();
    RunToEnd(120);
    EXPECT_EQ(ndc->lastOutcome, Outcome::ConnectionError);
    // The failed registration must not leave an ID behind in the game, because the list on the
    // server does not contain it.
    EXPECT_TRUE(gdc->playerNetworkID.empty());
    EXPECT_EQ(notices.back(),
              "A connection error occurred. Please check your connectiong status and try again.");
}

}  // namespace
}  // namespace network_tests
