#pragma once
// The playable main scene as the game builds it, started as a new game for the Roman Republic and
// switched to main mode, for tests that play it through its buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/flow/NewGameSetup.h"
#include "game/gods/GodData.h"
#include "game/mainscene/ChooseAndProceedBoxController.h"
#include "game/mainscene/CommandButtonBackController.h"
#include "game/mainscene/CommandButtonsController.h"
#include "game/mainscene/CommandProgressBarController.h"
#include "game/mainscene/FixColonizeRegionButtonController.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/mainscene/SearchResultController.h"
#include "game/mainscene/StopPassingButtonWindowController.h"
#include "game/mainscene/TopBottomMessageWindowController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "tests/harness/Harness.h"

namespace mainscene {

namespace tg = talvenor::game;

inline const tg::GameContent& Content() {
    static const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    return content;
}

class MainSceneFixture : public ::testing::Test {
  protected:
    talvenor::testing::Harness h;
    tg::PlayableSceneParts parts;
    tg::MainSceneController* msc = nullptr;
    tg::GameDataController* gdc = nullptr;
    tg::GodData* p = nullptr;
    // The language the scene is built in; a test sets it before SetUp runs.
    bool japanese = false;
    // A fixture about the hints turns them on before SetUp.
    tg::PlayableSceneOptions sceneOptions;

    void SetUp() override {
        if (japanese) h.device.language = "ja";
        h.runtime.RegisterScene("Main", [this](talvenor::engine::Scene& s) {
            parts = tg::BuildPlayableMainScene(s, Content(), japanese, sceneOptions);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
        msc = parts.msc;
        gdc = parts.world.gdc;
        tg::NewGameSetup setup(*gdc, h.random);
        ASSERT_TRUE(setup.StartQuickNewGame(tg::GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL));
        p = gdc->playerGodData;
        msc->SwitchToMainMode();
        h.Frames(3);
    }

    bool DialogOpen(const tg::MessageBoxController* mb) const { return mb && mb->isOpen; }
    std::string NormalMessage() const { return msc->mbNormal->MessageString(); }
    bool AnyDialogOpen() const { return parts.dialogs->AnyOpen(); }
    int Played(const std::string& sound) const {
        int n = 0;
        for (const auto& e : h.audio.events)
            if (e.kind == talvenor::testing::FakeAudio::Event::Kind::Sound && e.name == sound) ++n;
        return n;
    }
    // Lets dialogs finish opening or closing.
    void Settle() { h.Seconds(1.0); }
};

}  // namespace mainscene
