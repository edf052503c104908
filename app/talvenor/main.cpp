// The game executable: parses the options, prepares the data folder and its log, opens the
// SDL back ends and runs the title scene.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/talvenor/MainScene.h"
#include "app/talvenor/PlaceholderTitle.h"
#include "app/talvenor/SpectatorScene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/persistence/SettingsFile.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "platform/sdl/SdlApp.h"
#include "platform/store/SqliteDeviceStore.h"

namespace fs = std::filesystem;
using talvenor::engine::Log;

namespace {

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "talvenor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "talvenor";
    return fs::current_path() / "talvenor-data";
}

fs::path DefaultAssetDir(const char* argv0) {
    std::error_code ec;
#ifdef TALVENOR_ASSET_DIR
    if (fs::is_directory(TALVENOR_ASSET_DIR, ec)) return TALVENOR_ASSET_DIR;
#endif
    // An installed game keeps its assets next to the binary's folder.
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    return exe.parent_path().parent_path() / "assets";
}

// The god whose automatically saved game can be resumed, if there is one.
std::optional<talvenor::game::GOD> ResumableGod(talvenor::engine::IDeviceStore& store) {
    const auto last = store.LoadEnum<talvenor::game::GOD>(
        talvenor::game::SettingsFile::kFileName, talvenor::game::SettingsFile::kLastAutoSavedGod);
    if (!last || *last == talvenor::game::GOD::NONE ||
        !store.FileExists(talvenor::game::GameDataController::GetSavedDataFileName(*last)))
        return std::nullopt;
    return last;
}

std::string ResumableGodName(talvenor::engine::IDeviceStore& store,
                             const talvenor::game::GameContent& content, bool ja) {
    const auto god = ResumableGod(store);
    if (!god) return {};
    for (const auto& g : content.gods)
        if (g.god == *god) return ja ? g.nameJapanese : g.nameEnglish;
    return talvenor::game::ToName(*god);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "talvenor: %s\n", message.c_str());
    Log::Error(message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace platform = talvenor::platform;
    CLI::App cli{"Talvenor: conquer the chronology table from 500 BC to AD 500.", "talvenor"};
    cli.failure_message(CLI::FailureMessage::help);

    std::string lang, dataDir, screenshot, windowSize = "540x960", assetDir, fontFile;
    int screenshotFrames = 5, maxFrames = 0, frameCap = 60;
    bool software = false, frameStats = false, uncapped = false, noAudio = false, verbose = false;
    bool spectate = false, resume = false;
    std::string newGameGod, level = "NORMAL";
    uint64_t seed = 1;
    std::string contentDir = TALVENOR_CONTENT_DIR;
    cli.add_option("--lang", lang, "Language of every text (default: the device language)")
        ->check(CLI::IsMember({"ja", "en"}));
    cli.add_option("--data-dir", dataDir, "Folder for saved games, settings and logs")
        ->type_name("DIR");
    cli.add_option("--screenshot", screenshot, "Render the first frames, write them as PNG, exit")
        ->type_name("FILE.png")
        ->check([](const std::string& v) -> std::string {
            std::string ext = fs::path(v).extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext != ".png") return "the screenshot file must end in .png: " + v;
            const fs::path parent = fs::path(v).parent_path();
            std::error_code ec;
            if (!parent.empty() && !fs::is_directory(parent, ec))
                return "no such folder for the screenshot: " + parent.string();
            return {};
        });
    cli.add_option("--screenshot-frames", screenshotFrames, "Frames to run before the screenshot")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--window", windowSize, "Window size in screen coordinates")
        ->type_name("WxH")
        ->check([](const std::string& v) -> std::string {
            return platform::SdlWindow::ParseSize(v)
                       ? ""
                       : "expected WIDTHxHEIGHT such as 540x960: " + v;
        });
    cli.add_flag("--software", software, "Use SDL's software renderer");
    cli.add_option("--asset-dir", assetDir, "Folder of the generated pictures and sounds")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--font", fontFile, "Font file to use instead of asking fontconfig")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    cli.add_flag("--no-audio", noAudio, "Do not open an audio device");
    cli.add_flag("--frame-stats", frameStats,
                 "Print median and 99th-percentile frame times at exit");
    cli.add_flag("--uncapped", uncapped, "Run frames as fast as possible (no vsync, no frame cap)");
    cli.add_option("--frame-cap", frameCap,
                   "Frames per second at most (default 60; 0: as often as the display allows)")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--frames", maxFrames, "Quit after this many frames")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--verbose", verbose, "Echo the log to stderr");
    cli.add_flag("--spectate", spectate, "Watch the world play itself");
    float speed = 1;
    cli.add_option("--speed", speed, "Spectator speed: game seconds per real second")
        ->check(CLI::IsMember({1.0f, 4.0f, 16.0f}));
    cli.add_option("--seed", seed, "Seed of the world's random draws")->type_name("N");
    cli.add_option("--new-game", newGameGod,
                   "Start a new game at once as this god (e.g. ROMAN_REP)")
        ->type_name("GOD")
        ->check([](const std::string& v) -> std::string {
            const auto g = talvenor::game::GodFromName(v);
            if (!g || *g == talvenor::game::GOD::NONE || talvenor::game::IsCreatedGodSlot(*g))
                return "no playable god named " + v;
            return {};
        });
    cli.add_option("--level", level, "Difficulty of a --new-game")
        ->check(CLI::IsMember({"EASY", "NORMAL", "HARD"}));
    cli.add_flag("--resume", resume, "Resume the last automatically saved game");
    cli.add_option("--content-dir", contentDir, "Folder of the authored content files")
        ->type_name("DIR");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    Log::SetEcho(verbose);
    if (resume && !newGameGod.empty()) {
        std::fprintf(stderr, "talvenor: --resume and --new-game cannot be used together\n");
        return 2;
    }

    const fs::path data = dataDir.empty() ? DefaultDataDir() : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec || !fs::is_directory(data, ec))
        return Fail(fmt::format("cannot use the data folder {}: {}", data.string(),
                                ec ? ec.message() : "not a folder"));
    if (!Log::OpenFile(data))
        std::fprintf(stderr, "talvenor: cannot write a log in %s\n", data.c_str());
    Log::Infof("Talvenor {} starting; data folder {}", TALVENOR_VERSION_NUMBER, data.string());

    // The device store holds every saved game. A damaged file, or one from a newer version, is
    // refused and left exactly as it is.
    talvenor::engine::StoreStatus storeStatus;
    std::unique_ptr<talvenor::platform::SqliteDeviceStore> store =
        talvenor::platform::SqliteDeviceStore::Open(data / "store.db", storeStatus);
    if (!store) return Fail("cannot open the saved games: " + storeStatus.message);
    if (resume && !ResumableGod(*store))
        return Fail("nothing to resume: no automatically saved game found");

    // Content is checked before any window opens: a typo in a content file names its file and
    // entry and stops here.
    talvenor::game::GameContent content;
    try {
        content = talvenor::game::LoadGameContent(contentDir);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    platform::AppConfig config;
    const platform::WindowSize size = *platform::SdlWindow::ParseSize(windowSize);
    config.window.width = size.width;
    config.window.height = size.height;
    // Screenshots come from the software renderer so they are the same on every machine.
    config.window.software = software || !screenshot.empty();
    config.window.vsync = !uncapped;
    config.window.fitToDisplay = screenshot.empty();
    config.assetDir = assetDir.empty() ? DefaultAssetDir(argv[0]) : fs::path(assetDir);
    config.fontFile = fontFile;
    config.audio = !noAudio;
    config.screenshot = screenshot;
    config.screenshotFrames = screenshotFrames;
    config.frameStats = frameStats;
    config.uncapped = uncapped;
    config.frameCap = frameCap;
    config.maxFrames = maxFrames;

    platform::SdlApp app(config);
    if (!lang.empty()) app.deviceInfo().OverrideLanguage(lang);
    const bool inJapanese = app.deviceInfo().SystemLanguage() == "ja";
    if (!app.Init()) return Fail(app.error());
    app.renderer()->SetClearColor(talvenor::engine::Color::FromRGBA8(242, 232, 213));

    talvenor::engine::Runtime runtime;
    talvenor::engine::SeededRandom random(seed);
    runtime.Provide<talvenor::engine::IRandom>(&random);
    runtime.timeScale = speed;
    // The spectator's world is nobody's game: it never touches the saved games.
    if (!spectate) runtime.Provide<talvenor::engine::IDeviceStore>(store.get());
    app.Attach(runtime);
    talvenor::app::SpectatorScene::Register(runtime, content, inJapanese, seed);
    talvenor::app::MainScene::QuickStart quickStart;
    if (!newGameGod.empty()) {
        quickStart.god = *talvenor::game::GodFromName(newGameGod);
        quickStart.level = *talvenor::game::EnumFromName<talvenor::game::GAME_LEVEL>(level);
    }
    quickStart.resume = resume;
    // The title's new game is the command line's god and level, else the Roman Republic.
    talvenor::app::MainScene::QuickStart titleNewGame = quickStart;
    titleNewGame.resume = false;
    if (titleNewGame.god == talvenor::game::GOD::NONE)
        titleNewGame.god = talvenor::game::GOD::ROMAN_REP;
    talvenor::app::PlaceholderTitle::Actions titleActions;
    if (!spectate) {
        titleActions.resumableGodName = [&store, &content, inJapanese] {
            return ResumableGodName(*store, content, inJapanese);
        };
        titleActions.resume = [&runtime] {
            talvenor::app::MainScene::QuickStart start;
            start.resume = true;
            talvenor::app::MainScene::Start(runtime, start);
        };
        titleActions.newGame = [&runtime, titleNewGame] {
            talvenor::app::MainScene::Start(runtime, titleNewGame);
        };
    }
    talvenor::app::PlaceholderTitle::Register(runtime, inJapanese, std::move(titleActions));
    talvenor::app::MainScene::Register(runtime, content, inJapanese, seed, quickStart);
    runtime.LoadScene(spectate ? talvenor::app::SpectatorScene::kSceneName
                      : !newGameGod.empty() || resume
                          ? talvenor::app::MainScene::kSceneName
                          : talvenor::app::PlaceholderTitle::kSceneName);
    const int code = app.Run(runtime);
    Log::Infof("Talvenor exiting with code {}", code);
    return code;
}
