// The parameter names every screen shows are the glossary's, in both languages: the term or one
// of the short forms the glossary in docs/content.md allows for that term.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/items/EnhanceAmountFrameController.h"
#include "game/items/EnhanceMsgBoxController.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodsListScrollController.h"
#include "game/mainscene/TopParameterBoxController.h"
#include "tests/battlescreen/BattleScreenFixture.h"

namespace mainscene {
namespace {

namespace fs = std::filesystem;

// The names one term may go by, split by language. Sets are used because the same form may stand
// in several cells of a row, and it then counts once.
struct Forms {
    std::set<std::string> ja, en;
};
using Glossary = std::map<std::string, Forms>;

// Tells Latin forms from Japanese ones by their bytes: each byte of a kana or kanji in UTF-8 is
// 0x80 or above. The loop variable must be unsigned, since a signed char would hold such bytes as
// negative numbers and the comparison would never be true.
bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// The rows of the table under "### Glossary": | `key` | term | `ja` | `en` | short | kept |.
Glossary ReadGlossary() {
    // If the file cannot be opened, the first getline fails and the result is an empty glossary,
    // which the lookups in the tests then report as missing rows.
    std::ifstream in(fs::path(TALVENOR_SOURCE_DIR) / "docs" / "content.md");
    std::string line;
    bool inSection = false;
    Glossary g;
    static const std::regex kQuoted("`([^`]+)`");
    while (std::getline(in, line)) {
        // Only another "### " heading ends the section; lines under headings of other levels leave
        // the flag as it is.
        if (line.rfind("### ", 0) == 0) inSection = line == "### Glossary";
        // Data rows begin with a quoted key, so the table's heading and its line of dashes drop
        // out here.
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        size_t at = 1;
        // Starting at 1 skips the leading bar, and each later bar closes a cell: "| `a` | b |"
        // gives " `a` " and " b ". Text after the last bar is dropped.
        for (size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
            cells.push_back(line.substr(at, bar - at));
        // Cells up to index 5 are read below, so a shorter row must not get past this point.
        if (cells.size() < 6) continue;
        auto quoted = [](const std::string& cell) {
            std::vector<std::string> out;
            for (auto it = std::sregex_iterator(cell.begin(), cell.end(), kQuoted);
                 it != std::sregex_iterator(); ++it)
                out.push_back((*it)[1].str());
            return out;
        };
        const std::vector<std::string> key = quoted(cells[0]);
        if (key.size() != 1) continue;
        // Two rows with the same key add their forms to one entry instead of replacing each other.
        Forms& f = g[key[0]];
        for (const std::string& t : quoted(cells[2])) f.ja.insert(t);
        for (const std::string& t : quoted(cells[3])) f.en.insert(t);
        // The last two cells mix both languages, so each form is sorted by its letters. A form
        // made of ASCII alone therefore counts as English.
        for (size_t c = 4; c < 6; ++c)
            for (const std::string& t : quoted(cells[c])) (IsAscii(t) ? f.en : f.ja).insert(t);
    }
    return g;
}

// A label without what a screen adds to the name: a title bonus " (+5)", a maximum "（最大999）"
// or " (Max 999)".
std::string NameOf(std::string text) {
    // Anchored at the end of the text, so brackets inside a name stay. "Intellect (+1)" becomes
    // "Intellect", and a label with no such ending comes back unchanged.
    static const std::regex kDecoration(R"re(\s*(\(\+\d+\)|（最大\d*）|\(Max ?\d*\))\s*$)re");
    return std::regex_replace(text, kDecoration, "");
}

// Runs the screen test once per language; the parameter is true for Japanese. Mismatches are
// gathered in a list while the screens are walked through, so one wrong label does not hide the
// next.
class GlossaryTest : public BattleScreenFixture, public ::testing::WithParamInterface<bool> {
  protected:
    // gtest constructs the fixture before it calls SetUp, so the language is chosen before any
    // work done there.
    GlossaryTest() { japanese = GetParam(); }

    const Glossary glossary = ReadGlossary();
    std::vector<std::string> failures;

    // A null node or one that is not text gives a placeholder, which matches no parameter name and
    // so ends up as a reported mismatch rather than a crash.
    std::string Text(const Node* n) const {
        const auto* t = n ? n->ShapeAs<talvenor::engine::TextShape>() : nullptr;
        return t ? t->text : "<no text>";
    }
    void Expect(const std::string& where, const std::string& term, const Node* label) {
        Expect(where, term, Text(label));
    }
    // Looks the term up, takes the forms of the language under test and compares the label without
    // its decoration. A term with no row is recorded as a failure too, so a mistyped key cannot
    // pass unnoticed.
    void Expect(const std::string& where, const std::string& term, const std::string& text) {
        auto it = glossary.find(term);
        if (it == glossary.end()) {
            failures.push_back("the glossary has no row " + term);
            return;
        }
        const std::set<std::string>& allowed = japanese ? it->second.ja : it->second.en;
        const std::string name = NameOf(text);
        if (!allowed.count(name)) failures.push_back(where + ": \"" + name + "\" for " + term);
    }
    template <typename T>
    T* Find() const {
        return h.runtime.activeScene()->FindBehaviour<T>();
    }
};

// Checks the parser and the table before any screen is involved: a row that was skipped or put
// under the wrong language shows here by its key.
TEST(GlossaryTable, HoldsEveryParameterInBothLanguages) {
    const Glossary g = ReadGlossary();
    for (const char* key : {"territorialOffense", "chronicalOffense", "intellect", "speed", "heart",
                            "gold", "stone", "economy", "region", "sword", "game", "god"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(g.count(key));
        EXPECT_FALSE(g.at(key).ja.empty());
        EXPECT_FALSE(g.at(key).en.empty());
    }
    // Two known forms, one for each language, show that the quoted text itself arrives in the
    // right set and not just some entry.
    EXPECT_TRUE(g.at("speed").ja.count("スピード"));
    EXPECT_TRUE(g.at("territorialOffense").en.count("T.Bat."));
}

// The game's name, wherever a player can read it: the texts, the art (the logo) and the code.
TEST(GlossaryTable, TheGameHasOneSpellingInEachLanguage) {
    // Copied by value because the glossary is a temporary: a reference into it would dangle after
    // this statement.
    const Forms name = ReadGlossary().at("game");
    // The scan below compares with a single spelling, so a second form in any of the row's cells
    // must stop the test here.
    ASSERT_EQ(name.ja.size(), 1u);
    ASSERT_EQ(name.en.size(), 1u);
    const std::string ja = *name.ja.begin(), en = *name.en.begin();
    // Any spelling starts like one of these; in English, "Talv" in any case.
    const char* const japaneseStarts[] = {"タルヴ", "タルベ", "タルバ"};
    // Takes the whole run of letters from "talv" on, so an identifier is judged as one word.
    static const std::regex kEnglish("[Tt][Aa][Ll][Vv][A-Za-z]*");
    std::vector<std::string> wrong;
    for (const char* folder : {"content", "game", "app"}) {
        for (const auto& e :
             fs::recursive_directory_iterator(fs::path(TALVENOR_SOURCE_DIR) / folder)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            // The whole file is read as raw bytes, so pictures and other binary files are searched
            // in the same way as source and text.
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            for (const char* start : japaneseStarts)
                for (size_t at = text.find(start); at != std::string::npos;
                     at = text.find(start, at + 1)) {
                    const bool same = text.compare(at, ja.size(), ja) == 0;
                    // A kana is three bytes in UTF-8, so this is the one character after the name.
                    // A long mark or ル there makes a longer, different spelling, even though the
                    // name itself matched.
                    const std::string after = text.substr(at + ja.size(), 3);
                    if (!same || after == "ー" || after == "ル")
                        wrong.push_back(e.path().string() + ": " + text.substr(at, 24));
                }
            for (auto it = std::sregex_iterator(text.begin(), text.end(), kEnglish);
                 it != std::sregex_iterator(); ++it) {
                std::string word = it->str();
                for (char& c : word) c = static_cast<char>(std::tolower(c));
                std::string lower = en;
                for (char& c : lower) c = static_cast<char>(std::tolower(c));
                // Only the start has to agree, in any case of letters: a longer identifier that
                // begins with the name passes, one that departs from it earlier is listed.
                if (word.rfind(lower, 0) != 0)
                    wrong.push_back(e.path().string() + ": " + it->str());
            }
        }
    }
    for (const std::string& w : wrong) ADD_FAILURE() << "the game's name spelt " << w;
}

// Walks through the screens in one scene, closing each dialog and letting it settle before the
// next opens. The label arrays follow the order of fourParameters, so index i must mean the same
// parameter in each of them.
TEST_P(GlossaryTest, EveryScreenNamesTheParametersByTheGlossary) {
    const char* const fourParameters[] = {"territorialOffense", "chronicalOffense", "intellect",
                                          "speed"};

    // The main screen's top box: gold, stones, economy, region, heart, then the parameters.
    Node* top = msc->topParameterBoxCtr->node();
    const char* topConcepts[] = {"gold",
                                 "stone",
                                 "economy",
                                 "region",
                                 "heart",
                                 fourParameters[0],
                                 fourParameters[1],
                                 fourParameters[2],
                                 fourParameters[3],
                                 "sword"};
    for (int i = 0; i < 10; ++i)
        if (std::string(topConcepts[i]) != "sword")  // the box counts swords: "Swords"
            Expect("top box", topConcepts[i], top->FindChild("Label" + std::to_string(i)));

    // The list of gods, both views of its headings.
    auto* list = Find<tg::GodsListScrollController>();
    list->Open();
    Settle();
    // Both views write into the same four heading nodes, so each view is chosen explicitly and
    // checked before the other replaces its texts.
    list->ShowNationalParameters();
    Node* cols[] = {list->topTextCol1, list->topTextCol2, list->topTextCol3, list->topTextCol4};
    const char* national[] = {"region", "heart", "economy", "gold"};
    for (int i = 0; i < 4; ++i) Expect("list of gods", national[i], cols[i]);
    list->ShowAbilityParameters();
    for (int i = 0; i < 4; ++i) Expect("list of gods", fourParameters[i], cols[i]);
    list->Close();
    Settle();

    // The god box of the player's god, with its title bonus if any.
    auto* box = Find<tg::GodDataBoxController>();
    box->Open(p);
    Settle();
    for (int i = 0; i < 4; ++i) Expect("god box", fourParameters[i], box->parameterLabelTexts[i]);
    box->Close();
    Settle();

    // The parameter enhancement dialog's four frames.
    auto* enhance = Find<tg::EnhanceMsgBoxController>();
    enhance->Open();
    Settle();
    tg::EnhanceAmountFrameController* frames[] = {enhance->eafCtrTerrOfn, enhance->eafCtrChrnOfn,
                                                  enhance->eafCtrInt, enhance->eafCtrSpeed};
    for (int i = 0; i < 4; ++i) Expect("enhancement", fourParameters[i], frames[i]->textTitle);
    enhance->Close();
    Settle();

    // The new game's parameter roulette.
    const char* roulette[] = {"select.param.terrOff", "select.param.chrOff",
                              "select.param.intellect", "select.param.speed"};
    // These names are taken straight from the content texts, without opening the new game's
    // screen.
    for (int i = 0; i < 4; ++i)
        Expect("parameter roulette", fourParameters[i], Content().Text(roulette[i], japanese));

    // The battle screen's top box; its offense row is the parameter of the battle's kind.
    ASSERT_TRUE(StartPlayerBattle());
    Node* battleBox = h.Find("BattleTopBox");
    ASSERT_NE(battleBox, nullptr);
    Expect("battle screen", "region", battleBox->FindChild("LabelRegion"));
    Expect("battle screen", "heart", battleBox->FindChild("LabelHeart"));
    Expect("battle screen", bc->chronicalBattle ? "chronicalOffense" : "territorialOffense",
           battleBox->FindChild("LabelOffense"));
    Expect("battle screen", "intellect", battleBox->FindChild("LabelIntellect"));
    Expect("battle screen", "speed", battleBox->FindChild("LabelSpeed"));

    for (const std::string& f : failures) ADD_FAILURE() << f;
}

// Names the two runs by language, so a failure shows at once which texts are meant.
INSTANTIATE_TEST_SUITE_P(BothLanguages, GlossaryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace mainscene
