/*
 * Registers one builder for each scene name, which the runtime runs when that scene is loaded. The
 * requested start waits on the persistent scene: the preload builder reads it to pick the next
 * scene, and the main scene builder takes it and clears it. A shortcut is then carried out by a
 * starter behaviour on its first update, with select mode as the way out when it fails. Without a
 * shortcut, select mode is handed to the world data as soon as it is built.
 */
#include "game/scenes/GameScenes.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/EndingSceneBuilder.h"
#include "game/flow/EndingSceneController.h"
#include "game/flow/NewGameSetup.h"
#include "game/flow/TitleSceneBuilder.h"
#include "game/flow/TitleSceneController.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/network/NetworkDataController.h"
#include "game/persistence/DataMigrationMBController.h"
#include "game/persistence/PreloadSceneController.h"
#include "game/scenes/GameStartMsgBoxController.h"
#include "game/scenes/SelectModeBuilder.h"
#include "game/scenes/SelectModeController.h"
#include "game/ui/Fader.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

namespace {

using engine::Log;
namespace np = node_parts;

using palette::kNight;

// The start the next main scene opens with; it lives in the persistent scene so that it survives
// the loads between the command line and the main scene.
class PendingMainSceneStart : public engine::Behaviour {
  public:
    // A default start names no god and no resume, so it is not a shortcut and the main scene opens
    // in select mode.
    MainSceneStart start;
};

// Creates the holder on first use and finds the same one afterwards, so callers may read or write
// the start in any order without making a second holder.
PendingMainSceneStart& Pending(engine::Runtime& runtime) {
    engine::Scene& persistent = runtime.persistentScene();
    if (auto* p = persistent.FindBehaviour<PendingMainSceneStart>()) return *p;
    return *persistent.AddBehaviour<PendingMainSceneStart>(
        persistent.CreateNode("PendingMainSceneStart"));
}

// Opens a main scene the way the command line asked, once every object of the scene has started.
class ShortcutStarter : public engine::Behaviour {
  public:
    PlayableSceneParts parts;
    SelectModeController* selectMode = nullptr;
    MainSceneStart start;
    bool done = false;

    void Update(float) override {
        if (done) return;
        // Set before any work, so that a refused resume or new game is not tried again on the next
        // frame.
        done = true;
        GameDataController* gdc = parts.world.gdc;
        engine::IRandom* random = runtime().Get<engine::IRandom>();
        if (!gdc || !random) return;
        if (start.resume) {
            std::string problem;
            // On success nothing is left to do here; the switch to main mode and the fade further
            // down belong to a new game.
            if (gdc->RecoverLastGameData(&problem)) return;
            // Nothing changed: the player chooses from select mode instead.
            Log::Error("Cannot resume the last game: " + problem);
            OpenSelectMode();
            // BuildSelectMode sets this hook to a notice with the last god's name. The notice does
            // not show the problem text, which is why it is logged above.
            if (selectMode && selectMode->gameStartMsgBoxCtr &&
                selectMode->gameStartMsgBoxCtr->resumeRefused)
                selectMode->gameStartMsgBoxCtr->resumeRefused(problem);
            return;
        }
        NewGameSetup setup(*gdc, *random);
        if (!setup.StartQuickNewGame(start.newGameGod, start.level)) {
            Log::Error("Cannot start a new game as " + ToName(start.newGameGod));
            OpenSelectMode();
            return;
        }
        // The screen is black before main mode is switched on, so the switch itself stays out of
        // sight and FadeIn reveals the result.
        parts.fader->SetToFadedOut();
        parts.msc->SwitchToMainMode();
        gdc->FadeIn();
    }

  private:
    void OpenSelectMode() {
        if (!selectMode) return;
        // For a shortcut the scene builder leaves this pointer unset, so it is handed over here,
        // before select mode starts.
        parts.world.gdc->selectModeController = selectMode;
        selectMode->StartSelectMode();
    }
};

// Builds the backdrop, the migration dialog and two controllers on one node. Both controllers get
// the same next scene, so the run goes on to the same place with or without a migration.
void BuildPreloadScene(engine::Scene& s, const GameContent& content, bool ja,
                       const std::string& next) {
    engine::Node* canvas = &s.canvas();
    np::Rect(s, canvas, "Night", {0, 0, 0}, {4000, 4000}, kNight, 0);
    InterSceneParameters& isp = GetOrCreateInterSceneParameters(s.runtime());
    MessageBoxController* dialog = MakeMessageBox(s, canvas, "mbDataMigration", {{470, 340}});
    dialog->setTitleText(content.Text("migration.title", true),
                         content.Text("migration.title", false));
    dialog->setMessageText(content.Text("migration.message", true),
                           content.Text("migration.message", false));
    (void)ja;
    engine::Node* n = s.CreateNode("Preload", canvas);
    auto* migration = s.AddBehaviour<DataMigrationMBController>(n);
    migration->interSceneParameters = &isp;
    migration->mbc = dialog;
    migration->nextScene = next;
    if (auto* ok = dialog->OkButton())
        ok->onClick = [migration] { migration->OnButtonMigrateDataOK(); };
    auto* preload = s.AddBehaviour<PreloadSceneController>(n);
    preload->interSceneParameters = &isp;
    preload->dataMigrationMBC = migration;
    preload->nextScene = next;
    // Runs last because it passes the layer down to nodes that exist by now; one added later would
    // keep its own.
    for (const auto& c : canvas->children()) np::PropagateLayer(*c, c->layer);
}

}  // namespace

// The builders keep `content` by reference, so it must stay alive as long as scenes can be loaded.
void RegisterGameScenes(engine::Runtime& runtime, const GameContent& content, bool inJapanese,
                        MainSceneStart first, GameSceneHooks hooks) {
    Pending(runtime).start = first;
    // One shared object serves both the title and the main builder, and the lambdas stay copyable,
    // as std::function requires.
    auto shared = std::make_shared<GameSceneHooks>(std::move(hooks));

    runtime.RegisterScene(kPreloadScene, [&content, inJapanese](engine::Scene& s) {
        // Only read, not cleared, since the main scene builder still needs it. A start with resume
        // set goes on to MainScene, a default one to TitleScene.
        const bool shortcut = Pending(s.runtime()).start.IsShortcut();
        BuildPreloadScene(s, content, inJapanese, shortcut ? kMainScene : kTitleScene);
    });
    runtime.RegisterScene(kTitleScene, [&content, inJapanese, shared](engine::Scene& s) {
        TitleSceneController* tsc = BuildTitleScene(s, content, inJapanese);
        tsc->mainSceneName = kMainScene;
        if (shared->titleSceneBuilt) shared->titleSceneBuilt(s);
    });
    runtime.RegisterScene(kMainScene, [&content, inJapanese, shared](engine::Scene& s) {
        PendingMainSceneStart& pending = Pending(s.runtime());
        // Copied before the reset, because `pending` refers to the stored object itself.
        MainSceneStart start = pending.start;
        pending.start = {};  // a shortcut serves the first main scene only
        PlayableSceneOptions options;
        options.tutorials = shared->tutorials;
        PlayableSceneParts parts = BuildPlayableMainScene(s, content, inJapanese, options);
        SelectModeController* smc = BuildSelectMode(s, parts, content, inJapanese);
        // A download replaced every saved game: the scene starts again on the downloaded one.
        if (parts.network.ndc)
            parts.network.ndc->resumeDownloadedGame = [&s] {
                // The next build of the main scene takes this start. With resume set, the starter
                // never looks at the god or the level, so both keep their defaults.
                MainSceneStart again;
                again.resume = true;
                Pending(s.runtime()).start = again;
                s.runtime().LoadScene(kMainScene);
            };
        if (start.IsShortcut()) {
            // A shortcut opens in main mode at once; select mode stays out of the way (it is
            // there for a resume that cannot be loaded).
            smc->selectModeMainChooseUI->SetActive(false);
            auto* starter = s.AddBehaviour<ShortcutStarter>(s.CreateNode("ShortcutStart"));
            starter->parts = parts;
            starter->selectMode = smc;
            starter->start = start;
        } else {
            // In the shortcut case the starter does this, and only if it has to fall back.
            parts.world.gdc->selectModeController = smc;
        }
        // Called last, so a hook finds select mode and any starter in place. The starter has its
        // own copy of the parts by then, so changes made to them here do not reach it.
        if (shared->mainSceneBuilt) shared->mainSceneBuilt(s, parts);
    });
    runtime.RegisterScene(kEndingScene, [&content, inJapanese](engine::Scene& s) {
        EndingSceneController* esc = BuildEndingScene(s, content, inJapanese);
        esc->titleSceneName = kTitleScene;
    });
}

}  // namespace talvenor::game
