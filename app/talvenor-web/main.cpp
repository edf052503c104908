// The game in a browser page: the same scenes as the desktop game over the web back end. The
// page's data package holds the content, the pictures, the effects and the font; the saved games
// live in a folder backed by the browser's IndexedDB. The browser owns the loop, so main() only
// sets things up and hands a frame function to it.
#include <emscripten.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/ui/PressTarget.h"
#include "engine/ui/TextInput.h"
#include "game/gods/GodData.h"
#include "game/mainscene/MainSceneController.h"
#include "game/scenes/GameScenes.h"
#include "game/world/ContentLoader.h"
#include "game/world/Enums.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/TextCatalog.h"
#include "platform/store/SqliteDeviceStore.h"
#include "platform/store/TransferFile.h"
#include "platform/web/FlushingDeviceStore.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebPage.h"

namespace fs = std::filesystem;
namespace tg = talvenor::game;
namespace tp = talvenor::platform;
using talvenor::engine::Log;

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";

// What a test build takes from the page's address (?newGame=HAN&level=NORMAL&fixedStep=1&
// freezeAt=90&lang=en&safeArea=120,0,90,0): the shortcuts of the desktop game's command line, a
// fixed frame step and a frame after which the game stops, so that a frame can be compared with
// the native game's, and safe-area insets (CSS pixels: top, right, bottom, left) standing for a
// phone's notch and bars.
struct PageOptions {
    tg::MainSceneStart first;
    bool fixedStep = false;
    int freezeAt = 0;
    std::string lang;
    std::optional<tp::PageInsets> safeArea;
};

// "120,0,90,0" -> insets; anything else -> none.
std::optional<tp::PageInsets> ParseInsets(const std::string& text) {
    int v[4];
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &end) != 4)
        return std::nullopt;
    for (int x : v)
        if (x < 0 || x > 10000) return std::nullopt;
    return tp::PageInsets{v[0], v[1], v[2], v[3]};
}

// `key` is one of the fixed option names below, never text from outside.
std::string QueryValue(const std::string& key) {
#if TALVENOR_WEB_TEST_HOOKS
    const std::string script = "new URLSearchParams(location.search).get('" + key + "') || ''";
    const char* v = emscripten_run_script_string(script.c_str());
    return v ? v : "";
#else
    (void)key;
    return {};
#endif
}

PageOptions ReadPageOptions() {
    PageOptions o;
    if (auto god = tg::GodFromName(QueryValue("newGame")); god && *god != tg::GOD::NONE) {
        o.first.newGameGod = *god;
        if (auto level = tg::EnumFromName<tg::GAME_LEVEL>(QueryValue("level")))
            o.first.level = *level;
    }
    o.fixedStep = QueryValue("fixedStep") == "1";
    o.freezeAt = std::atoi(QueryValue("freezeAt").c_str());
    const std::string lang = QueryValue("lang");
    if (lang == "ja" || lang == "en") o.lang = lang;
    o.safeArea = ParseInsets(QueryValue("safeArea"));
    return o;
}

struct Game {
    PageOptions options;
    tg::GameContent content;
    tp::WebApp app{tp::WebAppConfig{"/assets", "/fonts/regular.otf", "/fonts/bold.otf", "music/"}};
    talvenor::engine::Runtime runtime;
    talvenor::engine::SeededRandom random{1};
    std::unique_ptr<tp::SqliteDeviceStore> sqlite;
    std::unique_ptr<tp::FlushingDeviceStore> store;
    tp::TransferFile transferFile;
    bool started = false;
    bool failed = false;
    bool firstFrameShown = false;
    int flushFailuresShown = 0;
};

Game* game = nullptr;

void ShowFatal(const std::string& message) {
    Log::Error(message);
    std::fprintf(stderr, "talvenor: %s\n", message.c_str());
    tp::WebPage::ShowNotice(message);
}

tg::GameDataController* SceneGame() {
    auto* scene = game ? game->runtime.activeScene() : nullptr;
    return scene ? scene->FindBehaviour<tg::GameDataController>() : nullptr;
}

// A copy to the browser's storage that failed is told to the player where a dialog can open;
// the game on the page is intact, the browser's copy is the previous one.
void TellFailedFlushes() {
    const int failures = tp::WebPage::FlushFailures();
    if (failures <= game->flushFailuresShown) return;
    auto* scene = game->runtime.activeScene();
    auto* msc = scene ? scene->FindBehaviour<tg::MainSceneController>() : nullptr;
    if (!msc) return;
    game->flushFailuresShown = failures;
    const tg::BilingualText& title = tg::FixedText("mainscene.browserSaveFailed.title");
    const tg::BilingualText& message = tg::FixedText("mainscene.browserSaveFailed.message");
    msc->OpenMessageBox(title.In(true), title.In(false), message.In(true), message.In(false));
}

bool Start() {
    Game& g = *game;
    // The browser's database may not open (private windows of some browsers, storage turned
    // off): the game still plays, and says that nothing it saves will last.
    if (tp::WebPage::PersistentFailed())
        Log::Error(
            "The browser's storage is not available: saves last only while the page is open");
    Log::OpenFile(kDataDir);
    Log::Infof("Talvenor {} starting in a browser; data folder {}", TALVENOR_VERSION_NUMBER,
               kDataDir);
    talvenor::engine::StoreStatus status;
    g.sqlite = tp::SqliteDeviceStore::Open(fs::path(kDataDir) / "store.db", status);
    if (!g.sqlite) {
        ShowFatal("cannot open the saved games: " + status.message);
        return false;
    }
    g.store = std::make_unique<tp::FlushingDeviceStore>(*g.sqlite, [] { tp::WebPage::Flush(); });
    try {
        g.content = tg::LoadGameContent(kContentDir);
        tg::InstallGameTexts(tg::LoadTextCatalog(fs::path(kContentDir) / tg::kTextsFolderName));
    } catch (const std::exception& e) {
        ShowFatal(e.what());
        return false;
    }
    if (!g.app.Init()) {
        ShowFatal(g.app.error());
        return false;
    }
    g.app.renderer()->SetClearColor(talvenor::engine::Color::FromRGBA8(242, 232, 213));
    if (!g.options.lang.empty()) g.app.deviceInfo().OverrideLanguage(g.options.lang);
    g.app.SetFixedStep(g.options.fixedStep);
    if (g.options.safeArea) tp::WebPage::OverrideSafeInsets(*g.options.safeArea);
    const bool inJapanese = g.app.deviceInfo().SystemLanguage() == "ja";
    g.runtime.Provide<talvenor::engine::IRandom>(&g.random);
    g.runtime.Provide<talvenor::engine::IDeviceStore>(g.store.get());
    g.runtime.Provide<talvenor::engine::ITransferFile>(&g.transferFile);
    g.app.Attach(g.runtime);
    tg::RegisterGameScenes(g.runtime, g.content, inJapanese, g.options.first);
    g.runtime.LoadScene(tg::kPreloadScene);
    // Leaving the page (another tab, the home screen, closing it) saves what the desktop game
    // saves when it goes to the background.
    g.app.onBackground = [](bool hidden) {
        if (auto* gdc = SceneGame()) gdc->OnApplicationPause(hidden);
    };
    tp::WebPage::WatchVisibility();
    tp::WebPage::WatchTouch();
    tp::WebPage::UnlockAudioOnFirstGesture();
    tp::WebPage::RequestPersistentStorage();
    return true;
}

void Tick() {
    Game& g = *game;
    if (g.failed) return;
    if (!g.started) {
        if (!tp::WebPage::PersistentReady()) return;
        g.started = true;
        if (!Start()) {
            g.failed = true;
            return;
        }
    }
    if (g.options.freezeAt > 0 && g.app.frames() >= g.options.freezeAt) return;
    g.app.Frame(g.runtime);
    if (!g.firstFrameShown && g.app.frames() > 0) {
        g.firstFrameShown = true;
        tp::WebPage::FirstFrameShown();
    }
    TellFailedFlushes();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tw_touch(int phase, double id, double x, double y) {
    if (game && game->started && !game->failed)
        game->app.QueueTouch(phase, static_cast<int64_t>(id), float(x), float(y));
}

EMSCRIPTEN_KEEPALIVE void tw_text(const char* utf8) {
    if (game && game->started && !game->failed && utf8) game->app.QueueText(utf8);
}

EMSCRIPTEN_KEEPALIVE void tw_compose(const char* utf8) {
    if (game && game->started && !game->failed && utf8) game->app.QueueComposition(utf8);
}

EMSCRIPTEN_KEEPALIVE void tw_key(int key) {
    if (game && game->started && !game->failed) game->app.QueueKey(key);
}

EMSCRIPTEN_KEEPALIVE void tw_page_hidden(int hidden) {
    if (game && game->started && !game->failed) game->app.SetHidden(hidden != 0);
}

#if TALVENOR_WEB_TEST_HOOKS
// For the browser tests only (a test build): the state they check, and where a tap on a named
// element would land, in the page's CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* tw_test_state() {
    static std::string out;
    const tg::GameDataController* gdc = SceneGame();
    const tg::GodData* p = gdc ? gdc->playerGodData : nullptr;
    const auto* scene = game ? game->runtime.activeScene() : nullptr;
    nlohmann::json j;
    j["started"] = game && game->started;
    j["frames"] = game ? game->app.frames() : 0;
    j["scene"] = scene ? scene->name() : "";
    j["mode"] = gdc ? static_cast<int>(gdc->currentGameMode) : -1;
    j["playerGod"] = p ? tg::ToName(p->god) : "";
    j["gold"] = p ? p->gold : -1;
    j["playedSecs"] = gdc ? static_cast<double>(gdc->playedSecs) : -1.0;
    j["commits"] = game && game->store ? game->store->flushes() : 0;
    j["flushesDone"] = tp::WebPage::FlushesDone();
    j["flushPending"] = tp::WebPage::FlushPending();
    j["flushFailures"] = tp::WebPage::FlushFailures();
    j["flushFailuresShown"] = game ? game->flushFailuresShown : 0;
    j["lastFrameMs"] = game ? game->app.lastFrameMs() : 0.0;
    if (game && game->started && !game->failed) {
        // In the game's screen pixels (its content rectangle of the canvas).
        const talvenor::engine::Rect safe = game->app.deviceInfo().SafeArea();
        j["safeArea"] = {{"top", safe.center.y - safe.size.y / 2},
                         {"bottom", safe.center.y + safe.size.y / 2},
                         {"left", safe.center.x - safe.size.x / 2},
                         {"right", safe.center.x + safe.size.x / 2}};
    }
    out = j.dump();
    return out.c_str();
}

// The text of the named text field, what an input method composes in it, and whether it is
// being edited.
EMSCRIPTEN_KEEPALIVE const char* tw_test_text(const char* name) {
    static std::string out;
    auto* scene = game ? game->runtime.activeScene() : nullptr;
    talvenor::engine::Node* node = scene ? scene->Find(name) : nullptr;
    auto* field = node ? node->GetBehaviour<talvenor::engine::TextInput>() : nullptr;
    nlohmann::json j;
    j["found"] = field != nullptr;
    j["text"] = field ? field->text() : "";
    j["focused"] = field && field->focused();
    j["composition"] = field ? field->composition() : "";
    out = j.dump();
    return out.c_str();
}

// The work of the last frame, for the page's frame-time sampling.
EMSCRIPTEN_KEEPALIVE double tw_test_last_frame_ms() {
    return game ? game->app.lastFrameMs() : 0.0;
}

// With the battle command chosen, opens the box of the first god the player may fight, as a tap
// on that god's blinking territory would.
EMSCRIPTEN_KEEPALIVE int tw_test_open_battle_box() {
    tg::GameDataController* gdc = SceneGame();
    auto* scene = game ? game->runtime.activeScene() : nullptr;
    auto* msc = scene ? scene->FindBehaviour<tg::MainSceneController>() : nullptr;
    if (!gdc || !msc || !msc->openGodDataBox) return 0;
    for (tg::GodData* gd : gdc->GetGodDataList())
        if (gd->battleBlinking) {
            msc->openGodDataBox(gd);
            return 1;
        }
    return 0;
}

// Page (CSS) pixels of a game screen point.
nlohmann::json PagePoint(talvenor::engine::Vec2 screen) {
    const tp::PageSize page = tp::WebPage::ViewportSize();
    const tp::WindowSize px = game->app.window().DrawableSize();
    const tp::ContentArea area = tp::SdlWindow::ContentRect(px.width, px.height);
    const double k = px.width > 0 ? double(page.width) / px.width : 1.0;
    return {{"x", (screen.x + area.x) * k}, {"y", (screen.y + area.y) * k}};
}

// Where a tap would choose a blank run on the table for the player's own god: no panel over
// the point, and a candidate strip the nearest object under it.
EMSCRIPTEN_KEEPALIVE const char* tw_test_blank_place() {
    static std::string out;
    nlohmann::json j{{"ok", false}};
    auto* scene = game && game->started ? game->runtime.activeScene() : nullptr;
    const auto& camera = game->runtime.camera();
    bool found = false;
    for (float y = 20; scene && !found && y < camera.ScreenHeight(); y += 12)
        for (float x = 10; !found && x < camera.ScreenWidth(); x += 12) {
            const talvenor::engine::Vec2 screen{x, y};
            if (scene->RaycastCanvas(screen)) continue;
            for (talvenor::engine::Node* n : scene->HitTestAll(camera.ScreenToWorld(screen))) {
                auto* orc = n->GetBehaviour<tg::OccupiedRegionController>();
                if (!orc) continue;
                if (orc->IsChooseObject() && !orc->destroying) {
                    j = PagePoint(screen);
                    j["ok"] = found = true;
                }
                break;
            }
        }
    out = j.dump();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tw_test_target(const char* name) {
    static std::string out;
    nlohmann::json j;
    if (!game || !game->started) {
        j["ok"] = false;
        j["error"] = "the game has not started";
    } else {
        const auto t = talvenor::engine::FindPressTarget(game->runtime, name);
        j = PagePoint(t.screen);
        j["ok"] = t.ok();
        j["located"] = t.located;
        j["error"] = t.error;
    }
    out = j.dump();
    return out.c_str();
}
#endif
}

int main() {
    game = new Game();
    game->options = ReadPageOptions();
    tp::WebPage::MountPersistent(kDataDir);
    emscripten_set_main_loop([] { Tick(); }, 0, 0);
    return 0;
}
