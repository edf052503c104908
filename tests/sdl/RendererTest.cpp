/*
 * Builds small node trees, renders them and checks chosen pixels or whole frames, to pin down
 * where the renderer puts shapes, in what order and in what colour. Several tests change nodes or
 * renderer settings between two Draw calls; each Draw replaces the pixels of the last. Probes sit
 * a little to either side of an expected edge, so rounding at the edge itself does not matter. The
 * image tests first write their own PNG files to a temporary folder.
 */
#include <SDL_image.h>

#include "engine/Log.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

using engine::Color;
using engine::Node;

TEST_F(SdlRenderTest, CanvasRectangleLandsWhereItsNodeIs) {
    // 40 x 20 canvas units at (100, 200): screen x 350..390, y 270..290 at scale 1.
    Rect(Canvas(), 100, 200, 40, 20, kRedC);
    Draw();
    EXPECT_EQ(At(351, 271), kRed);
    EXPECT_EQ(At(388, 288), kRed);
    EXPECT_EQ(At(370, 280), kRed);
    EXPECT_EQ(At(348, 280), kBlack);
    EXPECT_EQ(At(392, 280), kBlack);
    EXPECT_EQ(At(370, 268), kBlack);
    EXPECT_EQ(At(370, 292), kBlack);
}

TEST_F(SdlRenderTest, ParentScaleAndPositionCarryToChildren) {
    Node* parent = scene->CreateNode("parent", Canvas());
    parent->localPosition = {-100, 0, 0};
    // Scale applies to the child's offset as well as its size: x = -100 + 2 * 10 = -80 and y = 2 *
    // 10 = 20. The child spans x -90..-70, so -71 is inside and -68 outside.
    parent->localScale = {2, 2};
    Rect(parent, 10, 10, 10, 10, kRedC);  // centre (-80, 20), 20 x 20
    Draw();
    EXPECT_EQ(AtCanvas(-80, 20), kRed);
    EXPECT_EQ(AtCanvas(-71, 20), kRed);
    EXPECT_EQ(AtCanvas(-68, 20), kBlack);
    EXPECT_EQ(AtCanvas(-100, 0), kBlack);
}

TEST_F(SdlRenderTest, WorldRectangleGoesThroughTheCamera) {
    // Orthographic size 5 over 960 px: 96 px per unit, world y up.
    runtime.camera().position = {0, 0};
    runtime.camera().orthographicSize = 5;
    Rect(&scene->root(), 1, 1, 1, 1, kRedC);
    Draw();
    // The orthographic size is half the visible height, hence 960 / (2 * 5) = 96. The square is
    // centred at (366, 384) and reaches 48 px each way: 45 is inside, 51 outside.
    EXPECT_EQ(At(270 + 96, 480 - 96), kRed);
    EXPECT_EQ(At(270 + 96 + 45, 480 - 96 + 45), kRed);
    EXPECT_EQ(At(270 + 96 + 51, 480 - 96), kBlack);
    EXPECT_EQ(At(270, 480), kBlack);

    runtime.camera().position = {1, 1};  // the camera follows: the rectangle is now central
    Draw();
    EXPECT_EQ(At(270, 480), kRed);
}

// Draw would read back a fixed 540 x 960 area, so this test renders and reads the larger output
// itself. 1080 px over 540 units gives scale 2.
TEST_F(SdlRenderTest, CanvasScalesUniformlyWithTheWindow) {
    SDL_SetWindowSize(window.window(), 1080, 1920);
    Rect(Canvas(), 100, 0, 20, 20, kRedC);
    renderer->Render(runtime);  // the renderer maps to the real output size
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer(), &w, &h);
    ASSERT_EQ(w, 1080);
    std::vector<Uint32> big(size_t(w * h));
    ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, big.data(),
                                   w * 4),
              0);
    auto red = [&](int x, int y) { return (big[size_t(y * w + x)] & 0xFFFFFF) == 0xFF0000; };
    EXPECT_TRUE(red(540 + 200, 960));       // 100 units right at scale 2
    EXPECT_TRUE(red(540 + 200 + 18, 960));  // half-width 10 units = 20 px
    EXPECT_FALSE(red(540 + 200 + 22, 960));
}

struct OrderCase {
    const char* name;
    int layerA, orderA, layerB, orderB;
    bool expectATop;  // A is created first
};

class DrawOrderTest : public SdlRenderTest, public ::testing::WithParamInterface<OrderCase> {};

// The red square covers x -50..50 and the blue one -30..70. x = 10 lies in both and shows the
// winner; -45 and 65 lie in one each and prove that both were drawn.
TEST_P(DrawOrderTest, LaterInLayerOrderTreeOrderDrawsOnTop) {
    const OrderCase& c = GetParam();
    Node* a = Rect(Canvas(), 0, 0, 100, 100, kRedC);
    a->layer = c.layerA;
    a->order = c.orderA;
    Node* b = Rect(Canvas(), 20, 0, 100, 100, kBlueC);
    b->layer = c.layerB;
    b->order = c.orderB;
    Draw();
    EXPECT_EQ(AtCanvas(10, 0), c.expectATop ? kRed : kBlue);
    EXPECT_EQ(AtCanvas(-45, 0), kRed);
    EXPECT_EQ(AtCanvas(65, 0), kBlue);
}

// Layer is compared first, then order, then tree position. In LayerBeatsOrder red's layer 1 wins
// over blue's order 9; with all values equal the later-created blue square is on top.
INSTANTIATE_TEST_SUITE_P(Cases, DrawOrderTest,
                         ::testing::Values(OrderCase{"TreeOrder", 0, 0, 0, 0, false},
                                           OrderCase{"HigherLayerFirstInTree", 1, 0, 0, 0, true},
                                           OrderCase{"HigherOrderFirstInTree", 0, 1, 0, 0, true},
                                           OrderCase{"LayerBeatsOrder", 1, 0, 0, 9, true},
                                           OrderCase{"NegativeLayerBelow", 0, 0, -1, 5, true},
                                           OrderCase{"LowerOrderSecond", 0, 3, 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The world square is 2 * 96 = 192 px wide, so it still shows at 80, beyond the blue square's edge
// at 25. Sorting world and canvas nodes together by layer would put red on top at the centre.
TEST_F(SdlRenderTest, CanvasDrawsOverTheWorldWhateverTheLayers) {
    runtime.camera().orthographicSize = 5;
    Node* w = Rect(&scene->root(), 0, 0, 2, 2, kRedC);
    w->layer = 1000;
    Node* c = Rect(Canvas(), 0, 0, 50, 50, kBlueC);
    c->layer = -1000;
    Draw();
    EXPECT_EQ(AtCanvas(0, 0), kBlue);
    EXPECT_EQ(AtCanvas(80, 0), kRed);
}

TEST_F(SdlRenderTest, ChildDrawsAfterParentAndSortsAcrossTheTree) {
    Node* parent = Rect(Canvas(), 0, 0, 100, 100, kRedC);
    Rect(parent, 0, 0, 50, 50, kBlueC);                  // child over parent
    Node* late = Rect(Canvas(), 0, 0, 20, 20, kGreenC);  // later sibling over both
    Draw();
    EXPECT_EQ(AtCanvas(40, 0), kRed);
    EXPECT_EQ(AtCanvas(20, 0), kBlue);
    EXPECT_EQ(AtCanvas(0, 0), kGreen);
    // The order has to be worked out again for a node changed between frames; the blue child then
    // covers the centre.
    late->layer = -1;  // now under everything
    Draw();
    EXPECT_EQ(AtCanvas(0, 0), kBlue);
}

TEST_F(SdlRenderTest, InactiveOrTransparentNodesAndTheirChildrenAreNotDrawn) {
    Node* hidden = Rect(Canvas(), -150, 0, 50, 50, kRedC);
    hidden->SetActive(false);
    Node* parentOff = scene->CreateNode("off", Canvas());
    parentOff->SetActive(false);
    Rect(parentOff, 0, 0, 50, 50, kRedC);
    Node* clear = Rect(Canvas(), 150, 0, 50, 50, Color{1, 0, 0, 0});
    Rect(clear, 0, 0, 20, 20, kBlueC);  // its alpha multiplies by the parent's 0
    Draw();
    EXPECT_EQ(AtCanvas(-150, 0), kBlack);
    EXPECT_EQ(AtCanvas(0, 0), kBlack);
    EXPECT_EQ(AtCanvas(150, 0), kBlack);
    // Turning the parent back on is enough to show the child again.
    parentOff->SetActive(true);
    Draw();
    EXPECT_EQ(AtCanvas(0, 0), kRed);
}

TEST_F(SdlRenderTest, AlphaBlendsOverWhatIsBelow) {
    Rect(Canvas(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Node* group = scene->CreateNode("group", Canvas());
    // The group has no shape and only passes on its alpha: 1 * 0.5 for the black child, which over
    // white gives about 128. The tolerance of 2 covers rounding.
    group->color.a = 0.5f;
    Rect(group, 0, 0, 40, 40, Color{0, 0, 0, 1});
    Draw();
    const Pixel p = AtCanvas(0, 0);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(AtCanvas(45, 0), (Pixel{255, 255, 255}));
}

TEST_F(SdlRenderTest, ClipChildrenKeepsDescendantsInsideTheBoundsWhateverTheirLayer) {
    Node* panel = Rect(Canvas(), 0, 0, 100, 100, kBlueC);
    panel->clipChildren = true;
    Node* wide = Rect(panel, 0, -20, 400, 20, kRedC);
    wide->layer = 5;  // sorted away from its parent, still clipped
    // A nested clip over the panel's top-right corner: clips intersect.
    Node* inner = Rect(panel, 50, 50, 60, 60, Color{0, 0, 0, 1});
    // The inner square spans 20..80 on both axes and the panel ends at 50, which leaves 20..50 for
    // the green child. So (45, 45) is green, (55, 45) and (45, 55) are cut by the panel, and (15,
    // 15) still shows the panel's blue.
    inner->clipChildren = true;
    Rect(inner, 0, 0, 200, 200, kGreenC);
    // This follows the green square in draw order, so it would vanish if a clip stayed in force.
    Rect(Canvas(), 200, 200, 20, 20, kRedC);  // outside any clip
    Draw();
    EXPECT_EQ(AtCanvas(0, -20), kRed);
    EXPECT_EQ(AtCanvas(45, -20), kRed);
    EXPECT_EQ(AtCanvas(55, -20), kBlack);
    EXPECT_EQ(AtCanvas(-55, -20), kBlack);
    EXPECT_EQ(AtCanvas(35, 35), kGreen);
    EXPECT_EQ(AtCanvas(45, 45), kGreen);
    EXPECT_EQ(AtCanvas(55, 45), kBlack);
    EXPECT_EQ(AtCanvas(45, 55), kBlack);
    EXPECT_EQ(AtCanvas(15, 15), kBlue);
    EXPECT_EQ(AtCanvas(200, 200), kRed);
}

TEST_F(SdlRenderTest, OutlinedRectangleLeavesItsInsideUntouched) {
    Node* n = Rect(Canvas(), 0, 0, 100, 60, kRedC);
    // The second value is the line thickness, and the line lies inside the size: the left side
    // covers x -50..-46. So -48 is red, while -44 in the hollow and -53 outside stay black.
    n->shape = engine::RectShape{{100, 60}, 4};
    Draw();
    EXPECT_EQ(AtCanvas(-48, 0), kRed);
    EXPECT_EQ(AtCanvas(0, 28), kRed);
    EXPECT_EQ(AtCanvas(0, 0), kBlack);
    EXPECT_EQ(AtCanvas(-44, 0), kBlack);
    EXPECT_EQ(AtCanvas(-53, 0), kBlack);
}

TEST_F(SdlRenderTest, RotatedRectangleTurnsCounterClockwise) {
    Node* n = Rect(Canvas(), 0, 0, 200, 20, kRedC);
    n->rotation = 90;
    Draw();
    EXPECT_EQ(AtCanvas(0, 90), kRed);
    EXPECT_EQ(AtCanvas(90, 0), kBlack);
    // A quarter turn of this bar looks the same in both directions. 45 degrees tells them apart,
    // since only a counter-clockwise turn puts the right end at the upper right.
    n->rotation = 45;
    Draw();
    EXPECT_EQ(AtCanvas(50, 50), kRed);
    EXPECT_EQ(AtCanvas(-50, 50), kBlack);
}

TEST_F(SdlRenderTest, BatchesNeighbouringRectanglesOfOneColourAndCullsOffscreenOnes) {
    for (int i = 0; i < 50; ++i) Rect(Canvas(), -200 + i * 8, 0, 4, 4, kRedC);
    for (int i = 0; i < 50; ++i) Rect(Canvas(), -200 + i * 8, 50, 4, 4, kBlueC);
    // These are red again and come after the blue run, so drawing them would add a third batch.
    // From x 2000 on they are far outside the canvas half-width of 270.
    for (int i = 0; i < 20; ++i) Rect(Canvas(), 2000 + i * 8, 0, 4, 4, kRedC);
    Draw();
    EXPECT_EQ(renderer->stats().rectBatches, 2);
    EXPECT_EQ(renderer->stats().itemsDrawn, 100);
    EXPECT_EQ(renderer->stats().itemsCulled, 20);
    EXPECT_EQ(AtCanvas(-200 + 49 * 8, 0), kRed);
    EXPECT_EQ(AtCanvas(-200 + 49 * 8, 50), kBlue);
}

TEST_F(SdlRenderTest, DirectFillGivesTheSamePixelsAsSdl) {
    // Fractional positions and sizes, a clip, overlaps, translucent rectangles between opaque
    // ones: the fast path must keep both the pixels and the order.
    Node* panel = Rect(Canvas(), 10.3f, -20.7f, 300.5f, 200.25f, Color{0.2f, 0.3f, 0.4f, 1});
    panel->clipChildren = true;
    for (int i = 0; i < 40; ++i) {
        Node* n = Rect(panel, -200 + i * 10.37f, -90 + i * 4.71f, 33.3f + i, 17.77f,
                       i % 2 ? kRedC : kGreenC);
        if (i == 20) n->color = Color{1, 1, 1, 0.5f};
    }
    // Its left edge at -276.55 and its top at 485.25 lie past the screen's -270 and 480, so the
    // fill has to be cut on two sides.
    Rect(Canvas(), -260.6f, 470.2f, 31.9f, 30.1f, kBlueC);  // across the screen's corner
    // Translucent fills over a ramp of backgrounds: every alpha step from the faintest to the
    // nearly opaque, in colours whose channels differ, overlapping each other as a fade's veil
    // overlaps the territory under it.
    for (int k = 0; k < 16; ++k)
        Rect(Canvas(), -250 + k * 33.0f, 300, 33, 120, Color{k / 15.0f, 0.5f, 1 - k / 15.0f, 1});
    const float alphas[] = {1 / 255.0f, 0.06f, 0.2f, 0.5f, 0.8f, 0.94f, 254 / 255.0f};
    for (int k = 0; k < 7; ++k)
        Rect(Canvas(), -240 + k * 70.3f, 330.4f + (k % 2) * 20, 110.6f, 60.2f,
             Color{0.9f, 0.15f * k, 0.37f, alphas[k]});
    Rect(Canvas(), 0, 0, 540, 960, Color{0.1f, 0.05f, 0.02f, 0.43f});  // a veil over it all
    ASSERT_TRUE(window.isSoftware());
    // Both frames drawn whole: a partial redraw of an unchanged scene would draw nothing.
    renderer->SetPartialRedraw(false);
    renderer->SetDirectFill(false);
    Draw();
    const std::vector<Uint32> viaSdl = pixels;
    renderer->SetDirectFill(true);
    Draw();
    // Exact equality, with no tolerance: blending must round the same way on both paths, down to
    // the last bit of a channel.
    EXPECT_EQ(pixels, viaSdl);
}

TEST_F(SdlRenderTest, ParticlesDrawAsSquaresAroundTheirNode) {
    Node* n = scene->CreateNode("sparks", Canvas());
    n->color = kGreenC;
    n->localPosition = {100, 0, 0};
    engine::ParticleShape ps;
    // Positions are offsets from the node, so the second particle appears at (100, 50). The third
    // would appear at (100 - 50, 0), but its age 2 exceeds its life 1.
    ps.particles.push_back({{0, 0}, {0, 0}, 0, 1, 10});
    ps.particles.push_back({{0, 50}, {0, 0}, 0, 1, 10});
    ps.particles.push_back({{-50, 0}, {0, 0}, 2, 1, 10});  // dead: age past life
    n->shape = ps;
    Draw();
    EXPECT_EQ(AtCanvas(100, 0), kGreen);
    EXPECT_EQ(AtCanvas(100, 50), kGreen);
    EXPECT_EQ(AtCanvas(50, 0), kBlack);
}

// Pictures come from a folder of PNG files named by asset name.
class SdlImageTest : public SdlRenderTest {
  protected:
    // The folder is named and filled before the base SetUp runs, because that passes assetDir() to
    // the renderer and dir_ would otherwise still be empty. The process id keeps test processes
    // running side by side out of each other's files.
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("talvenor_img_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "ui");
        // 2 x 1: red left, blue right.
        WritePng("ui/halves", 2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
        // 30 x 30: red corners, green edges, blue centre, 10 px borders.
        WritePng("ui/frame", 30, 30, [](int x, int y) {
            const bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
            return ex && ey ? 0xFFFF0000u : (ex || ey) ? 0xFF00FF00u : 0xFF0000FFu;
        });
        SdlRenderTest::SetUp();
    }
    // The renderer goes first, then its folder. With an error_code, remove_all reports a failure
    // without throwing, so cleanup cannot fail a test.
    void TearDown() override {
        SdlRenderTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path assetDir() const override { return dir_; }

    // Calls color(x, y) for each pixel, top row first; colours are 0xAARRGGBB to match the surface
    // format. The pitch is in bytes and may exceed w * 4, so rows are stepped by pitch / 4.
    template <typename F>
    void WritePng(const std::string& name, int w, int h, F color) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = color(x, y);
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / (name + ".png")).c_str()), 0);
        SDL_FreeSurface(s);
    }
    Node* Image(const std::string& name, float w, float h) {
        Node* n = scene->CreateNode("img", Canvas());
        n->shape = engine::ImageShape{name, {w, h}, false, 0};
        return n;
    }

    std::filesystem::path dir_;
};

TEST_F(SdlImageTest, ImageStretchesFlipsAndRotates) {
    // Nearest-pixel sampling keeps the seam between the two source pixels hard. SDL reads this
    // hint when a texture is created, so it is set before the first Draw.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Node* n = Image("ui/halves", 100, 40);
    Draw();
    EXPECT_EQ(AtCanvas(-30, 0), kRed);
    EXPECT_EQ(AtCanvas(30, 0), kBlue);
    EXPECT_EQ(AtCanvas(60, 0), kBlack);

    n->ShapeAs<engine::ImageShape>()->flipX = true;
    Draw();
    EXPECT_EQ(AtCanvas(-30, 0), kBlue);
    EXPECT_EQ(AtCanvas(30, 0), kRed);

    n->ShapeAs<engine::ImageShape>()->flipX = false;
    n->rotation = 90;  // counter-clockwise: the left half goes to the bottom
    Draw();
    EXPECT_EQ(AtCanvas(0, -30), kRed);
    EXPECT_EQ(AtCanvas(0, 30), kBlue);
}

TEST_F(SdlImageTest, NodeColourModulatesTheImage) {
    Node* n = Image("ui/halves", 100, 40);
    n->color = Color{1, 1, 1, 0.5f};
    Draw();
    EXPECT_NEAR(AtCanvas(-30, 0).r, 128, 3);
    // The colour multiplies the picture's channels, so an opaque black node turns red into black.
    n->color = Color{0, 0, 0, 1};
    Draw();
    EXPECT_EQ(AtCanvas(-30, 0), kBlack);
}

TEST_F(SdlImageTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    Node* n = Image("ui/frame", 200, 100);
    // Without slicing, the 10 px borders would grow to about 67 x 33 units (10 * 200 / 30 and 10 *
    // 100 / 30), and both (-80, 45) and (-80, 30) would be red. Sliced, they fall on the top edge
    // and the centre.
    n->ShapeAs<engine::ImageShape>()->sliceBorder = 10;
    Draw();
    // 10-unit borders at canvas scale 1: corners stay 10 x 10.
    EXPECT_EQ(AtCanvas(-95, 45), kRed);
    EXPECT_EQ(AtCanvas(95, -45), kRed);
    EXPECT_EQ(AtCanvas(-80, 45), kGreen);  // a stretched stretch of the top edge
    EXPECT_EQ(AtCanvas(-95, 0), kGreen);
    EXPECT_EQ(AtCanvas(-80, 30), kBlue);
    EXPECT_EQ(AtCanvas(0, 0), kBlue);
}

TEST_F(SdlImageTest, MissingImageIsReportedOnceAndDrawsNothing) {
    engine::LogCapture log;
    Image("ui/no_such_picture", 100, 100);
    Rect(Canvas(), 150, 0, 20, 20, kRedC);
    // Two frames: the failed lookup has to be remembered, or the second frame would log it again.
    Draw();
    Draw();
    EXPECT_EQ(log.Count("[ERROR] Image not found: ui/no_such_picture"), 1u);
    EXPECT_EQ(AtCanvas(0, 0), kBlack);
    EXPECT_EQ(AtCanvas(150, 0), kRed);
}

}  // namespace
}  // namespace talvenor::testing
