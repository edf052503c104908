// The end of a game and what follows it: the cleared game saved and never resumed as a running
// game, the ending scene's story and dialog, and New Game Plus from the ending, the start dialog
// and the others box, with the player told when the god's game cannot be read.
#include <string>
#include <vector>

#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"
#include "game/flow/EndingSceneController.h"
#include "game/flow/NewGameSetup.h"
#include "game/flow/StoryLines.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/TextCatalog.h"
#include "tests/flow/FrontDoorFixture.h"

namespace flow {
namespace {

using tg::COMMAND;

std::string Text(te::Node* n) {
    const auto* t = n ? n->ShapeAs<te::TextShape>() : nullptr;
    return t ? t->text : std::string();
}

TEST(EndingText, PlaceholdersAreFilledAndOnlyFinishedLinesAreShown) {
    const struct {
        const char* master;
        const char* god;
        const char* origin;
        std::vector<std::string> lines;
    } cases[] = {
        {"$ rose in @.\nAnd $ stayed.\n",
         "Rome",
         "Latium",
         {"Rome rose in Latium.\n", "And Rome stayed.\n"}},
        // The last line has no line break: it is never shown.
        {"One\nTwo", "Rome", "Latium", {"One\n"}},
        {"\n\n", "Rome", "Latium", {"\n", "\n"}},
        {"", "Rome", "Latium", {}},
        // Multi-byte names and text around the marks.
        {"$は@に生まれた。\n", "漢王朝", "中国の華北", {"漢王朝は中国の華北に生まれた。\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.master);
        const std::string text =
            tg::EndingSceneController::CreateEndingText(c.master, c.god, c.origin);
        EXPECT_EQ(tg::SplitStoryLines(text), c.lines);
    }
    // The story we ship names the god and its origin and ends every line, in both languages.
    for (const bool ja : {true, false}) {
        const std::string& story = tg::FixedText("ending.story").In(ja);
        EXPECT_NE(story.find('$'), std::string::npos);
        EXPECT_NE(story.find('@'), std::string::npos);
        ASSERT_FALSE(story.empty());
        EXPECT_EQ(story.back(), '\n');
    }
}

class Ending : public FrontDoor {
  public:
    tg::InterSceneParameters& isp() { return tg::GetOrCreateInterSceneParameters(h.runtime); }
    tg::MessageBoxController* Dialog(const std::string& name) const {
        te::Node* n = h.Find(name);
        return n ? n->GetBehaviour<tg::MessageBoxController>() : nullptr;
    }
    bool Open(const std::string& name) const {
        const tg::MessageBoxController* mb = Dialog(name);
        return mb && mb->isOpen;
    }
    // Into main mode as `god`, through the command line's shortcut.
    void Playing(GOD god) {
        Launch({god, tg::GAME_LEVEL::NORMAL, false});
        h.Seconds(3.0);
        ASSERT_EQ(SceneName(), tg::kMainScene);
        ASSERT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    }
    // The player's god alone on a full table, as the last battle leaves it.
    void ClearTheGame() {
        tg::GameDataController* g = gdc();
        for (tg::GodData* gd : g->GetGodDataList())
            if (gd != g->playerGodData) gd->commandInProgress = COMMAND::DEAD;
        g->ctc->allRegionsOccupied = true;
        ASSERT_TRUE(parts.msc->CheckGameClearedGameOverResult());
    }
};

TEST_F(Ending, TheStoryUnfoldsLineByLineThenTheClearedDialogLeadsBackToTheTitle) {
    Launch();
    isp().playerGodName = "Roman Republic";
    isp().playerGodOriginName = "Central Italian Peninsula, Europe";
    h.runtime.LoadScene(tg::kEndingScene);
    h.Frames(1);
    auto* esc = Find<tg::EndingSceneController>();
    ASSERT_NE(esc, nullptr);
    EXPECT_EQ(Text(esc->titleText), "New World History");
    const std::vector<std::string> lines =
        tg::SplitStoryLines(tg::EndingSceneController::CreateEndingText(
            tg::FixedText("ending.story").en, "Roman Republic",
            "Central Italian Peninsula, Europe"));
    ASSERT_GE(lines.size(), 3u);
    const double start = h.runtime.time().time;
    auto At = [&](double t) { h.Seconds(start + t - h.runtime.time().time); };

    // Faded in over a second, then two seconds before the first line.
    At(1.9);
    EXPECT_EQ(Text(esc->showingText), "");
    At(2.1);
    EXPECT_EQ(Text(esc->showingText), lines[0]);
    EXPECT_EQ(Text(esc->shownText), "");
    // Each line fades in on its own for 2.2 seconds before it joins the lines shown.
    At(2.0 + 2.2 + 0.1);
    EXPECT_EQ(Text(esc->shownText), lines[0]);
    EXPECT_EQ(Text(esc->showingText), lines[0] + lines[1]);
    const double textEnd = 2.0 + 2.2 * static_cast<double>(lines.size());
    At(textEnd + 0.1);
    std::string all;
    for (const auto& l : lines) all += l;
    EXPECT_EQ(Text(esc->shownText), all);
    EXPECT_NE(all.find("Roman Republic"), std::string::npos);
    EXPECT_NE(all.find("Central Italian Peninsula, Europe"), std::string::npos);
    EXPECT_TRUE(esc->endingTextLayer->ActiveInHierarchy());
    EXPECT_FALSE(esc->gameClearedLayer->ActiveInHierarchy());

    // Two seconds, a one-second fade out and 1.5 seconds: the cleared layer with the logo.
    At(textEnd + 3.4);
    EXPECT_FALSE(esc->gameClearedLayer->ActiveInHierarchy());
    At(textEnd + 3.6);
    EXPECT_TRUE(esc->gameClearedLayer->ActiveInHierarchy());
    EXPECT_TRUE(esc->endingLogoLayer->ActiveInHierarchy());
    EXPECT_FALSE(esc->paperImage->ActiveInHierarchy());
    EXPECT_TRUE(esc->thanksTextEN->ActiveInHierarchy());
    EXPECT_FALSE(esc->thanksTextJP->ActiveInHierarchy());
    // A one-second fade in and two seconds: the dialog.
    At(textEnd + 5.4);
    EXPECT_FALSE(esc->dialogOpened());
    At(textEnd + 5.6);
    EXPECT_TRUE(esc->dialogOpened());
    bool endingMusic = false;
    for (const auto& e : h.audio.events)
        endingMusic |=
            e.kind == talvenor::testing::FakeAudio::Event::Kind::Music && e.name == "bgm/ENDING";
    EXPECT_TRUE(endingMusic);

    ASSERT_TRUE(PressWhenReady("endingToTitle"));
    // A 0.3-second fade and 0.4 seconds more.
    h.Seconds(0.5);
    EXPECT_EQ(SceneName(), tg::kEndingScene);
    EXPECT_TRUE(esc->loadingText->ActiveInHierarchy());
    h.Seconds(0.5);
    EXPECT_EQ(SceneName(), tg::kTitleScene);
}

TEST_F(Ending, ClearingSavesTheWonGameWhichResumeOffersAsNewGamePlusNotAsAGame) {
    Playing(GOD::ROMAN_REP);
    tg::GodData* p = gdc()->playerGodData;
    // Spoils of the last battle, after the last turn-end save.
    p->maxGold = 9000;
    p->gold = 4321;
    ClearTheGame();
    // Clearing a second time with the same god keeps one entry.
    p->commandInProgress = COMMAND::NONE;
    ASSERT_TRUE(parts.msc->CheckGameClearedGameOverResult());
    EXPECT_EQ(gdc()->GetClearedGodAmount(), 1);

    const std::string file = tg::GameDataController::GetSavedDataFileName(GOD::ROMAN_REP);
    EXPECT_EQ(tg::SavedGameEnd(*store, file, GOD::ROMAN_REP), COMMAND::CLEARED);
    const auto ints = store->LoadIntList(file + "GD" + tg::ToName(GOD::ROMAN_REP), "int_list");
    ASSERT_TRUE(ints && ints->size() > 3);
    EXPECT_EQ((*ints)[3], 4321);
    // The won game is kept, but it is not loaded as a game to go on with.
    std::string problem;
    EXPECT_FALSE(gdc()->LoadCheckedGameData(GOD::ROMAN_REP, true, &problem));
    EXPECT_NE(problem.find("ended"), std::string::npos) << problem;

    // Back at the start dialog, the resume button offers New Game Plus with the cleared god.
    h.runtime.LoadScene(tg::kMainScene);
    h.Frames(2);
    ASSERT_TRUE(PressWhenReady("startResume"));
    h.Seconds(0.6);
    EXPECT_EQ(Text(h.Find("startResume")->FindChild("Label")),
              "New Game+\n(from the world Roman Republic united)");
    EXPECT_TRUE(Open("mbNewGamePlus"));
    EXPECT_EQ(Dialog("mbNewGamePlus")->MessageString(),
              "Restart the game keeping the parameters of Roman Republic and that of all "
              "historical swords.");
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::SELECT);
    EXPECT_EQ(isp().godForNewGamePlus, GOD::ROMAN_REP);
    EXPECT_EQ(tg::GetOrCreateInterSceneParameters(h.runtime).newGamePlus, false);

    // The god chooser offers the same instead of continuing the won game.
    ASSERT_TRUE(PressWhenReady("mbNewGamePlusCancel"));
    h.Seconds(0.6);
    ASSERT_TRUE(PressWhenReady("startChooseGod"));
    h.Seconds(1.0);
    ASSERT_TRUE(PressWhenReady("Choose Box: ROMAN_REP"));
    h.Seconds(0.3);
    EXPECT_EQ(Text(h.Find("chooserLoad")->FindChild("Label")), "New Game+");
    ASSERT_TRUE(PressWhenReady("chooserLoad"));
    h.Seconds(0.6);
    EXPECT_TRUE(Open("mbNewGamePlus"));
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::SELECT);
    EXPECT_EQ(gdc()->playerGodData, nullptr);
}

TEST_F(Ending, NewGamePlusWithAMissingOrDamagedGameSaysSoAndStaysInTheEnding) {
    Launch();
    const struct {
        const char* what;
        bool damage;
        const char* message;
    } cases[] = {
        {"missing", false,
         "The saved game of Han Dynasty cannot be found, so New Game+ cannot start.\nNothing has "
         "been changed."},
        {"damaged", true,
         "The saved game of Han Dynasty is damaged, so New Game+ cannot start.\nThe data is left "
         "as it is."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.damage) {
            const std::string god =
                tg::GameDataController::GetSavedDataFileName(GOD::HAN) + "GDHAN";
            ASSERT_TRUE(store->Write(tg::GameDataController::GetSavedDataFileName(GOD::HAN),
                                     "playerGod", int32_t{16}));
            ASSERT_TRUE(store->Write(god, "int_list", std::string("not a list")));
        }
        isp().playerGodName = "Han Dynasty";
        isp().godForNewGamePlus = GOD::HAN;
        h.runtime.LoadScene(tg::kEndingScene);
        h.Frames(1);
        ASSERT_TRUE(PressWhenReady("endingNewGamePlus", 90));
        h.Seconds(0.6);
        ASSERT_TRUE(Open("mbNewGamePlus"));
        ASSERT_TRUE(PressWhenReady("mbNewGamePlusOK"));
        h.Seconds(1.5);
        EXPECT_TRUE(Open("mbNewGamePlusRefused"));
        EXPECT_EQ(Dialog("mbNewGamePlusRefused")->MessageString(), c.message);
        EXPECT_EQ(SceneName(), tg::kEndingScene);
        EXPECT_FALSE(isp().newGamePlus);
        // The player can still leave the way the ending offers.
        ASSERT_TRUE(PressWhenReady("mbNewGamePlusRefusedOK"));
        h.Seconds(0.6);
        EXPECT_TRUE(Tappable("endingToTitle"));
    }
}

TEST_F(Ending, NewGamePlusFromTheOthersBoxAsksFirstAndCarriesTheCurrentGod) {
    // The last ending was another god's.
    isp().godForNewGamePlus = GOD::ATHENS;
    isp().playerGodName = "Athens";
    Playing(GOD::HAN);
    // Not offered for a god never cleared.
    ASSERT_TRUE(PressWhenReady("cmdOthers"));
    h.Seconds(0.6);
    EXPECT_FALSE(Tappable("othersNewGamePlus"));
    ASSERT_TRUE(PressWhenReady("othersBoxOK"));
    h.Seconds(0.6);

    gdc()->AddClearedGod(GOD::HAN);
    tg::GodData* han = gdc()->playerGodData;
    han->maxIntellect = 140;
    han->intellect = 131;
    ASSERT_TRUE(PressWhenReady("cmdOthers"));
    h.Seconds(0.6);
    ASSERT_TRUE(PressWhenReady("othersNewGamePlus"));
    h.Seconds(0.6);
    ASSERT_TRUE(Open("mbNewGamePlus"));
    // The consequence for the game in progress is said before anything happens.
    EXPECT_EQ(Dialog("mbNewGamePlus")->MessageString(),
              "Restart the game keeping the parameters of Han Dynasty and that of all historical "
              "swords.\n\nThe game in progress ends here: the new game overwrites it and it "
              "cannot be resumed.");
    EXPECT_EQ(isp().godForNewGamePlus, GOD::HAN);
    // Saying no leaves the game as it was.
    ASSERT_TRUE(PressWhenReady("mbNewGamePlusCancel"));
    h.Seconds(0.6);
    EXPECT_EQ(mainScenesBuilt, 1);
    EXPECT_FALSE(isp().newGamePlus);

    ASSERT_TRUE(PressWhenReady("cmdOthers"));
    h.Seconds(0.6);
    ASSERT_TRUE(PressWhenReady("othersNewGamePlus"));
    h.Seconds(0.6);
    ASSERT_TRUE(PressWhenReady("mbNewGamePlusOK"));
    h.Seconds(1.5);
    ASSERT_EQ(mainScenesBuilt, 2);
    EXPECT_TRUE(isp().newGamePlus);
    // The new game opens on the god's read-only parameters, its strength carried.
    ASSERT_TRUE(PressWhenReady("paramNewGamePlusOK", 5));
    EXPECT_EQ(gdc()->playerGod, GOD::HAN);
    EXPECT_EQ(gdc()->playerGodData->intellect, 131);
    EXPECT_EQ(gdc()->playerGodData->maxIntellect, 140);
    ASSERT_TRUE(PressWhenReady("levelNormal", 5));
    // The dialog has opened while the table showed; the start button comes with a level.
    h.Seconds(1.0);
    ASSERT_TRUE(PressWhenReady("levelStart"));
    h.Seconds(3.5);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_FALSE(isp().newGamePlus);
    for (const auto& item : gdc()->itemList->itemDataList)
        EXPECT_EQ(item->ownerGod, GOD::NONE) << item->name;
    // Its first command.
    ASSERT_TRUE(PressWhenReady("cmdDevelop", 5));
    EXPECT_TRUE(Tappable("chooseBoxDevelopS"));
}

}  // namespace
}  // namespace flow

namespace flow {
namespace {

struct Dealt {
    int32_t terr, chr, intellect, speed, gold;
    bool operator==(const Dealt&) const = default;
};

TEST_F(Ending, NewGamePlusRaisesRivalsOnlyByThePlayersExcessOver109) {
    Playing(GOD::HAN);
    tg::GameDataController* g = gdc();
    tg::GodData* p = g->playerGodData;
    tg::GodData* rival = nullptr;
    for (tg::GodData* gd : g->GetLiveGodDataList())
        if (gd != p) rival = gd;
    ASSERT_NE(rival, nullptr);
    // The same draws dealt with and without New Game Plus.
    auto Deal = [&](bool ngp) {
        isp().newGamePlus = ngp;
        te::SeededRandom random{7};
        tg::NewGameSetup setup(*g, random);
        setup.InitializeData(*rival, tg::GRADE::B);
        isp().newGamePlus = false;
        return Dealt{rival->territorialBattleOffense, rival->chronicalBattleOffense,
                     rival->intellect, rival->speed, rival->gold};
    };
    p->maxTerritorialBattleOffense = p->maxChronicalBattleOffense = 200;
    p->maxIntellect = p->maxSpeed = 200;
    p->territorialBattleOffense = 109;
    p->chronicalBattleOffense = 109;
    p->intellect = 100;
    p->speed = 60;
    p->gold = 0;
    EXPECT_EQ(Deal(true), Deal(false));

    // One parameter above 109 raises that parameter alone, by the excess.
    p->intellect = 130;
    const Dealt plain = Deal(false);
    const Dealt raised = Deal(true);
    EXPECT_EQ(raised.terr, plain.terr);
    EXPECT_EQ(raised.chr, plain.chr);
    EXPECT_NEAR(raised.intellect - plain.intellect, 21, 1);
    EXPECT_EQ(raised.speed, plain.speed);
    EXPECT_EQ(raised.gold, plain.gold);

    // A player richer than the rival lifts its gold by 80 % to 120 % of the difference.
    p->maxGold = 99999;
    p->gold = plain.gold + 100;
    const Dealt richer = Deal(true);
    EXPECT_GE(richer.gold - plain.gold, 80);
    EXPECT_LE(richer.gold - plain.gold, 120);
}

TEST_F(Ending, TheNewGamePlusPlayerKeepsItsParametersAndGetsEconomyAndHeartAnew) {
    Playing(GOD::HAN);
    tg::GodData* p = gdc()->playerGodData;
    p->maxIntellect = p->maxSpeed = 200;
    p->intellect = 150;
    p->speed = 120;
    p->territorialBattleOffense = 100;
    p->chronicalBattleOffense = 80;
    p->economy = 1;
    p->heart = 1;
    p->gold = 9'999'999;
    te::SeededRandom random{3};
    tg::NewGameSetup(*gdc(), random).InitializePlayerGodNationalParametersForNewGamePlus(*p);
    EXPECT_GE(p->economy, 90);
    EXPECT_LE(p->economy, 99);
    EXPECT_GE(p->heart, 45);
    EXPECT_LE(p->heart, static_cast<int32_t>(static_cast<float>(p->economy) * 0.9f));
    EXPECT_EQ(p->gold, p->GetMaxGold());
    EXPECT_EQ(p->intellect, 150);
    EXPECT_EQ(p->speed, 120);
}

}  // namespace
}  // namespace flow
