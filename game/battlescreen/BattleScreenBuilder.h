#pragma once

namespace talvenor::engine {
class Scene;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

struct BattleParts;
class BattleScreenView;
class BattleScreenDialogs;

struct BattleScreenParts {
    engine::Node* layer = nullptr;
    BattleScreenView* view = nullptr;
    BattleScreenDialogs* dialogs = nullptr;
};

// The player's battle screen on `canvas`: a layer that is on screen only in battle mode, with
// both gods facing each other, their numbers, the turn gauges, the battle log and the command
// buttons ("battleAttack", "battleEquip", "battleOccupy", "battleRetreat", "battleCease"), and
// the battle's dialogs ("retreatBox" with "retreatBoxS", "retreatBoxM", "retreatBoxL" and
// "retreatBoxOK"; "ceaseBox" Yes/No as "ceaseBoxOK"/"ceaseBoxCancel"; "battleResult"; the
// seizure notice "battleSeizure"). Build it after the main-mode panels, which it must cover, and
// before the sword list, which must open over it.
BattleScreenParts BuildBattleScreen(engine::Scene& scene, engine::Node* canvas,
                                    const BattleParts& battle, bool inJapanese);

}  // namespace talvenor::game
