// Every hint and every rules page, in both languages, laid out with the game's own font at the
// 540 x 960 canvas: titles on one line, texts within the paper they are printed on.
#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "game/mainscene/TutorialsBuilder.h"
#include "game/ui/HowToPlayController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/TutorialsController.h"
#include "game/world/ContentLoader.h"
#include "game/world/TextCatalog.h"
#include "tests/harness/Fakes.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

namespace tg = talvenor::game;
using engine::Node;
using engine::TextShape;

// The bool parameter picks the language: true runs the test in Japanese, false in English.
class HintPagesFit : public SdlRenderTest, public ::testing::WithParamInterface<bool> {
  protected:
    FakeDeviceInfo device;
    bool ja = false;

    void SetUp() override {
        SdlRenderTest::SetUp();
        ja = GetParam();
        device.language = ja ? "ja" : "en";
        // The runtime is handed a pointer to the fixture's own member, so the language has to be
        // set on the device before anything built later asks for it.
        runtime.Provide<engine::IDeviceInfo>(&device);
    }
    // A title on one line of its box's width; a text no taller than its box.
    ::testing::AssertionResult Fits(const Node* n, bool oneLine, const std::string& what) {
        // A missing node and a node whose shape is not a text both end up as a null pointer here,
        // so a renamed child fails the test with a message instead of crashing it.
        const auto* t = n ? n->ShapeAs<TextShape>() : nullptr;
        if (!t) return ::testing::AssertionFailure() << what << ": no text";
        if (t->text.empty()) return ::testing::AssertionFailure() << what << ": empty";
        // The box's width is the wrapping width, so a title that is too wide shows up as a second
        // line rather than as an overlong first one.
        const engine::TextMetrics m = layout->Measure(t->text, t->fontSize, t->box.x, t->bold);
        if (oneLine && m.lineCount != 1)
            return ::testing::AssertionFailure()
                   << what << " takes " << m.lineCount << " lines: " << t->text;
        // A box without a height fails as well, because it sets no limit the text could be held
        // to.
        if (!oneLine && (t->box.y <= 0 || m.height > t->box.y))
            return ::testing::AssertionFailure()
                   << what << " is " << m.height << " tall in a box of " << t->box.y << ": "
                   << t->text;
        return ::testing::AssertionSuccess();
    }
    // The longest welcome this language can show: the longest god name, two-digit counts, and
    // each assessment band.
    std::vector<std::string> LongestWelcomes() const {
        const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
        std::string name;
        // Names are compared by their measured width in the game's font, not by their number of
        // characters, since a short name with wide glyphs can take more room. On a tie the earlier
        // name stays.
        for (const auto& g : content.gods) {
            const std::string& n = ja ? g.nameJapanese : g.nameEnglish;
            if (layout->Measure(n, 21, 0).width > layout->Measure(name, 21, 0).width) name = n;
        }
        std::vector<std::string> out;
        // The ranks run from 1 up to 31, the same number as the count passed beside them, so both
        // ends of the range are covered.
        for (int32_t rank : {1, 2, 10, 17, 21, 22, 31})
            out.push_back(tg::WelcomeMessage(name, 31, rank, ja));
        return out;
    }
};

TEST_P(HintPagesFit, EveryHintHasBothLanguagesAndFitsItsDialog) {
    const auto hints = tg::HintTemplates();
    // One page for every hint the game has.
    EXPECT_EQ(hints.size(), tg::EnumTraits<tg::TUTORIAL>::entries.size() - 1);
    for (const auto& [t, tpl] : hints) {
        const std::string name = tg::ToName(t);
        SCOPED_TRACE(name);
        for (const char* part : {".title", ".message"}) {
            // The welcome's message is put together by WelcomeMessage with a name and numbers, so
            // no catalogue key is asked for; its fit is checked further down with the longest
            // variants.
            if (t == tg::TUTORIAL::WELCOME && std::string(part) == ".message") continue;
            const std::string key = "help.hint." + name + part;
            ASSERT_TRUE(tg::GameTexts().Has(key)) << key;
            EXPECT_FALSE(tg::GameTexts().Get(key).ja.empty());
            EXPECT_FALSE(tg::GameTexts().Get(key).en.empty());
        }
        Node* root = scene->Instantiate(tpl, Canvas());
        auto* hint = root ? root->GetBehaviour<tg::TutorialMsgBoxController>() : nullptr;
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(hint->mbc, nullptr);
        EXPECT_TRUE(Fits(hint->mbc->titleText, true, "title"));
        if (t == tg::TUTORIAL::WELCOME) {
            for (const std::string& m : LongestWelcomes()) {
                // One dialog serves all the variants: the new text replaces the last one before it
                // is measured.
                hint->mbc->SetMessageText(m);
                EXPECT_TRUE(Fits(hint->mbc->messageText, false, "welcome"));
            }
        } else {
            EXPECT_TRUE(Fits(hint->mbc->messageText, false, "message"));
        }
        // The dialog stands inside the canvas.
        const engine::Rect r = hint->mbc->msgBoxObj->WorldBounds();
        // The canvas is 960 high with its origin in the middle, so its edges lie at 480 and -480.
        // A dialog 600 tall centred at y = 100 reaches 400 and passes; centred at 200 it would
        // reach 500 and fail.
        EXPECT_LE(r.center.y + r.size.y / 2, 480.0f);
        EXPECT_GE(r.center.y - r.size.y / 2, -480.0f);
        scene->Destroy(root);
    }
}

TEST_P(HintPagesFit, EveryRulesPageFitsThePaper) {
    // The language is passed in directly here, unlike the hints, which are instantiated from
    // templates without it.
    tg::HowToPlayController* how = tg::BuildHowToPlay(*scene, Canvas(), ja);
    ASSERT_NE(how, nullptr);
    for (int i = 0; i < tg::HowToPlayController::kTopicCount; ++i) {
        SCOPED_TRACE(i);
        const Node* page = how->pages[static_cast<size_t>(i)];
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Fits(page->FindChild("Title"), true, "page title"));
        EXPECT_TRUE(Fits(page->FindChild("Text"), false, "page text"));
        // The topic buttons share the pages' index, so a topic's button and its page are checked
        // in the same pass.
        const Node* button = how->topicButtons[static_cast<size_t>(i)]->node();
        EXPECT_TRUE(Fits(button->FindChild("Label"), true, "topic button"));
    }
    EXPECT_TRUE(Fits(how->mbc->titleText, true, "title"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HintPagesFit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace talvenor::testing
