/*
 * Builds a small game scene in code, so a test can add gods and rectangles and then look at how
 * the controllers treat them. The constructor wires both controllers to shared node groups,
 * templates, columns and a scripted random source. A test next calls AddGod or AddPlayer and
 * AddRect, then Start(), which runs one zero-length frame and derives occupancy and region amounts
 * from the rectangles present at that moment. A rectangle added after Start() needs Refresh()
 * before the occupancy knows it. Results are read back through Column, Territory and the recording
 * doubles.
 */
#pragma once
// A main scene for the colonization, battle-field and automatic-player tests: the controller, the
// table with its rectangle groups and templates, all 33 columns and the gods each test adds.
#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/gods/BattleAnnouncement.h"
#include "game/gods/GodData.h"
#include "game/gods/GodSceneEvents.h"
#include "game/gods/SceneGods.h"
#include "game/world/BattleFlow.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/Harness.h"

namespace talvenor::game::colonize_test {

// Scripted draws that also remember the range each one was asked for; an empty script answers
// the low end.
class RecordingRandom : public engine::IRandom {
  public:
    // The bounds of both overloads are kept as floats; `real` tells which overload was asked, so a
    // test can tell a whole-number draw from a fractional one with the same bounds.
    struct Draw {
        bool real;
        float lo;
        float hi;
    };
    std::deque<float> script;
    std::vector<Draw> draws;

    void Push(std::initializer_list<float> values) { script.insert(script.end(), values); }
    // The request is recorded before the script is read, so a draw answered from an empty script
    // is remembered too. A scripted 2.9 is cut to 2, and nothing clamps a scripted value to a..b.
    int32_t Range(int32_t a, int32_t b) override {
        draws.push_back({false, static_cast<float>(a), static_cast<float>(b)});
        return static_cast<int32_t>(Next(static_cast<float>(a)));
    }
    float Range(float a, float b) override {
        draws.push_back({true, a, b});
        return Next(a);
    }

  private:
    // Both overloads take from this one queue, so values must be pushed in the order the code
    // under test draws them, whole numbers and fractions mixed.
    float Next(float lo) {
        if (script.empty()) return lo;
        const float v = script.front();
        script.pop_front();
        return v;
    }
};

// Answers no to each question, so code that waits for a battle, a halt or a message finds nothing
// to wait for.
class FakeBattle : public BattleFlow {
  public:
    bool ACommandButtonIsShowing() const override { return false; }
    bool IsHalted() const override { return false; }
    bool MsgOutputInProgress() const override { return false; }
    bool IsFighting(const GodData&) const override { return false; }
};

// Keeps the openings in call order as plain pointers to the gods. ColonizeWorld creates none of
// these, so a test that wants one has to add and connect it itself.
class RecordingAnnouncement : public engine::Behaviour, public BattleAnnouncement {
  public:
    struct Opened {
        GodData* invading;
        GodData* invaded;
        bool territorial;
    };
    std::vector<Opened> opened;
    void Open(GodData& invading_gd, GodData& invaded_gd, bool terr_battle) override {
        opened.push_back({&invading_gd, &invaded_gd, terr_battle});
    }
};

// AddGod hands the same instance to each god, so moves asked by different gods land in one list in
// call order.
class RecordingEvents : public engine::Behaviour, public GodSceneEvents {
  public:
    std::vector<engine::Vec2> moves;
    void ForceMoveTo(engine::Vec2 pos) override { moves.push_back(pos); }
};

using Span = std::tuple<REGION_ID, int32_t, int32_t>;

class ColonizeWorld {
  public:
    explicit ColonizeWorld(int32_t breadth = 25) {
        // The scene's builder is empty on purpose: all nodes come from the lines below.
        h.runtime.RegisterScene("colonize", [](engine::Scene&) {});
        h.runtime.LoadScene("colonize");
        engine::Scene& s = h.scene();
        gdc = s.AddBehaviour<GameDataController>(s.CreateNode("gdc"));
        SceneGods::InstallOn(*gdc);
        ctc = s.AddBehaviour<ChronologyTableController>(s.CreateNode("ctc"));
        events = s.AddBehaviour<RecordingEvents>(s.CreateNode("events"));
        gdc->ctc = ctc;
        engine::Node* table = s.CreateNode("table");
        gdc->occupiedRegions_ParentObj = s.CreateNode("territory", table);
        gdc->occupiedRegionExpand_ParentObj = s.CreateNode("expanding", table);
        ctc->ORToChooseFromParentObj = s.CreateNode("choose", table);
        ctc->parentBattleField = s.CreateNode("battle", table);
        // Normal rectangles have one home: both controllers get the same parent node here and the
        // same template below, while the choosing and battle rectangles have their own.
        ctc->parentNormalORObject = gdc->occupiedRegions_ParentObj;
        gdc->occupiedRegionTemplate = MakeOccupiedRegionTemplate("orc");
        gdc->occupiedRegionExpandTemplate = MakeOccupiedRegionTemplate("orcExpanding");
        ctc->normalORCTemplate = gdc->occupiedRegionTemplate;
        ctc->chooseORCTemplate = MakeOccupiedRegionTemplate("orcChoose");
        ctc->battleFieldORCTemplate = MakeOccupiedRegionTemplate("orcBattle");
        gdc->battleIconObject = s.CreateNode("battleIcon", table);
        // The controller receives addresses of members of this object, as the runtime does for
        // `random` below, so a ColonizeWorld must stay where it was constructed.
        gdc->playerBC = &playerBC;
        gdc->nonPlayerBC = &nonPlayerBC;
        for (int32_t i = 0; i < kRegionColumnCount; ++i) {
            auto* rd = s.AddBehaviour<RegionData>(s.CreateNode("column" + std::to_string(i + 1)));
            rd->gdc = gdc;
            // Region ids start at 1 and the array at 0: the first pass makes "column1" with id 1
            // at index 0. Column() relies on this push order.
            rd->regionID = static_cast<REGION_ID>(i + 1);
            rd->breadth = breadth;
            gdc->regionDataArray.push_back(rd);
        }
        h.runtime.Provide<engine::IRandom>(&random);
    }

    GodData* AddGod(GOD god, int32_t heart = 100, int32_t economy = 100, int32_t gold = 0) {
        engine::Scene& s = h.scene();
        auto* gd = s.AddBehaviour<GodData>(s.CreateNode("god" + ToName(god)));
        gd->god = god;
        gd->nameEnglish = ToName(god);
        gd->nameJapanese = ToName(god);
        gd->gdc = gdc;
        gd->ctc = ctc;
        gd->sceneEvents = events;
        gd->heart = heart;
        gd->economy = economy;
        gd->gold = gold;
        gd->intellect = 100;
        gd->speed = 100;
        gd->chronicalBattleOffense = 50;
        gd->territorialBattleOffense = 50;
        return gd;
    }

    // The player's god resting, so that time flows and automatic gods tick.
    GodData* AddPlayer(GOD god) {
        GodData* gd = AddGod(god);
        // The controller holds the player both as an id and as a pointer, and the two must name
        // the same god. A second call replaces both but leaves the earlier god in the scene.
        gdc->playerGod = god;
        gdc->playerGodData = gd;
        gd->commandInProgress = COMMAND::REST;
        gd->previousCIP = COMMAND::REST;
        return gd;
    }

    // Initialize() comes last, once the god, column and years are set. Neither overlap with other
    // rectangles nor the order of the two years is checked here.
    OccupiedRegionController* AddRect(GOD god, REGION_ID rid, int32_t from, int32_t to) {
        auto* orc = h.scene()
                        .Instantiate(gdc->occupiedRegionTemplate, gdc->occupiedRegions_ParentObj)
                        ->GetBehaviour<OccupiedRegionController>();
        orc->gdc = gdc;
        orc->occupiedRegionID = rid;
        orc->occupingGod = god;
        orc->fromYear = from;
        orc->toYear = to;
        orc->Initialize();
        return orc;
    }

    // Every object starts with time halted (the player is idle for that frame), then the
    // occupancy and the region amounts follow the rectangles made so far.
    void Start() {
        GodData* player = gdc->playerGodData;
        // The player's command is put aside for the starting frame and restored afterwards, so a
        // resting player still rests when the test begins. A world without a player skips both
        // steps.
        const COMMAND cip = player != nullptr ? player->commandInProgress : COMMAND::NONE;
        if (player != nullptr) player->commandInProgress = COMMAND::NONE;
        h.Frame(0.0f);
        if (player != nullptr) player->commandInProgress = cip;
        Refresh();
        gdc->UpdateAllGodRegionAmount();
    }
    void Refresh() { ctc->UpdateOccupyingGodByYear(); }

    // Takes ids from 1 to kRegionColumnCount; the index is not checked, and an id of 0 would wrap
    // round to a huge one.
    RegionData* Column(REGION_ID rid) { return gdc->regionDataArray[static_cast<size_t>(rid) - 1]; }

    // The god's normal rectangles as (column, from, to), sorted.
    std::vector<Span> Territory(GOD god) const {
        std::vector<Span> out;
        for (const OccupiedRegionController* o : gdc->GetNormalORCList(god))
            out.emplace_back(o->occupiedRegionID, o->fromYear, o->toYear);
        // Tuples sort by column, then first year, then last year, so an expected list does not
        // depend on the order in which rectangles were made.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Unlike Territory, this keeps the order of the given list, for tests where that order
    // matters.
    static std::vector<Span> Spans(const std::vector<OccupiedRegionController*>& list) {
        std::vector<Span> out;
        for (const OccupiedRegionController* o : list)
            out.emplace_back(o->occupiedRegionID, o->fromYear, o->toYear);
        return out;
    }

    talvenor::testing::Harness h{60};
    RecordingRandom random;
    FakeBattle playerBC;
    FakeBattle nonPlayerBC;
    // These three point at behaviours that live in the harness's scene; this class does not delete
    // them.
    GameDataController* gdc = nullptr;
    ChronologyTableController* ctc = nullptr;
    RecordingEvents* events = nullptr;
};

}  // namespace talvenor::game::colonize_test
