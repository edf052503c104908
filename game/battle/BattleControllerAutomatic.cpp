// The battle automatic player: the enemy's turns of a player battle and both sides of a battle
// between two automatic gods.
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleDamage.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

namespace {
// Uses the runtime's generator only when the object is in a scene and one is registered. Otherwise
// all callers share one static generator seeded with 7, whose sequence carries on from call to
// call.
engine::IRandom& AutoRng(const engine::Behaviour& b) {
    static engine::SeededRandom fallback{7};
    if (b.scene() != nullptr)
        if (engine::IRandom* r = b.runtime().Get<engine::IRandom>()) return *r;
    return fallback;
}

// Passes no battle between two real gods comes near; only a broken god (no heart to lose and
// none to regain) could keep the loop going, and that must not hang the game.
constexpr int64_t kMaxAutomaticPasses = 10'000'000;
}  // namespace

// Arms a god that has no sword yet, looking in its own item list before the shared one, and
// returns true only if a sword was put on. A god already armed is left as it is, so repeated calls
// do not swap swords.
bool BattleController::AICheckAndEquip(GodData* gd) {
    if (gd == nullptr || gd->itemDataEquipWeapon != nullptr) return false;
    ItemList* items = gd->itemList ? gd->itemList : (gdc ? gdc->itemList : nullptr);
    if (items == nullptr || items->GetEquippableItemAmount(gd->god) <= 0) return false;
    gd->itemDataEquipWeapon = items->GetNextEquipItem(gd->god);
    if (gd->itemDataEquipWeapon == nullptr) return false;
    const std::string name = LogName(gd);
    const std::string s = LogSwordName(gd->itemDataEquipWeapon);
    const BilingualText equipped = FormatTexts("battle.equip", name, s);
    const std::string line = Txt(equipped.ja, equipped.en);
    if (playerBattle && bottomMsgWindowCtr) bottomMsgWindowCtr->AddShowText(line, 0);
    Log::Info(line);
    return true;
}

// Plays one automatic turn for actionGD and returns the share of a turn it used: 0.25 for a
// retreat, otherwise 1. The order of the checks sets the preference: an invader occupies blank
// region or ceases, an invaded god close to falling retreats, and if none of these applies the god
// attacks.
float BattleController::ProcessComputerTurn(GodData* actionGD, GodData* counterGD) {
    GodData* a = actionGD;
    GodData* c = counterGD;
    if (a == nullptr || c == nullptr) return 1;
    engine::IRandom& rng = AutoRng(*this);
    // GetAttackDamage already draws a factor from 0.9 to 1.1, so this second draw lets the
    // estimate stray between roughly 0.81 and 1.21 of the plain value. Both estimates come before
    // AICheckAndEquip, so a sword put on this turn does not count in them.
    const float r1 = rng.Range(0.9f, 1.1f);
    const int32_t mine = static_cast<int32_t>(r1 * static_cast<float>(BattleDamage::GetAttackDamage(
                                                       *a, *c, chronicalBattle, false, rng)));
    const float r2 = rng.Range(0.9f, 1.1f);
    const int32_t theirs =
        static_cast<int32_t>(r2 * static_cast<float>(BattleDamage::GetAttackDamage(
                                      *c, *a, chronicalBattle, false, rng)));

    if (a == godData1)
        SetDeltaSpeedGod1();
    else
        SetDeltaSpeedGod2();
    if (playerBattle && bottomMsgWindowCtr) bottomMsgWindowCtr->AddShowText("\n", 0);
    AICheckAndEquip(a);

    if (a == invadingGD) {
        // A pool of 1 is not worth a turn.
        if (blankRegionAmount > 1) {
            Occupy(a);
            return 1;
        }
        // With 101 in total, half is 50, so an invader holding 51 may stop; if its expected blow
        // is 20, the opponent's heart must also be above 60.
        const int32_t half =
            static_cast<int32_t>(static_cast<float>(GetTotalBattlingRegion()) * 0.5f);
        if (a->battlingRegionAmount > half && c->GetHeart() > 3 * mine) {
            Log::Info(fmt::format("■戦闘停止：領域獲得達成＋敵ハート高（敵ハート{} > {}）",
                                  c->GetHeart(), 3 * mine));
            CeaseBattle();
            return 1;
        }
        if (c->GetHeart() > 2 * mine && a->GetHeart() < 2 * theirs) {
            Log::Info("■戦闘停止：自ハート低＋敵ハート高");
            CeaseBattle();
            return 1;
        }
    }
    if (a == invadedGD) {
        const int32_t r = a->battlingRegionAmount;
        // Retreats when the heart is below two expected blows. For a blow of 10, a god holding 100
        // gives up 25, one holding 80 gives up 40, and one holding 40 gives up 39 and keeps 1.
        if (a->GetHeart() < static_cast<int32_t>(2.0f * static_cast<float>(theirs)) &&
            r >= theirs) {
            int32_t amount = r / 4;
            if (5 * theirs > r - 1)
                amount = r - 1;
            else if (5 * theirs > r / 2)
                amount = r / 2;
            RetreatAndRecover(a, amount, 0);
            return 0.25f;
        }
    }
    Attack(a, c);
    return 1;
}

void BattleController::ProcessEnemyTurn() {
    GodData* player = PlayerGodData();
    GodData* enemy = enemyGodData;
    if (enemy == nullptr) return;
    if (player != invadingGD && player != invadedGD)
        player = enemy == invadingGD ? invadedGD : invadingGD;
    const float x = ProcessComputerTurn(enemy, player);
    // A full turn puts the gauge back to 0, while a retreat, which returns 0.25, leaves it at 75.
    enemy->battleCount = static_cast<float>(static_cast<int32_t>((1.0f - x) * 100.0f));
}

void BattleController::ProcessAIBattle() {
    if (godData1 == nullptr || godData2 == nullptr) return;
    AICheckAndEquip(godData1);
    AICheckAndEquip(godData2);
    int64_t passes = 0;
    while (!endingBattle && battling) {
        GodData& g1 = *godData1;
        GodData& g2 = *godData2;
        const float s1 = static_cast<float>(g1.GetSpeed(false));
        const float s2 = static_cast<float>(g2.GetSpeed(false));
        // The mark to reach grows with both speeds. From counts of 0 and speeds of 30 and 20 it is
        // 500: god 1 passes it on pass 17 with 510 while god 2 stands at 340. A full turn then
        // takes 500 off, a retreat only 125.
        const float e = 10.0f * (s1 + s2);
        // Neither count rises while one god is already due. If both get there in the same pass,
        // god 1 acts first and god 2 waits with its count kept.
        if (g1.battleCount < e && g2.battleCount < e) {
            g1.battleCount += s1;
            g2.battleCount += s2;
        }
        if (g1.battleCount >= e) {
            const float f = ProcessComputerTurn(&g1, &g2);
            g1.battleCount -= static_cast<float>(static_cast<int32_t>(f * e));
        } else if (g2.battleCount >= e) {
            const float f = ProcessComputerTurn(&g2, &g1);
            g2.battleCount -= static_cast<float>(static_cast<int32_t>(f * e));
        }
        // A cease has already started the end; a heart at 0 must not start a second one.
        if (!endingBattle && (g1.GetHeart() == 0 || g2.GetHeart() == 0)) ProcessHeartZero();
        if (++passes >= kMaxAutomaticPasses && !endingBattle) {
            Log::Error("Automatic battle did not end; ceasing it");
            CeaseBattle();
        }
    }
}

}  // namespace talvenor::game
