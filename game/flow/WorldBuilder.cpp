/*
 * Turns authored content into the nodes and behaviours of a playable table and links them to each
 * other by pointer. The game data controller is made first and handed to nearly everything after
 * it. The table comes next, then the gods, their starting rectangles and last the item list, which
 * is passed back to the gods once it exists. Rectangle kinds share one base template and differ
 * only in a flag set on the fresh instance. The objects gathered in WorldParts along the way are
 * the caller's handle on the result.
 */
#include "game/flow/WorldBuilder.h"

#include "game/gods/GodData.h"
#include "game/gods/SceneGods.h"
#include "game/persistence/DeviceGameSaves.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace talvenor::game {
namespace {

// A template for one kind of rectangle: the base rectangle with its kind flag already set.
engine::NodeTemplate KindTemplate(const std::string& name, bool OccupiedRegionController::*flag) {
    // The returned closure holds its own copies of the base template and the member pointer, so it
    // outlives this call and can be run any number of times.
    engine::NodeTemplate base = MakeOccupiedRegionTemplate(name);
    return [base, flag](engine::Scene& scene, engine::Node* parent) {
        engine::Node* node = base(scene, parent);
        // A null member pointer stands for the ordinary rectangle, whose flags stay as the base
        // template left them.
        if (flag) node->GetBehaviour<OccupiedRegionController>()->*flag = true;
        return node;
    };
}

GodData* AddGod(engine::Scene& scene, engine::Node* parent, GameDataController* gdc, GOD god,
                const GodContent* content) {
    engine::Node* node = scene.CreateNode("God_" + ToName(god), parent);
    auto* gd = scene.AddBehaviour<GodData>(node);
    if (content) gd->ApplyContent(*content);
    // Written after the content is applied, so the value passed in wins over anything ApplyContent
    // may have set.
    gd->god = god;
    gd->gdc = gdc;
    // A created-god slot is free until a god is founded in it.
    if (IsCreatedGodSlot(god)) {
        // Coming after the content too, this makes a created-god slot start dead even when the
        // content describes it.
        gd->commandInProgress = COMMAND::DEAD;
        gdc->newGDList.push_back(gd);
    }
    return gd;
}

}  // namespace

WorldParts BuildWorld(engine::Scene& scene, const GameContent& content) {
    WorldParts parts;

    // The controller first: objects start in creation order, and everyone else looks it up.
    engine::Node* gdcNode = scene.CreateNode("GameDataController");
    GameDataController* gdc = scene.AddBehaviour<GameDataController>(gdcNode);
    SceneGods::InstallOn(*gdc);
    DeviceGameSaves::InstallOn(*gdc);
    parts.gdc = gdc;

    engine::Node* table = scene.CreateNode("ChronologyTable");
    engine::Node* regions = scene.CreateNode("Regions", table);
    engine::Node* normalParent = scene.CreateNode("OccupiedRegions", table);
    engine::Node* expandParent = scene.CreateNode("OccupiedRegionsExpand", table);
    engine::Node* chooseParent = scene.CreateNode("ORToChooseFrom", table);
    engine::Node* battleParent = scene.CreateNode("BattleFields", table);

    for (REGION_ID rid : kRegionIdOrderList) {
        const ColumnContent* cc = content.FindColumn(rid);
        if (!cc) continue;  // the loader has already refused a table with a column missing
        auto* rd = scene.AddBehaviour<RegionData>(scene.CreateNode(ToName(rid), regions));
        rd->gdc = gdc;
        rd->regionID = rid;
        rd->breadth = cc->breadth;
        rd->regionL = cc->regionL;
        rd->regionM = cc->regionM;
        rd->regionS = cc->regionS;
        rd->UpdateLongName();
        parts.columns.push_back(rd);
    }
    // Assigned once the loop is done, so that the controller receives the full list in
    // kRegionIdOrderList order.
    gdc->regionDataArray = parts.columns;

    gdc->occupiedRegions_ParentObj = normalParent;
    gdc->occupiedRegionExpand_ParentObj = expandParent;
    gdc->occupiedRegionTemplate = KindTemplate("ORC", nullptr);
    gdc->occupiedRegionExpandTemplate =
        KindTemplate("ORC-Expanding", &OccupiedRegionController::expandingObject);

    auto* ctc = scene.AddBehaviour<ChronologyTableController>(table);
    ctc->gdc = gdc;
    ctc->parentNormalORObject = normalParent;
    ctc->ORToChooseFromParentObj = chooseParent;
    ctc->parentBattleField = battleParent;
    // Taken from the controller, so this must stay below the lines that set its templates; earlier
    // it would pick up an unset one.
    ctc->normalORCTemplate = gdc->occupiedRegionTemplate;
    ctc->chooseORCTemplate = KindTemplate("ORC-Choose", &OccupiedRegionController::chooseObject);
    ctc->battleFieldORCTemplate =
        KindTemplate("ORC-Battle", &OccupiedRegionController::battleFieldObject);
    engine::Node* parked = scene.Instantiate(
        KindTemplate("ORC-Expandable", &OccupiedRegionController::expandableObject), chooseParent);
    parked->localPosition = kParkedExpandablePos;
    ctc->orcExpandable = parked->GetBehaviour<OccupiedRegionController>();
    gdc->ctc = ctc;
    parts.ctc = ctc;

    engine::Node* godsNode = scene.CreateNode("Gods");
    // Gods the content describes come first, in content order, and the loop below appends the rest
    // by rising value. The position in parts.gods is therefore not the god value.
    for (const GodContent& gc : content.gods) {
        if (gc.god == GOD::NONE) continue;
        parts.gods.push_back(AddGod(scene, godsNode, gdc, gc.god, &gc));
    }
    // Every god value has its object, whether or not the content describes it.
    for (int32_t v = 1; v < kGodCount; ++v) {
        const auto god = static_cast<GOD>(v);
        // The FindGod test keeps a described god from getting a second object.
        if (!content.FindGod(god)) parts.gods.push_back(AddGod(scene, godsNode, gdc, god, nullptr));
    }

    for (const GodContent& gc : content.gods) {
        for (const TerritoryContent& t : gc.territory) {
            engine::Node* n = scene.Instantiate(gdc->occupiedRegionTemplate, normalParent);
            auto* orc = n->GetBehaviour<OccupiedRegionController>();
            orc->gdc = gdc;
            orc->occupiedRegionID = t.occupiedRegionID;
            orc->occupingGod = gc.god;
            orc->fromYear = t.fromYear;
            orc->toYear = t.toYear;
            parts.territory.push_back(orc);
        }
    }

    auto* itemList = scene.AddBehaviour<ItemList>(scene.CreateNode("ItemList"));
    itemList->ApplyContent(content.items);
    itemList->SetGameDataController(gdc);
    gdc->itemList = itemList;
    parts.itemList = itemList;
    // The gods were created before the item list, so each gets its pointer here, created-god slots
    // included.
    for (GodData* gd : parts.gods) gd->itemList = itemList;

    return parts;
}

}  // namespace talvenor::game
