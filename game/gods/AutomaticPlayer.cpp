/*
 * Picks and starts one command for an idle god by weighing its gold, heart, economy and room to
 * grow against random draws. ProcessAITurn is a ladder read from top to bottom: wait out a battle,
 * rest, search for gold, colonize, fight, raise heart, and finally search or develop. The first
 * rung that acts ends the turn. The AI_ methods settle details such as the gold, the strip or the
 * opponent, then hand over to the functions in commands. All draws come from one random source, so
 * adding, dropping or reordering one shifts those after it.
 */
#include "game/gods/AutomaticPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/gods/BattleAnnouncement.h"
#include "game/gods/GodCommands.h"
#include "game/gods/GodData.h"
#include "game/world/BattleFlow.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace talvenor::game {

using engine::Log;

namespace {

// Marks a kind of battle that is not possible. Even after the 45 points AI_Battle can take off, it
// stays far above the highest limit drawn there.
constexpr int32_t kNoScore = 9999;
constexpr float kBattleAfterSecs = 60.0f;

bool Fighting(const BattleFlow* bc) {
    return bc != nullptr && bc->battling;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

int32_t AutomaticPlayer::GoldForDevelopOrHeart(int32_t gold) {
    // Below 250 the answer is 50 even for a god holding less, so callers check the purse first;
    // ProcessAITurn asks for 50 gold before raising heart or developing. As an example, 499 gold
    // still gives 100.
    if (gold >= 500) return 200;
    if (gold >= 250) return 100;
    return 50;
}

int32_t AutomaticPlayer::GoldForColonize(int32_t gold) {
    // From 50 gold up, the amount never exceeds what is held: 199 gives 100 and 200 gives 200.
    if (gold >= 200) return 200;
    if (gold >= 100) return 100;
    return 50;
}

int32_t AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL level, bool colonization) {
    // The bound is compared with a draw from 0 to 99, so it reads as a percentage; 100 means a
    // held stone is always used.
    switch (level) {
        case GAME_LEVEL::EASY:
            return colonization ? 20 : 10;
        case GAME_LEVEL::HARD:
            return colonization ? 100 : 30;
        default:
            return colonization ? 50 : 20;
    }
}

ColonizedRange AutomaticPlayer::TrimStrip(REGION_ID rid, int32_t F, int32_t T, int32_t a,
                                          bool anchorAtEnd) {
    const YearRange range = PlaceColonizeRange(F, T, a, anchorAtEnd ? T : F);
    return {rid, range.fromYear, range.toYear};
}

// ---------------------------------------------------------------------------------------------
// Draws

int32_t AutomaticPlayer::R100() {
    return god_.runtime().Get<engine::IRandom>()->Range(0, 99);
}

bool AutomaticPlayer::DrawSpeedUp(bool colonization) {
    if (god_.enhancementStoneAmount < 1) return false;
    const GAME_LEVEL level = god_.gdc != nullptr ? god_.gdc->gameLevel : GAME_LEVEL::NORMAL;
    return R100() < SpeedUpThreshold(level, colonization);
}

// ---------------------------------------------------------------------------------------------
// The turn

void AutomaticPlayer::ProcessAITurn() {
    GameDataController* gdc = god_.gdc;
    if (gdc == nullptr) return;
    if (Fighting(gdc->playerBC) || Fighting(gdc->nonPlayerBC)) return;
    engine::IRandom& random = *god_.runtime().Get<engine::IRandom>();

    // A pause after every real command, except on HARD.
    if (gdc->gameLevel != GAME_LEVEL::HARD && god_.previousCIP != COMMAND::NONE &&
        god_.previousCIP != COMMAND::REST) {
        int32_t secs = 0;
        if (gdc->gameLevel == GAME_LEVEL::EASY) secs = random.Range(0, 29);
        if (gdc->gameLevel == GAME_LEVEL::NORMAL) secs = random.Range(0, 14);
        // The rest is started by writing the command fields directly, so the elapsed time has to
        // be cleared here and the total and remaining time set to the same length.
        god_.totalSecsPassedInCommand = 0;
        god_.commandInProgress = COMMAND::REST;
        god_.secsLeftUntilNextCommand = god_.totalSecsPerCommand = static_cast<float>(secs);
        return;
    }

    // Short of the gold a battle costs.
    if (god_.heart > 75 && god_.gold < god_.heart) {
        commands::Search(god_, false);
        return;
    }

    // A pressed god colonizes on draws 0 to 24, any other on 71 to 99. With a maximum of 300 and
    // an economy of 140 the room is 160, so that god is pressed.
    const int32_t room = god_.GetMaxRegionParameterAmount() - god_.economy;
    const bool pressed = room >= 150 || god_.economy <= 80 || god_.heart <= 50;
    const int32_t rc = random.Range(0, 99);
    const bool wantsColony = pressed ? rc < 25 : rc > 70;
    // A refused quote or a god without a strip does not end the turn; control falls through to the
    // choices below.
    if (wantsColony && commands::QuoteColonize(god_).ok() && AI_Colonize()) return;

    // The order of the tests matters: the draw is made only when gold, heart and time allow a
    // battle, and AI_Battle, which draws for itself, runs last.
    if (god_.gold >= god_.heart && god_.heart > 0 && gdc->passedMainSceneSecs > kBattleAfterSecs &&
        random.Range(0, 99) > 70 && AI_Battle())
        return;

    // Heart is wanted below a random 50 to 90 percent of economy. With economy 100 and f at 0.6, a
    // heart of 55 qualifies at once, while 65 depends on the second draw, which is made only then.
    const float f = random.Range(0.5f, 0.9f);
    const bool wantsHeart = static_cast<float>(god_.heart) < f * static_cast<float>(god_.economy) ||
                            random.Range(0, 99) < 25;
    if (god_.heart < god_.economy && (wantsHeart || god_.heart < 30) && god_.gold >= 50 &&
        god_.heart < god_.maxHeart) {
        AI_IncreaseHeart();
        return;
    }

    // The draw stands first, so it is made whenever this point is reached. Developing needs 50
    // gold and an economy still below its maximum.
    if (random.Range(0, 4) == 0 || god_.gold < 50)
        AI_Search();
    else if (god_.economy >= god_.GetMaxRegionParameterAmount())
        AI_Search();
    else
        AI_Develop();
}

void AutomaticPlayer::AI_Search() {
    commands::Search(god_, DrawSpeedUp(false));
}

void AutomaticPlayer::AI_Develop() {
    const int32_t gold = GoldForDevelopOrHeart(god_.gold);
    commands::Develop(god_, gold, DrawSpeedUp(false));
}

void AutomaticPlayer::AI_IncreaseHeart() {
    const int32_t gold = GoldForDevelopOrHeart(god_.gold);
    commands::IncreaseHeart(god_, gold, DrawSpeedUp(false));
}

std::optional<ColonizedRange> AutomaticPlayer::AI_Colonize() {
    const int32_t gold = GoldForColonize(god_.gold);
    // The candidate strips are cut to the reach of the gold put in.
    commands::ChooseColonizeGold(god_, gold);
    const std::vector<OccupiedRegionController*> strips = god_.CreateOccupiedRegionsToChooseFrom();
    if (strips.empty()) {
        commands::ChooseColonizeGold(god_, 0);
        return std::nullopt;
    }
    const bool speedUp = DrawSpeedUp(true);
    engine::IRandom& random = *god_.runtime().Get<engine::IRandom>();
    // Both ends of the range count, hence size - 1; the empty list has already returned, so the
    // bound is never negative.
    OccupiedRegionController& s =
        *strips[static_cast<size_t>(random.Range(0, static_cast<int32_t>(strips.size()) - 1))];
    s.node()->SetActive(true);

    const RegionData* rd =
        god_.gdc != nullptr ? god_.gdc->GetRegionDataFromRegionID(s.occupiedRegionID) : nullptr;
    // The reach is worked out from the same gold that Colonize is given below, so the two must
    // change together.
    const int32_t a = rd != nullptr ? commands::ColonizeReach(*rd, god_, gold) : 0;
    // A god lying above the strip's middle reaches in from the strip's far (later) end.
    const bool anchorAtEnd = god_.GetCenterPos().y > s.TablePosition().y;
    const ColonizedRange range =
        TrimStrip(s.occupiedRegionID, s.fromYear, s.toYear, a, anchorAtEnd);
    // The strip object itself is what Colonize receives, so it is cut to the trimmed range and
    // resized beforehand.
    s.fromYear = range.fromYear;
    s.toYear = range.toYear;
    s.SetSizeAndPosition();
    // The automatic player pays the whole amount it put in, whatever share of the reach it uses.
    commands::Colonize(god_, s, gold, speedUp);

    // Every candidate goes, the chosen one included, so s must not be used after this loop.
    for (OccupiedRegionController* strip : strips) {
        strip->destroying = true;
        god_.scene()->Destroy(strip->node());
    }
    return range;
}

bool AutomaticPlayer::AI_Battle() {
    GameDataController* gdc = god_.gdc;
    if (gdc == nullptr) return false;
    engine::IRandom& random = *god_.runtime().Get<engine::IRandom>();
    // One is added so that a god with no heart left does not cause a division by zero.
    const int32_t h = god_.heart + 1;

    GodData* best = nullptr;
    int32_t bestScore = 0;
    bool bestTerritorial = false;
    // A lower score is a better target: its heart as a percentage of h, plus its lead in offense,
    // times a random factor. With h at 100, a target with heart 80 and offense 20 against 30 gives
    // 70; a factor of 0.75 makes that 52.5, cut to 52.
    for (GodData* x : gdc->GetGodDataList()) {
        if (x == &god_ || !god_.CanBattleWith(x->god)) continue;
        int32_t t = kNoScore;
        if (god_.CanTerritorialBattleWith(x->god)) {
            const float g = random.Range(0.75f, 1.0f);
            t = static_cast<int32_t>(
                g * static_cast<float>(100 * x->heart / h + x->GetTerritorialBattleOffense(false) -
                                       god_.GetTerritorialBattleOffense(false)));
        }
        int32_t c = kNoScore;
        if (god_.CanChronicalBattleWith(x->god)) {
            const float g = random.Range(0.75f, 1.0f);
            c = static_cast<int32_t>(g * static_cast<float>(100 * x->heart / h +
                                                            x->GetChronicalBattleOffense(false) -
                                                            god_.GetChronicalBattleOffense(false)));
        }
        int32_t score = std::min(t, c);
        // Both deductions can apply. A target scoring 52 with regionAmount 90 and economy 85 loses
        // 15, as 81 is below 85, and then 30, ending at 7.
        if (static_cast<float>(x->regionAmount) * 0.9f < static_cast<float>(x->economy))
            score -= 15;
        if (x->regionAmount < 100) score -= 30;
        // The strict comparison keeps the earlier god on equal scores. Likewise, when t equals c
        // the chronical battle is taken.
        if (best == nullptr || score < bestScore) {
            best = x;
            bestScore = score;
            bestTerritorial = t < c;
        }
    }
    if (best == nullptr) return false;
    // The limit is drawn afresh, so a score under 90 always passes and one of 109 or more never
    // does.
    if (bestScore >= random.Range(90, 109)) return false;

    // Without anybody to announce the battle to, building its field would leave it stranded.
    auto* announcement = god_.scene()->FindBehaviour<BattleAnnouncement>();
    if (announcement == nullptr) {
        Log::Info("No battle announcement in the scene; battle not started");
        return false;
    }
    // The quote comes before anything is built, so a refusal leaves no field behind.
    if (!commands::QuoteBattle(god_, *best, bestTerritorial).ok()) return false;
    commands::LayBattleField(god_, *best, bestTerritorial);
    announcement->Open(god_, *best, bestTerritorial);
    return true;
}

}  // namespace talvenor::game
