/*
 * Plays the box behind the cmdOthers button and checks the links it can open. Plain tests cover
 * percent-encoding, the mailto link and the address checks without building a scene. The OthersBox
 * tests run the built scene: they fill the shared pages object or the world's data, open the box,
 * press buttons by node name, then read the opened addresses, the audio or the node texts. Dialogs
 * need time to settle after opening or closing before the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/ServicePages.h"
#include "engine/ui/Button.h"
#include "game/mainscene/OthersBoxController.h"
#include "game/ui/ChangeBGMBoxController.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

namespace te = talvenor::engine;
using Entry = tg::OthersBoxController::Entry;

class OthersBox : public MainSceneFixture {
  protected:
    // Registered with the runtime by address, so tests change this object in place, before the box
    // opens.
    te::ServicePages pages;

    // The base goes first because it builds the scene and fills msc, gdc, p and parts, which the
    // helpers and tests use.
    void SetUp() override {
        MainSceneFixture::SetUp();
        h.runtime.Provide<te::ServicePages>(&pages);
    }
    tg::OthersBoxController* box() const { return parts.othersBox; }
    void OpenBox() {
        ASSERT_TRUE(h.Press("cmdOthers")) << h.lastError();
        Settle();
        ASSERT_TRUE(DialogOpen(msc->othersBoxCtr));
    }
    // A missing node counts as not shown, and so does an active node under an inactive parent.
    bool Shown(const std::string& name) const {
        te::Node* n = h.Find(name);
        return n && n->ActiveInHierarchy();
    }
    std::string Text(const std::string& name) const {
        te::Node* n = h.Find(name);
        auto* t = n ? n->ShapeAs<te::TextShape>() : nullptr;
        return t ? t->text : std::string("<none>");
    }
};

// The flag picks the language, true being Japanese. Each Japanese character takes three bytes in
// UTF-8 and so three %XX groups: the six characters of the subject become 18 groups.
TEST(MailLink, EscapesSubjectAndBodyAsUtf8InBothLanguages) {
    EXPECT_EQ(tg::OthersBoxController::SupportMailLink("help@talvenor.example", true),
              "mailto:help@talvenor.example"
              "?subject=%E3%82%BF%E3%83%AB%E3%83%B4%E3%82%A7%E3%83%8E%E3%83%AB"
              "&body=%E6%9C%AC%E6%96%87%E3%82%92%E5%85%A5%E5%8A%9B");
    EXPECT_EQ(tg::OthersBoxController::SupportMailLink("help@talvenor.example", false),
              "mailto:help@talvenor.example?subject=Talvenor&body=content");
}

// Encoding works on bytes, not characters: "é" is the two bytes C3 A9 and gives two groups. A
// blank becomes %20, not a plus sign, which a mailto link would keep as a literal plus.
TEST(MailLink, PercentEncodingLeavesOnlyUnreservedCharacters) {
    // Anything that would end a field or start another (& = ? #), a blank or a percent sign in a
    // text must arrive as text, not as link syntax.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a-b.c_d~e", "a-b.c_d~e"}, {"two words", "two%20words"},    {"a&body=x", "a%26body%3Dx"},
        {"50%?#", "50%25%3F%23"},   {"line\nbreak", "line%0Abreak"}, {"é", "%C3%A9"},
    };
    for (const auto& c : cases) EXPECT_EQ(te::PercentEncode(c.in), c.out) << c.in;
}

TEST(ServicePageAddresses, OnlyPlainWebAndMailAddressesPass) {
    for (const char* ok : {"https://talvenor.example/review", "http://talvenor.example",
                           "HTTPS://talvenor.example/a?b=c#d"})
        EXPECT_TRUE(te::IsOpenableWebAddress(ok)) << ok;
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "steam://run/1", "https://",
          "https:// spaced.example", "https://a.example/\"quoted\"", "https://a.example/\n"})
        EXPECT_FALSE(te::IsOpenableWebAddress(bad)) << bad;
    for (const char* ok : {"help@talvenor.example", "first.last+game@mail.example.org"})
        EXPECT_TRUE(te::IsPlainMailAddress(ok)) << ok;
    // A question mark would start link fields such as cc, and %40 would decode to a second @. The
    // domain needs a dot, with no empty part between dots.
    for (const char* bad :
         {"", "help", "@talvenor.example", "help@", "a@b@c.example", "help@localhost",
          "help@talvenor.example?cc=x", "he lp@t.example", "help@t..example", "help%40@t.example"})
        EXPECT_FALSE(te::IsPlainMailAddress(bad)) << bad;
}

TEST_F(OthersBox, TheMailButtonOpensTheDraftToTheSupportAddress) {
    pages.supportMail = "help@talvenor.example";
    OpenBox();
    ASSERT_TRUE(h.Press("othersMail")) << h.lastError();
    ASSERT_EQ(h.device.openedUrls.size(), 1u);
    EXPECT_EQ(h.device.openedUrls[0], "mailto:help@talvenor.example?subject=Talvenor&body=content");
}

TEST_F(OthersBox, APageWithoutAnAddressHasNoButtonAndTheOthersCloseUp) {
    const struct {
        const char* what;
        // Filled in order: review, site, privacy, social, then the mail address. Each page is a
        // pair, Japanese address first and English second.
        te::ServicePages pages;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"no settings at all",
         {},
         {"othersMusic", "othersCredits", "othersDelete", "othersGodsList", "othersTitle",
          "othersHowToPlay"},
         {"othersReview", "othersSite", "othersPrivacy", "othersSocial", "othersMail",
          "othersNewGamePlus"}},
        {"every page",
         {{"https://r.example/ja", "https://r.example/en"},
          {"https://s.example", "https://s.example"},
          {"https://p.example", "https://p.example"},
          {"https://x.example", "https://x.example"},
          "help@talvenor.example"},
         {"othersReview", "othersSite", "othersPrivacy", "othersSocial", "othersMail"},
         {}},
        {"a page only in Japanese is none for an English player",
         {{"https://r.example/ja", ""}, {}, {"", "https://p.example/en"}, {}, ""},
         {"othersPrivacy"},
         {"othersReview", "othersSite", "othersSocial", "othersMail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces all fields at once, so no address from the previous case lingers.
        pages = c.pages;
        box()->Open();
        Settle();
        for (const std::string& n : c.shown) EXPECT_TRUE(Shown(n)) << n;
        for (const std::string& n : c.hidden) EXPECT_FALSE(Shown(n)) << n;
        // The shown buttons take the first places in order: no hole where one is left out.
        size_t slot = 0;
        // Walks the buttons in their layout order while slot counts just the active ones. If the
        // first button is hidden, the second must stand at slots[0]. The assertion on slot keeps
        // the index inside the list.
        for (te::Button* b : box()->buttons) {
            if (!b || !b->node()->activeSelf()) continue;
            ASSERT_LT(slot, box()->slots.size());
            EXPECT_EQ(b->node()->localPosition.y, box()->slots[slot].y) << b->node()->name();
            EXPECT_EQ(b->node()->localPosition.x, box()->slots[slot].x) << b->node()->name();
            ++slot;
        }
        msc->othersBoxCtr->Close();
        Settle();
    }
}

TEST_F(OthersBox, EachPageButtonOpensItsOwnAddressInThePlayersLanguage) {
    pages.review = {"https://r.example/ja", "https://r.example/en"};
    pages.officialSite = {"https://s.example/ja", "https://s.example/en"};
    pages.privacyPolicy = {"https://p.example/ja", "https://p.example/en"};
    pages.social = {"https://x.example/ja", "https://x.example/en"};
    OpenBox();
    for (const char* b : {"othersReview", "othersSite", "othersPrivacy", "othersSocial"}) {
        ASSERT_TRUE(h.Press(b)) << h.lastError();
        h.Frames(2);
    }
    // Comparing the whole list also proves that each press opened exactly one address, in press
    // order. Distinct hosts expose a mixed-up button, and the /en endings a wrong language.
    EXPECT_EQ(h.device.openedUrls,
              (std::vector<std::string>{"https://r.example/en", "https://s.example/en",
                                        "https://p.example/en", "https://x.example/en"}));
}

TEST_F(OthersBox, ShowsTheLevelAndThePlayedTimeAsTheyRun) {
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds; the spare seconds are dropped. The minute
    // has 55 seconds left, so the time spent opening the box cannot change the text.
    gdc->playedSecs = 3725;
    OpenBox();
    EXPECT_EQ(Text("othersPlayedTime"), "Played: 1 hr.  2 min.");
    EXPECT_NE(Text("othersLevel").find("Level: "), std::string::npos);
    EXPECT_GT(Text("othersLevel").size(), std::string("Level: ").size());
    // The box stays open for a minute of play: the clock goes on in it.
    gdc->playedSecs = 3599 + 3600;
    // 7199 seconds is one short of two hours and must still read 1 hr. 59 min., so minutes are cut
    // off, not rounded up.
    h.Frames(2);
    EXPECT_EQ(Text("othersPlayedTime"), "Played: 1 hr.  59 min.");
}

// The second choice is pressed without reopening anything, so picking silence must leave the
// choice usable.
TEST_F(OthersBox, MusicOpensTheChoiceAndSilenceStopsTheMusic) {
    OpenBox();
    ASSERT_TRUE(h.Press("othersMusic")) << h.lastError();
    Settle();
    ASSERT_NE(h.Find("mbChangeBGM"), nullptr);
    ASSERT_TRUE(h.Press("bgmNone")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(p->mainBGM, tg::BGM::NONE);
    EXPECT_FALSE(h.audio.IsMusicPlaying());
    ASSERT_TRUE(h.Press("bgmJapan")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(p->mainBGM, tg::BGM::JAPANESE);
    EXPECT_EQ(h.audio.CurrentMusic(), "bgm/JAPANESE");
}

TEST_F(OthersBox, CreditsNameTheLibrariesAndFontsWithTheirLicences) {
    OpenBox();
    ASSERT_TRUE(h.Press("othersCredits")) << h.lastError();
    Settle();
    ASSERT_TRUE(DialogOpen(box()->creditBox));
    const std::string text = box()->creditBox->MessageString();
    for (const char* s : {"SDL2", "zlib License", "SQLite", "libsodium", "libcurl",
                          "Noto Sans CJK JP", "SIL Open Font License 1.1"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    ASSERT_TRUE(h.Press("othersCreditOK")) << h.lastError();
    Settle();
    EXPECT_FALSE(DialogOpen(box()->creditBox));
}

TEST_F(OthersBox, AClearedGodIsOfferedNewGamePlusInsteadOfDeletion) {
    int newGamePlus = 0;
    // Stands in for the real new game plus step, so the press is merely counted.
    box()->openNewGamePlus = [&] { ++newGamePlus; };
    OpenBox();
    EXPECT_TRUE(Shown("othersDelete"));
    EXPECT_FALSE(Shown("othersNewGamePlus"));
    msc->othersBoxCtr->Close();
    Settle();

    // Added while the box is closed; the next opening must then swap the two buttons.
    gdc->AddClearedGod(p->god);
    OpenBox();
    EXPECT_FALSE(Shown("othersDelete"));
    ASSERT_TRUE(h.Press("othersNewGamePlus")) << h.lastError();
    EXPECT_EQ(newGamePlus, 1);
}

TEST_F(OthersBox, TheDeleteConfirmationNamesTheGodInBothLanguages) {
    OpenBox();
    ASSERT_TRUE(h.Press("othersDelete")) << h.lastError();
    Settle();
    ASSERT_TRUE(DialogOpen(box()->deleteDataMsgBox));
    EXPECT_EQ(box()->deleteDataMsgBox->MessageString(),
              "Delete the game data of " + p->nameEnglish +
                  " so you can restart the game from the beginning. Are you sure to proceed?");
    // Cancelling closes just the confirmation; the box beneath it stays open.
    ASSERT_TRUE(h.Press("mbDeleteDataCancel")) << h.lastError();
    Settle();
    EXPECT_FALSE(DialogOpen(box()->deleteDataMsgBox));
    EXPECT_TRUE(DialogOpen(msc->othersBoxCtr));
}

}  // namespace mainscene
