#pragma once
// The game as it launches: a real store in a scratch folder, the four scenes registered as the
// executable registers them, and helpers that wait for a named button the way a player waits for
// it to appear before tapping it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/PressTarget.h"
#include "game/flow/ChooseGameLevelMsgBoxController.h"
#include "game/flow/LoadCharacterMsgBoxController.h"
#include "game/flow/SetParametersBoxController.h"
#include "game/flow/TitleSceneController.h"
#include "game/gods/GodData.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameStartMsgBoxController.h"
#include "game/scenes/SelectModeController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "platform/store/SqliteDeviceStore.h"
#include "tests/harness/Harness.h"
#include "tests/harness/ScratchDir.h"

namespace flow {

namespace tg = talvenor::game;
namespace te = talvenor::engine;
using tg::GOD;

inline const tg::GameContent& Content() {
    static const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    return content;
}

class FrontDoor : public ::testing::Test {
  public:
    // The store outlives the runtime, whose scenes save the settings as they go.
    talvenor::testing::ScratchDir dir;
    std::unique_ptr<talvenor::platform::SqliteDeviceStore> store;
    talvenor::testing::Harness h{30};
    tg::PlayableSceneParts parts;
    std::vector<tg::TUTORIAL> offered;
    int mainScenesBuilt = 0;
    // Without the hints the main scene's offers are only recorded in `offered`; a test about the
    // hints turns them on before Launch.
    bool withTutorials = false;

    void SetUp() override { OpenStore(); }

    void OpenStore() {
        te::StoreStatus status;
        store = talvenor::platform::SqliteDeviceStore::Open(dir / "store.db", status);
        ASSERT_TRUE(store) << status.message;
        h.runtime.Provide<te::IDeviceStore>(store.get());
    }

    // Registers the scenes and runs the preload, as the executable does at launch.
    void Launch(tg::MainSceneStart first = {}) {
        tg::GameSceneHooks hooks;
        hooks.mainSceneBuilt = [this](te::Scene&, tg::PlayableSceneParts& p) {
            parts = p;
            ++mainScenesBuilt;
            if (!withTutorials)
                p.msc->offerTutorial = [this](tg::TUTORIAL t) { offered.push_back(t); };
        };
        hooks.tutorials = withTutorials;
        tg::RegisterGameScenes(h.runtime, Content(), h.device.language == "ja", first, hooks);
        h.runtime.LoadScene(tg::kPreloadScene);
        h.Frames(2);
    }

    std::string SceneName() const { return h.runtime.activeScene()->name(); }

    // Waits (up to `seconds`) for the named element to be tappable, then taps it.
    ::testing::AssertionResult PressWhenReady(const std::string& name, double seconds = 5) {
        for (double waited = 0; waited <= seconds; waited += h.frameSeconds()) {
            if (te::FindPressTarget(h.runtime, name).ok()) {
                if (h.Press(name)) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << name << ": " << h.lastError();
            }
            h.Frames(1);
        }
        return ::testing::AssertionFailure()
               << name << " never became tappable: " << te::FindPressTarget(h.runtime, name).error;
    }
    bool Tappable(const std::string& name) const {
        return te::FindPressTarget(h.runtime, name).ok();
    }

    template <typename T>
    T* Find() const {
        return h.runtime.activeScene()->FindBehaviour<T>();
    }
    tg::GameDataController* gdc() const { return Find<tg::GameDataController>(); }

    // From launch to the god chooser through the title.
    void ToChooser() {
        Launch();
        ASSERT_TRUE(PressWhenReady("titleSkip"));
        ASSERT_TRUE(PressWhenReady("titleStart"));
        h.Seconds(1.0);
        ASSERT_EQ(SceneName(), tg::kMainScene);
        ASSERT_TRUE(PressWhenReady("startNewGame"));
        h.Seconds(1.0);
    }
};

}  // namespace flow
