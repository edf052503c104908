// Colonization: candidate cells and strips, the command, its completion and the merging of a
// god's touching rectangles.
#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/gods/ColonizationCandidates.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace talvenor::game {

using engine::Log;

namespace {

// New rectangles start outside the visible table; their own geometry moves them onto it.
constexpr engine::Vec3 kOffTablePos{-15, 0, 0};

// A scene without an authored template still gets a working rectangle.
OccupiedRegionController* InstantiateRect(engine::Scene& scene, const engine::NodeTemplate& tpl,
                                          engine::Node* parent) {
    static const engine::NodeTemplate plain = MakeOccupiedRegionTemplate("ORC");
    engine::Node* node = scene.Instantiate(tpl ? tpl : plain, parent);
    if (node == nullptr) return nullptr;
    node->localPosition = kOffTablePos;
    auto* orc = node->GetBehaviour<OccupiedRegionController>();
    if (orc == nullptr) Log::Error("Rectangle template without OccupiedRegionController");
    return orc;
}

void Remove(OccupiedRegionController& orc) {
    orc.destroying = true;
    if (orc.scene() != nullptr && orc.node() != nullptr) orc.scene()->Destroy(orc.node());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Candidates

bool GodData::IsColonizableVerticalCheck(REGION_ID rid, int32_t year) const {
    const RegionData* rd = gdc != nullptr ? gdc->GetRegionDataFromRegionID(rid) : nullptr;
    if (rd == nullptr || rd->GetGodAtYear(year) != GOD::NONE) return false;
    const int32_t a = GetYearsColonizable(*rd);
    // Each direction is decided by the first occupied year met within the reach.
    for (int32_t y = year + 1; y <= std::min(kLastYear, year + a); ++y) {
        const GOD g = rd->GetGodAtYear(y);
        if (g == GOD::NONE) continue;
        if (g == god) return true;
        break;
    }
    for (int32_t y = year - 1; y >= std::max(kFirstYear, year - a); --y) {
        const GOD g = rd->GetGodAtYear(y);
        if (g == GOD::NONE) continue;
        if (g == god) return true;
        break;
    }
    return false;
}

std::vector<RegionByYearData> GodData::CreateColonizableRBYDataList() const {
    if (gdc == nullptr || god == GOD::NONE) return {};
    std::vector<ColonizationCandidates::OwnRect> own;
    const auto orcs = ctc != nullptr ? ctc->GetORCList(god) : GetNormalORCList();
    own.reserve(orcs.size());
    for (const OccupiedRegionController* orc : orcs)
        own.push_back({orc->occupiedRegionID, orc->fromYear, orc->toYear});

    ColonizationCandidates::Table table;
    for (int32_t c = 0; c < kRegionColumnCount; ++c) {
        const RegionData* rd = gdc->GetRegionDataFromRegionID(static_cast<REGION_ID>(c + 1));
        if (rd == nullptr) continue;
        table.occupancy[static_cast<size_t>(c)] = &rd->occupyingGodByYearList;
        table.reach[static_cast<size_t>(c)] = GetYearsColonizable(*rd);
    }
    return ColonizationCandidates::Find(god, own, table);
}

bool GodData::ContainsRegionID(REGION_ID rid, const std::vector<RegionByYearData>& rbyd_list) {
    return std::any_of(rbyd_list.begin(), rbyd_list.end(),
                       [rid](const RegionByYearData& c) { return c.rid == rid; });
}

bool GodData::ContainsRBYData(const RegionByYearData& rby_data,
                              const std::vector<RegionByYearData>& rbyd_list) {
    return std::any_of(rbyd_list.begin(), rbyd_list.end(), [&](const RegionByYearData& c) {
        return c.rid == rby_data.rid && c.year == rby_data.year;
    });
}

// ---------------------------------------------------------------------------------------------
// Strips

OccupiedRegionController* GodData::CreateNewORCToChooseFromObject() {
    if (scene() == nullptr || ctc == nullptr) return nullptr;
    OccupiedRegionController* orc =
        InstantiateRect(*scene(), ctc->chooseORCTemplate, ctc->ORToChooseFromParentObj);
    if (orc != nullptr) orc->chooseObject = true;
    return orc;
}

std::vector<OccupiedRegionController*> GodData::CreateOccupiedRegionsToChooseFrom() {
    if (ctc != nullptr) ctc->UpdateOccupyingGodByYear();
    std::vector<OccupiedRegionController*> strips;
    OccupiedRegionController* current = nullptr;
    for (const RegionByYearData& cell : CreateColonizableRBYDataList()) {
        if (current != nullptr && cell.rid == current->occupiedRegionID &&
            cell.year == current->toYear + 1) {
            ++current->toYear;
            continue;
        }
        current = CreateNewORCToChooseFromObject();
        if (current == nullptr) break;
        current->occupingGod = god;
        current->occupiedRegionID = cell.rid;
        current->fromYear = current->toYear = cell.year;
        strips.push_back(current);
    }
    // An automatic god's strips are only a working list: the player never sees them.
    const bool shown = IsPlayerGod();
    for (OccupiedRegionController* strip : strips) {
        strip->Initialize();
        strip->node()->SetActive(shown);
    }
    return strips;
}

// ---------------------------------------------------------------------------------------------
// The command

void GodData::Colonize(OccupiedRegionController& orcToColonize) {
    AddGold(-goldToConsumeInThisCommand);
    if (gdc != nullptr)
        orcToColonize.regionData = gdc->GetRegionDataFromRegionID(orcToColonize.occupiedRegionID);
    // The player's flag comes from the colonization dialog, an automatic god's from its own draw.
    SpendSpeedUpStone();
    const int32_t k = std::max(1, orcToColonize.GetArea() / 1000);
    StartTimedCommand(COMMAND::COLONIZE, GetTotalSecsForCommand() * static_cast<float>(k) * 0.5f);
    CreateExpandingORC(orcToColonize);
}

void GodData::CreateExpandingORC(const OccupiedRegionController& orc) {
    if (scene() == nullptr || gdc == nullptr) return;
    OccupiedRegionController* e = InstantiateRect(*scene(), gdc->occupiedRegionExpandTemplate,
                                                  gdc->occupiedRegionExpand_ParentObj);
    if (e == nullptr) return;
    e->expandingObject = true;
    e->occupingGod = god;
    e->occupiedRegionID = orc.occupiedRegionID;
    e->fromYear = orc.fromYear;
    e->toYear = orc.toYear;
    e->Initialize();
    e->node()->localPosition.z = 0;
    e->node()->SetActive(true);
    expandingORCObject = e;
}

void GodData::DestroyExpandingORC() {
    std::vector<OccupiedRegionController*> all;
    if (ctc != nullptr)
        all = ctc->GetAllExpandingORCList();
    else if (scene() != nullptr)
        all = scene()->FindBehaviours<OccupiedRegionController>();
    for (OccupiedRegionController* orc : all)
        if (orc->IsExpandingObject() && !orc->destroying && orc->occupingGod == god) Remove(*orc);
    if (expandingORCObject != nullptr && !expandingORCObject->destroying)
        Remove(*expandingORCObject);
    expandingORCObject = nullptr;
}

void GodData::CreateORObjectfromExpandingObj() {
    const OccupiedRegionController* e = expandingORCObject;
    if (e == nullptr || e->destroying) {
        Log::Info("No colonization in progress to complete: " + GetNameText());
        return;
    }
    CreateNewORObject(e->occupiedRegionID, e->fromYear, e->toYear);
}

OccupiedRegionController* GodData::CreateNewORObject(REGION_ID rid, int32_t from_year,
                                                     int32_t to_year) {
    if (scene() == nullptr || gdc == nullptr) return nullptr;
    OccupiedRegionController* orc =
        InstantiateRect(*scene(), gdc->occupiedRegionTemplate, gdc->occupiedRegions_ParentObj);
    if (orc == nullptr) return nullptr;
    orc->occupingGod = god;
    orc->occupiedRegionID = rid;
    orc->fromYear = from_year;
    orc->toYear = to_year;
    orc->Initialize();
    orc->node()->SetActive(true);
    return orc;
}

// ---------------------------------------------------------------------------------------------
// Merging

void GodData::CheckAndMergeOccupiedRegions() {
    std::vector<OccupiedRegionController*> list = GetNormalORCList();
    for (OccupiedRegionController* orc : list) orc->merged = orc->destroying = false;
    while (mergeOR(list)) {
    }
    UpdateRegionAmount();
}

bool GodData::mergeOR(std::vector<OccupiedRegionController*>& orc_list) {
    for (OccupiedRegionController* a : orc_list) {
        if (a->merged) continue;
        // `a` grows while the inner walk runs, so later rectangles meet the enlarged range.
        for (OccupiedRegionController* b : orc_list) {
            if (b->merged || b->destroying || b->occupiedRegionID != a->occupiedRegionID) continue;
            if (!b->ContainsYear(a->fromYear - 1) && !b->ContainsYear(a->toYear + 1)) continue;
            a->fromYear = std::min(a->fromYear, b->fromYear);
            a->toYear = std::max(a->toYear, b->toYear);
            b->merged = true;
        }
    }
    bool removed = false;
    for (OccupiedRegionController* orc : orc_list) {
        if (!orc->merged || orc->destroying) continue;
        orc->destroying = true;
        orc->Hide();
        if (scene() != nullptr && orc->node() != nullptr) scene()->Destroy(orc->node());
        removed = true;
    }
    // The absorbing rectangles changed their years; their pictures follow at once.
    if (removed)
        for (OccupiedRegionController* orc : orc_list)
            if (!orc->destroying) orc->SetSizeAndPosition();
    return removed;
}

}  // namespace talvenor::game
