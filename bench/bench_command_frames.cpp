// Frame times around the two moments of play where a frame could hitch: the frame in which a
// command's final OK is taken, and the frame in which the player's turn ends and the game saves
// itself. It plays the real playable main scene as a player does (taps on the named buttons of
// the command bar and the dialogs) on the SQLite device store in a temporary folder, times every
// frame, and prints the figures.
//
// Goal: every such frame well under one frame at 60 Hz (16.7 ms); the command shows as started
// in the frame its OK is taken.
//
// How to run (Release figures only mean something):
//   cmake -S . -B build/framebench-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/framebench-rel --target bench_command_frames
//   build/framebench-rel/bench/bench_command_frames [--rounds N] [--verbose]
// Each round plays the five commands once, so N rounds give 5 N turn ends (default 8: 40);
// --verbose lists every turn end.
// It exits with 1 when a command does not start in the frame of its OK or a turn end does not
// save exactly once; the times are for reading, since a busy machine can slow any frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/NewGameSetup.h"
#include "game/gods/GodData.h"
#include "game/mainscene/CommandButtonsController.h"
#include "game/mainscene/CommandProgressBarController.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/NewGodAppearanceMsgBoxController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "platform/store/SqliteDeviceStore.h"
#include "tests/harness/Harness.h"

namespace {

namespace tg = talvenor::game;
namespace te = talvenor::engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tg::COMMAND;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Stats {
    double median = 0, p99 = 0, max = 0;
    size_t n = 0;
};

Stats Summarize(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(v.size())))];
    s.max = v.back();
    return s;
}

// One frame as it was played: how long it took and what happened in it.
struct FrameRecord {
    double ms = 0;
    int saves = 0;          // automatic saves begun in this frame
    double fromSaveMs = 0;  // from the first save's start to the end of the frame
};

// The playable scene on a real store, stepped one timed frame at a time.
class TimedGame {
  public:
    TimedGame() {
        std::string tmpl = (fs::temp_directory_path() / "talvenor-bench-frames-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) Fail("no temporary folder");
        dir_ = tmpl;
        te::StoreStatus status;
        store_ = talvenor::platform::SqliteDeviceStore::Open(dir_ / "store.db", status);
        if (!store_) Fail("the device store did not open");
        h_ = std::make_unique<talvenor::testing::Harness>();
        h_->runtime.Provide<te::IDeviceStore>(store_.get());
        h_->runtime.RegisterScene("Main", [this](te::Scene& s) {
            parts_ = tg::BuildPlayableMainScene(s, content_, false);
        });
        // Every real save writes log lines; the sink both drops them (a terminal would dominate
        // the figures) and marks the frame in which a save began.
        sink_ = te::Log::AddSink([this](const std::string& line) {
            if (line.find("【SAVE】") != std::string::npos && !frames_.empty()) {
                ++frames_.back().saves;
                saveBegan_ = Clock::now();
            }
        });
        h_->runtime.LoadScene("Main");
        Frames(1);
        tg::NewGameSetup setup(*gdc(), h_->random);
        if (!setup.StartQuickNewGame(tg::GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL))
            Fail("the quick new game did not start");
        msc()->SwitchToMainMode();
        Seconds(1.0);
    }
    ~TimedGame() {
        te::Log::RemoveSink(sink_);
        h_.reset();
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "bench_command_frames: %s\n", why.c_str());
        std::exit(2);
    }

    talvenor::testing::Harness& h() { return *h_; }
    tg::PlayableSceneParts& parts() { return parts_; }
    tg::GameDataController* gdc() const { return parts_.world.gdc; }
    tg::MainSceneController* msc() const { return parts_.msc; }
    tg::GodData* P() const { return gdc()->playerGodData; }
    const std::vector<FrameRecord>& frames() const { return frames_; }
    size_t frameIndex() const { return frames_.size(); }  // index of the next frame

    void Step(const te::InputSnapshot& in) {
        const float dt = h_->frameSeconds();
        real_ = std::max(real_, h_->runtime.time().realtimeSinceStartup) + dt;
        h_->audio.Advance(dt);
        h_->runtime.SetInput(in);
        frames_.push_back({});
        const auto t0 = Clock::now();
        saveBegan_ = {};
        h_->runtime.Frame(dt, real_);
        const auto t1 = Clock::now();
        frames_.back().ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (frames_.back().saves > 0)
            frames_.back().fromSaveMs =
                std::chrono::duration<double, std::milli>(t1 - saveBegan_).count();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step(Idle());
    }
    void Seconds(double s) {
        const double end = h_->runtime.time().time + s - 1e-9;
        while (h_->runtime.time().time < end) Step(Idle());
    }

    // A tap at a screen point, as the harness makes it: down, held for 0.05 s, up.
    void TapScreen(te::Vec2 at) {
        te::InputSnapshot down;
        down.pointerPosition = at;
        down.pointerPressed = down.pointerHeld = true;
        down.touches.push_back({0, te::TouchPhase::Began, at});
        Step(down);
        for (int i = 0; i < 2; ++i) {
            te::InputSnapshot held;
            held.pointerPosition = at;
            held.pointerHeld = true;
            held.touches.push_back({0, te::TouchPhase::Stationary, at});
            Step(held);
        }
        te::InputSnapshot up;
        up.pointerPosition = at;
        up.pointerReleased = true;
        up.touches.push_back({0, te::TouchPhase::Ended, at});
        Step(up);
    }

    // Taps the named button and answers the index of the frame in which its click ran, or -1
    // when the tap did not reach it (hidden, disabled, covered).
    long Press(const std::string& name) {
        te::Node* n = h_->Find(name);
        if (!n || !n->ActiveInHierarchy()) return -1;
        auto* b = n->GetBehaviour<te::Button>();
        if (b && !b->CanBePressed()) return -1;
        if (!b) {
            TapScreen(h_->ScreenPointOf(*n));
            return static_cast<long>(frameIndex()) - 1;
        }
        long clicked = -1;
        std::function<void()> original = b->onClick;
        b->onClick = [&clicked, &original, this] {
            clicked = static_cast<long>(frameIndex()) - 1;
            if (original) original();
        };
        TapScreen(h_->ScreenPointOf(*n));
        // The scene keeps its own handler.
        b->onClick = original;
        return clicked;
    }
    void MustPress(const std::string& name) {
        if (Press(name) < 0)
            Fail("could not tap " + name + " (command " + tg::ToName(P()->commandInProgress) +
                 ", gold " + std::to_string(P()->gold) + ", heart " + std::to_string(P()->heart) +
                 ", frame " + std::to_string(frameIndex()) + ")");
    }
    // The command bar is wider than the screen; the arrows bring the far buttons into view.
    void PressCommand(const std::string& name) {
        for (const char* arrow : {"", "cmdArrowRight", "cmdArrowLeft"}) {
            if (*arrow) {
                if (Press(arrow) < 0) continue;
                Seconds(0.5);
            }
            if (Press(name) >= 0) return;
        }
        Fail("could not tap " + name);
    }

    bool AnyDialogOpen() const { return parts_.dialogs->AnyOpen(); }
    void Settle() { Seconds(1.0); }

    // Closes what the world opened by itself (a new god's notice, a search result) so that
    // time flows again.
    void DismissNotices() {
        if (!AnyDialogOpen()) return;
        Settle();  // a dialog takes its buttons only once it has finished opening
        for (const char* ok : {"mbNewGodOK", "mbSearchResultOK", "mbNormalOK"}) {
            te::Node* n = h_->Find(ok);
            if (n && n->ActiveInHierarchy() && Press(ok) >= 0) Settle();
        }
    }

  private:
    te::InputSnapshot Idle() const {
        te::InputSnapshot in;
        in.pointerPosition = h_->runtime.input().pointerPosition;
        return in;
    }

    fs::path dir_;
    std::unique_ptr<talvenor::platform::SqliteDeviceStore> store_;
    tg::GameContent content_ = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    std::unique_ptr<talvenor::testing::Harness> h_;
    tg::PlayableSceneParts parts_;
    std::vector<FrameRecord> frames_;
    double real_ = 0;
    int sink_ = -1;
    Clock::time_point saveBegan_{};
};

// What one command's OK looked like.
struct OkSample {
    long framesToStarted = -1;   // OK frame -> first frame with the command in progress
    long framesToBar = -1;       // OK frame -> first frame with the progress bar on screen
    double okFrameMs = 0;        // the frame in which OK was taken
    double worstUntilBarMs = 0;  // the slowest frame from OK until the bar shows
};

struct CommandResult {
    std::string name;
    std::vector<OkSample> samples;
};

class Bench {
  public:
    Bench(int rounds, bool verbose) : rounds_(rounds), verbose_(verbose) {}

    int Run() {
        CommandResult develop{"develop", {}}, heart{"heart", {}}, search{"search", {}},
            colonize{"colonize", {}}, enhance{"enhance", {}};
        for (int r = 0; r < rounds_; ++r) {
            RunCommand(develop, COMMAND::DEVELOP, [&] { return Develop(); });
            RunCommand(heart, COMMAND::INCREASE_HEART, [&] { return Heart(); });
            RunCommand(search, COMMAND::SEARCH, [&] { return Search(); });
            RunCommand(colonize, COMMAND::COLONIZE, [&] { return Colonize(); });
            RunCommand(enhance, COMMAND::ENH_PARAMETER, [&] { return Enhance(); });
        }
        return Report({develop, heart, search, colonize, enhance});
    }

  private:
    // Enough of everything for every command, as a player well into a game has; the two
    // parameters that set a command's length are put back so that every round runs as long.
    void Provision() {
        tg::GodData* p = g_.P();
        if (speed_ < 0) {
            speed_ = p->speed;
            intellect_ = p->intellect;
        }
        p->speed = speed_;
        p->intellect = intellect_;
        p->maxGold = std::max(p->maxGold, 5000);
        p->gold = 3000;
        p->enhancementStoneAmount = 50;
        p->economy = std::max(1, p->GetMaxRegionParameterAmount() / 2);
        p->heart = std::max(20, p->maxHeart / 2);
        // Computer gods invade only after a minute of main-scene time; an invasion of the player
        // would take the scene into battle mode, which has benches of its own.
        g_.gdc()->passedMainSceneSecs = 0;
    }

    // The stone speed-up keeps a turn to a few seconds, so that many turn ends fit in a run.
    void SpeedUp(const std::string& dialog) {
        te::Node* n = g_.h().Find(dialog + "SpeedToggle");
        auto* t = n ? n->GetBehaviour<te::Toggle>() : nullptr;
        if (t && !t->isOn()) g_.MustPress(dialog + "SpeedToggle");
    }

    long Develop() {
        g_.PressCommand("cmdDevelop");
        g_.Settle();
        g_.MustPress("chooseBoxDevelopS");
        g_.Frames(1);
        g_.MustPress("chooseBoxDevelopOK");
        g_.Settle();
        SpeedUp("mbDevelop");
        return g_.Press("mbDevelopOK");
    }
    long Heart() {
        g_.PressCommand("cmdHeart");
        g_.Settle();
        g_.MustPress("chooseBoxHeartS");
        g_.Frames(1);
        g_.MustPress("chooseBoxHeartOK");
        g_.Settle();
        SpeedUp("mbHeart");
        return g_.Press("mbHeartOK");
    }
    long Search() {
        g_.PressCommand("cmdSearch");
        g_.Settle();
        SpeedUp("mbSearch");
        return g_.Press("mbSearchOK");
    }
    long Colonize() {
        if (!g_.P()->CanColonize()) return -2;
        g_.PressCommand("cmdColonize");
        g_.Settle();
        g_.MustPress("chooseBoxColonizeS");
        g_.Frames(1);
        g_.MustPress("chooseBoxColonizeOK");
        g_.Settle();
        // A tap on a candidate strip that lies on screen places the chosen range there.
        tg::ChronologyTableController* ctc = g_.parts().world.ctc;
        bool placed = false;
        for (const auto& child : ctc->ORToChooseFromParentObj->children()) {
            auto* orc = child->GetBehaviour<tg::OccupiedRegionController>();
            if (!orc || !orc->chooseObject) continue;
            const te::Vec2 at = g_.h().ScreenPointOf(*child);
            if (at.x < 40 || at.x > 500 || at.y < 200 || at.y > 760) continue;
            g_.TapScreen(at);
            g_.Frames(2);
            if (g_.msc()->expandableORC->regionData) {
                placed = true;
                break;
            }
        }
        if (!placed || g_.Press("fixRegionButton") < 0) {
            g_.msc()->OnButtonBackToCommands();
            g_.Settle();
            return -2;
        }
        g_.Settle();
        SpeedUp("mbColonize");
        return g_.Press("mbColonizeOK");
    }
    long Enhance() {
        g_.PressCommand("cmdEnhance");
        g_.Settle();
        g_.MustPress("enhMenuParameters");
        g_.Settle();
        for (const char* param : {"SPEED", "INTELLECT", "TERR_OFN", "CHRN_OFN"})
            if (g_.Press(std::string("enhUp_") + param) >= 0) break;
        g_.Frames(1);
        g_.MustPress("enhParamProceed");
        g_.Settle();
        return g_.Press("proceedEnhOK");
    }

    // Plays one command from its button to the end of the turn and records both moments.
    void RunCommand(CommandResult& out, COMMAND command, const std::function<long()>& play) {
        Provision();
        const long ok = play();
        if (ok == -2) return;  // nothing to colonize on screen this round
        if (ok < 0) TimedGame::Fail("the final OK of " + out.name + " could not be tapped");
        OkSample s;
        s.okFrameMs = g_.frames()[static_cast<size_t>(ok)].ms;
        // The OK frame is the last frame of the tap; from there on, watch frame by frame.
        auto look = [&](long frame) {
            if (s.framesToStarted < 0 && g_.P()->commandInProgress == command)
                s.framesToStarted = frame - ok;
            if (s.framesToBar < 0 && g_.parts().progressBar->showing) s.framesToBar = frame - ok;
        };
        look(ok);
        s.worstUntilBarMs = s.okFrameMs;
        for (int i = 0; i < 120 && s.framesToBar < 0; ++i) {
            g_.Frames(1);
            s.worstUntilBarMs = std::max(s.worstUntilBarMs, g_.frames().back().ms);
            look(static_cast<long>(g_.frameIndex()) - 1);
        }
        out.samples.push_back(s);

        // Ordinary frames until the turn ends; the frame whose tick ends it saves the game.
        const size_t from = g_.frameIndex();
        for (int i = 0; i < 60 * 120; ++i) {
            if (g_.P()->commandInProgress == COMMAND::NONE) break;
            if (g_.AnyDialogOpen()) g_.DismissNotices();
            g_.Frames(1);
        }
        if (g_.P()->commandInProgress != COMMAND::NONE)
            TimedGame::Fail(out.name + " did not end within two minutes");
        // One frame more, to see whether a save's cost spills into the next frame.
        g_.Frames(1);
        const size_t to = g_.frameIndex();
        int saves = 0;
        long saveFrame = -1;
        for (size_t f = from; f < to; ++f) {
            if (g_.frames()[f].saves > 0 && saveFrame < 0) saveFrame = static_cast<long>(f);
            saves += g_.frames()[f].saves;
            if (g_.frames()[f].saves == 0) ordinary_.push_back(g_.frames()[f].ms);
        }
        if (saves != 1) {
            std::printf("turn end of %s saved %d times\n", out.name.c_str(), saves);
            ok_ = false;
        }
        if (saveFrame >= 0) {
            const FrameRecord& fr = g_.frames()[static_cast<size_t>(saveFrame)];
            saveFrames_.push_back(fr.ms);
            saveParts_.push_back(fr.fromSaveMs);
            if (verbose_)
                std::printf("turn end %s: frame %.3f ms, from save on %.3f ms\n", out.name.c_str(),
                            fr.ms, fr.fromSaveMs);
            // The frame after a save shows whether its cost spills over.
            if (static_cast<size_t>(saveFrame) + 1 < to)
                afterSave_.push_back(g_.frames()[static_cast<size_t>(saveFrame) + 1].ms);
        }
        g_.Frames(2);
        g_.DismissNotices();
        g_.Settle();
    }

    int Report(const std::vector<CommandResult>& results) {
        std::printf("Frame times of the playable main scene on the SQLite store (ms)\n\n");
        std::printf("Final OK of a command (%d rounds)\n", rounds_);
        std::printf("  %-9s %4s %14s %14s %10s %10s %12s\n", "command", "n", "frames:started",
                    "frames:bar", "OK median", "OK max", "until bar max");
        for (const CommandResult& c : results) {
            std::vector<double> okMs, untilBar;
            long worstStart = 0, minBar = 1 << 30, maxBar = 0;
            for (const OkSample& s : c.samples) {
                okMs.push_back(s.okFrameMs);
                untilBar.push_back(s.worstUntilBarMs);
                if (s.framesToStarted != 0) ok_ = false;
                worstStart = std::max(worstStart, s.framesToStarted < 0 ? 999 : s.framesToStarted);
                minBar = std::min(minBar, s.framesToBar);
                maxBar = std::max(maxBar, s.framesToBar);
            }
            const Stats ok = Summarize(okMs), bar = Summarize(untilBar);
            std::printf("  %-9s %4zu %14ld %8ld..%-5ld %10.3f %10.3f %12.3f\n", c.name.c_str(),
                        c.samples.size(), worstStart, c.samples.empty() ? 0 : minBar, maxBar,
                        ok.median, ok.max, bar.max);
            if (c.samples.empty()) std::printf("    (no sample: nothing to colonize on screen)\n");
        }
        std::printf(
            "  frames:started = frames from the OK frame to the command being in progress (worst)\n"
            "  frames:bar = frames until the progress bar shows; it waits for the dialog to\n"
            "  finish closing, since the bottom window stays hidden under an open dialog\n\n");

        const Stats ord = Summarize(ordinary_), save = Summarize(saveFrames_),
                    part = Summarize(saveParts_), after = Summarize(afterSave_);
        std::printf("Turn end with the automatic save (%zu turn ends)\n", save.n);
        std::printf("  %-22s %8s %8s %8s %8s\n", "", "n", "median", "p99", "max");
        std::printf("  %-22s %8zu %8.3f %8.3f %8.3f\n", "ordinary frames", ord.n, ord.median,
                    ord.p99, ord.max);
        std::printf("  %-22s %8zu %8.3f %8.3f %8.3f\n", "turn-end (save) frame", save.n,
                    save.median, save.p99, save.max);
        std::printf("  %-22s %8zu %8.3f %8.3f %8.3f\n", "  of it, save onwards", part.n,
                    part.median, part.p99, part.max);
        std::printf("  %-22s %8zu %8.3f %8.3f %8.3f\n", "frame after it", after.n, after.median,
                    after.p99, after.max);
        const auto over = [&](double ms) {
            return std::count_if(saveFrames_.begin(), saveFrames_.end(),
                                 [ms](double f) { return f > ms; });
        };
        std::printf("  turn-end frames over 8 ms: %td, over %.1f ms: %td\n", over(8.0),
                    kFrameBudgetMs, over(kFrameBudgetMs));
        std::printf("\nBudget %.1f ms: save frame max %s, OK frames %s\n", kFrameBudgetMs,
                    save.max < kFrameBudgetMs ? "within" : "OVER", OkWithin(results));
        if (!ok_)
            std::printf(
                "FAILED: a command did not start in its OK frame, or a turn end "
                "did not save exactly once\n");
        return ok_ ? 0 : 1;
    }

    static const char* OkWithin(const std::vector<CommandResult>& results) {
        for (const CommandResult& c : results)
            for (const OkSample& s : c.samples)
                if (s.worstUntilBarMs >= kFrameBudgetMs) return "OVER";
        return "within";
    }

    int rounds_;
    bool verbose_;
    TimedGame g_;
    int speed_ = -1, intellect_ = -1;
    std::vector<double> ordinary_, saveFrames_, saveParts_, afterSave_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 8;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--verbose]   (N >= 1, default 8)\n",
                         argv[0]);
            return 2;
        }
    }
    if (rounds < 1) {
        std::fprintf(stderr, "--rounds needs a whole number of at least 1\n");
        return 2;
    }
    Bench bench(rounds, verbose);
    return bench.Run();
}
