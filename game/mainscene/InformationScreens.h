#pragma once

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GodDataBoxController;
class ChooseBattleTypeMBController;
class GodsListScrollController;
class GodRankMsgBoxController;
class ItemScrollController;
class EnhanceMenuController;
class EnhanceMsgBoxController;
class EnhanceWeaponMsgBoxController;
class ProceedEnhanceMsgBoxController;

// The god information screens, the sword list and the enhancement dialogs of a main scene.
struct InformationScreens {
    GodDataBoxController* godDataBox = nullptr;
    ChooseBattleTypeMBController* chooseBattleType = nullptr;
    GodsListScrollController* godsList = nullptr;
    GodRankMsgBoxController* godRank = nullptr;
    ItemScrollController* itemScroll = nullptr;
    EnhanceMenuController* enhanceMenu = nullptr;
    EnhanceMsgBoxController* enhanceParameters = nullptr;
    EnhanceWeaponMsgBoxController* enhanceWeapon = nullptr;
    ProceedEnhanceMsgBoxController* proceedEnhance = nullptr;
};

// Builds every one of them under `parent` (normally the canvas) and links them to each other.
// They find the game data controller and the player's battle controller when the scene starts.
// Later dialogs are built on top, so a dialog opened from another covers it.
InformationScreens BuildInformationScreens(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
