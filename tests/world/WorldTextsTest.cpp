/*
 * Checks the texts built for years, centuries, game levels, titles, regions and gods, in Japanese
 * and in English. The tests are tables of an input and the two exact strings expected for it,
 * spaces and punctuation included, with values outside the enumerations among them. The last test
 * goes the other way: it gathers the texts of whole ranges of values and looks for a catalogue key
 * that came through in place of a name.
 */
#include "game/world/WorldTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace talvenor::game {
namespace {

// The texts are already computed when a case is built; what only labels a failure, so two cases
// may share it.
struct TextCase {
    const char* what;
    std::string japanese;
    std::string english;
    std::string expectedJapanese;
    std::string expectedEnglish;
};

// EXPECT rather than ASSERT: a wrong text does not stop the cases after it from being checked.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(c.japanese, c.expectedJapanese) << c.what;
        EXPECT_EQ(c.english, c.expectedEnglish) << c.what;
    }
}

// Expands to two arguments, the lambda called with true and then with false, which fill the
// japanese and english members of a TextCase in that order. A comma outside parentheses in the
// lambda would split the macro argument.
#define BOTH(call_with_flag) call_with_flag(true), call_with_flag(false)

TEST(WorldTexts, YearTexts) {
    auto year = [](int32_t y) {
        return std::pair{GetYearString(y, true), GetYearString(y, false)};
    };
    struct Case {
        int32_t year;
        const char* jpn;
        const char* eng;
    };
    // The sign picks the era and the number is shown without it: -500 reads 500 B.C. and 57 reads
    // 57 A.D. Year 0 belongs to neither era and stands bare.
    const Case cases[] = {
        {-500, "紀元前500年", "500 B.C."}, {-300, "紀元前300年", "300 B.C."},
        {-1, "紀元前1年", "1 B.C."},       {0, "0年", "0"},
        {1, "西暦1年", "1 A.D."},          {57, "西暦57年", "57 A.D."},
        {500, "西暦500年", "500 A.D."},
    };
    for (const auto& c : cases) {
        const auto [jpn, eng] = year(c.year);
        EXPECT_EQ(jpn, c.jpn) << c.year;
        EXPECT_EQ(eng, c.eng) << c.year;
    }
}

TEST(WorldTexts, CenturyTexts) {
    struct Case {
        int32_t year;
        const char* jpn;
        const char* eng;
    };
    // The century is the year without its sign, divided by 100 and rounded down, plus one: -450
    // gives 4 + 1 = 5, -99 gives 1 and -100 already gives 2. Years -99 to 99 therefore all fall in
    // a first century, told apart by the era alone. The English texts end in a space.
    const Case cases[] = {
        {-500, "紀元前6世紀", "6th century BC "},
        {-450, "紀元前5世紀", "5th century BC "},
        {-100, "紀元前2世紀", "2nd century BC "},
        {-99, "紀元前1世紀", "1st century BC "},
        {-1, "紀元前1世紀", "1st century BC "},
        {0, "1世紀", "1st century "},
        {1, "1世紀", "1st century "},
        {99, "1世紀", "1st century "},
        {100, "2世紀", "2nd century "},
        {250, "3世紀", "3rd century "},
        {399, "4世紀", "4th century "},
        {450, "5世紀", "5th century "},
        {500, "6世紀", "6th century "},
        // Outside the table the English ordinal runs out but the shape holds.
        {700, "8世紀", "century "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCenturyString(c.year, true), c.jpn) << c.year;
        EXPECT_EQ(GetCenturyString(c.year, false), c.eng) << c.year;
    }
}

TEST(WorldTexts, GameLevelNoneStandsForTheCurrentLevel) {
    auto level = [](GAME_LEVEL lv, GAME_LEVEL current) {
        return std::pair{GetGameLevelText(lv, current, true), GetGameLevelText(lv, current, false)};
    };
    struct Case {
        GAME_LEVEL level;
        GAME_LEVEL current;
        const char* jpn;
        const char* eng;
    };
    // A real level wins over the current one, and NONE falls back to the current one. The last two
    // cases put a value outside the enumeration on either side, 7 as the level and -2 as the
    // current level, and both must end in question marks.
    const Case cases[] = {
        {GAME_LEVEL::EASY, GAME_LEVEL::HARD, "初級", "EASY"},
        {GAME_LEVEL::NORMAL, GAME_LEVEL::EASY, "中級", "NORMAL"},
        {GAME_LEVEL::HARD, GAME_LEVEL::NORMAL, "上級", "HARD"},
        {GAME_LEVEL::NONE, GAME_LEVEL::HARD, "上級", "HARD"},
        {GAME_LEVEL::NONE, GAME_LEVEL::EASY, "初級", "EASY"},
        // No level chosen yet: must answer, not ask itself again.
        {GAME_LEVEL::NONE, GAME_LEVEL::NONE, "???", "???"},
        {static_cast<GAME_LEVEL>(7), GAME_LEVEL::NORMAL, "???", "???"},
        {GAME_LEVEL::NONE, static_cast<GAME_LEVEL>(-2), "???", "???"},
    };
    for (const auto& c : cases) {
        const auto [jpn, eng] = level(c.level, c.current);
        EXPECT_EQ(jpn, c.jpn) << ToName(c.level) << " / " << ToName(c.current);
        EXPECT_EQ(eng, c.eng) << ToName(c.level) << " / " << ToName(c.current);
    }
}

TEST(WorldTexts, EnumerationNames) {
    // Values just past the end are tried beside real ones: title 8 follows the last title, 7, and
    // region 34 follows PERSIAN_PLATEAU, 33. Each kind of text has its own fallback: Not Found,
    // ERROR, NONE or question marks.
    ExpectTexts({
        {"title", BOTH([](bool j) { return GetTitleString(GOD_TITLE::EMPEROR_OF_EUROPE, j); }),
         "ヨーロッパ皇帝", "Emperor of Europe"},
        {"title", BOTH([](bool j) { return GetTitleString(GOD_TITLE::KING_OF_JAPAN, j); }),
         "大王（おおきみ）", "King of Japan"},
        {"title NONE", BOTH([](bool j) { return GetTitleString(GOD_TITLE::NONE, j); }), "Not Found",
         "Not Found"},
        {"title 8", BOTH([](bool j) { return GetTitleString(static_cast<GOD_TITLE>(8), j); }),
         "Not Found", "Not Found"},
        {"region NONE", BOTH([](bool j) { return GetRegionNameString(REGION::NONE, j); }), "無し",
         "NONE"},
        {"region", BOTH([](bool j) { return GetRegionNameString(REGION::CHINA, j); }), "中国大陸",
         "Mainland China"},
        {"region", BOTH([](bool j) { return GetRegionNameString(REGION::BANDO, j); }), "坂東",
         "East"},
        {"region 33", BOTH([](bool j) { return GetRegionNameString(REGION::PERSIAN_PLATEAU, j); }),
         "ペルシャ高原", "Persian Plateau"},
        {"region 34", BOTH([](bool j) { return GetRegionNameString(static_cast<REGION>(34), j); }),
         "エラー", "ERROR"},
        {"enhance", BOTH([](bool j) { return GetEnhanceCommandString(COMMAND::ENH_PARAMETER, j); }),
         "能力", "Parameter"},
        {"enhance", BOTH([](bool j) { return GetEnhanceCommandString(COMMAND::ENH_WPN_TRK, j); }),
         "技", "Trick"},
        {"enhance other", BOTH([](bool j) { return GetEnhanceCommandString(COMMAND::DEVELOP, j); }),
         "NONE", "NONE"},
        {"god label", BOTH([](bool j) { return GetGodLabelString(GOD::NORTHER_WEI, j); }), "北魏",
         "NORTHERN WEI"},
        {"god label", BOTH([](bool j) { return GetGodLabelString(GOD::ROMAN_EMP, j); }),
         "ロ｜マ帝国", "ROMAN EMP."},
        {"god label slot", BOTH([](bool j) { return GetGodLabelString(GOD::NEWGOD_2, j); }), "???",
         "???"},
        {"god label none", BOTH([](bool j) { return GetGodLabelString(GOD::NONE, j); }), "???",
         "???"},
    });
}

TEST(WorldTexts, ColumnNamesJoinTheirParts) {
    auto column = [](REGION l, REGION m, REGION s) {
        return std::pair{GetRegionNameString(l, m, s, true), GetRegionNameString(l, m, s, false)};
    };
    struct Case {
        REGION l, m, s;
        const char* jpn;
        const char* eng;
    };
    // Japanese runs from the large part to the small one, English from the small to the large. A
    // NONE part takes its joining word or comma with it, so Egypt alone is one bare name. WEST and
    // NORTH turn into adjectives in English, Western and Northern.
    const Case cases[] = {
        {REGION::EUROPE, REGION::IBERIA, REGION::WEST, "ヨーロッパのイベリア半島西部",
         "Western Iberia Peninsula, Europe"},
        {REGION::EGYPT, REGION::NONE, REGION::NONE, "エジプト", "Egypt"},
        {REGION::KOREA, REGION::NONE, REGION::NORTH, "朝鮮半島の北部", "Northern Korean Peninsula"},
        {REGION::NORTH_AFRICA, REGION::COAST, REGION::NONE, "北アフリカの沿岸部",
         "Coast, North Africa"},
    };
    for (const auto& c : cases) {
        const auto [jpn, eng] = column(c.l, c.m, c.s);
        EXPECT_EQ(jpn, c.jpn);
        EXPECT_EQ(eng, c.eng);
    }
}

}  // namespace
}  // namespace talvenor::game

namespace talvenor::game {

// The texts of enumeration values are looked up by member name in content/texts/world.json; a
// value without its entry would show the key ("world.region.EUROPE") instead of a name.
TEST(WorldTexts, EveryValueHasItsTextInBothLanguages) {
    // Texts of both languages go into one list, since the check at the end is the same for each.
    std::vector<std::string> shown;
    for (bool ja : {true, false}) {
        for (int32_t r = 0; r <= 33; ++r)
            shown.push_back(GetRegionNameString(static_cast<REGION>(r), ja));
        for (int32_t t = 1; t <= 7; ++t)
            shown.push_back(GetTitleString(static_cast<GOD_TITLE>(t), ja));
        // Created slots are in this range too; their label may be question marks, which passes,
        // because only a leaked key counts here.
        for (int32_t g = 0; g < kGodCount; ++g) {
            shown.push_back(GetGodLabelString(static_cast<GOD>(g), ja));
            shown.push_back(GetNewGameText(static_cast<GOD>(g), ja));
        }
        // The current level is NONE, so the text has to come from the level itself and not from
        // the fallback.
        for (GAME_LEVEL l : {GAME_LEVEL::EASY, GAME_LEVEL::NORMAL, GAME_LEVEL::HARD})
            shown.push_back(GetGameLevelText(l, GAME_LEVEL::NONE, ja));
        for (COMMAND c : {COMMAND::ENH_PARAMETER, COMMAND::ENH_WPN_OFN, COMMAND::ENH_WPN_DEF,
                          COMMAND::ENH_WPN_TRK})
            shown.push_back(GetEnhanceCommandString(c, ja));
        for (int32_t y : {-500, -1, 0, 1, 500}) {
            shown.push_back(GetYearString(y, ja));
            shown.push_back(GetCenturyString(y, ja));
        }
    }
    // The search covers the whole text and not just its start, so a key inside a longer sentence
    // is caught as well.
    for (const std::string& s : shown) EXPECT_EQ(s.find("world."), std::string::npos) << s;
}

}  // namespace talvenor::game
