/*
 * Builds one scene with a player and a non-player battle controller, their log, gauge, buttons and
 * message boxes, and gives tests direct pointers to them. A test adds gods, land and swords, calls
 * StartScene, and then starts a battle on one controller; AddField must come before that start.
 * Time moves only when a test advances it, through the run helpers or the harness. The game-end
 * check and the restoring of a save are replaced by doubles that count their calls.
 */
#pragma once
// A main scene with both battle controllers and everything a battle touches, for driving
// battles frame by frame. Gods hold territory in neighbouring columns; each test builds the
// battle field it needs.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleCommandButtonsEnableDisable.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/BattleTopParameterBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battle/SavedGameRestorer.h"
#include "game/battle/TimeGaugeController.h"
#include "game/gods/GodData.h"
#include "game/gods/GodSceneEvents.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/TestWorld.h"

namespace talvenor::game::testing {

class CountingSceneEvents : public engine::Behaviour, public GodSceneEvents {
  public:
    int gameEndChecks = 0;
    // Returning false lets the game go on, so a test can confirm a result and then look at the
    // count.
    bool CheckGameClearedGameOver() override {
        ++gameEndChecks;
        return false;
    }
};

class FakeRestorer : public SavedGameRestorer {
  public:
    // Decides which way a forced end goes: with a save the game is restored, without one the
    // battle ends with nothing for the invader.
    bool hasSave = false;
    int restores = 0;
    bool HasAutoSave() const override { return hasSave; }
    void OnButtonRecoverGame() override { ++restores; }
};

class BattleWorld : public TestWorld<CountingSceneEvents> {
  public:
    explicit BattleWorld(int32_t breadth = 100) : TestWorld("battle", breadth) {
        engine::Scene& s = h.scene();
        engine::Node* b = s.CreateNode("battle");
        // The flag tells the player's controller from the computer's. Each keeps its own battle
        // state, so battling on one says nothing about the other.
        pbc = s.AddBehaviour<BattleController>(s.CreateNode("playerBC", b), true);
        npbc = s.AddBehaviour<BattleController>(s.CreateNode("nonPlayerBC", b), false);
        gauge = s.AddBehaviour<TimeGaugeController>(s.CreateNode("gauge", b));
        log = s.AddBehaviour<BattleBottomMsgWindowController>(s.CreateNode("log", b));
        buttons = s.AddBehaviour<BattleCommandButtonsController>(s.CreateNode("buttons", b));
        enable = s.AddBehaviour<BattleCommandButtonsEnableDisable>(s.CreateNode("enable", b));
        top = s.AddBehaviour<BattleTopParameterBoxController>(s.CreateNode("top", b));
        result = s.AddBehaviour<BattleEndMsgBox>(s.CreateNode("result", b));
        retreat = s.AddBehaviour<ChooseRetreatAmountMsgBoxController>(s.CreateNode("retreat", b));
        cease = s.AddBehaviour<CeaseBattleYesNoMsgBox>(s.CreateNode("cease", b));
        announce = s.AddBehaviour<BattleStartedMsgBoxController>(s.CreateNode("announce", b));
        // The controller keeps the address of this world's own member, so the world must stay
        // where it was built.
        pbc->gameStartMBC = &restorer;
    }

    GodData* AddGod(GOD god, int32_t heart = 100, int32_t offense = 60, int32_t intellect = 50,
                    int32_t speed = 50) {
        GodData* gd = NewGod(god);
        gd->heart = heart;
        // The start fee comes out of this: an invader with heart 100 is left with 400.
        gd->gold = 500;
        gd->economy = 100;
        gd->territorialBattleOffense = offense;
        // Both kinds of offense are equal here, so a test that needs them to differ must set one
        // itself.
        gd->chronicalBattleOffense = offense;
        gd->intellect = intellect;
        gd->speed = speed;
        return gd;
    }

    GodData* AddPlayer(GOD god, int32_t heart = 100) { return MakePlayer(AddGod(god, heart)); }

    // A battle field of `years` region units (breadth 100) on the invaded god's column 2.
    OccupiedRegionController* AddField(GodData* invader, int32_t years, int32_t from = 0) {
        OccupiedRegionController* orc = AddRect(invader->god, 2, from, from + years);
        // The rectangle is entered under the invader's name from the start; these two members mark
        // it as contested land and not as a holding.
        orc->battleFieldObject = true;
        orc->attackingGod = invader->god;
        return orc;
    }

    // Hides the longer AddSword of the base and passes the name for both of its name arguments.
    // Tests that need the sword in hand set itemDataEquipWeapon themselves.
    ItemData* AddSword(const std::string& name, GOD owner, SPECIAL_ATTACK sa = SPECIAL_ATTACK::NONE,
                       GRADE offense = GRADE::B, GRADE defense = GRADE::B, GRADE trick = GRADE::B,
                       int32_t durability = 5) {
        return TestWorld::AddSword(name, name, owner, sa, offense, defense, trick, durability);
    }

    // The first frame, so that every behaviour has started.
    void StartScene() { h.Frame(0.0f); }

    // Advances until `done` holds or `maxSeconds` of game time have passed.
    template <typename Pred>
    bool RunUntil(Pred done, double maxSeconds = 120) {
        // 60 frames make a second, so 120 seconds are 7200 frames. The condition is tried before
        // each frame and once after the last. A timeout shows only in the false return, which the
        // caller has to assert.
        const int frames = static_cast<int>(maxSeconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h.Frames(1);
        }
        return done();
    }

    // Advances until the player's command buttons show.
    bool UntilPlayerTurn(double maxSeconds = 60) {
        // The buttons alone are not enough, as the log may still be printing when they show.
        return RunUntil([this] { return buttons->showing && !pbc->MsgOutputInProgress(); },
                        maxSeconds);
    }

    BattleController* pbc = nullptr;
    BattleController* npbc = nullptr;
    TimeGaugeController* gauge = nullptr;
    BattleBottomMsgWindowController* log = nullptr;
    BattleCommandButtonsController* buttons = nullptr;
    BattleCommandButtonsEnableDisable* enable = nullptr;
    BattleTopParameterBoxController* top = nullptr;
    BattleEndMsgBox* result = nullptr;
    ChooseRetreatAmountMsgBoxController* retreat = nullptr;
    CeaseBattleYesNoMsgBox* cease = nullptr;
    BattleStartedMsgBoxController* announce = nullptr;
    FakeRestorer restorer;
};

}  // namespace talvenor::game::testing
