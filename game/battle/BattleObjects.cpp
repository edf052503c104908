/*
 * Builds the battle part of a scene: one "Battle" node with a child node for each controller,
 * gauge, panel and dialog. The objects get no links to each other here; a behaviour such as the
 * time gauge looks up its partners by type in its Start, so they all have to be in the scene
 * before that runs.
 */
#include "game/battle/BattleObjects.h"

#include "engine/Scene.h"
#include "game/battle/BackToBeforeBattleMsgBoxController.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleCommandButtonsEnableDisable.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/BattleTopParameterBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battle/TimeGaugeController.h"

namespace talvenor::game {

BattleParts BuildBattleObjects(engine::Scene& scene) {
    BattleParts parts;
    engine::Node* root = scene.CreateNode("Battle");
    // Hangs each new node under the common root, which keeps the battle objects together in the
    // scene tree.
    auto node = [&](const char* name) { return scene.CreateNode(name, root); };
    // The two controllers are the same type and differ only in this flag, so swapping the values
    // would swap the player's battles with those among automatic gods.
    parts.playerBC = scene.AddBehaviour<BattleController>(node("PlayerBattleController"), true);
    parts.nonPlayerBC =
        scene.AddBehaviour<BattleController>(node("NonPlayerBattleController"), false);
    parts.timeGauge = scene.AddBehaviour<TimeGaugeController>(node("TimeGauge"));
    parts.log = scene.AddBehaviour<BattleBottomMsgWindowController>(node("BattleLog"));
    parts.commandButtons =
        scene.AddBehaviour<BattleCommandButtonsController>(node("BattleCommandButtons"));
    // Not handed back in BattleParts; the time gauge finds this one through the scene by its type.
    scene.AddBehaviour<BattleCommandButtonsEnableDisable>(
        node("BattleCommandButtonsEnableDisable"));
    scene.AddBehaviour<BattleTopParameterBoxController>(node("BattleTopParameterBox"));
    parts.battleEndMsgBox = scene.AddBehaviour<BattleEndMsgBox>(node("BattleEndMsgBox"));
    parts.announcement =
        scene.AddBehaviour<BattleStartedMsgBoxController>(node("BattleStartedMsgBox"));
    parts.retreatDialog =
        scene.AddBehaviour<ChooseRetreatAmountMsgBoxController>(node("ChooseRetreatAmountMsgBox"));
    parts.ceaseDialog = scene.AddBehaviour<CeaseBattleYesNoMsgBox>(node("CeaseBattleYesNoMsgBox"));
    scene.AddBehaviour<BackToBeforeBattleMsgBoxController>(node("BackToBeforeBattleMsgBox"));
    return parts;
}

}  // namespace talvenor::game
