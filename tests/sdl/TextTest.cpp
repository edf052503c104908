/*
 * Checks text from the font file to the screen: which glyphs a face has, where lines break, how
 * wide they measure and what ink reaches the pixels. The line tests compare measured counts with
 * bands of ink in the rendered frame, so measuring and drawing cannot drift apart unnoticed. The
 * ink helpers look at the red channel alone, so text needs a colour with red in it before they are
 * used. The last tests open fonts directly, without a window or a scene.
 */
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

using engine::Node;
using engine::TextShape;

class SdlTextTest : public SdlRenderTest {
  protected:
    // Wrap 0 leaves lines unbroken and boxHeight 0 sets no height limit. The box is centred on the
    // canvas centre.
    Node* Text(const std::string& text, float size, float wrap = 0, float boxHeight = 0) {
        Node* n = scene->CreateNode("text", Canvas());
        TextShape t;
        t.text = text;
        t.fontSize = size;
        t.box = {wrap, boxHeight};
        n->shape = t;
        return n;
    }
    // The 160 x 160 patch around the canvas centre, as ink per pixel.
    std::vector<int> CentrePatch() const {
        std::vector<int> out;
        for (int y = 400; y < 560; ++y)
            for (int x = 190; x < 350; ++x) out.push_back(At(x, y).r);
        return out;
    }
    // Rows with ink, grouped into bands separated by empty rows: one band per drawn line.
    int InkBands() const {
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < 960; ++y) {
            bool ink = false;
            // The threshold skips the faintest antialiased pixels, which could otherwise bridge
            // the gap between two lines.
            for (int x = 0; x < 540 && !ink; ++x) ink = At(x, y).r > 40;
            if (ink && !inBand) ++bands;
            inBand = ink;
        }
        return bands;
    }
    int InkWidth() const {
        // Starts with an empty range, so a frame without ink ends with hi < lo and gives 0; the +
        // 1 counts both end columns.
        int lo = 540, hi = -1;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if (At(x, y).r > 40) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi < lo ? 0 : hi - lo + 1;
    }
};

TEST_F(SdlTextTest, JapaneseTitleRendersRealGlyphsNotMissingBoxes) {
    const char* kMissing = "\xEE\x80\x80";  // U+E000, private use: the font has no glyph
    Node* n = Text(kMissing, 96);
    Draw();
    // Kept as the reference: a character the font lacks would be drawn as this same patch.
    const std::vector<int> missing = CentrePatch();

    // Earlier patches are kept so that each new one is compared with them all; characters sharing
    // one wrong shape fail here even if it is not the missing-glyph shape.
    std::vector<std::vector<int>> seen;
    for (const char* ch : {"タ", "ル", "ヴ", "ェ", "ノ"}) {
        n->ShapeAs<TextShape>()->text = ch;
        Draw();
        std::vector<int> patch = CentrePatch();
        int ink = 0;
        for (int v : patch) ink += v > 128;
        EXPECT_GT(ink, 100) << ch;
        EXPECT_NE(patch, missing) << ch << " came out as the missing-glyph shape";
        for (const auto& other : seen) EXPECT_NE(patch, other) << ch << " looks like another glyph";
        seen.push_back(std::move(patch));
    }
    for (char32_t cp : {U'タ', U'ル', U'ヴ', U'ェ', U'ノ', U'年', U'表', U'覇', U'者'})
        EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.Get(32, false), cp)) << uint32_t(cp);
    EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.Get(32, true), U'覇'));
}

TEST_F(SdlTextTest, ColourTintsTheGlyphsAndBoldIsWider) {
    Node* n = Text("年表の覇者", 40);
    n->color = kGreenC;
    Draw();
    int green = 0, other = 0;
    for (Uint32 p : pixels) {
        const Pixel px{Uint8(p >> 16), Uint8(p >> 8), Uint8(p)};
        // Antialiased edges of green text on black are just darker green and count in neither
        // group; other rises only if red or blue gets into the glyphs.
        if (px.g > 200 && px.r < 30 && px.b < 30)
            ++green;
        else if (px.r > 30 || px.b > 30)
            ++other;
    }
    EXPECT_GT(green, 200);
    EXPECT_EQ(other, 0);

    // InkWidth reads red, which green text lacks, so the text turns white before it is measured.
    n->color = engine::Color{1, 1, 1, 1};
    Draw();
    const int regular = InkWidth();
    n->ShapeAs<TextShape>()->bold = true;
    Draw();
    EXPECT_GE(InkWidth(), regular);
}

TEST_F(SdlTextTest, OutlineDrawsAroundTheFillInItsOwnColour) {
    Node* n = Text("ノ", 96);
    n->color = engine::Color{1, 1, 1, 1};
    auto& t = *n->ShapeAs<TextShape>();
    t.outline = 4;
    t.outlineColor = kRedC;
    Draw();
    int white = 0, red = 0;
    for (Uint32 p : pixels) {
        if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
        if ((p & 0xFFFFFF) == 0xFF0000) ++red;
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50);
}

TEST_F(SdlTextTest, AlignmentPlacesTheLineInsideItsBox) {
    Node* n = Text("ノノ", 40, 400);
    auto& t = *n->ShapeAs<TextShape>();
    // Finds the first column with ink, in canvas units from the centre. The 9999 for an empty
    // frame lies outside what the checks below accept.
    auto inkLeft = [&] {
        for (int x = 0; x < 540; ++x)
            for (int y = 0; y < 960; ++y)
                if (At(x, y).r > 40) return x - 270;
        return 9999;
    };
    t.align = engine::TextAlign::Left;
    Draw();
    EXPECT_LT(inkLeft(), -190);  // box runs from -200
    EXPECT_GE(inkLeft(), -200);
    t.align = engine::TextAlign::Center;
    Draw();
    // Two glyphs of size 40 are about 80 wide: centred they start near -40, right-aligned near 200
    // - 80 = 120. The 8 units allow for blank space beside the ink.
    EXPECT_NEAR(inkLeft(), -40, 8);
    t.align = engine::TextAlign::Right;
    Draw();
    EXPECT_NEAR(inkLeft(), 200 - 80, 8);
}

// The glyph check the name dialog asks: the game's Japanese face draws kana, kanji and Latin,
// not a private-use character or a broken byte.
TEST_F(SdlTextTest, CanDrawKnowsWhichCharactersTheFontHas) {
    // A line break needs no glyph and an empty string asks for none, so both pass.
    EXPECT_TRUE(layout->CanDraw("大和之国 Yamato\n"));
    EXPECT_TRUE(layout->CanDraw(""));
    EXPECT_FALSE(layout->CanDraw("大\xF4\x8F\xBF\xBD"));  // U+10FFFD, private use
    EXPECT_FALSE(layout->CanDraw("A\xFF"));
}

struct LineCase {
    const char* name;
    std::string text;
    // Wrap width as a number of `unit` strings laid side by side, plus a hair; 0 = no wrap.
    std::string unit;
    float units;
    int lines;
};

class TextLayoutLinesTest : public SdlTextTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TextLayoutLinesTest, MeasuredLineCountIsWhatTheRendererDraws) {
    const LineCase& c = GetParam();
    const float size = 30;
    // The extra 0.5 keeps text of exactly that many units on one line despite rounding, but is far
    // too small to let another character in.
    const float wrap = c.units > 0 ? layout->Measure(c.unit, size, 0).width * c.units + 0.5f : 0;
    const engine::TextMetrics m = layout->Measure(c.text, size, wrap);
    EXPECT_EQ(m.lineCount, c.lines);
    EXPECT_NEAR(m.height, c.lines * layout->Layout(c.text, size, wrap).lineHeight, 0.01f);
    // The same breaks at every zoom: only the ratio of wrap width to font size matters.
    EXPECT_EQ(layout->Measure(c.text, size * 3.3f, wrap * 3.3f).lineCount, c.lines);

    Node* n = Text(c.text, size, wrap);
    n->color = engine::Color{1, 1, 1, 1};
    Draw();
    // A blank line draws no ink, so it cannot be counted on screen.
    bool blank = false;
    for (const auto& line : layout->Layout(c.text, size, wrap).lines)
        blank = blank || line.text.empty();
    if (!blank) {
        EXPECT_EQ(InkBands(), c.lines);
    }
}

// The counts follow from the units: five あ at two per line need three lines, and in WrapAndBreak
// the first part takes two lines and the forced break adds a third. Trailing spaces may run past
// the wrap width without starting a new line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutLinesTest,
    ::testing::Values(LineCase{"Empty", "", "", 0, 1}, LineCase{"OneWord", "Talvenor", "", 0, 1},
                      LineCase{"NoWrapKeepsLongTextOnOneLine", "word word word word word word word",
                               "", 0, 1},
                      LineCase{"ExplicitBreaks", "word\nword", "", 0, 2},
                      LineCase{"BlankLineCounts", "word\n\nword", "", 0, 3},
                      LineCase{"TrailingBreakAddsALine", "word\n", "", 0, 2},
                      LineCase{"EnglishAtSpaces", "word word word word", "word word", 1, 2},
                      LineCase{"TrailingSpacesHang", "word word      ", "word word", 1, 1},
                      LineCase{"LongWordBreaksInside", "wordwordwordword", "word", 2, 2},
                      LineCase{"JapaneseAnyCharacter", "あああああ", "あ", 2, 3},
                      LineCase{"JapaneseFitsExactly", "ああああ", "あ", 4, 1},
                      LineCase{"NoLineStartsWithFullStop", "ああ。", "あ", 2, 2},
                      LineCase{"MixedScripts", "Roman帝国の皇帝", "あ", 4, 3},
                      LineCase{"WrapAndBreak", "あああ\nあ", "あ", 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlTextTest, KinsokuMovesTheCharacterBeforeClosingPunctuation) {
    // The width holds two characters. Filling the first line would leave 。 alone on the second, so
    // the break moves back by one and an あ goes down with it.
    const float w = layout->Measure("あ", 20, 0).width * 2 + 0.5f;
    const platform::LaidOutText t = layout->Layout("ああ。", 20, w);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].text, "あ");
    EXPECT_EQ(t.lines[1].text, "あ。");
    const platform::LaidOutText open = layout->Layout("あ「あ", 20, w);
    ASSERT_EQ(open.lines.size(), 2u);
    EXPECT_EQ(open.lines[1].text, "「あ");  // an opening bracket never ends a line
}

// Over every width, a Japanese paragraph never ends on a line of one character and no line
// starts with closing punctuation; every line still fits.
TEST_F(SdlTextTest, JapaneseLinesNeverEndOnOneCharacterNorStartWithClosingPunctuation) {
    const char* texts[] = {
        "ローマ帝国は全ての支配領域を失い、歴史からその名を消しました・・・",
        "霊剣や書物、金、強化石を探しに出ます。宜しいですか？",
        "タイトル画面に戻りますか？自動保存したところから再開できます。",
        "強化石がないため、能力を強化することはできません。",
    };
    const std::u32string closing = U"、。・？！」）";
    auto decode = [](const std::string& u8) {
        std::u32string out;
        for (size_t i = 0; i < u8.size();) {
            const unsigned char c = static_cast<unsigned char>(u8[i]);
            // The lead byte gives the sequence length, and 0x7F >> n keeps its payload bits. あ is
            // E3 81 82: n = 3, E3 & 0x0F = 3, and two steps of six bits give 0x3042.
            const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (0x7F >> n);
            for (size_t k = 1; k < n && i + k < u8.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(u8[i + k]) & 0x3F);
            out.push_back(cp);
            i += n;
        }
        return out;
    };
    const float em = layout->Measure("あ", 24, 0).width;
    int checked = 0;
    for (const char* text : texts)
        for (float w = em * 4; w <= em * 20; w += em / 3) {
            SCOPED_TRACE(::testing::Message() << text << " at " << w);
            const platform::LaidOutText t = layout->Layout(text, 24, w);
            for (size_t i = 0; i < t.lines.size(); ++i) {
                const std::u32string line = decode(t.lines[i].text);
                ASSERT_FALSE(line.empty());
                EXPECT_LE(t.lines[i].width, w + 0.01f);
                // The first line starts where the text does, not at a break, so the rule does not
                // apply to it.
                if (i > 0) {
                    EXPECT_EQ(closing.find(line.front()), std::u32string::npos) << t.lines[i].text;
                }
            }
            if (t.lines.size() < 2) continue;
            // Counts the layouts that wrapped; the total at the end shows that the widths really
            // produced enough of them.
            ++checked;
            size_t letters = 0;
            for (char32_t c : decode(t.lines.back().text))
                letters += closing.find(c) == std::u32string::npos;
            // Unless two would not fit on one line with the punctuation that follows them.
            std::string pulled = t.lines[t.lines.size() - 2].text;
            // Cuts off the previous line's last character: first its continuation bytes
            // (10xxxxxx), then its lead byte. The length left is where that character starts, so
            // substr yields it, and the last line is added behind. If the joined text is too wide,
            // as た・・・ plus one more would be at a width of four characters, a single letter may
            // stay on the last line.
            while (!pulled.empty() && (static_cast<unsigned char>(pulled.back()) & 0xC0) == 0x80)
                pulled.pop_back();
            if (!pulled.empty()) pulled.pop_back();
            pulled = t.lines[t.lines.size() - 2].text.substr(pulled.size()) + t.lines.back().text;
            if (layout->Measure(pulled, 24, 0).width > w) continue;
            EXPECT_GE(letters, 2u) << "last line: " << t.lines.back().text;
        }
    EXPECT_GT(checked, 100);
}

TEST_F(SdlTextTest, MalformedUtf8StillLaysOut) {
    // The literal is split because a hex escape takes in every hex digit that follows, and c and d
    // are hex digits.
    EXPECT_EQ(layout
                  ->Measure("ab\xFF\xFE"
                            "cd",
                            20, 0)
                  .lineCount,
              1);
    EXPECT_EQ(layout->Measure("\xE3\x81", 20, 0).lineCount, 1);  // cut-off sequence
}

TEST_F(SdlTextTest, TallerTextThanItsBoxIsClippedToTheBox) {
    // The box covers rows 460 to 500. Aligned to its top, the first line fits and the ink of the
    // others falls below the box, which leaves one band.
    Node* n = Text("ノ\nノ\nノ\nノ", 30, 0, 40);
    n->color = engine::Color{1, 1, 1, 1};
    n->ShapeAs<TextShape>()->valign = engine::TextVAlign::Top;
    Draw();
    EXPECT_EQ(InkBands(), 1);
    for (int y = 0; y < 960; ++y)
        if (y < 480 - 20 || y > 480 + 20) {
            ASSERT_EQ(At(270, y), kBlack) << y;
        }
}

TEST_F(SdlTextTest, UnusedTextTexturesAreDroppedAfterAFewSeconds) {
    Node* keep = Text("ずっと", 30);
    Node* drop = Text("一度だけ", 30);
    keep->localPosition.y = 100;
    runtime.Frame(0.016f, 1.0);
    Draw();
    EXPECT_EQ(renderer->stats().textTextures, 2u);
    drop->SetActive(false);
    // Time is fed in by hand, in half-second steps, to about two seconds past the limit. The kept
    // text is drawn at each step and so stays in use; the inactive one is not.
    for (double t = 1.5; t < 1.0 + platform::SdlRenderer::kTextTtlSeconds + 2; t += 0.5) {
        runtime.Frame(0.5f, t);
        Draw();
    }
    EXPECT_EQ(renderer->stats().textTextures, 1u);
    // Hundreds of short-lived texts stay bounded by the time they are kept.
    for (int frame = 0; frame < 600; ++frame) {
        keep->ShapeAs<TextShape>()->text = std::to_string(frame);
        runtime.Frame(1 / 60.0f, 10.0 + frame / 60.0);
        renderer->Render(runtime);
    }
    // One new string per frame at 60 frames a second means about 60 textures for each second they
    // are kept, and 1.5 seconds of slack are allowed on top.
    EXPECT_LT(renderer->stats().textTextures,
              size_t(60 * (platform::SdlRenderer::kTextTtlSeconds + 1.5)));
}

TEST(SdlFonts, AFileThatIsNoFontGivesAClearError) {
    UseHeadlessDrivers();
    const auto file = std::filesystem::temp_directory_path() / "talvenor_not_a_font.ttf";
    {
        // The file has to be closed before Open reads it, since fputs may still hold the text in a
        // buffer.
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("not a font", f);
        std::fclose(f);
    }
    platform::SdlFonts fonts;
    // A file that exists but is no font and a path that does not exist have to give different
    // messages.
    EXPECT_FALSE(fonts.Open(file));
    EXPECT_NE(fonts.error().find("Could not open font"), std::string::npos) << fonts.error();
    EXPECT_FALSE(fonts.Open("/no/such/font.ttc"));
    EXPECT_NE(fonts.error().find("not found"), std::string::npos) << fonts.error();
    std::filesystem::remove(file);
}

TEST(SdlFonts, FontconfigFindsAJapaneseFaceOrNone) {
    const platform::FontFace face = platform::SdlFonts::FindJapaneseFace("Noto Sans CJK JP", false);
    ASSERT_FALSE(face.file.empty()) << "install fonts-noto-cjk";
    EXPECT_GE(face.index, 0);
}

// One font per weight and outline serves every size: what it draws after going through other
// sizes is what a font opened at that size draws, and the file is opened once per variant.
TEST(SdlFonts, OneFontServesEverySizeAsIfOpenedAtIt) {
    UseHeadlessDrivers();
    platform::SdlFonts fonts;
    ASSERT_TRUE(fonts.Open()) << fonts.error();
    const size_t opensAfterOpen = fonts.Opens();
    // Flattens a rendered line to its alpha values, row by row, and appends the width so that the
    // shape counts too. A width above 255 wraps in Uint8, equally for both fonts. A failed render
    // gives an empty vector.
    auto ink = [](TTF_Font* font) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, "年表 Talvenor", SDL_Color{255, 255, 255, 255});
        std::vector<Uint8> alpha;
        if (!s) return alpha;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        for (int y = 0; y < c->h; ++y)
            for (int x = 0; x < c->w; ++x)
                alpha.push_back(
                    Uint8(static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x] >> 24));
        alpha.push_back(Uint8(c->w));
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
        return alpha;
    };
    struct Variant {
        bool bold;
        int outline;
    };
    for (const Variant v : {Variant{false, 0}, Variant{true, 0}, Variant{false, 2}}) {
        // 13 comes first and last, so the shared font has to return to a size after being used at
        // others.
        for (int size : {13, 40, 24, 97, 13}) {
            const platform::FontFace& face = fonts.face(v.bold);
            TTF_Font* fresh = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
            ASSERT_NE(fresh, nullptr);
            // When both weights resolve to the same face, bold comes from the style alone, so the
            // fresh font needs that style to match the shared one.
            if (v.bold && fonts.face(true).file == fonts.face(false).file &&
                fonts.face(true).index == fonts.face(false).index)
                TTF_SetFontStyle(fresh, TTF_STYLE_BOLD);
            if (v.outline) TTF_SetFontOutline(fresh, v.outline);
            // The shared font stays with fonts; only the fresh one is closed here.
            TTF_Font* shared = fonts.Get(size, v.bold, v.outline);
            ASSERT_NE(shared, nullptr);
            EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(fresh)) << size;
            EXPECT_EQ(ink(shared), ink(fresh))
                << "size " << size << ", bold " << v.bold << ", outline " << v.outline;
            TTF_CloseFont(fresh);
        }
    }
    // Regular and outlined regular were open already or opened once; bold once.
    EXPECT_LE(fonts.Opens() - opensAfterOpen, 2u);
    EXPECT_LE(fonts.OpenFonts(), 3u);
}

}  // namespace
}  // namespace talvenor::testing
