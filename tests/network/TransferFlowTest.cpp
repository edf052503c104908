/*
 * Moves a saved game from one simulated device to another through a local folder that stands for
 * the cloud. Device A saves to store.db and uploads; the fixture then switches to b.db, and the
 * download uses A's ID and the passcode kept in shownPasscode. Uploads and downloads are only
 * started by their calls and finish inside RunToEnd, so lastOutcome and notices are read after it.
 * Stores are compared by hash and the running game by a captured GameState, which shows a refused
 * transfer as no change at all.
 */
#include "tests/network/NetworkWorld.h"

namespace network_tests {
namespace {

class TransferFlowTest : public NetworkTest {
  protected:
    // Device A: two stored games (HAN, QIN) and a network ID, then an upload.
    void UploadFromDeviceA() {
        SetUpRunningGame();
        ASSERT_TRUE(gdc->SaveGameData());
        Play(GOD::QIN);
        God(GOD::QIN)->gold = 654;
        ASSERT_TRUE(gdc->SaveGameData());
        // The ID is set by hand rather than registered, so the tests know the name of the cloud
        // file in advance.
        gdc->playerNetworkID = "jc5e8a1234";
        gdc->SaveSettings();
        te::LogCapture log;
        ndc->UploadGameData();
        RunToEnd();
        ASSERT_EQ(ndc->lastOutcome, Outcome::Done) << ::testing::PrintToString(log.Lines());
        // The ID is stored without a dash but shown in two groups of five: jc5e8a1234 becomes
        // jc5e8-a1234.
        ASSERT_EQ(shownID, "jc5e8-a1234");
        // Both ends of the range are valid passcodes, and the wrong passcode of the refusal test
        // is chosen to stay inside it.
        ASSERT_GE(shownPasscode, 1000);
        ASSERT_LE(shownPasscode, 9998);
    }
};

TEST_F(TransferFlowTest, DeviceBGetsExactlyTheSavesAndSettingsOfDeviceA) {
    UploadFromDeviceA();
    // The hash is taken after the upload, so it covers whatever the upload itself may have written
    // to A's store.
    const auto origin = Sha256OfStore(dir.path() / "store.db");
    ASSERT_TRUE(std::filesystem::exists(cloudDir.path() / "TQ_PlayerGameDataES3_jc5e8a1234.es3"));

    auto b = SwitchToNewDevice("b.db");
    // B had a game of its own, which the download replaces.
    Play(GOD::ATHENS);
    ASSERT_TRUE(gdc->SaveGameData());
    ASSERT_TRUE(ndc->DownloadGameData("jc5e8a1234", std::to_string(shownPasscode)));
    // No frame has run since the first call, so that download is still in progress and the second
    // must not start.
    EXPECT_FALSE(ndc->DownloadGameData("jc5e8a1234", std::to_string(shownPasscode)))
        << "a second download while one runs";
    RunToEnd();
    ASSERT_EQ(ndc->lastOutcome, Outcome::Done) << ::testing::PrintToString(notices);
    EXPECT_EQ(notices.back(), "Data transfer complete!");
    EXPECT_EQ(afterDownloadCalls, 1);
    EXPECT_EQ(gdc->playerNetworkID, "jc5e8a1234");
    // B's own record has to be gone: a download that merged the two stores would leave it behind.
    EXPECT_FALSE(b->FileExists("TQ_Data_ATHENS"));
    // Record by record: every game value, god, item and setting of A is on B.
    EXPECT_EQ(Sha256OfStore(dir.path() / "b.db"), origin);
}

TEST_F(TransferFlowTest, ARefusedDownloadLeavesDeviceBByteIdentical) {
    UploadFromDeviceA();
    const std::string good = std::to_string(shownPasscode);
    // Stays a four-digit number, so the passcode itself is rejected and not its format: 4321 gives
    // 4322, and 9998 wraps to 1000.
    const std::string wrong = std::to_string(shownPasscode == 9998 ? 1000 : shownPasscode + 1);
    const std::filesystem::path file = cloudDir.path() / "TQ_PlayerGameDataES3_jc5e8a1234.es3";
    std::string sealed;
    {
        std::ifstream in(file, std::ios::binary);
        sealed.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto b = SwitchToNewDevice("b.db");
    Play(GOD::ATHENS);
    // This ID differs from A's, so a download that took over only the ID would already change the
    // hash and the captured state.
    gdc->playerNetworkID = "Zz9Zz91111";
    ASSERT_TRUE(gdc->SaveGameData());
    const auto before = Sha256OfStore(dir.path() / "b.db");
    // Play time runs on while the downloads are tried; everything else must stay.
    flow.timeFlowHalted = true;
    auto still = [](GameState s) {
        s.playedSecs = s.passedMainSceneSecs = 0;
        return s;
    };
    const GameState running = still(Capture(*gdc));

    struct Case {
        const char* name;
        std::string id, passcode;
        std::function<void()> spoil;
        Outcome outcome;
        const char* message;
    };
    // Only builds the action; the file is written when the result is called. The bytes are
    // captured by copy because the parameter is gone by then.
    auto write = [&](std::string bytes) {
        return [&file, bytes] { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
    };
    std::string flipped = sealed;
    flipped[flipped.size() / 2] ^= 0x10;
    std::string newer = sealed;
    newer[8] = 2;
    // A cut or altered file shares the outcome WrongPasscode with a wrong passcode, so only the
    // message tells them apart. The path in the ID has ten characters like a real ID, so its
    // length alone cannot be what refuses it.
    const Case cases[] = {
        {"wrong passcode", "jc5e8a1234", wrong, [] {}, Outcome::WrongPasscode, "Invalid Passcode"},
        {"unknown ID", "jc5e8a9999", good, [] {}, Outcome::ConnectionError,
         "Error occurred during the download"},
        {"three-digit passcode", "jc5e8a1234", "123", [] {}, Outcome::Refused, "not in the right"},
        {"path in the ID", "../../1234", good, [] {}, Outcome::Refused, "not in the right"},
        {"truncated file", "jc5e8a1234", good, write(sealed.substr(0, sealed.size() - 7)),
         Outcome::WrongPasscode, "damaged"},
        {"flipped byte", "jc5e8a1234", good, write(flipped), Outcome::WrongPasscode, "damaged"},
        {"newer version", "jc5e8a1234", good, write(newer), Outcome::NewerVersion, "newer version"},
        {"not a sealed file", "jc5e8a1234", good, write("{\"format\":\"x\"}"), Outcome::Damaged,
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the good file first, so the damage of one case does not reach the next.
        write(sealed)();
        c.spoil();
        notices.clear();
        // The call returns true even for input that is refused later; the refusal arrives through
        // lastOutcome and a notice.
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

TEST_F(TransferFlowTest, AnUploadWithoutAnIdOrWithoutASavedGameIsRefused) {
    // Neither an ID nor a save exists here, and Refused is expected: the ID is checked before the
    // saves.
    gdc->playerNetworkID.clear();
    ndc->UploadGameData();
    RunToEnd();
    EXPECT_EQ(ndc->lastOutcome, Outcome::Refused);
    gdc->playerNetworkID = "jc5e8a1234";
    ndc->UploadGameData();
    RunToEnd();
    EXPECT_EQ(ndc->lastOutcome, Outcome::NoSaves);
    EXPECT_TRUE(std::filesystem::is_empty(cloudDir.path()));
}

// The browser version has neither a cloud service nor a network clock: what would be a connection
// error says that this version has no network features, in both languages.
TEST_F(TransferFlowTest, WithoutAnyNetworkBackEndTheFeaturesSayTheyAreNotInThisVersion) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData());
    gdc->playerNetworkID = "jc5e8a1234";
    std::vector<std::pair<std::string, std::string>> shown;
    // Keeping the English title and the Japanese message lets one pair per notice cover both
    // languages.
    ndc->openNotice = [&](const tg::TextPair& title, const tg::TextPair& msg) {
        shown.push_back({title.eng, msg.jpn});
    };
    ndc->cloud = nullptr;
    ndc->udp = nullptr;
    ndc->ObtainNetworkID();
    RunToEnd();
    EXPECT_EQ(ndc->lastOutcome, Outcome::ConnectionError);
    ndc->UploadGameData();
    RunToEnd();
    EXPECT_EQ(ndc->lastOutcome, Outcome::ConnectionError);
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& [title, message] : shown) {
        EXPECT_EQ(title, "NOT IN THIS VERSION");
        EXPECT_NE(message.find("ブラウザ版"), std::string::npos) << message;
    }
    EXPECT_TRUE(std::filesystem::is_empty(cloudDir.path()));
}

}  // namespace
}  // namespace network_tests
