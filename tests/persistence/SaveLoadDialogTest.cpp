// The slot dialog of the data menu, played through its buttons over a real device store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "game/flow/NewGameSetup.h"
#include "game/gods/GodData.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/mainscene/TopParameterBoxController.h"
#include "game/persistence/GodRecord.h"
#include "game/persistence/SaveLoadMsgBoxController.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "tests/persistence/PersistenceWorld.h"

namespace persistence {
namespace {

// A null node and a node whose shape is not text both give "<no text>", so a missing label fails a
// comparison with a readable value instead of crashing. It also differs from "", which lets a test
// tell an empty label from an absent one.
std::string TextOf(const te::Node* n) {
    const auto* t = n ? n->ShapeAs<te::TextShape>() : nullptr;
    return t ? t->text : std::string("<no text>");
}

// A new game as the Roman Republic in the playable scene, in the language asked for.
class SaveLoadDialogFixture {
  public:
    // Members are destroyed in reverse order, so the harness, which holds a raw pointer to the
    // store, goes first, then the store, and last the directory its database file is in. Keep
    // these three in this order.
    Scratch dir;
    std::unique_ptr<tp::SqliteDeviceStore> store;
    talvenor::testing::Harness h;
    tg::PlayableSceneParts parts;
    tg::GameDataController* gdc = nullptr;
    tg::MainSceneController* msc = nullptr;
    // Set once at the end of Build to the Roman Republic's data. It keeps pointing there even when
    // a test makes another god the player's.
    tg::GodData* p = nullptr;

    // The return type must stay void because the ASSERT macros return without a value. The store
    // and the language are put in place before the scene is loaded, so the scene is built with
    // both already set.
    void Build(bool japanese) {
        te::StoreStatus status;
        store = tp::SqliteDeviceStore::Open(dir.path() / "store.db", status);
        ASSERT_TRUE(status.ok()) << status.message;
        h.runtime.Provide<te::IDeviceStore>(store.get());
        h.device.language = japanese ? "ja" : "en";
        // The builder runs later than this call, so the flag is captured by value. The parts are
        // filled only when it runs, which is why the controllers are taken from them after the
        // load and one frame.
        h.runtime.RegisterScene("Main", [this, japanese](te::Scene& s) {
            parts = tg::BuildPlayableMainScene(s, Content(), japanese);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
        gdc = parts.world.gdc;
        msc = parts.msc;
        tg::NewGameSetup setup(*gdc, h.random);
        ASSERT_TRUE(setup.StartQuickNewGame(GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL));
        // Read after the new game has started, because the start is what decides the player's god.
        p = gdc->playerGodData;
        msc->SwitchToMainMode();
        h.Seconds(3);
    }

    static const tg::GameContent& Content() {
        // Loaded from disk on the first call and then shared by every later test in the same
        // process. It is const, so one test cannot change the content another one sees.
        static const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
        return content;
    }

    // Gives a press one second of game time to take effect. Game time passes here too, so values
    // such as the played time may move between two presses.
    void Settle() { h.Seconds(1.0); }

    // The data menu, then its save or load button, as the player goes.
    void OpenSlots(tg::DATA_MODE mode) {
        msc->OnButtonData();
        Settle();
        ASSERT_TRUE(h.Press(mode == tg::DATA_MODE::SAVE ? "dataSave" : "dataLoad"))
            << h.lastError();
        Settle();
        // Checked here so that a test never reads slot boxes of a dialog that did not open.
        ASSERT_TRUE(parts.saveLoad->msgBoxCtr->isOpen);
    }
    // Presses a button by name and then lets a second pass. Where a result has to be seen sooner,
    // the tests call Press themselves and step single frames.
    void Tap(const std::string& name) {
        ASSERT_TRUE(h.Press(name)) << name << ": " << h.lastError();
        Settle();
    }

    // Slots are numbered from 1 and the array from 0, so Box(2) is element 1. The number must be
    // at least 1: a 0 would become -1 and wrap to the largest size_t.
    tg::SaveBoxSmallController& Box(int n) {
        return *parts.saveLoad->saveBoxSmallCtr[static_cast<size_t>(n - 1)];
    }
    tg::MessageBoxController& Proceed() { return *parts.saveLoadProceed->msgBoxCtr; }
    // Counts over all the sounds recorded so far, so a test has to compare a count taken before an
    // action with one taken after it.
    int OKSounds() const {
        int count = 0;
        for (const auto& e : h.audio.events)
            if (e.kind == talvenor::testing::FakeAudio::Event::Kind::Sound && e.name == "sfx/OK")
                ++count;
        return count;
    }
};

class SaveLoadDialogTest : public ::testing::Test, public SaveLoadDialogFixture {
  protected:
    void SetUp() override { Build(false); }
};

TEST_F(SaveLoadDialogTest, TheDialogNamesItsModeAndTellsEmptyFromFilledSlots) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The box drops the seconds and shows "1 hr.
    // 2 min."
    gdc->playedSecs = 3725;
    ASSERT_TRUE(gdc->SaveGameData(2));
    OpenSlots(tg::DATA_MODE::SAVE);
    // The reference stays good for the whole test: saving and loading use the same dialog object,
    // which only changes its texts when it is opened in the other mode.
    const tg::MessageBoxController& mb = *parts.saveLoad->msgBoxCtr;
    EXPECT_EQ(mb.TitleString(), "SAVE");
    EXPECT_EQ(mb.MessageString(), "Choose the slot to save.");

    // Slot 2 is the one saved above, so these three have no data and must show the mark, the tint
    // and no face.
    for (int n : {1, 3, 4}) {
        SCOPED_TRACE(n);
        tg::SaveBoxSmallController& box = Box(n);
        EXPECT_EQ(box.state(), tg::SlotState::EMPTY);
        EXPECT_EQ(TextOf(box.numberText), "(" + std::to_string(n) + ")");
        EXPECT_EQ(TextOf(box.nameText), "EMPTY");
        EXPECT_FALSE(box.dateTimeTitle->ActiveInHierarchy());
        EXPECT_TRUE(box.emptyMark->ActiveInHierarchy());
        EXPECT_EQ(box.frameObj->color, tg::SaveBoxSmallController::kEmptyTint);
        EXPECT_EQ(box.face(), nullptr);
    }
    tg::SaveBoxSmallController& filled = Box(2);
    EXPECT_EQ(filled.state(), tg::SlotState::FILLED);
    EXPECT_EQ(TextOf(filled.nameText), p->nameEnglish);
    EXPECT_EQ(TextOf(filled.dateTimeText), "12/23/2026 12:00 PM");
    EXPECT_EQ(TextOf(filled.playedTimeText), "1 hr.  2 min.");
    EXPECT_EQ(TextOf(filled.difficultyText), "NORMAL");
    EXPECT_TRUE(filled.dateTimeTitle->ActiveInHierarchy());
    EXPECT_FALSE(filled.emptyMark->ActiveInHierarchy());
    // The frame takes the red, green and blue of the god's colour, but its alpha is expected to be
    // 1 whatever the god's own alpha is.
    EXPECT_EQ(filled.frameObj->color, (te::Color{p->color.r, p->color.g, p->color.b, 1}));
    ASSERT_NE(filled.face(), nullptr);
    const auto* face = filled.face()->ShapeAs<te::ImageShape>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->image, "face/" + tg::ToName(p->imageGod));
    EXPECT_EQ(face->size, (te::Vec2{140, 140}));

    // The preview record is nobody in the scene: the god list still has one Roman Republic.
    int romans = 0;
    for (tg::GodData* gd : gdc->GetGodDataList()) romans += gd->god == GOD::ROMAN_REP;
    EXPECT_EQ(romans, 1);

    Tap("saveLoadClose");
    EXPECT_FALSE(parts.saveLoad->msgBoxCtr->isOpen);
    OpenSlots(tg::DATA_MODE::LOAD);
    EXPECT_EQ(mb.TitleString(), "LOAD");
    EXPECT_EQ(mb.MessageString(), "Choose the slot to load from.");
}

TEST_F(SaveLoadDialogTest, OnlyAFilledSlotWarnsThatSavingOverwritesIt) {
    ASSERT_TRUE(gdc->SaveGameData(2));
    OpenSlots(tg::DATA_MODE::SAVE);
    Tap("saveSlot1");
    ASSERT_TRUE(Proceed().isOpen);
    EXPECT_EQ(Proceed().TitleString(), "SAVE");
    EXPECT_EQ(Proceed().MessageString(),
              "Save game data to data slot 1.\nAre you sure to proceed?");
    // Cancelling has to close only the question and write nothing, so the file of slot 1 must
    // still be absent. The slot dialog stays open, and the next slot can be tapped without going
    // through the menu again.
    Tap("saveLoadProceedCancel");
    EXPECT_FALSE(Proceed().isOpen);
    EXPECT_FALSE(store->FileExists("TQ_Data1"));

    Tap("saveSlot2");
    EXPECT_EQ(Proceed().MessageString(),
              "Save game data to data slot 2.\nCurrent game data in the slot will be "
              "overwritten. Are you sure to proceed?");
}

// The texts come from a plain function that needs no scene, and it returns both languages at once.
// That is why this test runs without the fixture.
TEST(ProceedSaveLoadTexts, JapaneseAndEnglishByModeAndSlot) {
    struct Case {
        tg::DATA_MODE mode;
        bool filled;
        const char *titleJPN, *titleENG, *msgJPN, *msgENG;
    };
    // Loading with an empty slot has no row, because the dialog ignores such a tap and never asks.
    // Slot 3 is used throughout, so the 3 in each text shows that the number is filled in.
    const Case cases[] = {
        {tg::DATA_MODE::SAVE, false, "セーブ実行", "SAVE",
         "スロット3にセーブします。\n宜しいですか？",
         "Save game data to data slot 3.\nAre you sure to proceed?"},
        {tg::DATA_MODE::SAVE, true, "セーブ実行", "SAVE",
         "スロット3にセーブします。\n前のデータは上書きされて消えてしまいますが、宜しいですか？",
         "Save game data to data slot 3.\nCurrent game data in the slot will be overwritten. "
         "Are you sure to proceed?"},
        {tg::DATA_MODE::LOAD, true, "ロード実行", "LOAD",
         "スロット3のデータをロードします。\n宜しいですか？",
         "Load game data from data slot 3.\nAre you sure to proceed?"},
    };
    for (const Case& c : cases) {
        const tg::ProceedTexts t = tg::ProceedSaveLoadTexts(c.mode, 3, c.filled);
        EXPECT_EQ(t.titleJPN, c.titleJPN);
        EXPECT_EQ(t.titleENG, c.titleENG);
        EXPECT_EQ(t.msgJPN, c.msgJPN);
        EXPECT_EQ(t.msgENG, c.msgENG);
    }
}

TEST_F(SaveLoadDialogTest, LoadingAnEmptySlotIsIgnored) {
    OpenSlots(tg::DATA_MODE::LOAD);
    // Taken after the menu presses that led here, so only the tap on the slot can change the
    // count.
    const int okBefore = OKSounds();
    Tap("saveSlot1");
    EXPECT_FALSE(Proceed().isOpen);
    EXPECT_EQ(OKSounds(), okBefore);
    EXPECT_TRUE(parts.saveLoad->msgBoxCtr->isOpen);
}

TEST_F(SaveLoadDialogTest, ASavedSlotBringsTheGameBackThroughTheButtons) {
    te::LogCapture log;
    p->gold = 777;
    p->heart = 55;
    // 3540 seconds are exactly 59 minutes. Seconds that pass before the save do not change the
    // shown "0 hr.  59 min." while they stay under 60.
    gdc->playedSecs = 3540;
    // Kept to show that the load puts back as many rectangles as there were, neither adding a
    // second set nor dropping any.
    const size_t rectangles = gdc->ctc->GetAllNormalORCList().size();
    OpenSlots(tg::DATA_MODE::SAVE);
    Tap("saveSlot2");
    Tap("saveLoadProceedOK");
    EXPECT_TRUE(log.Contains("SAVE:  Data slot 2"));
    // The exact time is read back from the store, since the clock may have moved past 3540 between
    // setting it and pressing OK.
    const auto savedSecs = store->LoadFloat("TQ_Data2", tg::SavedGameIO::kPlayedSecs);
    ASSERT_TRUE(savedSecs);
    // The save says so; the box shows the new save at once; the slot dialog stays for another
    // choice.
    ASSERT_TRUE(parts.saveLoadNotice->isOpen);
    EXPECT_EQ(parts.saveLoadNotice->TitleString(), "SAVED");
    EXPECT_EQ(parts.saveLoadNotice->MessageString(), "Saved to slot 2.");
    Tap("saveLoadNoticeOK");
    EXPECT_FALSE(Proceed().isOpen);
    EXPECT_TRUE(parts.saveLoad->msgBoxCtr->isOpen);
    EXPECT_EQ(Box(2).state(), tg::SlotState::FILLED);
    EXPECT_EQ(TextOf(Box(2).playedTimeText), "0 hr.  59 min.");
    Tap("saveLoadClose");
    Tap("mbDataOK");
    ASSERT_FALSE(parts.dialogs->AnyOpen());

    // Each value is moved away from what was saved, for example gold from 777 to 5 and the level
    // from NORMAL to HARD, so a load that restores nothing cannot pass.
    p->gold = 5;
    p->heart = 1;
    gdc->playedSecs = 9000;
    gdc->gameLevel = tg::GAME_LEVEL::HARD;

    OpenSlots(tg::DATA_MODE::LOAD);
    Tap("saveSlot2");
    EXPECT_EQ(Proceed().TitleString(), "LOAD");
    EXPECT_EQ(Proceed().MessageString(),
              "Load game data from data slot 2.\nAre you sure to proceed?");
    // Pressed without Tap, whose extra second would let play change gold and heart before they are
    // compared.
    ASSERT_TRUE(h.Press("saveLoadProceedOK")) << h.lastError();
    EXPECT_TRUE(log.Contains("LOAD:  Data slot 2"));
    // Checked before the gods have had a tick of their own.
    h.Frames(2);
    // The tolerance leaves room for the two frames that have run since the load.
    EXPECT_NEAR(gdc->playedSecs, *savedSecs, 0.1);
    EXPECT_EQ(p->gold, 777);
    EXPECT_EQ(p->heart, 55);
    EXPECT_EQ(gdc->gameLevel, tg::GAME_LEVEL::NORMAL);
    // The load refills the god's existing object instead of putting a new one in its place, so
    // pointers held from before the load still work.
    EXPECT_EQ(gdc->playerGodData, p);
    EXPECT_EQ(gdc->ctc->GetAllNormalORCList().size(), rectangles);
    Settle();
    EXPECT_FALSE(parts.dialogs->AnyOpen());
    EXPECT_FALSE(gdc->loadingTextObj->ActiveInHierarchy());
    // Play goes on in main mode with the loaded game.
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
}

TEST_F(SaveLoadDialogTest, ASlotOfAnotherGodMakesItThePlayersGodOnScreenToo) {
    tg::GodData* han = gdc->GetGodData(GOD::HAN);
    // Makes Han the player just long enough to write slot 3, then switches back. The god and the
    // data pointer have to change together, or the save would mix two gods.
    gdc->playerGod = GOD::HAN;
    gdc->playerGodData = han;
    // Han gives up all swords before the save, so the slot holds a count of 0 to compare with
    // later.
    for (tg::ItemData* sword : gdc->itemList->GetOwnedWeaponsList(GOD::HAN))
        sword->ownerGod = GOD::NONE;
    ASSERT_TRUE(gdc->SaveGameData(3));
    gdc->playerGod = GOD::ROMAN_REP;
    gdc->playerGodData = p;
    // Between the save and the load Han won a sword: the slot's Han has none.
    const auto unowned = gdc->itemList->GetOwnedWeaponsList(GOD::NONE);
    ASSERT_FALSE(unowned.empty());
    tg::ItemData* won = unowned.front();
    won->ownerGod = GOD::HAN;
    // The owner was set directly on the item, so the count has to be worked out again. It must be
    // 1 here, or the 0 after the load would prove nothing.
    gdc->UpdateAllGodSwordAmount();
    ASSERT_EQ(han->swordAmount, 1);

    OpenSlots(tg::DATA_MODE::LOAD);
    EXPECT_EQ(TextOf(Box(3).nameText), han->nameEnglish);
    Tap("saveSlot3");
    Tap("saveLoadProceedOK");
    EXPECT_EQ(gdc->playerGod, GOD::HAN);
    EXPECT_EQ(gdc->playerGodData, han);
    EXPECT_EQ(TextOf(parts.topBox->nameText), han->nameEnglish);
    EXPECT_EQ(parts.topBox->frameObj->color,
              (te::Color{han->color.r, han->color.g, han->color.b, 1}));
    // Every count on screen is the loaded game's.
    h.Frames(2);
    // The count was 1 just before the load, so both the data and the last number on the top box
    // must have come down to the slot's 0.
    EXPECT_EQ(han->swordAmount, 0);
    EXPECT_EQ(TextOf(parts.topBox->numberTexts.back()), "0");
}

TEST_F(SaveLoadDialogTest, MissingValuesLeaveTheirTextsEmpty) {
    te::LogCapture log;
    // Only the player's god is written, so the slot has a god but no date, played time or level.
    // That alone is enough for it to count as filled.
    store->SaveEnum("TQ_Data3", tg::SavedGameIO::kPlayerGod, GOD::ROMAN_REP);
    OpenSlots(tg::DATA_MODE::LOAD);
    tg::SaveBoxSmallController& box = Box(3);
    EXPECT_EQ(box.state(), tg::SlotState::FILLED);
    EXPECT_EQ(TextOf(box.nameText), p->nameEnglish);
    EXPECT_EQ(TextOf(box.dateTimeText), "");
    EXPECT_EQ(TextOf(box.playedTimeText), "");
    EXPECT_EQ(TextOf(box.difficultyText), "");
    EXPECT_TRUE(log.Contains("<Save/Load> No saved time data at index = 3"));
}

// A slot that cannot be read is refused before anything of the running game changes.
TEST_F(SaveLoadDialogTest, ADamagedSlotIsRefusedAndLosesNothing) {
    // 321 goes into both slots and 40 is the value in play afterwards, so a load that got even
    // partly through would show up as 321.
    p->gold = 321;
    ASSERT_TRUE(gdc->SaveGameData(1));
    ASSERT_TRUE(gdc->SaveGameData(4));
    // Slot 1: a god's list of another type; slot 4: the player's god is not a god at all.
    store->SaveFloatList("TQ_Data1GDROMAN_REP", tg::SavedGameIO::kIntList, {1.5f});
    store->SaveInt("TQ_Data4", tg::SavedGameIO::kPlayerGod, 999);
    p->gold = 40;
    const size_t rectangles = gdc->ctc->GetAllNormalORCList().size();

    OpenSlots(tg::DATA_MODE::LOAD);
    EXPECT_EQ(Box(4).state(), tg::SlotState::DAMAGED);
    EXPECT_EQ(TextOf(Box(4).nameText), "DAMAGED DATA");
    // The dialog already knows that slot 4 is damaged, so the tap brings the notice at once and
    // the question is never asked.
    Tap("saveSlot4");
    EXPECT_FALSE(Proceed().isOpen);
    ASSERT_TRUE(parts.saveLoadNotice->isOpen);
    EXPECT_EQ(parts.saveLoadNotice->MessageString(),
              "The game data in data slot 4 is damaged and cannot be loaded.\n"
              "The current game goes on unchanged.");
    Tap("saveLoadNoticeOK");

    // The player's god in slot 1 can be read, so the question does appear. The bad list is found
    // only when the load is confirmed, and it must be found before any value is taken over.
    Tap("saveSlot1");
    ASSERT_TRUE(Proceed().isOpen);
    Tap("saveLoadProceedOK");
    EXPECT_TRUE(parts.saveLoadNotice->isOpen);
    EXPECT_EQ(p->gold, 40);
    EXPECT_EQ(gdc->ctc->GetAllNormalORCList().size(), rectangles);
    // Refusing a slot must not delete it: both files have to remain on the device.
    EXPECT_TRUE(store->FileExists("TQ_Data1"));
    EXPECT_TRUE(store->FileExists("TQ_Data4"));
    Tap("saveLoadNoticeOK");

    // Saving over a damaged slot mends it.
    Tap("saveLoadClose");
    // The data menu is still open beneath the slot dialog, so its save button can be pressed
    // directly.
    Tap("dataSave");
    Tap("saveSlot4");
    // A damaged slot still holds something, so saving to it warns just as a filled one does.
    EXPECT_NE(Proceed().MessageString().find("overwritten"), std::string::npos);
    Tap("saveLoadProceedOK");
    EXPECT_EQ(Box(4).state(), tg::SlotState::FILLED);
}

class SaveLoadDialogLanguageTest : public ::testing::TestWithParam<bool>,
                                   public SaveLoadDialogFixture {
  protected:
    void SetUp() override { Build(GetParam()); }
};

TEST_P(SaveLoadDialogLanguageTest, SlotTextsFollowTheLanguage) {
    const bool ja = GetParam();
    struct Case {
        te::LocalDateTime when;
        float played;
        const char *dateJPN, *dateENG, *playedJPN, *playedENG;
    };
    // The rows are edge cases: 0:07 is 12:07 AM, 59 seconds round down to 0 minutes, and 36059
    // seconds are 10 hours and 59 seconds, shown as 10 hours 0 minutes. Minutes of the clock get a
    // leading zero; hours, days and months do not.
    const Case cases[] = {
        {{2026, 12, 23, 9, 5, 0},
         3600,
         "2026年12月23日 9:05",
         "12/23/2026 9:05 AM",
         "1時間0分",
         "1 hr.  0 min."},
        {{2027, 1, 2, 0, 7, 0},
         59,
         "2027年1月2日 0:07",
         "1/2/2027 12:07 AM",
         "0時間0分",
         "0 hr.  0 min."},
        {{2027, 7, 30, 23, 59, 0},
         36059,
         "2027年7月30日 23:59",
         "7/30/2027 11:59 PM",
         "10時間0分",
         "10 hr.  0 min."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateENG);
        // The save stamps the slot with the device's clock, so the clock must be set before
        // saving. Every round overwrites slot 1.
        h.device.now = c.when;
        gdc->playedSecs = c.played;
        ASSERT_TRUE(gdc->SaveGameData(1));
        OpenSlots(tg::DATA_MODE::SAVE);
        EXPECT_EQ(parts.saveLoad->msgBoxCtr->TitleString(), ja ? "セーブ" : "SAVE");
        EXPECT_EQ(TextOf(Box(1).dateTimeText), ja ? c.dateJPN : c.dateENG);
        EXPECT_EQ(TextOf(Box(1).playedTimeText), ja ? c.playedJPN : c.playedENG);
        EXPECT_EQ(TextOf(Box(1).difficultyText), ja ? "中級" : "NORMAL");
        EXPECT_EQ(TextOf(Box(1).nameText), ja ? p->nameJapanese : p->nameEnglish);
        // An empty slot reads "EMPTY" in both languages.
        EXPECT_EQ(TextOf(Box(2).nameText), "EMPTY");
        Tap("saveLoadClose");
        // Both dialogs are closed so that the next round can open the data menu from the main
        // screen.
        Tap("mbDataOK");
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SaveLoadDialogLanguageTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace persistence

namespace persistence {
namespace {

class AutoSaveFailureTest : public ::testing::TestWithParam<bool>, public SaveLoadDialogFixture {};

// A turn whose automatic save the store refuses is not silently lost: the player is told, and the
// previous automatic save is still the one a resume would load.
TEST_P(AutoSaveFailureTest, ARefusedTurnEndSaveIsToldAndTheOldSaveStays) {
    const bool japanese = GetParam();
    Build(japanese);
    // Wraps the real store, and writes pass through until writesLeft is set. It is local to the
    // test while the harness outlives it, so the real store is provided again at the end.
    FailingStore refusing(*store);
    h.runtime.Provide<te::IDeviceStore>(&refusing);
    // Plays one whole turn. The gold is refilled each time so that the second turn can be paid for
    // like the first, and the minute is long enough for the command to end and the automatic save
    // to run.
    const auto develop = [&] {
        p->gold = 500;
        Tap("cmdDevelop");
        Tap("chooseBoxDevelopM");
        Tap("chooseBoxDevelopOK");
        Tap("mbDevelopOK");
        h.Seconds(60);
        ASSERT_EQ(p->commandInProgress, COMMAND::NONE);
    };

    const std::string file = tg::GameDataController::GetSavedDataFileName(GOD::ROMAN_REP);
    // The played time moves with every turn, so an unchanged value is an untouched save.
    const auto savedPlayedTime = [&]() -> std::optional<te::StoreValue> {
        const auto type = store->TypeOfValue(file, "playedSecs");
        if (!type) return std::nullopt;
        return store->Read(file, "playedSecs", *type);
    };

    develop();  // saved: no notice
    ASSERT_FALSE(msc->mbNormal->isOpen) << msc->mbNormal->TitleString();
    const auto before = savedPlayedTime();
    ASSERT_TRUE(before.has_value());

    // From here the very first write is refused, so the second turn ends without a save.
    refusing.writesLeft = 0;
    develop();
    ASSERT_TRUE(msc->mbNormal->isOpen);
    EXPECT_EQ(msc->mbNormal->TitleString(), japanese ? "セーブできません" : "SAVE FAILED");
    EXPECT_NE(msc->mbNormal->MessageString().find(japanese ? "前回のセーブは元のままです"
                                                           : "The previous save is unchanged"),
              std::string::npos);
    EXPECT_EQ(savedPlayedTime(), before);
    h.runtime.Provide<te::IDeviceStore>(store.get());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AutoSaveFailureTest, ::testing::Bool());

class TurnEndSaveTest : public ::testing::Test, public SaveLoadDialogFixture {};

// The automatic save of a turn end holds the turn as the tick leaves it, ended: a game resumed
// from it, or from a slot saved just after a rest was stopped, takes the previous command as it
// was when saved, with no second turn end and no command of its own lost.
TEST_F(TurnEndSaveTest, TheTurnEndSaveHoldsTheTurnEnded) {
    Build(false);
    p->gold = 500;
    Tap("cmdDevelop");
    Tap("chooseBoxDevelopM");
    Tap("chooseBoxDevelopOK");
    Tap("mbDevelopOK");
    // Shows that the command really started; otherwise the NONE a minute later would also be met
    // by a turn that never ran.
    ASSERT_EQ(p->commandInProgress, COMMAND::DEVELOP);
    h.Seconds(60);
    ASSERT_EQ(p->commandInProgress, COMMAND::NONE);
    // The name is the game's file, TQ_Data_ROMAN_REP, followed by GD and the god whose record it
    // is. The player's god is both here.
    const std::string god = "TQ_Data_ROMAN_REPGDROMAN_REP";
    const auto stored = store->LoadIntList(god, "int_list");
    // The size is checked first because at() throws on a list that is too short.
    ASSERT_TRUE(stored && stored->size() == tg::GodRecord::kIntCount);
    EXPECT_EQ(stored->at(10), static_cast<int32_t>(COMMAND::NONE));
    EXPECT_EQ(stored->at(11), static_cast<int32_t>(COMMAND::NONE));

    // The rest's stop saves with the rest as the previous command, as the running game keeps it.
    Tap("cmdArrowRight");
    Settle();
    Tap("cmdRest");
    h.Seconds(2);
    Tap("stopRestButton");
    ASSERT_EQ(p->commandInProgress, COMMAND::NONE);
    ASSERT_EQ(p->previousCIP, COMMAND::REST);
    // Replaced with another command, so the REST found after the load can only have come from the
    // save.
    p->previousCIP = COMMAND::SEARCH;
    ASSERT_TRUE(gdc->LoadGameData(GOD::ROMAN_REP, false));
    EXPECT_EQ(p->previousCIP, COMMAND::REST);
}

}  // namespace
}  // namespace persistence
