// Timing CLI for the SDL renderer: a chronology-table-like stress scene (thousands of
// rectangles, hundreds of texts, a panning camera) drawn for a number of frames, reporting the
// median and 99th-percentile time per frame. Run headless:
//   SDL_VIDEODRIVER=offscreen talvenor-renderbench --size 1080x1920 --software
#include <SDL.h>
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/sdl/SdlApp.h"

namespace platform = talvenor::platform;
using talvenor::engine::Color;
using talvenor::engine::Node;
using talvenor::engine::RectShape;
using talvenor::engine::Scene;
using talvenor::engine::TextShape;

namespace {

// The command line options write straight into these fields. The colour count is used as a
// divisor, so it must be at least 1, which the option's range check ensures.
struct SceneShape {
    int rects = 2000;
    int texts = 300;
    int colours = 26;
};

void BuildStress(Scene& scene, const SceneShape& shape) {
    // Columns of stacked territory blocks, as the table shows them: each column a run of
    // rectangles of a few owners, with a label per block for some of them.
    const int columns = 33;
    // Rounded up so that the columns have room for every rectangle: 2000 gives 2032 / 33 = 61
    // rows. The first 32 columns then take 1952 and the last one the remaining 48. Zero rectangles
    // give zero rows.
    const int perColumn = (shape.rects + columns - 1) / columns;
    Node* table = scene.CreateNode("Table", &scene.root());
    int made = 0;
    for (int c = 0; c < columns && made < shape.rects; ++c)
        for (int r = 0; r < perColumn && made < shape.rects; ++r, ++made) {
            Node* n = scene.CreateNode("cell", table);
            n->shape = RectShape{{0.9f, 0.28f}, 0};
            // Five rows in a run share an owner, and each column shifts the owners by 7. Column 2,
            // row 12 gives 14 + 2 = 16 with 26 colours.
            const int owner = (c * 7 + r / 5) % shape.colours;
            // Each channel cycles with its own length (5, 3 and 7), so the combination repeats
            // only after 105 owners. Owner 16 gets red 0.35, green 0.5 and blue about 0.47.
            n->color = Color{0.2f + 0.6f * (owner % 5) / 4.0f, 0.2f + 0.6f * (owner % 3) / 2.0f,
                             0.3f + 0.5f * (owner % 7) / 6.0f, 1};
            // The steps of 1.0 and 0.3 are slightly larger than the 0.9 by 0.28 rectangles, which
            // leaves gaps. The 33 columns run from -16 to 16, and 61 rows from -9 to 9.
            n->localPosition = {c * 1.0f - 16, r * 0.3f - 9, 0};
        }
    Node* ui = scene.CreateNode("Labels", &scene.canvas());
    const char* words[] = {"ローマ帝国", "Athens",   "漢",         "Yamato",
                           "年表の覇者", "Carthage", "パルティア", "Maurya"};
    for (int i = 0; i < shape.texts; ++i) {
        Node* n = scene.CreateNode("label", ui);
        TextShape t;
        // The number runs from -500 to 500 and does not repeat within 1001 labels, so that many
        // labels all have different texts. Label 30 gets 1110 % 1001 - 500 = -391.
        t.text = fmt::format("{} {}", words[i % 8], -500 + (i * 37) % 1001);
        t.fontSize = 14 + float(i % 4) * 4;
        n->shape = t;
        n->color = Color{0.1f, 0.08f, 0.05f, 1};
        // Six labels to a row. Label 299 is the last of row 49, at x 240 and y -417.5.
        n->localPosition = {-240.0f + (i % 6) * 96, 440.0f - (i / 6) * 17.5f, 0};
        n->order = 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Times the SDL renderer on a stress scene.", "talvenor-renderbench"};
    cli.failure_message(CLI::FailureMessage::help);
    std::string size = "1080x1920";
    int frames = 300;
    bool software = false;
    // Stays -1 unless the option is given, which selects the panning camera. An explicit 0 is
    // different: the camera stands still and nothing is recoloured.
    int growing = -1;
    SceneShape shape;
    cli.add_option("--size", size, "Window size")
        ->type_name("WxH")
        ->check([](const std::string& v) {
            // For CLI11 an empty string means the value is accepted; any other string is the error
            // shown.
            return platform::SdlWindow::ParseSize(v) ? std::string()
                                                     : "expected WIDTHxHEIGHT: " + v;
        });
    cli.add_option("--frames", frames, "Frames to time")->check(CLI::Range(1, 1000000));
    cli.add_option("--rects", shape.rects, "Rectangles")->check(CLI::Range(0, 1000000));
    cli.add_option("--texts", shape.texts, "Texts")->check(CLI::Range(0, 100000));
    cli.add_option("--colours", shape.colours, "Distinct rectangle colours")
        ->check(CLI::Range(1, 1000));
    cli.add_flag("--software", software, "Use SDL's software renderer");
    bool accelerated = false;
    cli.add_flag("--accelerated", accelerated,
                 "Use OpenGL even without a graphics device (then it draws on the CPU)");
    cli.add_option("--growing", growing,
                   "Keep the camera still and recolour this many rectangles a frame, as the "
                   "table does while the world plays itself (default: pan the camera)")
        ->check(CLI::Range(0, 1000000));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    platform::AppConfig config;
    const platform::WindowSize ws = *platform::SdlWindow::ParseSize(size);
    config.window.width = ws.width;
    config.window.height = ws.height;
    config.window.software = software;
    config.window.accelerated = accelerated;
    // With vsync on, presenting could wait for the display, and the times would show that wait
    // instead of the drawing work.
    config.window.vsync = false;
    config.window.fitToDisplay = false;
    config.audio = false;
    platform::SdlApp app(config);
    if (!app.Init()) {
        std::fprintf(stderr, "talvenor-renderbench: %s\n", app.error().c_str());
        return 1;
    }
    talvenor::engine::Runtime runtime;
    app.Attach(runtime);
    // The scene builder holds a reference to shape, which must therefore live as long as the scene
    // can be loaded.
    runtime.RegisterScene("Stress", [&](Scene& s) { BuildStress(s, shape); });
    runtime.LoadScene("Stress");
    runtime.camera().orthographicSize = 10;

    std::vector<double> ms;
    const double freq = double(SDL_GetPerformanceFrequency());
    // Filled only when rectangles are to be recoloured. The pointers do not own the nodes; they
    // rely on the loop below changing colours without adding or removing cells.
    std::vector<Node*> cells;
    if (Scene* s = runtime.activeScene(); s && growing > 0)
        if (Node* table = s->Find("Table"))
            for (const auto& c : table->children()) cells.push_back(c.get());
    for (int f = 0; f < frames; ++f) {
        if (growing < 0) {
            // Moves from -3 to 2.95 in steps of 0.05, then jumps back every 120 frames.
            runtime.camera().position = {float(f % 120) * 0.05f - 3, 0};  // pan: every rect moves
        } else {
            // The test for an empty list also keeps the remainder below from dividing by zero, for
            // example with --rects 0.
            for (int k = 0; k < growing && !cells.empty(); ++k) {
                Node* n = cells[size_t(f * 7919 + k * 104729) % cells.size()];
                n->color.r = float((f + k) % 7) / 6.0f;
            }
        }
        // A fixed step instead of real time, so the run does the same work on a slow or a fast
        // machine. It comes before the counter is read, so the scene update is not part of the
        // measured time.
        runtime.Frame(1 / 60.0f, f / 60.0);
        const Uint64 t0 = SDL_GetPerformanceCounter();
        app.renderer()->Render(runtime);
        app.renderer()->Present();
        ms.push_back(double(SDL_GetPerformanceCounter() - t0) * 1000.0 / freq);
    }
    // These counts describe the last frame only, while the summary covers all timed frames,
    // including the first.
    const platform::RenderStats& rs = app.renderer()->stats();
    const platform::FrameStats s = platform::SdlApp::Summarize(ms);
    std::printf(
        "renderer %s, %dx%d px, %d rects, %d texts: median %.2f ms, p99 %.2f ms, max %.2f ms per "
        "frame\n",
        app.window().rendererName().c_str(), app.window().DrawableSize().width,
        app.window().DrawableSize().height, shape.rects, shape.texts, s.medianMs, s.p99Ms, s.maxMs);
    std::printf(
        "last frame: %d drawn, %d culled, %d rectangle batches, %zu text textures, "
        "%.1f%% of the screen redrawn in %d areas\n",
        rs.itemsDrawn, rs.itemsCulled, rs.rectBatches, rs.textTextures, rs.redrawnFraction * 100,
        rs.redrawRects);
    // Resident memory, with the empty scene (--rects 0 --texts 0) the floor of a window and its
    // renderer on this machine.
    std::ifstream status("/proc/self/status");
    // The kernel gives this value in kB, so 51200 is printed as 50.0 MB. Where the file does not
    // exist, the loop ends at once and no memory line appears.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            std::printf("resident %.1f MB\n", std::stod(line.substr(6)) / 1024.0);
    return 0;
}
