/*
 * Builds the real main scene over a SQLite store in a scratch folder and gives tests the means to
 * save it, build it again and compare the two. `PersistenceTest` owns the services and the scene,
 * `SetUpRunningGame` fills the scene with varied state, and `Capture` copies that state into a
 * comparable `GameState`. A round trip saves, captures, calls `Reopen`, loads and captures again.
 * `Reopen` replaces the scene, so pointers to gods, items or the controller must be fetched anew
 * after it. `FailingStore` wraps a store to make chosen writes and file deletions fail.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/services/IDeviceStore.h"
#include "engine/services/ITransferFile.h"
#include "game/flow/WorldBuilder.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ItemList.h"
#include "game/world/MainSceneFlow.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "platform/store/SqliteDeviceStore.h"
#include "platform/store/TransferFile.h"
#include "tests/harness/Harness.h"
#include "tests/harness/ScratchDir.h"

namespace persistence {

namespace tg = talvenor::game;
namespace te = talvenor::engine;
namespace tp = talvenor::platform;
using tg::COMMAND;
using tg::GOD;

using Scratch = talvenor::testing::ScratchDir;

// Counts the switches to main mode a load asks for.
class CountingFlow : public tg::MainSceneFlow {
  public:
    bool ACommandButtonIsShowing() const override { return false; }
    // Only counts and leaves the game mode alone, so a test can tell a load that asked for main
    // mode from one that did not.
    void StartMainMode() override { ++starts; }
    // Belongs to the fixture's `flow`, so it keeps counting across `Reopen`; compare it with an
    // earlier value where a test loads more than once.
    int starts = 0;
};

// Every saved field of the running game, read straight off the scene's objects.
struct GodState {
    // `enhancing` is the item's name, empty when there is none. A pointer would differ in every
    // newly built scene.
    std::string label, nameEnglish, nameJapanese, enhancing;
    // The positions are those `Capture` fills in, and tests use them by number: 4 is the economy,
    // 11 the previous command, 23 the region amount. Add new values at the end or adjust those
    // tests.
    std::vector<int32_t> ints;
    std::vector<float> floats;
    // Compares floats exactly, without tolerance: a stored float must come back as the same value.
    bool operator==(const GodState&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// `GodState`. Without it a failed comparison would not print readable values.
inline void PrintTo(const GodState& g, std::ostream* os) {
    *os << g.label << " ints";
    for (int32_t v : g.ints) *os << ' ' << v;
    *os << " floats";
    for (float v : g.floats) *os << ' ' << v;
    *os << " enhancing " << g.enhancing;
}

using Rect = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Gods and items are keyed by god and name, and the rectangles are sorted, so the order of the
// scene's lists does not matter. `clearedGods` and `tutorials` keep their order, which is
// therefore part of the comparison.
struct GameState {
    int32_t gameLevel = 0, playerGod = 0;
    float playedSecs = 0, passedMainSceneSecs = 0, secsUntilNewGodAppearance = 0;
    std::map<GOD, GodState> gods;
    std::map<std::string, std::vector<int32_t>> items;
    std::map<std::string, float> recoverSecs;
    std::vector<Rect> normal, expanding;
    std::vector<int32_t> clearedGods, tutorials;
    int32_t orbs = 0, lastAutoSavedGod = 0;
    std::string networkID;
    bool operator==(const GameState&) const = default;
};

// Region, god, first year and last year, in that order; tests take them apart by position. As a
// tuple of integers the result can be sorted and compared without the scene object.
inline Rect RectOf(const tg::OccupiedRegionController& o) {
    return {static_cast<int32_t>(o.occupiedRegionID), static_cast<int32_t>(o.occupingGod),
            o.fromYear, o.toYear};
}

// Reads through `gdc`, its item list and its chronology table, so all three must belong to the
// current scene. The result holds copies only and stays valid after `Reopen`.
inline GameState Capture(tg::GameDataController& gdc) {
    GameState s;
    s.gameLevel = static_cast<int32_t>(gdc.gameLevel);
    s.playerGod = static_cast<int32_t>(gdc.playerGod);
    s.playedSecs = gdc.playedSecs;
    s.passedMainSceneSecs = gdc.passedMainSceneSecs;
    s.secsUntilNewGodAppearance = gdc.secsUntilNewGodAppearance;
    for (tg::GodData* g : gdc.GetGodDataList()) {
        GodState& gs = s.gods[g->god];
        // The label is the node's name, not the god's: a created god's node is renamed, and that
        // name has to survive a save too.
        gs.label = g->node()->name();
        gs.nameEnglish = g->nameEnglish;
        gs.nameJapanese = g->nameJapanese;
        gs.enhancing = g->enhancingItemData ? g->enhancingItemData->name : "";
        // Enums and the speed flag are turned into integers so that one list can hold everything.
        gs.ints = {static_cast<int32_t>(g->originRegionID),
                   static_cast<int32_t>(g->mainBGM),
                   g->heart,
                   g->gold,
                   g->economy,
                   g->territorialBattleOffense,
                   g->chronicalBattleOffense,
                   g->intellect,
                   g->speed,
                   g->enhancementStoneAmount,
                   static_cast<int32_t>(g->commandInProgress),
                   static_cast<int32_t>(g->previousCIP),
                   g->initialCommandParameterAmount,
                   g->goldToConsumeInThisCommand,
                   g->fromYear,
                   static_cast<int32_t>(g->imageGod),
                   g->maxGold,
                   g->maxHeart,
                   g->maxTerritorialBattleOffense,
                   g->maxChronicalBattleOffense,
                   g->maxIntellect,
                   g->maxSpeed,
                   g->experience,
                   g->regionAmount,
                   g->enhanceCommandSpeed ? 1 : 0,
                   g->enhancingParametersData.enhancingTerrOfnAmount,
                   g->enhancingParametersData.enhancingChrnOfnAmount,
                   g->enhancingParametersData.enhancingIntAmount,
                   g->enhancingParametersData.enhancingSpeedAmount};
        gs.floats = {g->secPassedFromLastIncome,
                     g->totalIncreasedParameterAmount,
                     g->totalSecsPassedInCommand,
                     g->secsLeftUntilNextCommand,
                     g->totalParameterIncreaseAmountPerCommand,
                     g->totalSecsPerCommand,
                     g->color.r,
                     g->color.g,
                     g->color.b};
        // Collected from the gods first; the table's own list is compared with it below.
        if (g->expandingORCObject) s.expanding.push_back(RectOf(*g->expandingORCObject));
    }
    // Keyed by name, so item names must be unique; a second item of the same name would replace
    // the first.
    for (const auto& item : gdc.itemList->itemDataList)
        s.recoverSecs[item->name] = item->recoverSec;
    // The ten values and their order match the stored item list, but they are read from the item
    // directly. An error in the record code therefore cannot hide itself by appearing on both
    // sides.
    for (const auto& item : gdc.itemList->itemDataList)
        s.items[item->name] = {item->durability,
                               item->maxDurability,
                               static_cast<int32_t>(item->offense),
                               static_cast<int32_t>(item->defense),
                               static_cast<int32_t>(item->trick),
                               item->fromYear,
                               item->toYear,
                               static_cast<int32_t>(item->originRegionID),
                               static_cast<int32_t>(item->ownerGod),
                               item->proficiency};
    for (tg::OccupiedRegionController* o : gdc.ctc->GetAllNormalORCList())
        s.normal.push_back(RectOf(*o));
    // Loading may create the rectangles in another order than the one in which they were first
    // placed.
    std::sort(s.normal.begin(), s.normal.end());
    std::vector<Rect> onTable;
    for (tg::OccupiedRegionController* o : gdc.ctc->GetAllExpandingORCList())
        onTable.push_back(RectOf(*o));
    std::sort(onTable.begin(), onTable.end());
    // Both lists have to be sorted before they are compared. If a god points at a rectangle that
    // the table lacks, the extra entry below gives two rectangles instead of one, and a test
    // expecting one fails.
    std::sort(s.expanding.begin(), s.expanding.end());
    // A growing rectangle must be both on the table and its god's.
    if (onTable != s.expanding) s.expanding.push_back({-1, -1, -1, -1});
    for (GOD g : gdc.clearedGodList) s.clearedGods.push_back(static_cast<int32_t>(g));
    for (tg::TUTORIAL t : gdc.tutorialsShownList) s.tutorials.push_back(static_cast<int32_t>(t));
    s.orbs = gdc.orbAmount;
    s.lastAutoSavedGod = static_cast<int32_t>(gdc.lastAutoSavedGod);
    s.networkID = gdc.playerNetworkID;
    return s;
}

// Forwards to a real store and refuses every write after the first `writesLeft`, as a disk
// that fills up or a folder that turns read-only would; with `refuseDeletes`, deletions too.
class FailingStore final : public te::IDeviceStore {
  public:
    // Keeps a reference only, so the wrapped store must outlive this one.
    explicit FailingStore(te::IDeviceStore& inner) : inner_(inner) {}
    // The default is about a billion, in effect no limit.
    int writesLeft = 1 << 30;
    bool refuseDeletes = false;

    bool Write(std::string_view f, std::string_view t, const te::StoreValue& v) override {
        // Tests the value before lowering it: with 2, the first two writes pass and the third and
        // later ones are refused. A write that the inner store itself rejects uses up one as well.
        if (writesLeft-- <= 0) return false;
        return inner_.Write(f, t, v);
    }
    std::optional<te::StoreValue> Read(std::string_view f, std::string_view t,
                                       te::StoreType e) override {
        return inner_.Read(f, t, e);
    }
    std::optional<te::StoreType> TypeOfValue(std::string_view f, std::string_view t) override {
        return inner_.TypeOfValue(f, t);
    }
    bool FileExists(std::string_view f) override { return inner_.FileExists(f); }
    bool TagExists(std::string_view f, std::string_view t) override {
        return inner_.TagExists(f, t);
    }
    // When deletions are refused the inner store is not asked at all, so the file stays as it was.
    bool DeleteFile(std::string_view f) override { return !refuseDeletes && inner_.DeleteFile(f); }
    // `refuseDeletes` holds back whole files only; single tags can still be deleted.
    bool DeleteTag(std::string_view f, std::string_view t) override {
        return inner_.DeleteTag(f, t);
    }
    // A copy does not count towards `writesLeft`.
    bool CopyFile(std::string_view a, std::string_view b) override { return inner_.CopyFile(a, b); }
    std::vector<std::string> ListFiles(std::string_view p) override { return inner_.ListFiles(p); }
    // Transactions are passed through untouched. A refused write does not end an open one, so the
    // caller still has to commit or roll back.
    bool BeginTransaction() override { return inner_.BeginTransaction(); }
    bool CommitTransaction() override { return inner_.CommitTransaction(); }
    bool RollbackTransaction() override { return inner_.RollbackTransaction(); }
    int TransactionDepth() const override { return inner_.TransactionDepth(); }

  private:
    te::IDeviceStore& inner_;
};

// The real main scene from the content, over a SQLite device store and a transfer file in a
// scratch folder. `Reopen` builds the scene again, as the next start of the main scene would.
class PersistenceTest : public ::testing::Test {
  protected:
    // The services outlive the harness: the scene saves the settings when it goes.
    Scratch dir;
    // Members are destroyed in reverse order: the harness goes before the store, and the store
    // before the folder that holds its database.
    std::unique_ptr<tp::SqliteDeviceStore> store;
    tp::TransferFile transfer;
    talvenor::testing::Harness h;
    // Loaded once for each test and used for every build of the scene, so a reopened scene starts
    // from the same content.
    tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    // Filled again by the scene callback on each build; the pointers in it belong to the latest
    // scene.
    tg::WorldParts parts;
    tg::GameDataController* gdc = nullptr;
    CountingFlow flow;

    void SetUp() override {
        store = OpenStore(dir.path() / "store.db");
        // The services have to be in place before `Reopen` builds the scene, which reads its
        // settings from the store.
        h.runtime.Provide<te::IDeviceStore>(store.get());
        h.runtime.Provide<te::ITransferFile>(&transfer);
        h.runtime.RegisterScene("Main",
                                [this](te::Scene& s) { parts = tg::BuildWorld(s, content); });
        Reopen();
    }

    static std::unique_ptr<tp::SqliteDeviceStore> OpenStore(const std::filesystem::path& path) {
        te::StoreStatus status;
        auto s = tp::SqliteDeviceStore::Open(path, status);
        // Does not stop the test: a failed open is recorded and the result is returned as it is.
        EXPECT_TRUE(status.ok()) << status.message;
        return s;
    }

    void Reopen() {
        h.runtime.LoadScene("Main");
        // Lets the new scene start up before its controller is used.
        h.Frames(2);
        gdc = parts.gdc;
        // The flow and the transfer folder are set on the controller, and each build makes a new
        // one, so both must be set every time.
        gdc->msc = &flow;
        gdc->transferFolder = dir.path();
    }

    tg::GodData* God(GOD g) const { return gdc->GetGodData(g); }

    // Sets the three fields together because they must agree: the god, its data in this scene, and
    // main mode, without which saving the settings does not record the player. It does not set up
    // a new game.
    void Play(GOD player) {
        gdc->playerGod = player;
        gdc->playerGodData = God(player);
        gdc->currentGameMode = tg::GAME_MODE::MAIN;
    }

    // Takes the first match in list order, or null when there is none. The item still belongs to
    // the list. With the same content, the call finds the corresponding item in a reopened scene.
    tg::ItemData* FirstItemOf(tg::ITEM_TYPE type) const {
        for (const auto& item : gdc->itemList->itemDataList)
            if (item->itemType == type) return item.get();
        return nullptr;
    }

    // A blank run of years in some column next to nobody, for new territory.
    std::tuple<tg::REGION_ID, int32_t, int32_t> BlankRun(int32_t years) const {
        // Brings the yearly owners up to date first, since the search below reads those rather
        // than the rectangles.
        gdc->ctc->UpdateOccupyingGodByYear();
        for (tg::RegionData* rd : gdc->regionDataArray) {
            // Starts at zero for each region, so a run cannot continue from one column into the
            // next.
            int32_t run = 0;
            for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y) {
                // An occupied year sets the count back to zero. `years` must be at least 1.
                run = rd->GetGodAtYear(y) == GOD::NONE ? run + 1 : 0;
                // Both ends are included: for 30 years ending at y = -71 the run starts at -71 -
                // 30 + 1 = -100.
                if (run == years) return {rd->regionID, y - years + 1, y};
            }
        }
        // The test carries on after this, so a region of NONE is still returned.
        ADD_FAILURE() << "no blank run of " << years << " years";
        return {tg::REGION_ID::NONE, 0, 0};
    }

    // A game well under way: a god colonizing sped up, one enhancing a sword, one raising its
    // parameters, swords part way through their repair, one god dead, one created.
    void SetUpRunningGame() {
        Play(GOD::HAN);
        gdc->gameLevel = tg::GAME_LEVEL::HARD;
        // These fractions are exact in binary, so they can be compared for equality after a save
        // and load.
        gdc->playedSecs = 3725.5f;
        gdc->passedMainSceneSecs = 1200.25f;
        gdc->secsUntilNewGodAppearance = 88.5f;
        gdc->clearedGodList = {GOD::ROMAN_EMP, GOD::QIN};
        gdc->tutorialsShownList = {tg::TUTORIAL::WELCOME, tg::TUTORIAL::SWORD};
        gdc->orbAmount = 7;
        gdc->playerNetworkID = "ABCDE12345";

        tg::GodData* han = God(GOD::HAN);
        han->gold = 432;
        han->economy = 321;
        han->experience = 55;
        han->secPassedFromLastIncome = 0.375f;

        // A colonization in progress.
        tg::GodData* rome = God(GOD::ROMAN_EMP);
        rome->gold = 500;
        rome->goldToConsumeInThisCommand = 100;
        auto strips = rome->CreateOccupiedRegionsToChooseFrom();
        EXPECT_FALSE(strips.empty());
        // The expectation above does not stop the test, so an empty list must be kept from
        // reaching `front()`.
        if (!strips.empty()) rome->Colonize(*strips.front());
        // Only after `Colonize`, because the strip handed to it is one of these candidates.
        gdc->ctc->DestroyAllORToChooseFrom();
        EXPECT_EQ(rome->commandInProgress, COMMAND::COLONIZE);
        // Set after the command has started, so that a known value replaces the time it was given.
        rome->secsLeftUntilNextCommand = 17.25f;
        rome->enhanceCommandSpeed = true;

        // A sword enhancement under way.
        tg::GodData* athens = God(GOD::ATHENS);
        tg::ItemData* sword = FirstItemOf(tg::ITEM_TYPE::WEAPON);
        EXPECT_NE(sword, nullptr);
        sword->ownerGod = GOD::ATHENS;
        sword->durability = 2;
        sword->proficiency = 321;
        // One grade below S, so that completing the enhancement after a load has a visible effect.
        sword->offense = tg::GRADE::A;
        // The god points at the item while the item names the god as its owner; a load has to
        // restore both sides.
        athens->enhancingItemData = sword;
        athens->commandInProgress = COMMAND::ENH_WPN_OFN;
        athens->secsLeftUntilNextCommand = 12.5f;
        athens->totalSecsPerCommand = 30;
        sword->recoverSec = 3.25f;
        tg::ItemData* another = gdc->itemList->itemDataList.back().get();
        another->durability = 0;
        another->recoverSec = 7.5f;

        // A parameter enhancement under way: what it adds is paid for and comes at the end.
        tg::GodData* qin = God(GOD::QIN);
        qin->commandInProgress = COMMAND::ENH_PARAMETER;
        // The last four values are the increases of territorial offense, chronicle offense,
        // intellect and speed: 3, 0, 2 and 1. The zero lets a test check that a parameter nobody
        // paid for stays as it is.
        qin->enhancingParametersData = {300, 1, 3, 0, 2, 1};
        qin->secsLeftUntilNextCommand = 6.5f;
        qin->totalSecsPerCommand = 20;

        // A dead god.
        God(GOD::CARTHAGE)->SetToDead();

        // A created god on blank years.
        tg::GodData* created = God(GOD::NEWGOD_2);
        created->commandInProgress = COMMAND::NONE;
        created->nameEnglish = "Avalon";
        created->nameJapanese = "アヴァロン";
        // Saved separately from the two names, so it is set here as well.
        created->node()->SetName("Avalon");
        // Differs from the god itself, so a load that falls back to the god's own image is
        // noticed.
        created->imageGod = GOD::CARTHAGE;
        created->color = {0.25f, 0.5f, 0.75f, 1};
        created->heart = 40;
        // Searched for rather than fixed, because the free years depend on the content.
        const auto [rid, from, to] = BlankRun(30);
        created->CreateNewORObject(rid, from, to);

        h.Frames(1);
        // Counts the regions after the new territory exists; otherwise the captured amounts would
        // not match the table.
        for (tg::GodData* g : gdc->GetGodDataList()) g->UpdateRegionAmount();
    }
};

}  // namespace persistence
