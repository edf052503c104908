// The battle log's lines that a whole battle prints only on some roads, each read off the
// screen in both languages: a table of short battles, each played through the battle screen's
// buttons, and the log's window keeping at most five lines.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "tests/battlescreen/BattleTranscript.h"

using namespace mainscene;

namespace {

// One side's setup for a scenario. Values are given by position, so the order here is the order in
// the scenario table, and maxHeart comes last so that most rows can leave it out.
struct Fighter {
    int heart, offense, intellect, speed;
    // The name serves three times: to give the item, to build the id of its toggle in the sword
    // list, and to fill {ps} or {es} in the expected lines. The test equips the player's through
    // the list; the enemy's is only given, and the battle equips it.
    const char* sword;  // owned and equipped at the first turn; none when null
    // The cap decides the strike-down battles. The enemy's recovery of 1490 stops at 100, so the
    // blow of 563 fells it; under the default it would stop at 999 and 436 would be left.
    int maxHeart = 999;
};

// One player turn: 'a' attack, 'o' occupy, 'c' cease, 'd' disarm (the turn goes on), with the
// special-attack draws queued before it.
struct Action {
    char what;
    // The draws serve the whole exchange that follows, whichever side makes them. In "Fallen", {0,
    // 0} fires first the enemy's absorption and then the player's counter; the later attacks queue
    // nothing and no special attack fires.
    std::vector<int32_t> chances = {};
};

// A battle as data: who fights, what the player taps, and what must be read off the screen. Texts
// hold {p}, {e}, {ps} and {es} for the two gods' and two swords' names, filled in after play.
struct Scenario {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits only.
    const char* name;
    Fighter player, enemy;
    // One entry is not always one turn: in "WholeField" the four entries o, a, d, o take three
    // turns, as the disarming and the last occupation share one.
    std::vector<Action> plan;
    // In printing order, blank separator lines included, since they are lines of the log too.
    std::vector<Expect> lines;
    const char* resultJa;
    const char* resultEn;
};

// The first list is taken by value, so the shared opening stays as it is for the next scenario.
// This runs while kScenarios is being initialised, which is why the opening must be defined above
// the table in this same file.
std::vector<Expect> Join(std::vector<Expect> first, const std::vector<Expect>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// How the two strike-down battles open: the invaded god gives up all but one unit, the player
// occupies them, strikes it down with an absorbing sword, is paralysed and disarms.
const std::vector<Expect> kStrikeDownThenDisarm = {
    {"{p}が{e}に攻め込んだ！", "{p} has invaded {e}!"},
    {"{e}は霊剣「{es}」を装備した。", "{e} equipped the sword '{es}'."},
    {"{p}は霊剣「{ps}」を装備した。", "{p} equipped the sword '{ps}'."},
    {"", ""},
    {"{e}は後退を始めた。", "{e} started to retreat."},
    {"{e}のハートが1490回復した！", "{e}'s Heart has recovered by 1490!", 'e', 1490, true},
    {" \n{p}のターン！", " {p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は空白領域の占領を始めた！", "{p} has started to occupy the blank battling region!"},
    {"{p}は1490の空白領域を占領した！", "{p} has occupied 1490 blank battling region!"},
    {"", ""},
    {"{e}は霊剣「{es}」で攻撃！", "{e} attacks with the sword '{es}'!"},
    {"{p}は霊剣「{ps}」で防御！", "{p} defends with the sword '{ps}'!"},
    {"{p}は8のダメージを受けた！", "{p} received 8 points of damage!", 'p', -8},
    {"", ""},
    {"{e}は霊剣「{es}」で攻撃！", "{e} attacks with the sword '{es}'!"},
    {"{p}は霊剣「{ps}」で防御！", "{p} defends with the sword '{ps}'!"},
    {"{p}は8のダメージを受けた！", "{p} received 8 points of damage!", 'p', -8},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は霊剣「{ps}」で攻撃！", "{p} attacks with the sword '{ps}'!"},
    {"{e}は霊剣「{es}」で防御！", "{e} defends with the sword '{es}'!"},
    {"{e}に563のダメージを与えた！", "Gave 563 points of damage to {e}!", 'e', -563},
    {"霊剣「{ps}」が必殺技を発動！", "Sword '{ps}' has initiated its special attack!"},
    {"与えたダメージの内、337のハートを吸収した！", "Absorbed 337 heart from the given damage!",
     'p', 337},
    {"{e}は倒れた。", "{e} has fallen."},
    {"{e}は後退を始めた。", "{e} started to retreat."},
    {"{e}のハートが1回復した！", "{e}'s Heart has recovered by 1!", 'e', 1, true},
    {" ", " "},
    {"{e}は霊剣「{es}」で攻撃！", "{e} attacks with the sword '{es}'!"},
    {"{p}は霊剣「{ps}」で防御！", "{p} defends with the sword '{ps}'!"},
    {"{p}は8のダメージを受けた！", "{p} received 8 points of damage!", 'p', -8},
    {"霊剣「{es}」が必殺技を発動！", "Sword '{es}' has initiated its special attack!"},
    {"{p}はマヒさせられた！", "{p} has been paralyzed!"},
    {"\n{p}のターン！", "{p}'s turn!"},
    {"コマンドを選んでください。", "Select a command."},
    {"{p}は装備を解除した。", "{p} disarmed."},
    {"コマンドを選んでください。", "Select a command."},
};

// The invaded god gives up all its region but one at once, the player takes it, strikes it
// down with an absorbing sword, is paralysed, disarms, and takes the last unit it gives up:
// the whole field.
const Scenario kScenarios[] = {
    {"WholeField",
     {100, 2500, 100, 50, "Sword of Caesar"},
     {100, 40, 100, 60, "Falcata", 100},
     {{'o'}, {'a', {0, 0}}, {'d'}, {'o'}},
     Join(kStrikeDownThenDisarm,
          {
              {"{p}は空白領域の占領を始めた！",
               "{p} has started to occupy the blank battling region!"},
              {"{p}は1の空白領域を占領した！", "{p} has occupied 1 blank battling region!"},
              {"{p}は全ての戦闘領域を占領しました。", "{p} has occupied all the battling region."},
              {"{e}を倒しました！", "{p} defeated {e}!"},
          }),
     "{p}が{e}から1491の支配領域を奪いました。\n",
     "{p} has taken 1491 region from {e}.\n"},
    // The same, but the player strikes the invaded god down again with one unit still blank:
    // that unit goes to the invader.
    {"PoolToInvader",
     {100, 2500, 100, 50, "Sword of Caesar"},
     {100, 40, 100, 60, "Falcata", 100},
     {{'o'}, {'a', {0, 0}}, {'d'}, {'a'}},
     Join(kStrikeDownThenDisarm,
          {
              {"{p}の攻撃！", "{p}'s attack!"},
              {"{e}は霊剣「{es}」で防御！", "{e} defends with the sword '{es}'!"},
              {"{e}に1070のダメージを与えた！", "Gave 1070 points of damage to {e}!", 'e', -1070},
              {"{e}は倒れた。", "{e} has fallen."},
              {"{e}を倒しました！", "{p} defeated {e}!"},
              {"残された空白領域は{p}が占領します。", "Blank region left is taken is by {p}."},
          }),
     "{p}が{e}から1491の支配領域を奪いました。\n",
     "{p} has taken 1491 region from {e}.\n"},
    // The enemy absorbs, the player counters and makes it flinch, both swords break in one
    // exchange, and the player falls.
    {"Fallen",
     {60, 40, 50, 50, "Sword of Tiberius"},
     {300, 40, 50, 50, "Sword of Caesar"},
     {{'a', {0, 0}}, {'a'}, {'a'}, {'a'}, {'a'}},
     {
         {"{p}が{e}に攻め込んだ！", "{p} has invaded {e}!"},
         {"{e}は霊剣「{es}」を装備した。", "{e} equipped the sword '{es}'."},
         {"{p}は霊剣「{ps}」を装備した。", "{p} equipped the sword '{ps}'."},
         {"\n{p}のターン！", "{p}'s turn!"},
         {"コマンドを選んでください。", "Select a command."},
         {"{p}は霊剣「{ps}」で攻撃！", "{p} attacks with the sword '{ps}'!"},
         {"{e}は霊剣「{es}」で防御！", "{e} defends with the sword '{es}'!"},
         {"{e}に11のダメージを与えた！", "Gave 11 points of damage to {e}!", 'e', -11},
         {"", ""},
         {"{e}は霊剣「{es}」で攻撃！", "{e} attacks with the sword '{es}'!"},
         {"{p}は霊剣「{ps}」で防御！", "{p} defends with the sword '{ps}'!"},
         {"{p}は15のダメージを受けた！", "{p} received 15 points of damage!", 'p', -15},
         {"霊剣「{es}」が必殺技を発動！", "Sword '{es}' has initiated its special attack!"},
         {"受けたダメージの内、9のハートを吸収された！",
          "Absorbed 9 heart from the received damage!", 'e', 9},
         {"霊剣「{ps}」が必殺技を発動！", "Sword '{ps}' has initiated its special attack!"},
         {"{p}の反撃攻撃！", "{p}'s counter attack!"},
         {"{e}に10のダメージを与えた！", "Gave 10 points of damage to {e}!", 'e', -10},
         {"{e}を怯ませた！", "Flinched {e}!"},
         {"\n{p}のターン！", "{p}'s turn!"},
         {"コマンドを選んでください。", "Select a command."},
         {"{p}は霊剣「{ps}」で攻撃！", "{p} attacks with the sword '{ps}'!"},
         {"{e}は霊剣「{es}」で防御！", "{e} defends with the sword '{es}'!"},
         {"{e}に11のダメージを与えた！", "Gave 11 points of damage to {e}!", 'e', -11},
         {"", ""},
         {"{e}は霊剣「{es}」で攻撃！", "{e} attacks with the sword '{es}'!"},
         {"{p}は霊剣「{ps}」で防御！", "{p} defends with the sword '{ps}'!"},
         {"{p}は14のダメージを受けた！", "{p} received 14 points of damage!", 'p', -14},
         {"\n{p}のターン！", "{p}'s turn!"},
         {"コマンドを選んでください。", "Select a command."},
         {"{p}は霊剣「{ps}」で攻撃！", "{p} attacks with the sword '{ps}'!"},
         {"{e}は霊剣「{es}」で防御！", "{e} defends with the sword '{es}'!"},
         {"{e}に11のダメージを与えた！", "Gave 11 points of damage to {e}!", 'e', -11},
         {"", ""},
         {"{e}は霊剣「{es}」で攻撃！", "{e} attacks with the sword '{es}'!"},
         {"{p}は霊剣「{ps}」で防御！", "{p} defends with the sword '{ps}'!"},
         {"{p}は14のダメージを受けた！", "{p} received 14 points of damage!", 'p', -14},
         {"霊剣「{es}」の耐久がなくなった。", "Durability of '{es}' has gone to zero."},
         {"霊剣「{ps}」の耐久がなくなった。", "Durability of '{ps}' has gone to zero."},
         {"\n{p}のターン！", "{p}'s turn!"},
         {"コマンドを選んでください。", "Select a command."},
         {"{p}の攻撃！", "{p}'s attack!"},
         {"{e}に8のダメージを与えた！", "Gave 8 points of damage to {e}!", 'e', -8},
         {"", ""},
         {"{e}の攻撃！", "{e}'s attack!"},
         {"{p}は15のダメージを受けた！", "{p} received 15 points of damage!", 'p', -15},
         {"\n{p}のターン！", "{p}'s turn!"},
         {"コマンドを選んでください。", "Select a command."},
         {"{p}の攻撃！", "{p}'s attack!"},
         {"{e}に8のダメージを与えた！", "Gave 8 points of damage to {e}!", 'e', -8},
         {"", ""},
         {"{e}の攻撃！", "{e}'s attack!"},
         {"{p}は15のダメージを受けた！", "{p} received 15 points of damage!", 'p', -15},
         {"{p}は倒れた。", "{p} has fallen."},
         {"{e}に倒されました・・・", "{p} was defeated by {e}..."},
     },
     "{e}は攻め込んできた{p}を撃退し、退却させました。\n",
     "{p} was defeated by {e} and retreated back.\n"},
    {"CeaseWithNothing",
     {100, 40, 50, 50, nullptr},
     {100, 40, 50, 50, nullptr},
     {{'c'}},
     {
         {"{p}が{e}に攻め込んだ！", "{p} has invaded {e}!"},
         {"\n{p}のターン！", "{p}'s turn!"},
         {"コマンドを選んでください。", "Select a command."},
         {"{p}は戦闘を停止しました。", "{p} has ceased battle."},
         {"{p}は領域獲得に失敗し、退却しました。", "{p} failed to gain a region and retreated."},
     },
     "{e}は攻め込んできた{p}を撃退し、退却させました。\n",
     "{p} was defeated by {e} and retreated back.\n"},
};

// The parameter is an index into kScenarios and whether the game is in Japanese.
class BattleLogLines : public TranscriptBattleTest,
                       public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

// Both gods are set up before the battle starts, then the plan is tapped through turn by turn, and
// only when the result box is up are the result and the whole log compared.
TEST_P(BattleLogLines, PrintedAsWorded) {
    const Scenario& sc = kScenarios[std::get<0>(GetParam())];
    const bool ja = std::get<1>(GetParam());
    gdc->inJapanese = ja;
    // The opponent is armed before the battle exists, so it has to be chosen here; the check after
    // the start makes sure that the battle is really against this god.
    tg::GodData* roman = gdc->GetGodData(tg::GOD::ROMAN_EMP);
    // With other items left, a god could equip a sword that the expected lines do not name.
    TakeAllItems(p);
    TakeAllItems(roman);
    SetFighter(p, sc.player.heart, sc.player.offense, sc.player.intellect, sc.player.speed);
    SetFighter(roman, sc.enemy.heart, sc.enemy.offense, sc.enemy.intellect, sc.enemy.speed);
    p->maxHeart = sc.player.maxHeart;
    roman->maxHeart = sc.enemy.maxHeart;
    // Six uses wear a sword out. In "Fallen" each exchange uses both swords twice, once to attack
    // and once to defend, so both break at the end of the third, and the fourth is fought without
    // them. The strike-down battles use neither sword more than five times.
    if (sc.player.sword) Give(p, Sword(sc.player.sword, 6));
    if (sc.enemy.sword) Give(roman, Sword(sc.enemy.sword, 6));
    ASSERT_TRUE(StartPlayerBattle(0)) << h.lastError();
    ASSERT_EQ(enemy, roman);
    ASSERT_TRUE(RunUntil([&] { return bc->godData1 == p && Shown("God1Heart"); }));
    // Without a sword there is no list to wait for, and the battle goes straight to the first
    // command.
    if (sc.player.sword) {
        ASSERT_TRUE(WaitSwordList());
        Tap(std::string("swordToggle_") + sc.player.sword);
        Tap("swordListEquip");
    }
    for (const Action& act : sc.plan) {
        // Also waited for after a disarm, where the same turn asks for a command again.
        ASSERT_TRUE(WaitTurn()) << "a turn for '" << act.what << "'";
        ExpectScreenFollowsBattle();
        // Queued only now that the turn has come. In "WholeField" the enemy strikes twice between
        // the occupation and the attack; draws queued any earlier would be spent on those blows,
        // and the sword would paralyse too soon.
        for (int32_t c : act.chances) dice.chances.push_back(c);
        switch (act.what) {
            // Choosing to disarm takes effect only with the equip button. The notice that follows
            // has to be closed before the list behind it.
            case 'd':
                Tap("battleEquip");
                ASSERT_TRUE(WaitSwordList());
                Tap("swordListDisarm");
                Tap("swordListEquip");
                Run(1);
                EXPECT_EQ(p->itemDataEquipWeapon, nullptr);
                Tap("noSwordOK");
                Tap("swordListClose");
                Run(1);
                // No turn has been spent, so the next entry of the plan is played in this same
                // turn.
                continue;
            case 'o':
                Tap("battleOccupy");
                break;
            case 'c':
                Tap("battleCease");
                Run(1);
                // This is the wording for a player who has gained nothing, so 'c' fits only a plan
                // with no occupation before it.
                EXPECT_EQ(
                    Dialogs()->ceaseBox->MessageString(),
                    ja ? "新たに占領した領域はありませんが、\n本当に戦闘を停止して退却しますか？"
                       : "You have not occupied any new region.\nYou sure to stop the "
                         "battle and retreat?");
                Tap("ceaseBoxOK");
                break;
            // 'a' comes here, as does any letter without a case of its own.
            default:
                Tap("battleAttack");
        }
    }
    // The plan runs out before the battle does: the last command's blows, falls and closing lines
    // still have to play.
    ASSERT_TRUE(RunUntil([&] { return Shown("battleResultOK"); }, 40));
    EXPECT_TRUE(dice.chances.empty()) << "a special attack that was to fire did not";
    EXPECT_TRUE(dice.unexpected.empty());
    // The window never held more than five lines, and dropped its oldest as the sixth came.
    EXPECT_LE(maxLinesShown, tg::BattleBottomMsgWindowController::kMaxLines);
    // A log of exactly five lines, as in "CeaseWithNothing", still fits the window, so its first
    // line may stay. For longer ones, rfind from position 0 gives 0 only if the text begins with
    // that first line.
    if (sc.lines.size() > 5) {
        EXPECT_NE(TextOf("BattleLogText").rfind(Lines()[0], 0), 0u);
    }

    // The format arguments refer to these strings instead of copying them, so all four must live
    // until the transcript has been checked.
    const std::string pn = p->GetNameText(), en = roman->GetNameText();
    // An empty name does for a side without a sword, as the lines of such a scenario never mention
    // one.
    const std::string ps = sc.player.sword ? Sword(sc.player.sword, 0)->GetName() : "";
    const std::string es = sc.enemy.sword ? Sword(sc.enemy.sword, 0)->GetName() : "";
    const auto names = fmt::make_format_args(fmt::arg("p", pn), fmt::arg("e", en),
                                             fmt::arg("ps", ps), fmt::arg("es", es));
    // Both strike-down battles must come to 1491: the 1490 occupied first and the last unit,
    // whether the player occupies it or is left it at the end.
    EXPECT_EQ(Dialogs()->resultBox->MessageString(),
              fmt::vformat(ja ? sc.resultJa : sc.resultEn, names));
    maxHearts = {sc.player.maxHeart, sc.enemy.maxHeart};
    // The lines' heart changes count from these starting values. In "Fallen" the player goes from
    // 60 to 45, 31, 17 and 2, and the last blow of 15 fells it.
    CheckTranscript(sc.lines, names, {sc.player.heart, sc.enemy.heart});
}

// Four scenarios in two languages make eight tests; a row added to the table is taken in by its
// size.
INSTANTIATE_TEST_SUITE_P(Scenarios, BattleLogLines,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kScenarios)),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as "WholeFieldJapanese" and "WholeFieldEnglish".
                             return std::string(kScenarios[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "Japanese" : "English");
                         });

}  // namespace
