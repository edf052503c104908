/*
 * Checks the texts shown for a god, in English and Japanese: the title line with its years, the
 * wording of its territory, the short history, the running command and the name. Some tests call
 * GodChronicle's functions directly with tables of inputs. Others build a GodWorld, add rectangles
 * of territory and read the text through GodData, where the inJapanese flag of the world's gdc
 * picks the language at each call. Most checks compare whole strings, so even a changed space
 * fails them.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/gods/GodChronicle.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game {
namespace {

using testing::GodWorld;
using R = REGION_ID;

TEST(GodTitleLine, YearsWithUnknownEnds) {
    struct Case {
        int32_t from, to;
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        {-300, 57, "HAN（300 B.C.〜57 A.D.）", "漢（紀元前300年〜西暦57年）"},
        {-500, 499, "HAN（???〜499 A.D.）", "漢（???〜西暦499年）"},
        {-499, 500, "HAN（499 B.C.〜???）", "漢（紀元前499年〜???）"},
        {0, 0, "HAN（0〜0）", "漢（0年〜0年）"},
        // Nothing held: the empty-territory years would otherwise print as 5000 A.D. and 5000 B.C.
        {5000, -5000, "HAN（???〜???）", "漢（???〜???）"},
        {501, -501, "HAN（???〜???）", "漢（???〜???）"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GodChronicle::TitleLine("HAN", c.from, c.to, false), c.english);
        EXPECT_EQ(GodChronicle::TitleLine("漢", c.from, c.to, true), c.japanese);
    }
}

// Passing false drops the name but keeps the bracketed years.
TEST(GodTitleLine, AGodHoldingNoRectangleShowsUnknownYears) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN);
    gd->nameJapanese = "漢";
    EXPECT_EQ(gd->GetHistoryTitleText(true), "HAN（???〜???）");
    EXPECT_EQ(gd->GetHistoryTitleText(false), "（???〜???）");
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -206, 220);
    w.gdc->inJapanese = true;
    EXPECT_EQ(gd->GetHistoryTitleText(true), "漢（紀元前206年〜西暦220年）");
}

// Areas come out in a fixed order, not in that of the columns passed in: Egypt is first in the
// first case but last in its text. The number of columns picks the opening: here 1 to 4 give a
// regional power, 6 and 7 a great power, and the full set the largest empire.
TEST(GodTerritoryWording, AreasJoinedWithTheEndingForTheColumnCount) {
    struct Case {
        std::vector<R> columns;
        const char* english;
        const char* japanese;
    };
    std::vector<R> all;
    // The cast relies on the column IDs running without a gap from 1 to kRegionColumnCount.
    for (int32_t i = 1; i <= kRegionColumnCount; ++i) all.push_back(static_cast<R>(i));
    const Case cases[] = {
        {{R::EGYPT, R::GREECE, R::MACEDONIA, R::NORTH_AFRICA_COAST},
         "a regional power that ruled the Coast of North Africa, Balkan and Egypt.",
         "北アフリカの沿岸部からバルカン半島、エジプトに渡る領土を持つ地域大国であった"},
        {{R::IBERIA_WEST, R::IBERIA_EAST, R::FRANCE_SOUTH},
         "a regional power that ruled about half of Europe.",
         "ヨーロッパの半分近くに渡る領土を持つ地域大国であった"},
        {{R::ANATOLIA_WEST, R::SYRIA_NORTH, R::MESOPOTAMIA},
         "a regional power that ruled half of West Asia.",
         "西アジアの半分近くに渡る領土を持つ地域大国であった"},
        {{R::GREECE}, "a regional power that ruled .", "に渡る領土を持つ地域大国であった"},
        {{R::KOREA_NORTH},
         "a regional power that ruled north of Korean Peninsula.",
         "朝鮮半島の北部に渡る領土を持つ地域大国であった"},
        {{R::JAPAN_EAST, R::JAPAN_WEST},
         "a regional power that ruled the entire Japanese Islands.",
         "日本列島の全域に渡る領土を持つ地域大国であった"},
        {{R::NORTH_INDIA_WEST, R::NORTH_INDIA_EAST, R::CTR_INDIA_WEST, R::CTR_INDIA_EAST,
          R::EAST_INDIA_WEST, R::EAST_INDIA_EAST},
         "a great power that ruled the entire Indian Subcontinent.",
         "インド亜大陸全域に渡る地域を支配する大国であった。"},
        {{R::SOUTH_CHINA_WEST, R::SOUTH_CHINA_CTR, R::SOUTH_CHINA_EAST, R::NORTH_CHINA_WEST,
          R::NORTH_CHINA_CTR, R::NORTH_CHINA_EAST, R::MANCHURIA},
         "a great power that ruled the entire  Mainland China.",
         "中国大陸の全域に渡る地域を支配する大国であった。"},
        {all,
         "the largest empire in history that ruled the Coast of North Africa, the entire Europe, "
         "Balkan, Egypt, the entire West Asia, the entire Indian Subcontinent, the entire  "
         "Mainland "
         "China, the entire Korean Peninsula and the entire Japanese Islands.",
         "北アフリカの沿岸部からヨーロッパの全域、バルカン半島、エジプト、西アジアの全域、インド亜"
         "大陸全域、"
         "中国大陸の全域、朝鮮半島の全域、日本列島の全域に渡るユーラシア世界の統一を果たした、"
         "世界史上最大の帝国であった。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GodChronicle::RegionString(c.columns, false), c.english);
        EXPECT_EQ(GodChronicle::RegionString(c.columns, true), c.japanese);
    }
}

// Covers counts between those of the table above: nine columns make a great empire and seventeen a
// global power. The share of an area held is measured against that area's own size, so four
// columns can earn different words in two areas.
TEST(GodTerritoryWording, QuantifiersAndOpeningsByCount) {
    // Nine columns: Europe 4 of 6 ("most of"), China 4 of 7 ("half of"), one Korean column.
    const std::vector<R> nine{R::IBERIA_WEST,      R::ITALY_NORTH,      R::FRANCE_EAST,
                              R::ITALY_SOUTH,      R::SOUTH_CHINA_WEST, R::SOUTH_CHINA_CTR,
                              R::SOUTH_CHINA_EAST, R::NORTH_CHINA_WEST, R::KOREA_SOUTH};
    EXPECT_EQ(GodChronicle::RegionString(nine, false),
              "a great empire that ruled most of Europe, half of  Mainland China and south of "
              "Korean Peninsula.");
    EXPECT_EQ(GodChronicle::RegionString(nine, true),
              "ヨーロッパの大半から中国大陸の半分近く、朝鮮半島の南部に渡る広大な領土を有する大帝国"
              "であった。");
    std::vector<R> seventeen;
    for (int32_t i = 1; i <= 17; ++i) seventeen.push_back(static_cast<R>(i));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this phrase.
    EXPECT_EQ(GodChronicle::RegionString(seventeen, false).rfind("a global power that ruled ", 0),
              0u);
    EXPECT_NE(GodChronicle::RegionString(seventeen, true)
                  .find("に渡るユーラシア世界の半分以上を支配下に置く、世界帝国であった。"),
              std::string::npos);
    // Two Chinese columns and one West-Asian column.
    EXPECT_EQ(
        GodChronicle::RegionString({R::MANCHURIA, R::NORTH_CHINA_EAST, R::PERSIAN_PLATEAU}, false),
        "a regional power that ruled a part of West Asia and a part of  Mainland China.");
}

// Gives each test a fresh world with one god and the place names of two columns. Founding places
// are worded from these: Egypt has only regionL, while the Chinese column has all three levels and
// reads "Central North China, Mainland China", smallest part first.
class GodChronicleTest : public ::testing::Test {
  protected:
    GodChronicleTest() {
        gd = w.AddGod(GOD::PTOLEMAIC);
        gd->nameEnglish = "Ptolemaic Kingdom";
        gd->nameJapanese = "プトレマイオス朝";
        w.Column(R::EGYPT)->regionL = REGION::EGYPT;
        w.Column(R::NORTH_CHINA_CTR)->regionL = REGION::CHINA;
        w.Column(R::NORTH_CHINA_CTR)->regionM = REGION::NORTH_CHINA;
        w.Column(R::NORTH_CHINA_CTR)->regionS = REGION::CENTRAL;
    }
    GodWorld w;
    GodData* gd = nullptr;
};

// The founding comes from the earliest rectangle, Egypt from -300, and the end from the latest
// year held, -100. All four columns are held together only from -250 to -200, which puts the peak
// in the 3rd century BC.
TEST_F(GodChronicleTest, FoundingEndAndPeak) {
    w.AddRect(GOD::PTOLEMAIC, R::EGYPT, -300, -100);
    w.AddRect(GOD::PTOLEMAIC, R::GREECE, -290, -150);
    w.AddRect(GOD::PTOLEMAIC, R::MACEDONIA, -280, -150);
    w.AddRect(GOD::PTOLEMAIC, R::NORTH_AFRICA_COAST, -250, -200);
    EXPECT_EQ(gd->GetHistoryContentText(),
              "<Brief History of Ptolemaic Kingdom>\nPtolemaic Kingdom was founded in Egypt in 300 "
              "B.C. It existed until 100 B.C.\nIt was at its peak in the 3rd century BC , when it "
              "was a regional power that ruled the Coast of North Africa, Balkan and Egypt.");
    EXPECT_EQ(gd->originRegionID, R::EGYPT);
    w.gdc->inJapanese = true;
    EXPECT_EQ(gd->GetHistoryContentText(),
              "＜プトレマイオス朝略史＞\nプトレマイオス朝は、エジプトで紀元前300年に建国され、紀元"
              "前100年迄"
              "存在していた国家。\n紀元前3世紀に全盛期を迎え、北アフリカの沿岸部からバルカン半島、"
              "エジプトに渡る領土を持つ地域大国であった");
}

// A start at -500 and an end at 500 lie outside the printable years, so words for the era replace
// the numbers. Only year -99 is missing between the rectangles, yet that counts as a fall and a
// rebuilding. With a single column held, no peak sentence follows.
TEST_F(GodChronicleTest, AncientFoundingAGapAndASmallCountry) {
    engine::LogCapture log;
    // The fixture made this god as PTOLEMAIC, so it has to become HAN for the rectangles added
    // under HAN to count as its own.
    gd->god = GOD::HAN;
    gd->nameEnglish = "Han";
    gd->nameJapanese = "漢";
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -500, -100);
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -98, 500);
    EXPECT_EQ(gd->GetHistoryContentText(),
              "<Brief History of Han>\nHan was founded in Central North China, Mainland China in  "
              "ancient time. Its history was interruped for a while, but was rebuilt and existed "
              "after the midieval period. \n");
    EXPECT_TRUE(log.Contains("Small country!"));
    w.gdc->inJapanese = true;
    EXPECT_EQ(gd->GetHistoryContentText(),
              "＜漢略史＞\n漢は、中国大陸の華北中部で古代に建国され、途中で滅んだものの再興され、"
              "中世以降も存在していた国家。\n");
}

// One year is missing here too, but only the final year, 102, comes after it, so the history reads
// as unbroken and ends in 102 A.D.
TEST_F(GodChronicleTest, AGapInTheLastTwoYearsIsNoFall) {
    w.AddRect(GOD::PTOLEMAIC, R::EGYPT, -300, 100);
    w.AddRect(GOD::PTOLEMAIC, R::EGYPT, 102, 102);  // year 101 is missing
    EXPECT_EQ(gd->GetHistoryContentText(),
              "<Brief History of Ptolemaic Kingdom>\nPtolemaic Kingdom was founded in Egypt in 300 "
              "B.C. It existed until 102 A.D.\n");
}

// REST, NONE and DEAD give an empty string, so a caller has to expect a command without a text.
TEST(GodCommandText, NamesOfTheRunningCommand) {
    struct Case {
        COMMAND command;
        const char* japanese;
        const char* english;
    };
    const Case cases[] = {
        {COMMAND::DEVELOP, "開発中", "Developing"},
        {COMMAND::INCREASE_HEART, "ハート増強中", "Increasing Heart"},
        {COMMAND::SEARCH, "探索中", "Searching"},
        {COMMAND::COLONIZE, "入植中", "Colonizing"},
        {COMMAND::ENH_PARAMETER, "強化中", "Enhancing"},
        {COMMAND::ENH_WPN_TRK, "強化中", "Enhancing"},
        {COMMAND::AFTER_BATTLE, "戦後処理中", "Post Battle Processing"},
        {COMMAND::REST, "", ""},
        {COMMAND::NONE, "", ""},
        {COMMAND::DEAD, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GodChronicle::CommandInProgressText(c.command, true), c.japanese);
        EXPECT_EQ(GodChronicle::CommandInProgressText(c.command, false), c.english);
    }
}

TEST(GodNameText, FollowsTheLanguage) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::YAMATO);
    gd->nameEnglish = "Yamato";
    gd->nameJapanese = "ヤマト王権";
    EXPECT_EQ(gd->GetNameText(), "Yamato");
    w.gdc->inJapanese = true;
    EXPECT_EQ(gd->GetNameText(), "ヤマト王権");
}

}  // namespace
}  // namespace talvenor::game
