/*
 * Feeds the automatic player scripted random numbers and checks both what it decides and which
 * ranges it draws from. The fixed tables come first, then whole turns, then colonization and
 * battle called directly, and last the choice made inside a running frame. Past the tables, a test
 * builds a ColonizeWorld, adds gods and rectangles, calls Start and only then pushes its script.
 * The world's random source hands out the script and records the bounds of the draws, so a changed
 * order of draws can fail a test even where the decision stays the same.
 */
#include <gtest/gtest.h>

#include "game/gods/AutomaticPlayer.h"
#include "game/gods/GodData.h"
#include "tests/gods/ColonizeWorld.h"

namespace talvenor::game::colonize_test {
namespace {

using R = REGION_ID;
using Range = std::pair<float, float>;

// Keeps the bounds of the recorded draws in their order and drops the rest, so that a test can
// compare the whole sequence with one list.
std::vector<Range> Ranges(const RecordingRandom& r) {
    std::vector<Range> out;
    for (const auto& d : r.draws) out.emplace_back(d.lo, d.hi);
    return out;
}

// ---- the tables ----

TEST(AutomaticPlayerTables, GoldAndSpeedUp) {
    // Pairs of gold at hand and gold chosen, taken from both sides of a border: 500 still chooses
    // 200, 499 falls to 100, and 249 falls to 50.
    const std::pair<int32_t, int32_t> develop[] = {{999, 200}, {500, 200}, {499, 100},
                                                   {250, 100}, {249, 50},  {50, 50}};
    for (auto [gold, chosen] : develop)
        EXPECT_EQ(AutomaticPlayer::GoldForDevelopOrHeart(gold), chosen);
    // Colonizing may spend everything at hand: 200 gold chooses 200 here, while developing chooses
    // 200 only from 500 on.
    const std::pair<int32_t, int32_t> colonize[] = {{200, 200}, {199, 100}, {100, 100}, {99, 50}};
    for (auto [gold, chosen] : colonize) EXPECT_EQ(AutomaticPlayer::GoldForColonize(gold), chosen);
    // A stone is used when a draw from 0 to 99 lies below this threshold, so on NORMAL 19 speeds
    // up a development and 20 does not. The flag is true for a colonization; its 100 on HARD lets
    // any draw pass.
    EXPECT_EQ(AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL::EASY, false), 10);
    EXPECT_EQ(AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL::NORMAL, false), 20);
    EXPECT_EQ(AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL::HARD, false), 30);
    EXPECT_EQ(AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL::EASY, true), 20);
    EXPECT_EQ(AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL::NORMAL, true), 50);
    EXPECT_EQ(AutomaticPlayer::SpeedUpThreshold(GAME_LEVEL::HARD, true), 100);
}

// The reach is first laid around one end of the strip, half to each side, and the half that hangs
// over is then moved inside. With a reach of 60 on 100 to 300, [70, 130] hangs over by 30, so its
// end moves by 30 and one more, to 161. At the other end [270, 330] moves its start back by 30
// less one, to 241. Both results are pinned, so making the two ends symmetrical breaks this test.
TEST(AutomaticPlayerTables, TrimStripClampsAsymmetrically) {
    struct Case {
        int32_t F, T, a;
        bool anchorAtEnd;
        int32_t from, to;
    };
    const Case cases[] = {
        {100, 300, 60, false, 100, 161},  // [70, 130]: one year longer after clamping at the top
        {100, 300, 60, true, 241, 300},   // [270, 330]: one year shorter at the bottom
        {-300, -1, 100, true, -100, -1},  // the last 100 years of a 300-year strip
        {-300, -1, 100, false, -300, -199},
        {100, 300, 61, false, 100, 161},  // odd reach: halves truncate
        {100, 159, 60, false, 100, 159},  // as long as the reach: the whole strip
        {100, 130, 60, true, 100, 130},   // shorter: the whole strip
        {100, 300, 0, true, 300, 300},
    };
    for (const Case& c : cases) {
        const ColonizedRange r =
            AutomaticPlayer::TrimStrip(R::GREECE, c.F, c.T, c.a, c.anchorAtEnd);
        // The region is passed through unchanged; only the years are trimmed.
        EXPECT_EQ(r.rid, R::GREECE);
        EXPECT_EQ(r.fromYear, c.from) << c.F << ".." << c.T << " a=" << c.a;
        EXPECT_EQ(r.toYear, c.to) << c.F << ".." << c.T << " a=" << c.a;
    }
}

// ---- one turn, draw by draw ----

struct TurnCase {
    // The cases name their fields, and C++ wants those names in the order of declaration, so a new
    // field has to go where the cases can still list it in order. What a case leaves out keeps the
    // default given here.
    const char* name;
    GAME_LEVEL level = GAME_LEVEL::NORMAL;
    COMMAND previous = COMMAND::NONE;
    // By default heart 60 is above half of economy 100 but below nine tenths of it, so the drawn
    // factor decides alone whether heart is wanted at once. Gold 300 pays 100 for heart or
    // development and 200 for colonization.
    int32_t heart = 60, gold = 300, economy = 100, stones = 0;
    // Past the first 60 seconds, so that the battle draw takes place unless a case sets an earlier
    // time.
    float passedSecs = 100;
    bool battling = false;
    // The values handed out draw by draw. A case must list exactly as many as its turn uses, as a
    // leftover fails the test.
    std::vector<float> script;
    // expected
    COMMAND command;
    // Zero is a real expectation here, a rest of no length, which is why a negative number marks
    // the check as skipped.
    float secs = -1;  // checked when not negative
    int32_t goldChosen = -1;
    bool spedUp = false;
    // Compared in every case, so leaving it out states that the turn draws nothing.
    std::vector<Range> draws;
};

// HAN holds one column of breadth 100 for 99 years (economy ceiling 100); its only neighbour god
// lies far away, so no battle is possible and the colonization strips are always there.
TEST(AutomaticPlayerTurn, FollowsTheTestsAndDrawsInOrder) {
    // A turn that gets past the pause and the early search draws in this order: colonization,
    // battle, the factor f for heart, a second heart draw if f did not decide, r5 for search or
    // development, and the stone. First draws such as 30 or 50 decline colonization either way,
    // being neither below 25 nor above 70. In the case that develops with a stone, 0.5 x 70 = 35
    // is below heart 90, the second heart draw of 50 declines too, r5 = 1 allows development and
    // 19 is below 20.
    const Range r100{0, 99}, r5{0, 4}, f{0.5f, 0.9f};
    const TurnCase cases[] = {
        {.name = "a battle anywhere keeps the god waiting",
         .battling = true,
         .command = COMMAND::NONE},
        {.name = "NORMAL pauses 0 to 14 s after a real command",
         .previous = COMMAND::DEVELOP,
         .script = {7},
         .command = COMMAND::REST,
         .secs = 7,
         .draws = {{0, 14}}},
        {.name = "EASY pauses 0 to 29 s",
         .level = GAME_LEVEL::EASY,
         .previous = COMMAND::SEARCH,
         .script = {29},
         .command = COMMAND::REST,
         .secs = 29,
         .draws = {{0, 29}}},
        {.name = "any other level pauses 0 s without a draw",
         .level = GAME_LEVEL::NONE,
         .previous = COMMAND::COLONIZE,
         .command = COMMAND::REST,
         .secs = 0},
        {.name = "no pause after a rest",
         .previous = COMMAND::REST,
         .heart = 80,
         .gold = 70,
         .command = COMMAND::SEARCH},
        {.name = "HARD never pauses",
         .level = GAME_LEVEL::HARD,
         .previous = COMMAND::DEVELOP,
         .heart = 80,
         .gold = 70,
         .command = COMMAND::SEARCH},
        {.name = "heart 80, gold 70: search, no draw, no stone",
         .heart = 80,
         .gold = 70,
         .stones = 5,
         .command = COMMAND::SEARCH,
         .spedUp = false},
        {.name = "no pressure: colonization only above 70, then heart by f",
         .script = {70, 71, 0.5f, 10},
         .command = COMMAND::INCREASE_HEART,
         .goldChosen = 100,
         .draws = {r100, r100, f, r100}},
        {.name = "heart wanted because it is below f x economy: no second draw",
         .heart = 60,
         .script = {0, 0, 0.9f},
         .command = COMMAND::INCREASE_HEART,
         .goldChosen = 100,
         .draws = {r100, r100, f}},
        {.name = "economy at its ceiling: search",
         .script = {50, 50, 0.5f, 50, 3},
         .command = COMMAND::SEARCH,
         .draws = {r100, r100, f, r100, r5}},
        {.name = "r5 = 0: search",
         .heart = 90,
         .economy = 70,
         .script = {50, 50, 0.5f, 50, 0},
         .command = COMMAND::SEARCH,
         .draws = {r100, r100, f, r100, r5}},
        {.name = "below the ceiling: develop with a stone",
         .heart = 90,
         .economy = 70,
         .stones = 2,
         .script = {50, 50, 0.5f, 50, 1, 19},
         .command = COMMAND::DEVELOP,
         .goldChosen = 100,
         .spedUp = true,
         .draws = {r100, r100, f, r100, r5, r100}},
        {.name = "a stone draw that fails",
         .heart = 90,
         .gold = 600,
         .economy = 70,
         .stones = 2,
         .script = {50, 50, 0.5f, 50, 1, 20},
         .command = COMMAND::DEVELOP,
         .goldChosen = 200,
         .draws = {r100, r100, f, r100, r5, r100}},
        {.name = "heart wanted but gold short: search",
         .heart = 40,
         .gold = 40,
         .economy = 100,
         .script = {30, 50, 0.5f, 2},
         .command = COMMAND::SEARCH,
         .draws = {r100, r100, f, r5}},
        {.name = "heart below 30 is raised even when not wanted",
         .heart = 20,
         .gold = 100,
         .economy = 25,
         .script = {30, 50, 0.5f, 50},
         .command = COMMAND::INCREASE_HEART,
         .goldChosen = 50,
         .draws = {r100, r100, f, r100}},
        {.name = "in the first 60 s no battle is considered",
         .passedSecs = 60,
         .script = {50, 0.5f, 50, 3},
         .command = COMMAND::SEARCH,
         .draws = {r100, f, r100, r5}},
        {.name = "pressure: colonize below 25, a stone on NORMAL below 50",
         .heart = 90,
         .economy = 70,
         .stones = 1,
         .script = {24, 49, 2},
         .command = COMMAND::COLONIZE,
         .goldChosen = 200,
         .spedUp = true,
         .draws = {r100, r100, {0, 3}}},
        {.name = "HARD with stones always speeds up its colonization",
         .level = GAME_LEVEL::HARD,
         .previous = COMMAND::DEVELOP,
         .heart = 90,
         .economy = 70,
         .stones = 1,
         .script = {0, 99, 0},
         .command = COMMAND::COLONIZE,
         .goldChosen = 200,
         .spedUp = true,
         .draws = {r100, r100, {0, 3}}},
        {.name = "no stone, no stone draw",
         .heart = 90,
         .economy = 70,
         .script = {0, 0},
         .command = COMMAND::COLONIZE,
         .goldChosen = 200,
         .draws = {r100, {0, 3}}},
        {.name = "pressure but 25 or more: no colonization",
         .heart = 90,
         .economy = 70,
         .script = {25, 50, 0.5f, 50, 1},
         .command = COMMAND::DEVELOP,
         .draws = {r100, r100, f, r100, r5}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because a turn changes the god, the scene and the record of
        // draws.
        ColonizeWorld w(100);
        GodData* han = w.AddGod(GOD::HAN, c.heart, c.economy, c.gold);
        w.AddGod(GOD::QIN);
        w.AddRect(GOD::HAN, R::GREECE, 0, 99);
        w.AddRect(GOD::QIN, R::JAPAN_EAST, 0, 99);
        w.Start();
        w.gdc->gameLevel = c.level;
        w.gdc->passedMainSceneSecs = c.passedSecs;
        w.nonPlayerBC.battling = c.battling;
        // Set again after Start, so that the turn sees the economy of the case whatever Start made
        // of it.
        han->economy = c.economy;
        han->previousCIP = c.previous;
        han->enhancementStoneAmount = c.stones;
        w.random.script.assign(c.script.begin(), c.script.end());

        // The player object is a temporary; what the turn decided is read back from the god.
        AutomaticPlayer(*han).ProcessAITurn();

        EXPECT_EQ(han->commandInProgress, c.command);
        if (c.secs >= 0) {
            EXPECT_FLOAT_EQ(han->secsLeftUntilNextCommand, c.secs);
        }
        if (c.goldChosen >= 0) {
            EXPECT_EQ(han->goldToConsumeInThisCommand, c.goldChosen);
        }
        EXPECT_EQ(han->enhanceCommandSpeed, c.spedUp);
        // A stone is paid exactly when the command was sped up, so a failed stone draw must leave
        // the stock as it was.
        EXPECT_EQ(han->enhancementStoneAmount, c.stones - (c.spedUp ? 1 : 0));
        // The ranges show which tests were made and in what order; the empty script below shows
        // that no expected draw was left out.
        EXPECT_EQ(Ranges(w.random), c.draws);
        EXPECT_TRUE(w.random.script.empty());
    }
}

// ---- colonization ----

struct ColonizeScene {
    // HAN holds the years -300 to -1 in ITALY_SOUTH and is closed in so that one free strip is
    // left, the same years in GREECE. With a single strip, the random choice cannot affect what
    // the test sees.
    ColonizeWorld w{25};
    GodData* han = nullptr;
    // A 300-year horizontal strip in GREECE (breadth 20: reach 1.6 * 50 * 25 / 20 = 100).
    explicit ColonizeScene(bool godAbove) {
        han = w.AddGod(GOD::HAN, 100, 100, 300);
        w.Column(R::GREECE)->breadth = 20;
        w.AddGod(GOD::QIN);
        w.AddRect(GOD::HAN, R::ITALY_SOUTH, -300, -1);
        // The god's other holding pulls its centre above or below the strip.
        w.AddRect(GOD::HAN, R::EGYPT, godAbove ? -500 : 450, godAbove ? -450 : 500);
        // QIN fills these columns over the whole span, so they offer HAN no strip.
        for (R rid : {R::ITALY_NORTH, R::MACEDONIA, R::ANATOLIA_WEST})
            w.AddRect(GOD::QIN, rid, -500, 500);
        // The years before and after HAN in its own column are taken as well, which stops it from
        // growing there.
        w.AddRect(GOD::QIN, R::ITALY_SOUTH, -500, -301);
        w.AddRect(GOD::QIN, R::ITALY_SOUTH, 0, 500);
        w.AddRect(GOD::QIN, R::EGYPT, -449, 449);
        w.Start();
    }
};

// The strip is cut at the end farther from the god's centre. With the other holding at -500 to
// -450 the late end is kept, -100 to -1; with it at 450 to 500 the early end is kept, -300 to
// -199. The second is two years longer, as in the table of TrimStrip.
TEST(AutomaticColonize, TrimsTheStripAwayFromTheGodsCentreAndPaysInFull) {
    for (const bool above : {true, false}) {
        SCOPED_TRACE(above ? "god above" : "god below");
        ColonizeScene s(above);
        // Index 0 is the one valid choice when there is one strip.
        s.w.random.Push({0});  // the only strip
        AutomaticPlayer ai(*s.han);
        const auto range = ai.AI_Colonize();
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->rid, R::GREECE);
        EXPECT_EQ(range->fromYear, above ? -100 : -300);
        EXPECT_EQ(range->toYear, above ? -1 : -199);
        EXPECT_EQ(s.han->commandInProgress, COMMAND::COLONIZE);
        EXPECT_EQ(s.han->gold, 100);  // the whole 200, not scaled by the part of the reach used
        ASSERT_NE(s.han->expandingORCObject, nullptr);
        EXPECT_EQ(s.han->expandingORCObject->fromYear, range->fromYear);
        EXPECT_EQ(s.han->expandingORCObject->toYear, range->toYear);
        // Every strip is gone the moment the choice is made.
        for (auto* orc : s.w.h.scene().FindBehaviours<OccupiedRegionController>()) {
            // The strips are still found in the scene at this point, so the test looks at their
            // mark for removal and not at their absence.
            if (orc->IsChooseObject()) {
                EXPECT_TRUE(orc->destroying);
            }
        }
        // Running a frame must leave the chosen start year as it was, with the strips marked for
        // removal.
        s.w.h.Frames(1);
        EXPECT_EQ(s.han->expandingORCObject->fromYear, range->fromYear);
    }
}

// HAN fills GREECE from -500 to 500 and QIN the columns beside it, so there is nowhere to grow.
// Giving up must leave the god as it was, with no gold set aside and no command begun, and must
// not draw an index from an empty list.
TEST(AutomaticColonize, WithoutStripsItGivesUpAndChoosesNoGold) {
    ColonizeWorld w(25);
    GodData* han = w.AddGod(GOD::HAN, 100, 100, 300);
    w.AddRect(GOD::HAN, R::GREECE, -500, 500);
    w.AddRect(GOD::QIN, R::ITALY_SOUTH, -500, 500);
    w.AddRect(GOD::QIN, R::MACEDONIA, -500, 500);
    w.AddGod(GOD::QIN);
    w.Start();
    EXPECT_FALSE(AutomaticPlayer(*han).AI_Colonize().has_value());
    EXPECT_EQ(han->goldToConsumeInThisCommand, 0);
    EXPECT_EQ(han->commandInProgress, COMMAND::NONE);
    EXPECT_TRUE(w.random.draws.empty());
}

// ---- battle ----

struct BattleScene {
    // HAN stands between two possible targets, each reachable in one way only, so the target also
    // tells which kind of battle was chosen. The scene is started in the constructor; tests change
    // hearts and push the script afterwards.
    ColonizeWorld w{100};
    GodData* han = nullptr;
    GodData* qin = nullptr;
    GodData* athens = nullptr;
    RecordingAnnouncement* announcement = nullptr;

    BattleScene() {
        han = w.AddGod(GOD::HAN, 100, 100, 500);
        qin = w.AddGod(GOD::QIN, 50);         // beside HAN: territorial only
        athens = w.AddGod(GOD::ATHENS, 200);  // below HAN: chronological only
        w.AddRect(GOD::HAN, R::GREECE, 0, 99);
        w.AddRect(GOD::QIN, R::MACEDONIA, 0, 99);
        w.AddRect(GOD::ATHENS, R::GREECE, 100, 199);
        // Records the announcement and goes no further, so these tests end at the choice of target
        // and field. It has to be in the scene, since without one no battle starts.
        announcement =
            w.h.scene().AddBehaviour<RecordingAnnouncement>(w.h.scene().CreateNode("announce"));
        w.Start();
    }
};

TEST(AutomaticBattle, TheWeakestTargetBelowTheThresholdIsAnnounced) {
    struct Case {
        const char* name;
        std::vector<float> script;  // g for QIN (territorial), g for ATHENS (chronological), bar
        int32_t qinHeart;
        bool started;
        GOD target;
        bool territorial;
    };
    // QIN: trunc(g * (100 * 50 / 101 + 0)) = 49 at g = 1, then -15 (economy above 0.9 x region
    // amount 99) and -30 (region amount below 100): 4. ATHENS: 198 - 45 = 153.
    const Case cases[] = {
        {"the weak neighbour, territorial", {1.0f, 1.0f, 90}, 50, true, GOD::QIN, true},
        {"a score not below the bar", {1.0f, 1.0f, 90}, 140, false, GOD::NONE, false},
        // QIN: trunc(0.75 * 138) - 45 = 58; ATHENS: trunc(0.75 * 198) - 45 = 103.
        {"the bar is drawn from 90 to 109", {0.75f, 0.75f, 109}, 140, true, GOD::QIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene b;
        // Heart is read when the battle is considered, so setting it after Start is enough. At g =
        // 1 a heart of 140 gives 138 - 45 = 93, which is not below a bar of 90.
        b.qin->heart = c.qinHeart;
        b.w.random.script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(AutomaticPlayer(*b.han).AI_Battle(), c.started);
        // One factor is drawn for each possible battle and the bar once after them, also when the
        // battle is then refused.
        EXPECT_EQ(Ranges(b.w.random),
                  (std::vector<Range>{{0.75f, 1.0f}, {0.75f, 1.0f}, {90, 109}}));
        if (!c.started) {
            // A refusal must leave no trace: nothing announced and no field left on the god.
            EXPECT_TRUE(b.announcement->opened.empty());
            EXPECT_TRUE(b.han->GetBattlingORCs().empty());
            continue;
        }
        ASSERT_EQ(b.announcement->opened.size(), 1u);
        EXPECT_EQ(b.announcement->opened[0].invading, b.han);
        EXPECT_EQ(b.announcement->opened[0].invaded->god, c.target);
        EXPECT_EQ(b.announcement->opened[0].territorial, c.territorial);
        // The cases that start a battle both choose QIN, so the field is its rectangle in
        // MACEDONIA.
        EXPECT_EQ(ColonizeWorld::Spans(b.han->GetBattlingORCs()),
                  (std::vector<Span>{{R::MACEDONIA, 0, 99}}));
    }
}

TEST(AutomaticBattle, AChronologicalTargetAndTheFirstOfEqualScores) {
    BattleScene b;
    // QIN now scores trunc(100 * 400 / 101) - 45 = 351, and ATHENS with heart 50 scores 49 - 45 =
    // 4, below the bar of 100.
    b.qin->heart = 400;  // QIN far stronger: ATHENS is the weaker one
    b.athens->heart = 50;
    b.w.random.Push({1.0f, 1.0f, 100});
    ASSERT_TRUE(AutomaticPlayer(*b.han).AI_Battle());
    ASSERT_EQ(b.announcement->opened.size(), 1u);
    EXPECT_EQ(b.announcement->opened[0].invaded, b.athens);
    EXPECT_FALSE(b.announcement->opened[0].territorial);
    EXPECT_EQ(ColonizeWorld::Spans(b.han->GetBattlingORCs()),
              (std::vector<Span>{{R::GREECE, 100, 199}}));

    BattleScene tie;
    tie.athens->heart = 50;  // both score 4: QIN comes first in the scene
    // Equal factors keep the tie, so a later target has to score strictly lower to replace an
    // earlier one.
    tie.w.random.Push({1.0f, 1.0f, 100});
    ASSERT_TRUE(AutomaticPlayer(*tie.han).AI_Battle());
    EXPECT_EQ(tie.announcement->opened[0].invaded, tie.qin);
}

TEST(AutomaticBattle, BothKindsAgainstOneGodPreferTerritorialOnlyWhenStrictlyLower) {
    for (const auto& [gt, gc, territorial] :
         {std::tuple{0.8f, 1.0f, true}, std::tuple{1.0f, 1.0f, false}}) {
        ColonizeWorld w(100);
        GodData* han = w.AddGod(GOD::HAN, 100, 100, 500);
        GodData* qin = w.AddGod(GOD::QIN, 50);
        auto* announcement =
            w.h.scene().AddBehaviour<RecordingAnnouncement>(w.h.scene().CreateNode("announce"));
        w.AddRect(GOD::HAN, R::GREECE, 0, 99);
        w.AddRect(GOD::QIN, R::MACEDONIA, 0, 99);
        w.AddRect(GOD::QIN, R::GREECE, 100, 199);
        w.Start();
        // The bar is set to 109, the top of its range, so that it does not get in the way of the
        // comparison.
        w.random.Push({gt, gc, 109});
        ASSERT_TRUE(AutomaticPlayer(*han).AI_Battle());
        EXPECT_EQ(announcement->opened[0].invaded, qin);
        EXPECT_EQ(announcement->opened[0].territorial, territorial);
    }
}

TEST(AutomaticBattle, NoTargetOrNobodyToAnnounceToStartsNothing) {
    ColonizeWorld lonely(100);
    GodData* han = lonely.AddGod(GOD::HAN, 100, 100, 500);
    lonely.AddRect(GOD::HAN, R::GREECE, 0, 99);
    lonely.Start();
    EXPECT_FALSE(AutomaticPlayer(*han).AI_Battle());
    // Without a target not even the bar is drawn.
    EXPECT_TRUE(lonely.random.draws.empty());

    ColonizeWorld silent(100);
    GodData* h2 = silent.AddGod(GOD::HAN, 100, 100, 500);
    silent.AddGod(GOD::QIN, 50);
    silent.AddRect(GOD::HAN, R::GREECE, 0, 99);
    silent.AddRect(GOD::QIN, R::MACEDONIA, 0, 99);
    silent.Start();
    // QIN scores 4 as in the scene above, well below 90, so the missing announcement is what stops
    // this battle.
    silent.random.Push({1.0f, 90});
    EXPECT_FALSE(AutomaticPlayer(*h2).AI_Battle());
    // The field must not stay behind on the god when there is nobody to announce the battle to.
    EXPECT_TRUE(h2->GetBattlingORCs().empty());
}

// ---- in the tick ----

TEST(AutomaticPlayerInTheTick, HardChoosesAtOnceEasyRestsFirst) {
    for (const GAME_LEVEL level : {GAME_LEVEL::HARD, GAME_LEVEL::EASY}) {
        SCOPED_TRACE(ToName(level));
        ColonizeWorld w(100);
        w.AddPlayer(GOD::QIN);
        w.AddRect(GOD::QIN, R::JAPAN_EAST, -500, 500);
        // Heart 200 above its economy and gold 70: it searches, and its gold only falls.
        GodData* han = w.AddGod(GOD::HAN, 200, 100, 70);
        w.AddRect(GOD::HAN, R::GREECE, 0, 99);
        w.Start();
        w.gdc->gameLevel = level;
        // The previous command counts too: a real command before the choice is what makes EASY
        // pause, while HARD goes straight on.
        han->commandInProgress = han->previousCIP = COMMAND::DEVELOP;
        // So little time is left that the first frame ends the command.
        han->secsLeftUntilNextCommand = han->totalSecsPerCommand = 0.001f;
        // The ending command adds nothing, so the economy stays at 100 and the choice rests on the
        // values set above.
        han->totalParameterIncreaseAmountPerCommand = 0;
        han->initialCommandParameterAmount = han->economy;
        // The length of the rest on EASY, out of 0 to 29 seconds. HARD takes no pause.
        w.random.Push({12});
        w.h.Frames(1);
        if (level == GAME_LEVEL::HARD) {
            EXPECT_EQ(han->commandInProgress, COMMAND::SEARCH);
            continue;
        }
        EXPECT_EQ(han->commandInProgress, COMMAND::REST);
        EXPECT_FLOAT_EQ(han->totalSecsPerCommand, 12);
        EXPECT_EQ(Ranges(w.random), (std::vector<Range>{{0, 29}}));
        // Slightly more than the 12 seconds of rest. A rest is not followed by another pause, so
        // the god then searches at once.
        w.h.Seconds(12.1);
        EXPECT_EQ(han->commandInProgress, COMMAND::SEARCH);
    }
}

}  // namespace
}  // namespace talvenor::game::colonize_test
