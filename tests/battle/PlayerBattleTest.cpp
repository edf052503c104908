/*
 * Plays battles of the player's god on the player's controller, frame by frame. Commands write
 * text with embedded markers to the log, and damage, heart and sword wear take effect when the
 * printing reaches them. Tests therefore act, let the log run out and compare the state with the
 * printed numbers. The fixture gathers that text in one string, but just for frames moved by its
 * own helpers. The later tests follow battles through their ending, with or without a result box.
 */
#include <gtest/gtest.h>

#include <regex>

#include "tests/battle/BattleWorld.h"

namespace talvenor::game::testing {
namespace {

// Gives the first capture group of the first match, or -1 without a match, so the pattern must
// hold a group of digits. With several blows in the text, the earliest one is read.
int32_t NumberAfter(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return -1;
    return std::stoi(m[1].str());
}

// The player's god in column 1 (the left side), the enemy in column 2.
struct PlayerBattle : ::testing::Test {
    BattleWorld w;
    GodData* p = nullptr;
    GodData* e = nullptr;
    std::string all;  // everything the log printed, scrolled lines included

    void SetUp() override {
        p = w.AddPlayer(GOD::ROMAN_EMP, 100);
        e = w.AddGod(GOD::ATHENS, 100);
        w.AddRect(p->god, 1, 0, 300);
        w.AddRect(e->god, 2, 0, 300);
        w.StartScene();
    }

    void Start(bool playerInvades, int32_t field = 150) {
        if (playerInvades) {
            w.AddField(p, field);
            w.pbc->StartBattle(p, e, true);
        } else {
            w.AddField(e, field);
            w.pbc->StartBattle(e, p, true);
        }
        // Just past the delay before battle mode, which lies between 1.2 and 1.3 seconds. The
        // ASSERT below leaves this helper but not the test that called it.
        w.h.Seconds(1.3);
        ASSERT_EQ(w.gdc->currentGameMode, GAME_MODE::BATTLE);
    }

    // Keeps every printed character, also of lines the log has scrolled away since.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            const auto from = static_cast<size_t>(w.log->letterIndex);
            w.h.Frames(1);
            const auto to = static_cast<size_t>(w.log->letterIndex);
            // An index that stood still or went back has printed nothing that could be cut out of
            // the present string.
            if (to <= from || to > w.log->stringToShow.size()) continue;
            const std::string chunk = w.log->stringToShow.substr(from, to - from);
            const char c = chunk[0];
            // A step that begins with a command character is a marker and not text. The yen sign
            // takes two bytes in UTF-8, so it is compared as a string. The full-width twins used
            // in escaped names begin with another byte and are kept.
            if (c != '|' && c != '*' && c != '^' && c != '@' && c != '#' && chunk != "\xC2\xA5")
                all += chunk;
        }
    }
    // Advances until the log is printed out and its effects have landed.
    void Settle() {
        // At most 1800 frames, or 30 seconds, so a battle that never comes to rest fails the
        // checks instead of hanging the test.
        for (int i = 0; i < 60 * 30 && (w.pbc->MsgOutputInProgress() || w.pbc->addingHeart ||
                                        w.pbc->timeGaugeHalted);
             ++i)
            Frames(1);
        Frames(60);
    }
    // Advances with the gauges still until the start halts are over.
    void UntilRunning() {
        for (int i = 0; i < 60 * 10 && w.pbc->IsHalted(); ++i) Frames(1);
    }
};

TEST_F(PlayerBattle, StartPaysAndSwitchesAfterTheDelay) {
    w.AddSword("old", p->god);
    p->itemDataEquipWeapon = w.items->GetItemData("old");
    w.AddField(p, 150);
    w.pbc->StartBattle(p, e, true);
    EXPECT_EQ(p->gold, 400);
    EXPECT_EQ(p->itemDataEquipWeapon, nullptr) << "swords are chosen afresh";
    EXPECT_EQ(e->battlingRegionAmount, 150);
    EXPECT_EQ(w.pbc->godData1, p) << "the player stands west of the enemy";
    EXPECT_TRUE(w.pbc->playerInvading);
    w.h.Seconds(1.2);
    EXPECT_EQ(w.gdc->currentGameMode, GAME_MODE::MAIN);
    w.h.Seconds(0.1);
    EXPECT_EQ(w.gdc->currentGameMode, GAME_MODE::BATTLE);
    EXPECT_EQ(w.log->stringToShow, "|ROMAN_EMP has invaded ATHENS!\n");
}

TEST_F(PlayerBattle, AttackDamageLandsWhenTheLogReachesIt) {
    Start(true);
    ASSERT_TRUE(w.UntilPlayerTurn());
    const int32_t before = e->heart;
    w.pbc->OnButtonAttack();
    EXPECT_FALSE(w.buttons->showing);
    EXPECT_EQ(e->heart, before) << "nothing lands before it is printed";
    Settle();
    // The number is read from the printed line and must equal the heart lost, which ties the text
    // to its effect.
    const int32_t dmg = NumberAfter(all, "Gave (\\d+) points of damage to ATHENS!");
    ASSERT_GT(dmg, 0) << all;
    EXPECT_EQ(e->heart, before - dmg);
    EXPECT_NE(all.find("ROMAN_EMP's attack!\n"), std::string::npos);
    EXPECT_EQ(all.find('@'), std::string::npos) << "markers are never printed";
}

TEST_F(PlayerBattle, EnemyBlowsTrainThePlayerToo) {
    Start(true);
    UntilRunning();
    w.AddSword("blade", p->god);
    ItemData* blade = w.items->GetItemData("blade");
    p->itemDataEquipWeapon = blade;
    // Heart above 100 strengthens the enemy's blow, and the high offense adds to it. The damage
    // must reach 10, or dmg / 10 would be 0 and prove nothing; 87 points, for example, would give
    // 8.
    e->territorialBattleOffense = 125;
    e->heart = 900;
    p->heart = 999;
    p->maxHeart = 999;
    const int32_t exp0 = p->experience;
    w.pbc->Attack(e, p);
    Settle();
    const int32_t dmg = NumberAfter(all, "ROMAN_EMP received (\\d+) points of damage!");
    ASSERT_GE(dmg, 10) << all;
    EXPECT_EQ(p->experience - exp0, dmg / 10);  // NORMAL level: no factor
    EXPECT_EQ(blade->proficiency, dmg / 10);
}

TEST_F(PlayerBattle, EqualFullGaugesGiveTheLeftSideTheTurn) {
    Start(false);
    UntilRunning();
    ASSERT_EQ(w.pbc->godData1, p);
    // Both gods have speed 50, so without these offsets the gauges rise by the same step. The
    // enemy is the invader here, which shows that the side and not the role breaks the tie.
    w.pbc->god1DeltaSpeed = w.pbc->god2DeltaSpeed = 0;  // both gauges rise alike
    p->battleCount = 100;
    e->battleCount = 100;
    Frames(1);
    EXPECT_TRUE(w.buttons->showing) << "side 1 acts on equal gauges";
    EXPECT_EQ(e->battleCount, p->battleCount) << "side 2 waits";
    Settle();
    w.pbc->OnButtonAttack();
    EXPECT_EQ(p->battleCount, 0);
    Settle();
    EXPECT_LT(e->battleCount, 100) << "side 2 took its turn once side 1's gauge was reset";
}

TEST_F(PlayerBattle, ParalysedGodIsSkippedWhileTheOtherActs) {
    Start(false);
    UntilRunning();
    // A full gauge would otherwise bring up the buttons. The enemy needs just 10 more for its
    // turn, and its gauge falling below 50 shows that it has acted.
    p->battleCount = 100;
    p->paralyzedCount = 500;
    e->battleCount = 90;
    bool enemyActed = false;
    for (int i = 0; i < 60 * 20 && !enemyActed; ++i) {
        Frames(1);
        EXPECT_FALSE(w.buttons->showing);
        enemyActed = e->battleCount < 50;
    }
    EXPECT_TRUE(enemyActed);
    EXPECT_GT(p->paralyzedCount, 0);
    EXPECT_EQ(p->battleCount, 100) << "a paralysed gauge stays full";
    EXPECT_TRUE(w.pbc->paralyzeMarker1Shown);
}

TEST_F(PlayerBattle, BothSwordsCanBreakInOneExchange) {
    Start(true);
    UntilRunning();
    ItemData* mine =
        w.AddSword("Mine", p->god, SPECIAL_ATTACK::NONE, GRADE::B, GRADE::B, GRADE::B, 1);
    ItemData* theirs =
        w.AddSword("Theirs", e->god, SPECIAL_ATTACK::NONE, GRADE::B, GRADE::B, GRADE::B, 1);
    // Equipped after the start, since starting a battle takes the player's sword away. With
    // durability 1, a single blow wears out both the striking and the guarding sword.
    p->itemDataEquipWeapon = mine;
    e->itemDataEquipWeapon = theirs;
    w.pbc->Attack(p, e);
    EXPECT_EQ(mine->durability, 1) << "durability is spent when printed";
    Settle();
    EXPECT_EQ(p->itemDataEquipWeapon, nullptr);
    EXPECT_EQ(e->itemDataEquipWeapon, nullptr);
    EXPECT_EQ(mine->durability, 0);
    EXPECT_EQ(theirs->durability, 0);
    EXPECT_NE(all.find("Durability of 'Mine' has gone to zero.\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Durability of 'Theirs' has gone to zero.\n"), std::string::npos);
    EXPECT_NE(all.find("ROMAN_EMP attacks with the sword 'Mine'!"), std::string::npos);
    EXPECT_NE(all.find("ATHENS defends with the sword 'Theirs'!"), std::string::npos);
}

TEST_F(PlayerBattle, CommandCharactersInNamesAreInert) {
    Start(true);
    UntilRunning();
    // The name imitates a marker in the log. Were it obeyed, the heart could change by something
    // other than the printed damage. Offense 10 gives a blow of about 2 x 10 / 10 = 2, far from
    // 999.
    e->nameEnglish = "@1P999@|*";
    e->territorialBattleOffense = 10;
    const int32_t before = p->heart;
    w.pbc->Attack(e, p);
    Settle();
    const int32_t dmg = NumberAfter(all, "ROMAN_EMP received (\\d+) points of damage!");
    ASSERT_GT(dmg, 0) << all;
    EXPECT_LT(dmg, 999);
    EXPECT_EQ(p->heart, before - dmg);
    EXPECT_NE(all.find("＠1P999＠｜＊'s attack!"), std::string::npos) << all;
    EXPECT_EQ(e->nameEnglish, "@1P999@|*") << "the stored name stays";
}

TEST(BattleLogName, EscapesEveryCommandCharacter) {
    // Each command character is swapped for its full-width twin, while letters, digits and
    // Japanese text pass unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Rome", "Rome"},     {"a|b", "a｜b"},      {"**", "＊＊"},  {"^2^", "＾2＾"},
                 {"@1P9@", "＠1P9＠"}, {"#1A5#", "＃1A5＃"}, {"¥en", "￥en"}, {"日本", "日本"}};
    for (const Case& c : cases)
        EXPECT_EQ(BattleBottomMsgWindowController::EscapeName(c.in), c.out) << c.in;
}

TEST_F(PlayerBattle, CeasingWithNothingGivesThePoolBackForHeart) {
    Start(true);
    ASSERT_TRUE(w.UntilPlayerTurn());
    // The enemy had retreated 20 into the pool before the player gave up.
    e->battlingRegionAmount -= 20;
    // The 20 units taken from the enemy go into the pool, so the shares still add up to the field
    // of 150.
    w.pbc->blankRegionAmount = 20;
    const int32_t heart = e->heart;
    w.pbc->OnButtonCeaseBattle();
    ASSERT_TRUE(w.cease->isOpen);
    EXPECT_EQ(w.cease->msgENG,
              "You have not occupied any new region.\nYou sure to stop the battle and retreat?");
    w.cease->OnButtonYes();
    EXPECT_TRUE(w.pbc->endingBattle);
    // RunUntil moves the harness directly and gathers nothing in the fixture's string, so the
    // log's own shownText is read below.
    ASSERT_TRUE(w.RunUntil([&] { return w.result->isOpen; }, 30));
    EXPECT_EQ(w.pbc->blankRegionAmount, 0);
    EXPECT_EQ(e->battlingRegionAmount, 150);
    EXPECT_EQ(e->heart, heart - 20) << "one heart per unit returned";
    EXPECT_NE(w.log->shownText.find("ROMAN_EMP failed to gain a region and retreated.\n"),
              std::string::npos)
        << w.log->shownText;
    EXPECT_EQ(w.result->msgENG, "ROMAN_EMP was defeated by ATHENS and retreated back.\n");
    EXPECT_EQ(w.gdc->currentGameMode, GAME_MODE::MAIN);
    EXPECT_TRUE(w.pbc->battling) << "held until the result is confirmed";
    const int checks = w.events->gameEndChecks;
    w.result->OnButtonBattleResultOK();
    EXPECT_FALSE(w.pbc->battling);
    EXPECT_EQ(w.events->gameEndChecks, checks + 1) << "every confirmed player result is checked";
}

TEST_F(PlayerBattle, ForcedEndWithoutASaveEndsEmptyHanded) {
    Start(true);
    ASSERT_TRUE(w.UntilPlayerTurn());
    // 40 + 100 + 10 make the field of 150. Without a save the battle counts as ceased with nothing
    // gained: the player's 40 and the pool's 10 go back to the enemy.
    p->battlingRegionAmount = 40;
    e->battlingRegionAmount = 100;
    w.pbc->blankRegionAmount = 10;
    w.restorer.hasSave = false;
    w.pbc->ForceEndBattle();
    EXPECT_EQ(w.pbc->lastEndType, BATTLE_END_TYPE::CEASED);
    EXPECT_EQ(p->battlingRegionAmount, 0);
    EXPECT_EQ(e->battlingRegionAmount, 150);
    ASSERT_TRUE(w.RunUntil([&] { return w.result->isOpen; }, 30));
    EXPECT_EQ(w.gdc->currentGameMode, GAME_MODE::MAIN);
    w.result->OnButtonBattleResultOK();
    EXPECT_FALSE(w.pbc->battling);
    EXPECT_EQ(w.restorer.restores, 0);
}

TEST_F(PlayerBattle, ForcedEndRestoresTheLastSave) {
    Start(true);
    ASSERT_TRUE(w.UntilPlayerTurn());
    p->battlingRegionAmount = 40;
    e->battlingRegionAmount = 110;
    // With a save the battle is dropped at once, and battling is cleared in the same call instead
    // of waiting for a confirmation. The 3 seconds at the end would catch a result box that opens
    // late.
    w.restorer.hasSave = true;
    w.pbc->ForceEndBattle();
    EXPECT_EQ(w.pbc->lastEndType, BATTLE_END_TYPE::FORCE_END);
    EXPECT_EQ(w.restorer.restores, 1);
    EXPECT_FALSE(w.pbc->battling);
    EXPECT_EQ(p->battlingRegionAmount, 0);
    w.h.Seconds(3);
    EXPECT_FALSE(w.result->isOpen) << "a discarded battle has no result";
}

TEST_F(PlayerBattle, RetreatDialogForAShareOfThree) {
    // The player's gauge fills long before the enemy's, so the turn comes while the share is still
    // the full 3.
    p->speed = 120;
    e->speed = 1;
    Start(false, 3);
    ASSERT_TRUE(w.UntilPlayerTurn());
    ASSERT_EQ(p->battlingRegionAmount, 3);
    w.pbc->OnButtonRetreat();
    ASSERT_TRUE(w.retreat->isOpen);
    // From 3 units the player can give up 1 or 2, which leaves at least one. The middle choice
    // shows a dash and is disabled, and pressing it must not enable OK.
    EXPECT_EQ(w.retreat->textAmountS, "1");
    EXPECT_EQ(w.retreat->textAmountM, "-");
    EXPECT_FALSE(w.retreat->buttonMEnabled);
    EXPECT_EQ(w.retreat->textAmountL, "2");
    EXPECT_FALSE(w.retreat->okButtonEnabled);
    w.retreat->OnButtonM();
    EXPECT_FALSE(w.retreat->okButtonEnabled);
    w.retreat->OnButtonL();
    ASSERT_TRUE(w.retreat->okButtonEnabled);
    const int32_t heart = p->heart;
    w.retreat->OnButtonOK();
    EXPECT_EQ(p->battleCount, 75) << "a retreat costs a quarter of a turn";
    Settle();
    EXPECT_EQ(p->battlingRegionAmount, 1);
    EXPECT_EQ(w.pbc->blankRegionAmount, 2);
    EXPECT_EQ(p->heart, heart + 2);
    EXPECT_NE(all.find("ROMAN_EMP's Heart has recovered by 2!\n"), std::string::npos) << all;
}

TEST_F(PlayerBattle, OccupyingTheWholeFieldWins) {
    // At heart 100 this occupies up to 200 x 2.5 / 10 = 50 units, enough for the pool of 40 in one
    // turn. The default offense of 60 would take just 30.
    p->territorialBattleOffense = 100;
    Start(true, 40);
    ASSERT_TRUE(w.UntilPlayerTurn());
    // The enemy's land is moved into the pool by hand, so the player's occupation leaves nobody
    // else with a share and ends the battle.
    e->battlingRegionAmount = 0;
    w.pbc->blankRegionAmount = 40;
    w.pbc->OnButtonOccupy();
    ASSERT_TRUE(w.RunUntil([&] { return w.pbc->endingBattle; }, 30));
    EXPECT_EQ(w.pbc->lastEndType, BATTLE_END_TYPE::REGION_ZERO);
    EXPECT_EQ(p->battlingRegionAmount, 40);
    ASSERT_TRUE(w.RunUntil([&] { return w.result->isOpen; }, 30));
    EXPECT_EQ(w.result->msgENG, "ROMAN_EMP has taken 40 region from ATHENS.\n");
}

}  // namespace
}  // namespace talvenor::game::testing
