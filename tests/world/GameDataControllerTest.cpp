/*
 * Exercises the world's controller, reached as gdc through WorldFixture: god and column lookups,
 * created-god colours, cleared gods, orbs, halting of time, texts and start-up. A test builds the
 * table, adds its gods, sets what start-up reads and then calls StartScene; afterwards it queries
 * gdc directly or lets h advance frames and seconds. The fakes replace the main scene, battles and
 * dialogs, so the conditions that hold time become plain fields a test can set. BuildGods supplies
 * a shared cast of live, dead and created gods from which many expected lists are worked out,
 * while a table of FlowCase values covers the halting rules mode by mode.
 */
#include <gtest/gtest.h>

#include "game/gods/SceneGods.h"
#include "game/world/BattleFlow.h"
#include "game/world/DialogRegistry.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/MainSceneFlow.h"
#include "game/world/ScreenFader.h"
#include "game/world/SelectModeFlow.h"
#include "tests/world/WorldFixture.h"

namespace worldstate {
namespace {

using tg::COMMAND;
using tg::GAME_MODE;
using tg::GOD;
using tg::REGION_ID;

// Each of the first three colours fills a single channel, so one component is enough to tell whose
// colour a god or rectangle carries. Blue alone has an alpha below 1.
constexpr te::Color kRed{1, 0, 0, 1};
constexpr te::Color kGreen{0, 1, 0, 1};
constexpr te::Color kBlue{0, 0, 1, 0.5f};
// Black marks a donor whose colour is spent: a dead god with no red, green or blue left drops out
// of the donor list. Alpha plays no part in that, as it is still 1 here.
constexpr te::Color kBlack{0, 0, 0, 1};

// The overridden query answers from a field the test sets, and StartMainMode counts its calls so
// that forwarding can be checked. The other main-scene hold, timeFlowHalted, is a field of the
// base class and needs no override.
struct FakeMainScene : tg::MainSceneFlow {
    bool buttons = false;
    int startMainModeCalls = 0;
    bool ACommandButtonIsShowing() const override { return buttons; }
    void StartMainMode() override { ++startMainModeCalls; }
};

// Three queries answer from the fields below, while battling and addingHeart are set directly on
// the base class. IsFighting is fixed at false, so no god counts as a fighter whatever the other
// flags say.
struct FakeBattle : tg::BattleFlow {
    bool buttons = false, halted = false, printing = false;
    bool ACommandButtonIsShowing() const override { return buttons; }
    bool IsHalted() const override { return halted; }
    bool IsFighting(const tg::GodData&) const override { return false; }
    bool MsgOutputInProgress() const override { return printing; }
};

// Nothing to override: the tests need just the inherited messageBoxOpen flag, and deriving gives
// them an object to set it on.
struct FakeDialogs : tg::DialogRegistry {};

// The pointers stay null until BuildGods has run, so a test that uses them must call it first. A
// test that needs a different cast, such as one without dead gods, builds its own and leaves them
// null.
class GameDataControllerTest : public WorldFixture {
  protected:
    tg::GodData* none = nullptr;
    tg::GodData* rome = nullptr;
    tg::GodData* athens = nullptr;
    tg::GodData* carthage = nullptr;
    tg::GodData* persia = nullptr;
    tg::GodData* newGod1 = nullptr;
    tg::GodData* newGod2 = nullptr;
    tg::GodData* newGod3 = nullptr;

    // An inert NONE object, two live and two dead historical gods, three created-god slots of
    // which the first is alive.
    void BuildGods() {
        // The order in which the gods are added is the order the list lookups return, so moving or
        // inserting an AddGod line changes the expected lists in the tests below.
        BuildTable();
        none = AddGod(GOD::NONE, kRed);
        rome = AddGod(GOD::ROMAN_EMP, kRed);  // an idle player holds time, so nobody dies
        athens = AddGod(GOD::ATHENS, kGreen);
        carthage = AddGod(GOD::CARTHAGE, kBlue, COMMAND::DEAD);
        persia = AddGod(GOD::PERSIAN_EMP, kGreen, COMMAND::DEAD);
        newGod1 = AddGod(GOD::NEWGOD_1, kBlue, COMMAND::REST);
        newGod2 = AddGod(GOD::NEWGOD_2, kBlue, COMMAND::DEAD);
        newGod3 = AddGod(GOD::NEWGOD_3, kBlue, COMMAND::DEAD);
        // Must be set before StartScene: the tests expect playerGodData to point at Rome
        // afterwards without assigning it themselves.
        gdc->playerGod = GOD::ROMAN_EMP;
        StartScene();
    }
};

TEST_F(GameDataControllerTest, LookupsLeaveOutTheInertObjectAndSortOutDeadAndCreatedGods) {
    BuildGods();
    te::LogCapture log;

    // Two different reasons for null: NONE has an object in the scene but is refused, while HAN
    // was never added. A dead god such as Carthage is still found.
    EXPECT_EQ(gdc->GetGodData(GOD::NONE), nullptr);
    EXPECT_EQ(gdc->GetGodData(GOD::CARTHAGE), carthage);
    EXPECT_EQ(gdc->GetGodData(GOD::HAN), nullptr);
    EXPECT_EQ(gdc->playerGodData, rome);

    using List = std::vector<tg::GodData*>;
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(gdc->GetGodDataList(),
              (List{rome, athens, carthage, persia, newGod1, newGod2, newGod3}));
    EXPECT_EQ(gdc->GetGodDataListWithoutNewGod(), (List{rome, athens, carthage, persia}));
    // Anything but DEAD counts as alive: Rome is idle, Athens has the default command and the
    // first created god is resting, which gives the 3 in the log line.
    EXPECT_EQ(gdc->GetLiveGodDataList(), (List{rome, athens, newGod1}));
    EXPECT_TRUE(log.Contains("Live god amount = 3"));
    // Four gods besides NONE are dead at this point, but the two created ones are left out,
    // leaving Carthage and Persia in scene order.
    EXPECT_EQ(gdc->GetDeadGodDataListForColor(), (List{carthage, persia}));

    // Persia stays dead and loses nothing but its colour, so its absence from the next list is due
    // to the colour alone.
    persia->color = kBlack;
    EXPECT_EQ(gdc->GetDeadGodDataListForColor(), (List{carthage}));
    // The inert object is never a donor, even when it lies as dead as the gods around it.
    none->commandInProgress = COMMAND::DEAD;
    EXPECT_EQ(gdc->GetDeadGodDataListForColor(), (List{carthage}));

    // Names are listed for live gods only, created ones included. The Japanese flag is read at the
    // time of the call, so switching it changes the next result without a restart.
    EXPECT_EQ(gdc->GetGodNameList(), (std::vector<std::string>{"ROMAN_EMP", "ATHENS", "NEWGOD_1"}));
    gdc->inJapanese = true;
    EXPECT_EQ(gdc->GetGodNameList().front(), "神ROMAN_EMP");
}

TEST_F(GameDataControllerTest, NextAvailableNewGodIsTheFirstDeadSlotInListOrder) {
    BuildGods();
    te::LogCapture log;
    // The first created god is resting, so the search passes over it and stops at the second slot.
    EXPECT_EQ(gdc->GetNextAvailableNewGodData(), newGod2);

    // NONE means idle, not dead, so this is enough to take the slot. Once the third slot is taken
    // as well, the result is null plus a log line, and callers have to expect that null.
    newGod2->commandInProgress = COMMAND::NONE;
    EXPECT_EQ(gdc->GetNextAvailableNewGodData(), newGod3);

    newGod3->commandInProgress = COMMAND::NONE;
    EXPECT_EQ(gdc->GetNextAvailableNewGodData(), nullptr);
    EXPECT_TRUE(log.Contains("No available new god left!"));
}

TEST_F(GameDataControllerTest, NewGodColourComesFromARandomDeadGodAndIsNeverHandedOutTwice) {
    BuildGods();

    // The player's own created god keeps its colour and draws nothing.
    newGod1->color = kGreen;
    EXPECT_TRUE(gdc->SetNewGodDataColor(newGod1));
    EXPECT_EQ(newGod1->color, kGreen);
    EXPECT_EQ(h.random.Pending(), 0u);

    // Two donors, Carthage then Persia; the scripted draw picks the second.
    h.random.PushInt(1);
    // Grey at alpha 0.6 matches no donor, which makes the mix visible: red, green and blue come
    // out as Persia's 0, 1, 0 while 0.6 is kept.
    newGod2->color = {0.3f, 0.3f, 0.3f, 0.6f};
    ASSERT_TRUE(gdc->SetNewGodDataColor(newGod2));
    EXPECT_EQ(newGod2->imageGod, GOD::PERSIAN_EMP);
    EXPECT_EQ(newGod2->color, (te::Color{0, 1, 0, 0.6f}));  // alpha is the created god's own
    // The donor is blackened as its colour is handed over. That takes it off the donor list, and
    // it is how the same colour is kept from going out twice. Alpha is left out of the sum because
    // it does not decide this.
    EXPECT_EQ(persia->color.r + persia->color.g + persia->color.b, 0.0f);

    // With Persia spent the list holds Carthage alone, so 0 is the one valid index.
    h.random.PushInt(0);
    ASSERT_TRUE(gdc->SetNewGodDataColor(newGod3));
    EXPECT_EQ(newGod3->imageGod, GOD::CARTHAGE);
    EXPECT_EQ(newGod3->color.b, 1.0f);

    // Every dead historical colour is used up; dead created gods never donate.
    EXPECT_FALSE(gdc->SetNewGodDataColor(newGod2));
    // Still succeeds with no donor left, because the first created god keeps its own colour and
    // needs no draw.
    EXPECT_TRUE(gdc->SetNewGodDataColor(newGod1));
}

// Rome is alive and the one dead god is itself a created slot, so the donor list is empty. The
// call must then report false and leave the colour as it was, with no random number scripted.
TEST_F(GameDataControllerTest, SecondCreatedGodGetsNoColourWhenNobodyHasDied) {
    BuildTable();
    AddGod(GOD::ROMAN_EMP, kRed);
    tg::GodData* created = AddGod(GOD::NEWGOD_2, kBlue, COMMAND::DEAD);
    StartScene();
    EXPECT_FALSE(gdc->SetNewGodDataColor(created));
    EXPECT_EQ(created->color, kBlue);
}

TEST_F(GameDataControllerTest, FanOutsReachEveryGodAndBlinkOffClearsAll) {
    BuildGods();
    // The expected amounts below fit breadth times years divided by 100. Athens holds Greece for
    // 200 years, 25 * 200 / 100 = 50; Rome holds its column for 100 years, 30 * 100 / 100 = 30.
    AddORC(REGION_ID::GREECE, GOD::ATHENS, -300, -100);
    AddORC(REGION_ID::NORTH_AFRICA_COAST, GOD::ROMAN_EMP, 0, 100);
    h.Frames(1);

    gdc->UpdateAllGodRegionAmount();
    EXPECT_EQ(athens->regionAmount, 50);  // breadth 25 over 200 years
    EXPECT_EQ(rome->regionAmount, 30);    // breadth 30 over 100 years

    // Carthage is dead, so including it shows that the sweep covers dead gods as well as live
    // ones.
    rome->battleBlinking = athens->battleBlinking = carthage->battleBlinking = true;
    gdc->BattleBlinkOff();
    EXPECT_FALSE(rome->battleBlinking || athens->battleBlinking || carthage->battleBlinking);
}

// The world knows its gods only through the installed registry: without one the gods in the scene
// are nobody's, no rule among them runs and no god is changed; installed again, all is as it was.
TEST_F(GameDataControllerTest, WithoutTheGodRegistryTheWorldHasNoGodsAndChangesNone) {
    BuildGods();
    tg::OccupiedRegionController* orc = AddORC(REGION_ID::GREECE, GOD::ATHENS, -300, -100);
    h.Frames(1);
    // Records the starting point: the rectangle takes its green from Athens while the registry is
    // installed. ASSERT ends the test here if that fails, since what follows would prove nothing.
    ASSERT_EQ(orc->GetColor().g, 1.0f);
    // Raised before the registry goes, so that BattleBlinkOff has a flag it could clear. It must
    // still be up after that call, and it is read again through the view at the end.
    athens->battleBlinking = true;

    // Takes effect on the very next call. The god objects stay in the scene, which is why the test
    // can go on reading them through its own pointers.
    gdc->SetGodRegistry(nullptr);
    EXPECT_EQ(gdc->GetGodData(GOD::ATHENS), nullptr);
    EXPECT_TRUE(gdc->GetGodDataList().empty());
    EXPECT_TRUE(gdc->GetLiveGodDataList().empty());
    EXPECT_TRUE(gdc->GetDeadGodDataListForColor().empty());
    EXPECT_EQ(gdc->GetNextAvailableNewGodData(), nullptr);
    EXPECT_TRUE(gdc->GetGodNameList().empty());
    // Carthage and Persia are both dead and still coloured, so the refusal comes from the absent
    // registry and not from a lack of donors. Neither side of the exchange may change.
    EXPECT_FALSE(gdc->SetNewGodDataColor(newGod2));
    EXPECT_EQ(newGod2->color, kBlue);
    EXPECT_EQ(carthage->color, kBlue);
    gdc->BattleBlinkOff();
    EXPECT_TRUE(athens->battleBlinking);
    // Without a registry the view is an empty value whose god is NONE, so callers can read its
    // fields without a null check.
    EXPECT_EQ(gdc->GetGodView(athens).god, GOD::NONE);
    EXPECT_EQ(gdc->GetYearsColonizable(*athens, *Column(REGION_ID::GREECE)), 0);

    // Installing is enough to bring the gods back: none is added again and the scene is not
    // restarted. State they held meanwhile, such as the blinking flag, shows up in the new view.
    tg::SceneGods::InstallOn(*gdc);
    EXPECT_EQ(gdc->GetGodData(GOD::ATHENS), athens);
    const tg::GodView view = gdc->GetGodView(athens);
    EXPECT_EQ(view.god, GOD::ATHENS);
    EXPECT_EQ(view.color, kGreen);
    EXPECT_TRUE(view.battleBlinking);
    EXPECT_EQ(gdc->GetGodNameText(athens), athens->GetNameText());
}

TEST_F(GameDataControllerTest, ClearedGodsAreCountedOnceAndNeverCreatedOnes) {
    BuildGods();
    te::LogCapture log;

    // The second Athens is logged but not stored again. Both created gods are refused, though
    // NEWGOD_5 has no object in this scene, and that gives the count of 2 for the refusal message.
    gdc->AddClearedGod(GOD::ATHENS);
    gdc->AddClearedGod(GOD::ATHENS);
    gdc->AddClearedGod(GOD::NEWGOD_1);
    gdc->AddClearedGod(GOD::NEWGOD_5);
    gdc->AddClearedGod(GOD::ROMAN_EMP);

    // The list keeps the order of clearing. Rome is in it although it is the player's own god.
    EXPECT_EQ(gdc->clearedGodList, (std::vector<GOD>{GOD::ATHENS, GOD::ROMAN_EMP}));
    EXPECT_EQ(gdc->GetClearedGodAmount(), 2);
    EXPECT_TRUE(gdc->CheckGodCleared(GOD::ATHENS));
    EXPECT_FALSE(gdc->CheckGodCleared(GOD::CARTHAGE));
    EXPECT_EQ(log.Count("Added cleared god: ATHENS"), 1u);
    EXPECT_EQ(log.Count("God already cleared: ATHENS"), 1u);
    EXPECT_EQ(log.Count("New god is not counted"), 2u);
    // Four historical gods in the scene, dead ones included; created slots count in neither part.
    EXPECT_EQ(gdc->GetCrownAmountText(), "2 / 4");
}

TEST_F(GameDataControllerTest, OrbsNeverGoBelowZeroAndHaveNoCeiling) {
    BuildGods();
    // The clamp discards the shortfall instead of remembering it: 5 - 10 becomes 0, then 0 +
    // 100000 - 1 gives 99999. Had the total gone to -5, the last check would see 99994.
    gdc->SetOrbAmount(5);
    gdc->AddOrbAmount(-10);
    EXPECT_EQ(gdc->GetOrbAmount(), 0);
    gdc->AddOrbAmount(100000);
    gdc->AddOrbAmount(-1);
    EXPECT_EQ(gdc->GetOrbAmount(), 99999);
}

TEST_F(GameDataControllerTest, ColumnLookupsEndAtBothEdges) {
    BuildGods();
    // The array is the left-to-right order of the columns, with North Africa's coast at one end
    // and eastern Japan at the other. Stepping past either end gives null, not a wrap to the far
    // side, so code that walks the columns can stop on null.
    EXPECT_EQ(gdc->regionDataArray.size(), 33u);
    EXPECT_EQ(gdc->GetRegionDataFromRegionID(REGION_ID::NONE), nullptr);
    EXPECT_EQ(gdc->GetRegionDataFromRegionID(REGION_ID::EGYPT), Column(REGION_ID::EGYPT));
    EXPECT_EQ(gdc->GetRegionDataInLeft(REGION_ID::NORTH_AFRICA_COAST), nullptr);
    EXPECT_EQ(gdc->GetRegionDataInRight(REGION_ID::JAPAN_EAST), nullptr);
    EXPECT_EQ(gdc->GetRegionDataInLeft(REGION_ID::EGYPT), Column(REGION_ID::MACEDONIA));
    EXPECT_EQ(gdc->GetRegionDataInRight(REGION_ID::MANCHURIA), Column(REGION_ID::KOREA_NORTH));
}

TEST_F(GameDataControllerTest, SortingWalksTheColumnsAndKeepsInputOrderWithinOne) {
    BuildGods();
    auto* a5 = AddORC(REGION_ID::FRANCE_EAST, GOD::ATHENS, 0, 10);
    auto* b1 = AddORC(REGION_ID::NORTH_AFRICA_COAST, GOD::ATHENS, 0, 10);
    auto* c5 = AddORC(REGION_ID::FRANCE_EAST, GOD::ATHENS, 20, 30);
    auto* d33 = AddORC(REGION_ID::JAPAN_EAST, GOD::ATHENS, 20, 30);
    // A rectangle with region NONE belongs to no column, so both sorts drop it and the result can
    // be shorter than the input.
    auto* lost = AddORC(REGION_ID::NONE, GOD::ATHENS, 20, 30);

    using List = std::vector<tg::OccupiedRegionController*>;
    EXPECT_EQ(gdc->SortORCFromLeftToRight({a5, b1, c5}), (List{b1, a5, c5}));
    // Here c5 is passed before a5 and stays ahead of it, although the previous call had them the
    // other way round. Within a column the input order decides, not the years or the order of
    // creation.
    EXPECT_EQ(gdc->SortORCFromLeftToRight({c5, lost, d33, a5, b1}), (List{b1, c5, a5, d33}));
    // This is not the left-to-right result reversed. Columns run backwards, but a5 still precedes
    // c5 as in the input; a plain reversal would give d33, c5, a5, b1.
    EXPECT_EQ(gdc->SortORCFromRightToLeft({a5, b1, lost, d33, c5}), (List{d33, a5, c5, b1}));
    EXPECT_TRUE(gdc->SortORCFromLeftToRight({}).empty());
}

TEST_F(GameDataControllerTest, NormalRectangleListsFollowKindsAndOccupant) {
    BuildGods();
    auto* mine = AddORC(REGION_ID::GREECE, GOD::ATHENS, 0, 10);
    auto* other = AddORC(REGION_ID::EGYPT, GOD::ROMAN_EMP, 0, 10);
    // This one and the next also belong to Athens, so it is their kind alone that keeps them out
    // of the lists.
    AddORC(REGION_ID::GREECE, GOD::ATHENS, 20, 30, Kind::Expanding);
    AddORC(REGION_ID::GREECE, GOD::ATHENS, 40, 50, Kind::BattleField);
    auto* leaving = AddORC(REGION_ID::GREECE, GOD::ATHENS, 60, 70);
    // Same kind and occupant as the first rectangle, so the flag by itself has to exclude it.
    leaving->destroying = true;
    h.Frames(1);

    using List = std::vector<tg::OccupiedRegionController*>;
    EXPECT_EQ(gdc->GetNormalORCList(GOD::ATHENS), List{mine});
    EXPECT_EQ(gdc->GetAllNormalORCList(), (List{mine, other}));
    // The player is Rome, so the player's list is the Egyptian rectangle and none of those of
    // Athens.
    EXPECT_EQ(ctc->GetPlayerORCList(), List{other});
}

// --- Time flow ----------------------------------------------------------------------------------

struct FlowCase {
    // Printed when the case fails. It is free text and does not become part of the test's name.
    const char* name;
    GAME_MODE mode;
    COMMAND player;
    // The holds default to false, so a case lists just the ones it raises. Designated initializers
    // must follow the declaration order, so a new field needs its place both here and in the
    // table.
    bool mscHalt = false, mscButtons = false, dialog = false;
    bool bcButtons = false, bcHalted = false, bcPrinting = false, bcAddingHeart = false;
    bool playerBattling = false, otherBattling = false;
    // The expected answer. A case that leaves it out gets false, that is, it expects time to run.
    bool halted;
};

// Combines the world set-up with a parameter; GoogleTest builds a new fixture for each case, so no
// flag carries over from one to the next.
class TimeFlowTest : public WorldFixture, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(TimeFlowTest, HaltsExactlyWhenThePlayerIsNeededOrABattleRuns) {
    const FlowCase& c = GetParam();
    BuildTable();
    tg::GodData* player = AddGod(GOD::HAN, kRed, c.player);
    gdc->playerGod = GOD::HAN;
    StartScene();

    FakeMainScene msc;
    FakeBattle playerBC, nonPlayerBC;
    FakeDialogs dialogs;
    gdc->msc = &msc;
    gdc->playerBC = &playerBC;
    gdc->nonPlayerBC = &nonPlayerBC;
    gdc->mBoxesCtr = &dialogs;

    // No frame runs between here and the check, so the answer depends on these fields as they
    // stand. The player's command is written again so that the case's value holds whatever
    // StartScene did with it.
    gdc->currentGameMode = c.mode;
    player->commandInProgress = c.player;
    msc.timeFlowHalted = c.mscHalt;
    msc.buttons = c.mscButtons;
    dialogs.messageBoxOpen = c.dialog;
    playerBC.buttons = c.bcButtons;
    playerBC.halted = c.bcHalted;
    playerBC.printing = c.bcPrinting;
    playerBC.addingHeart = c.bcAddingHeart;
    playerBC.battling = c.playerBattling;
    nonPlayerBC.battling = c.otherBattling;

    EXPECT_EQ(gdc->TimeFlowHalted(), c.halted) << c.name;
}

// The mode decides which holds count. Main mode heeds an idle or choosing player, the main scene's
// flag and buttons, a dialog, and a battle on either side; battle mode heeds a dialog and the
// player battle's buttons, halt, printing and heart; select mode heeds none of those raised here.
constexpr auto M = GAME_MODE::MAIN;
constexpr auto B = GAME_MODE::BATTLE;
constexpr auto S = GAME_MODE::SELECT;

// The cases marked as ignored raise several holds of the other mode at once and expect time to
// run, so a condition that leaks from one mode to another makes them fail. The other halting cases
// raise one hold each, so a failure points at a single rule.
INSTANTIATE_TEST_SUITE_P(Cases, TimeFlowTest,
                         ::testing::Values(FlowCase{.name = "main: idle player, nothing open",
                                                    .mode = M,
                                                    .player = COMMAND::NONE,
                                                    .halted = true},
                                           FlowCase{.name = "main: player developing",
                                                    .mode = M,
                                                    .player = COMMAND::DEVELOP,
                                                    .halted = false},
                                           FlowCase{.name = "main: colonizing",
                                                    .mode = M,
                                                    .player = COMMAND::COLONIZE,
                                                    .halted = false},
                                           FlowCase{.name = "main: own halt flag",
                                                    .mode = M,
                                                    .player = COMMAND::DEVELOP,
                                                    .mscHalt = true,
                                                    .halted = true},
                                           FlowCase{.name = "main: command button",
                                                    .mode = M,
                                                    .player = COMMAND::DEVELOP,
                                                    .mscButtons = true,
                                                    .halted = true},
                                           FlowCase{.name = "main: dialog",
                                                    .mode = M,
                                                    .player = COMMAND::DEVELOP,
                                                    .dialog = true,
                                                    .halted = true},
                                           FlowCase{.name = "main: choosing a battle",
                                                    .mode = M,
                                                    .player = COMMAND::BATTLE_CHOOSING,
                                                    .halted = true},
                                           FlowCase{.name = "main: choosing a colony",
                                                    .mode = M,
                                                    .player = COMMAND::EXPAND_CHOOSING,
                                                    .halted = true},
                                           FlowCase{.name = "main: other gods battling",
                                                    .mode = M,
                                                    .player = COMMAND::DEVELOP,
                                                    .otherBattling = true,
                                                    .halted = true},
                                           FlowCase{.name = "main: player battling",
                                                    .mode = M,
                                                    .player = COMMAND::SEARCH,
                                                    .playerBattling = true,
                                                    .halted = true},
                                           FlowCase{.name = "main: battle-only holds ignored",
                                                    .mode = M,
                                                    .player = COMMAND::REST,
                                                    .bcButtons = true,
                                                    .bcHalted = true,
                                                    .bcPrinting = true,
                                                    .bcAddingHeart = true,
                                                    .halted = false},
                                           FlowCase{.name = "battle: nothing holds",
                                                    .mode = B,
                                                    .player = COMMAND::AFTER_BATTLE,
                                                    .playerBattling = true,
                                                    .halted = false},
                                           FlowCase{.name = "battle: idle player does not hold",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .halted = false},
                                           FlowCase{.name = "battle: command buttons",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .bcButtons = true,
                                                    .halted = true},
                                           FlowCase{.name = "battle: dialog",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .dialog = true,
                                                    .halted = true},
                                           FlowCase{.name = "battle: log printing",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .bcPrinting = true,
                                                    .halted = true},
                                           FlowCase{.name = "battle: battle halted",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .bcHalted = true,
                                                    .halted = true},
                                           FlowCase{.name = "battle: adding heart",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .bcAddingHeart = true,
                                                    .halted = true},
                                           FlowCase{.name = "battle: main-scene holds ignored",
                                                    .mode = B,
                                                    .player = COMMAND::NONE,
                                                    .mscHalt = true,
                                                    .mscButtons = true,
                                                    .otherBattling = true,
                                                    .halted = false},
                                           FlowCase{.name = "select: never halted",
                                                    .mode = S,
                                                    .player = COMMAND::NONE,
                                                    .mscHalt = true,
                                                    .dialog = true,
                                                    .otherBattling = true,
                                                    .halted = false}),
                         [](const ::testing::TestParamInfo<FlowCase>& info) {
                             // GoogleTest names may hold only letters, digits and underscores, so
                             // the descriptive text with its spaces and colons cannot be used. The
                             // index starts at 0, and inserting a case renumbers those after it.
                             return "case" + std::to_string(info.index);
                         });

// Nobody is added and no scene part is connected, so TimeFlowHalted has to cope with null
// pointers. A missing player holds main mode just as an idle one does, while battle mode finds
// nothing that holds it; between the two checks the mode is all that changes.
TEST_F(WorldFixture, MainModeWithoutScenePartsOrPlayerIsHalted) {
    BuildTable();
    StartScene();
    EXPECT_EQ(gdc->playerGodData, nullptr);
    EXPECT_TRUE(gdc->TimeFlowHalted());
    gdc->currentGameMode = GAME_MODE::BATTLE;
    EXPECT_FALSE(gdc->TimeFlowHalted());
}

TEST_F(WorldFixture, PlayTimeGrowsWhileAnotherBattleHoldsTheWorld) {
    BuildTable();
    tg::GodData* player = AddGod(GOD::HAN, kRed, COMMAND::DEVELOP);
    // Both start at 100, so any countdown during the held seconds would show up as a smaller
    // remainder.
    player->totalSecsPerCommand = player->secsLeftUntilNextCommand = 100;
    gdc->playerGod = GOD::HAN;
    FakeBattle playerBC, nonPlayerBC;
    gdc->playerBC = &playerBC;
    gdc->nonPlayerBC = &nonPlayerBC;
    // Set before the first frame, so main-scene time never gets a chance to advance. The player is
    // developing, which leaves this battle as the reason for the halt.
    nonPlayerBC.battling = true;
    StartScene();

    h.Seconds(2);
    EXPECT_TRUE(gdc->TimeFlowHalted());
    // Play time is compared with a tolerance, but the two values after it exactly, because a
    // halted world must not move them at all.
    EXPECT_NEAR(gdc->playedSecs, 2.0f, 0.05f);
    EXPECT_EQ(gdc->passedMainSceneSecs, 0.0f);
    EXPECT_EQ(player->secsLeftUntilNextCommand, 100.0f);

    // Select mode never halts, and play time keeps counting there too.
    gdc->currentGameMode = GAME_MODE::SELECT;
    // The other battle is still on, yet the total goes from about 2 to about 3 seconds, so the
    // count does not depend on whether time is halted.
    h.Seconds(1);
    EXPECT_NEAR(gdc->playedSecs, 3.0f, 0.05f);
}

TEST_F(WorldFixture, StartTakesVersionLanguageAndRunsSelectModeOnceEverythingExists) {
    // The language and the version must be in place before StartScene, because start-up copies
    // them into inJapanese and versionNumber. The first GetOrCreate call makes the object that
    // gdc->isp is later expected to point at.
    h.device.language = "ja";
    tg::InterSceneParameters& isp = tg::GetOrCreateInterSceneParameters(h.runtime);
    isp.version = 131;
    struct FakeSelect : tg::SelectModeFlow {
        int calls = 0;
        void StartSelectMode() override { ++calls; }
    } select;

    BuildTable();
    te::Node* caption = scene().CreateNode("LoadingText");
    te::Node* icon = scene().CreateNode("BattleIcon");
    // Set before StartScene because this is the place the icon is expected to return to.
    // HideBattlingIcon brings it back to (3, 4, 1) after the test has moved it to (9, 9, 9).
    icon->localPosition = {3, 4, 1};
    gdc->loadingTextObj = caption;
    gdc->battleIconObject = icon;
    gdc->selectModeController = &select;
    StartScene();
    h.Frames(1);

    EXPECT_EQ(gdc->isp, &isp);
    EXPECT_EQ(gdc->versionNumber, 131);
    EXPECT_TRUE(gdc->inJapanese);
    // Exactly one call after both the start and a further frame, so select mode is not begun again
    // on later frames.
    EXPECT_EQ(select.calls, 1);
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_EQ(gdc->GetYearString(-300), "紀元前300年");

    icon->localPosition = {9, 9, 9};
    gdc->HideBattlingIcon();
    EXPECT_EQ(icon->localPosition, (te::Vec3{3, 4, 1}));

    // The parameters outlive a scene load.
    h.runtime.LoadScene("Main");
    h.Frames(1);
    // The same address and the same version together show that the object was kept, not made anew.
    // After the load the test no longer touches gdc or the nodes of the old scene.
    EXPECT_EQ(&tg::GetOrCreateInterSceneParameters(h.runtime), &isp);
    EXPECT_EQ(isp.version, 131);
}

TEST_F(WorldFixture, TextsFollowTheLanguageFlagAndTheCurrentLevel) {
    BuildTable();
    StartScene();
    // Set after StartScene, since start-up decides this flag from the device language and would
    // overwrite an earlier value.
    gdc->inJapanese = false;
    gdc->gameLevel = tg::GAME_LEVEL::HARD;
    // NONE asks for the current level, so the answer follows gameLevel and not the argument.
    EXPECT_EQ(gdc->GetGameLevelText(tg::GAME_LEVEL::NONE), "HARD");
    EXPECT_EQ(gdc->GetYearString(57), "57 A.D.");
    // Negative years are BC, and 450 BC falls in the 5th century, 500 to 401. The trailing space
    // belongs to the expected text.
    EXPECT_EQ(gdc->GetCenturyString(-450), "5th century BC ");
    EXPECT_EQ(gdc->GetTitleString(tg::GOD_TITLE::PHARAOH), "Pharaoh");
    EXPECT_EQ(gdc->GetEnhanceCommandString(COMMAND::ENH_WPN_TRK), "Trick");
    EXPECT_EQ(gdc->GetRegionNameString(tg::REGION::SYRIA), "Greater Syria");
    gdc->inJapanese = true;
    EXPECT_EQ(gdc->GetGameLevelText(tg::GAME_LEVEL::NONE), "上級");
    EXPECT_EQ(gdc->GetRegionNameString(tg::REGION::SYRIA), "大シリア");
}

TEST_F(WorldFixture, StartMainModeAndFadesGoToTheirOwners) {
    BuildTable();
    StartScene();
    gdc->StartMainMode();  // nobody to forward to yet: nothing happens

    FakeMainScene msc;
    struct FakeFader : tg::ScreenFader {
        // Both directions go into one list, tagged 'o' or 'i', so a call of the wrong kind or a
        // second call would be seen.
        std::vector<std::pair<char, float>> calls;
        void FadeOut(float s) override { calls.push_back({'o', s}); }
        void FadeIn(float s) override { calls.push_back({'i', s}); }
    } fader;
    gdc->msc = &msc;
    gdc->fader = &fader;
    gdc->StartMainMode();
    EXPECT_EQ(msc.startMainModeCalls, 1);

    // The argument is a delay, not the length of the fade. Nothing has reached the fader after 0.3
    // seconds; by 0.6 seconds the 0.5 has passed and one call has arrived, carrying the
    // controller's own length of 0.3.
    gdc->FadeOut(0.5f);
    h.Seconds(0.3);
    EXPECT_TRUE(fader.calls.empty());
    h.Seconds(0.3);
    // ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(fader.calls.size(), 1u);
    EXPECT_EQ(fader.calls[0], (std::pair<char, float>{'o', 0.3f}));
}

}  // namespace
}  // namespace worldstate
