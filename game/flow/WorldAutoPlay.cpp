#include "game/flow/WorldAutoPlay.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/gods/AutomaticPlayer.h"
#include "game/gods/GodData.h"
#include "game/items/ItemList.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

namespace {

// A god's starting parameters and national data for its grade, as a new game deals them.
void InitializeData(GodData& gd, GRADE grade, GAME_LEVEL level, bool player,
                    engine::IRandom& random) {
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
    gd.godGrade = static_cast<int32_t>(grade);
    int32_t v[4];
    const float bases[4] = {gd.baseTerrBattle, gd.baseChrnBattle, gd.baseIntellect, gd.baseSpeed};
    for (int i = 0; i < 4; ++i) {
        const int32_t r = random.Range(-5, 4);
        v[i] = static_cast<int32_t>(factor * (70.0f + bases[i] * 6.0f + static_cast<float>(r)));
        if (level == GAME_LEVEL::EASY) v[i] = static_cast<int32_t>(static_cast<float>(v[i]) * 0.8f);
        if (level == GAME_LEVEL::HARD) v[i] += 5;
    }
    if (!player) {
        gd.maxTerritorialBattleOffense = v[0];
        gd.maxChronicalBattleOffense = v[1];
        gd.maxIntellect = v[2];
        gd.maxSpeed = v[3];
    }
    gd.SetTerritorialBattleOffense(v[0]);
    gd.SetChronicalBattleOffense(v[1]);
    gd.SetIntellect(v[2]);
    gd.SetSpeed(v[3]);
    gd.gold = random.Range(180, 219);
    gd.economy = random.Range(0, 9) + (gd.intellect + gd.speed) / 3;
    gd.heart = static_cast<int32_t>(std::min(
        static_cast<float>(gd.economy) * 0.9f,
        static_cast<float>(random.Range(0, 9) +
                           (gd.territorialBattleOffense + gd.chronicalBattleOffense) / 4)));
    gd.UpdateRegionAmount();
    gd.CalculateTitleAndBonusParameters();
    gd.AddGold(0);
}

}  // namespace

// Deals the starting grades and values as a new game does, with the player's god (when there
// is one) taking an ordinary grade of its own.
void WorldAutoPlay::NewWorld() {
    GameDataController* gdc = world.gdc;
    engine::IRandom& random = *runtime().Get<engine::IRandom>();
    std::vector<GodData*> live;
    for (GodData* gd : world.gods) {
        gd->UpdateRegionAmount();
        if (gd->commandInProgress != COMMAND::DEAD && !gd->IsNewGod()) live.push_back(gd);
    }
    GodData* player = gdc->GetGodData(playerGod);
    std::vector<GRADE> grades;
    const size_t n = live.size();
    const size_t count = player ? n - 1 : n;
    for (size_t k = 0; k < count; ++k) {
        const float c = static_cast<float>(k) / static_cast<float>(count);
        grades.push_back(c < 0.1f    ? GRADE::S
                         : c < 0.25f ? GRADE::A
                         : c < 0.7f  ? GRADE::B
                         : c < 0.85f ? GRADE::C
                                     : GRADE::D);
    }
    if (player) InitializeData(*player, GRADE::B, level, true, random);
    for (GodData* gd : live) {
        if (gd == player || grades.empty()) continue;
        const auto i =
            static_cast<size_t>(random.Range(0, static_cast<int32_t>(grades.size()) - 1));
        InitializeData(*gd, grades[i], level, false, random);
        grades.erase(grades.begin() + static_cast<std::ptrdiff_t>(i));
        if (gd->regionAmount < 1) {
            gd->heart = 0;
            gd->commandInProgress = COMMAND::DEAD;
        }
    }
    if (gdc->ctc) gdc->ctc->UpdateOccupyingGodByYear();
    gdc->UpdateAllGodRegionAmountOriginAndBonusParameters();
}

void WorldAutoPlay::Start() {
    GameDataController* gdc = world.gdc;
    gdc->gameLevel = level;
    NewWorld();
    gdc->playerGod = playerGod;
    gdc->playerGodData = gdc->GetGodData(playerGod);
    if (gdc->playerGodData == nullptr) {
        gdc->playerGod = GOD::NONE;
        gdc->playerGodData = standIn;
    } else {
        battle.playerBC->autoplayPlayer = true;
    }
    stats.assign(kGodCount, {});
    lastCommand_.assign(kGodCount, COMMAND::NONE);
    for (GodData* gd : world.gods)
        if (static_cast<int32_t>(gd->god) < kGodCount)
            lastCommand_[static_cast<size_t>(gd->god)] = gd->commandInProgress;
    for (const auto& item : world.itemList->itemDataList) lastOwner_.push_back(item->ownerGod);
}

void WorldAutoPlay::Update(float dt) {
    ConfirmDialogs();
    DrivePlayer(dt);
    CountChanges();
}

void WorldAutoPlay::ConfirmDialogs() {
    if (battle.announcement->isOpen) {
        if (onBattleAnnounced) onBattleAnnounced(*battle.announcement);
        battle.announcement->OnButtonOK();
    }
    BattleEndMsgBox* box = battle.battleEndMsgBox;
    if (box->isOpen && box->battleController) {
        const BattleController* bc = box->battleController;
        if (bc->invadingGD && bc->invadedGD) {
            const auto inv = static_cast<size_t>(bc->invadingGD->god);
            const auto invd = static_cast<size_t>(bc->invadedGD->god);
            ++battles;
            ++stats[inv].battlesFought;
            ++stats[invd].battlesFought;
            const bool invaderWon = bc->invadingGD->battlingRegionAmount > 0;
            ++stats[invaderWon ? inv : invd].battlesWon;
            if (onBattleResult) onBattleResult(*bc, invaderWon);
        }
        box->OnButtonBattleResultOK();
    }
    if (box->obtainedOpen) box->CloseObtainedMsgBox();
}

void WorldAutoPlay::DrivePlayer(float dt) {
    GameDataController* gdc = world.gdc;
    if (gdc->currentGameMode != GAME_MODE::MAIN) return;
    GodData* player = gdc->playerGodData;
    if (player == standIn) {
        // Battles wait for main-scene time, which only a player's commands count.
        if (!gdc->TimeFlowHalted()) gdc->passedMainSceneSecs += dt;
        return;
    }
    if (player == nullptr || player->commandInProgress != COMMAND::NONE) return;
    if (battle.playerBC->battling || battle.nonPlayerBC->battling) return;
    AutomaticPlayer(*player).ProcessAITurn();
    if (player->commandInProgress == COMMAND::NONE && !battle.playerBC->battling &&
        !battle.nonPlayerBC->battling) {
        // Nothing to do: wait a little, as an automatic god does between commands.
        player->commandInProgress = COMMAND::REST;
        player->totalSecsPassedInCommand = 0;
        player->secsLeftUntilNextCommand = player->totalSecsPerCommand = 5;
    }
}

void WorldAutoPlay::CountChanges() {
    for (GodData* gd : world.gods) {
        const auto g = static_cast<size_t>(gd->god);
        if (g >= lastCommand_.size()) continue;
        if (gd->commandInProgress == COMMAND::COLONIZE && lastCommand_[g] != COMMAND::COLONIZE)
            ++stats[g].colonizations;
        lastCommand_[g] = gd->commandInProgress;
    }
    const auto& items = world.itemList->itemDataList;
    for (size_t i = 0; i < items.size() && i < lastOwner_.size(); ++i) {
        const GOD owner = items[i]->ownerGod;
        if (owner != lastOwner_[i] && lastOwner_[i] == GOD::NONE && owner != GOD::NONE &&
            static_cast<int32_t>(owner) < kGodCount)
            ++stats[static_cast<size_t>(owner)].itemsFound;
        lastOwner_[i] = owner;
    }
}

}  // namespace talvenor::game

namespace talvenor::game {

WorldAutoPlay* BuildAutoPlayWorld(engine::Scene& scene, const GameContent& content, GAME_LEVEL level,
                                  GOD playerGod) {
    MainSceneParts world = BuildMainScene(scene, content);
    BattleSceneParts battle = BuildBattleObjects(scene);
    auto* standIn = scene.AddBehaviour<GodData>(scene.CreateNode("StandInPlayer"));
    standIn->commandInProgress = COMMAND::REST;
    auto* host = scene.AddBehaviour<WorldAutoPlay>(scene.CreateNode("WorldAutoPlay"));
    host->world = world;
    host->battle = battle;
    host->standIn = standIn;
    host->level = level;
    host->playerGod = playerGod;
    return host;
}

}  // namespace talvenor::game
