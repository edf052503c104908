#include <SDL_image.h>
#include <fmt/format.h>

#include <unistd.h>
#include <functional>
#include <string>

#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

using engine::Color;
using engine::Node;

// Whatever changes between two frames, the frame drawn over the last one must be exactly the
// frame a renderer drawing everything from scratch gives.
class PartialRedrawTest : public SdlRenderTest {
  public:
    // The cases below change the scene from outside the fixture.
    using SdlRenderTest::Canvas;
    using SdlRenderTest::Rect;
    using SdlRenderTest::renderer;
    using SdlRenderTest::runtime;
    using SdlRenderTest::scene;

  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("talvenor_partial_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "ui");
        // Every pixel its own colour, so a stretch that samples one pixel off shows.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    0xFF000000u | Uint32(x * 7) << 16 | Uint32(y * 11) << 8 | Uint32((x + y) * 3);
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "ui/pattern.png").c_str()), 0);
        SDL_FreeSurface(s);

        SdlRenderTest::SetUp();
        ASSERT_TRUE(window.isSoftware());
        reference = std::make_unique<platform::SdlRenderer>(window.renderer(), *layout, dir_);
        reference->SetPartialRedraw(false);

        // A stretched picture under translucent and opaque rectangles that overlap, a clipped
        // panel, a text, particles and a rectangle in the world.
        picture = scene->CreateNode("picture", Canvas());
        picture->shape = engine::ImageShape{"ui/pattern", {430.3f, 610.7f}, false, 0};
        picture->localPosition = {3.3f, -20.6f, 0};
        picture->layer = -1;
        a = Rect(Canvas(), 0.4f, 100.2f, 120, 80, Color{0, 1, 0, 0.8f});
        b = Rect(Canvas(), 40.7f, 120.1f, 80, 60, kBlueC);
        panel = Rect(Canvas(), 0, -200, 200, 100, Color{0.9f, 0.85f, 0.7f, 1});
        panel->clipChildren = true;
        inner = Rect(panel, 30, 10, 300, 50, Color{1, 0, 0, 0.8f});
        label = scene->CreateNode("label", Canvas());
        engine::TextShape t;
        t.text = "年表 Talvenor";
        t.fontSize = 24;
        label->shape = t;
        label->localPosition = {0, 300, 0};
        label->color = Color{0.1f, 0.05f, 0, 1};
        sparks = scene->CreateNode("sparks", Canvas());
        sparks->color = kGreenC;
        sparks->localPosition = {-150, -350, 0};
        engine::ParticleShape ps;
        ps.particles.push_back({{0, 0}, {0, 0}, 0, 1, 10});
        ps.particles.push_back({{20, 30}, {0, 0}, 0, 1, 6});
        sparks->shape = ps;
        runtime.camera().position = {0, 0};
        runtime.camera().orthographicSize = 5;
        world = Rect(&scene->root(), -1.2f, 3.1f, 1, 0.6f, Color{1, 1, 0, 1});
    }
    void TearDown() override {
        reference.reset();
        SdlRenderTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path assetDir() const override { return dir_; }

    // Empty when both frames agree; otherwise how many pixels differ and where the first is.
    // `neverDrawn`: compare with a renderer that has never drawn before, rather than the reference
    // that draws every comparison.
    std::string DiffersFromScratch(bool neverDrawn = false) {
        const std::vector<Uint32> drawn = pixels;
        std::unique_ptr<platform::SdlRenderer> once;
        if (neverDrawn) {
            once = std::make_unique<platform::SdlRenderer>(window.renderer(), *layout, dir_);
            once->SetPartialRedraw(false);
        }
        (neverDrawn ? *once : *reference).Render(runtime);
        std::vector<Uint32> fresh(drawn.size());
        EXPECT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       fresh.data(), 540 * 4),
                  0);
        size_t count = 0, first = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            if ((drawn[i] & 0xFFFFFF) != (fresh[i] & 0xFFFFFF) && count++ == 0) first = i;
        if (count == 0) return {};
        return fmt::format("{} pixels differ, the first at ({}, {}): {:06x} instead of {:06x}",
                           count, first % 540, first / 540, drawn[first] & 0xFFFFFF,
                           fresh[first] & 0xFFFFFF);
    }

  public:
    std::unique_ptr<platform::SdlRenderer> reference;
    Node *picture = nullptr, *a = nullptr, *b = nullptr, *panel = nullptr, *inner = nullptr;
    Node *label = nullptr, *sparks = nullptr, *world = nullptr;

  private:
    std::filesystem::path dir_;
};

struct ChangeCase {
    const char* name;
    std::function<void(PartialRedrawTest&)> change;
    bool partial;  // whether the frame after the change redraws only part of the screen
};

class PartialRedrawChangeTest : public PartialRedrawTest,
                                public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PartialRedrawChangeTest, FrameAfterAChangeIsTheFrameDrawnFromScratch) {
    const ChangeCase& c = GetParam();
    Draw();
    ASSERT_TRUE(renderer->stats().fullRedraw);
    Draw();  // nothing changed: nothing redrawn, the picture now stays put
    ASSERT_FALSE(renderer->stats().fullRedraw);
    EXPECT_EQ(renderer->stats().redrawRects, 0);
    EXPECT_TRUE(renderer->stats().unchanged);
    // A small change first, so the picture is redrawn from its stretched copy from now on.
    Rect(Canvas(), 200, -400, 10, 10, kRedC);
    Draw();
    ASSERT_FALSE(renderer->stats().fullRedraw);
    EXPECT_EQ(DiffersFromScratch(), "");

    Draw();  // the reference drew over the screen: the partial renderer must not know it
    c.change(*this);
    Draw();
    EXPECT_EQ(renderer->stats().fullRedraw, !c.partial);
    EXPECT_FALSE(renderer->stats().unchanged);
    if (c.partial) {
        EXPECT_GT(renderer->stats().redrawRects, 0);
        EXPECT_LT(renderer->stats().redrawnFraction, 0.6);
    }
    EXPECT_EQ(DiffersFromScratch(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialRedrawChangeTest,
    ::testing::Values(
        ChangeCase{"OpaqueColour", [](PartialRedrawTest& t) { t.b->color = kRedC; }, true},
        ChangeCase{"TranslucentAlpha", [](PartialRedrawTest& t) { t.a->color.a = 0.3f; }, true},
        ChangeCase{"MovesOffWhatIsBelow",
                   [](PartialRedrawTest& t) { t.b->localPosition.x += 37.5f; }, true},
        ChangeCase{"Grows",
                   [](PartialRedrawTest& t) {
                       t.b->ShapeAs<engine::RectShape>()->size = {95.5f, 61};
                   },
                   true},
        ChangeCase{"Rotates", [](PartialRedrawTest& t) { t.b->rotation = 30; }, true},
        ChangeCase{"BecomesAnOutline",
                   [](PartialRedrawTest& t) { t.b->ShapeAs<engine::RectShape>()->outline = 3; },
                   true},
        ChangeCase{"ParentScales",
                   [](PartialRedrawTest& t) {
                       t.panel->localScale = {1.3f, 1.2f};
                   },
                   true},
        ChangeCase{"ParentFades", [](PartialRedrawTest& t) { t.panel->color.a = 0.5f; }, true},
        ChangeCase{"ClipTurnedOff", [](PartialRedrawTest& t) { t.panel->clipChildren = false; },
                   true},
        ChangeCase{"Hidden", [](PartialRedrawTest& t) { t.a->SetActive(false); }, true},
        ChangeCase{"Destroyed",
                   [](PartialRedrawTest& t) {
                       t.scene->Destroy(t.b);
                       t.runtime.Frame(1.0f / 60, 1.0);
                   },
                   true},
        ChangeCase{"Added",
                   [](PartialRedrawTest& t) {
                       t.Rect(t.Canvas(), -100.5f, 110, 30, 300, Color{1, 0, 1, 0.5f});
                   },
                   true},
        ChangeCase{"DrawOrderSwaps", [](PartialRedrawTest& t) { t.a->layer = 1; }, true},
        ChangeCase{"ReparentedLast",
                   [](PartialRedrawTest& t) {
                       // Same layer and order: moving to the end of the tree puts it on top.
                       Node* holder = t.scene->CreateNode("holder", t.Canvas());
                       t.a->SetParent(holder);
                   },
                   true},
        ChangeCase{"TextChanges",
                   [](PartialRedrawTest& t) {
                       // Same width: only the glyphs tell the frames apart.
                       t.label->ShapeAs<engine::TextShape>()->text = "年譜 Talvenor";
                   },
                   true},
        ChangeCase{"TextColour",
                   [](PartialRedrawTest& t) {
                       t.label->color = Color{0.8f, 0.1f, 0, 1};
                   },
                   true},
        ChangeCase{"ParticleMoves",
                   [](PartialRedrawTest& t) {
                       t.sparks->ShapeAs<engine::ParticleShape>()->particles[1].position.x += 9;
                   },
                   true},
        ChangeCase{"PictureTinted",
                   [](PartialRedrawTest& t) {
                       t.picture->color = Color{1, 0.5f, 0.5f, 1};
                   },
                   true},
        ChangeCase{"PictureMoves", [](PartialRedrawTest& t) { t.picture->localPosition.x += 0.6f; },
                   true},
        // Its kept stretched copy serves at the new place.
        ChangeCase{"PictureMovesFar",
                   [](PartialRedrawTest& t) {
                       t.picture->localPosition.x -= 37.3f;
                       t.picture->localPosition.y += 11.8f;
                   },
                   false},
        ChangeCase{
            "PictureFlips",
            [](PartialRedrawTest& t) { t.picture->ShapeAs<engine::ImageShape>()->flipX = true; },
            true},
        ChangeCase{"CameraMoves",
                   [](PartialRedrawTest& t) {
                       t.runtime.camera().position = {0.31f, -0.2f};
                   },
                   true},
        ChangeCase{"ClearColour",
                   [](PartialRedrawTest& t) {
                       t.renderer->SetClearColor(Color{0.2f, 0.2f, 0.3f, 1});
                       t.reference->SetClearColor(Color{0.2f, 0.2f, 0.3f, 1});
                   },
                   false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(PartialRedrawTest, ChangesOverSeveralFramesNeverLeaveAStaleArea) {
    // A rectangle walking across the picture and the translucent one, a frame per step.
    Node* walker = Rect(Canvas(), -250, 110, 24.5f, 24.5f, Color{1, 0.5f, 0, 0.8f});
    Draw();
    for (int step = 0; step < 12; ++step) {
        walker->localPosition.x += 41.3f;
        Draw();
        renderer->Present();  // shows only the redrawn areas; the surface keeps the frame
        ASSERT_FALSE(renderer->stats().fullRedraw) << "step " << step;
        const std::string diff = DiffersFromScratch();
        ASSERT_EQ(diff, "") << "step " << step;
        Draw();  // the reference's frame showed the same; draw ours again over it
    }
}

// A dialog's dimmer: a screen-wide translucent cover switched off and on, and faded, over
// frames in which nothing else moves.
TEST_F(PartialRedrawTest, AScreenWideCoverShownHiddenAndFadedIsAlwaysDrawn) {
    Node* dim = Rect(Canvas(), 0, 0, 4000, 4000, Color{0, 0, 0, 0.5f});
    dim->layer = 5;
    dim->SetActive(false);
    Draw();
    Draw();
    const std::function<void()> steps[] = {
        [&] { dim->SetActive(true); },  [&] { dim->color.a = 0.25f; },
        [&] { dim->SetActive(false); }, [&] { dim->SetActive(true); },
        [&] { dim->color.a = 0.f; },    [&] { dim->color.a = 0.6f; },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        Draw();
        ASSERT_EQ(DiffersFromScratch(), "") << "step " << i;
        Draw();
        ASSERT_EQ(DiffersFromScratch(), "") << "step " << i << ", the frame after";
    }
}

// What lies wholly under a screen-wide opaque cover changes unseen: nothing is redrawn for it,
// and once the cover goes the screen is what a fresh drawing gives.
TEST_F(PartialRedrawTest, ChangesUnderAnOpaqueCoverCostNothingAndShowWhenItGoes) {
    Node* cover = Rect(Canvas(), 0, 0, 600, 1000, Color{0.2f, 0.3f, 0.4f, 1});
    cover->layer = 5;
    Node* onTop = Rect(cover, 0, 0, 40, 40, kRedC);
    onTop->layer = 6;
    Draw();
    Draw();
    ASSERT_EQ(DiffersFromScratch(), "");
    Draw();
    EXPECT_GT(renderer->stats().itemsCovered, 3);

    const std::function<void()> unseen[] = {
        [&] { b->color = kRedC; },
        [&] { a->localPosition.x += 30; },
        [&] { label->ShapeAs<engine::TextShape>()->text = "年表"; },
        [&] { world->localPosition.x += 0.5f; },
    };
    for (size_t i = 0; i < std::size(unseen); ++i) {
        unseen[i]();
        Draw();
        EXPECT_EQ(renderer->stats().redrawRects, 0) << "change " << i;
        ASSERT_EQ(DiffersFromScratch(), "") << "change " << i;
        Draw();
    }
    onTop->localPosition.x += 20;  // what the cover carries still counts
    Draw();
    EXPECT_GT(renderer->stats().redrawRects, 0);
    ASSERT_EQ(DiffersFromScratch(), "");
    Draw();

    cover->SetActive(false);
    Draw();
    EXPECT_EQ(DiffersFromScratch(), "");
    Draw();
    cover->SetActive(true);
    cover->color.a = 0.9f;  // see-through covers hide nothing
    Draw();
    EXPECT_EQ(renderer->stats().itemsCovered, 0);
    EXPECT_EQ(DiffersFromScratch(), "");
}

// A large text that changes every frame, as the battle log prints: the text textures left
// behind stay within their budget, and what shows is still right.
TEST_F(PartialRedrawTest, TextChangingEveryFrameStaysWithinItsMemoryBudget) {
    auto* t = label->ShapeAs<engine::TextShape>();
    t->fontSize = 40;
    t->box = {520, 0};
    std::string text;
    for (int frame = 0; frame < 400; ++frame) {
        text += frame % 17 == 16 ? "\n" : "年";
        if (text.size() > 300) text.erase(0, text.find('\n') + 1);
        t->text = text;
        Draw();
        ASSERT_LE(renderer->TextCacheBytes(), platform::SdlRenderer::kTextBudgetBytes)
            << "frame " << frame;
    }
    EXPECT_EQ(DiffersFromScratch(), "");
}

// A screen fading out: the picture under the veil is put back instead of drawn again, and each
// frame is still exactly what a fresh drawing gives, also when something under the veil moves
// (only that area is drawn again into the kept picture) or blinks every frame, and when most of
// it changes at once (drawn whole).
TEST_F(PartialRedrawTest, AFadeReusesThePictureUnderItsVeil) {
    Node* veil = Rect(Canvas(), 0, 0, 700, 1100, Color{0, 0, 0, 0});
    veil->layer = 50;
    Draw();
    Draw();
    int reused = 0;
    for (int step = 1; step <= 14; ++step) {
        SCOPED_TRACE(fmt::format("step {}", step));
        veil->color.a = 0.06f * float(step);
        if (step == 6) a->localPosition.x += 12;  // the world under the fade moves once
        if (step >= 8 && step <= 11) b->color.g = 0.1f * float(step - 7);  // blinks
        if (step == 12) picture->localPosition.y += 40;  // most of the screen changes
        Draw();
        const platform::RenderStats& rs = renderer->stats();
        if (rs.veilReused) ++reused;
        EXPECT_EQ(rs.veilReused, step != 1 && step != 12);
        const bool redrawn = step == 6 || (step >= 8 && step <= 11);
        EXPECT_EQ(rs.veilRedrawnFraction > 0, redrawn);
        if (redrawn) {
            EXPECT_LT(rs.veilRedrawnFraction, 0.2);
        }
        ASSERT_EQ(DiffersFromScratch(), "");
        Draw();
    }
    EXPECT_EQ(reused, 12);
    veil->color.a = 0;
    Draw();
    EXPECT_FALSE(renderer->stats().veilReused);
    EXPECT_EQ(DiffersFromScratch(), "");
}

TEST_F(PartialRedrawTest, ANodeShownAgainIsDrawn) {
    b->SetActive(false);
    Draw();
    Draw();
    b->SetActive(true);
    Draw();
    EXPECT_EQ(DiffersFromScratch(), "");
}

TEST_F(PartialRedrawTest, ResizedWindowIsDrawnWhole) {
    Draw();
    Draw();
    SDL_SetWindowSize(window.window(), 600, 1000);
    renderer->Render(runtime);
    EXPECT_TRUE(renderer->stats().fullRedraw);
    SDL_SetWindowSize(window.window(), 540, 960);
    Draw();
    EXPECT_TRUE(renderer->stats().fullRedraw);
    EXPECT_EQ(DiffersFromScratch(), "");
}

TEST_F(PartialRedrawTest, TurnedOffEveryFrameIsDrawnWhole) {
    renderer->SetPartialRedraw(false);
    Draw();
    Draw();
    EXPECT_TRUE(renderer->stats().fullRedraw);
    EXPECT_EQ(DiffersFromScratch(), "");
}

// A renderer that draws every frame whole (as the accelerated ones do) draws nothing and shows
// nothing while the frame would be the one on screen, and draws again on the first change.
TEST_F(PartialRedrawTest, AWholeFrameRendererSkipsFramesThatChangeNothing) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(plain, nullptr);
    {
        platform::SdlRenderer whole(plain, *layout, assetDir());
        auto frame = [&] {
            whole.Render(runtime);
            whole.Present();
        };
        auto mark = [&] {  // a pixel nobody draws over: stays only if nothing is drawn
            static_cast<Uint32*>(target->pixels)[0] = 0xFF123456u;
        };
        auto marked = [&] { return static_cast<Uint32*>(target->pixels)[0] == 0xFF123456u; };
        frame();
        EXPECT_FALSE(whole.stats().unchanged);
        mark();
        frame();
        EXPECT_TRUE(whole.stats().unchanged);
        EXPECT_TRUE(marked()) << "an unchanged frame was drawn";

        b->color = kRedC;
        frame();
        EXPECT_FALSE(whole.stats().unchanged);
        EXPECT_FALSE(marked()) << "a changed frame was not drawn";
        // What it drew is what the window renderer draws from scratch.
        reference->Render(runtime);
        std::vector<Uint32> fresh(size_t(540 * 960));
        ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       fresh.data(), 540 * 4),
                  0);
        size_t differ = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if ((static_cast<Uint32*>(target->pixels)[y * (target->pitch / 4) + x] &
                     0xFFFFFF) != (fresh[size_t(y * 540 + x)] & 0xFFFFFF))
                    ++differ;
        EXPECT_EQ(differ, 0u);
        mark();
        frame();
        EXPECT_TRUE(whole.stats().unchanged);
        EXPECT_TRUE(marked());
    }
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(target);
}

// A picture several times the screen's size, as the table's paper: drawn from the part that
// shows, it must give what drawing from scratch gives wherever it stands, as it scrolls, slides,
// flips and leaves the screen but for an edge.
TEST_F(PartialRedrawTest, APictureLargerThanTheScreenIsRightWhereverItStands) {
    auto* img = picture->ShapeAs<engine::ImageShape>();
    img->size = {1900.7f, 2600.3f};
    picture->localPosition = {10.4f, 30.2f, 0};
    Draw();
    Draw();
    ASSERT_EQ(DiffersFromScratch(), "");
    const std::function<void()> steps[] = {
        [&] { picture->localPosition.y += 11.3f; },  // scrolls through the years
        [&] { picture->localPosition.y += 9.7f; },
        [&] { b->color = kGreenC; },                 // something small on top changes
        [&] { picture->localPosition.x -= 23.6f; },  // slides sideways
        [&] { img->flipX = true; },
        [&] {
            picture->color = Color{1, 1, 1, 0.6f};
        },  // see-through
        [&] {
            picture->color = Color{1, 1, 1, 1};
        },
        [&] {
            picture->localPosition = {1200, -1500, 0};
        },  // only a corner shows
        [&] { picture->localPosition.y -= 40; },
        [&] {
            img->size = {2100, 2600.3f};
        },  // grows
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        Draw();
        ASSERT_EQ(DiffersFromScratch(), "") << "step " << i;
        Draw();
        ASSERT_EQ(DiffersFromScratch(), "") << "step " << i << ", the frame after";
    }
}

// A text that grows with its dialog is drawn from one texture at its final size, scaled, while
// it grows; once still it is drawn exactly, as drawing from scratch draws it.
TEST_F(PartialRedrawTest, ATextGrowingWithItsPanelIsScaledUntilItSettles) {
    Node* dialog = scene->CreateNode("dialog", Canvas());
    dialog->localPosition = {0, 100, 0};
    Node* text = scene->CreateNode("text", dialog);
    engine::TextShape t;
    t.text = "戦闘開始 The battle begins";
    t.fontSize = 30;
    t.box = {400, 0};
    text->shape = t;
    Draw();
    Draw();
    const size_t before = renderer->stats().textTextures;
    for (int step = 1; step <= 12; ++step) {
        dialog->localScale = {0.1f + 0.9f * step / 12, 0.1f + 0.9f * step / 12};
        Draw();
    }
    // One texture at the final size served every frame of the growth.
    EXPECT_LE(renderer->stats().textTextures, before + 1);
    for (uint64_t i = 0; i < platform::SdlRenderer::kTextSettleFrames; ++i) Draw();
    EXPECT_EQ(DiffersFromScratch(true), "");
    Draw();
    dialog->localScale = {0.97f, 0.97f};  // one step, then still: exact again after settling
    Draw();
    for (uint64_t i = 0; i < platform::SdlRenderer::kTextSettleFrames; ++i) Draw();
    EXPECT_EQ(DiffersFromScratch(true), "");
}

// The battle log prints a character at a time: each frame renders only the line that grew, the
// rest come from what was kept, and the text is what drawing it from scratch gives.
TEST_F(PartialRedrawTest, AGrowingTextRendersOnlyItsNewLine) {
    auto* t = label->ShapeAs<engine::TextShape>();
    t->fontSize = 30;
    t->box = {500, 0};
    t->outline = 1.5f;
    t->text = "第一行 the first line\n第二行 the second line\n";
    Draw();
    const std::string last = "三行目 the third";
    size_t at = 0;
    while (at < last.size()) {
        const size_t step = (static_cast<unsigned char>(last[at]) >= 0xE0) ? 3 : 1;
        t->text += last.substr(at, step);
        at += step;
        const size_t before = renderer->LinesRendered();
        Draw();
        // The grown line, filled and outlined (nothing when only a trailing space came); the
        // two lines above are kept.
        EXPECT_LE(renderer->LinesRendered() - before, 2u) << t->text;
    }
    EXPECT_LE(renderer->LineCacheBytes(), platform::SdlRenderer::kLineBudgetBytes);
    EXPECT_EQ(DiffersFromScratch(true), "");
}

}  // namespace
}  // namespace talvenor::testing
