/*
 * Answers questions about the gods by walking the scene's GodData behaviours, and passes bulk
 * updates on to them. The live and not-new lists are filtered from GetGodDataList, which drops the
 * NONE object, while the Update methods walk the raw behaviours and so reach that object too.
 * Created gods are served by two methods: GetNextAvailableNewGodData looks for a dead slot in the
 * controller's own newGDList, not in the scene, and SetNewGodDataColor moves a dead god's colour
 * and portrait onto the god it is given.
 */
#include "game/gods/SceneGods.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/RegionData.h"

namespace talvenor::game {

using engine::Log;

void SceneGods::InstallOn(GameDataController& gdc) {
    // The controller takes ownership of a registry that holds a reference back to it, so the
    // registry must not be used after the controller is gone.
    gdc.SetGodRegistry(std::make_unique<SceneGods>(gdc));
}

GodData* SceneGods::GetGodData(GOD god) const {
    // An inert object may carry NONE; asking for nobody finds nobody.
    if (god == GOD::NONE) return nullptr;
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>())
        if (gd->god == god) return gd;
    return nullptr;
}

std::vector<GodData*> SceneGods::GetGodDataList() const {
    std::vector<GodData*> list;
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>())
        if (gd->god != GOD::NONE) list.push_back(gd);
    return list;
}

std::vector<GodData*> SceneGods::GetGodDataListWithoutNewGod() const {
    std::vector<GodData*> list;
    // Dead gods stay in this list; only created ones are left out.
    for (GodData* gd : GetGodDataList())
        if (!gd->IsNewGod()) list.push_back(gd);
    return list;
}

std::vector<GodData*> SceneGods::GetLiveGodDataList() const {
    std::vector<GodData*> list;
    for (GodData* gd : GetGodDataList())
        if (gd->commandInProgress != COMMAND::DEAD) list.push_back(gd);
    // Written on each call, GetGodNameList's included, so calling either every frame would fill
    // the log.
    Log::Info("Live god amount = " + std::to_string(list.size()));
    return list;
}

std::vector<GodData*> SceneGods::GetDeadGodDataListForColor() const {
    std::vector<GodData*> list;
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>()) {
        // The inert NONE object is no god and has no colour or portrait to hand on.
        if (gd->god == GOD::NONE || gd->commandInProgress != COMMAND::DEAD) continue;
        // Black marks a colour that has already been handed to a created god.
        const bool black = gd->color.r == 0 && gd->color.g == 0 && gd->color.b == 0;
        // Created gods never lend, so a colour is handed on at most once.
        if (black || gd->IsNewGod()) continue;
        list.push_back(gd);
    }
    return list;
}

GodData* SceneGods::GetNextAvailableNewGodData() const {
    // A slot is free when its god is DEAD; the list's order decides which goes first, and null
    // entries are skipped.
    for (GodData* gd : gdc_.newGDList)
        if (gd && gd->commandInProgress == COMMAND::DEAD) return gd;
    Log::Info("No available new god left!");
    return nullptr;
}

// False means no donor was found or the pointer was null, and nothing has changed.
bool SceneGods::SetNewGodDataColor(GodData* new_gd) {
    if (!new_gd) return false;
    // The player's own created god keeps the colour the player chose.
    if (new_gd->god == GOD::NEWGOD_1) return true;

    std::vector<GodData*> dead = GetDeadGodDataListForColor();
    if (dead.empty()) return false;

    auto* random = gdc_.runtime().Get<engine::IRandom>();
    // The list is not empty here, so the range is valid: three donors give last = 2 and a pick
    // from 0 to 2. Without a random service the first donor lends.
    const int32_t last = static_cast<int32_t>(dead.size()) - 1;
    const int32_t pick = random ? std::clamp(random->Range(0, last), 0, last) : 0;
    GodData* donor = dead[static_cast<size_t>(pick)];

    new_gd->imageGod = donor->god;
    new_gd->color.r = donor->color.r;
    new_gd->color.g = donor->color.g;
    new_gd->color.b = donor->color.b;
    // Must follow the copy above. Blacking the donor drops it from GetDeadGodDataListForColor, so
    // no second god gets the same colour.
    donor->color.r = donor->color.g = donor->color.b = 0;
    return true;
}

std::vector<std::string> SceneGods::GetGodNameList() const {
    std::vector<std::string> names;
    for (GodData* gd : GetLiveGodDataList()) names.push_back(gd->GetNameText());
    return names;
}

void SceneGods::UpdateAllGodOriginRegion() {
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>()) gd->UpdateOriginRegion();
}

void SceneGods::UpdateAllGodRegionAmount() {
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>()) gd->UpdateRegionAmount();
}

void SceneGods::UpdateAllGodRegionAmountOriginAndBonusParameters() {
    // All three steps finish for one god before the next is touched, so a step that read another
    // god's figures would meet a mix of old and new ones.
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>()) {
        gd->UpdateRegionAmount();
        gd->UpdateOriginRegion();
        gd->CalculateTitleAndBonusParameters();
    }
}

void SceneGods::UpdateAllGodSwordAmount() {
    for (GodData* gd : gdc_.scene()->FindBehaviours<GodData>()) gd->UpdateSwordAmount();
}

void SceneGods::BattleBlinkOff() {
    for (GodData* gd : GetGodDataList()) gd->battleBlinking = false;
}

GodView SceneGods::ViewOf(const GodData& gd) const {
    // Filled by position, so this order must match GodView's.
    return {gd.god, gd.commandInProgress, gd.color, gd.blinkColor, gd.battleBlinking, gd.mainBGM};
}

std::string SceneGods::NameTextOf(const GodData& gd) const {
    return gd.GetNameText();
}

int32_t SceneGods::YearsColonizable(const GodData& gd, const RegionData& rd) const {
    return gd.GetYearsColonizable(rd);
}

}  // namespace talvenor::game
