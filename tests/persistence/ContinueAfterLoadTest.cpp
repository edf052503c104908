#include <fmt/format.h>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/flow/WorldAutoPlay.h"
#include "tests/persistence/PersistenceWorld.h"

namespace persistence {
namespace {

constexpr float kDt = 1.0f / 60.0f;

int64_t FramesOf(double minutes) {
    return static_cast<int64_t>(minutes * 60.0 * 60.0 + 0.5);
}

// One self-playing world over the shared store, stepped as the simulator steps it.
class AutoWorld {
  public:
    AutoWorld(te::IDeviceStore& store, const tg::GameContent& content, tg::GAME_LEVEL level,
              GOD player, uint64_t seed)
        : random_(seed) {
        runtime_.Provide<te::IRandom>(&random_);
        runtime_.Provide<te::IDeviceStore>(&store);
        runtime_.RegisterScene("main", [&](te::Scene& scene) {
            host_ = tg::BuildAutoPlayWorld(scene, content, level, player);
        });
        runtime_.LoadScene("main");
    }

    tg::WorldAutoPlay& host() { return *host_; }
    tg::GameDataController& gdc() { return *host_->world.gdc; }
    void Reseed(uint64_t seed) { random_.Seed(seed); }

    void Frames(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            ++frame_;
            runtime_.Frame(kDt, static_cast<double>(frame_) * static_cast<double>(kDt));
        }
    }

    // Between frames, with nothing half done that lives outside the saved game: no battle
    // announced, fought or being settled, no dialog, no range being chosen, and the player's
    // god busy with a command so that the world's time flows.
    bool Quiet() {
        const tg::BattleParts& b = host_->battle;
        if (gdc().currentGameMode != tg::GAME_MODE::MAIN || gdc().TimeFlowHalted()) return false;
        if (b.playerBC->battling || b.nonPlayerBC->battling || b.playerBC->addingHeart ||
            b.nonPlayerBC->addingHeart)
            return false;
        if (b.announcement->isOpen || b.battleEndMsgBox->isOpen ||
            b.battleEndMsgBox->obtainedOpen || b.retreatDialog->isOpen || b.ceaseDialog->isOpen)
            return false;
        for (tg::GodData* gd : gdc().GetGodDataList())
            if (gd->commandInProgress == COMMAND::BATTLE_CHOOSING ||
                gd->commandInProgress == COMMAND::EXPAND_CHOOSING)
                return false;
        return true;
    }

    // Quiet, with the player's god alive (a lost game is not played on), and at a moment the load
    // can take up exactly. The table's occupancy by year is not refreshed when a colonization
    // starts, while a load works it out from the rectangles, so the two must agree.
    bool QuietAndSettled() {
        if (!Quiet()) return false;
        if (gdc().playerGodData->commandInProgress == COMMAND::DEAD) return false;
        return OccupancyFollowsRectangles();
    }

  private:
    // Recomputes the occupancy and puts the stored one back, so that asking changes nothing.
    bool OccupancyFollowsRectangles() {
        tg::ChronologyTableController& ctc = *gdc().ctc;
        std::vector<std::vector<GOD>> stored;
        for (const tg::RegionData* rd : gdc().regionDataArray) {
            auto& years = stored.emplace_back();
            for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y)
                years.push_back(rd->GetGodAtYear(y));
        }
        const bool allOccupied = ctc.allRegionsOccupied;
        ctc.UpdateOccupyingGodByYear();
        bool same = ctc.allRegionsOccupied == allOccupied;
        for (size_t i = 0; i < stored.size(); ++i) {
            tg::RegionData* rd = gdc().regionDataArray[i];
            for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y) {
                const GOD before = stored[i][static_cast<size_t>(y - tg::kFirstYear)];
                same = same && rd->GetGodAtYear(y) == before;
                rd->SetGodAtYear(y, before);
            }
        }
        ctc.allRegionsOccupied = allOccupied;
        return same;
    }

    te::Runtime runtime_;
    te::SeededRandom random_;
    tg::WorldAutoPlay* host_ = nullptr;
    int64_t frame_ = 0;
};

using Summary = std::map<std::string, std::string>;

std::string Str(float v) {
    return fmt::format("{}", v);
}

std::string RectText(const tg::OccupiedRegionController& o) {
    return fmt::format("{} {} {}..{}", tg::ToName(o.occupiedRegionID), tg::ToName(o.occupingGod),
                       o.fromYear, o.toYear);
}

// The whole state of a world, one entry per field, so that a difference names its field.
Summary Summarize(tg::GameDataController& gdc) {
    Summary s;
    s["game.level"] = std::to_string(static_cast<int32_t>(gdc.gameLevel));
    s["game.playerGod"] = tg::ToName(gdc.playerGod);
    s["game.mode"] = std::to_string(static_cast<int32_t>(gdc.currentGameMode));
    s["game.playedSecs"] = Str(gdc.playedSecs);
    s["game.passedMainSceneSecs"] = Str(gdc.passedMainSceneSecs);
    s["game.secsUntilNewGodAppearance"] = Str(gdc.secsUntilNewGodAppearance);

    static const char* const kIntNames[] = {
        "originRegionID", "mainBGM", "heart", "gold", "economy", "territorialBattleOffense",
        "chronicalBattleOffense", "intellect", "speed", "enhancementStoneAmount",
        "commandInProgress", "previousCIP", "initialCommandParameterAmount",
        "goldToConsumeInThisCommand", "fromYear", "imageGod", "maxGold", "maxHeart",
        "maxTerritorialBattleOffense", "maxChronicalBattleOffense", "maxIntellect", "maxSpeed",
        "experience", "regionAmount",
        // stays set from its draw to its turn end, and still
        // speeds up a command begun meanwhile (the recovery
        // after a battle)
        "enhanceCommandSpeed", "enhancingTerrOfnAmount", "enhancingChrnOfnAmount",
        "enhancingIntAmount", "enhancingSpeedAmount"};
    static const char* const kFloatNames[] = {"secPassedFromLastIncome",
                                              "totalIncreasedParameterAmount",
                                              "totalSecsPassedInCommand",
                                              "secsLeftUntilNextCommand",
                                              "totalParameterIncreaseAmountPerCommand",
                                              "totalSecsPerCommand",
                                              "color.r",
                                              "color.g",
                                              "color.b"};
    const GameState saved = Capture(gdc);
    for (const auto& [god, g] : saved.gods) {
        const std::string p = "god." + tg::ToName(god) + ".";
        s[p + "label"] = g.label;
        s[p + "nameEnglish"] = g.nameEnglish;
        s[p + "enhancing"] = g.enhancing;
        for (size_t i = 0; i < g.ints.size() && i < std::size(kIntNames); ++i)
            s[p + kIntNames[i]] = std::to_string(g.ints[i]);
        for (size_t i = 0; i < g.floats.size() && i < std::size(kFloatNames); ++i)
            s[p + kFloatNames[i]] = Str(g.floats[i]);
    }
    // Derived values that play reads: they are not stored, so they must follow from what is.
    for (tg::GodData* g : gdc.GetGodDataList()) {
        const std::string p = "god." + tg::ToName(g->god) + ".";
        s[p + "expanding"] = g->expandingORCObject ? RectText(*g->expandingORCObject) : "";
        // A dead god keeps the titles it died with until something asks again; it never plays
        // them, and a load, like the start of main mode, works them out from its (empty)
        // territory.
        if (g->commandInProgress == COMMAND::DEAD) continue;
        std::string titles;
        for (tg::GOD_TITLE t : g->titles) titles += std::to_string(static_cast<int32_t>(t)) + " ";
        s[p + "titles"] = titles;
        s[p + "bonus"] =
            fmt::format("{} {} {} {}", g->bonusTerritorialBattleOffense,
                        g->bonusChronicalBattleOffense, g->bonusIntellect, g->bonusSpeed);
    }

    static const char* const kItemNames[] = {
        "durability", "maxDurability", "offense",        "defense",  "trick",
        "fromYear",   "toYear",        "originRegionID", "ownerGod", "proficiency"};
    for (const auto& [name, values] : saved.items)
        for (size_t i = 0; i < values.size() && i < std::size(kItemNames); ++i)
            s["item." + name + "." + kItemNames[i]] = std::to_string(values[i]);
    for (const auto& item : gdc.itemList->itemDataList)
        s["item." + item->name + ".recoverSec"] = Str(item->recoverSec);

    // In table order, not sorted: the order is what later merges and battles walk.
    const auto normal = gdc.ctc->GetAllNormalORCList();
    s["table.normal.count"] = std::to_string(normal.size());
    for (size_t i = 0; i < normal.size(); ++i)
        s[fmt::format("table.normal.{:03}", i)] = RectText(*normal[i]);
    const auto expanding = gdc.ctc->GetAllExpandingORCList();
    s["table.expanding.count"] = std::to_string(expanding.size());
    for (size_t i = 0; i < expanding.size(); ++i)
        s[fmt::format("table.expanding.{:03}", i)] = RectText(*expanding[i]);
    // The table's stored occupancy by year is what colonization and battle fields are found on.
    for (const tg::RegionData* rd : gdc.regionDataArray) {
        std::string years;
        for (int32_t y = tg::kFirstYear; y <= tg::kLastYear; ++y)
            years += std::to_string(static_cast<int32_t>(rd->GetGodAtYear(y))) + ",";
        s["table.byYear." + tg::ToName(rd->regionID)] = years;
    }
    s["table.allRegionsOccupied"] = std::to_string(gdc.ctc->allRegionsOccupied);
    return s;
}

void ExpectSame(const Summary& a, const Summary& b) {
    int shown = 0;
    for (const auto& [field, value] : a) {
        auto it = b.find(field);
        const std::string other = it == b.end() ? "<missing>" : it->second;
        if (other != value && ++shown <= 60)
            ADD_FAILURE() << field << ": played on " << value << ", loaded " << other;
    }
    for (const auto& [field, value] : b)
        if (!a.contains(field) && ++shown <= 60)
            ADD_FAILURE() << field << ": played on <missing>, loaded " << value;
}

struct Case {
    const char* name;
    tg::GAME_LEVEL level;
    GOD player;
    uint64_t seed;
    double warmupMinutes;
    double continueMinutes;
};

class ContinueAfterLoadTest : public ::testing::TestWithParam<Case> {
  protected:
    Scratch dir;
    te::StoreStatus status;
    std::unique_ptr<tp::SqliteDeviceStore> store =
        tp::SqliteDeviceStore::Open(dir.path() / "store.db", status);
    tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
};

TEST_P(ContinueAfterLoadTest, ASavedGamePlaysOnAsTheGameItWasSavedFrom) {
    const Case& c = GetParam();
    te::Log::SetEcho(false);
    ASSERT_TRUE(status.ok()) << status.message;

    AutoWorld a(*store, content, c.level, c.player, c.seed);
    a.Frames(FramesOf(c.warmupMinutes));
    int64_t waited = 0;
    while (!a.QuietAndSettled() && waited < FramesOf(3)) {
        a.Frames(1);
        ++waited;
    }
    ASSERT_TRUE(a.QuietAndSettled()) << "no quiet moment to save at";
    ASSERT_TRUE(a.gdc().SaveGameData());

    // The loaded world deals a new game of its own first, as a scene that starts does; the
    // load must replace all of it.
    AutoWorld b(*store, content, c.level, c.player, c.seed + 1000);
    b.Frames(1);
    ASSERT_TRUE(b.gdc().LoadGameData(c.player, false));
    ExpectSame(Summarize(a.gdc()), Summarize(b.gdc()));

    constexpr uint64_t kAfterSeed = 0x5EED;
    a.Reseed(kAfterSeed);
    b.Reseed(kAfterSeed);
    const int32_t battlesBefore = a.host().battles, loadedBattlesBefore = b.host().battles;
    a.Frames(FramesOf(c.continueMinutes));
    b.Frames(FramesOf(c.continueMinutes));
    const Summary playedOn = Summarize(a.gdc());
    ExpectSame(playedOn, Summarize(b.gdc()));
    // The world really moved on, through battles, and both fought the same number.
    EXPECT_EQ(a.host().battles - battlesBefore, b.host().battles - loadedBattlesBefore);
    EXPECT_GT(a.host().battles, battlesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ContinueAfterLoadTest,
    ::testing::Values(Case{"NormalHan", tg::GAME_LEVEL::NORMAL, GOD::HAN, 7, 3, 3},
                      Case{"EasyRomanEmpire", tg::GAME_LEVEL::EASY, GOD::ROMAN_EMP, 3, 4, 4},
                      Case{"HardYamato", tg::GAME_LEVEL::HARD, GOD::YAMATO, 11, 6, 5},
                      Case{"HardQinLong", tg::GAME_LEVEL::HARD, GOD::QIN, 21, 8, 6}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace persistence
