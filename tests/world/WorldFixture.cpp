/*
 * Builds by hand the small main scene that the world tests run against. BuildTable has to come
 * first: it loads the scene and sets gdc, ctc, the parent nodes and the columns, which AddGod,
 * AddORC and Column then read. Gods and regions added afterwards get their fields straight from
 * the arguments, and start when StartScene runs a frame.
 */
#include "tests/world/WorldFixture.h"

#include <algorithm>

#include "game/gods/SceneGods.h"

namespace worldstate {

void WorldFixture::BuildTable(const std::vector<tg::REGION_ID>& missing) {
    h.runtime.RegisterScene("Main", [](te::Scene&) {});
    h.runtime.LoadScene("Main");
    te::Scene& s = scene();

    te::Node* gdcNode = s.CreateNode("GameDataController");
    gdc = s.AddBehaviour<tg::GameDataController>(gdcNode);
    tg::SceneGods::InstallOn(*gdc);

    te::Node* table = s.CreateNode("ChronologyTable");
    normalParent = s.CreateNode("OccupiedRegions", table);
    chooseParent = s.CreateNode("ORToChooseFrom", table);
    battleParent = s.CreateNode("BattleFields", table);
    expandParent = s.CreateNode("OccupiedRegionsExpand", table);
    gdc->occupiedRegions_ParentObj = normalParent;
    gdc->occupiedRegionExpand_ParentObj = expandParent;

    const auto breadths = TestBreadths();
    te::Node* columnsNode = s.CreateNode("Regions");
    for (tg::REGION_ID rid : tg::kRegionIdOrderList) {
        if (std::find(missing.begin(), missing.end(), rid) != missing.end()) continue;
        te::Node* n = s.CreateNode(tg::ToName(rid), columnsNode);
        auto* rd = s.AddBehaviour<tg::RegionData>(n);
        rd->regionID = rid;
        // Region ids count from 1 and the array from 0, so id 3 reads breadths[2], the odd width
        // 31.
        rd->breadth = breadths[static_cast<size_t>(rid) - 1];
        columns.push_back(rd);
    }

    ctc = s.AddBehaviour<tg::ChronologyTableController>(table);
    ctc->gdc = gdc;
    ctc->parentNormalORObject = normalParent;
    ctc->ORToChooseFromParentObj = chooseParent;
    ctc->parentBattleField = battleParent;
    gdc->ctc = ctc;

    // This region comes with the table rather than from AddORC, and ctc keeps a direct pointer to
    // it. It waits under chooseParent at kParkedPos.
    te::Node* parked = s.Instantiate(tg::MakeOccupiedRegionTemplate("ORCExpandable"), chooseParent);
    parked->localPosition = kParkedPos;
    ctc->orcExpandable = parked->GetBehaviour<tg::OccupiedRegionController>();
    ctc->orcExpandable->expandableObject = true;
}

tg::GodData* WorldFixture::AddGod(tg::GOD god, te::Color color, tg::COMMAND cip) {
    te::Node* n = scene().CreateNode("God_" + tg::ToName(god));
    auto* gd = scene().AddBehaviour<tg::GodData>(n);
    gd->god = god;
    gd->nameEnglish = tg::ToName(god);
    gd->nameJapanese = "神" + tg::ToName(god);
    gd->color = color;
    gd->blinkColor = color;
    gd->commandInProgress = cip;
    gd->gdc = gdc;
    // A god in a created slot is also entered in newGDList, so gdc must exist by now.
    if (tg::IsCreatedGodSlot(god)) gdc->newGDList.push_back(gd);
    return gd;
}

tg::OccupiedRegionController* WorldFixture::AddORC(tg::REGION_ID rid, tg::GOD god, int32_t from,
                                                   int32_t to, Kind kind) {
    // Choose and Expandable share chooseParent, so the flags set below are what tells them apart.
    te::Node* parent = normalParent;
    if (kind == Kind::Choose || kind == Kind::Expandable) parent = chooseParent;
    if (kind == Kind::BattleField) parent = battleParent;
    if (kind == Kind::Expanding) parent = expandParent;
    te::Node* n = scene().Instantiate(tg::MakeOccupiedRegionTemplate("ORC"), parent);
    auto* orc = n->GetBehaviour<tg::OccupiedRegionController>();
    orc->occupiedRegionID = rid;
    orc->occupingGod = god;
    orc->fromYear = from;
    orc->toYear = to;
    orc->chooseObject = kind == Kind::Choose;
    orc->expandingObject = kind == Kind::Expanding;
    orc->expandableObject = kind == Kind::Expandable;
    orc->battleFieldObject = kind == Kind::BattleField;
    // The god passed in stands as both occupant and attacker of a battle field.
    if (kind == Kind::BattleField) orc->attackingGod = god;
    return orc;
}

// Gives nullptr for a column that BuildTable left out through its missing list.
tg::RegionData* WorldFixture::Column(tg::REGION_ID rid) const {
    for (tg::RegionData* rd : columns)
        if (rd->regionID == rid) return rd;
    return nullptr;
}

}  // namespace worldstate
