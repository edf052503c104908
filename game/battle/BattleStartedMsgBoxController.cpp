#include "game/battle/BattleStartedMsgBoxController.h"

#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleFieldLink.h"
#include "game/gods/GodData.h"
#include "game/ui/SoundEffectsController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

BattleController* BattleStartedMsgBoxController::ControllerFor(const GodData* invading_gd,
                                                               const GodData* invaded_gd) const {
    if (gdc == nullptr) return nullptr;
    const bool withPlayer =
        gdc->playerGod != GOD::NONE && ((invading_gd && invading_gd->god == gdc->playerGod) ||
                                        (invaded_gd && invaded_gd->god == gdc->playerGod));
    return dynamic_cast<BattleController*>(withPlayer ? gdc->playerBC : gdc->nonPlayerBC);
}

void BattleStartedMsgBoxController::Open(GodData& invading_gd, GodData& invaded_gd,
                                         bool terr_battle) {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    invadingGD = &invading_gd;
    invadedGD = &invaded_gd;
    terrBattle = terr_battle;
    arrowLeftToRight = invading_gd.GetCenterPos().x < invaded_gd.GetCenterPos().x;
    leftGD = arrowLeftToRight ? invadingGD : invadedGD;
    rightGD = arrowLeftToRight ? invadedGD : invadingGD;

    BattleFieldLink::ForceMoveToBattlingCenter(invading_gd);
    BattleFieldLink::ShowBattlingIcon(invading_gd, invaded_gd);
    if (BattleController* bc = ControllerFor(invadingGD, invadedGD)) bc->battling = true;

    msgJPN = invading_gd.nameJapanese + "が" + invaded_gd.nameJapanese +
             (terr_battle ? "に領土戦を挑みました!" : "に年代戦を挑みました!");
    msgENG = invading_gd.nameEnglish +
             (terr_battle ? " challenged a territorial battle to "
                          : " challenged a chronological battle to ") +
             invaded_gd.nameEnglish + "!";
    isOpen = true;
    if (gdc)
        if (auto* sfx = dynamic_cast<SoundEffectsController*>(gdc->soundEffectsCtr))
            sfx->PlayInvadingSound();
}

void BattleStartedMsgBoxController::OnButtonOK() {
    if (!isOpen) return;
    isOpen = false;
    if (BattleController* bc = ControllerFor(invadingGD, invadedGD))
        bc->StartBattle(invadingGD, invadedGD, terrBattle);
}

}  // namespace talvenor::game
