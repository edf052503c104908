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
#include "game/items/ItemList.h"
#include "tests/battlescreen/BattleScreenFixture.h"

using namespace mainscene;

namespace {

// The battle's dice, answered by what is being drawn, so that the scenario does not depend on the
// order of draws: every damage and estimate factor is 1, speed offsets 0, the paralysis,
// flinch and absorption amounts fixed. Special attacks fire only when a test asks for it.
class BattleDice : public talvenor::engine::IRandom {
  public:
    explicit BattleDice(talvenor::engine::IRandom& other) : other_(other) {}
    bool armed = true;
    std::deque<int32_t> chances;  // draws from 0 to 99; 99 (never fires) when none is queued
    std::vector<std::string> unexpected;

    int32_t Range(int32_t a, int32_t b) override {
        if (!armed) return other_.Range(a, b);
        if (a == 0 && b == 99) {
            if (chances.empty()) return 99;
            const int32_t v = chances.front();
            chances.pop_front();
            return v;
        }
        if (a == 50 && b == 84) return 60;  // paralysis
        if (a == 25 && b == 39) return 30;  // flinch
        unexpected.push_back(fmt::format("int {}..{}", a, b));
        return other_.Range(a, b);
    }
    float Range(float a, float b) override {
        if (!armed) return other_.Range(a, b);
        if (a == 0.9f && b == 1.1f) return 1.0f;
        if (a == -0.08f && b == 0.08f) return 0.0f;
        if (a == 0.5f && b == 0.7f) return 0.6f;
        unexpected.push_back(fmt::format("float {}..{}", a, b));
        return other_.Range(a, b);
    }

  private:
    talvenor::engine::IRandom& other_;
};

// One line of the transcript (or, for the Japanese turn line, a blank line and the line), with
// the heart change it carries: a damage or absorption marker changes the heart while the log
// prints it; a retreat's heart comes back before its line is printed.
struct Expect {
    const char* ja;
    const char* en;
    char who = 0;  // 'p' the player's god, 'e' the enemy
    int delta = 0;
    bool recovery = false;
};

class WholeBattleTest : public BattleScreenFixture {
  protected:
    BattleDice dice{h.random};
    std::string transcript;
    std::string lastShown;
    struct Sample {
        size_t length;
        std::string heart1, heart2;
    };
    std::vector<Sample> samples;
    int maxCharsPerFrame = 0;

    void SetUp() override {
        BattleScreenFixture::SetUp();
        h.runtime.Provide<talvenor::engine::IRandom>(&dice);
    }

    tg::ItemData* Sword(const std::string& name, int durability) {
        tg::ItemData* item = gdc->itemList->GetItemData(name);
        EXPECT_NE(item, nullptr) << name;
        if (item) item->durability = durability;
        return item;
    }
    void Give(tg::GodData* gd, tg::ItemData* item) { item->ownerGod = gd->god; }

    void SetFighter(tg::GodData* gd, int heart, int offense, int intellect, int speed) {
        gd->heart = heart;
        gd->chronicalBattleOffense = gd->territorialBattleOffense = offense;
        gd->intellect = intellect;
        gd->speed = speed;
    }

    // One frame, then what the log window shows is added to the transcript: whatever is new
    // after the lines the window has dropped from its top.
    void Step() {
        h.Frames(1);
        const std::string shown = TextOf("BattleLogText");
        std::string prev = lastShown;
        while (shown.compare(0, prev.size(), prev) != 0) {
            const size_t nl = prev.find('\n');
            prev = nl == std::string::npos ? std::string() : prev.substr(nl + 1);
        }
        const std::string added = shown.substr(prev.size());
        int chars = 0;
        for (unsigned char c : added) chars += (c & 0xC0) != 0x80;
        maxCharsPerFrame = std::max(maxCharsPerFrame, chars);
        transcript += added;
        lastShown = shown;
        samples.push_back({transcript.size(), TextOf("God1Heart"), TextOf("God2Heart")});
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += h.frameSeconds()) Step();
    }
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds = 60) {
        for (double t = 0; t < maxSeconds; t += h.frameSeconds()) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    bool Tap(const std::string& name) {
        const bool ok = h.Press(name);
        EXPECT_TRUE(ok) << h.lastError();
        Run(0.5);
        return ok;
    }
    // Until the command buttons are offered and the prompt is printed.
    bool WaitTurn() {
        return RunUntil([&] { return Pressable("battleAttack") && !bc->MsgOutputInProgress(); });
    }
    bool SwordListOpen() { return Shown("swordListEquip"); }
    // Opens with a short animation; rows are tapped once it stands.
    bool WaitSwordList() {
        const bool open = RunUntil([&] { return SwordListOpen(); });
        Run(1);
        return open;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < transcript.size()) {
            const size_t nl = transcript.find('\n', at);
            if (nl == std::string::npos) {
                out.push_back(transcript.substr(at));
                break;
            }
            out.push_back(transcript.substr(at, nl - at));
            at = nl + 1;
        }
        return out;
    }
    // Compares the transcript with the expected lines and checks every heart change against
    // the moment its line is printed.
    template <size_t N>
    void CheckTranscript(const Expect (&expected)[N], const fmt::format_args& names,
                         std::pair<int, int> startHearts) {
        std::vector<std::string> want;
        struct Event {
            size_t line;
            char who;
            int delta;
            bool recovery;
        };
        std::vector<Event> events;
        const bool ja = gdc->inJapanese;
        for (const Expect& e : expected) {
            std::string text = fmt::vformat(ja ? e.ja : e.en, names);
            size_t at = 0;
            for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
                want.push_back(text.substr(at, nl - at));
            want.push_back(text.substr(at));
            if (e.who) events.push_back({want.size() - 1, e.who, e.delta, e.recovery});
        }
        const std::vector<std::string> got = Lines();
        for (size_t i = 0; i < std::max(want.size(), got.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<none>")
                << "line " << i;
        if (got.size() < want.size()) return;

        std::vector<size_t> lineStart(got.size() + 1, 0);
        for (size_t i = 0; i < got.size(); ++i) lineStart[i + 1] = lineStart[i] + got[i].size() + 1;
        const bool playerLeft = true;
        int heart[2] = {startHearts.first, startHearts.second};
        for (size_t k = 0; k < events.size(); ++k) {
            const Event& ev = events[k];
            SCOPED_TRACE(testing::Message() << "heart change of line " << ev.line);
            const int side = (ev.who == 'p') == playerLeft ? 0 : 1;
            const int before = heart[ev.who == 'e'];
            const int after = std::min(before + ev.delta, 999);
            auto shown = [&](const Sample& s) {
                const std::string& t = side == 0 ? s.heart1 : s.heart2;
                return t.empty() || !std::isdigit(static_cast<unsigned char>(t[0])) ? -1
                                                                                    : std::stoi(t);
            };
            // The first frame on which the transcript reaches `offset`.
            auto at = [&](size_t offset) -> const Sample* {
                for (const Sample& s : samples)
                    if (s.length >= offset) return &s;
                return nullptr;
            };
            // Settled by the next change of the same heart, or a few lines on for the last one
            // (the battle's end moves hearts again).
            size_t next = lineStart[std::min(ev.line + 3, got.size())];
            for (size_t m = k + 1; m < events.size(); ++m)
                if (events[m].who == ev.who) {
                    next = lineStart[events[m].line];
                    break;
                }
            if (ev.recovery) {
                // Regained while the share flows out, before the line says so.
                const Sample* s = at(lineStart[ev.line] + 1);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(shown(*s), after);
            } else {
                const std::string digits = std::to_string(std::abs(ev.delta));
                const size_t number = lineStart[ev.line] + got[ev.line].find(digits);
                for (const Sample& s : samples) {
                    if (s.length > number) break;
                    if (s.length <= lineStart[ev.line] || shown(s) < 0) continue;
                    ASSERT_EQ(shown(s), before) << "changed before the marker was printed";
                }
                const Sample* s = at(next);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(shown(*s), after);
            }
            heart[ev.who == 'e'] = after;
        }
    }
    void Dump() const {
        int i = 0;
        for (const auto& l : Lines()) fmt::print("{:3} [{}]\n", i++, l);
    }
};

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

class WholeInvadingBattle : public WholeBattleTest, public ::testing::WithParamInterface<bool> {};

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
