/*
 * Builds the nine information and enhancement dialogs under one parent and connects them. All are
 * created first and then given pointers to the dialogs they open, because several of them refer to
 * one that is built later. The returned struct hands the same pointers to the caller.
 */
#include "game/mainscene/InformationScreens.h"

#include "game/items/EnhanceMenuController.h"
#include "game/items/EnhanceMsgBoxController.h"
#include "game/items/EnhanceWeaponMsgBoxController.h"
#include "game/items/ItemScrollController.h"
#include "game/items/ProceedEnhanceMsgBoxController.h"
#include "game/mainscene/ChooseBattleTypeMBController.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodRankMsgBoxController.h"
#include "game/mainscene/GodsListScrollController.h"

namespace talvenor::game {

InformationScreens BuildInformationScreens(engine::Scene& scene, engine::Node* parent) {
    InformationScreens out;
    // Built bottom first: each dialog can be opened from the ones before it.
    out.godsList = BuildGodsList(scene, parent);
    out.godDataBox = BuildGodDataBox(scene, parent);
    out.enhanceMenu = BuildEnhanceMenu(scene, parent);
    out.enhanceParameters = BuildEnhanceMsgBox(scene, parent);
    out.itemScroll = BuildItemScroll(scene, parent);
    out.enhanceWeapon = BuildEnhanceWeaponMsgBox(scene, parent);
    out.godRank = BuildGodRankBox(scene, parent);
    out.chooseBattleType = BuildChooseBattleTypeBox(scene, parent);
    out.proceedEnhance = BuildProceedEnhanceMsgBox(scene, parent);

    out.godsList->godDataBoxCtr = out.godDataBox;
    // The god box and the parameter dialog share this one sword list.
    out.godDataBox->itemScrollCtr = out.itemScroll;
    out.godDataBox->godRankMsgBoxCtr = out.godRank;
    out.godDataBox->chooseBattleTypeMBCtr = out.chooseBattleType;
    // These two refer to each other, so neither could be given its partner while being built.
    out.chooseBattleType->gdBoxCtr = out.godDataBox;
    out.enhanceMenu->enhMsgBoxCtr = out.enhanceParameters;
    out.enhanceParameters->itemScrollCtr = out.itemScroll;
    // One confirmation dialog serves both parameter and weapon enhancement.
    out.enhanceParameters->proceedEnhMBC = out.proceedEnhance;
    out.itemScroll->enhWpnMsgBoxCtr = out.enhanceWeapon;
    out.enhanceWeapon->proceedEnhMsgBoxCtr = out.proceedEnhance;
    return out;
}

}  // namespace talvenor::game
