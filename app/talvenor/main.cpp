// The game executable: parses the options, prepares the data folder and its log, opens the
// SDL back ends and runs the game from its preload scene.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/talvenor/SpectatorScene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/persistence/SavedGameIO.h"
#include "game/persistence/SettingsFile.h"
#include "game/scenes/GameScenes.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "platform/cloud/NetworkConfig.h"
#include "platform/cloud/SealedBox.h"
#include "platform/net/PosixUdpSocket.h"
#include "platform/sdl/SdlApp.h"
#include "platform/store/SqliteDeviceStore.h"
#include "platform/store/TransferFile.h"

namespace fs = std::filesystem;
using talvenor::engine::Log;

namespace {

// Tries XDG_DATA_HOME, then HOME, then the current folder. A variable that is set but empty counts
// as unset. With HOME=/home/player the result is /home/player/.local/share/talvenor. Nothing is
// created here; main does that.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "talvenor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "talvenor";
    return fs::current_path() / "talvenor-data";
}

fs::path DefaultAssetDir(const char* argv0) {
    // Passing an error code makes a missing folder an ordinary false rather than an exception.
    std::error_code ec;
#ifdef TALVENOR_ASSET_DIR
    // The folder fixed at build time wins while it exists, so a build can run without being
    // installed.
    if (fs::is_directory(TALVENOR_ASSET_DIR, ec)) return TALVENOR_ASSET_DIR;
#endif
    // An installed game keeps its assets next to the binary's folder.
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    // Steps up twice, past the binary and past its folder: /opt/talvenor/bin/talvenor gives
    // /opt/talvenor/assets. Whether that folder exists is not checked here.
    return exe.parent_path().parent_path() / "assets";
}

// The god whose automatically saved game can be resumed, if there is one.
std::optional<talvenor::game::GOD> ResumableGod(talvenor::engine::IDeviceStore& store) {
    // The settings only say which god was saved last. The saved game is a separate record that may
    // be gone or belong to another god, so it is read as well before the answer is yes.
    const auto last = store.LoadEnum<talvenor::game::GOD>(
        talvenor::game::SettingsFile::kFileName, talvenor::game::SettingsFile::kLastAutoSavedGod);
    if (!last || *last == talvenor::game::GOD::NONE) return std::nullopt;
    // Only a game that names its own god as the player's can be resumed (the load refuses others).
    const std::string file = talvenor::game::GameDataController::GetSavedDataFileName(*last);
    const auto owner = store.LoadInt(file, talvenor::game::SavedGameIO::kPlayerGod);
    if (!owner || *owner != static_cast<int32_t>(*last)) return std::nullopt;
    return last;
}

// Every usage error is one line in words: the option, what is wrong with it, and where the
// options are explained. The exit code is the same for all of them.
constexpr int kUsageExit = 2;
// Returns the code instead of exiting, so main can return it directly. It writes to stderr alone,
// because usage is checked before the log file is opened.
int UsageError(const std::string& problem) {
    std::fprintf(stderr, "talvenor: %s; see --help\n", problem.c_str());
    return kUsageExit;
}

// Puts the separator before every word but the first: ja and en become "ja, en", and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// Checks that word the problem themselves, so the parser adds only the option's name.
CLI::Validator OneOf(std::vector<std::string> choices) {
    // An empty string returned from a validator means the value is accepted. The comparison is on
    // the exact text, before any conversion, so case matters, and --speed takes "4" but not "4.0".
    // The choices are captured by value because the validator outlives this call.
    return CLI::Validator(
        [choices](std::string& v) -> std::string {
            if (std::find(choices.begin(), choices.end(), v) != choices.end()) return {};
            return "\"" + v + "\" is not one of " + Joined(choices);
        },
        "");
}

// Accepts text only if all of it is a number between the two bounds, both included. Numbers beyond
// long long make stoll throw and are reported as not whole, so even the unsigned --seed stops at
// LLONG_MAX.
CLI::Validator WholeNumber(long long lowest, long long highest = LLONG_MAX) {
    return CLI::Validator(
        [lowest, highest](std::string& v) -> std::string {
            long long n = 0;
            // stoll stops quietly at the first character it cannot use, so the count of characters
            // read has to be compared with the length: "12ab" reads 2 of 4 and is refused.
            size_t used = 0;
            try {
                n = std::stoll(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The zero test comes first, so front() is never called on an empty string. The plus
            // sign needs its own test because stoll would accept it.
            if (used == 0 || used != v.size() || v.front() == '+')
                return "\"" + v + "\" is not a whole number";
            if (n < lowest) return fmt::format("{} is too small, the least is {}", v, lowest);
            // For --frame-cap 1001 this reads "1001 is too large, the most is 1000".
            if (n > highest) return fmt::format("{} is too large, the most is {}", v, highest);
            return {};
        },
        "");
}

// Walks the enum from 0 to the first undefined value, so it relies on the values having no gaps.
// NONE and the slots for created gods are left out, the same exclusions as in the check of
// --new-game.
std::vector<std::string> PlayableGodNames() {
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
        const auto g = static_cast<talvenor::game::GOD>(i);
        if (!talvenor::game::IsDefined(g)) break;
        if (g != talvenor::game::GOD::NONE && !talvenor::game::IsCreatedGodSlot(g))
            names.push_back(talvenor::game::ToName(g));
    }
    return names;
}

// The parser's errors in our words.
std::string UsageProblem(const CLI::App& cli, const CLI::ParseError& e) {
    const std::string what = e.what();
    // Extra arguments carry no option name in front, so they are handled before the text is cut at
    // the colon.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const std::vector<std::string> extra = cli.remaining();
        const std::string first = extra.empty() ? what : extra.front();
        // rfind with position 0 tests only the start of the string. A leftover --foo is called an
        // unknown option, while a bare foo is quoted as a stray value.
        return first.rfind("-", 0) == 0 ? first + " is not an option"
                                        : "\"" + first + "\" is not an option or a value of one";
    }
    // The parser puts the option's name and a colon before its message. Without a colon, find
    // returns npos and substr keeps the whole text.
    const std::string option = what.substr(0, what.find(':'));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) return option + " needs a value";
    if (dynamic_cast<const CLI::ConversionError*>(&e)) return "a value is not of the right kind";
    // Messages from the validators already read well with the name in front, such as: --lang: "fr"
    // is not one of ja, en.
    return what;
}

// For failures after the command line has been accepted. The exit code 1 tells them apart from
// usage errors, and the message goes to stderr whether or not --verbose echoes the log.
int Fail(const std::string& message) {
    std::fprintf(stderr, "talvenor: %s\n", message.c_str());
    Log::Error(message);
    return 1;
}

}  // namespace

// Runs in stages: options, data folder and log, saved games, content, window, services, scenes. A
// stage that fails returns before the next begins, so a bad option leaves no folder behind and bad
// content opens no window. The services are locals handed to the runtime by pointer, so they have
// to stay in this function until Run has returned.
int main(int argc, char** argv) {
    namespace platform = talvenor::platform;
    CLI::App cli{"Talvenor: conquer the chronology table from 500 BC to AD 500.", "talvenor"};

    // An empty string means the option was not given; later code tests for that to choose the
    // default.
    std::string lang, dataDir, screenshot, windowSize = "540x960", assetDir, fontFile, boldFontFile;
    int screenshotFrames = 5, maxFrames = 0,
        frameCap = talvenor::game::SettingsFile::kDefaultFrameCap;
    bool software = false, frameStats = false, uncapped = false, noAudio = false, verbose = false;
    bool spectate = false, resume = false, accelerated = false;
    std::string newGameGod, level = "NORMAL";
    uint64_t seed = 1;
    std::string contentDir = TALVENOR_CONTENT_DIR;
    cli.add_option("--lang", lang, "Language of every text (default: the device language)")
        ->check(OneOf({"ja", "en"}));
    cli.add_option("--data-dir", dataDir, "Folder for saved games, settings and logs")
        ->type_name("DIR");
    cli.add_option("--screenshot", screenshot, "Render the first frames, write them as PNG, exit")
        ->type_name("FILE.png")
        ->check([](const std::string& v) -> std::string {
            std::string ext = fs::path(v).extension().string();
            // Lower-cased first, so shot.PNG is accepted as well.
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext != ".png") return "the screenshot file must end in .png: " + v;
            const fs::path parent = fs::path(v).parent_path();
            std::error_code ec;
            // A bare file name has an empty parent, which means the current folder and needs no
            // check. Testing here reports a wrong folder before any frame is rendered.
            if (!parent.empty() && !fs::is_directory(parent, ec))
                return "no such folder for the screenshot: " + parent.string();
            return {};
        });
    cli.add_option("--screenshot-frames", screenshotFrames, "Frames to run before the screenshot")
        ->check(WholeNumber(1));
    cli.add_option("--window", windowSize, "Window size in screen coordinates")
        ->type_name("WxH")
        ->check([](const std::string& v) -> std::string {
            // An empty result accepts the value. Main relies on this check when it reads the size
            // without testing it again.
            return platform::SdlWindow::ParseSize(v)
                       ? ""
                       : "\"" + v + "\" is not a size such as 540x960";
        });
    cli.add_flag("--software", software, "Use SDL's software renderer");
    cli.add_flag("--accelerated", accelerated,
                 "Use OpenGL even without a graphics device (then it draws on the CPU)");
    cli.add_option("--asset-dir", assetDir, "Folder of the generated pictures and sounds")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--font", fontFile, "Font file to use instead of asking fontconfig")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    cli.add_option("--bold-font", boldFontFile, "Bold face to use with --font")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    cli.add_flag("--no-audio", noAudio, "Do not open an audio device");
    cli.add_flag("--frame-stats", frameStats,
                 "Print median and 99th-percentile frame times at exit");
    cli.add_flag("--uncapped", uncapped, "Run frames as fast as possible (no vsync, no frame cap)");
    cli.add_option("--frame-cap", frameCap,
                   "Frames per second at most for this run (default: the stored setting, 60 "
                   "unless changed; 0: as often as the display allows)")
        ->check(WholeNumber(0, 1000));
    cli.add_option("--frames", maxFrames, "Quit after this many frames")->check(WholeNumber(1));
    cli.add_flag("--verbose", verbose, "Echo the log to stderr");
    cli.add_flag("--spectate", spectate, "Watch the world play itself");
    float speed = 1;
    cli.add_option("--speed", speed, "Spectator speed: game seconds per real second")
        ->check(OneOf({"1", "4", "16"}));
    cli.add_option("--seed", seed, "Seed of the world's random draws")
        ->type_name("N")
        ->check(WholeNumber(0));
    cli.add_option("--new-game", newGameGod,
                   "Start a new game at once as this god (e.g. ROMAN_REP)")
        ->type_name("GOD")
        ->check([](const std::string& v) -> std::string {
            // Refuses unknown names, NONE and the slots for created gods alike, and lists the
            // names that can be used.
            const auto g = talvenor::game::GodFromName(v);
            if (!g || *g == talvenor::game::GOD::NONE || talvenor::game::IsCreatedGodSlot(*g))
                return "no playable god is called \"" + v + "\"; the gods are " +
                       Joined(PlayableGodNames());
            return {};
        });
    cli.add_option("--level", level, "Difficulty of a --new-game")
        ->check(OneOf({"EASY", "NORMAL", "HARD"}));
    cli.add_flag("--resume", resume, "Resume the last automatically saved game");
    cli.add_option("--content-dir", contentDir, "Folder of the authored content files")
        ->type_name("DIR");
    try {
        // The validators run inside this call, so their refusals arrive as a ParseError below.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // A request for help is also a ParseError, so it must be caught first or --help would be
        // reported as a usage error. exit prints the help and returns the parser's own code.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(UsageProblem(cli, e));
    }
    // Options that contradict each other, or that mean nothing without another, are refused
    // rather than quietly ignored.
    const std::pair<const char*, const char*> conflicts[] = {{"--resume", "--new-game"},
                                                             {"--spectate", "--new-game"},
                                                             {"--spectate", "--resume"},
                                                             {"--software", "--accelerated"}};
    // Only the first clash found is reported.
    for (const auto& [a, b] : conflicts)
        if (cli.count(a) && cli.count(b))
            return UsageError(fmt::format("{} and {} cannot be used together", a, b));
    const std::pair<const char*, const char*> needs[] = {{"--level", "--new-game"},
                                                         {"--speed", "--spectate"},
                                                         {"--bold-font", "--font"},
                                                         {"--screenshot-frames", "--screenshot"}};
    // count asks whether the option was written, not what its value is. So --level NORMAL without
    // --new-game is refused, although NORMAL is the default.
    for (const auto& [option, needed] : needs)
        if (cli.count(option) && !cli.count(needed))
            return UsageError(fmt::format("{} only works with {}", option, needed));
    // Set before the first log line, so that --verbose shows the whole run.
    Log::SetEcho(verbose);

    const fs::path data = dataDir.empty() ? DefaultDataDir() : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    // A folder that already exists is no error. The second test catches a path that exists but is
    // something else; it is skipped when creation failed, which keeps the first error for the
    // message.
    if (ec || !fs::is_directory(data, ec))
        return Fail(fmt::format("cannot use the data folder {}: {}", data.string(),
                                ec ? ec.message() : "not a folder"));
    // A missing log is worth a warning but does not stop the game.
    if (!Log::OpenFile(data))
        std::fprintf(stderr, "talvenor: cannot write a log in %s\n", data.c_str());
    Log::Infof("Talvenor {} starting; data folder {}", TALVENOR_VERSION_NUMBER, data.string());

    // The device store holds every saved game. A damaged file, or one from a newer version, is
    // refused and left exactly as it is.
    talvenor::engine::StoreStatus storeStatus;
    // A null store means the opening failed, and storeStatus then says why.
    std::unique_ptr<talvenor::platform::SqliteDeviceStore> store =
        talvenor::platform::SqliteDeviceStore::Open(data / "store.db", storeStatus);
    if (!store) return Fail("cannot open the saved games: " + storeStatus.message);
    // Asked before any window opens, so a --resume with nothing to load ends with a message
    // instead of an empty screen.
    if (resume && !ResumableGod(*store))
        return Fail("nothing to resume: no automatically saved game found");

    // Content is checked before any window opens: a typo in a content file names its file and
    // entry and stops here.
    talvenor::game::GameContent content;
    // The content and the texts are loaded in one block, so an exception from either ends the run
    // with its own message.
    try {
        content = talvenor::game::LoadGameContent(contentDir);
        talvenor::game::InstallGameTexts(talvenor::game::LoadTextCatalog(
            std::filesystem::path(contentDir) / talvenor::game::kTextsFolderName));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    platform::AppConfig config;
    // Read without a test because the option's check has already parsed any given size, and the
    // default has the same form.
    const platform::WindowSize size = *platform::SdlWindow::ParseSize(windowSize);
    config.window.width = size.width;
    config.window.height = size.height;
    // Screenshots come from the software renderer so they are the same on every machine.
    config.window.software = software || !screenshot.empty();
    config.window.accelerated = accelerated;
    // One flag governs both limits: it turns vsync off here and is passed on as uncapped below.
    config.window.vsync = !uncapped;
    config.window.fitToDisplay = screenshot.empty();
    config.assetDir = assetDir.empty() ? DefaultAssetDir(argv[0]) : fs::path(assetDir);
    config.fontFile = fontFile;
    config.boldFontFile = boldFontFile;
    config.audio = !noAudio;
    config.screenshot = screenshot;
    config.screenshotFrames = screenshotFrames;
    config.frameStats = frameStats;
    config.uncapped = uncapped;
    // The cap is a setting of the device; the option overrides it for this run only.
    config.frameCap = cli.count("--frame-cap")
                          ? frameCap
                          : talvenor::game::SettingsFile::StoredFrameCap(*store).value_or(
                                talvenor::game::SettingsFile::kDefaultFrameCap);
    // Stays 0 when --frames is absent; the option itself accepts nothing below 1, so 0 cannot have
    // been asked for.
    config.maxFrames = maxFrames;

    platform::SdlApp app(config);
    // Comes before the language is read on the next line, so --lang decides it for the whole run.
    // Any language other than ja gives the English texts.
    if (!lang.empty()) app.deviceInfo().OverrideLanguage(lang);
    const bool inJapanese = app.deviceInfo().SystemLanguage() == "ja";
    // The renderer is used right after this, so a failed Init has to return first.
    if (!app.Init()) return Fail(app.error());
    app.renderer()->SetClearColor(talvenor::engine::Color::FromRGBA8(242, 232, 213));

    talvenor::engine::Runtime runtime;
    // The same seed gives the same sequence of draws, 1 unless --seed says otherwise.
    talvenor::engine::SeededRandom random(seed);
    runtime.Provide<talvenor::engine::IRandom>(&random);
    // The network: its own configuration file, never the settings; a broken one is named and
    // the game plays on without a network.
    std::string networkError;
    auto network =
        platform::NetworkConfig::Load(platform::NetworkConfig::DefaultPath(), networkError);
    // The replacement is a default configuration with a local folder, so the code below can use
    // network without testing it.
    if (!network) {
        Log::Error("Network configuration not used: " + networkError);
        network = platform::NetworkConfig{};
        network->localFolder = platform::NetworkConfig::DefaultLocalFolder();
    }
    // Set before the cloud service is constructed from this configuration. The runtime later gets
    // the address of these settings, so network must not be replaced after that.
    network->settings.transferFolder = data.string();
    platform::CloudService cloud(*network);
    // The others menu's web pages and support address; the review page of this system's store.
    talvenor::engine::ServicePages pages =
        network->PagesFor(platform::SdlDeviceInfo::OperatingSystem());
    platform::SealedBox sealer;
    platform::PosixUdpNetwork udp;
    platform::TransferFile transferFile;
    // A spectator run gets none of these services, so its scene must work without them.
    if (!spectate) {
        runtime.Provide<talvenor::engine::ICloudService>(&cloud);
        runtime.Provide<talvenor::engine::ISealedBox>(&sealer);
        runtime.Provide<talvenor::engine::IUdpNetwork>(&udp);
        runtime.Provide<talvenor::engine::NetworkSettings>(&network->settings);
        runtime.Provide<talvenor::engine::ITransferFile>(&transferFile);
        runtime.Provide<talvenor::engine::ServicePages>(&pages);
    }
    // Applies to every run, but stays 1 outside the spectator because --speed is refused without
    // --spectate. It is set before the scene loads, since the speed switch takes its first
    // highlight from it.
    runtime.timeScale = speed;
    // The spectator's world is nobody's game: it never touches the saved games.
    if (!spectate) runtime.Provide<talvenor::engine::IDeviceStore>(store.get());
    app.Attach(runtime);
    // Registered on every run, but this only stores the builder; nothing is built unless the scene
    // is loaded.
    talvenor::app::SpectatorScene::Register(runtime, content, inJapanese, seed);
    // Every run goes through the preload scene, so old saves are migrated before any game
    // starts; the command line's shortcuts then skip only the title and select mode.
    talvenor::game::MainSceneStart first;
    // Both lookups are read without a test because the option checks let only known names through.
    // Without --new-game the fields keep their initial values.
    if (!newGameGod.empty()) {
        first.newGameGod = *talvenor::game::GodFromName(newGameGod);
        first.level = *talvenor::game::EnumFromName<talvenor::game::GAME_LEVEL>(level);
    }
    // Cannot meet a new game here, since the two options were refused together above.
    first.resume = resume;
    talvenor::game::RegisterGameScenes(runtime, content, inJapanese, first);
    // A spectator run loads its own scene directly; the others begin at the preload scene.
    runtime.LoadScene(spectate ? talvenor::app::SpectatorScene::kSceneName
                               : talvenor::game::kPreloadScene);
    // Leaving the app saves what can be resumed; the scene's own controller knows what that is.
    auto sceneGame = [&runtime]() -> talvenor::game::GameDataController* {
        // Looked up at each event rather than kept, because the active scene changes during the
        // run. Without a scene, or in one without this controller, the result is null and the
        // event is ignored.
        auto* scene = runtime.activeScene();
        return scene ? scene->FindBehaviour<talvenor::game::GameDataController>() : nullptr;
    };
    // The flag is passed on for both directions, so the controller hears of the return as well as
    // the leaving.
    app.onBackground = [sceneGame](bool away) {
        if (auto* gdc = sceneGame()) gdc->OnApplicationPause(away);
    };
    app.onQuit = [sceneGame] {
        if (auto* gdc = sceneGame()) gdc->OnApplicationQuit();
    };
    // Both callbacks are set before this call, which holds the program until the game ends; its
    // result becomes the exit code.
    const int code = app.Run(runtime);
    Log::Infof("Talvenor exiting with code {}", code);
    return code;
}
