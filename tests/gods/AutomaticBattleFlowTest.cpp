// An automatic god's battle from its choice to the hand-over, through the real announcement and
// battle controllers: the field the automatic player builds is what the battle shrinks and what
// changes hands.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/TimeGaugeController.h"
#include "game/gods/AutomaticPlayer.h"
#include "game/world/ItemList.h"
#include "tests/gods/ColonizeWorld.h"

namespace talvenor::game::colonize_test {
namespace {

using R = REGION_ID;

TEST(AutomaticBattleFlow, TheAnnouncedFieldIsFoughtShrunkAndHandedOver) {
    // Ten seeds vary the course of the battle, and the checks below hold for any outcome, a win of
    // nothing included. The trace names the seed of a failing run, which is enough to repeat it.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        ColonizeWorld w(100);
        engine::SeededRandom draws(seed);
        w.h.runtime.Provide<engine::IRandom>(&draws);
        engine::Scene& s = w.h.scene();
        auto* items = s.AddBehaviour<ItemList>(s.CreateNode("items"));
        w.gdc->itemList = items;
        items->SetGameDataController(w.gdc);
        engine::Node* b = s.CreateNode("battle");
        // HAN acts on its own, so its battle runs in the second controller, the one built with
        // false.
        auto* pbc = s.AddBehaviour<BattleController>(s.CreateNode("playerBC", b), true);
        auto* npbc = s.AddBehaviour<BattleController>(s.CreateNode("nonPlayerBC", b), false);
        s.AddBehaviour<TimeGaugeController>(s.CreateNode("gauge", b));
        s.AddBehaviour<BattleBottomMsgWindowController>(s.CreateNode("log", b));
        auto* result = s.AddBehaviour<BattleEndMsgBox>(s.CreateNode("result", b));
        auto* announce = s.AddBehaviour<BattleStartedMsgBoxController>(s.CreateNode("announce", b));
        w.gdc->playerBC = pbc;
        w.gdc->nonPlayerBC = npbc;

        GodData* han = w.AddGod(GOD::HAN, 150, 100, 500);
        w.AddGod(GOD::QIN, 60, 100, 100);
        w.AddRect(GOD::HAN, R::GREECE, 0, 199);
        w.AddRect(GOD::QIN, R::MACEDONIA, 50, 150);
        // A rectangle outside the field, which has to come through the battle untouched; the last
        // check looks for it.
        w.AddRect(GOD::QIN, R::JAPAN_EAST, 0, 99);
        w.Start();

        // A weak neighbour: the automatic player keeps trying until the draws let it fight.
        bool started = false;
        for (int i = 0; i < 50 && !started; ++i) started = AutomaticPlayer(*han).AI_Battle();
        ASSERT_TRUE(started);
        ASSERT_TRUE(npbc->battling);
        // The field is QIN's whole rectangle beside HAN, before the battle shrinks it.
        ASSERT_EQ(ColonizeWorld::Spans(han->GetBattlingORCs()),
                  (std::vector<Span>{{R::MACEDONIA, 50, 150}}));

        // Confirming the announcement sets the battle going, and 1.6 seconds of scene time have to
        // bring it to its result box.
        announce->OnButtonOK();
        w.h.Seconds(1.6);
        ASSERT_TRUE(result->isOpen);
        // Read before the result is confirmed, since confirming ends the battle and empties the
        // list of battling rectangles.
        const int32_t won = han->battlingRegionAmount;
        result->OnButtonBattleResultOK();
        EXPECT_FALSE(npbc->battling);
        EXPECT_TRUE(han->GetBattlingORCs().empty());

        // MACEDONIA stays covered exactly once between the two gods; what HAN took is next to it.
        std::vector<GOD> holder(101, GOD::NONE);
        for (GOD g : {GOD::HAN, GOD::QIN})
            for (const OccupiedRegionController* o : w.gdc->GetNormalORCList(g)) {
                if (o->occupiedRegionID != R::MACEDONIA) continue;
                for (int32_t y = o->fromYear; y <= o->toYear; ++y) {
                    ASSERT_TRUE(y >= 50 && y <= 150) << y;
                    // NONE means that no rectangle has claimed the year yet, so an overlap between
                    // the two gods, or within one, fails here. Index 0 is year 50 and index 100 is
                    // year 150.
                    ASSERT_EQ(holder[static_cast<size_t>(y - 50)], GOD::NONE) << "twice: " << y;
                    holder[static_cast<size_t>(y - 50)] = g;
                }
            }
        for (GOD g : holder) EXPECT_NE(g, GOD::NONE);
        const auto taken = std::count(holder.begin(), holder.end(), GOD::HAN);
        // Compares only whether something was won with whether something was taken: a result of 0
        // must leave HAN without a single year in MACEDONIA.
        EXPECT_EQ(taken > 0, won > 0) << "won " << won << ", took " << taken << " years";
        EXPECT_EQ(w.Territory(GOD::QIN).back(), (Span{R::JAPAN_EAST, 0, 99}));
    }
}

}  // namespace
}  // namespace talvenor::game::colonize_test
