/*
 * Deals the starting values of a new game. InitializeGame handles the god in gdc_.playerGodData
 * first, then InitializeNonPlayerGodData draws a grade for the living rivals, turns it into four
 * parameters and derives economy, heart and gold from them. The player comes first because in a
 * New Game Plus the rivals' gold is measured against the player's. gdc_ must already hold the
 * player's god, its four parameters and the game level; StartQuickNewGame fills these in itself.
 * The draws share random_, so reordering them changes the deal for a given sequence of random
 * numbers.
 */
#include "game/flow/NewGameSetup.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

using engine::Log;

// Without isp the game counts as an ordinary new one.
bool NewGameSetup::NewGamePlus() const {
    return gdc_.isp && gdc_.isp->newGamePlus;
}

std::vector<GRADE> NewGameSetup::GradeList(int32_t liveGods) {
    std::vector<GRADE> grades;
    if (liveGods < 2) return grades;
    const int32_t others = liveGods - 1;
    for (int32_t k = 0; k < others; ++k) {
        const float c = static_cast<float>(k) / static_cast<float>(others);
        if (c < 0.1f)
            grades.push_back(GRADE::S);
        else if (c < 0.25f)
            grades.push_back(GRADE::A);
        else if (c < 0.7f)
            grades.push_back(GRADE::B);
        else if (c < 0.85f)
            grades.push_back(GRADE::C);
        else
            grades.push_back(GRADE::D);
    }
    return grades;
}

bool NewGameSetup::InitializeGame() {
    GodData* player = gdc_.playerGodData;
    if (!player || player->commandInProgress == COMMAND::DEAD) {
        Log::Error("The player's god is not alive: the new game cannot be dealt");
        return false;
    }
    if (NewGamePlus()) {
        // The carried strength and the swords were read from the cleared game when select mode
        // began (GameDataController::LoadNewGamePlusGodData).
        Log::Info("New Game Plus: the player's god keeps its cleared parameters");
        InitializePlayerGodNationalParametersForNewGamePlus(*player);
    } else {
        InitializeNationalDataAccordingToParameters(*player);
    }
    // The player's values are dealt by now, so a false from here leaves them changed.
    return InitializeNonPlayerGodData();
}

bool NewGameSetup::InitializeNonPlayerGodData() {
    const std::vector<GodData*> live = gdc_.GetLiveGodDataList();
    // The list holds one grade fewer than the living gods because the player's god takes none: a
    // player's god outside the list would leave a rival ungraded.
    if (std::find(live.begin(), live.end(), gdc_.playerGodData) == live.end()) {
        Log::Error("The player's god is not among the living gods: no grades handed out");
        return false;
    }
    std::vector<GRADE> grades = GradeList(static_cast<int32_t>(live.size()));
    for (GodData* gd : live) {
        if (gd == gdc_.playerGodData || grades.empty()) continue;
        // Draws without replacement: n - 1 grades meet n - 1 rivals, so the list runs out just as
        // the last rival is served.
        const int32_t i = random_.Range(0, static_cast<int32_t>(grades.size()) - 1);
        const GRADE grade = grades[static_cast<size_t>(i)];
        grades.erase(grades.begin() + i);
        InitializeData(*gd, grade);
        // A rival without territory has used up a grade before it is marked dead. The check must
        // follow InitializeData, which refreshes regionAmount and gives the god a heart that has
        // to go back to 0.
        if (gd->regionAmount < 1) {
            gd->heart = 0;
            gd->commandInProgress = COMMAND::DEAD;
        }
    }
    return true;
}

// A parameter is factor * (start + base * 6 + draw), cut to a whole number. An S god with a draw
// of 0 gets 1.03 * (70 + 36) = 109.18, so 109; EASY turns that into 87 and HARD into 114. A D god
// with the same draw gets 0.95 * 70 = 66.5, so 66.
void NewGameSetup::InitializeData(GodData& gd, GRADE grade) {
    int32_t start[4] = {70, 70, 70, 70};
    const GodData* player = gdc_.playerGodData;
    if (NewGamePlus() && player) {
        const int32_t own[4] = {player->GetTerritorialBattleOffense(true),
                                player->GetChronicalBattleOffense(true), player->GetIntellect(true),
                                player->GetSpeed(true)};
        // Rivals grow by what the player holds above the roulette's top: 130 gives a start of 70 +
        // 21 = 91, while 109 or less adds nothing.
        for (int i = 0; i < 4; ++i) start[i] += std::max(0, own[i] - kRouletteMax);
    }
    gd.godGrade = static_cast<int32_t>(grade);
    float factor = 1.0f;
    switch (grade) {
        case GRADE::S:
            gd.baseTerrBattle = gd.baseChrnBattle = gd.baseIntellect = gd.baseSpeed = 6;
            factor = 1.03f;
            break;
        case GRADE::A:
            factor = 1.05f;
            break;
        case GRADE::C:
            factor = 0.85f;
            break;
        case GRADE::D:
            gd.baseTerrBattle = gd.baseChrnBattle = gd.baseIntellect = gd.baseSpeed = 0;
            factor = 0.95f;
            break;
        default:
            break;
    }
    // Copied after the switch so that the 6 of an S god and the 0 of a D god count; the other
    // grades use the base values the god already has.
    const float base[4] = {gd.baseTerrBattle, gd.baseChrnBattle, gd.baseIntellect, gd.baseSpeed};
    int32_t v[4];
    for (int i = 0; i < 4; ++i) {
        const int32_t r = random_.Range(-5, 4);
        v[i] = static_cast<int32_t>(
            factor * (static_cast<float>(start[i]) + base[i] * 6.0f + static_cast<float>(r)));
        if (gdc_.gameLevel == GAME_LEVEL::EASY)
            v[i] = static_cast<int32_t>(static_cast<float>(v[i]) * 0.8f);
        if (gdc_.gameLevel == GAME_LEVEL::HARD) v[i] += 5;
    }
    // A rival's maxima become its dealt values; a player's god passed in here keeps its own.
    if (!gd.IsPlayerGod()) {
        gd.maxTerritorialBattleOffense = v[0];
        gd.maxChronicalBattleOffense = v[1];
        gd.maxIntellect = v[2];
        gd.maxSpeed = v[3];
    }
    gd.SetTerritorialBattleOffense(v[0]);
    gd.SetChronicalBattleOffense(v[1]);
    gd.SetIntellect(v[2]);
    gd.SetSpeed(v[3]);
    InitializeNationalDataAccordingToParameters(gd);
}

// The four parameters must be set before this runs: economy follows from intellect and speed,
// heart from the two offences, capped at nine tenths of economy. With 65 in intellect and speed,
// 109 in both offences and draws of 0, economy is 43, the heart draw 54 and the cap 38.7, so heart
// becomes 38.
void NewGameSetup::InitializeNationalDataAccordingToParameters(GodData& gd) {
    gd.gold = random_.Range(180, 219);
    gd.economy = random_.Range(0, 9) + (gd.intellect + gd.speed) / 3;
    const int32_t heartDraw =
        random_.Range(0, 9) + (gd.territorialBattleOffense + gd.chronicalBattleOffense) / 4;
    gd.heart = static_cast<int32_t>(
        std::min(static_cast<float>(gd.economy) * 0.9f, static_cast<float>(heartDraw)));
    const GodData* player = gdc_.playerGodData;
    if (NewGamePlus() && player && player != &gd) {
        const float f = random_.Range(0.8f, 1.2f);
        // Closes the gap to the player's gold by a factor around 1: against 1000 gold a rival with
        // 200 gains between 640 and 960. A richer rival gains nothing and loses nothing.
        gd.gold +=
            static_cast<int32_t>(f * static_cast<float>(std::max(player->gold - gd.gold, 0)));
    }
    gd.UpdateRegionAmount();
    gd.CalculateTitleAndBonusParameters();
    gd.AddGold(0);
}

// Same economy and heart formulas as the ordinary deal, but no gold is drawn, since a draw would
// replace the carried amount.
void NewGameSetup::InitializePlayerGodNationalParametersForNewGamePlus(GodData& gd) {
    gd.economy = random_.Range(0, 9) + (gd.intellect + gd.speed) / 3;
    const int32_t heartDraw =
        random_.Range(0, 9) + (gd.territorialBattleOffense + gd.chronicalBattleOffense) / 4;
    gd.heart = static_cast<int32_t>(
        std::min(static_cast<float>(gd.economy) * 0.9f, static_cast<float>(heartDraw)));
    gd.UpdateRegionAmount();
    gd.CalculateTitleAndBonusParameters();
    gd.AddGold(0);
}

// The god is checked before the player, the level or the parameters are touched, so a refusal
// leaves the previous choice in place. All four parameters become (65 + 109) / 2 = 87, which puts
// economy at 174 / 3 = 58 plus its draw.
bool NewGameSetup::StartQuickNewGame(GOD god, GAME_LEVEL level) {
    GodData* gd = gdc_.GetGodData(god);
    if (!gd || gd->commandInProgress == COMMAND::DEAD) return false;
    gd->UpdateRegionAmount();
    if (gd->regionAmount < 1) return false;
    gdc_.playerGod = god;
    gdc_.playerGodData = gd;
    gdc_.gameLevel = level;
    gd->SetTerritorialBattleOffense(kMiddleOfRoulette);
    gd->SetChronicalBattleOffense(kMiddleOfRoulette);
    gd->SetIntellect(kMiddleOfRoulette);
    gd->SetSpeed(kMiddleOfRoulette);
    if (!InitializeGame()) return false;
    gdc_.secsUntilNewGodAppearance = kFirstNewGodCheckSecs;
    auto& shown = gdc_.tutorialsShownList;
    shown.erase(std::remove(shown.begin(), shown.end(), TUTORIAL::WELCOME), shown.end());
    // Cleared after the deal because InitializeGame still reads the flag.
    if (gdc_.isp) gdc_.isp->newGamePlus = false;
    return true;
}

}  // namespace talvenor::game
