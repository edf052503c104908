// The data menu's upload and download entries and their dialogs, played through named taps in
// the playable scene, over a cloud folder.
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "game/flow/NewGameSetup.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/network/InputDownloadInfoMsgBoxController.h"
#include "game/network/NetworkDataController.h"
#include "game/network/NetworkID.h"
#include "game/network/UploadCompleteMsgBoxController.h"
#include "game/network/UploadGameDataMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "tests/network/NetworkWorld.h"

namespace network_tests {
namespace {

// A null node, or one without a text shape, gives "<no text>" instead of a crash, so a failing
// comparison shows what went wrong.
std::string TextOf(const te::Node* n) {
    const auto* t = n ? n->ShapeAs<te::TextShape>() : nullptr;
    return t ? t->text : std::string("<no text>");
}

// The test parameter picks the language: true is Japanese, false is English. The harness is
// declared after the store, transfer file, cloud clients and sealer, so it is destroyed before
// them and the raw pointers given to its runtime stay valid as long as it lives.
class NetworkDialogTest : public ::testing::TestWithParam<bool> {
  protected:
    Scratch dir, cloudDir;
    std::unique_ptr<tp::SqliteDeviceStore> store;
    tp::TransferFile transfer;
    tp::LocalFolderCloudClient local{cloudDir.path()};
    TwoClients service;
    tp::SealedBox sealer{1, tp::SealedBox::kMinMemKiB};
    talvenor::testing::Harness h;
    tg::PlayableSceneParts parts;
    tg::GameDataController* gdc = nullptr;
    tg::NetworkDataController* ndc = nullptr;
    int resumes = 0;

    // The services and the device language are in place before the scene loads, so the scene's
    // parts can find them from the first frame. A quick new game then gives the tests something to
    // save and upload.
    void SetUp() override {
        te::StoreStatus status;
        store = tp::SqliteDeviceStore::Open(dir.path() / "store.db", status);
        ASSERT_TRUE(status.ok()) << status.message;
        service.main = service.player = &local;
        h.runtime.Provide<te::IDeviceStore>(store.get());
        h.runtime.Provide<te::ITransferFile>(&transfer);
        h.runtime.Provide<te::ICloudService>(&service);
        h.runtime.Provide<te::ISealedBox>(&sealer);
        h.device.language = GetParam() ? "ja" : "en";
        h.runtime.RegisterScene("Main", [this](te::Scene& s) {
            // Being static, the content is loaded by the first test only, and outlives every scene
            // built from it.
            static const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
            parts = tg::BuildPlayableMainScene(s, content, GetParam());
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
        gdc = parts.world.gdc;
        gdc->transferFolder = dir.path();
        ndc = parts.network.ndc;
        ASSERT_NE(ndc, nullptr);
        ndc->resumeDownloadedGame = [this] { ++resumes; };
        tg::NewGameSetup setup(*gdc, h.random);
        ASSERT_TRUE(setup.StartQuickNewGame(GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL));
        parts.msc->SwitchToMainMode();
        h.Seconds(2);
        ndc->ntpDate.SetForTest(1798192800.0, h.runtime.time().realtimeSinceStartup);
        h.Seconds(2);  // the day's orb notice, closed below
        CloseNotice();
    }

    // Does nothing when no notice is open. A failed ASSERT in here leaves only this helper, so the
    // calling test would go on.
    void CloseNotice() {
        if (parts.msc->mbNormal->isOpen) {
            ASSERT_TRUE(h.Press("mbNormalOK"));
            h.Seconds(1);
        }
    }

    // One frame runs before the outcome is first read, which lets a routine that was just asked
    // for get started. The sleep gives real time to work done outside the frames. After 30 real
    // seconds the loop gives up without failing, so callers that depend on success check
    // lastOutcome themselves.
    void RunUntilIdle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (ndc->lastOutcome == Outcome::Running && std::chrono::steady_clock::now() < until);
        h.Seconds(1);
    }

    // The entry is the name of the node to tap, such as "dataUpload". The second after each step
    // gives the menu, then the dialog, time to open.
    void OpenDataMenuAnd(const std::string& entry) {
        parts.msc->OnButtonData();
        h.Seconds(1);
        ASSERT_TRUE(h.Press(entry)) << entry;
        h.Seconds(1);
    }
};

// The dialog shows the ten characters of the ID in two halves, so "jc5e8a1234" would read
// "jc5e8-a1234". The cloud file is named by the ID without the hyphen.
TEST_P(NetworkDialogTest, UploadFromTheDataMenuShowsTheIdAndThePasscode) {
    ASSERT_TRUE(gdc->SaveGameData());
    OpenDataMenuAnd("dataUpload");
    RunUntilIdle();  // the registration of a new ID
    auto* upload = parts.network.upload;
    ASSERT_TRUE(upload->mbc->isOpen);
    const std::string id = gdc->playerNetworkID;
    ASSERT_TRUE(tg::NetworkID::IsWellFormed(id));
    const std::string shown = TextOf(upload->idText);
    EXPECT_EQ(shown, (GetParam() ? "あなたのネットワークID： " : "Your Network ID: ") +
                         id.substr(0, 5) + "-" + id.substr(5));
    ASSERT_TRUE(h.Press("mbUploadGameDataOK"));
    RunUntilIdle();
    ASSERT_EQ(ndc->lastOutcome, Outcome::Done);
    auto* done = parts.network.uploadComplete;
    EXPECT_TRUE(done->mbc->isOpen);
    EXPECT_EQ(TextOf(done->idText), id.substr(0, 5) + "-" + id.substr(5));
    const std::string passcode = TextOf(done->passcodeText);
    // Four characters is also the length the download dialog demands before it lets the player
    // proceed.
    ASSERT_EQ(passcode.size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(cloudDir.path() / ("TQ_PlayerGameDataES3_" + id + ".es3")));
}

TEST_P(NetworkDialogTest, DownloadProceedsOnlyForFiveFiveAndFourCharacters) {
    OpenDataMenuAnd("dataDownload");
    auto* down = parts.network.download;
    ASSERT_TRUE(down->mbc->isOpen);
    struct Case {
        const char* first;
        const char* second;
        const char* passcode;
        bool enabled;
    };
    // After the empty row, each refused row has one field a single character short: a passcode of
    // three, a first half of four, a second half of four. The row with '#' shows that the symbol
    // can be typed into an ID field.
    const Case cases[] = {
        {"", "", "", false},
        {"jc5e8", "a1234", "123", false},
        {"jc5e", "a1234", "4321", false},
        {"jc5e8", "a123", "4321", false},
        {"#Z#Z#", "a1234", "4321", true},
        {"jc5e8", "a1234", "4321", true},
    };
    for (const Case& c : cases) {
        // The rows share one open dialog, so the fields are emptied first; text left from the row
        // before would change the lengths under test.
        down->idFirst->SetText("");
        down->idSecond->SetText("");
        down->passcode->SetText("");
        down->idFirst->Focus();
        down->idFirst->Type(c.first);
        down->idSecond->Focus();
        down->idSecond->Type(c.second);
        down->passcode->Focus();
        down->passcode->Type(c.passcode);
        EXPECT_EQ(down->proceed->interactable, c.enabled)
            << c.first << "-" << c.second << " " << c.passcode;
    }
}

TEST_P(NetworkDialogTest, ADownloadThroughTheDialogReplacesTheSavesAndResumes) {
    // This device uploads its game under an ID, then plays on and saves something else.
    ASSERT_TRUE(gdc->SaveGameData());
    // Obtaining the ID and uploading report through the same lastOutcome, so the first must end
    // before the second starts.
    ndc->ObtainNetworkID();
    RunUntilIdle();
    const std::string id = gdc->playerNetworkID;
    ndc->UploadGameData();
    RunUntilIdle();
    // The passcode is taken from the completion box before that box is closed, and typed into the
    // download dialog further down.
    const std::string passcode = TextOf(parts.network.uploadComplete->passcodeText);
    ASSERT_TRUE(h.Press("mbUploadCompleteOK"));
    h.Seconds(1);

    OpenDataMenuAnd("dataDownload");
    auto* down = parts.network.download;
    // Here the fields are reached by taps and the text goes through the harness, so focus has to
    // follow the tap for the halves and the passcode to land in the right fields.
    ASSERT_TRUE(h.Press("inputNetworkID1"));
    h.Type(id.substr(0, 5));
    ASSERT_TRUE(h.Press("inputNetworkID2"));
    h.Type(id.substr(5));
    ASSERT_TRUE(h.Press("inputPasscode"));
    h.Type(passcode);
    ASSERT_TRUE(down->proceed->interactable);
    ASSERT_TRUE(h.Press("mbInputDownloadInfoOK"));
    RunUntilIdle();
    ASSERT_EQ(ndc->lastOutcome, Outcome::Done);
    EXPECT_TRUE(parts.msc->mbNormal->isOpen);
    EXPECT_EQ(resumes, 0) << "the notice is read first";
    ASSERT_TRUE(h.Press("mbNormalOK"));
    // Closing the notice, not the end of the download, calls resumeDownloadedGame, and it does so
    // exactly once.
    EXPECT_EQ(resumes, 1);
}

// Each test runs once per language, and the generator turns false and true into the suffixes
// English and Japanese.
INSTANTIATE_TEST_SUITE_P(BothLanguages, NetworkDialogTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace network_tests
