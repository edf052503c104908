#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>

#include "game/world/ContentLoader.h"
#include "game/world/TextCatalog.h"

namespace fs = std::filesystem;
using namespace talvenor::game;

namespace {

const fs::path kTexts = fs::path(TALVENOR_CONTENT_DIR) / kTextsFolderName;

// The texts as the code held them before they moved to content/texts, byte for byte.
struct OldLiteral {
    const char* key;
    const char* ja;
    const char* en;
};
const OldLiteral kOldLiterals[] = {
    {"ui.bgm.title", "BGM変更", "Change BGM"},
    {"ui.bgm.westEurope", "西ヨーロッパ", "West Europe"},
    {"ui.bgm.eastEurope", "東ヨーロッパ", "East Europe"},
    {"ui.bgm.persia", "ペルシャ", "Persia"},
    {"ui.bgm.india", "インド", "India"},
    {"ui.bgm.china", "中国", "China"},
    {"ui.bgm.korea", "朝鮮", "Korea"},
    {"ui.bgm.japan", "日本", "Japan"},
    {"ui.bgm.none", "なし", "Silence"},
    {"items.enhanceMenu.title", "強化", "ENHANCE"},
    {"items.enhanceMenu.message", "金と強化石を使って強化します", "Spend gold and stones"},
    {"items.enhanceMenu.parameters", "能力を強化", "Enhance Parameters"},
    {"items.enhanceMenu.sword", "霊剣を強化", "Enhance a Sword"},
    {"items.enhanceMenu.close", "閉じる", "Close"},
    {"battle.seizure.title", "奪取", "Seizure"},
    {"battle.seizure.intro", "{0}の持っていた以下を奪いました。\n", "Taken below from {0}.\n"},
    {"battle.seizure.gold", "・金：{0}\n", "・Gold: {0}\n"},
    {"battle.seizure.stone", "・強化石：{0}\n", "・Enhancement Stone: {0}\n"},
    {"battle.seizure.sword", "・霊剣：{0}\n", "・Sword: {0}\n"},
    {"battle.seizure.economy", "・経済力：{0}\n", "・Economy: {0}\n"},
    {"battle.backToBefore.fromAutoSave",
     "戦闘をやめて、戦闘前の状態に戻りますか？\n（最後の自動保存から再開します）",
     "Stop the battle and go back to before it?\n(The game resumes from the last automatic save.)"},
    {"battle.backToBefore.regionsBack",
     "戦闘をやめて、戦闘前の状態に戻りますか？\n（この戦闘で動いた領域は元に戻ります）",
     "Stop the battle and go back to before it?\n(Any region moved in this battle goes back.)"},
    {"mainscene.godDead.title", "消滅", "DISAPPEARANCE"},
    {"mainscene.godDead.message", "{0}は全ての支配領域を失い、歴史からその名を消しました・・・",
     "{0} has lost all its region and vanished from history..."},
    {"mainscene.battleType.title", "戦闘の種類", "BATTLE TYPE"},
    {"mainscene.battleType.territorial", "領土戦（列を奪う）", "Territorial Battle"},
    {"mainscene.battleType.chronical", "年代戦（年代を奪う）", "Chronical Battle"},
    {"mainscene.battleType.cancel", "やめる", "Cancel"},
    {"ui.close", "閉じる", "Close"},
    {"ui.cancel", "キャンセル", "Cancel"},
    {"network.idHeader", "あなたのネットワークID： {0}", "Your Network ID: {0}"},
    {"battle.turn", "\n{0}のターン！\n", "{0}'s turn!\n"},
    {"battle.equip", "{0}は霊剣「{1}」を装備した。\n", "{0} equipped the sword '{1}'.\n"},
    {"battle.title.chronical", "年代戦", "Chronical Battle"},
    {"battle.title.territorial", "領土戦", "Territorial Battle"},
    {"battlescreen.yourTurn", "あなたのターン", "Your turn"},
    {"battlescreen.waiting", "ゲージがたまるまで待機中…", "Waiting for your gauge..."},
    {"flow.chooser.level", "＜レベル：{0}＞", "<Lv. {0}>"},
    {"flow.newGamePlus.title", "強くてニューゲーム", "New Game+"},
    {"flow.setParameters.message",
     "{0}で新たにゲームを始めます。\n下の枠内をタップして能力を決めて下さい。",
     "Starting a new game with {0}.\nTap inside the frame below to fix the parameters"},
    {"items.finding.gold", "ゴールド", "Gold"},
    {"items.finding.stone", "強化石", "Enhancement Stone"},
    {"persistence.savedAt", "{0}年{1}月{2}日 {3}:{4}{5}", "{1}/{2}/{0} {3}:{4} {5}"},
    {"persistence.clock.am", "午前", "AM"},
    {"persistence.clock.pm", "午後", "PM"},
    {"persistence.played", "{0}時間{1}分", "{0} hr.  {1} min."},
    {"scenes.resume", "前回のゲームを再開する", "Resume Last Game"},
    {"scenes.resume.god", "\n（{0}）", "\n({0})"},
    {"mainscene.message.chooseCommand", "コマンドを選択して下さい", "Choose the next command"},
    {"mainscene.message.chooseBlank", "入植する歴史的空白を選んで下さい",
     "Choose the historical blank to colonize."},
    {"mainscene.message.chooseEnemy", "攻め込む国神を選んで下さい",
     "Choose the country to invade."},
};

class TempDir {
  public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("talvenor-texts-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

TEST(FixedTexts, MovedTextsAreByteIdenticalToTheOldLiterals) {
    const TextCatalog catalog = LoadTextCatalog(kTexts);
    for (const OldLiteral& old : kOldLiterals) {
        SCOPED_TRACE(old.key);
        ASSERT_TRUE(catalog.Has(old.key));
        EXPECT_EQ(catalog.Get(old.key).ja, old.ja);
        EXPECT_EQ(catalog.Get(old.key).en, old.en);
    }
}

// A key the code names but no content file holds would show the key on screen.
TEST(FixedTexts, EveryKeyTheGameNamesIsInTheCatalogue) {
    const TextCatalog catalog = LoadTextCatalog(kTexts);
    static const std::regex kUse(R"re((?:FixedText|FormatTexts?)\(\s*"([^"]+)")re");
    std::set<std::string> missing;
    int uses = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TALVENOR_SOURCE_DIR) / "game")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kUse);
             it != std::sregex_iterator(); ++it) {
            ++uses;
            if (!catalog.Has((*it)[1].str()))
                missing.insert(e.path().filename().string() + ": " + (*it)[1].str());
        }
    }
    EXPECT_GT(uses, 0);
    for (const auto& m : missing) ADD_FAILURE() << "no text for " << m;
}

TEST(FixedTexts, PlaceholdersAreFilledInEachLanguage) {
    TempDir dir;
    dir.Write("demo.json", R"({"seized": {"ja": "{0}の持っていた{1}", "en": "{1} of {0}"},
                               "brace": {"ja": "{{霊剣}}", "en": "{{sword}}"}})");
    InstallGameTexts(LoadTextCatalog(dir.path()));
    EXPECT_EQ(FormatText("demo.seized", true, "ローマ", "金"), "ローマの持っていた金");
    EXPECT_EQ(FormatText("demo.seized", false, "Rome", "gold"), "gold of Rome");
    EXPECT_EQ(FormatText("demo.brace", false), "{sword}");
    EXPECT_EQ(FixedText("demo.unknown").en, "demo.unknown");
    InstallGameTexts(LoadTextCatalog(kTexts));
}

TEST(FixedTexts, BrokenTextsFileNamesFileEntryAndProblem) {
    struct Case {
        const char* file;
        const char* text;
        const char* entryPart;
        const char* problemPart;
    };
    const Case cases[] = {
        {"demo.json", R"({"title": {"ja": "題"}})", "demo.title", "missing required field \"en\""},
        {"demo.json", R"({"title": {"ja": "題", "en": ""}})", "demo.title", "must not be empty"},
        {"demo.json", R"({"title": {"ja": "題", "en": "Title", "fr": "Titre"}})", "demo.title",
         "unknown field \"fr\""},
        {"demo.json", R"({"title": "Title"})", "demo.title", "expected an object"},
        {"demo.json", R"({"bad key": {"ja": "題", "en": "Title"}})", "demo.bad key",
         "letters, digits"},
        {"demo.json", R"({"a": {"ja": "{0}が", "en": "{1} did"}})", "demo.a", "same placeholders"},
        {"demo.json", R"({"a": {"ja": "{name}が", "en": "{name} did"}})", "demo.a",
         "a placeholder is {0}"},
        {"demo.json", R"({"a": {"ja": "}", "en": "x"}})", "demo.a", "a lone '}'"},
        {"demo.json", R"({"a": {"ja": "一", "en": "x"}, "a": {"ja": "二", "en": "y"}})", "",
         "appears twice"},
        {"demo.json", R"([1, 2])", "demo", "expected an object of texts"},
        {"demo.json", "{\"a\": {\"ja\": \"x\",\n \"en\": }}", ":2:", "JSON syntax error"},
        {"my-texts.json", R"({})", "my-texts", "named after its subsystem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        dir.Write(c.file, c.text);
        try {
            LoadTextCatalog(dir.path());
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            EXPECT_NE(what.find(c.entryPart), std::string::npos) << what;
            EXPECT_NE(what.find(c.problemPart), std::string::npos) << what;
        }
    }
    try {
        LoadTextCatalog("/nonexistent/texts");
        ADD_FAILURE() << "a missing folder was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/texts"), std::string::npos);
    }
}
