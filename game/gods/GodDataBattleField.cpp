// Battle fields: who may fight whom, the territorial and chronological fields, their size and
// view, the shrink to the won share, and the hand-over of territory after a battle.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/gods/GodSceneEvents.h"
#include "game/world/BattleFlow.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace talvenor::game {

using engine::Log;

namespace {

constexpr engine::Vec3 kOffTablePos{-15, 0, 0};

void Remove(OccupiedRegionController& orc) {
    orc.destroying = true;
    if (orc.scene() != nullptr && orc.node() != nullptr) orc.scene()->Destroy(orc.node());
}

bool HoldsAt(const std::vector<OccupiedRegionController*>& list, REGION_ID rid, int32_t year) {
    return std::any_of(list.begin(), list.end(), [&](const OccupiedRegionController* o) {
        return o->occupiedRegionID == rid && o->ContainsYear(year);
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Who may fight whom

namespace {
template <class Test>
bool AnyPair(const GodData& self, GOD enemy_god, Test test) {
    if (enemy_god == GOD::NONE || enemy_god == self.god || self.gdc == nullptr) return false;
    const auto mine = self.GetNormalORCList();
    const auto theirs = self.gdc->GetNormalORCList(enemy_god);
    for (const OccupiedRegionController* t : mine)
        for (const OccupiedRegionController* e : theirs)
            if (test(*t, *e)) return true;
    return false;
}
}  // namespace

bool GodData::CanBattleWith(GOD enemy_god) const {
    return AnyPair(*this, enemy_god,
                   [](const auto& t, const auto& e) { return t.IsAdjasentTo(e); });
}

bool GodData::CanTerritorialBattleWith(GOD enemy_god) const {
    return AnyPair(*this, enemy_god,
                   [](const auto& t, const auto& e) { return t.IsSideBySideTo(e); });
}

bool GodData::CanChronicalBattleWith(GOD enemy_god) const {
    return AnyPair(*this, enemy_god,
                   [](const auto& t, const auto& e) { return t.IsInTopOrBottomOf(e); });
}

// ---------------------------------------------------------------------------------------------
// Territorial field

bool GodData::IsOccupiedByThisGod(REGION_ID rid, int32_t year) const {
    return HoldsAt(thisGodORCList, rid, year);
}

bool GodData::IsOccupiedByEnemyGod(REGION_ID rid, int32_t year) const {
    return HoldsAt(enemyGodORCList, rid, year);
}

bool GodData::IsInvadable(const RegionByYearData& rbyd) const {
    // The enemy's unbroken run of columns at that year must end on this god, west or east.
    REGION_ID w = rbyd.rid;
    while (w != REGION_ID::NONE && IsOccupiedByEnemyGod(w, rbyd.year)) w = GetRegionIDInLeft(w);
    if (w != REGION_ID::NONE && IsOccupiedByThisGod(w, rbyd.year)) return true;
    REGION_ID e = rbyd.rid;
    while (e != REGION_ID::NONE && IsOccupiedByEnemyGod(e, rbyd.year)) e = GetRegionIDInRight(e);
    return e != REGION_ID::NONE && IsOccupiedByThisGod(e, rbyd.year);
}

std::vector<RegionByYearData> GodData::CreateBattleFieldRBYDList(GOD enemy_god) {
    thisGodORCList = GetNormalORCList();
    enemyGodORCList =
        gdc != nullptr ? gdc->GetNormalORCList(enemy_god) : decltype(enemyGodORCList){};
    std::vector<RegionByYearData> cells;
    for (const OccupiedRegionController* e : enemyGodORCList) {
        for (int32_t year = e->fromYear; year <= e->toYear; ++year) {
            RegionByYearData cell;
            cell.rid = e->occupiedRegionID;
            cell.year = year;
            cell.god = enemy_god;
            if (IsInvadable(cell)) cells.push_back(cell);
        }
    }
    return cells;
}

OccupiedRegionController* GodData::CreateNewBattleFieldOR() {
    if (scene() == nullptr || ctc == nullptr) return nullptr;
    static const engine::NodeTemplate plain = MakeOccupiedRegionTemplate("ORC");
    const engine::NodeTemplate& tpl =
        ctc->battleFieldORCTemplate ? ctc->battleFieldORCTemplate : plain;
    engine::Node* node = scene()->Instantiate(tpl, ctc->parentBattleField);
    if (node == nullptr) return nullptr;
    node->localPosition = kOffTablePos;
    auto* orc = node->GetBehaviour<OccupiedRegionController>();
    if (orc == nullptr) {
        Log::Error("Battle field template without OccupiedRegionController");
        return nullptr;
    }
    orc->battleFieldObject = true;
    orc->attackingGod = god;
    return orc;
}

std::vector<OccupiedRegionController*> GodData::CreateTerritorialBattleFieldORCs(GOD enemy_god) {
    std::vector<OccupiedRegionController*> fields;
    OccupiedRegionController* current = nullptr;
    for (const RegionByYearData& cell : CreateBattleFieldRBYDList(enemy_god)) {
        if (current != nullptr && cell.rid == current->occupiedRegionID &&
            cell.year == current->toYear + 1) {
            ++current->toYear;
            continue;
        }
        current = CreateNewBattleFieldOR();
        if (current == nullptr) break;
        current->occupingGod = god;
        current->occupiedRegionID = cell.rid;
        current->fromYear = current->toYear = cell.year;
        current->Initialize();
        current->node()->localPosition.z = 0;
        fields.push_back(current);
    }
    for (OccupiedRegionController* f : fields) {
        f->SetSizeAndPosition();
        f->node()->SetActive(true);
    }
    return fields;
}

std::vector<OccupiedRegionController*> GodData::CreateChronicalBattleFieldORCs(GOD enemy_god) {
    std::vector<OccupiedRegionController*> fields;
    if (gdc == nullptr) return fields;
    const auto mine = GetNormalORCList();
    for (const OccupiedRegionController* e : gdc->GetNormalORCList(enemy_god)) {
        const bool touches = std::any_of(mine.begin(), mine.end(),
                                         [e](const auto* t) { return e->IsInTopOrBottomOf(*t); });
        if (!touches) continue;
        OccupiedRegionController* f = CreateNewBattleFieldOR();
        if (f == nullptr) break;
        f->CopyVariablesFrom(*e);
        f->occupingGod = f->attackingGod = god;
        f->Initialize();
        f->node()->localPosition.z = 0;
        f->node()->SetActive(true);
        fields.push_back(f);
    }
    return fields;
}

// ---------------------------------------------------------------------------------------------
// Size and view

std::vector<OccupiedRegionController*> GodData::GetBattlingORCs() const {
    std::vector<OccupiedRegionController*> list;
    if (scene() == nullptr) return list;
    for (OccupiedRegionController* orc : scene()->FindBehaviours<OccupiedRegionController>())
        if (orc->IsBattleFieldObject() && !orc->destroying && orc->attackingGod == god)
            list.push_back(orc);
    return list;
}

int32_t GodData::GetInvadingRegionAmount() const {
    float sum = 0;
    for (const OccupiedRegionController* orc : GetBattlingORCs()) sum += orc->GetRegionAmount();
    return static_cast<int32_t>(std::max(sum, 1.0f));
}

bool GodData::IsBattling() const {
    if (gdc == nullptr) return false;
    for (const BattleFlow* flow : {gdc->playerBC, gdc->nonPlayerBC})
        if (flow != nullptr && flow->IsFighting(*this)) return true;
    return false;
}

void GodData::ShowBattlingIcon(const GodData& enemy_gd) {
    if (gdc == nullptr || gdc->battleIconObject == nullptr) return;
    const OccupiedRegionController* west = nullptr;
    const OccupiedRegionController* east = nullptr;
    for (const OccupiedRegionController* orc : GetBattlingORCs()) {
        const float x = orc->TablePosition().x;
        if (west == nullptr || x < west->TablePosition().x) west = orc;
        if (east == nullptr || x > east->TablePosition().x) east = orc;
    }
    if (west == nullptr) return;
    // The icon sits on the end of the field that faces the invader.
    const OccupiedRegionController* at = GetCenterPos().x < enemy_gd.GetCenterPos().x ? west : east;
    engine::Vec3 p = at->node()->WorldPosition();
    p.z = gdc->battleIconObject->WorldPosition().z;
    gdc->battleIconObject->SetWorldPosition(p);
}

void GodData::ForceMoveToBattlingCenter() {
    const auto fields = GetBattlingORCs();
    if (fields.empty()) {
        Log::Info("Force Move ERROR");
        return;
    }
    engine::Vec2 sum{};
    for (const OccupiedRegionController* f : fields) {
        sum.x += f->TablePosition().x;
        sum.y += f->TablePosition().y;
    }
    const float n = static_cast<float>(fields.size());
    if (sceneEvents != nullptr) sceneEvents->ForceMoveTo({sum.x / n, sum.y / n});
}

// ---------------------------------------------------------------------------------------------
// Shrinking to the won share

bool GodData::IsAdjasentInTop(const OccupiedRegionController& orc) const {
    return HoldsAt(GetNormalORCList(), orc.occupiedRegionID, orc.fromYear - 1);
}

bool GodData::IsAdjasentInBottom(const OccupiedRegionController& orc) const {
    return HoldsAt(GetNormalORCList(), orc.occupiedRegionID, orc.toYear + 1);
}

void GodData::ResizeBattlingOR(int32_t total_battling_region, bool chronical_battle,
                               const GodData& invaded_gd) {
    const int32_t won = battlingRegionAmount;
    if (won == total_battling_region) {
        Log::Info("All battle field taken.  No resize needed.");
        return;
    }
    if (won == 0) {
        Log::Info("No region taken.  Destroying all battling orc.");
        for (OccupiedRegionController* orc : GetBattlingORCs()) Remove(*orc);
        return;
    }
    Log::Info("Resizing battling OR");
    const engine::Vec2 me = GetCenterPos();
    const engine::Vec2 them = invaded_gd.GetCenterPos();

    if (!chronical_battle) {
        Log::Info("Resizing ORC after territorial battle.");
        // The columns nearest the invader are kept first.
        const auto fields = gdc == nullptr  ? GetBattlingORCs()
                            : me.x > them.x ? gdc->SortORCFromRightToLeft(GetBattlingORCs())
                                            : gdc->SortORCFromLeftToRight(GetBattlingORCs());
        float e = static_cast<float>(won);
        for (OccupiedRegionController* r : fields) {
            const auto a = static_cast<int32_t>(r->GetRegionAmount());
            if (e > static_cast<float>(a)) {
                e -= static_cast<float>(a);
            } else if (e > 0) {
                const auto h = static_cast<int32_t>(e / static_cast<float>(a) *
                                                    static_cast<float>(r->toYear - r->fromYear));
                if (me.y > them.y)
                    r->toYear = r->fromYear + h;
                else
                    r->fromYear = r->toYear - h;
                r->SetSizeAndPosition();
                e = 0;
            } else {
                Remove(*r);
            }
        }
        return;
    }

    const float ratio = static_cast<float>(won) / static_cast<float>(total_battling_region);
    Log::Info(fmt::format("Resizing ORC after chronical battle: {}", ratio));
    const bool invadedKeepsShare = invaded_gd.battlingRegionAmount >= 1;
    for (OccupiedRegionController* r : GetBattlingORCs()) {
        const int32_t F = r->fromYear;
        const int32_t T = r->toYear;
        const bool top = IsAdjasentInTop(*r);
        const bool bottom = IsAdjasentInBottom(*r);
        const bool fromTop = top && (!bottom || me.y > them.y);
        int32_t count = 0;
        bool collected = false;
        int32_t last = 0;
        if (fromTop) {
            const int32_t E = invadedKeepsShare ? T - 1 : T;
            const int32_t n = E - F;
            for (int32_t y = F; y <= E - 1; ++y) {
                if (r->ContainsYear(y)) ++count;
                if (static_cast<float>(count) / static_cast<float>(n) < ratio) {
                    collected = true;
                    last = y;
                }
            }
            if (collected) r->toYear = last;
        } else {
            const int32_t S = invadedKeepsShare ? F + 1 : F;
            const int32_t n = T - S;
            for (int32_t y = T; y >= S + 1; --y) {
                if (r->ContainsYear(y)) ++count;
                if (static_cast<float>(count) / static_cast<float>(n) < ratio) {
                    collected = true;
                    last = y;
                }
            }
            if (collected) r->fromYear = last;
        }
        if (collected) r->SetSizeAndPosition();
    }
}

// ---------------------------------------------------------------------------------------------
// Hand-over

bool GodData::SubtractInvadedGodORAfterBattle(GodData& invaded_gd) {
    Log::Info("Subtracting battling ORC");
    const auto fields = GetBattlingORCs();
    if (fields.empty()) {
        Log::Info("No battling orc taken");
        return false;
    }
    for (OccupiedRegionController* r : invaded_gd.GetNormalORCList()) {
        std::vector<int32_t> kept;
        bool cut = false;
        for (int32_t y = r->fromYear; y <= r->toYear; ++y) {
            const bool taken = HoldsAt(fields, r->occupiedRegionID, y);
            cut = cut || taken;
            if (!taken) kept.push_back(y);
        }
        if (!cut) continue;
        // The enemy keeps every run of years the field did not cover, even when that splits it.
        for (size_t i = 0; i < kept.size();) {
            size_t j = i;
            while (j + 1 < kept.size() && kept[j + 1] == kept[j] + 1) ++j;
            invaded_gd.CreateNewORObject(r->occupiedRegionID, kept[i], kept[j]);
            i = j + 1;
        }
        Log::Info("Done and destroying.");
        Remove(*r);
    }
    return true;
}

void GodData::CreateGainedORByInvaderGodAfterBattle() {
    for (OccupiedRegionController* f : GetBattlingORCs()) {
        CreateNewORObject(f->occupiedRegionID, f->fromYear, f->toYear);
        Remove(*f);
    }
}

void GodData::SubtractAndMergeBattleRegions(GodData& invaded_gd) {
    if (SubtractInvadedGodORAfterBattle(invaded_gd)) {
        CreateGainedORByInvaderGodAfterBattle();
        CheckAndMergeOccupiedRegions();
    }
    UpdateRegionAmount();
    invaded_gd.UpdateRegionAmount();
}

}  // namespace talvenor::game
