// The texts a player reads live in content/texts, not in game code: no string literal under
// game/ holds Japanese outside comments and log lines, except in the files listed below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Hiragana, katakana, CJK ideographs and full-width forms, as UTF-8: every one of them starts
// with the lead byte 0xE3 (U+3000..U+3FFF), 0xE4..0xE9 (U+4000..U+9FFF) or 0xEF (U+F000..).
bool HasJapanese(const std::string& s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c >= 0xE3 && c <= 0xE9) || c == 0xEF) return true;
    }
    return false;
}

struct Literal {
    int line;
    std::string text;
};

// The string literals of C++ source with Japanese in them that are neither in a comment nor
// inside the parentheses of a Log:: call.
std::vector<Literal> ShownJapaneseLiterals(const std::string& src) {
    std::vector<Literal> found;
    int line = 1;
    int depth = 0;
    std::vector<int> logOpenedAt;  // the depth each open Log:: call began at
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
            --i;
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            for (size_t k = i; k < std::min(end, src.size()); ++k)
                if (src[k] == '\n') ++line;
            i = end == std::string::npos ? src.size() : end + 1;
        } else if (c == '\'') {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (c == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\') text += src[i++];
                text += src[i];
            }
            if (logOpenedAt.empty() && HasJapanese(text)) found.push_back({line, text});
        } else if (src.compare(i, 5, "Log::") == 0) {
            const size_t open = src.find('(', i);
            if (open != std::string::npos) {
                for (size_t k = i; k < open; ++k)
                    if (src[k] == '\n') ++line;
                i = open;
                ++depth;
                logOpenedAt.push_back(depth);
            }
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (!logOpenedAt.empty() && logOpenedAt.back() == depth) logOpenedAt.pop_back();
            --depth;
        }
    }
    return found;
}

// The few Japanese literals that stay in code, each with the reason. A sentence whose two
// languages name different things (the Japanese names a god the English leaves out, or the
// other way round) cannot be one catalogue entry, since both languages of an entry fill in the
// same placeholders; the battle log's markers are markup, not words.
struct Kept {
    const char* file;
    const char* literal;  // as written in the source, escapes included
};
const Kept kKeptInCode[] = {
    // Invaded, the Japanese line names only the invader; the English names both gods.
    {"game/battle/BattleController.cpp", "が攻め込んできた！\\n"},
    // The Japanese result names only the enemy; the English names the player's god too.
    {"game/battle/BattleControllerEnd.cpp", "を倒しました！\\n"},
    {"game/battle/BattleControllerEnd.cpp", "に倒されました・・・\\n"},
    // The English field notice does not name the enemy.
    {"game/mainscene/PlayableSceneBuilder.cpp", "の点滅領域に領土戦を挑みます"},
    {"game/mainscene/PlayableSceneBuilder.cpp", "の点滅領域に年代戦を挑みます"},
    // The battle log's markup: the marks that stand for the effects of a line as it prints.
    {"game/battle/BattleBottomMsgWindowController.cpp", "｜"},
    {"game/battle/BattleBottomMsgWindowController.cpp", "＊"},
    {"game/battle/BattleBottomMsgWindowController.cpp", "＾"},
    {"game/battle/BattleBottomMsgWindowController.cpp", "＠"},
    {"game/battle/BattleBottomMsgWindowController.cpp", "＃"},
    {"game/battle/BattleBottomMsgWindowController.cpp", "￥"},
};

bool IsKept(const std::string& file, const std::string& literal) {
    for (const Kept& k : kKeptInCode)
        if (file == k.file && literal == k.literal) return true;
    return false;
}

}  // namespace

TEST(TextLiterals, TheScanSeesShownTextsOnly) {
    struct Case {
        const char* src;
        int shown;
    };
    const Case cases[] = {
        {R"(SetText(t, "領土");)", 1},
        {"// \"領土\" in a comment\nint x;", 0},
        {"/* \"領土\"\n */ int x;", 0},
        {R"(Log::Info("強化終了！: " + std::to_string(n));)", 0},
        {"Log::Info(fmt::format(\"{}\",\n  f(\"領土\")));\nSetText(t, \"ハート\");", 1},
        {R"(SetText(t, "say \"金\"");)", 1},
        {R"(char q = '"'; SetText(t, "金"); Log::Error("金");)", 1},
        {R"(FixedText("mainscene.topBox.gold");)", 0},
        {R"(SetText(t, "Gold");)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(static_cast<int>(ShownJapaneseLiterals(c.src).size()), c.shown);
    }
}

TEST(TextLiterals, GameCodeHoldsNoShownJapaneseButTheKeptLiterals) {
    const fs::path root(TALVENOR_SOURCE_DIR);
    std::set<std::string> seenKept;
    for (const auto& e : fs::recursive_directory_iterator(root / "game")) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string src{std::istreambuf_iterator<char>(in), {}};
        const std::string rel = fs::relative(e.path(), root).generic_string();
        for (const Literal& l : ShownJapaneseLiterals(src)) {
            if (IsKept(rel, l.text)) {
                seenKept.insert(rel + "|" + l.text);
                continue;
            }
            ADD_FAILURE() << rel << ":" << l.line << ": \"" << l.text
                          << "\" belongs in content/texts (FixedText / FormatText)";
        }
    }
    // A kept literal that is gone leaves the list, so the list only shrinks.
    for (const Kept& k : kKeptInCode)
        EXPECT_TRUE(seenKept.count(std::string(k.file) + "|" + k.literal))
            << k.file << " no longer holds \"" << k.literal << "\": take it off the list";
}
