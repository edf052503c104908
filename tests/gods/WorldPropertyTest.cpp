// Many seeded worlds play themselves: automatic gods colonize and fight, every announced battle is
// settled with a random share, and after every frame the table must stay consistent.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "game/gods/GodData.h"
#include "tests/gods/ColonizeWorld.h"

namespace talvenor::game::colonize_test {
namespace {

using R = REGION_ID;

// Open settles nothing itself. It notes the two gods and the kind of battle, and raises the
// controller's flag. A non-null invading then tells PlayOneWorld, once the frame is over, that a
// battle is waiting.
class SettlingAnnouncement : public engine::Behaviour, public BattleAnnouncement {
  public:
    BattleFlow* controller = nullptr;
    GodData* invading = nullptr;
    GodData* invaded = nullptr;
    bool territorial = false;
    void Open(GodData& invading_gd, GodData& invaded_gd, bool terr_battle) override {
        invading = &invading_gd;
        invaded = &invaded_gd;
        territorial = terr_battle;
        controller->battling = true;
    }
};

// Sums of what happened in play, so that the test can tell a quiet world from a busy one.
struct Counts {
    int colonizations = 0;
    int transfers = 0;
};

// Works out the holder of each year from the rectangles themselves and compares it with the stored
// lists, then does the same for each god's region amount. FAIL and ASSERT leave only this
// function, so a caller must look at HasFatalFailure before it plays on.
void CheckTable(ColonizeWorld& w, const char* when) {
    SCOPED_TRACE(when);
    std::vector<OccupiedRegionController*> held;
    for (auto* orc : w.h.scene().FindBehaviours<OccupiedRegionController>())
        if (orc->IsNormalGodORC() || (orc->IsExpandingObject() && !orc->destroying))
            held.push_back(orc);
    for (size_t i = 0; i < held.size(); ++i)
        for (size_t j = i + 1; j < held.size(); ++j)
            if (held[i]->occupiedRegionID == held[j]->occupiedRegionID &&
                held[i]->OverlapInYears(*held[j]))
                FAIL() << held[i]->label() << " overlaps " << held[j]->label();

    // Rectangles do not overlap, so painting them in any order gives each year's one holder.
    std::vector<std::array<GOD, kYearCount>> expected(kRegionColumnCount);
    // Years that no rectangle covers stay NONE, so a stale holder left in a blank year is caught
    // too. Region IDs count from 1, hence the index less one.
    for (auto& column : expected) column.fill(GOD::NONE);
    for (const OccupiedRegionController* o : held)
        for (int32_t y = o->fromYear; y <= o->toYear; ++y)
            expected[static_cast<size_t>(o->occupiedRegionID) - 1]
                    [static_cast<size_t>(YearToIndex(y))] = o->occupingGod;
    w.Refresh();
    for (R rid = R::NORTH_AFRICA_COAST; rid != R::NONE; rid = GetRegionIDInRight(rid))
        ASSERT_TRUE(w.Column(rid)->occupyingGodByYearList == expected[static_cast<size_t>(rid) - 1])
            << ToName(rid);

    // The span is toYear less fromYear, not the count of years held: breadth 25 from year 0 to 10
    // gives 250, which is an amount of 2.
    for (GodData* gd : w.gdc->GetGodDataList()) {
        int64_t sum = 0;
        for (const OccupiedRegionController* o : w.gdc->GetNormalORCList(gd->god))
            sum += static_cast<int64_t>(w.Column(o->occupiedRegionID)->breadth) *
                   (o->toYear - o->fromYear);
        int32_t amount = static_cast<int32_t>(sum / 100);
        // A small territory still counts: breadth 10 over 5 years sums to 50, which divides to 0
        // and is raised to 1. A sum of 0 stays 0.
        if (sum > 0 && amount == 0) amount = 1;
        ASSERT_EQ(gd->regionAmount, amount) << ToName(gd->god);
    }
}

// One seed feeds both the layout drawn here and the draws the game makes through IRandom. An added
// or moved uniform call changes the rest of the layout for that seed.
Counts PlayOneWorld(uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&rng](int32_t a, int32_t b) {
        return std::uniform_int_distribution<int32_t>(a, b)(rng);
    };
    ColonizeWorld w(25);
    engine::SeededRandom draws(seed);
    w.h.runtime.Provide<engine::IRandom>(&draws);
    for (RegionData* rd : w.gdc->regionDataArray) rd->breadth = uniform(10, 60);

    const GOD kinds[] = {GOD::HAN, GOD::QIN, GOD::ATHENS, GOD::CARTHAGE, GOD::GUPTA, GOD::SILLA};
    std::vector<GodData*> gods;
    // The player's god is not put in gods, so its commands are not counted. Its column is also
    // where the filling loop below stops, which keeps other rectangles off it.
    w.AddPlayer(GOD::YAMATO);
    w.AddRect(GOD::YAMATO, R::JAPAN_EAST, -500, 500);
    for (GOD g : kinds) {
        GodData* gd = w.AddGod(g, uniform(20, 150), uniform(40, 150), uniform(0, 600));
        gd->chronicalBattleOffense = uniform(20, 125);
        gd->territorialBattleOffense = uniform(20, 125);
        gd->enhancementStoneAmount = uniform(0, 3);
        gods.push_back(gd);
    }
    // Each column is cut into runs that belong to a random god or stay blank.
    for (R rid = R::NORTH_AFRICA_COAST; rid != R::JAPAN_EAST; rid = GetRegionIDInRight(rid)) {
        int32_t y = kFirstYear + uniform(0, 100);
        while (y <= kLastYear) {
            const int32_t to = std::min(kLastYear, y + uniform(0, 150));
            if (uniform(0, 2) > 0) w.AddRect(kinds[uniform(0, 5)], rid, y, to);
            // The next run starts at least one year after the last, so runs in a column never
            // overlap, though with a draw of 0 they touch.
            y = to + 1 + uniform(0, 120);
        }
    }
    auto* settle =
        w.h.scene().AddBehaviour<SettlingAnnouncement>(w.h.scene().CreateNode("announcement"));
    // Needed before the first frame, because Open writes through this pointer.
    settle->controller = &w.nonPlayerBC;
    w.Start();
    w.gdc->gameLevel = static_cast<GAME_LEVEL>(uniform(1, 3));
    w.gdc->passedMainSceneSecs = 100;
    w.h.SetFrameSeconds(0.5f);
    CheckTable(w, "start");

    Counts counts;
    for (int frame = 0; frame < 300; ++frame) {
        // Commands are compared across a whole frame, so a colonization that ends and begins again
        // within one frame shows no change.
        std::vector<COMMAND> before;
        for (GodData* gd : gods) before.push_back(gd->commandInProgress);
        w.h.Frames(1);
        bool changed = false;
        for (size_t i = 0; i < gods.size(); ++i) {
            const bool was = before[i] == COMMAND::COLONIZE;
            const bool is = gods[i]->commandInProgress == COMMAND::COLONIZE;
            if (was && !is) ++counts.colonizations;
            changed = changed || was != is;
        }
        if (changed) {
            CheckTable(w, "after a colonization began or ended");
            // ASSERT cannot be used here, since this function returns a value. The failure is
            // passed up by returning early.
            if (::testing::Test::HasFatalFailure()) return counts;
        }

        if (settle->invading != nullptr) {
            GodData& invader = *settle->invading;
            GodData& invaded = *settle->invaded;
            const int32_t total = invader.GetInvadingRegionAmount();
            invader.battlingRegionAmount = uniform(0, total);
            // The second share is drawn from what the first leaves, so together they never exceed
            // the total: of 100, an invader with 70 leaves 0 to 30. Either may be 0.
            invaded.battlingRegionAmount = uniform(0, total - invader.battlingRegionAmount);
            invader.ResizeBattlingOR(total, !settle->territorial, invaded);
            invader.SubtractAndMergeBattleRegions(invaded);
            w.ctc->UpdateOccupyingGodByYear();
            // Without this reset the same battle would be settled again on the next frame.
            settle->invading = settle->invaded = nullptr;
            w.nonPlayerBC.battling = false;
            ++counts.transfers;
            EXPECT_TRUE(invader.GetBattlingORCs().empty());
            CheckTable(w, "after a transfer");
            if (::testing::Test::HasFatalFailure()) return counts;
        }
    }
    return counts;
}

TEST(WorldProperty, ColonizationsAndTransfersKeepTheTableConsistent) {
    Counts total;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const Counts c = PlayOneWorld(seed);
        // Stops at the first world that breaks, with its seed in the trace.
        ASSERT_FALSE(HasFatalFailure());
        total.colonizations += c.colonizations;
        total.transfers += c.transfers;
    }
    // The worlds did play: both kinds of change happened many times.
    EXPECT_GT(total.colonizations, 50);
    EXPECT_GT(total.transfers, 20);
    std::printf("colonizations %d, transfers %d\n", total.colonizations, total.transfers);
}

}  // namespace
}  // namespace talvenor::game::colonize_test
