#include "game/flow/WorldAutoPlay.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/flow/NewGameSetup.h"
#include "game/gods/AutomaticPlayer.h"
#include "game/gods/GodData.h"
#include "game/gods/NewGodFounding.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"

namespace talvenor::game {

// Deals the starting values as a new game does. With a player's god it is the quick start of
// a new game; without one every god is dealt a grade, the stand-in taking none.
void WorldAutoPlay::NewWorld() {
    GameDataController* gdc = world.gdc;
    engine::IRandom& random = *runtime().Get<engine::IRandom>();
    for (GodData* gd : world.gods) gd->UpdateRegionAmount();
    gdc->gameLevel = level;
    NewGameSetup setup(*gdc, random);
    if (!setup.StartQuickNewGame(playerGod, level)) {
        gdc->playerGod = GOD::NONE;
        gdc->playerGodData = nullptr;
        std::vector<GodData*> live;
        for (GodData* gd : world.gods)
            if (gd->commandInProgress != COMMAND::DEAD && !gd->IsNewGod()) live.push_back(gd);
        // One grade per god: the list leaves a place for a player that is not there.
        std::vector<GRADE> grades = NewGameSetup::GradeList(static_cast<int32_t>(live.size()) + 1);
        // Grades are drawn without replacement: each one dealt is erased, so no entry of the list
        // goes to two gods. With 10 live gods the list is asked for 11 places, and the one left
        // over is the absent player's.
        for (GodData* gd : live) {
            if (grades.empty()) break;
            const auto i =
                static_cast<size_t>(random.Range(0, static_cast<int32_t>(grades.size()) - 1));
            setup.InitializeData(*gd, grades[i]);
            grades.erase(grades.begin() + static_cast<std::ptrdiff_t>(i));
            // A god holding no region cannot take part, so it is marked dead here and later counts
            // of live gods pass over it.
            if (gd->regionAmount < 1) {
                gd->heart = 0;
                gd->commandInProgress = COMMAND::DEAD;
            }
        }
    }
    // A world without a player waits for its first founded god as a new game does.
    gdc->secsUntilNewGodAppearance = NewGameSetup::kFirstNewGodCheckSecs;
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
    FoundNewGods(dt);
    CountChanges();
    // Time advances between the two steps, so a founding is stamped with the time before this
    // update and an outcome with the time after it.
    playedSecs += static_cast<double>(dt);
    CheckOutcome();
}

void WorldAutoPlay::CheckOutcome() {
    if (survivor != GOD::NONE) return;
    GodData* last = nullptr;
    int32_t live = 0;
    for (GodData* gd : world.gods) {
        if (gd->commandInProgress == COMMAND::DEAD) continue;
        last = gd;
        ++live;
    }
    const GodData* player = playerGod != GOD::NONE ? world.gdc->GetGodData(playerGod) : nullptr;
    if (player != nullptr && playerOutcome == Outcome::UNRESOLVED &&
        player->commandInProgress == COMMAND::DEAD) {
        playerOutcome = Outcome::LOST;
        playerOutcomeSecs = playedSecs;
    }
    const bool full = world.gdc->ctc != nullptr && world.gdc->ctc->allRegionsOccupied;
    // One live god is not enough: while the regions are not all occupied, the check repeats on the
    // next update. With `live` at 1, `last` is that single god and cannot be null.
    if (live != 1 || !full) return;
    survivor = last->god;
    survivorSecs = playedSecs;
    if (last == player && playerOutcome == Outcome::UNRESOLVED) {
        playerOutcome = Outcome::CLEARED;
        playerOutcomeSecs = playedSecs;
    }
}

void WorldAutoPlay::ConfirmDialogs() {
    if (battle.announcement->isOpen) {
        if (onBattleAnnounced) onBattleAnnounced(*battle.announcement);
        battle.announcement->OnButtonOK();
    }
    BattleEndMsgBox* box = battle.battleEndMsgBox;
    if (box->isOpen && box->battleController) {
        // The result is read and counted before the button confirms it. One battle adds 1 to
        // `battles`, 1 fought to both sides and 1 won to either the invader or the invaded.
        const BattleController* bc = box->battleController;
        if (bc->invadingGD && bc->invadedGD) {
            const auto inv = static_cast<size_t>(bc->invadingGD->god);
            const auto invd = static_cast<size_t>(bc->invadedGD->god);
            ++battles;
            ++stats[inv].battlesFought;
            ++stats[invd].battlesFought;
            const bool invaderWon = bc->InvaderWon();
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
    // The turn may have chosen nothing or started a battle. Only the first case gets the 5-second
    // rest, which also keeps the turn from being tried again on the next update.
    if (player->commandInProgress == COMMAND::NONE && !battle.playerBC->battling &&
        !battle.nonPlayerBC->battling) {
        // Nothing to do: wait a little, as an automatic god does between commands.
        player->commandInProgress = COMMAND::REST;
        player->totalSecsPassedInCommand = 0;
        player->secsLeftUntilNextCommand = player->totalSecsPerCommand = 5;
    }
}

void WorldAutoPlay::FoundNewGods(float dt) {
    GameDataController* gdc = world.gdc;
    engine::IRandom& random = *runtime().Get<engine::IRandom>();
    NewGameSetup setup(*gdc, random);
    // Both helpers are rebuilt on each call, so the countdown has to live in the game data. The
    // lambda refers to `setup`, which must outlive `founding`.
    NewGodFounding founding(
        *gdc, random, [&setup](GodData& gd, GRADE grade) { setup.InitializeData(gd, grade); });
    GodData* gd = founding.CountDown(dt);
    if (gd == nullptr) return;
    // Nobody reads the announcement here; it would have stopped the blinking.
    gd->battleBlinking = false;
    // The values are copied at the moment of founding, since the god's own data can change as play
    // goes on.
    Founding f;
    f.god = gd->god;
    f.nameEnglish = gd->nameEnglish;
    f.origin = gd->originRegionID;
    f.rectangles = static_cast<int32_t>(gd->GetNormalORCList().size());
    f.regionAmount = gd->regionAmount;
    f.fromYear = gd->GetFromYear();
    f.atSecs = playedSecs;
    foundings.push_back(f);
}

void WorldAutoPlay::CountChanges() {
    for (GodData* gd : world.gods) {
        const auto g = static_cast<size_t>(gd->god);
        if (g >= lastCommand_.size()) continue;
        // Only the step into COLONIZE counts: for a god idle before, COLONIZE, COLONIZE, NONE,
        // COLONIZE over four updates adds 2.
        if (gd->commandInProgress == COMMAND::COLONIZE && lastCommand_[g] != COMMAND::COLONIZE)
            ++stats[g].colonizations;
        lastCommand_[g] = gd->commandInProgress;
    }
    const auto& items = world.itemList->itemDataList;
    for (size_t i = 0; i < items.size() && i < lastOwner_.size(); ++i) {
        const GOD owner = items[i]->ownerGod;
        // An item counts as found when it passes from no owner to a god; one that moves between
        // gods only updates the snapshot.
        if (owner != lastOwner_[i] && lastOwner_[i] == GOD::NONE && owner != GOD::NONE &&
            static_cast<int32_t>(owner) < kGodCount)
            ++stats[static_cast<size_t>(owner)].itemsFound;
        lastOwner_[i] = owner;
    }
}

}  // namespace talvenor::game

namespace talvenor::game {

WorldAutoPlay* BuildAutoPlayWorld(engine::Scene& scene, const GameContent& content,
                                  GAME_LEVEL level, GOD playerGod) {
    WorldParts world = BuildWorld(scene, content);
    BattleParts battle = BuildBattleObjects(scene);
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
