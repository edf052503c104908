/*
 * Drives the sword list in its view, equip and enhance modes and checks sorting, toggles, prompts
 * and the way into the enhancement dialog. Swords are added to an InfoWorld, the scene is started,
 * and the list is opened directly or through the boxes that lead to it. Presses by node name then
 * change the list, the player's GodData or the dialog that opens next. The order matters: starting
 * the scene restores durability, so tests that need a worn-out sword lower it after StartScene and
 * before opening the list.
 */
#include <gtest/gtest.h>

#include "tests/items/InfoWorld.h"

namespace talvenor::game::testing {
namespace {

using Names = std::vector<std::string>;

class SwordList : public ::testing::Test {
  protected:
    void SetUp() override {
        player = w.AddPlayer(GOD::ROMAN_EMP);
        // Stones are in stock so that a missing stone is not what keeps the enhancement dialog
        // closed in the tests below.
        player->enhancementStoneAmount = 3;
        w.AddRect(GOD::ROMAN_EMP, 5, -100, 0);
    }
    // Suits swords at full durability. A test that wears one down calls StartScene itself and
    // opens the list afterwards.
    void OpenView(GodData* gd) {
        w.StartScene();
        w.screens.itemScroll->OpenView(gd);
        w.Settle();
    }

    InfoWorld w;
    GodData* player = nullptr;
};

// B1 and B2 share offense B with S added between them, so a sort that is not stable could swap
// them. S comes first, then B1 and B2 as they were added, then C.
TEST_F(SwordList, OffenseSortKeepsEqualGradesInTheirOrder) {
    w.AddSword("B1", GOD::ROMAN_EMP, GRADE::B);
    w.AddSword("S", GOD::ROMAN_EMP, GRADE::S);
    w.AddSword("B2", GOD::ROMAN_EMP, GRADE::B);
    w.AddSword("C", GOD::ROMAN_EMP, GRADE::C);
    OpenView(player);
    ASSERT_TRUE(w.Press("swordSortOFF")) << w.lastError;
    EXPECT_EQ(w.SwordRowNames(), (Names{"S", "B1", "B2", "C"}));
    // The rows are laid out top to bottom in that order.
    const auto rows = w.screens.itemScroll->Rows();
    // The y axis points up, so each later row must have a smaller y than the one before it.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i]->node()->localPosition.y, rows[i - 1]->node()->localPosition.y);
}

TEST_F(SwordList, SpecialAttacksSortByTheirWeightNotTheirValue) {
    w.AddSword("Absorb", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::B, SPECIAL_ATTACK::ABSORB);
    w.AddSword("Plain", GOD::ROMAN_EMP);
    w.AddSword("Successive", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::B,
               SPECIAL_ATTACK::CONT_ATTACK);
    w.AddSword("Paralyze", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::B, SPECIAL_ATTACK::PARALYZE);
    w.AddSword("Counter", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::B, SPECIAL_ATTACK::COUNTER);
    OpenView(player);
    ASSERT_TRUE(w.Press("swordSortSPC")) << w.lastError;
    // The expected weights fall from successive attack through counter, paralyze and absorb to no
    // special attack, which comes last. The swords were added in another order, so an untouched
    // list would fail.
    EXPECT_EQ(w.SwordRowNames(), (Names{"Successive", "Counter", "Paralyze", "Absorb", "Plain"}));
    // Grades: S 5 down to D 1, so a D sword sorts below a C one.
    ASSERT_TRUE(w.Press("swordSortDEF"));
    // All five swords have defense B and trick B, so both sorts meet nothing but ties. The order
    // left by the special attack sort must survive, which shows that a sort starts from the rows
    // as they stand and not from the order of adding.
    ASSERT_TRUE(w.Press("swordSortTRK"));
    EXPECT_EQ(w.SwordRowNames(), (Names{"Successive", "Counter", "Paralyze", "Absorb", "Plain"}));
}

TEST_F(SwordList, DurabilityAfterTrickBreaksTiesByTrickAndTheKeyIsRemembered) {
    ItemData* a = w.AddSword("DTrick", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::D);
    ItemData* b = w.AddSword("STrick", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::S);
    ItemData* c = w.AddSword("Worn", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::A);
    ItemData* d = w.AddSword("CTrick", GOD::ROMAN_EMP, GRADE::B, GRADE::B, GRADE::C);
    w.StartScene();
    // Set after StartScene, which would otherwise restore the durability. Three swords tie at 4
    // and one is at 0, so the durability sort has both a tie to keep and a difference to act on.
    a->durability = b->durability = d->durability = 4;
    c->durability = 0;
    w.screens.itemScroll->OpenView(player);
    w.Settle();
    ASSERT_TRUE(w.Press("swordSortTRK")) << w.lastError;
    // Trick grades S, A, C, D. The worn-out sword keeps its second place because durability plays
    // no part in this sort.
    EXPECT_EQ(w.SwordRowNames(), (Names{"STrick", "Worn", "CTrick", "DTrick"}));
    ASSERT_TRUE(w.Press("swordSortDUR"));
    // The three swords at 4 stay in the trick order of the previous press, and Worn drops from
    // second to last with 0.
    EXPECT_EQ(w.SwordRowNames(), (Names{"STrick", "CTrick", "DTrick", "Worn"}));

    // A worn-out sword is drawn grey.
    const auto rows = w.screens.itemScroll->Rows();
    EXPECT_EQ(rows.back()->itemNameText->color, dialog_parts::kWornOut);
    EXPECT_EQ(rows.front()->itemNameText->color, dialog_parts::kInk);
    // Current durability over the maximum, which is the 5 that InfoWorld::AddSword uses by
    // default.
    EXPECT_EQ(dialog_parts::GetText(rows.back()->itemDurabilityText), "0/5");

    // Reopened, the list comes sorted by the last key with ties in catalogue order.
    ASSERT_TRUE(w.Press("swordSortTRK"));
    ASSERT_TRUE(w.PressAndSettle("swordListClose"));
    w.screens.itemScroll->OpenView(player);
    w.Settle();
    EXPECT_EQ(w.screens.itemScroll->lastItemSortKey, ITEM_LIST_SORT_KEY::TRK);
    EXPECT_EQ(w.SwordRowNames(), (Names{"STrick", "Worn", "CTrick", "DTrick"}));
}

// Three swords cover the three cases: held and usable, worn out, and usable but not held. Worn
// gets no visible toggle, and of the other two only Held starts switched on.
TEST_F(SwordList, EquipModeShowsTogglesOnlyForUsableSwordsAndTheHeldOneOn) {
    ItemData* held = w.AddSword("Held", GOD::ROMAN_EMP);
    ItemData* worn = w.AddSword("Worn", GOD::ROMAN_EMP);
    w.AddSword("Spare", GOD::ROMAN_EMP);
    w.StartScene();
    worn->durability = 0;
    player->itemDataEquipWeapon = held;
    w.screens.itemScroll->OpenEquip();
    w.Settle();
    EXPECT_TRUE(w.Shown("swordListEquip"));
    EXPECT_FALSE(w.Shown("swordListViewButtons"));
    // Finds the toggle again by the sword's name at each use. Worn's toggle is found as well: its
    // node exists but is inactive.
    auto toggleOf = [&](const std::string& name) { return w.h.Find("swordToggle_" + name); };
    EXPECT_TRUE(toggleOf("Held")->ActiveInHierarchy());
    EXPECT_TRUE(toggleOf("Held")->GetBehaviour<engine::Toggle>()->isOn());
    EXPECT_FALSE(toggleOf("Worn")->ActiveInHierarchy());
    EXPECT_TRUE(toggleOf("Spare")->ActiveInHierarchy());
    EXPECT_FALSE(toggleOf("Spare")->GetBehaviour<engine::Toggle>()->isOn());

    // Choosing another sword switches the held one off; equipping takes it and closes the list.
    ASSERT_TRUE(w.Press("swordToggle_Spare")) << w.lastError;
    EXPECT_FALSE(toggleOf("Held")->GetBehaviour<engine::Toggle>()->isOn());
    EXPECT_TRUE(toggleOf("Spare")->GetBehaviour<engine::Toggle>()->isOn());
    // The toggles are checked right after the press, the row highlights one frame later.
    w.h.Frames(1);
    EXPECT_TRUE(w.h.Find("swordRow_Spare")->FindChild("Highlight")->ActiveInHierarchy());
    EXPECT_FALSE(w.h.Find("swordRow_Held")->FindChild("Highlight")->ActiveInHierarchy());
    ASSERT_TRUE(w.PressAndSettle("swordListEquip")) << w.lastError;
    // The sword is looked up in the item list by name, so this checks that the player holds the
    // catalogue's own object and not a copy.
    EXPECT_EQ(player->itemDataEquipWeapon, w.items->GetItemData("Spare"));
    EXPECT_FALSE(w.screens.itemScroll->mbc->isOpen);
}

// In equip mode a tap anywhere on a row chooses its sword, the box never hides the name's first
// character, and a name of three lines stays whole inside its row.
TEST_F(SwordList, EquipRowsChooseAnywhereAndShowTheirWholeName) {
    ItemData* held = w.AddSword("Held", GOD::ROMAN_EMP);
    w.AddSword("Golden Akinakes of Xerxes", GOD::ROMAN_EMP);
    w.StartScene();
    player->itemDataEquipWeapon = held;
    w.screens.itemScroll->OpenEquip();
    w.Settle();

    for (ItemNodeController* row : w.screens.itemScroll->Rows()) {
        SCOPED_TRACE(row->GetItemData()->name);
        const engine::Node* name = row->itemNameText;
        // The text is measured at the width of its box, so a long name wraps and its height grows
        // with the number of lines. That height must fit the box and the box must fit the row,
        // otherwise lines would be cut off or run into the next row.
        const auto* t = name->ShapeAs<engine::TextShape>();
        const engine::TextMetrics m =
            w.h.textLayout.Measure(t->text, t->fontSize, t->box.x, t->bold);
        EXPECT_LE(m.height, t->box.y) << "clipped at size " << t->fontSize;
        EXPECT_LE(t->box.y, ItemScrollController::kRowHeight);
        // The node's position is the middle of the text box, so half the width is taken off to get
        // the left edge. A box 60 wide centred at 100 would start at 70, and the toggle's right
        // edge must lie left of that.
        const float nameLeft = name->WorldPosition().x - t->box.x / 2;
        const engine::Rect box = row->toggle->node()->WorldBounds();
        EXPECT_LT(box.center.x + box.size.x / 2, nameLeft) << "the box covers the name";
    }

    engine::Node* longName = w.h.Find("swordRow_Golden Akinakes of Xerxes")->FindChild("Name");
    // Taps the screen at the name itself instead of pressing the toggle by its node name, which
    // shows that the row outside the box reacts too.
    w.h.TapScreen(w.h.ScreenPointOf(*longName));
    w.h.Frames(1);
    EXPECT_TRUE(
        w.h.Find("swordToggle_Golden Akinakes of Xerxes")->GetBehaviour<engine::Toggle>()->isOn());
    EXPECT_FALSE(w.h.Find("swordToggle_Held")->GetBehaviour<engine::Toggle>()->isOn());
    EXPECT_FALSE(w.screens.enhanceWeapon->mbc->isOpen) << "a row in equip mode opened enhancement";
    ASSERT_TRUE(w.PressAndSettle("swordListEquip")) << w.lastError;
    EXPECT_EQ(player->itemDataEquipWeapon, w.items->GetItemData("Golden Akinakes of Xerxes"));
    // A sword was chosen, so Equip goes through without the question about fighting with no
    // weapon.
    EXPECT_FALSE(w.screens.itemScroll->noWeaponConfirmMBC->isOpen);
}

// With no sword to fight with, the list says so and offers no Equip.
TEST_F(SwordList, EquipWithoutUsableSwordsSaysSo) {
    struct Case {
        const char* what;
        bool worn;
    } cases[] = {{"no sword at all", false}, {"only a worn-out sword", true}};
    // Both cases share one world. The first runs before any sword exists; the second adds a sword
    // and wears it out after the frame, since the start would restore it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.worn) w.AddSword("Worn", GOD::ROMAN_EMP);
        w.StartScene();
        if (c.worn) w.items->GetItemData("Worn")->durability = 0;
        w.screens.itemScroll->OpenEquip();
        w.Settle();
        EXPECT_EQ(w.screens.itemScroll->mbc->MessageString(), "You have no sword you can equip.");
        EXPECT_FALSE(w.Enabled("swordListEquip"));
        // Closes the list so that the next opening starts from a closed box and sets its prompt
        // and Equip button anew.
        w.screens.itemScroll->mbc->InstantClose();
    }
    // A usable sword brings the usual prompt and Equip back.
    w.AddSword("Good", GOD::ROMAN_EMP);
    w.screens.itemScroll->OpenEquip();
    w.Settle();
    EXPECT_EQ(w.screens.itemScroll->mbc->MessageString(), "Choose the sword to equip.");
    EXPECT_TRUE(w.Enabled("swordListEquip"));
}

// Disarming takes effect at once: the player's weapon is already null before Equip is pressed.
// Equip then asks for confirmation on top of the list and leaves both boxes open, with the weapon
// still null.
TEST_F(SwordList, EquippingNothingAsksAndKeepsTheListOpen) {
    ItemData* held = w.AddSword("Held", GOD::ROMAN_EMP);
    w.StartScene();
    player->itemDataEquipWeapon = held;
    w.screens.itemScroll->OpenEquip();
    w.Settle();
    EXPECT_TRUE(w.screens.itemScroll->initiallyEquipped);
    ASSERT_TRUE(w.Press("swordListDisarm")) << w.lastError;
    EXPECT_EQ(player->itemDataEquipWeapon, nullptr);
    EXPECT_FALSE(w.h.Find("swordToggle_Held")->GetBehaviour<engine::Toggle>()->isOn());
    ASSERT_TRUE(w.PressAndSettle("swordListEquip")) << w.lastError;
    EXPECT_TRUE(w.screens.itemScroll->noWeaponConfirmMBC->isOpen);
    EXPECT_TRUE(w.screens.itemScroll->mbc->isOpen);
    EXPECT_EQ(player->itemDataEquipWeapon, nullptr);
}

TEST_F(SwordList, ViewModeHasNoTogglesAndNoEquipButtons) {
    w.AddSword("Gladius", GOD::ROMAN_EMP);
    OpenView(player);
    EXPECT_FALSE(w.Shown("swordListEquip"));
    EXPECT_TRUE(w.Shown("swordListClose"));
    // The toggle node is there in view mode too, so it can be found, but it must be inactive.
    EXPECT_FALSE(w.h.Find("swordToggle_Gladius")->ActiveInHierarchy());
    EXPECT_EQ(w.screens.itemScroll->mbc->MessageString(), "List of Swords owned by ROMAN_EMP");
}

// Enhancing starts a command and so replaces the one running. A tap on one's own sword opens
// the sword dialog only while the player's god is idle in the main mode with a stone.
TEST_F(SwordList, OwnSwordOpensEnhancementOnlyWhileIdle) {
    struct Case {
        COMMAND command;
        GAME_MODE mode;
        int32_t stones;
        bool opens;
    };
    // The first row is the one that opens. Each other row changes a single field of it, the
    // command, the mode or the stones, so a failure points at the condition that was missed.
    const Case cases[] = {
        {COMMAND::NONE, GAME_MODE::MAIN, 1, true},
        {COMMAND::DEVELOP, GAME_MODE::MAIN, 1, false},
        {COMMAND::COLONIZE, GAME_MODE::MAIN, 1, false},
        {COMMAND::SEARCH, GAME_MODE::MAIN, 1, false},
        {COMMAND::REST, GAME_MODE::MAIN, 1, false},
        {COMMAND::ENH_WPN_OFN, GAME_MODE::MAIN, 1, false},
        {COMMAND::NONE, GAME_MODE::BATTLE, 1, false},
        {COMMAND::NONE, GAME_MODE::MAIN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << ToName(c.command) << " mode "
                                          << ToName(c.mode) << " stones " << c.stones);
        // A fresh world for each case, hiding the fixture's own, so that no open box or running
        // command carries over.
        InfoWorld w;
        GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 400);
        w.AddRect(GOD::ROMAN_EMP, 5, -100, 0);
        ItemData* sword = w.AddSword("Gladius", GOD::ROMAN_EMP);
        w.StartScene();
        // Set after the start and before the box is opened, so the tap on the row meets exactly
        // this state.
        p->enhancementStoneAmount = c.stones;
        p->commandInProgress = c.command;
        // Thirty seconds is far more than the three settles of 0.6 seconds below, so a running
        // command cannot end during the test and leave the god idle.
        p->secsLeftUntilNextCommand = 30;
        p->totalSecsPerCommand = 30;
        w.gdc->currentGameMode = c.mode;
        // The way in: the player's own information box, then its swords.
        w.screens.godDataBox->Open(p);
        w.Settle();
        ASSERT_TRUE(w.PressAndSettle("godBoxSwords")) << w.lastError;
        ASSERT_TRUE(w.PressAndSettle("swordRow_Gladius")) << w.lastError;
        EXPECT_EQ(w.screens.enhanceWeapon->mbc->isOpen, c.opens);
        EXPECT_EQ(p->commandInProgress, c.command);
        // The tap alone costs nothing. 400 gold would cover the B→A step at 200, so lack of gold
        // is not why the dialog stays shut.
        EXPECT_EQ(p->gold, 400);
        if (c.opens) {
            EXPECT_EQ(w.screens.enhanceWeapon->itemData, sword);
        } else {
            EXPECT_FALSE(w.Shown("enhWpnOFN"));
        }
    }
}

// The row's own check is passed over by calling OnClickEnhanceWeapon directly, so the dialogs open
// while DEVELOP runs. The confirmation must then refuse by itself. The player has 400 gold and 3
// stones for a step that costs 100 gold and one stone, so the running command is the only
// obstacle.
TEST_F(SwordList, ConfirmationNeverStartsOverARunningCommand) {
    ItemData* sword = w.AddSword("Gladius", GOD::ROMAN_EMP, GRADE::C, GRADE::C, GRADE::C);
    w.StartScene();
    player->gold = 400;
    player->commandInProgress = COMMAND::DEVELOP;
    player->secsLeftUntilNextCommand = player->totalSecsPerCommand = 30;
    w.screens.itemScroll->OnClickEnhanceWeapon(sword);
    w.Settle();
    ASSERT_TRUE(w.PressAndSettle("enhWpnDEF")) << w.lastError;
    ASSERT_TRUE(w.PressAndSettle("proceedEnhOK")) << w.lastError;
    EXPECT_EQ(player->commandInProgress, COMMAND::DEVELOP);
    // Neither restarted nor run down: still exactly 30 after three settles.
    EXPECT_EQ(player->secsLeftUntilNextCommand, 30);
    EXPECT_EQ(player->gold, 400);
    EXPECT_EQ(player->enhancementStoneAmount, 3);
    EXPECT_EQ(player->enhancingItemData, nullptr);
}

TEST_F(SwordList, AnotherGodsSwordDoesNotReact) {
    GodData* other = w.AddGod(GOD::ATHENS);
    w.AddSword("Xiphos", GOD::ATHENS);
    OpenView(other);
    // Counted after the list has opened, so a sound played on the way there does not matter. The
    // press itself succeeds, but the row must give neither a dialog nor the OK sound.
    const int okBefore = w.sounds->ok;
    ASSERT_TRUE(w.PressAndSettle("swordRow_Xiphos")) << w.lastError;
    EXPECT_FALSE(w.screens.enhanceWeapon->mbc->isOpen);
    EXPECT_EQ(w.sounds->ok, okBefore);
}

// Takes the other way in, through the enhancement menu. The player is idle with 500 gold and 3
// stones, and the sword's offense is C, so the label must show the C→B step at 100 gold.
TEST_F(SwordList, EnhanceModeLeadsToTheSwordDialog) {
    w.AddSword("Gladius", GOD::ROMAN_EMP, GRADE::C);
    w.StartScene();
    w.screens.enhanceMenu->Open();
    w.Settle();
    ASSERT_TRUE(w.PressAndSettle("enhMenuSword")) << w.lastError;
    EXPECT_EQ(w.screens.itemScroll->scrollMode, SCROLL_MODE::ENHANCE);
    EXPECT_EQ(w.screens.itemScroll->mbc->MessageString(), "Choose the sword to enhance");
    ASSERT_TRUE(w.PressAndSettle("swordRow_Gladius")) << w.lastError;
    EXPECT_TRUE(w.screens.enhanceWeapon->mbc->isOpen);
    EXPECT_EQ(w.Label("enhWpnOFN"), "Enhance offense (C→B)\n<100 gold will be consumed>");
}

}  // namespace
}  // namespace talvenor::game::testing
