// The god the player creates: the blank runs on the table, the chosen range, the name dialog
// with an input method, the portraits, the difficulty dialog that turns the range into
// territory, and the way back that leaves nothing behind.
#include "tests/flow/FrontDoorFixture.h"

#include <algorithm>
#include <map>

#include "engine/ui/TextInput.h"
#include "game/flow/NewGodNameInputMBController.h"
#include "game/mainscene/TopBottomMessageWindowController.h"
#include "game/ui/ForceMove.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/TableView.h"
#include "game/ui/TouchDetector.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace flow {
namespace {

using tg::COMMAND;
using tg::NewGodNameInputMBController;
using tg::OccupiedRegionController;
using tg::REGION_ID;
using tg::SetParametersBoxController;

class NewGodCreation : public FrontDoor {
  public:
    tg::SelectModeController* smc() const { return Find<tg::SelectModeController>(); }
    tg::GodData* newGod() const { return gdc()->GetGodData(GOD::NEWGOD_1); }
    NewGodNameInputMBController* nameDialog() const { return smc()->nameInputCtr; }
    SetParametersBoxController* box() const { return smc()->parameterBox(); }
    OccupiedRegionController* range() const { return smc()->expandingORC; }
    std::string FieldLabel() const {
        return nameDialog()->inputField->label->ShapeAs<te::TextShape>()->text;
    }

    std::vector<OccupiedRegionController*> Strips() const {
        std::vector<OccupiedRegionController*> strips;
        for (auto* orc : h.runtime.activeScene()->FindBehaviours<OccupiedRegionController>())
            if (orc->IsChooseObject() && !orc->destroying) strips.push_back(orc);
        return strips;
    }

    // From the title to the table with the candidate strips.
    void ToTable() {
        ToChooser();
        ASSERT_TRUE(PressWhenReady("Choose Box: NEWGOD_1"));
        ASSERT_TRUE(PressWhenReady("chooserChoose"));
        h.Seconds(1.0);
        ASSERT_TRUE(smc()->choosingFromTableMode);
    }

    // Brings the middle of the strip to the screen (the table moves under a fixed camera) and
    // taps it there.
    void TapStrip(const OccupiedRegionController& strip) {
        const te::Vec3 before = strip.node()->WorldPosition();
        parts.view.forceMove->ForceMoveTo(before.x, before.y);
        h.Seconds(2.0);
        const te::Vec3 c = strip.node()->WorldPosition();
        h.TapWorld({c.x, c.y}, 0.05);
        h.Frames(2);
    }

    // A strip of at most `most` years and one of more than `least`, as the table has them.
    OccupiedRegionController* StripWhere(bool (*fits)(int32_t years)) const {
        for (OccupiedRegionController* s : Strips())
            if (fits(s->toYear - s->fromYear + 1)) return s;
        return nullptr;
    }

    // Up to the named god's parameter dialog through the composition events of an input method.
    void NameInJapanese() {
        ASSERT_TRUE(PressWhenReady("selectCreateNewGod"));
        h.Frames(2);
        ASSERT_TRUE(nameDialog()->isOpen());
        EXPECT_TRUE(h.textEntry.active);  // a phone shows its keyboard
        EXPECT_FALSE(Tappable("newGodNameOK"));
        h.Compose("や");
        h.Compose("やまと");
        EXPECT_EQ(nameDialog()->inputField->text(), "");
        EXPECT_NE(FieldLabel().find("やまと"), std::string::npos);
        EXPECT_FALSE(Tappable("newGodNameOK"));
        h.Type("大和");
        h.Compose("の");
        h.Type("之");
        h.Compose("くに");
        h.Compose("");  // given up: nothing of it stays
        EXPECT_EQ(nameDialog()->inputField->text(), "大和之");
        EXPECT_EQ(FieldLabel().find("くに"), std::string::npos);
        h.Type("国");
        ASSERT_TRUE(PressWhenReady("newGodNameOK"));
        h.Seconds(0.6);
        EXPECT_FALSE(h.textEntry.active);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->god, GOD::NEWGOD_1);
        EXPECT_EQ(newGod()->nameJapanese, "大和之国");
        EXPECT_EQ(newGod()->nameEnglish, "大和之国");
    }

    void FixParameters() {
        for (int i = 0; i < 4; ++i) {
            h.TapScreen(h.ScreenPointOf(*h.Find("paramFrame")));
            h.Frames(1);
        }
        ASSERT_TRUE(PressWhenReady("paramFix"));
        h.Seconds(1.0);
    }
};

// Every blank run is a strip; the create button waits for a range; the range belongs to the
// created god even though nobody plays yet; a run of 75 years or less is taken whole, a longer
// one gives 75 years around the tap.
TEST_F(NewGodCreation, TheRangeIsPlacedInTheTappedBlankRunAndOwnedByTheCreatedGod) {
    ToTable();
    std::vector<OccupiedRegionController*> strips = Strips();
    ASSERT_FALSE(strips.empty());
    for (OccupiedRegionController* s : strips) {
        EXPECT_EQ(s->occupingGod, GOD::NONE);
        const tg::RegionData* rd = gdc()->GetRegionDataFromRegionID(s->occupiedRegionID);
        for (int32_t y = s->fromYear; y <= s->toYear; ++y)
            ASSERT_EQ(rd->GetGodAtYear(y), GOD::NONE);
    }
    EXPECT_TRUE(h.Find("selectTapAndChoose")->ActiveInHierarchy());
    EXPECT_FALSE(h.Find("selectCreateNewGod")->ActiveInHierarchy());
    EXPECT_EQ(gdc()->playerGod, GOD::NONE);
    // Nobody has a command to choose yet: the main scene's prompt line stays out of sight.
    EXPECT_FALSE(Find<tg::TopBottomMessageWindowController>()->showing);

    OccupiedRegionController* shortRun =
        StripWhere([](int32_t years) { return years <= 75 && years >= 3; });
    OccupiedRegionController* longRun = StripWhere([](int32_t years) { return years > 200; });
    ASSERT_NE(shortRun, nullptr);
    ASSERT_NE(longRun, nullptr);

    TapStrip(*shortRun);
    EXPECT_EQ(range()->occupiedRegionID, shortRun->occupiedRegionID);
    EXPECT_EQ(range()->fromYear, shortRun->fromYear);
    EXPECT_EQ(range()->toYear, shortRun->toYear);
    EXPECT_EQ(range()->occupingGod, GOD::NEWGOD_1);
    EXPECT_EQ(range()->godData, newGod());
    EXPECT_TRUE(h.Find("selectCreateNewGod")->ActiveInHierarchy());

    const int32_t middle = (longRun->fromYear + longRun->toYear) / 2;
    TapStrip(*longRun);
    EXPECT_EQ(range()->occupiedRegionID, longRun->occupiedRegionID);
    EXPECT_EQ(range()->toYear - range()->fromYear + 1, 75);
    EXPECT_NEAR(range()->fromYear, middle - 37, 2);
    EXPECT_NEAR(range()->toYear, middle + 37, 2);
    EXPECT_EQ(range()->occupingGod, GOD::NEWGOD_1);
}

// The scripted game: a Japanese player creates its own god from the chooser, names it through
// the composition events, picks a portrait, and plays its first command.
TEST_F(NewGodCreation, AJapanesePlayerCreatesNamesAndPlaysItsOwnGod) {
    h.device.language = "ja";
    ToTable();
    OccupiedRegionController* run = StripWhere([](int32_t years) { return years > 200; });
    ASSERT_NE(run, nullptr);
    const REGION_ID column = run->occupiedRegionID;
    TapStrip(*run);
    const int32_t from = range()->fromYear, to = range()->toYear;
    NameInJapanese();

    // The portrait arrows wrap both ways over the 25 portraits.
    newGod()->imageGod = GOD::NEWGOD_1;
    ASSERT_TRUE(PressWhenReady("paramArrowRight"));
    EXPECT_EQ(newGod()->imageGod, GOD::CARTHAGE);
    ASSERT_TRUE(PressWhenReady("paramArrowLeft"));
    EXPECT_EQ(newGod()->imageGod, GOD::NEWGOD_1);
    ASSERT_TRUE(PressWhenReady("paramArrowRight"));
    ASSERT_TRUE(PressWhenReady("paramArrowRight"));
    EXPECT_EQ(newGod()->imageGod, GOD::ROMAN_REP);
    EXPECT_EQ(box()->portrait->ShapeAs<te::ImageShape>()->image, "full/ROMAN_REP");

    // A new name from the parameter dialog refreshes it.
    ASSERT_TRUE(PressWhenReady("paramChangeName"));
    h.Frames(2);
    ASSERT_TRUE(nameDialog()->isOpen());
    h.Type("出雲");
    ASSERT_TRUE(PressWhenReady("newGodNameOK"));
    h.Seconds(0.6);
    EXPECT_EQ(newGod()->nameJapanese, "出雲");
    ASSERT_NE(box(), nullptr);
    EXPECT_NE(box()->mbc->titleText->ShapeAs<te::TextShape>()->text.find("出雲"),
              std::string::npos);

    FixParameters();
    // The difficulty dialog: the range has become the god's territory.
    for (int i = 0; i < 120 && !Tappable("levelNormal"); ++i) h.Frames(1);
    ASSERT_TRUE(Tappable("levelNormal"));
    const auto territory = gdc()->GetNormalORCList(GOD::NEWGOD_1);
    ASSERT_EQ(territory.size(), 1u);
    EXPECT_EQ(territory[0]->occupiedRegionID, column);
    EXPECT_EQ(territory[0]->fromYear, from);
    EXPECT_EQ(territory[0]->toYear, to);
    EXPECT_EQ(newGod()->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(newGod()->originRegionID, column);
    EXPECT_EQ(gdc()->playerGod, GOD::NEWGOD_1);
    EXPECT_EQ(range()->occupiedRegionID, REGION_ID::NONE);
    EXPECT_TRUE(Strips().empty());
    EXPECT_NE(newGod()->mainBGM, tg::BGM::NONE);
    EXPECT_TRUE(h.audio.IsMusicPlaying());
    EXPECT_NE(h.audio.CurrentMusic().find(tg::ToName(newGod()->mainBGM)), std::string::npos)
        << h.audio.CurrentMusic();

    ASSERT_TRUE(PressWhenReady("levelNormal"));
    ASSERT_TRUE(PressWhenReady("levelStart"));
    // Its first command, within a time cap.
    for (double t = 0; t < 10 && gdc()->currentGameMode != tg::GAME_MODE::MAIN; t += 0.1)
        h.Seconds(0.1);
    ASSERT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    h.Seconds(2.0);
    bool rested = false;
    for (double t = 0; t < 20 && !rested; t += 0.5) {
        if (Tappable("cmdArrowRight") && !Tappable("cmdRest")) {
            ASSERT_TRUE(h.Press("cmdArrowRight"));
        }
        if (Tappable("cmdRest")) {
            ASSERT_TRUE(h.Press("cmdRest"));
            rested = true;
        }
        h.Seconds(0.5);
    }
    ASSERT_TRUE(rested);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(newGod()->commandInProgress, COMMAND::REST);
    EXPECT_GT(newGod()->regionAmount, 0);
    EXPECT_GT(newGod()->economy, 0);
}

// Back from the difficulty dialog: the god is dead again, its rectangle gone, nobody's colour
// taken.
TEST_F(NewGodCreation, AnAbandonedCreationLeavesNoTrace) {
    ToTable();
    std::map<GOD, te::Color> colours;
    for (tg::GodData* gd : gdc()->GetGodDataList()) colours[gd->god] = gd->color;
    OccupiedRegionController* run = StripWhere([](int32_t years) { return years > 100; });
    ASSERT_NE(run, nullptr);
    TapStrip(*run);
    NameInJapanese();
    FixParameters();
    ASSERT_FALSE(gdc()->GetNormalORCList(GOD::NEWGOD_1).empty());
    ASSERT_TRUE(PressWhenReady("levelBack"));
    h.Seconds(1.5);
    h.Frames(1);
    EXPECT_EQ(newGod()->commandInProgress, COMMAND::DEAD);
    EXPECT_TRUE(gdc()->GetNormalORCList(GOD::NEWGOD_1).empty());
    EXPECT_TRUE(Strips().empty());
    EXPECT_EQ(range()->occupiedRegionID, REGION_ID::NONE);
    EXPECT_FALSE(smc()->choosingFromTableMode);
    for (tg::GodData* gd : gdc()->GetGodDataList()) EXPECT_EQ(gd->color, colours[gd->god]);
    EXPECT_TRUE(Tappable("chooserChoose") || Tappable("Choose Box: HAN"));
}

// A name the font cannot draw, a name too long or one of blanks only is refused with its reason
// and the dialog stays; the trimmed name is the one kept.
TEST_F(NewGodCreation, ANameTheFontCannotDrawIsRefusedWithAMessage) {
    h.textLayout.undrawable = {"\xF0\xA0\xAE\xB7"};  // 𠮷
    ToTable();
    OccupiedRegionController* run = StripWhere([](int32_t years) { return years > 100; });
    ASSERT_NE(run, nullptr);
    TapStrip(*run);
    ASSERT_TRUE(PressWhenReady("selectCreateNewGod"));
    h.Frames(2);
    const std::string before = newGod()->nameEnglish;
    struct Case {
        const char* typed;
        const char* shown;  // part of the reason
    };
    const Case refused[] = {
        {"\xF0\xA0\xAE\xB7野", "\xF0\xA0\xAE\xB7"}, {"ABCDEFGHIJKLMNOPQ", "16"}, {"　 ", "enter"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        nameDialog()->inputField->SetText("");
        h.Type(c.typed);
        ASSERT_TRUE(PressWhenReady("newGodNameOK"));
        h.Frames(1);
        EXPECT_TRUE(nameDialog()->isOpen());
        EXPECT_TRUE(h.Find("newGodNameProblem")->ActiveInHierarchy());
        EXPECT_NE(h.Find("newGodNameProblem")->ShapeAs<te::TextShape>()->text.find(c.shown),
                  std::string::npos);
        EXPECT_EQ(newGod()->nameEnglish, before);
    }
    nameDialog()->inputField->SetText("");
    h.Type("  Izumo Kingdom ");
    ASSERT_TRUE(PressWhenReady("newGodNameOK"));
    h.Seconds(0.6);
    EXPECT_FALSE(nameDialog()->isOpen());
    EXPECT_EQ(newGod()->nameEnglish, "Izumo Kingdom");
}

TEST(NewGodName, NamesAreTrimmedAndCheckedForLengthControlCharactersAndGlyphs) {
    using P = NewGodNameInputMBController::NameProblem;
    talvenor::testing::FakeTextLayout layout;
    layout.undrawable = {"\xE2\x98\x83"};  // ☃
    struct Case {
        const char* typed;
        P problem;
        const char* name;
    };
    const Case cases[] = {
        {"  ローマ　", P::NONE, "ローマ"},
        {"", P::EMPTY, ""},
        {"\xE3\x80\x80\t ", P::EMPTY, ""},
        {"一二三四五六七八九十一二三四五六", P::NONE, "一二三四五六七八九十一二三四五六"},
        {"一二三四五六七八九十一二三四五六七", P::TOO_LONG, "一二三四五六七八九十一二三四五六七"},
        {"大\n和", P::CONTROL_CHARACTER, "大\n和"},
        {"A\x7F", P::CONTROL_CHARACTER, "A\x7F"},
        {"雪\xE2\x98\x83", P::UNDRAWABLE, "雪\xE2\x98\x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto check = NewGodNameInputMBController::CheckName(c.typed, &layout);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.name, c.name);
    }
    EXPECT_EQ(NewGodNameInputMBController::CheckName("雪\xE2\x98\x83", &layout).character,
              "\xE2\x98\x83");
}

TEST(NewGodPortraits, TheArrowsWrapBothWaysAndAPortraitOutsideTheListStandsBeforeTheFirst) {
    struct Case {
        GOD from;
        int step;
        GOD to;
    };
    const Case cases[] = {{GOD::NEWGOD_1, 1, GOD::CARTHAGE},  {GOD::CARTHAGE, -1, GOD::NEWGOD_1},
                          {GOD::CARTHAGE, 1, GOD::ROMAN_REP}, {GOD::YAMATO, 1, GOD::NEWGOD_1},
                          {GOD::NANDA, 1, GOD::CARTHAGE},     {GOD::NANDA, -1, GOD::NEWGOD_1},
                          {GOD::NONE, 1, GOD::CARTHAGE}};
    for (const Case& c : cases)
        EXPECT_EQ(SetParametersBoxController::NextGodImage(c.from, c.step), c.to)
            << tg::ToName(c.from) << " " << c.step;
    EXPECT_EQ(SetParametersBoxController::GodImagesSelectable().size(), 25u);
}

}  // namespace
}  // namespace flow
