#pragma once
// The playable main scene with a player battle started the way a player starts one: from the
// table, the god's information box and the battle-type dialog. Helpers read the battle screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleController.h"
#include "game/battlescreen/BattleScreenDialogs.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

using talvenor::engine::Node;

class BattleScreenFixture : public MainSceneFixture {
  protected:
    tg::BattleController* bc = nullptr;
    tg::GodData* enemy = nullptr;

    // Picks the first god the player may fight, by the kind that god allows, and launches the
    // battle from the table the way a player does; returns once battle mode is up, or at once
    // after the launch when `settleSeconds` is 0.
    bool StartPlayerBattle(double settleSeconds = 3.0) {
        bc = parts.battle.playerBC;
        p->gold = p->heart + 100;
        if (!h.Press("cmdBattle")) return false;
        h.Seconds(1.0);
        for (tg::GodData* gd : gdc->GetGodDataList())
            if (gd->battleBlinking) {
                enemy = gd;
                break;
            }
        if (!enemy) return false;
        msc->openGodDataBox(enemy);
        h.Seconds(1.0);
        if (!h.Press("godBoxBattle")) return false;
        h.Seconds(1.0);
        const bool territorial = p->CanTerritorialBattleWith(enemy->god);
        if (!h.Press(territorial ? "battleTypeTerritorial" : "battleTypeChronical")) return false;
        h.Seconds(1.0);
        if (!h.Press("initiateBattleButton")) return false;
        if (settleSeconds <= 0) return true;
        h.Seconds(settleSeconds);
        return gdc->currentGameMode == tg::GAME_MODE::BATTLE;
    }

    bool Shown(const std::string& name) const {
        Node* n = h.Find(name);
        return n && n->ActiveInHierarchy();
    }
    bool Pressable(const std::string& name) const {
        Node* n = h.Find(name);
        auto* b = n ? n->GetBehaviour<talvenor::engine::Button>() : nullptr;
        return b && n->ActiveInHierarchy() && b->CanBePressed();
    }
    std::string ShareShown(const std::string& frame) const {
        Node* n = h.Find(frame);
        Node* v = n ? n->FindChild("Value") : nullptr;
        auto* t = v ? v->ShapeAs<talvenor::engine::TextShape>() : nullptr;
        return t ? t->text : std::string("<no share " + frame + ">");
    }
    tg::BattleScreenDialogs* Dialogs() const {
        return h.runtime.activeScene()->FindBehaviour<tg::BattleScreenDialogs>();
    }
    // The text of `name`, or of its child `name` under `parent`.
    std::string TextOf(const std::string& name, const std::string& parent = "") const {
        Node* n = parent.empty() ? h.Find(name) : h.Find(parent);
        if (n && !parent.empty()) n = n->FindChild(name);
        auto* t = n ? n->ShapeAs<talvenor::engine::TextShape>() : nullptr;
        return t ? t->text : std::string("<no text " + name + ">");
    }
    int LinesShown() const {
        std::string text = TextOf("BattleLogText");
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.empty()) return 0;
        return h.runtime.Get<talvenor::engine::ITextLayout>()
            ->Measure(text, parts.battle.log->fontSize, parts.battle.log->wrapWidth)
            .lineCount;
    }
    // The sword list opens by itself at the first turn when the player owns swords; the test
    // fights bare-handed.
    void DismissSwordList() {
        if (Pressable("swordListClose")) {
            h.Press("swordListClose");
            h.Seconds(1.0);
        }
        if (Pressable("noSwordOK")) {
            h.Press("noSwordOK");
            h.Seconds(1.0);
        }
    }
    // Plays on until the player's command buttons are offered or the battle is over.
    bool WaitForPlayerTurn(double maxSeconds = 120) {
        for (double t = 0; t < maxSeconds; t += 0.1) {
            DismissSwordList();
            if (bc->endingBattle || !bc->battling) return false;
            if (parts.battle.commandButtons->showing && !bc->DialogOpen() &&
                !bc->MsgOutputInProgress())
                return true;
            h.Seconds(0.1);
        }
        return false;
    }
    void ExpectLogFollows() {
        EXPECT_EQ(TextOf("BattleLogText"), parts.battle.log->shownText);
        EXPECT_LE(LinesShown(), tg::BattleBottomMsgWindowController::kMaxLines);
    }
    void ExpectScreenFollowsBattle() {
        ASSERT_TRUE(bc->godData1 && bc->godData2);
        EXPECT_EQ(TextOf("God1Heart"), std::to_string(bc->godData1->GetHeart()));
        EXPECT_EQ(TextOf("God2Heart"), std::to_string(bc->godData2->GetHeart()));
        EXPECT_EQ(TextOf("BattleLogText"), parts.battle.log->shownText);
        EXPECT_LE(LinesShown(), tg::BattleBottomMsgWindowController::kMaxLines);
        EXPECT_EQ(ShareShown("God1ShareFrame"), std::to_string(bc->godData1->battlingRegionAmount));
        EXPECT_EQ(ShareShown("God2ShareFrame"), std::to_string(bc->godData2->battlingRegionAmount));
        EXPECT_EQ(ShareShown("BlankShareFrame"), std::to_string(bc->blankRegionAmount));
    }
};

}  // namespace mainscene
