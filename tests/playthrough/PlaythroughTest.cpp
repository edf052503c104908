// A whole stretch of a game played the way a player plays it: a new game on EASY from a fixed
// seed, then develop, increase heart, search, colonize, a battle fought to its end and an
// enhancement, all through taps on the table and presses of named buttons. One run saves to slot 2
// at a quiet moment and loads it straight back; a second run from the same seed plays the same
// script without the save and the load. Both then play on, and must end in the same state.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetUtil.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/flow/NewGameSetup.h"
#include "game/gods/GodData.h"
#include "game/mainscene/ChooseAndProceedBoxController.h"
#include "game/mainscene/CommandButtonsController.h"
#include "game/mainscene/GodDeadMsgBoxController.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/NewGodAppearanceMsgBoxController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "platform/store/SqliteDeviceStore.h"
#include "tests/harness/Harness.h"
#include "tests/harness/ScratchDir.h"

namespace playthrough {
namespace {

namespace tg = talvenor::game;
namespace te = talvenor::engine;
namespace tp = talvenor::platform;
using talvenor::testing::Harness;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
using tg::COMMAND;
using tg::GOD;

constexpr GOD kPlayer = GOD::ROMAN_REP;
// Each seed deals another starting table, so the save falls in the middle of other things:
// swords part way to their next point of repair (every world here), a god's sped-up command (7),
// the player just back from a rest (1, 6), gods holding swords the rank box has not counted yet
// (6). 26 is the world the script was written in; in the others a load once came back
// different.
constexpr uint64_t kSeeds[] = {26, 1, 4, 6, 7};
// How long both runs play on after the moment of the save.
constexpr double kPlayOnSeconds = 40;
constexpr uint64_t kAfterSaveSeed = 0x5EED;
// The game runs at 30 frames a second here: the rules do not depend on the frame length, and the
// script stays well within its time in a debug build.
constexpr float kFps = 30;

const tg::GameContent& Content() {
    static const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    return content;
}

using Scratch = talvenor::testing::ScratchDir;

std::unique_ptr<tp::SqliteDeviceStore> OpenStore(const std::filesystem::path& path) {
    te::StoreStatus status;
    auto store = tp::SqliteDeviceStore::Open(path, status);
    EXPECT_TRUE(status.ok()) << status.message;
    return store;
}

using Digest = std::map<std::string, std::string>;

// One game in the playable main scene over its own store, played through the screen.
class Game {
  public:
    // The services outlive the harness: the scene saves the settings when it goes.
    Scratch dir;
    std::unique_ptr<tp::SqliteDeviceStore> store = OpenStore(dir.path() / "store.db");
    explicit Game(uint64_t seed) : random(seed) {}
    te::SeededRandom random;
    Harness h{kFps};
    tg::PlayableSceneParts parts;
    tg::MainSceneController* msc = nullptr;
    tg::GameDataController* gdc = nullptr;
    tg::GodData* p = nullptr;
    // What the script met on its way, for the checks that it really met it.
    int battlesAnnounced = 0;
    int resultsConfirmed = 0;

    AssertionResult Start() {
        if (!store) return AssertionFailure() << "no device store";
        h.runtime.Provide<te::IRandom>(&random);
        h.runtime.Provide<te::IDeviceStore>(store.get());
        h.runtime.RegisterScene("Main", [this](te::Scene& s) {
            parts = tg::BuildPlayableMainScene(s, Content(), false);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
        msc = parts.msc;
        gdc = parts.world.gdc;
        tg::NewGameSetup setup(*gdc, random);
        if (!setup.StartQuickNewGame(kPlayer, tg::GAME_LEVEL::EASY))
            return AssertionFailure() << "no new game as " << tg::ToName(kPlayer);
        p = gdc->playerGodData;
        msc->StartMainMode();
        if (!PlayUntil([&] { return gdc->currentGameMode == tg::GAME_MODE::MAIN && Idle(); }, 5))
            return AssertionFailure() << "main mode did not start with the command bar";
        return AssertionSuccess();
    }

    // ---- what the screen shows --------------------------------------------------------------

    te::Node* Find(const std::string& name) const { return h.Find(name); }
    bool Shown(const std::string& name) const {
        te::Node* n = Find(name);
        return n && n->ActiveInHierarchy();
    }
    // What Harness::Press would accept: shown, interactable and not covered.
    bool Pressable(const std::string& name) {
        te::Node* n = Find(name);
        if (!n || !n->ActiveInHierarchy()) return false;
        auto* b = n->GetBehaviour<te::Button>();
        if (b && !b->CanBePressed()) return false;
        if (!n->InCanvas()) return true;
        te::Node* top = h.scene().RaycastCanvas(h.ScreenPointOf(*n));
        return !top || te::IsUnder(top, n);
    }
    bool DialogOpen(const tg::MessageBoxController* mb) const { return mb && mb->isOpen; }
    bool AnyDialogOpen() const { return parts.dialogs->AnyOpen(); }
    bool InBattle() const {
        return parts.battle.playerBC->battling || parts.battle.nonPlayerBC->battling;
    }
    // The player may give the next command: the bar is up and nothing else waits.
    bool Idle() const {
        return p->commandInProgress == COMMAND::NONE && parts.commandButtons->showing &&
               !parts.commandButtons->ButtonsMoving() && !AnyDialogOpen() && !InBattle() &&
               !parts.battle.announcement->isOpen && !parts.battle.battleEndMsgBox->isOpen &&
               !parts.battle.battleEndMsgBox->obtainedOpen;
    }

    // ---- acting ------------------------------------------------------------------------------

    // Waits for a button to come up and stand still (dialogs slide in), and presses it.
    AssertionResult Press(const std::string& name, double maxSeconds = 3) {
        te::Vec2 last{-1e9f, -1e9f};
        for (double t = 0; t < maxSeconds; t += 1 / kFps) {
            if (Pressable(name)) {
                const te::Vec2 at = h.ScreenPointOf(*Find(name));
                if (at.x == last.x && at.y == last.y) {
                    if (!h.Press(name)) return AssertionFailure() << h.lastError();
                    return AssertionSuccess();
                }
                last = at;
            }
            h.Frames(1);
        }
        h.Press(name);
        return AssertionFailure() << "could not press " << name << ": " << h.lastError();
    }

    // Answers whatever the world asks of the player meanwhile: battles of automatic gods, their
    // results, gods that vanish or appear, and the turns of a battle fought against the player.
    // Answers true when it did something.
    bool Attend() {
        tg::BattleParts& b = parts.battle;
        if (b.announcement->isOpen && Pressable("battleStartedOK")) {
            ++battlesAnnounced;
            return h.Press("battleStartedOK");
        }
        if (b.battleEndMsgBox->isOpen && Pressable("battleResultOK")) {
            ++resultsConfirmed;
            return h.Press("battleResultOK");
        }
        if (b.battleEndMsgBox->obtainedOpen && Pressable("battleSeizureOK"))
            return h.Press("battleSeizureOK");
        for (const char* ok : {"mbGodDeadOK", "mbNewGodOK", "noSwordOK", "swordListClose"})
            if (Pressable(ok)) return h.Press(ok);
        if (gdc->currentGameMode == tg::GAME_MODE::BATTLE && b.playerBC->battling &&
            PlayersBattleTurn())
            return h.Press("battleAttack");
        return false;
    }

    bool PlayersBattleTurn() const {
        const tg::BattleController* bc = parts.battle.playerBC;
        return parts.battle.commandButtons->showing && !bc->DialogOpen() &&
               !bc->MsgOutputInProgress() && !bc->endingBattle;
    }

    // Plays on, attending, until `done` holds; false when it does not within the time.
    bool PlayUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = h.runtime.time().time + maxSeconds;
        while (h.runtime.time().time < end) {
            if (done()) return true;
            if (!Attend()) h.Frames(3);
        }
        return done();
    }
    void PlayFor(double seconds) {
        const double end = h.runtime.time().time + seconds;
        while (h.runtime.time().time < end)
            if (!Attend()) h.Frames(1);
    }

    AssertionResult WaitForTurnEnd(COMMAND running, double maxSeconds = 120) {
        if (!PlayUntil([&] { return Idle(); }, maxSeconds))
            return AssertionFailure() << tg::ToName(running) << " never handed the turn back (now "
                                      << tg::ToName(p->commandInProgress) << ")";
        return AssertionSuccess();
    }

    // A screen point that shows `wanted` on the table, with no panel over it.
    bool FindOnTable(const std::function<bool(tg::OccupiedRegionController&)>& wanted,
                     te::Vec2& at) {
        return h.FindOnScreen<tg::OccupiedRegionController>(wanted, at, 16);
    }

    // ---- the commands ------------------------------------------------------------------------

    AssertionResult Develop() {
        const int32_t gold = p->gold, economy = p->economy;
        if (auto r = Press("cmdDevelop"); !r) return r;
        if (auto r = Press("chooseBoxDevelopS"); !r) return r;
        if (parts.chooseBoxDevelop->chosenAmount != 100)
            return AssertionFailure()
                   << "develop box chose " << parts.chooseBoxDevelop->chosenAmount;
        if (auto r = Press("chooseBoxDevelopOK"); !r) return r;
        if (p->gold != gold) return AssertionFailure() << "develop paid before its OK";
        if (auto r = Press("mbDevelopOK"); !r) return r;
        if (p->commandInProgress != COMMAND::DEVELOP)
            return AssertionFailure() << "develop is not running";
        if (p->gold != gold - 100)
            return AssertionFailure() << "develop cost " << gold - p->gold << ", not 100";
        if (auto r = WaitForTurnEnd(COMMAND::DEVELOP); !r) return r;
        if (p->economy <= economy) return AssertionFailure() << "economy stayed at " << p->economy;
        return AssertionSuccess();
    }

    AssertionResult IncreaseHeart() {
        const int32_t gold = p->gold, heart = p->heart;
        if (heart >= p->maxHeart) return AssertionFailure() << "heart already full";
        if (auto r = Press("cmdHeart"); !r) return r;
        if (auto r = Press("chooseBoxHeartS"); !r) return r;
        if (auto r = Press("chooseBoxHeartOK"); !r) return r;
        if (auto r = Press("mbHeartOK"); !r) return r;
        if (p->commandInProgress != COMMAND::INCREASE_HEART)
            return AssertionFailure() << "increase heart is not running";
        if (p->gold != gold - 100)
            return AssertionFailure() << "heart cost " << gold - p->gold << ", not 100";
        if (auto r = WaitForTurnEnd(COMMAND::INCREASE_HEART); !r) return r;
        if (p->heart <= heart) return AssertionFailure() << "heart stayed at " << p->heart;
        return AssertionSuccess();
    }

    AssertionResult Search() {
        if (auto r = Press("cmdSearch"); !r) return r;
        if (auto r = Press("mbSearchOK"); !r) return r;
        if (p->commandInProgress != COMMAND::SEARCH)
            return AssertionFailure() << "search is not running";
        if (!PlayUntil([&] { return DialogOpen(msc->mbSearchResult); }, 120))
            return AssertionFailure() << "the search ended without a result";
        if (msc->mbSearchResult->TitleString() != "SEARCH RESULT")
            return AssertionFailure() << "result titled " << msc->mbSearchResult->TitleString();
        searchResult = msc->mbSearchResult->MessageString();
        if (auto r = Press("mbSearchResultOK"); !r) return r;
        return WaitForTurnEnd(COMMAND::SEARCH);
    }
    std::string searchResult;

    AssertionResult Colonize() {
        const int32_t gold = p->gold;
        const size_t rects = p->GetNormalORCList().size();
        if (auto r = Press("cmdColonize"); !r) return r;
        if (auto r = Press("chooseBoxColonizeS"); !r) return r;
        if (auto r = Press("chooseBoxColonizeOK"); !r) return r;
        h.Frames(2);
        if (p->commandInProgress != COMMAND::EXPAND_CHOOSING)
            return AssertionFailure() << "no choosing of a blank after the colonize box";
        h.Seconds(1);  // the view settles on the candidates
        te::Vec2 at;
        if (!FindOnTable([](tg::OccupiedRegionController& o) { return o.IsChooseObject(); }, at))
            return AssertionFailure() << "no candidate strip on the screen";
        h.TapScreen(at);
        h.Frames(2);
        tg::OccupiedRegionController* range = msc->expandableORC;
        if (!range || !range->IsExpandableObject() || !range->regionData)
            return AssertionFailure() << "the tap placed no range";
        if (auto r = Press("fixRegionButton"); !r) return r;
        if (!PlayUntil([&] { return DialogOpen(msc->mbColonize); }, 2))
            return AssertionFailure() << "no colonization dialog";
        const int32_t cost = msc->colonizeCost;
        if (auto r = Press("mbColonizeOK"); !r) return r;
        if (p->commandInProgress != COMMAND::COLONIZE)
            return AssertionFailure() << "colonization is not running";
        if (p->gold != gold - cost)
            return AssertionFailure() << "colonization cost " << gold - p->gold << ", not " << cost;
        if (!p->expandingORCObject) return AssertionFailure() << "nothing grows on the table";
        if (auto r = WaitForTurnEnd(COMMAND::COLONIZE); !r) return r;
        if (p->GetNormalORCList().size() <= rects && p->regionAmount == 0)
            return AssertionFailure() << "the colonization added no territory";
        return AssertionSuccess();
    }

    AssertionResult Battle() {
        tg::BattleController* bc = parts.battle.playerBC;
        if (auto r = Press("cmdBattle"); !r) return r;
        h.Frames(2);
        if (p->commandInProgress != COMMAND::BATTLE_CHOOSING)
            return AssertionFailure() << "no choosing of an enemy after the battle button";
        h.Seconds(1);
        te::Vec2 at;
        auto blinking = [&](tg::OccupiedRegionController& o) {
            return o.IsNormalGodORC() && o.godData && o.godData != p && o.godData->battleBlinking;
        };
        if (!FindOnTable(blinking, at)) return AssertionFailure() << "no enemy on the screen";
        h.TapScreen(at);
        if (auto r = Press("godBoxBattle"); !r) return r;
        if (!PlayUntil(
                [&] {
                    return Pressable("battleTypeTerritorial") || Pressable("battleTypeChronical");
                },
                3))
            return AssertionFailure() << "no choice of the kind of battle";
        const char* kind =
            Pressable("battleTypeTerritorial") ? "battleTypeTerritorial" : "battleTypeChronical";
        if (auto r = Press(kind); !r) return r;
        const int32_t gold = p->gold, heart = p->heart;
        if (auto r = Press("initiateBattleButton"); !r) return r;
        h.Frames(1);
        if (!bc->battling) return AssertionFailure() << "the battle did not start";
        if (p->gold != gold - heart)
            return AssertionFailure() << "the battle cost " << gold - p->gold << ", not " << heart;
        if (!PlayUntil([&] { return gdc->currentGameMode == tg::GAME_MODE::BATTLE; }, 5))
            return AssertionFailure() << "no battle mode";
        int attacks = 0;
        while (!bc->endingBattle) {
            if (!PlayUntil([&] { return bc->endingBattle || PlayersBattleTurn(); }, 60))
                return AssertionFailure() << "the player's turn never came";
            if (bc->endingBattle) break;
            if (auto r = Press("battleAttack"); !r) return r;
            if (++attacks > 150) return AssertionFailure() << "the battle never ends";
        }
        if (attacks < 1) return AssertionFailure() << "the battle ended before a blow";
        if (!PlayUntil([&] { return Pressable("battleResultOK"); }, 30))
            return AssertionFailure() << "the battle ended without a result dialog";
        battleResult = parts.battle.battleEndMsgBox->msgENG;
        const int results = resultsConfirmed;
        if (!PlayUntil([&] { return resultsConfirmed > results; }, 5))
            return AssertionFailure() << "the result was not confirmed";
        if (!PlayUntil([&] { return gdc->currentGameMode == tg::GAME_MODE::MAIN && !bc->battling; },
                       10))
            return AssertionFailure() << "main mode did not come back after the battle";
        battleAttacks = attacks;
        return WaitForTurnEnd(COMMAND::AFTER_BATTLE);
    }
    std::string battleResult;
    int battleAttacks = 0;

    AssertionResult Enhance() {
        const int32_t gold = p->gold;
        if (auto r = Press("cmdEnhance"); !r) return r;
        if (auto r = Press("enhMenuParameters"); !r) return r;
        h.Seconds(0.5);
        std::string raised;
        for (const char* what : {"SPEED", "INTELLECT", "TERR_OFN", "CHRN_OFN"})
            if (Pressable(std::string("enhUp_") + what)) {
                raised = what;
                break;
            }
        if (raised.empty()) return AssertionFailure() << "no parameter can be raised";
        if (auto r = Press("enhUp_" + raised); !r) return r;
        h.Frames(1);
        const std::string use = GoldToUse();
        if (auto r = Press("enhParamProceed"); !r) return r;
        if (auto r = Press("proceedEnhOK"); !r) return r;
        h.Frames(1);
        if (p->commandInProgress != COMMAND::ENH_PARAMETER)
            return AssertionFailure() << "the enhancement is not running";
        if (std::to_string(gold - p->gold) != use)
            return AssertionFailure()
                   << "the enhancement cost " << gold - p->gold << ", the dialog said " << use;
        const int32_t before = Raw(raised);
        if (auto r = WaitForTurnEnd(COMMAND::ENH_PARAMETER); !r) return r;
        if (Raw(raised) != before + 1)
            return AssertionFailure() << raised << " went from " << before << " to " << Raw(raised);
        return AssertionSuccess();
    }
    std::string GoldToUse() const {
        te::Node* n = Find("GoldUse");
        auto* t = n ? n->ShapeAs<te::TextShape>() : nullptr;
        return t ? t->text : "";
    }
    int32_t Raw(const std::string& what) const {
        if (what == "SPEED") return p->speed;
        if (what == "INTELLECT") return p->intellect;
        if (what == "TERR_OFN") return p->territorialBattleOffense;
        return p->chronicalBattleOffense;
    }

    // Rests until the treasury holds `gold` (or for a moment), then stops resting.
    AssertionResult Rest(int32_t gold = 0) {
        if (!Pressable("cmdRest")) {
            if (auto r = Press("cmdArrowRight"); !r) return r;
            h.Seconds(0.5);
        }
        if (auto r = Press("cmdRest"); !r) return r;
        if (p->commandInProgress != COMMAND::REST) return AssertionFailure() << "no rest";
        const int32_t before = p->gold;
        PlayFor(1);
        if (!PlayUntil([&] { return p->gold >= gold; }, 300))
            return AssertionFailure() << "resting never brought " << gold << " gold";
        if (p->gold < before) return AssertionFailure() << "resting lost gold";
        if (auto r = Press("stopRestButton", 10); !r) return r;
        if (!PlayUntil([&] { return Idle(); }, 10))
            return AssertionFailure() << "the rest did not end";
        if (Pressable("cmdArrowLeft")) {
            if (auto r = Press("cmdArrowLeft"); !r) return r;
            h.Seconds(0.5);
        }
        return AssertionSuccess();
    }

    // Nothing that lives outside the saved game is half done, and nothing that a load works out
    // afresh (the occupancy of the table, region amounts, titles and their bonuses) differs from
    // what the running game holds. Asking changes nothing.
    bool Quiet() {
        if (!Idle()) return false;
        for (tg::GodData* gd : gdc->GetGodDataList())
            if (gd->commandInProgress == COMMAND::BATTLE_CHOOSING ||
                gd->commandInProgress == COMMAND::EXPAND_CHOOSING)
                return false;
        const Digest before = Derived();
        tg::ChronologyTableController& ctc = *gdc->ctc;
        std::vector<std::vector<GOD>> years;
        for (const tg::RegionData* rd : gdc->regionDataArray) {
            auto& column = years.emplace_back();
            for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y)
                column.push_back(rd->GetGodAtYear(y));
        }
        const bool allOccupied = ctc.allRegionsOccupied;
        struct Kept {
            std::vector<tg::GOD_TITLE> titles;
            int32_t region, terr, chrn, intl, speed;
        };
        std::vector<Kept> kept;
        for (tg::GodData* gd : gdc->GetGodDataList())
            kept.push_back({gd->titles, gd->regionAmount, gd->bonusTerritorialBattleOffense,
                            gd->bonusChronicalBattleOffense, gd->bonusIntellect, gd->bonusSpeed});

        ctc.UpdateOccupyingGodByYear();
        for (tg::GodData* gd : gdc->GetGodDataList()) {
            gd->UpdateRegionAmount();
            gd->CalculateTitleAndBonusParameters();
        }
        const bool same = Derived() == before;

        ctc.allRegionsOccupied = allOccupied;
        for (size_t i = 0; i < years.size(); ++i)
            for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y)
                gdc->regionDataArray[i]->SetGodAtYear(
                    y, years[i][static_cast<size_t>(y - tg::kFirstYear)]);
        size_t i = 0;
        for (tg::GodData* gd : gdc->GetGodDataList()) {
            const Kept& k = kept[i++];
            gd->titles = k.titles;
            gd->regionAmount = k.region;
            gd->bonusTerritorialBattleOffense = k.terr;
            gd->bonusChronicalBattleOffense = k.chrn;
            gd->bonusIntellect = k.intl;
            gd->bonusSpeed = k.speed;
        }
        return same;
    }

    // ---- the save and the load ---------------------------------------------------------------

    AssertionResult OpenDataMenu(const char* entry) {
        if (!Pressable("cmdOthers") && Pressable("cmdArrowRight")) {
            if (auto r = Press("cmdArrowRight"); !r) return r;
            h.Seconds(0.5);
        }
        if (auto r = Press("cmdOthers"); !r) return r;
        if (auto r = Press("othersData"); !r) return r;
        return Press(entry);
    }

    // Closes the menus the slot dialog was opened from.
    AssertionResult CloseMenus() {
        // A dialog that is still shrinking shut holds every tap: wait for it rather than skip.
        for (int i = 0; i < 6 && AnyDialogOpen(); ++i) {
            for (const char* close :
                 {"saveLoadNoticeOK", "saveLoadClose", "mbDataOK", "othersBoxOK"})
                if (Pressable(close)) {
                    if (auto r = Press(close); !r) return r;
                    h.Seconds(0.5);
                }
            h.Seconds(0.5);
        }
        if (!PlayUntil([&] { return Idle(); }, 5))
            return AssertionFailure() << "the command bar did not come back after the menus";
        return AssertionSuccess();
    }

    AssertionResult SaveToSlot2() {
        if (store->FileExists("TQ_Data2")) return AssertionFailure() << "slot 2 is not empty";
        if (auto r = OpenDataMenu("dataSave"); !r) return r;
        if (auto r = Press("saveSlot2"); !r) return r;
        if (auto r = Press("saveLoadProceedOK"); !r) return r;
        h.Frames(1);
        if (!store->FileExists("TQ_Data2")) return AssertionFailure() << "slot 2 not written";
        return CloseMenus();
    }

    AssertionResult LoadSlot2() {
        if (auto r = OpenDataMenu("dataLoad"); !r) return r;
        if (auto r = Press("saveSlot2"); !r) return r;
        if (auto r = Press("saveLoadProceedOK"); !r) return r;
        // The load closes every dialog when it is done.
        if (!PlayUntil([&] { return Idle(); }, 5))
            return AssertionFailure() << "the command bar did not come back after the load";
        p = gdc->playerGodData;
        if (!p || p->god != kPlayer) return AssertionFailure() << "the load lost the player";
        return CloseMenus();
    }

    // ---- the state ---------------------------------------------------------------------------

    // What a load works out from the rectangles rather than reads.
    Digest Derived() const {
        Digest d;
        for (tg::GodData* g : gdc->GetGodDataList()) {
            const std::string k = "god." + tg::ToName(g->god) + ".";
            d[k + "regionAmount"] = std::to_string(g->regionAmount);
            if (g->commandInProgress == COMMAND::DEAD) continue;
            std::string titles;
            for (tg::GOD_TITLE t : g->titles) titles += tg::ToName(t) + " ";
            d[k + "titles"] = titles;
            d[k + "bonus"] =
                fmt::format("{} {} {} {}", g->bonusTerritorialBattleOffense,
                            g->bonusChronicalBattleOffense, g->bonusIntellect, g->bonusSpeed);
        }
        for (const tg::RegionData* rd : gdc->regionDataArray) {
            std::string years;
            for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y)
                years += std::to_string(static_cast<int32_t>(rd->GetGodAtYear(y))) + ",";
            d["table.byYear." + tg::ToName(rd->regionID)] = years;
        }
        d["table.allRegionsOccupied"] = std::to_string(gdc->ctc->allRegionsOccupied);
        return d;
    }

    static std::string Rect(const tg::OccupiedRegionController& o) {
        return fmt::format("{} {} {}..{}", tg::ToName(o.occupiedRegionID),
                           tg::ToName(o.occupingGod), o.fromYear, o.toYear);
    }

    // The whole state of the game, one entry per field, so that a difference names its field.
    // The play time is left out: it counts while the save and load dialogs are up.
    Digest State() const {
        Digest d = Derived();
        d["game.level"] = tg::ToName(gdc->gameLevel);
        d["game.mode"] = tg::ToName(gdc->currentGameMode);
        d["game.playerGod"] = tg::ToName(gdc->playerGod);
        d["game.passedMainSceneSecs"] = fmt::format("{}", gdc->passedMainSceneSecs);
        d["game.secsUntilNewGodAppearance"] = fmt::format("{}", gdc->secsUntilNewGodAppearance);
        for (tg::GodData* g : gdc->GetGodDataList()) {
            const std::string k = "god." + tg::ToName(g->god) + ".";
            d[k + "label"] = g->node()->name();
            d[k + "names"] = g->nameEnglish + " / " + g->nameJapanese;
            d[k + "color"] = fmt::format("{} {} {}", g->color.r, g->color.g, g->color.b);
            d[k + "portrait"] = tg::ToName(g->imageGod);
            d[k + "origin"] = tg::ToName(g->originRegionID);
            d[k + "music"] = tg::ToName(g->mainBGM);
            d[k + "values"] = fmt::format(
                "heart {} gold {} economy {} terr {} chrn {} int {} speed {} stones {} exp {}",
                g->heart, g->gold, g->economy, g->territorialBattleOffense,
                g->chronicalBattleOffense, g->intellect, g->speed, g->enhancementStoneAmount,
                g->experience);
            d[k + "maxima"] = fmt::format("{} {} {} {} {} {}", g->maxTerritorialBattleOffense,
                                          g->maxChronicalBattleOffense, g->maxIntellect,
                                          g->maxSpeed, g->maxHeart, g->maxGold);
            d[k + "command"] = tg::ToName(g->commandInProgress);
            d[k + "previousCommand"] = tg::ToName(g->previousCIP);
            d[k + "timers"] = fmt::format(
                "income {} passed {} left {} total {} increased {} perCommand {}",
                g->secPassedFromLastIncome, g->totalSecsPassedInCommand,
                g->secsLeftUntilNextCommand, g->totalSecsPerCommand,
                g->totalIncreasedParameterAmount, g->totalParameterIncreaseAmountPerCommand);
            d[k + "commandValues"] = fmt::format(
                "initial {} gold {} fromYear {} speedUp {}", g->initialCommandParameterAmount,
                g->goldToConsumeInThisCommand, g->fromYear, g->enhanceCommandSpeed);
            const tg::EnhancingParametersData& e = g->enhancingParametersData;
            d[k + "plannedRaise"] =
                fmt::format("terr {} chrn {} int {} speed {}", e.enhancingTerrOfnAmount,
                            e.enhancingChrnOfnAmount, e.enhancingIntAmount, e.enhancingSpeedAmount);
            d[k + "enhancing"] = g->enhancingItemData ? g->enhancingItemData->name : "";
            d[k + "expanding"] = g->expandingORCObject ? Rect(*g->expandingORCObject) : "";
        }
        // A god's sword count is a view of the swords it owns (the items' owners above), counted
        // afresh where it is shown: the rank box counts every god's first, the top bar shows the
        // player's as counted at its turn end. Only the player's is on screen between counts.
        d["game.playerSwords"] = std::to_string(p->swordAmount);
        for (const auto& item : gdc->itemList->itemDataList)
            d["item." + item->name] = fmt::format(
                "durability {}/{} grades {} {} {} years {}..{} origin {} owner {} proficiency {} "
                "recovering {}",
                item->durability, item->maxDurability, tg::ToName(item->offense),
                tg::ToName(item->defense), tg::ToName(item->trick), item->fromYear, item->toYear,
                tg::ToName(item->originRegionID), tg::ToName(item->ownerGod), item->proficiency,
                item->recoverSec);
        // In table order: the order is what later merges and battles walk.
        const auto normal = gdc->ctc->GetAllNormalORCList();
        d["table.normal.count"] = std::to_string(normal.size());
        for (size_t i = 0; i < normal.size(); ++i)
            d[fmt::format("table.normal.{:03}", i)] = Rect(*normal[i]);
        const auto expanding = gdc->ctc->GetAllExpandingORCList();
        d["table.expanding.count"] = std::to_string(expanding.size());
        for (size_t i = 0; i < expanding.size(); ++i)
            d[fmt::format("table.expanding.{:03}", i)] = Rect(*expanding[i]);
        return d;
    }
};

void ExpectSame(const Digest& expected, const Digest& actual, const char* what) {
    int shown = 0;
    for (const auto& [field, value] : expected) {
        auto it = actual.find(field);
        const std::string other = it == actual.end() ? "<missing>" : it->second;
        if (other != value && ++shown <= 40)
            ADD_FAILURE() << what << ": " << field << "\n  without the save: " << value
                          << "\n  saved and loaded: " << other;
    }
    for (const auto& [field, value] : actual)
        if (!expected.contains(field) && ++shown <= 40)
            ADD_FAILURE() << what << ": " << field << " only after the load: " << value;
}

// The script up to the moment of the save, the same in both runs.
void PlayToTheSavePoint(Game& g) {
    ASSERT_TRUE(g.Start());
    ASSERT_TRUE(g.Develop());
    ASSERT_TRUE(g.IncreaseHeart());
    ASSERT_TRUE(g.Search());
    ASSERT_TRUE(g.Rest(250));
    ASSERT_TRUE(g.Colonize());
    ASSERT_TRUE(g.Rest(g.p->heart + 50));
    ASSERT_TRUE(g.Battle());
    ASSERT_TRUE(g.Rest(200));
    ASSERT_TRUE(g.Enhance());
    int rests = 0;
    while (!g.Quiet()) {
        ASSERT_LT(++rests, 20) << "no quiet moment to save at";
        ASSERT_TRUE(g.Rest());
    }
}

// After the save point, the same in both runs: one more command, and on for a while.
void PlayOn(Game& g) {
    ASSERT_TRUE(g.Press("cmdDevelop"));
    ASSERT_TRUE(g.Press("chooseBoxDevelopS"));
    ASSERT_TRUE(g.Press("chooseBoxDevelopOK"));
    ASSERT_TRUE(g.Press("mbDevelopOK"));
    ASSERT_EQ(g.p->commandInProgress, COMMAND::DEVELOP);
    g.PlayFor(kPlayOnSeconds);
}

class Playthrough : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Playthrough, ASavedAndLoadedGamePlaysOnAsTheGameWithoutTheSave) {
    te::Log::SetEcho(false);

    Game b(GetParam());
    PlayToTheSavePoint(b);
    if (HasFatalFailure()) return;
    // The script met what it was written to meet.
    EXPECT_FALSE(b.searchResult.empty());
    EXPECT_FALSE(b.battleResult.empty());
    EXPECT_GE(b.battleAttacks, 1);
    const Digest atSave = b.State();
    // The runs part here: the next draws of the world's random source differ after the load.
    b.random.Seed(kAfterSaveSeed);
    PlayOn(b);
    if (HasFatalFailure()) return;
    const Digest playedOn = b.State();

    Game a(GetParam());
    PlayToTheSavePoint(a);
    if (HasFatalFailure()) return;
    // The same seed and the same taps make the same game.
    ExpectSame(atSave, a.State(), "before the save");
    const float playedAtSave = a.gdc->playedSecs;
    ASSERT_TRUE(a.SaveToSlot2());
    // The player plays a turn on from the save, the world moving with it, and then takes the
    // save back: everything must return to the moment of the save.
    ASSERT_TRUE(a.Develop());
    ASSERT_NE(a.State(), atSave) << "the turn after the save changed nothing";
    ASSERT_TRUE(a.LoadSlot2());
    ExpectSame(atSave, a.State(), "right after the load");
    // The play time is the saved one plus what the loading took.
    EXPECT_GE(a.gdc->playedSecs, playedAtSave);
    EXPECT_LT(a.gdc->playedSecs, playedAtSave + 5);
    a.random.Seed(kAfterSaveSeed);
    PlayOn(a);
    if (HasFatalFailure()) return;
    ExpectSame(playedOn, a.State(), "played on");
}

INSTANTIATE_TEST_SUITE_P(Worlds, Playthrough, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace playthrough
