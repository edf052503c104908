/*
 * Runs the built game through a shell with headless drivers and judges it from outside: by exit
 * code, captured output, screenshot pixels and the files it leaves. The fixture gives every test
 * an emptied scratch folder, and its Run method starts the program there and hands back a
 * RunResult. The plain tests skip the program and call the window, device info and frame
 * statistics classes directly. Where one test runs the program several times on one data folder,
 * the order matters, because later runs read what earlier ones stored.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlDeviceInfo.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store/SqliteDeviceStore.h"

namespace talvenor::testing {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays apart from real exit codes, which are 0 to 255, so -1 can only mean that no normal
    // exit was seen.
    int exitCode = -1;
    std::string err;
    std::string out;
};

class TalvenorBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, so it is emptied before each.
        dir = fs::temp_directory_path() / ("talvenor_app_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The overload taking an error code does not throw, so a failed cleanup cannot fail a test
        // that has passed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The arguments go into the shell command as they are, so callers must put single quotes
    // around paths. XDG_DATA_HOME points into the scratch folder, which keeps runs without
    // --data-dir away from the user's own data. Both output files are overwritten by the next run,
    // so their text is copied into the result here.
    RunResult Run(const std::string& args) {
        const fs::path err = dir / "stderr.txt", out = dir / "stdout.txt";
        const std::string cmd =
            "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
            (dir / "xdg").string() + "' '" + binary.string() + "' " + args + " >'" + out.string() +
            "' 2>'" + err.string() + "'";
        RunResult r;
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code: an exit with 2 has to be unpacked
        // by WEXITSTATUS before it compares equal to 2.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto read = [](const fs::path& file) {
            std::ifstream in(file);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        };
        r.err = read(err);
        r.out = read(out);
        return r;
    }

    const fs::path binary = fs::path(TALVENOR_BINARY_DIR) / "app" / "talvenor";
    fs::path dir;
};

// Counts pixels of the surface (ARGB8888 after conversion) that pass `pred`.
template <typename Pred>
int CountPixels(SDL_Surface* s, Pred pred) {
    // The conversion makes a new surface with four bytes a pixel, whatever format the PNG loaded
    // as. The caller keeps ownership of its own surface; only the copy is freed below.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    int n = 0;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x) {
            // The pitch is in bytes and may include padding at the end of a row, so rows are
            // stepped by pitch / 4 pixels rather than by the width. The casts to Uint8 keep the
            // low eight bits after each shift, and alpha is ignored.
            const Uint32 p = static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x];
            if (pred(Uint8(p >> 16), Uint8(p >> 8), Uint8(p), x, y)) ++n;
        }
    SDL_FreeSurface(c);
    return n;
}

// A plain launch goes through the preload scene to the title sequence, which opens on the
// maker's logo: two seconds in, the logo on its paper stands alone on the night (the skip
// button waits in the corner).
TEST_F(TalvenorBinaryTest, ScreenshotRunWritesTheMakersLogoAndItsLog) {
    ASSERT_TRUE(fs::exists(binary)) << binary;
    for (const char* lang : {"ja", "en"}) {
        const fs::path shot = dir / (std::string("logo_") + lang + ".png");
        const RunResult r = Run(std::string("--lang ") + lang + " --screenshot-frames 120" +
                                " --screenshot '" + shot.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        SDL_Surface* img = IMG_Load(shot.c_str());
        ASSERT_NE(img, nullptr) << IMG_GetError();
        EXPECT_EQ(img->w, 540);
        EXPECT_EQ(img->h, 960);
        // Takes x 0 to 9 and 530 to 539 with y 0 to 9 and 950 to 959: four squares of 10 by 10, so
        // all 400 pixels must be dark to reach the count expected below.
        const int darkCorners = CountPixels(img, [](Uint8 r, Uint8 g, Uint8 b, int x, int y) {
            return (x < 10 || x > 529) && (y < 10 || y > 949) && r < 60 && g < 60 && b < 60;
        });
        // Blue is left out, so a yellowish cream counts as well as pure white.
        const int creamLogo = CountPixels(img, [](Uint8 r, Uint8 g, Uint8, int, int y) {
            return y > 380 && y < 580 && r > 200 && g > 190;
        });
        // Leaves a margin of 50 pixels above and below the logo band, so the logo's edges are not
        // judged by either count. Red alone decides here, and the skip button's rectangle is cut
        // out because it may be light.
        const int lightElsewhere = CountPixels(img, [](Uint8 r, Uint8, Uint8, int x, int y) {
            const bool skip = x > 380 && y > 840 && y < 920;
            return (y < 330 || y > 630) && !skip && r > 100;
        });
        EXPECT_EQ(darkCorners, 4 * 100) << lang;
        EXPECT_GT(creamLogo, 2000) << lang;
        EXPECT_EQ(lightElsewhere, 0) << lang;
        SDL_FreeSurface(img);
    }
    // Neither run passed --data-dir, so this also proves that the default data folder lies under
    // XDG_DATA_HOME.
    EXPECT_TRUE(fs::exists(dir / "xdg" / "talvenor" / "talvenor.log"));
}

// Eight seconds in, the introduction is being written in the device's language.
TEST_F(TalvenorBinaryTest, JapaneseAndEnglishIntroductionsDiffer) {
    ASSERT_EQ(
        Run("--lang ja --screenshot-frames 480 --screenshot '" + (dir / "ja.png").string() + "'")
            .exitCode,
        0);
    ASSERT_EQ(
        Run("--lang en --screenshot-frames 480 --screenshot '" + (dir / "en.png").string() + "'")
            .exitCode,
        0);
    // Files of different sizes cannot hold the same picture, so the PNGs need not be decoded.
    EXPECT_NE(fs::file_size(dir / "ja.png"), fs::file_size(dir / "en.png"));
}

// Neither nested nor data exists beforehand, so the program has to create both levels.
TEST_F(TalvenorBinaryTest, DataDirOptionIsCreatedAndHoldsTheLog) {
    const fs::path data = dir / "nested" / "data";
    ASSERT_EQ(Run("--lang en --data-dir '" + data.string() + "' --screenshot '" +
                  (dir / "s.png").string() + "'")
                  .exitCode,
              0);
    EXPECT_TRUE(fs::exists(data / "talvenor.log"));
}

// Each usage error is one line in words that names the option and the problem and points to the
// help, with the one exit code of usage errors.
TEST_F(TalvenorBinaryTest, BadOptionsGetOneLineNamingTheProblemAndExitTwo) {
    { std::ofstream(dir / "plain_file") << "x"; }
    // Each pair holds the arguments and a piece of the message to look for, not the whole line.
    // The checks in the loop cover the parts that all messages share.
    const std::pair<std::string, std::string> cases[] = {
        {"--lang fr", "--lang: \"fr\" is not one of ja, en"},
        {"--bogus", "--bogus is not an option"},
        {"stray", "\"stray\" is not an option"},
        {"--window 540", "--window: \"540\" is not a size"},
        {"--window 0x960", "--window"},
        {"--screenshot '" + (dir / "shot.jpg").string() + "'", ".png"},
        {"--screenshot /no/such/folder/shot.png", "no such folder"},
        {"--frames 0", "--frames: 0 is too small"},
        {"--frame-cap 5000", "--frame-cap: 5000 is too large, the most is 1000"},
        {"--frames many", "--frames: \"many\" is not a whole number"},
        {"--seed abc", "--seed: \"abc\" is not a whole number"},
        {"--seed -3", "--seed: -3 is too small"},
        {"--font /no/such/font.ttc", "--font"},
        {"--new-game NOBODY", "no playable god is called \"NOBODY\"; the gods are ROMAN_EMP, "},
        {"--new-game", "--new-game needs a value"},
        {"--spectate --new-game HAN", "--spectate and --new-game cannot be used together"},
        {"--resume --new-game HAN", "--resume and --new-game cannot be used together"},
        {"--spectate --resume", "--spectate and --resume cannot be used together"},
        {"--software --accelerated", "--software and --accelerated cannot be used together"},
        {"--level HARD", "--level only works with --new-game"},
        {"--new-game HAN --level hard", "--level: \"hard\" is not one of EASY, NORMAL, HARD"},
        {"--speed 4", "--speed only works with --spectate"},
        {"--screenshot-frames 3", "--screenshot-frames only works with --screenshot"},
    };
    for (const auto& [args, reason] : cases) {
        SCOPED_TRACE(args);
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for the prefix.
        EXPECT_EQ(r.err.rfind("talvenor: ", 0), 0u) << r.err;
        // With the next check, which includes the line break, this puts the help hint at the end
        // of the only complete line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("; see --help\n"), std::string::npos) << r.err;
        // Wording of a command line parser, which must not show through in the game's own
        // messages.
        for (const char* parserWord : {"Usage:", "Error", "Could not convert"})
            EXPECT_EQ(r.err.find(parserWord), std::string::npos) << r.err;
    }
    // The new-game god list names the gods a player can be, and only those.
    const RunResult gods = Run("--new-game NOBODY");
    EXPECT_NE(gods.err.find("NORTHER_WEI"), std::string::npos);
    EXPECT_EQ(gods.err.find("NEWGOD"), std::string::npos);
    // A data folder that cannot be made is reported after parsing, without the usage.
    const RunResult r = Run("--data-dir '" + (dir / "plain_file" / "sub").string() + "' --lang en");
    // The parent is a regular file, so no folder can be made below it. Any failing code will do
    // here; 2 is asked only of usage errors.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("data folder"), std::string::npos) << r.err;
}

// Asking for help is not a usage error, so it must not share their exit code.
TEST_F(TalvenorBinaryTest, HelpExitsZero) {
    const RunResult r = Run("--help");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(SdlWindowSize, ParsesWidthByHeight) {
    using platform::SdlWindow;
    using platform::WindowSize;
    EXPECT_EQ(SdlWindow::ParseSize("540x960"), (WindowSize{540, 960}));
    EXPECT_EQ(SdlWindow::ParseSize("1080X1920"), (WindowSize{1080, 1920}));
    // "0x10" is refused as a width of zero, not read as hexadecimal, and "99999x10" is refused
    // although its form is right.
    for (const char* bad : {"", "540", "x960", "540x", "540x960x2", "-5x10", "0x10", "10x0", "ax b",
                            "540 x960", "99999x10"})
        EXPECT_FALSE(SdlWindow::ParseSize(bad)) << bad;
}

// OpenGL is left to a graphics device: a machine without one (no DRM render node, no NVIDIA
// device) or told to draw OpenGL in software gets the software renderer by default.
TEST(SdlWindowRenderer, OpenGlOnlyWhereAGraphicsDeviceDrawsIt) {
    const fs::path dev = fs::temp_directory_path() / ("talvenor_dev_" + std::to_string(::getpid()));
    const struct {
        std::vector<std::string> nodes;
        // Null stands for an unset variable. The cases treat an empty value and "0" like unset,
        // while "1" and "true" rule out the device even though a render node exists.
        const char* forceSoftware;
        bool device;
    } cases[] = {
        {{}, nullptr, false},
        {{"dri/card0"}, nullptr, false},  // a display controller alone renders nothing
        {{"dri/card0", "dri/renderD128"}, nullptr, true},
        {{"nvidia0"}, nullptr, true},
        {{"dri/renderD128"}, "1", false},
        {{"dri/renderD128"}, "true", false},
        {{"dri/renderD128"}, "0", true},
        {{"dri/renderD128"}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.nodes) + " " +
                     (c.forceSoftware ? c.forceSoftware : "unset"));
        // Without this, renderD128 from the third case would still be there in the fourth, which
        // would then pass even if nvidia0 were not recognised.
        fs::remove_all(dev);
        fs::create_directories(dev);
        for (const std::string& n : c.nodes) {
            // An output stream does not create missing folders, so dri has to exist before its
            // nodes are written.
            fs::create_directories((dev / n).parent_path());
            std::ofstream(dev / n) << "";
        }
        // The folder and the value are passed in, so the result does not depend on the hardware or
        // environment of the machine running the test.
        EXPECT_EQ(platform::SdlWindow::HasGraphicsDevice(dev, c.forceSoftware), c.device);
    }
    fs::remove_all(dev);
}

TEST(SdlDeviceInfoTest, LanguageComesFromTheLocaleName) {
    using platform::SdlDeviceInfo;
    // Territory, encoding and modifier are cut off, so "de_DE@euro" gives "de", a language the
    // game itself need not offer. "C" and "POSIX" count as English, but an empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "ja"}, {"ja", "ja"},    {"en_US.UTF-8", "en"}, {"de_DE@euro", "de"},
        {"C", "en"},           {"POSIX", "en"}, {"C.UTF-8", "en"},     {"", ""},
    };
    for (const auto& [name, lang] : cases)
        EXPECT_EQ(SdlDeviceInfo::LanguageFromLocaleName(name), lang) << name;
}

TEST(SdlDeviceInfoTest, SystemLanguageFollowsTheEnvironment) {
    const char* saved = std::getenv("LANG");
    // Copied because the pointer from getenv may no longer be valid once LANG is changed.
    // Afterwards saved only tells whether LANG was set at all.
    const std::string keep = saved ? saved : "";
    // These three normally take precedence over LANG and would hide the values set below.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // Built before LANG is set, and asked again after it changes: the language has to be read at
    // each call, not kept from construction.
    platform::SdlDeviceInfo info;
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(info.SystemLanguage(), "ja");
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(info.SystemLanguage(), "en");
    if (saved)
        setenv("LANG", keep.c_str(), 1);
    else
        unsetenv("LANG");

    EXPECT_EQ(info.Platform(), engine::PlatformKind::Desktop);
    // The safe area is the whole screen, given by its centre: half of 1080 by 1920 is 540, 960.
    info.SetScreenSize(1080, 1920);
    EXPECT_EQ(info.SafeArea().center, (engine::Vec2{540, 960}));
    EXPECT_EQ(info.SafeArea().size, (engine::Vec2{1080, 1920}));
    const engine::LocalDateTime now = info.Now();
    EXPECT_GE(now.year, 2024);
    // Months count from 1, unlike tm_mon in the C library, which starts at 0.
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

TEST(SdlAppStats, MedianAndPercentileOfFrameTimes) {
    std::vector<double> ms;
    for (int i = 1; i <= 100; ++i) ms.push_back(i);
    const platform::FrameStats s = platform::SdlApp::Summarize(ms);
    EXPECT_EQ(s.frames, 100u);
    // The median of 1 to 100 lies between 50 and 51. The tolerance accepts either neighbour as
    // well as their mean, so the rounding rule is left open; the percentile below allows 98 to 100
    // in the same way.
    EXPECT_NEAR(s.medianMs, 50.5, 0.6);
    EXPECT_NEAR(s.p99Ms, 99, 1.01);
    EXPECT_EQ(s.maxMs, 100);
    // An empty list must be handled without reading a first or last element.
    EXPECT_EQ(platform::SdlApp::Summarize({}).frames, 0u);
}

TEST_F(TalvenorBinaryTest, SavedGamesThatCannotBeUsedStopTheGameAndStayUntouched) {
    // Nothing saved yet: resuming says so.
    const fs::path fresh = dir / "fresh";
    RunResult r = Run("--resume --no-audio --data-dir '" + fresh.string() + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("nothing to resume"), std::string::npos) << r.err;

    // A store that is not ours is refused, and its bytes are left as they were.
    const fs::path bad = dir / "bad";
    fs::create_directories(bad);
    const std::string junk = "this is not a saved game";
    { std::ofstream(bad / "store.db") << junk; }
    // The limit of three frames ends the run even if the store were accepted by mistake, so the
    // test would fail rather than hang.
    r = Run("--new-game HAN --no-audio --frames 3 --data-dir '" + bad.string() + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("cannot open the saved games"), std::string::npos) << r.err;
    std::ifstream in(bad / "store.db");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
}

// The frame cap is the device's stored setting (60 until one is stored); --frame-cap overrides it
// for one run and is not kept.
TEST_F(TalvenorBinaryTest, TheStoredFrameCapPacesTheGameUnlessTheOptionOverridesIt) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Opens the store afresh on each call and lets go of it on return, so the value comes from the
    // file and no handle is held while the game runs. A store that fails to open gives no value,
    // which never equals the expected number.
    const auto storedCap = [&]() -> std::optional<int32_t> {
        engine::StoreStatus status;
        auto store = platform::SqliteDeviceStore::Open(data / "store.db", status);
        EXPECT_TRUE(store) << status.message;
        return store ? store->LoadInt("TQ_Data_SV", "frameCap") : std::nullopt;
    };
    const std::string run =
        "--new-game HAN --no-audio --frames 4 --frame-stats --data-dir '" + data.string() + "'";
    RunResult r = Run(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("at most 60 frames a second"), std::string::npos) << r.out;
    // The test has stored nothing so far, so the first run itself must leave the default in the
    // store.
    EXPECT_EQ(storedCap(), 60);
    {
        // The inner scope releases the store before the next run opens the same file.
        engine::StoreStatus status;
        auto store = platform::SqliteDeviceStore::Open(data / "store.db", status);
        ASSERT_TRUE(store && store->SaveInt("TQ_Data_SV", "frameCap", 20));
    }
    // The run without the option comes first and shows that the stored 20 is used. A cap of 0
    // means no cap at all.
    const struct {
        std::string extra, shown;
    } cases[] = {{"", "at most 20 frames a second"},
                 {" --frame-cap 45", "at most 45 frames a second"},
                 {" --frame-cap 0", "no frame cap"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        r = Run(run + c.extra);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
        // Checked after every run, so neither 45 nor 0 may have replaced the stored value.
        EXPECT_EQ(storedCap(), 20);
    }
}

}  // namespace
}  // namespace talvenor::testing
