// Two games played to their end through the screens, each from a saved game loaded through the
// data menu's slot dialog: one wins its last battle, watches the ending and goes on into a New
// Game Plus as far as its first command; the other loses its god to a rival's invasion and
// returns to the title. The saved games are a small fixture (tests/flow/fixtures/end_games.json:
// slot 1 one battle from a win, slot 2 one invasion from a loss); TALVENOR_UPDATE_FIXTURE=1
// writes it anew from the running game.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/WidgetUtil.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/flow/EndingSceneController.h"
#include "game/mainscene/CommandButtonsController.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/OccupiedRegionController.h"
#include "tests/flow/FrontDoorFixture.h"

namespace flow {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
using tg::COMMAND;
using tg::REGION_ID;
using json = nlohmann::json;

const std::string kFixture =
    std::string(TALVENOR_SOURCE_DIR) + "/tests/flow/fixtures/end_games.json";

constexpr GOD kPlayer = GOD::ROMAN_REP;
// The rival's one small rectangle (near clear) or the player's (near loss), in the middle of the
// table, where the view centres on the player's god.
constexpr REGION_ID kColumn = REGION_ID::NORTH_INDIA_WEST;
constexpr int32_t kFrom = -10, kTo = 9;
// Each whole game must end within this much game time.
constexpr double kGameTimeCap = 400;

// ---- the fixture: store values as JSON ----------------------------------------------------------

json ToJson(const te::StoreValue& v) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, te::LocalDateTime>)
                return json::array({x.year, x.month, x.day, x.hour, x.minute, x.second});
            else
                return json(x);
        },
        v);
}

te::StoreValue FromJson(te::StoreType type, const json& j) {
    switch (type) {
        case te::StoreType::Bool:
            return j.get<bool>();
        case te::StoreType::Int:
            return j.get<int32_t>();
        case te::StoreType::Float:
            return j.get<float>();
        case te::StoreType::String:
            return j.get<std::string>();
        case te::StoreType::DateTime:
            return te::LocalDateTime{j[0], j[1], j[2], j[3], j[4], j[5]};
        case te::StoreType::IntList:
            return j.get<std::vector<int32_t>>();
        case te::StoreType::FloatList:
            return j.get<std::vector<float>>();
        case te::StoreType::StringList:
            return j.get<std::vector<std::string>>();
    }
    return int32_t{0};
}

// The values of one slot's game file and god files (items keep the catalogue's state).
json DumpSlot(te::IDeviceStore& store, int slot, const tg::GameDataController& gdc) {
    const std::string game = tg::GameDataController::GetSlotFileName(slot);
    json out = json::object();
    auto add = [&](const std::string& file, const std::string& tag) {
        const auto type = store.TypeOfValue(file, tag);
        if (!type) return;
        const auto v = store.Read(file, tag, *type);
        if (!v) return;
        out[file][tag] = {{"type", static_cast<int>(*type)}, {"value", ToJson(*v)}};
    };
    for (const char* tag :
         {tg::SavedGameIO::kGameLevel, tg::SavedGameIO::kPlayerGod, tg::SavedGameIO::kPlayedSecs,
          tg::SavedGameIO::kPassedMainSceneSecs, tg::SavedGameIO::kSecsUntilNewGodAppearance,
          tg::SavedGameIO::kGameSavedDateTime, tg::SavedGameIO::kOrcAmount,
          tg::SavedGameIO::kOrcList, tg::SavedGameIO::kExpandingOrcAmount,
          tg::SavedGameIO::kExpandingOrcList})
        add(game, tag);
    for (const tg::GodData* gd : gdc.GetGodDataList()) {
        const std::string file = game + tg::SavedGameIO::GodPart(gd->god);
        add(file, tg::SavedGameIO::kIntList);
        // A dead god needs only its command; the two survivors keep everything.
        if (gd->commandInProgress == COMMAND::DEAD) continue;
        add(file, tg::SavedGameIO::kFloatList);
        add(file, tg::SavedGameIO::kStrList);
    }
    return out;
}

void WriteSlot(te::IDeviceStore& store, const json& files) {
    for (const auto& [file, tags] : files.items())
        for (const auto& [tag, v] : tags.items())
            ASSERT_TRUE(store.Write(
                file, tag, FromJson(static_cast<te::StoreType>(v["type"].get<int>()), v["value"])))
                << file << "?tag=" << tag;
}

class EndGames : public FrontDoor {
  public:
    tg::GodData* p() const { return gdc()->playerGodData; }
    tg::InterSceneParameters& isp() { return tg::GetOrCreateInterSceneParameters(h.runtime); }

    // ---- seeing and pressing -----------------------------------------------------------------
    bool Pressable(const std::string& name) {
        te::Node* n = h.Find(name);
        if (!n || !n->ActiveInHierarchy()) return false;
        auto* b = n->GetBehaviour<te::Button>();
        if (b && !b->CanBePressed()) return false;
        if (!n->InCanvas()) return true;
        te::Node* top = h.scene().RaycastCanvas(h.ScreenPointOf(*n));
        return !top || te::IsUnder(top, n);
    }
    // Waits for a button to come up and stand still (dialogs grow open), then presses it.
    AssertionResult Press(const std::string& name, double maxSeconds = 5) {
        te::Vec2 last{-1e9f, -1e9f};
        for (double t = 0; t < maxSeconds; t += h.frameSeconds()) {
            if (Pressable(name)) {
                const te::Vec2 at = h.ScreenPointOf(*h.Find(name));
                if (at.x == last.x && at.y == last.y) {
                    if (!h.Press(name)) return AssertionFailure() << h.lastError();
                    return AssertionSuccess();
                }
                last = at;
            }
            h.Frames(1);
        }
        return AssertionFailure() << "could not press " << name << ": "
                                  << te::FindPressTarget(h.runtime, name).error;
    }
    // Answers what a battle asks of the player: the announcement, its turns (attack), the
    // result and the notices after it. True when it pressed something.
    int announced = 0, blows = 0, seizures = 0;
    bool Attend() {
        if (SceneName() != tg::kMainScene) return false;
        for (const char* ok : {"battleStartedOK", "battleResultOK", "battleSeizureOK",
                               "mbGodDeadOK", "noSwordOK", "swordListClose"})
            if (Pressable(ok)) {
                announced += std::string(ok) == "battleStartedOK";
                seizures += std::string(ok) == "battleSeizureOK";
                return h.Press(ok);
            }
        const tg::BattleController* bc = parts.battle.playerBC;
        if (gdc()->currentGameMode == tg::GAME_MODE::BATTLE && bc->battling &&
            parts.battle.commandButtons->showing && !bc->DialogOpen() &&
            !bc->MsgOutputInProgress() && !bc->endingBattle && Pressable("battleAttack")) {
            ++blows;
            return h.Press("battleAttack");
        }
        return false;
    }
    bool PlayUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = h.runtime.time().time + maxSeconds;
        while (h.runtime.time().time < end) {
            if (done()) return true;
            if (!Attend()) h.Frames(2);
        }
        return done();
    }
    bool FindOnTable(const std::function<bool(tg::OccupiedRegionController&)>& wanted,
                     te::Vec2& at) {
        return h.FindOnScreen<tg::OccupiedRegionController>(wanted, at, 12);
    }

    // ---- the two saved games -----------------------------------------------------------------
    // Every column held by `owner` except kColumn's kFrom..kTo, held by `other`.
    void Table(tg::GodData& owner, tg::GodData& other) {
        tg::GameDataController* g = gdc();
        for (tg::OccupiedRegionController* orc : g->ctc->GetAllNormalORCList()) {
            orc->destroying = true;
            orc->node()->SetActive(false);
            h.scene().Destroy(orc->node());
        }
        for (int c = 1; c <= 33; ++c) {
            const auto rid = static_cast<REGION_ID>(c);
            if (rid != kColumn) {
                owner.CreateNewORObject(rid, -500, 500);
                continue;
            }
            owner.CreateNewORObject(rid, -500, kFrom - 1);
            other.CreateNewORObject(rid, kFrom, kTo);
            owner.CreateNewORObject(rid, kTo + 1, 500);
        }
        h.Frames(1);
        g->ctc->UpdateOccupyingGodByYear();
        for (tg::GodData* gd : g->GetGodDataList()) gd->UpdateRegionAmount();
    }
    static void Strength(tg::GodData& gd, int32_t offense, int32_t heart, int32_t gold) {
        gd.maxTerritorialBattleOffense = gd.maxChronicalBattleOffense = offense;
        gd.maxIntellect = gd.maxSpeed = std::max(offense, 100);
        gd.territorialBattleOffense = gd.chronicalBattleOffense = offense;
        gd.intellect = gd.speed = std::max(offense, 100);
        gd.maxHeart = std::max(heart, 1);
        gd.heart = heart;
        gd.maxGold = std::max(gold, 1000);
        gd.gold = gold;
        gd.commandInProgress = COMMAND::NONE;
    }
    void MakeSlot(int slot, GOD rival, bool nearWin) {
        Launch({kPlayer, nearWin ? tg::GAME_LEVEL::NORMAL : tg::GAME_LEVEL::HARD, false});
        h.Seconds(3.0);
        tg::GameDataController* g = gdc();
        tg::GodData* r = g->GetGodData(rival);
        for (tg::GodData* gd : g->GetGodDataList())
            if (gd != p() && gd != r) {
                gd->SetToDead();
                gd->heart = 0;
            }
        if (nearWin) {
            Strength(*p(), 250, 300, 5000);
            Strength(*r, 10, 1, 0);
            Table(*p(), *r);
        } else {
            Strength(*p(), 10, 1, 0);
            Strength(*r, 300, 900, 50000);
            r->economy = 100;
            Table(*r, *p());
        }
        // The rivals' battles wait for a minute of play at the start of a game.
        g->passedMainSceneSecs = 600;
        g->playedSecs = 3600;
        ASSERT_TRUE(g->SaveGameData(slot));
    }

    // ---- the way in --------------------------------------------------------------------------
    // A new game, then slot `slot` of the fixture through the data menu's slot dialog.
    void LoadSlot(int slot) {
        std::ifstream in(kFixture);
        ASSERT_TRUE(in) << kFixture;
        const json fixture = json::parse(in);
        WriteSlot(*store, fixture.at("slots").at(std::to_string(slot)));
        Launch({kPlayer, tg::GAME_LEVEL::NORMAL, false});
        h.Seconds(3.0);
        ASSERT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
        ASSERT_TRUE(Press("cmdOthers"));
        ASSERT_TRUE(Press("othersData"));
        ASSERT_TRUE(Press("dataLoad"));
        ASSERT_TRUE(Press("saveSlot" + std::to_string(slot)));
        ASSERT_TRUE(Press("saveLoadProceedOK"));
        ASSERT_TRUE(PlayUntil([&] { return !parts.dialogs->AnyOpen(); }, 10));
        h.Seconds(1.0);
        ASSERT_EQ(gdc()->playerGod, kPlayer);
    }
};

// The battle against Carthage's twenty years, through the table and the battle screen, up to
// the moment the result has been accepted.
AssertionResult FightCarthage(EndGames& t) {
    if (auto r = t.Press("cmdBattle"); !r) return r;
    t.h.Seconds(1.0);
    te::Vec2 at;
    if (!t.FindOnTable(
            [&](tg::OccupiedRegionController& o) {
                return o.IsNormalGodORC() && o.godData && o.godData != t.p() &&
                       o.godData->battleBlinking;
            },
            at))
        return AssertionFailure() << "Carthage is not on the screen";
    t.h.TapScreen(at);
    if (auto r = t.Press("godBoxBattle"); !r) return r;
    if (!t.PlayUntil(
            [&] {
                return t.Pressable("battleTypeTerritorial") || t.Pressable("battleTypeChronical");
            },
            3))
        return AssertionFailure() << "no choice of the kind of battle";
    if (auto r = t.Press(t.Pressable("battleTypeChronical") ? "battleTypeChronical"
                                                            : "battleTypeTerritorial");
        !r)
        return r;
    return t.Press("initiateBattleButton");
}

TEST_F(EndGames, RegenerateTheFixture) {
    if (!std::getenv("TALVENOR_UPDATE_FIXTURE")) GTEST_SKIP() << "TALVENOR_UPDATE_FIXTURE unset";
    json slots;
    MakeSlot(1, GOD::CARTHAGE, true);
    slots["1"] = DumpSlot(*store, 1, *gdc());
    h.runtime.LoadScene(tg::kTitleScene);
    h.Frames(2);
    MakeSlot(2, GOD::HAN, false);
    slots["2"] = DumpSlot(*store, 2, *gdc());
    json fixture = {{"note",
                     "Slot 1: the Roman Republic holds the whole table but 20 years of one column, "
                     "held by a feeble Carthage; every other god is dead. Slot 2: the Roman "
                     "Republic holds only those 20 years, Han the rest, strong and rich (HARD)."},
                    {"slots", slots}};
    // One value a line, so that a change to the fixture reads as a change of values.
    std::ofstream out(kFixture);
    out << "{\n \"note\": " << fixture["note"].dump() << ",\n \"slots\": {";
    const char* slotSep = "\n";
    for (const auto& [slot, files] : slots.items()) {
        out << slotSep << "  \"" << slot << "\": {";
        const char* fileSep = "\n";
        for (const auto& [file, tags] : files.items()) {
            out << fileSep << "   " << json(file).dump() << ": {";
            const char* tagSep = "\n";
            for (const auto& [tag, v] : tags.items()) {
                out << tagSep << "    " << json(tag).dump() << ": " << v.dump();
                tagSep = ",\n";
            }
            out << "\n   }";
            fileSep = ",\n";
        }
        out << "\n  }";
        slotSep = ",\n";
    }
    out << "\n }\n}\n";
}

TEST_F(EndGames, ALastBattleWonThroughTheScreensEndsInTheEndingAndANewGamePlus) {
    LoadSlot(1);
    const double start = h.runtime.time().time;
    ASSERT_EQ(gdc()->GetLiveGodDataList().size(), 2u);
    ASSERT_FALSE(gdc()->ctc->allRegionsOccupied && gdc()->GetLiveGodDataList().size() == 1);

    // The last battle: Carthage's twenty years.
    ASSERT_TRUE(FightCarthage(*this));
    // Played out: blows until Carthage has fallen, the result, the spoils, the game won.
    ASSERT_TRUE(PlayUntil([&] { return Pressable("mbGameClearedOK"); }, 180))
        << "mode " << static_cast<int>(gdc()->currentGameMode) << ", live gods "
        << gdc()->GetLiveGodDataList().size();
    EXPECT_EQ(p()->commandInProgress, COMMAND::CLEARED);
    EXPECT_GE(blows, 1);
    // The end dialog speaks instead of the list of spoils.
    EXPECT_EQ(seizures, 0);
    EXPECT_EQ(gdc()->GetLiveGodDataList().size(), 1u);
    EXPECT_TRUE(gdc()->CheckGodCleared(kPlayer));
    const int32_t wonGold = p()->gold;
    ASSERT_TRUE(Press("mbGameClearedOK"));

    // The ending, to its dialog.
    ASSERT_TRUE(PlayUntil([&] { return SceneName() == tg::kEndingScene; }, 3));
    ASSERT_TRUE(Press("endingNewGamePlus", 90));
    const auto* ending = h.scene().FindBehaviour<tg::EndingSceneController>();
    ASSERT_TRUE(ending && ending->textDone());
    EXPECT_EQ(ending->godName, "Roman Republic");
    ASSERT_TRUE(Press("mbNewGamePlusOK"));
    ASSERT_TRUE(PlayUntil([&] { return mainScenesBuilt == 2; }, 3));

    // New Game Plus: the god's read-only parameters, the difficulty, and its first command.
    ASSERT_TRUE(Press("paramNewGamePlusOK"));
    ASSERT_TRUE(Press("levelNormal"));
    h.Seconds(1.0);
    ASSERT_TRUE(Press("levelStart"));
    ASSERT_TRUE(PlayUntil([&] { return gdc()->currentGameMode == tg::GAME_MODE::MAIN; }, 5));
    EXPECT_EQ(gdc()->playerGod, kPlayer);
    EXPECT_EQ(p()->territorialBattleOffense, 250);
    // The spoils of the last battle came along: the gold the cleared game was saved with,
    // within the god's maximum.
    EXPECT_EQ(p()->gold, std::min(wonGold, p()->GetMaxGold()));
    EXPECT_GT(gdc()->GetLiveGodDataList().size(), 10u);
    ASSERT_TRUE(Press("cmdDevelop"));
    ASSERT_TRUE(Press("chooseBoxDevelopS"));
    ASSERT_TRUE(Press("chooseBoxDevelopOK"));
    ASSERT_TRUE(Press("mbDevelopOK"));
    h.Seconds(0.5);
    EXPECT_EQ(p()->commandInProgress, COMMAND::DEVELOP);
    EXPECT_LT(h.runtime.time().time - start, kGameTimeCap);
    RecordProperty("gameSeconds", std::to_string(h.runtime.time().time - start));
}

TEST_F(EndGames, TheLastRivalFallingWithBlankYearsLeftIsNoWinAndTheSpoilsAreShown) {
    LoadSlot(1);
    // A blank column: the table is not full.
    for (tg::OccupiedRegionController* orc : gdc()->ctc->GetAllNormalORCList())
        if (orc->occupiedRegionID == REGION_ID::NORTH_AFRICA_COAST) {
            orc->destroying = true;
            orc->node()->SetActive(false);
            h.scene().Destroy(orc->node());
        }
    h.Frames(1);
    gdc()->ctc->UpdateOccupyingGodByYear();
    p()->UpdateRegionAmount();
    gdc()->GetGodData(GOD::CARTHAGE)->gold = 50;
    ASSERT_FALSE(gdc()->ctc->allRegionsOccupied);
    ASSERT_TRUE(FightCarthage(*this));
    ASSERT_TRUE(PlayUntil(
        [&] {
            return gdc()->GetLiveGodDataList().size() == 1 && !parts.battle.playerBC->battling &&
                   !parts.dialogs->AnyOpen() && seizures > 0;
        },
        180))
        << "seizures " << seizures;
    EXPECT_NE(p()->commandInProgress, COMMAND::CLEARED);
    EXPECT_FALSE(Pressable("mbGameClearedOK"));
    EXPECT_FALSE(gdc()->CheckGodCleared(kPlayer));
}

TEST_F(EndGames, AGodLostToARivalsInvasionThroughTheScreensEndsAtTheTitle) {
    LoadSlot(2);
    const double start = h.runtime.time().time;
    ASSERT_EQ(p()->regionAmount > 0, true);
    // Time flows while the player rests; Han soon invades.
    if (!Pressable("cmdRest")) {
        ASSERT_TRUE(Press("cmdArrowRight"));
    }
    ASSERT_TRUE(Press("cmdRest"));
    ASSERT_TRUE(PlayUntil([&] { return Pressable("mbGameOverOK"); }, kGameTimeCap - 20))
        << "mode " << static_cast<int>(gdc()->currentGameMode) << ", player's command "
        << tg::ToName(p()->commandInProgress);
    EXPECT_EQ(p()->commandInProgress, COMMAND::DEAD);
    // Han's invasion was announced and fought through the battle screen.
    EXPECT_GE(announced, 1);
    EXPECT_EQ(parts.battle.playerBC->invadingGD, gdc()->GetGodData(GOD::HAN));
    EXPECT_EQ(parts.msc->mbGameOver->MessageString(),
              "Roman Republic has vanished from history...\nGoing back to the title screen.");
    ASSERT_TRUE(Press("mbGameOverOK"));
    ASSERT_TRUE(PlayUntil([&] { return SceneName() == tg::kTitleScene; }, 3));
    EXPECT_FALSE(gdc() != nullptr && SceneName() == tg::kMainScene);
    EXPECT_LT(h.runtime.time().time - start, kGameTimeCap);
    RecordProperty("gameSeconds", std::to_string(h.runtime.time().time - start));
}

}  // namespace
}  // namespace flow
