// Whole player battles played through the battle screen's buttons, in both languages: the log is
// read off the screen frame by frame into a transcript and compared line by line, with the
// hearts, gauges and commands on screen checked as the battle goes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/ui/Toggle.h"
#include "game/battle/BattleDamage.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battle/TimeGaugeController.h"
#include "game/world/ItemList.h"
#include "tests/battlescreen/BattleTranscript.h"

using namespace mainscene;

namespace {

// The invader equips, strikes with a sword whose successive attack fires into a counter,
// loses that sword, sees the enemy retreat, re-arms, occupies, paralyses and ceases.
const Expect kInvading[] = {
    {"{p}が{e}に攻め込んだ！", "{p} has invaded {e}!"},
    {"{e}は霊剣「{t}」を装備した。", "{e} equipped the sword '{t}'."},
    {"{p}は霊剣「{g}」を装備した。", "{p} equipped the sword '{g}'."},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は霊剣「{g}」で攻撃！", "{p} attacks with the sword '{g}'!"},
    {"{e}は霊剣「{t}」で防御！", "{e} defends with the sword '{t}'!"},
    {"{e}に25のダメージを与えた！", "Gave 25 points of damage to {e}!", 'e', -25},
    {"霊剣「{g}」が必殺技を発動！", "Sword '{g}' has initiated its special attack!"},
    {"{p}の連続攻撃！", "{p}'s successive attack!"},
    {"{e}に26のダメージを与えた！", "Gave 26 points of damage to {e}!", 'e', -26},
    {"霊剣「{t}」が必殺技を発動！", "Sword '{t}' has initiated its special attack!"},
    {"{e}の反撃攻撃！", "{e}'s counter attack!"},
    {"{p}は10のダメージを受けた！", "{p} received 10 points of damage!", 'p', -10},
    {"{p}は怯んだ！", "{p} has been flinched!"},
    {"霊剣「{g}」の耐久がなくなった。", "Durability of '{g}' has gone to zero."},
    {"", ""},
    {"{e}は後退を始めた。", "{e} started to retreat."},
    {"{e}のハートが372回復した！", "{e}'s Heart has recovered by 372!", 'e', 372, true},
    {" ", " "},
    {"{e}は霊剣「{t}」で攻撃！", "{e} attacks with the sword '{t}'!"},
    {"{p}は27のダメージを受けた！", "{p} received 27 points of damage!", 'p', -27},
    {"", ""},
    {"{e}は霊剣「{t}」で攻撃！", "{e} attacks with the sword '{t}'!"},
    {"{p}は27のダメージを受けた！", "{p} received 27 points of damage!", 'p', -27},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は霊剣「{f}」を装備した。", "{p} equipped the sword '{f}'."},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は空白領域の占領を始めた！", "{p} has started to occupy the blank battling region!"},
    {"{p}は96の空白領域を占領した！", "{p} has occupied 96 blank battling region!"},
    {"", ""},
    {"{e}は霊剣「{t}」で攻撃！", "{e} attacks with the sword '{t}'!"},
    {"{p}は霊剣「{f}」で防御！", "{p} defends with the sword '{f}'!"},
    {"{p}は27のダメージを受けた！", "{p} received 27 points of damage!", 'p', -27},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は霊剣「{f}」で攻撃！", "{p} attacks with the sword '{f}'!"},
    {"{e}は霊剣「{t}」で防御！", "{e} defends with the sword '{t}'!"},
    {"{e}に25のダメージを与えた！", "Gave 25 points of damage to {e}!", 'e', -25},
    {"霊剣「{f}」が必殺技を発動！", "Sword '{f}' has initiated its special attack!"},
    {"{e}をマヒさせた！", "Paralyzed {e}!"},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は戦闘を停止しました。", "{p} has ceased battle."},
    {"{p}は96の領域における支配を確定しました。", "{p} has established rule in 96 region."},
    {"残っている空白領域は{e}の支配下に戻ります。",
     "Blank region left goes back under the control of {e}"},
};

class WholeInvadingBattle : public TranscriptBattleTest,
                            public ::testing::WithParamInterface<bool> {};

TEST_P(WholeInvadingBattle, AttackEquipOccupyAndCeaseLineByLine) {
    const bool ja = GetParam();
    gdc->inJapanese = ja;
    tg::GodData* roman = gdc->GetGodData(tg::GOD::ROMAN_EMP);
    SetFighter(p, 100, 150, 50, 50);
    SetFighter(roman, 80, 40, 50, 50);
    tg::ItemData* gladius = Sword("Gladius Hispaniensis", 1);
    tg::ItemData* falcata = Sword("Falcata", 6);
    tg::ItemData* tiberius = Sword("Sword of Tiberius", 7);
    Give(p, gladius);
    Give(p, falcata);
    Give(roman, tiberius);
    ASSERT_TRUE(StartPlayerBattle(0)) << h.lastError();
    ASSERT_EQ(enemy, roman);
    // Both gods stand in the same column: the player takes the left.
    ASSERT_TRUE(RunUntil([&] { return bc->godData1 == p && Shown("God1Heart"); }));

    // The player owns swords, so the list opens by itself before the first turn.
    ASSERT_TRUE(WaitSwordList());
    Tap("swordToggle_Gladius Hispaniensis");
    Tap("swordListEquip");
    EXPECT_FALSE(SwordListOpen());

    const auto expectInvaderCommands = [&](bool pool, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Pressable("battleAttack"));
        EXPECT_TRUE(Pressable("battleEquip"));
        EXPECT_EQ(Pressable("battleOccupy"), pool);
        EXPECT_FALSE(Shown("battleRetreat"));
        EXPECT_TRUE(Shown("battleCease"));
        EXPECT_TRUE(Pressable("battleCease"));
        // The player's gauge is full and marked; the enemy's is not.
        EXPECT_TRUE(Shown("God1Gauge") &&
                    h.Find("God1Gauge")->FindChild("Ready")->ActiveInHierarchy());
        EXPECT_FALSE(h.Find("God2Gauge")->FindChild("Ready")->ActiveInHierarchy());
        EXPECT_EQ(
            h.Find("God1Gauge")->FindChild("Fill")->ShapeAs<talvenor::engine::RectShape>()->size.x,
            parts.battle.timeGauge->gaugeMaxX);
        ExpectScreenFollowsBattle();
    };

    ASSERT_TRUE(WaitTurn());
    expectInvaderCommands(false, "first turn");
    EXPECT_EQ(TextOf("God1Sword"), gladius->GetName() + "\n(1/7) -" +
                                       (ja ? std::string("連続") : std::string("SCV")) + "-");
    dice.chances = {0, 0};  // the successive attack fires, and so does the counter
    Tap("battleAttack");
    EXPECT_FALSE(Pressable("battleAttack"));

    ASSERT_TRUE(WaitTurn());
    expectInvaderCommands(true, "after the enemy's retreat");
    EXPECT_EQ(TextOf("God1Sword"), "-");  // the sword broke
    EXPECT_EQ(ShareShown("BlankShareFrame"), "372");
    Tap("battleEquip");
    ASSERT_TRUE(WaitSwordList());
    // A sword at 0 durability cannot be chosen.
    EXPECT_FALSE(Shown("swordToggle_Gladius Hispaniensis"));
    Tap("swordToggle_Falcata");
    Tap("swordListEquip");
    Run(1);
    // Equipping keeps the turn.
    expectInvaderCommands(true, "after equipping");
    Tap("battleOccupy");
    EXPECT_FALSE(Pressable("battleOccupy"));

    ASSERT_TRUE(WaitTurn());
    expectInvaderCommands(true, "after occupying");
    EXPECT_EQ(ShareShown("God1ShareFrame"), "96");
    dice.chances = {0, 99};  // the paralysis fires; the counter does not
    Tap("battleAttack");

    ASSERT_TRUE(WaitTurn());
    expectInvaderCommands(true, "while the enemy is paralysed");
    Tap("battleCease");
    ASSERT_TRUE(parts.battle.ceaseDialog->isOpen);
    EXPECT_EQ(Dialogs()->ceaseBox->MessageString(),
              ja ? "戦闘を停止して、占領中の96の領域を\n支配領域に組み込みますか？"
                 : "Stop the battle and establish rule\nin 96 occupied battle region?");
    Tap("ceaseBoxOK");
    ASSERT_TRUE(RunUntil([&] { return Shown("battleResultOK"); }, 40));
    EXPECT_EQ(Dialogs()->resultBox->MessageString(),
              ja ? "共和制ローマがローマ帝国から96の支配領域を奪いました。\n"
                 : "Roman Republic has taken 96 region from Roman Empire.\n");
    EXPECT_TRUE(dice.chances.empty());

    const std::string pn = p->GetNameText(), en = roman->GetNameText();
    const std::string g = gladius->GetName(), f = falcata->GetName(), t = tiberius->GetName();
    const auto names = fmt::make_format_args(fmt::arg("p", pn), fmt::arg("e", en), fmt::arg("g", g),
                                             fmt::arg("f", f), fmt::arg("t", t));
    CheckTranscript(kInvading, names, {100, 80});
    // The log prints at most one character a frame.
    EXPECT_EQ(maxCharsPerFrame, 1);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WholeInvadingBattle, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
