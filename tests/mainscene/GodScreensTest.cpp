/*
 * Checks what the player reads and can press on the screens about gods: the god box, its offer of
 * battle, the list of gods and the ranks. A test fills an InfoWorld with gods, swords and
 * rectangles, starts the scene, opens a screen, lets it settle and then reads texts by node name.
 * The battle tests follow the control further, from the box's battle button through the choice of
 * battle type to a callback or a running battle. Gods and swords are added before StartScene;
 * later changes to them show once a screen is opened or filled again.
 */
#include <gtest/gtest.h>

#include "game/battle/BattleController.h"
#include "game/battle/BattleObjects.h"
#include "tests/items/InfoWorld.h"

namespace talvenor::game::testing {
namespace {

// Walks the sword line across its limits: no sword, one, exactly five, and the first counts where
// the rest is summed up.
TEST(GodBoxSwords, FiveNamesAtMostThenTheCount) {
    struct Case {
        int count;
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        {0, "None", "無し"},
        {1, "s1", "s1剣"},
        {5, "s1, s2, s3, s4, s5", "s1剣、s2剣、s3剣、s4剣、s5剣"},
        // The fifth name keeps its separator because it is not the last sword.
        {6, "s1, s2, s3, s4, s5,  and more. (Total: 6)",
         "s1剣、s2剣、s3剣、s4剣、s5剣、他（合計6本）"},
        {7, "s1, s2, s3, s4, s5,  and more. (Total: 7)",
         "s1剣、s2剣、s3剣、s4剣、s5剣、他（合計7本）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A new world for each case, so the swords of the case before are not counted.
        InfoWorld w;
        GodData* gd = w.AddGod(GOD::ATHENS);
        for (int i = 1; i <= c.count; ++i) w.AddSword("s" + std::to_string(i), GOD::ATHENS);
        // Another god's sword must be neither named nor counted; with a count of 0 it would
        // otherwise replace "None".
        w.AddSword("elsewhere", GOD::HAN);
        w.StartScene();
        w.screens.godDataBox->Open(gd);
        w.Settle();
        EXPECT_EQ(w.Text("Swords"), c.english);
        EXPECT_EQ(w.Enabled("godBoxSwords"), c.count > 0);
        w.gdc->inJapanese = true;
        // The box is still open, so filling it again for the same god is enough to change its
        // language.
        w.screens.godDataBox->Initialize(gd);
        EXPECT_EQ(w.Text("Swords"), c.japanese);
    }
}

// One god with a title, a cleared mark and pictures of its own is shown first, then one without a
// cleared mark, in the same box. The second opening proves that the box takes back what the first
// one showed.
TEST(GodBox, NumbersBonusesCrownAndPortrait) {
    InfoWorld w;
    GodData* gd = w.AddGod(GOD::ATHENS, 321, 77);
    gd->enhancementStoneAmount = 4;
    gd->maxEnhancementStoneAmount = 99;
    gd->maxHeart = 500;
    // Egypt makes it Pharaoh, one point on every parameter.
    w.AddRect(GOD::ATHENS, static_cast<int32_t>(REGION_ID::EGYPT), -300, -150);
    GodData* plain = w.AddGod(GOD::NEWGOD_3);
    w.AddRect(GOD::NEWGOD_3, 20, -300, -150);
    w.StartScene();
    w.gdc->AddClearedGod(GOD::ATHENS);
    w.screens.godDataBox->Open(gd);
    w.Settle();
    EXPECT_EQ(w.Text("GoldValue"), "321 / " + std::to_string(gd->GetMaxGold()));
    EXPECT_EQ(w.Text("StonesValue"), "4 / 99");
    // The rectangle runs from -300 to -150, which makes 150.
    EXPECT_EQ(w.Text("RegionValue"), "150 / 10000");
    EXPECT_EQ(w.Text("HeartValue"), "77 / 500");
    EXPECT_EQ(w.Text("ParameterLabel2"), "Intellect (+1)");
    EXPECT_EQ(w.screens.godDataBox->mbc->MessageString(), "Pharaoh");
    EXPECT_EQ(w.Text("ParameterLabel0"), "Territorial Battle (+1)");
    EXPECT_EQ(w.Text("ParameterValue2"), "51");
    EXPECT_TRUE(w.Shown("Crown"));
    EXPECT_EQ(w.h.Find("Portrait")->ShapeAs<engine::ImageShape>()->image, "face/ATHENS");
    // The heading and the message box's title are one node, so the name set for the box is the
    // title the dialog shows.
    EXPECT_EQ(w.screens.godDataBox->headingText, w.screens.godDataBox->mbc->titleText);
    EXPECT_EQ(w.screens.godDataBox->mbc->TitleString(), "ATHENS");

    ASSERT_TRUE(w.PressAndSettle("godBoxOK"));
    w.screens.godDataBox->Open(plain);
    w.Settle();
    EXPECT_FALSE(w.Shown("Crown"));
    // A created god has no pictures of its own.
    EXPECT_EQ(w.h.Find("Portrait")->ShapeAs<engine::ImageShape>()->image, "face/MACEDONIA");
}

// A small map for the offer of battle. Athens lies in the column next to the player's and shares
// the span -50 to 0 with it; Han covers the same span as Athens but in a distant column, so only
// Athens is a neighbour.
class BattleOffer : public ::testing::Test {
  protected:
    void SetUp() override {
        // 500 gold and a heart of 100: an invasion costs the heart's worth, which leaves 400.
        player = w.AddPlayer(GOD::ROMAN_EMP, 500, 100);
        w.AddRect(GOD::ROMAN_EMP, 5, -100, 0);
        beside = w.AddGod(GOD::ATHENS);
        w.AddRect(GOD::ATHENS, 6, -50, 50);
        far = w.AddGod(GOD::HAN);
        w.AddRect(GOD::HAN, 25, -50, 50);
    }
    void OpenBox(GodData* gd) {
        w.screens.godDataBox->Open(gd);
        w.Settle();
    }

    InfoWorld w;
    GodData* player = nullptr;
    GodData* beside = nullptr;
    GodData* far = nullptr;
};

TEST_F(BattleOffer, OnlyForANeighbourWhileIdleOrChoosingAndWithTheGold) {
    struct Case {
        bool neighbour;
        COMMAND command;
        int32_t gold;
        bool button, note;
    };
    // The price is 100, so 99 is the largest amount that falls short. The note takes the button's
    // place when gold is the only thing missing; during another command, or for a distant god,
    // neither is shown.
    const Case cases[] = {
        {true, COMMAND::NONE, 500, true, false},
        {true, COMMAND::BATTLE_CHOOSING, 500, true, false},
        {true, COMMAND::NONE, 99, false, true},
        {true, COMMAND::DEVELOP, 500, false, false},
        {true, COMMAND::REST, 500, false, false},
        {false, COMMAND::NONE, 500, false, false},
    };
    w.StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.neighbour ? "neighbour " : "far ")
                                          << ToName(c.command) << " gold " << c.gold);
        // All cases share one world, so both values are set anew each time, and the box is closed
        // at the end of the round before the next one opens it.
        player->commandInProgress = c.command;
        player->gold = c.gold;
        OpenBox(c.neighbour ? beside : far);
        EXPECT_EQ(w.Shown("godBoxBattle"), c.button);
        EXPECT_EQ(w.Shown("godBoxNeedGold"), c.note);
        ASSERT_TRUE(w.PressAndSettle("godBoxOK")) << w.lastError;
    }
    // Opened without the battle button, even for a neighbour.
    player->commandInProgress = COMMAND::NONE;
    player->gold = 500;
    // The state is that of the first case, which did show the button, so its absence comes from
    // this way of opening alone.
    w.screens.godDataBox->OpenWithoutBattleButton(beside);
    w.Settle();
    EXPECT_FALSE(w.Shown("godBoxBattle"));
}

TEST_F(BattleOffer, BattleTypeDialogOffersTheKindsThatFitAndHandsOverTheField) {
    // These starting values differ from what is expected below, so a callback that is never called
    // fails the test.
    GOD enemy = GOD::NONE;
    bool territorial = false;
    int32_t fields = 0;
    // With a handler set, the choice is handed over and this test starts no battle itself, which
    // is why the command is still BATTLE_CHOOSING at the end. The handler writes to locals of this
    // test and must not run after it.
    w.screens.chooseBattleType->onBattleTypeChosen = [&](GodData* gd, bool terr, int32_t n) {
        enemy = gd->god;
        territorial = terr;
        fields = n;
    };
    w.StartScene();
    OpenBox(beside);
    ASSERT_TRUE(w.PressAndSettle("godBoxBattle")) << w.lastError;
    EXPECT_EQ(w.screens.chooseBattleType->mbCtr->MessageString(),
              "Battle with ATHENS. To invade, gold amount equal to the heart amount (100) needs "
              "to be consumed.\nProceed?");
    EXPECT_TRUE(w.Enabled("battleTypeTerritorial"));
    EXPECT_FALSE(w.Enabled("battleTypeChronical"));  // side by side only, no shared column
    ASSERT_TRUE(w.PressAndSettle("battleTypeTerritorial")) << w.lastError;
    EXPECT_EQ(enemy, GOD::ATHENS);
    EXPECT_TRUE(territorial);
    EXPECT_GT(fields, 0);
    EXPECT_EQ(player->commandInProgress, COMMAND::BATTLE_CHOOSING);
    EXPECT_FALSE(w.boxes->AnyOpen());
}

// No handler is set here, so the chosen type leads directly to the battle controller built into
// the same scene.
TEST_F(BattleOffer, WithoutTheMainSceneTheChoiceStartsThePlayersBattle) {
    BattleParts battle = BuildBattleObjects(w.h.scene());
    w.AddSword("Pugio", GOD::ROMAN_EMP);
    w.StartScene();
    OpenBox(beside);
    ASSERT_TRUE(w.PressAndSettle("godBoxBattle")) << w.lastError;
    ASSERT_TRUE(w.PressAndSettle("battleTypeTerritorial")) << w.lastError;
    EXPECT_TRUE(battle.playerBC->battling);
    EXPECT_EQ(battle.playerBC->invadedGD, beside);
    EXPECT_EQ(player->gold, 400);  // the heart's worth of gold

    // In the battle the equip command opens the same list to choose the player's sword.
    w.h.Seconds(3);
    battle.playerBC->OnButtonEquip();
    w.Settle();
    EXPECT_EQ(w.screens.itemScroll->scrollMode, SCROLL_MODE::BATTLE);
    EXPECT_EQ(w.screens.itemScroll->mbc->MessageString(), "Choose the sword to equip.");
    // The toggle only selects the sword; the list's equip button then makes it the player's
    // weapon.
    ASSERT_TRUE(w.Press("swordToggle_Pugio")) << w.lastError;
    ASSERT_TRUE(w.PressAndSettle("swordListEquip")) << w.lastError;
    EXPECT_EQ(player->itemDataEquipWeapon, w.items->GetItemData("Pugio"));
}

// Four gods chosen for their ties, as region, heart, gold: Roman 300, 50, 100; Athens 200, 80,
// 200; Han 300, 90, 200; Qin 0, 100, 900. Roman and Han tie in region, Athens and Han in gold. Qin
// is dead but has the most heart and gold, so it would lead those orders if it were listed.
class GodsList : public ::testing::Test {
  protected:
    void SetUp() override {
        a = Add(GOD::ROMAN_EMP, 300, 50, 100);
        b = Add(GOD::ATHENS, 200, 80, 200);
        c = Add(GOD::HAN, 300, 90, 200);
        dead = Add(GOD::QIN, 0, 100, 900);
        // The gods are all added in the same way, so the player's god has to be named by hand
        // before the scene starts.
        w.gdc->playerGod = GOD::ROMAN_EMP;
        w.gdc->playerGodData = a;
        w.StartScene();
        w.screens.godsList->Open();
        w.Settle();
    }
    // Takes region, heart, gold, while AddGod takes gold before heart. The region is written
    // directly, without rectangles on the table.
    GodData* Add(GOD god, int32_t region, int32_t heart, int32_t gold) {
        GodData* gd = w.AddGod(god, gold, heart);
        gd->regionAmount = region;
        return gd;
    }

    InfoWorld w;
    GodData *a = nullptr, *b = nullptr, *c = nullptr, *dead = nullptr;
};

TEST_F(GodsList, OpensSortedByRegionWithEqualRegionsInStoredOrderAndNoDeadGod) {
    // Roman and Han both have 300, and Roman was added first; Athens follows with 200.
    EXPECT_EQ(w.GodRowOrder(), (std::vector<GOD>{GOD::ROMAN_EMP, GOD::HAN, GOD::ATHENS}));
    EXPECT_EQ(w.h.Find("godRow_QIN"), nullptr);
    EXPECT_EQ(w.Label("godsListCol1"), "Regn.");
    EXPECT_EQ(dialog_parts::GetText(w.h.Find("godRow_HAN")->FindChild("Col4")), "200");
}

TEST_F(GodsList, GoldAfterHeartEqualsGoldFirst) {
    ASSERT_TRUE(w.Press("godsListCol2")) << w.lastError;
    // By heart: 90, 80, 50.
    EXPECT_EQ(w.GodRowOrder(), (std::vector<GOD>{GOD::HAN, GOD::ATHENS, GOD::ROMAN_EMP}));
    ASSERT_TRUE(w.Press("godsListCol4"));
    const auto afterHeart = w.GodRowOrder();
    ASSERT_TRUE(w.Press("godsListCol1"));
    ASSERT_TRUE(w.Press("godsListCol4"));
    // The heart order and the region order both put Han before Athens, so this equality would also
    // hold for a sort that kept the rows as last shown. The explicit list below tells the two
    // apart.
    EXPECT_EQ(w.GodRowOrder(), afterHeart);
    // Athens and Han have the same gold: the stored order, not the heart order, breaks the tie.
    EXPECT_EQ(afterHeart, (std::vector<GOD>{GOD::ATHENS, GOD::HAN, GOD::ROMAN_EMP}));
}

// With its bonus Han's speed is 55 + 20 = 75, ahead of Athens with 70 and Roman with 40. Sorting
// by the bare value would put Athens first, so the order proves that the key includes the bonus,
// as the number shown does.
TEST_F(GodsList, AbilityViewChangesHeadingsNumbersAndKeys) {
    a->speed = 40;
    b->speed = 70;
    c->speed = 55;
    c->bonusSpeed = 20;
    // SetUp opened the list with the old speeds, so it is opened again to show the new ones.
    w.screens.godsList->Close();
    w.Settle();
    w.screens.godsList->Open();
    w.Settle();
    ASSERT_TRUE(w.Press("godsListSwitch")) << w.lastError;
    EXPECT_FALSE(w.screens.godsList->showingNationalParameters);
    EXPECT_EQ(w.Label("godsListCol4"), "Speed");
    EXPECT_EQ(w.Label("godsListCol1"), "T.Bat.");
    EXPECT_EQ(dialog_parts::GetText(w.h.Find("godRow_HAN")->FindChild("Col4")), "75");
    ASSERT_TRUE(w.Press("godsListCol4"));
    EXPECT_EQ(w.GodRowOrder(), (std::vector<GOD>{GOD::HAN, GOD::ATHENS, GOD::ROMAN_EMP}));
    ASSERT_TRUE(w.Press("godsListSwitch"));
    EXPECT_EQ(w.Label("godsListCol4"), "Gold");
}

TEST_F(GodsList, TappingARowOpensThatGodsBox) {
    ASSERT_TRUE(w.PressAndSettle("godRow_ATHENS")) << w.lastError;
    EXPECT_TRUE(w.screens.godDataBox->mbc->isOpen);
    EXPECT_EQ(w.screens.godDataBox->godData, b);
}

// Roman and Han tie at 100 in region and share #2, the lower of the two places they fill, with
// Athens at #3. With one sword each they share #1 instead, and Athens, having none, is again #3. A
// god without region gets a dash in both rows.
TEST(GodRank, EqualRegionsShareTheLastRankEqualSwordsTheFirst) {
    InfoWorld w;
    GodData* a = w.AddPlayer(GOD::ROMAN_EMP);
    GodData* b = w.AddGod(GOD::ATHENS);
    GodData* c = w.AddGod(GOD::HAN);
    GodData* dead = w.AddGod(GOD::QIN);
    w.AddRect(GOD::ROMAN_EMP, 5, -100, 0);
    w.AddRect(GOD::ATHENS, 8, -100, -50);
    w.AddRect(GOD::HAN, 25, 0, 100);
    w.AddSword("a1", GOD::ROMAN_EMP);
    w.AddSword("c1", GOD::HAN);
    w.StartScene();
    // Set after the scene has started, so this is the value the rank box finds.
    dead->regionAmount = 0;
    struct Case {
        GodData* god;
        const char* region;
        const char* regionRank;
        const char* swordRank;
    };
    const Case cases[] = {
        {a, "Occupied Region (100)", "#2", "#1"},
        {c, "Occupied Region (100)", "#2", "#1"},
        {b, "Occupied Region (50)", "#3", "#3"},
        {dead, "Occupied Region (0)", "-", "-"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.god->nameEnglish);
        w.screens.godRank->Open(k.god);
        w.Settle();
        EXPECT_EQ(w.Text("RankLine0"), k.region);
        EXPECT_EQ(w.Text("RankValue0"), k.regionRank);
        EXPECT_EQ(w.Text("RankValue3"), k.swordRank);
        ASSERT_TRUE(w.PressAndSettle("godRankOK")) << w.lastError;
    }
    w.gdc->inJapanese = true;
    // The texts are read without settling first, so Open itself must have filled them in the new
    // language.
    w.screens.godRank->Open(a);
    EXPECT_EQ(w.Text("RankLine3"), "霊剣数（1）");
    EXPECT_EQ(w.Text("RankValue0"), "第2位");
}

}  // namespace
}  // namespace talvenor::game::testing
