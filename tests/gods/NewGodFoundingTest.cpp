#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/gods/NewGodFounding.h"
#include "game/world/TextCatalog.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game::testing {
namespace {

// The i-th column of the table, west to east.
REGION_ID Col(size_t i) {
    return kRegionIdOrderList[i];
}

// A world in which the table is full but for the blanks a test leaves, with one free slot and
// one dead god to lend its colour. Every column lies in EUROPE unless a test says otherwise.
class FoundingWorld : public GodWorld {
  public:
    GodData* owner = nullptr;  // holds everything that is not blank
    GodData* slot = nullptr;
    GodData* donor = nullptr;
    int dealt = 0;
    GRADE lastGrade = GRADE::D;

    FoundingWorld() {
        for (size_t i = 0; i < kRegionIdOrderList.size(); ++i)
            Column(Col(i))->regionL = REGION::EUROPE;
        owner = AddGod(GOD::ROMAN_EMP);
        slot = AddGod(GOD::NEWGOD_2);
        slot->commandInProgress = COMMAND::DEAD;
        slot->nameEnglish = "Slot Two";
        slot->nameJapanese = "第二の枠";
        slot->color = {0.5f, 0.5f, 0.5f, 1};
        gdc->newGDList = {AddGod(GOD::NEWGOD_1), slot};
        gdc->newGDList[0]->commandInProgress = COMMAND::REST;  // the player's own, in play
        donor = AddGod(GOD::ATHENS);
        donor->commandInProgress = COMMAND::DEAD;
        donor->color = {0.1f, 0.2f, 0.3f, 1};
        donor->originRegionID = Col(3);
    }

    // Occupies every column but the given blank runs.
    void FillTableBut(const std::vector<BlankRun>& blanks) {
        for (size_t i = 0; i < kRegionIdOrderList.size(); ++i) {
            int32_t from = kFirstYear;
            std::vector<BlankRun> here;
            for (const BlankRun& b : blanks)
                if (b.rid == Col(i)) here.push_back(b);
            std::sort(here.begin(), here.end(),
                      [](const BlankRun& a, const BlankRun& b) { return a.fromYear < b.fromYear; });
            for (const BlankRun& b : here) {
                if (b.fromYear > from) AddRect(GOD::ROMAN_EMP, Col(i), from, b.fromYear - 1);
                from = b.toYear + 1;
            }
            if (from <= kLastYear) AddRect(GOD::ROMAN_EMP, Col(i), from, kLastYear);
        }
        ctc->UpdateOccupyingGodByYear();
    }

    NewGodFounding Founding(engine::IRandom& random) {
        return NewGodFounding(*gdc, random, [this](GodData& gd, GRADE grade) {
            ++dealt;
            lastGrade = grade;
            gd.gold = 100;
            gd.economy = 50;
            gd.heart = 40;
        });
    }

    std::vector<BlankRun> TerritoryOf(GOD god) {
        std::vector<BlankRun> t;
        for (OccupiedRegionController* orc : gdc->GetNormalORCList(god))
            t.push_back({orc->occupiedRegionID, orc->fromYear, orc->toYear});
        return t;
    }
};

// A founding that cannot finish changes nothing: no colour is borrowed, no slot filled, no name
// given, and the blanks stay blank.
TEST(NewGodFounding, NothingChangesWhenTheTableIsFullNoSlotIsFreeOrNoColourCanBeLent) {
    enum class Lack { Blanks, Slot, Colour };
    for (Lack lack : {Lack::Blanks, Lack::Slot, Lack::Colour}) {
        SCOPED_TRACE(static_cast<int>(lack));
        FoundingWorld w;
        w.FillTableBut(lack == Lack::Blanks ? std::vector<BlankRun>{}
                                            : std::vector<BlankRun>{{Col(5), -100, 0}});
        if (lack == Lack::Slot) w.slot->commandInProgress = COMMAND::REST;
        if (lack == Lack::Colour) w.donor->commandInProgress = COMMAND::REST;
        engine::SeededRandom random(7);
        EXPECT_EQ(w.Founding(random).CheckAndCreateNewGod(), nullptr);
        EXPECT_EQ(w.dealt, 0);
        EXPECT_EQ(w.slot->nameEnglish, "Slot Two");
        EXPECT_EQ(w.donor->color, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
        EXPECT_EQ(w.slot->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
        EXPECT_TRUE(w.gdc->GetNormalORCList(GOD::NEWGOD_2).empty());
        if (lack != Lack::Slot) {
            EXPECT_EQ(w.slot->commandInProgress, COMMAND::DEAD);
        }
    }
}

// The longest run, the runs beside it, then one pass in table order: a run that touches only a
// run taken later in that pass stays blank.
TEST(NewGodFounding, TerritoryIsTheLongestRunAndItsNeighboursInOnePass) {
    struct Case {
        const char* what;
        std::vector<BlankRun> runs;
        std::vector<BlankRun> expected;
    };
    const BlankRun a{Col(0), -500, -400};  // touches b only
    const BlankRun b{Col(1), -410, -300};  // touches a and c
    const BlankRun c{Col(2), -305, -200};  // touches b and longest
    const BlankRun longest{Col(3), -250, 100};
    const BlankRun d{Col(4), 90, 120};      // touches longest
    const BlankRun e{Col(5), 110, 200};     // touches d
    const BlankRun alone{Col(10), 0, 100};  // touches nothing
    const Case cases[] = {
        {"a run touching nothing is taken alone", {alone}, {alone}},
        {"the first of two equally long runs wins",
         {{Col(0), 0, 10}, {Col(8), 0, 10}},
         {{Col(0), 0, 10}}},
        {"neighbours of neighbours only forward in the pass",
         {a, b, c, longest, d, e},
         {longest, c, d, b, e}},
        {"a far run stays blank", {longest, alone, d}, {longest, d}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(NewGodFounding::ChooseTerritory(k.runs), k.expected);
    }
    EXPECT_TRUE(NewGodFounding::ChooseTerritory({}).empty());
}

TEST(NewGodFounding, AFoundedGodTakesItsTerritoryValuesAndRestsThreeSeconds) {
    FoundingWorld w;
    w.FillTableBut({{Col(6), -300, 200}, {Col(7), 150, 250}, {Col(20), 0, 10}});
    engine::SeededRandom random(3);
    GodData* gd = w.Founding(random).CheckAndCreateNewGod();
    ASSERT_EQ(gd, w.slot);
    EXPECT_EQ(w.TerritoryOf(GOD::NEWGOD_2),
              (std::vector<BlankRun>{{Col(6), -300, 200}, {Col(7), 150, 250}}));
    EXPECT_EQ(gd->originRegionID, Col(6));
    EXPECT_EQ(gd->GetFromYear(), -300);
    EXPECT_EQ(w.Column(Col(20))->GetGodAtYear(5), GOD::NONE);
    EXPECT_EQ(w.Column(Col(6))->GetGodAtYear(0), GOD::NEWGOD_2);
    // The colour and portrait of the dead god, which is never lent again.
    EXPECT_EQ(gd->imageGod, GOD::ATHENS);
    EXPECT_EQ(gd->color, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(w.donor->color.r + w.donor->color.g + w.donor->color.b, 0.0f);
    EXPECT_GE(gd->baseTerrBattle, 3);
    EXPECT_LE(gd->baseSpeed, 5);
    // The grade's deal gave 100 gold, 50 economy and 40 heart: x3, x4 and x4, under a region
    // amount of 600 that holds the heart of 160.
    EXPECT_EQ(gd->regionAmount, 600);
    EXPECT_EQ(gd->gold, 300);
    EXPECT_EQ(gd->economy, 200);
    EXPECT_EQ(gd->heart, 160);
    EXPECT_EQ(gd->commandInProgress, COMMAND::REST);
    EXPECT_FLOAT_EQ(gd->secsLeftUntilNextCommand, 3);
    EXPECT_FLOAT_EQ(gd->totalSecsPerCommand, 3);
    EXPECT_TRUE(gd->battleBlinking);
    const std::set<std::string> europe = {"Phoenician Dynasty", "Celtic Kingdom", "Etruscan Union"};
    EXPECT_TRUE(europe.count(gd->nameEnglish)) << gd->nameEnglish;
}

// A heart above the region amount is redrawn from 70 % to just under the amount, 100 standing in
// for any amount of 100 or less; the economy stays under its ceiling.
TEST(NewGodFounding, AHeartAboveTheRegionAmountIsRedrawnBelowIt) {
    struct Case {
        BlankRun blank;
        int32_t region, economy, heartMin, heartMax;
    };
    const Case cases[] = {{{Col(6), 0, 10}, 10, 100, 70, 99},
                          {{Col(6), -100, 50}, 150, 150, 105, 149},
                          {{Col(6), -300, 200}, 500, 200, 160, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            FoundingWorld w;
            w.FillTableBut({c.blank});
            engine::SeededRandom random(seed);
            GodData* gd = w.Founding(random).CheckAndCreateNewGod();
            ASSERT_NE(gd, nullptr);
            EXPECT_EQ(gd->regionAmount, c.region);
            EXPECT_EQ(gd->economy, c.economy);
            EXPECT_GE(gd->heart, c.heartMin);
            EXPECT_LE(gd->heart, c.heartMax);
        }
    }
}

TEST(NewGodFounding, FoundedGodsAreGradedFromNoneToCButNeverD) {
    std::set<GRADE> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        FoundingWorld w;
        w.FillTableBut({{Col(9), -50, 50}});
        engine::SeededRandom random(seed);
        GodData* gd = w.Founding(random).CheckAndCreateNewGod();
        ASSERT_NE(gd, nullptr);
        ASSERT_NE(w.lastGrade, GRADE::D);
        EXPECT_EQ(gd->godGrade, static_cast<int32_t>(w.lastGrade));
        seen.insert(w.lastGrade);
    }
    EXPECT_EQ(seen, (std::set<GRADE>{GRADE::NONE, GRADE::S, GRADE::A, GRADE::B, GRADE::C}));
}

// Every area names its gods, the Balkans and the Persian plateau too, and a god founded where
// every name of the area is borne by a live god still gets a name nobody bears.
TEST(NewGodFounding, TheNameComesFromTheAreaAndIsNeverOneALiveGodBears) {
    struct Case {
        REGION area;
        int taken;  // how many of the area's names live gods bear
    };
    const Case cases[] = {{REGION::EUROPE, 0},          {REGION::EUROPE, 3},
                          {REGION::BALKAN, 0},          {REGION::PERSIAN_PLATEAU, 0},
                          {REGION::PERSIAN_PLATEAU, 3}, {REGION::JAPAN, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToName(c.area) + " " + std::to_string(c.taken));
        FoundingWorld w;
        w.Column(Col(12))->regionL = c.area;
        w.Column(Col(13))->regionL = REGION::EGYPT;
        const std::vector<std::string> keys = NewGodFounding::NameKeysOfArea(c.area);
        ASSERT_EQ(keys.size(), 3u);
        std::set<std::string> own, bornByOthers;
        for (const std::string& k : keys) {
            ASSERT_TRUE(GameTexts().Has(k)) << k;
            own.insert(FixedText(k).en);
        }
        for (int i = 0; i < c.taken; ++i) {
            GodData* rival = w.AddGod(static_cast<GOD>(static_cast<int>(GOD::HAN) + i));
            rival->nameEnglish = FixedText(keys[static_cast<size_t>(i)]).en;
            rival->nameJapanese = FixedText(keys[static_cast<size_t>(i)]).ja;
            rival->commandInProgress = COMMAND::REST;
            bornByOthers.insert(rival->nameEnglish);
        }
        for (GodData* g : w.gdc->GetLiveGodDataList()) bornByOthers.insert(g->nameEnglish);
        w.FillTableBut({{Col(12), 0, 100}});
        engine::SeededRandom random(11);
        GodData* gd = w.Founding(random).CheckAndCreateNewGod();
        ASSERT_NE(gd, nullptr);
        EXPECT_NE(gd->nameEnglish, "Slot Two");
        EXPECT_FALSE(bornByOthers.count(gd->nameEnglish)) << gd->nameEnglish;
        EXPECT_EQ(own.count(gd->nameEnglish) == 1, c.taken < 3) << gd->nameEnglish;
        EXPECT_NE(gd->nameJapanese, "第二の枠");
    }
}

// A founded god wears the portrait of a dead god of its own area when there is one, else of a
// neighbouring area, whatever the draw.
TEST(NewGodFounding, ThePortraitComesFromADeadGodOfTheSameOrANeighbouringArea) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        FoundingWorld w;
        GodData* third = w.AddGod(GOD::NEWGOD_3);
        third->commandInProgress = COMMAND::DEAD;
        w.gdc->newGDList.push_back(third);
        w.Column(Col(30))->regionL = REGION::KOREA;
        w.Column(Col(31))->regionL = REGION::JAPAN;
        w.Column(Col(32))->regionL = REGION::JAPAN;
        GodData* yamato = w.AddGod(GOD::YAMATO);
        yamato->commandInProgress = COMMAND::DEAD;
        yamato->color = {0.9f, 0.1f, 0.1f, 1};
        yamato->originRegionID = Col(31);
        GodData* silla = w.AddGod(GOD::SILLA);
        silla->commandInProgress = COMMAND::DEAD;
        silla->color = {0.2f, 0.9f, 0.1f, 1};
        silla->originRegionID = Col(30);
        // Two Japanese blanks apart: the first founding takes the longer.
        w.FillTableBut({{Col(32), -500, -300}, {Col(32), 200, 300}});
        engine::SeededRandom random(seed);
        NewGodFounding founding = w.Founding(random);
        GodData* first = founding.CheckAndCreateNewGod();
        ASSERT_EQ(first, w.slot);
        EXPECT_EQ(first->imageGod, GOD::YAMATO);
        // With the Japanese colour lent, the Korean neighbour comes before Greece.
        GodData* second = founding.CheckAndCreateNewGod();
        ASSERT_EQ(second, third);
        EXPECT_EQ(second->imageGod, GOD::SILLA);
        EXPECT_EQ(w.TerritoryOf(GOD::NEWGOD_3), (std::vector<BlankRun>{{Col(32), 200, 300}}));
    }
}

TEST(NewGodFounding, TheCountdownRunsOnlyWhileTimeFlowsAndIsReArmedEvenWhenNothingIsFounded) {
    FoundingWorld w;
    w.FillTableBut({{Col(5), 0, 100}});
    GodData* p = w.AddPlayer(GOD::HAN);
    w.gdc->currentGameMode = GAME_MODE::MAIN;
    engine::SeededRandom random(5);
    NewGodFounding founding = w.Founding(random);
    int asked = 0;
    auto found = [&]() -> GodData* {
        ++asked;
        return nullptr;
    };
    w.gdc->secsUntilNewGodAppearance = 1;
    p->commandInProgress = COMMAND::NONE;  // idle: time stands still
    EXPECT_EQ(founding.CountDown(5, found), nullptr);
    EXPECT_FLOAT_EQ(w.gdc->secsUntilNewGodAppearance, 1);
    p->commandInProgress = COMMAND::REST;
    EXPECT_EQ(founding.CountDown(0.5f, found), nullptr);
    EXPECT_FLOAT_EQ(w.gdc->secsUntilNewGodAppearance, 0.5f);
    EXPECT_EQ(asked, 0);
    founding.CountDown(0.6f, found);
    EXPECT_EQ(asked, 1);
    EXPECT_GE(w.gdc->secsUntilNewGodAppearance, 15);
    EXPECT_LE(w.gdc->secsUntilNewGodAppearance, 119);
    // A full table stops the countdown.
    w.ctc->allRegionsOccupied = true;
    const float left = w.gdc->secsUntilNewGodAppearance;
    founding.CountDown(200, found);
    EXPECT_FLOAT_EQ(w.gdc->secsUntilNewGodAppearance, left);
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace talvenor::game::testing
