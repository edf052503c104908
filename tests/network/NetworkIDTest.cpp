/*
 * Checks the ten-character network ID: six symbols that encode the issue time, then four random
 * digits. The symbol table is tested first, then whole IDs built from a given time and a scripted
 * random number, and last the display and validity rules. No clock or real randomness is involved,
 * so every expected ID is exact.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "game/network/NetworkID.h"

namespace {

using talvenor::engine::LocalDateTime;
using talvenor::engine::ScriptedRandom;
using talvenor::game::NetworkID;

// The set drops duplicates, so a size of 61 proves the symbols distinct. '0' is left out along
// with 'O', and every index must survive encoding and decoding.
TEST(NetworkIDTest, TheAlphabetHasSixtyOneDistinctSymbolsWithHashAndWithoutCapitalO) {
    const std::set<char> symbols(NetworkID::kAlphabet.begin(), NetworkID::kAlphabet.end());
    EXPECT_EQ(symbols.size(), 61u);
    EXPECT_TRUE(symbols.count('#'));
    EXPECT_FALSE(symbols.count('O'));
    EXPECT_FALSE(symbols.count('0'));
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(NetworkID::GetIntFromString(NetworkID::GetStringFromInt(i)), i);
}

TEST(NetworkIDTest, ValuesOutsideTheTableEncodeAsStarAndUnknownSymbolsDecodeAsMinusOne) {
    for (int v : {-1, 61, 1000, -2000}) EXPECT_EQ(NetworkID::GetStringFromInt(v), "*") << v;
    for (const char* s : {"*", "O", "0", "", "ab", "/"})
        EXPECT_EQ(NetworkID::GetIntFromString(s), -1) << s;
}

// The year is stored as its distance from 2000, so 2019 becomes symbol 19. The time string does
// not pad its numbers.
TEST(NetworkIDTest, AnIdIssuedOnTheFifthOfMarch2019ReadsBackItsIssueTime) {
    ScriptedRandom random;
    random.PushInt(4321);
    const std::string id = NetworkID::Calculate({2019, 3, 5, 14, 7, 9}, random);
    ASSERT_EQ(id.size(), 10u);
    EXPECT_EQ(id.substr(0, 6), NetworkID::GetStringFromInt(19) + NetworkID::GetStringFromInt(3) +
                                   NetworkID::GetStringFromInt(5) +
                                   NetworkID::GetStringFromInt(14) +
                                   NetworkID::GetStringFromInt(7) + NetworkID::GetStringFromInt(9));
    EXPECT_EQ(id.substr(6), "4321");
    EXPECT_EQ(NetworkID::GetTimeString(id), "2019/3/5 @14:7:9");
    EXPECT_TRUE(NetworkID::IsWellFormed(id));
}

// Year 1 gives 1 - 2000 = -1999, which is outside the table and becomes "*". That decodes to -1,
// and 2000 - 1 reads as 1999.
TEST(NetworkIDTest, AClockThatWasNeverSetGivesAStarInFrontAndA1999Year) {
    ScriptedRandom random;
    random.PushInt(1000);
    const std::string id = NetworkID::Calculate({1, 1, 1, 0, 0, 0}, random);
    EXPECT_EQ(id.substr(0, 1), "*");
    EXPECT_FALSE(NetworkID::IsWellFormed(id));
    EXPECT_EQ(NetworkID::GetTimeString(id).substr(0, 5), "1999/");
    EXPECT_EQ(NetworkID::GetTimeString("**********"), "1999/-1/-1 @-1:-1:-1");
}

// 2060 is the last year that fits, as its symbol has index 60.
TEST(NetworkIDTest, TheRandomPartIsDrawnFrom1000To9998) {
    ScriptedRandom random;
    random.PushInt(1000);
    random.PushInt(9998);
    EXPECT_EQ(NetworkID::Calculate({2030, 1, 1, 0, 0, 0}, random).substr(6), "1000");
    EXPECT_EQ(NetworkID::Calculate({2060, 12, 31, 23, 59, 59}, random).substr(6), "9998");
}

// An empty ID gets no "Your Network ID" prefix, even when one is asked for.
TEST(NetworkIDTest, DisplayForms) {
    EXPECT_EQ(NetworkID::DisplayForm(""), "not obtained");
    EXPECT_EQ(NetworkID::DisplayForm("", true, false), "not obtained");
    EXPECT_EQ(NetworkID::DisplayForm("jc5e8a1234"), "jc5e8-a1234");
    EXPECT_EQ(NetworkID::DisplayForm("jc5e8a1234", true, false), "Your Network ID: jc5e8-a1234");
    EXPECT_EQ(NetworkID::DisplayForm("jc5e8a1234", true, true),
              "あなたのネットワークID： jc5e8-a1234");
}

TEST(NetworkIDTest, OnlyWellFormedIdsMayNameAFile) {
    struct Case {
        const char* id;
        bool ok;
    };
    // The last four characters must be digits, so "jc5e8a12a4" fails although 'a' is a valid
    // symbol elsewhere. Slashes, dots and percent signs would alter a path or URL.
    const Case cases[] = {
        {"jc5e8a1234", true},  {"#Z#Z#Z0000", true},  {"jc5e8a123", false},  {"jc5e8a12345", false},
        {"jc5e8/1234", false}, {"../../1234", false}, {"jc5e8%2f12", false}, {"jc5e8 1234", false},
        {"*c5e8a1234", false}, {"jc5e8a12a4", false}, {"Oc5e8a1234", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NetworkID::IsWellFormed(c.id), c.ok) << c.id;
}

}  // namespace
