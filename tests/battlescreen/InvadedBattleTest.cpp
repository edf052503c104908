// The player's god invaded by an automatic god, played through the battle screen's buttons in
// both languages: it strikes, gives up battle region with each of the retreat dialog's three
// amounts while the invader occupies what it gives up, and loses that region when the invader
// stops the battle. The log is checked line by line, with the hearts, commands and gauges at
// each turn, the result and the seizure notice.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "tests/battlescreen/BattleTranscript.h"

using namespace mainscene;

namespace {

// The invader strikes back once, then occupies whatever the player gives up, 200 at a time,
// and ceases once it holds more than half the field with the player's heart far above its own
// blows.
const Expect kInvaded[] = {
    {"{e}が攻め込んできた！", "{e} has invaded {p}!"},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}の攻撃！", "{p}'s attack!"},
    {"{e}に8のダメージを与えた！", "Gave 8 points of damage to {e}!", 'e', -8},
    {"", ""},
    {"{e}の攻撃！", "{e}'s attack!"},
    {"{p}は10のダメージを受けた！", "{p} received 10 points of damage!", 'p', -10},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    // S: a quarter of 370.
    {"{p}は後退を始めた。", "{p} started to retreat."},
    {"{p}のハートが92回復した！", "{p}'s Heart has recovered by 92!", 'p', 92, true},
    {" ", " "},
    {"{e}は空白領域の占領を始めた！", "{e} has started to occupy the blank battling region!"},
    {"{e}は92の空白領域を占領した！", "{e} has occupied 92 blank battling region!"},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    // M: half of 278. A retreat costs a quarter of a turn, so the player's turn comes again
    // before the invader's.
    {"{p}は後退を始めた。", "{p} started to retreat."},
    {"{p}のハートが139回復した！", "{p}'s Heart has recovered by 139!", 'p', 139, true},
    {" \n{p}のターン！", " {p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    // L: all of 139 but one.
    {"{p}は後退を始めた。", "{p} started to retreat."},
    {"{p}のハートが138回復した！", "{p}'s Heart has recovered by 138!", 'p', 138, true},
    {" \n{p}のターン！", " {p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    // More heart, more offense.
    {"{p}の攻撃！", "{p}'s attack!"},
    {"{e}に22のダメージを与えた！", "Gave 22 points of damage to {e}!", 'e', -22},
    {"", ""},
    {"{e}は空白領域の占領を始めた！", "{e} has started to occupy the blank battling region!"},
    {"{e}は202の空白領域を占領した！", "{e} has occupied 202 blank battling region!"},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}の攻撃！", "{p}'s attack!"},
    {"{e}に22のダメージを与えた！", "Gave 22 points of damage to {e}!", 'e', -22},
    {"", ""},
    {"{e}は空白領域の占領を始めた！", "{e} has started to occupy the blank battling region!"},
    {"{e}は75の空白領域を占領した！", "{e} has occupied 75 blank battling region!"},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}の攻撃！", "{p}'s attack!"},
    {"{e}に22のダメージを与えた！", "Gave 22 points of damage to {e}!", 'e', -22},
    {"", ""},
    {"{e}は戦闘を停止しました。", "{e} has ceased battle."},
    {"{e}は369の領域における支配を確定しました。", "{e} has established rule in 369 region."},
};

// What the player does at each of its turns, with the shares it sees then and the retreat
// dialog's three amounts for that share.
struct Turn {
    int32_t share, pool, invaderShare;
    char retreat;  // 'S', 'M' or 'L'; 0 to attack
    const char* s;
    const char* m;
    const char* l;
};
const Turn kTurns[] = {
    {370, 0, 0, 0, "92", "185", "369"},    {370, 0, 0, 'S', "92", "185", "369"},
    {278, 0, 92, 'M', "69", "139", "277"}, {139, 139, 92, 'L', "34", "69", "138"},
    {1, 277, 92, 0, "1", "-", "-"},        {1, 75, 294, 0, "1", "-", "-"},
    {1, 0, 369, 0, "1", "-", "-"},
};

class InvadedBattle : public TranscriptBattleTest, public ::testing::WithParamInterface<bool> {
  protected:
    void ExpectInvadedCommands(int32_t share) {
        EXPECT_TRUE(Pressable("battleAttack"));
        EXPECT_TRUE(Pressable("battleEquip"));
        // Shown under its cover: an invaded god has nothing to occupy.
        EXPECT_TRUE(Shown("battleOccupy"));
        EXPECT_FALSE(Pressable("battleOccupy"));
        EXPECT_TRUE(Shown("battleRetreat"));
        EXPECT_EQ(Pressable("battleRetreat"), share > 0);
        EXPECT_FALSE(Shown("battleCease"));
        ExpectPlayersGaugeFull();
        ExpectScreenFollowsBattle();
    }
    std::string RetreatLabel(char which) const {
        return TextOf("Label", std::string("retreatBox") + which);
    }
};

TEST_P(InvadedBattle, AttackRetreatWithEachAmountAndLoseTheOccupiedRegion) {
    const bool ja = GetParam();
    gdc->inJapanese = ja;
    tg::GodData* inv = Invader();
    ASSERT_NE(inv, nullptr) << "nobody can invade the player";
    TakeAllItems(p);
    TakeAllItems(inv);
    // Intellect keeps the invader's blows small; its offense lets it occupy 200 at a time.
    SetFighter(p, 60, 40, 100, 50);
    SetFighter(inv, 100, 400, 10, 50);
    // At its ceiling, the economy shrinks with the territory the player loses.
    p->SetEconomy(p->GetMaxRegionParameterAmount());
    ASSERT_TRUE(BeInvadedBy(inv)) << h.lastError();
    EXPECT_FALSE(bc->playerInvading);
    EXPECT_EQ(bc->invadingGD, inv);

    for (const Turn& turn : kTurns) {
        SCOPED_TRACE(testing::Message() << "turn at share " << turn.share << " pool " << turn.pool);
        ASSERT_TRUE(WaitTurn());
        EXPECT_EQ(p->battlingRegionAmount, turn.share);
        EXPECT_EQ(bc->blankRegionAmount, turn.pool);
        EXPECT_EQ(inv->battlingRegionAmount, turn.invaderShare);
        ExpectInvadedCommands(turn.share);

        const bool onlyOne = turn.share == 1;
        if (turn.retreat || onlyOne) {
            Tap("battleRetreat");
            ASSERT_TRUE(Dialogs()->retreatBox->isOpen);
            EXPECT_EQ(RetreatLabel('S'), turn.s);
            EXPECT_EQ(RetreatLabel('M'), turn.m);
            EXPECT_EQ(RetreatLabel('L'), turn.l);
            EXPECT_TRUE(Pressable("retreatBoxS"));
            EXPECT_EQ(Pressable("retreatBoxM"), !onlyOne);
            EXPECT_EQ(Pressable("retreatBoxL"), !onlyOne);
            EXPECT_FALSE(Pressable("retreatBoxOK")) << "nothing chosen yet";
            // Nothing moves while the dialog is up.
            const float gauge = p->battleCount;
            Run(1);
            EXPECT_EQ(p->battleCount, gauge);
        }
        if (turn.retreat) {
            Tap(std::string("retreatBox") + turn.retreat);
            EXPECT_EQ(parts.battle.retreatDialog->chosenButton, turn.retreat);
            EXPECT_TRUE(Pressable("retreatBoxOK"));
            Tap("retreatBoxOK");
            EXPECT_FALSE(Dialogs()->retreatBox->isOpen);
            EXPECT_FALSE(Pressable("battleAttack")) << "the retreat takes the turn";
            continue;
        }
        if (onlyOne) {
            // The last unit of region can still be given up, but only as S; the player
            // thinks better of it and strikes.
            Tap("retreatBoxCancel");
            EXPECT_FALSE(Dialogs()->retreatBox->isOpen);
            EXPECT_TRUE(Pressable("battleAttack"));
        }
        Tap("battleAttack");
        EXPECT_FALSE(Pressable("battleAttack"));
    }

    ASSERT_TRUE(RunUntil([&] { return Shown("battleResultOK"); }, 40));
    EXPECT_EQ(Dialogs()->resultBox->MessageString(),
              ja ? inv->nameJapanese + "が" + p->nameJapanese + "から369の支配領域を奪いました。\n"
                 : inv->nameEnglish + " has taken 369 region from " + p->nameEnglish + ".\n");
    const int32_t economyBefore = p->GetEconomy();
    Tap("battleResultOK");
    const int32_t lost = economyBefore - p->GetEconomy();
    EXPECT_GT(lost, 0);
    ASSERT_TRUE(RunUntil([&] { return Pressable("battleSeizureOK"); }, 3));
    EXPECT_EQ(
        Dialogs()->seizureBox->MessageString(),
        ja ? fmt::format("{}の持っていた以下を奪いました。\n・経済力：{}\n", p->nameJapanese, lost)
           : fmt::format("Taken below from {}.\n・Economy: {}\n", p->nameEnglish, lost));
    Tap("battleSeizureOK");
    EXPECT_FALSE(Dialogs()->seizureBox->isOpen);
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_FALSE(bc->battling);
    EXPECT_TRUE(dice.unexpected.empty());

    const std::string pn = p->GetNameText(), en = inv->GetNameText();
    const auto names = fmt::make_format_args(fmt::arg("p", pn), fmt::arg("e", en));
    CheckTranscript(kInvaded, names, {60, 100});
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, InvadedBattle, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
