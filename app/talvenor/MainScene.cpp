#include "app/talvenor/MainScene.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/flow/NewGameSetup.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/network/NetworkDataController.h"
#include "game/ui/Fader.h"
#include "game/world/GameDataController.h"

namespace talvenor::app {

namespace {

// How the next load of the scene opens; one game runs at a time, so one value serves.
MainScene::QuickStart& NextStart() {
    static MainScene::QuickStart next;
    return next;
}

// Deals the quick-start game once every object of the scene has started.
class QuickStarter : public engine::Behaviour {
  public:
    game::PlayableSceneParts parts;
    MainScene::QuickStart quick;
    bool done = false;

    void Update(float) override {
        if (done) return;
        done = true;
        game::GameDataController* gdc = parts.world.gdc;
        engine::IRandom* random = runtime().Get<engine::IRandom>();
        if (!gdc || !random) return;
        if (quick.resume) {
            gdc->RecoverLastGameData();
            parts.fader->SetToFadedOut();
            parts.msc->SwitchToMainMode();
            gdc->FadeIn();
            return;
        }
        game::NewGameSetup setup(*gdc, *random);
        if (!setup.StartQuickNewGame(quick.god, quick.level)) {
            engine::Log::Error("Cannot start a new game as " + game::ToName(quick.god));
            return;
        }
        parts.fader->SetToFadedOut();
        parts.msc->SwitchToMainMode();
        gdc->FadeIn();
    }
};

}  // namespace

void MainScene::Register(engine::Runtime& runtime, const game::GameContent& content,
                         bool inJapanese, uint64_t seed, QuickStart quickStart) {
    if (!runtime.Get<engine::IRandom>()) {
        static std::unique_ptr<engine::SeededRandom> random;
        random = std::make_unique<engine::SeededRandom>(seed);
        runtime.Provide<engine::IRandom>(random.get());
    }
    NextStart() = quickStart;
    runtime.RegisterScene(kSceneName, [&content, inJapanese](engine::Scene& s) {
        const QuickStart quickStart = NextStart();
        game::PlayableSceneParts parts = game::BuildPlayableMainScene(s, content, inJapanese);
        // Going back to the title from the main scene lands on the game's title screen.
        parts.msc->loadScene = [&s](const std::string& name) {
            s.runtime().LoadScene(s.runtime().HasScene(name) ? name : "Title");
        };
        // A download replaced every saved game: the scene starts again on the downloaded one.
        if (parts.network.ndc)
            parts.network.ndc->resumeDownloadedGame = [&s] {
                QuickStart start;
                start.resume = true;
                MainScene::Start(s.runtime(), start);
            };
        if (quickStart.god != game::GOD::NONE || quickStart.resume) {
            auto* starter = s.AddBehaviour<QuickStarter>(s.CreateNode("QuickStart"));
            starter->parts = parts;
            starter->quick = quickStart;
        }
    });
}

void MainScene::Start(engine::Runtime& runtime, QuickStart start) {
    NextStart() = start;
    runtime.LoadScene(kSceneName);
}

}  // namespace talvenor::app
