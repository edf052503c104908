/*
 * Asks whether to start New Game Plus, checks the god's saved game and loads the main scene. Open
 * and OpenFor settle the god and both end in OpenWith, which stores the choice and words the
 * question. Proceeding saves a running game, checks the stored one, and then either shows the
 * refusal or leaves the choice in InterSceneParameters for the next scene. From then on
 * proceeding_ locks the dialog. The builder at the end makes both message boxes and wires their
 * buttons.
 */
#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "engine/services/IDeviceInfo.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ScreenFader.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

namespace {
// FadeOut and the first wait of LoadMainScene share this length, so the caption comes on just as
// the fade ends.
constexpr float kFadeOutSecs = 0.3f;
// The caption stays this long before the load: 0.3 + 0.4 puts the scene change about 0.7 seconds
// after the press.
constexpr float kLoadAfterSecs = 0.4f;
}  // namespace

void ConfirmNewGamePlusMsgBoxController::Awake() {
    if (!isp) isp = &GetOrCreateInterSceneParameters(runtime());
}

bool ConfirmNewGamePlusMsgBoxController::InJapanese() const {
    if (gdc) return gdc->inJapanese;
    const auto* device = runtime().Get<engine::IDeviceInfo>();
    return device && device->SystemLanguage() == "ja";
}

void ConfirmNewGamePlusMsgBoxController::Sound(const char* name) {
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlaySound(name);
}

// With a player god the dialog names that god; without one, as in the ending, it falls back to
// what InterSceneParameters holds. A game counts as running only in MAIN mode and while its god's
// command is neither CLEARED nor DEAD, so a finished game gets the question without the added
// warning.
void ConfirmNewGamePlusMsgBoxController::Open() {
    if (!isp) return;
    GodData* p = gdc ? gdc->playerGodData : nullptr;
    if (p && p->god != GOD::NONE) {
        // A game runs: its god is the one carried, whatever the last ending was.
        const bool running = gdc->currentGameMode == GAME_MODE::MAIN &&
                             p->commandInProgress != COMMAND::CLEARED &&
                             p->commandInProgress != COMMAND::DEAD;
        OpenWith(p->god, p->GetNameText(), running);
        return;
    }
    OpenWith(isp->godForNewGamePlus, isp->playerGodName, false);
}

void ConfirmNewGamePlusMsgBoxController::OpenFor(GOD god, const std::string& name) {
    OpenWith(god, name, false);
}

void ConfirmNewGamePlusMsgBoxController::OpenWith(GOD god, const std::string& name,
                                                  bool ends_running_game) {
    // A call that comes after proceeding must not change god_ while the scene change is under way.
    if (proceeding_ || !mbc) return;
    Sound("sfx/OK");
    god_ = god;
    name_ = name;
    endsRunningGame_ = ends_running_game;
    // Written on opening, not on confirming: a cancelled question leaves the god here, while
    // newGamePlus stays as it was.
    if (isp) isp->godForNewGamePlus = god;
    std::string msg[2];
    // Index 0 is Japanese and 1 English, the order in which mbc->Open gets the texts.
    for (int lang = 0; lang < 2; ++lang) {
        const bool ja = lang == 0;
        msg[lang] = FormatText("ending.ngp.message", ja, name);
        if (ends_running_game) msg[lang] += FixedText("ending.ngp.runningGame").In(ja);
    }
    const BilingualText& title = FixedText("ending.ngp.title");
    mbc->Open(title.ja, title.en, msg[0], msg[1]);
}

void ConfirmNewGamePlusMsgBoxController::Close() {
    if (mbc) mbc->Close();
}

void ConfirmNewGamePlusMsgBoxController::OnButtonProceedNewGamePlus() {
    if (proceeding_ || !isp) return;
    engine::IDeviceStore* store = runtime().Get<engine::IDeviceStore>();
    // The game in progress is saved as it stands, so that what is carried is what the dialog
    // named, not the state of the last turn end.
    if (endsRunningGame_ && gdc && gdc->SafeToSaveGame()) gdc->SaveGameData();
    // Comes after the save above, because the check works on the store and should see the state
    // just written. Without gdc the item names come from itemNames, which the ending's builder
    // fills. A missing store counts as MISSING, so it ends in the refusal as well.
    const NewGamePlusCheck check =
        store ? CheckNewGamePlusSource(*store, god_, gdc ? gdc->CatalogueItemNames() : itemNames)
              : NewGamePlusCheck{NewGamePlusCheck::Problem::MISSING, "no device store"};
    // proceeding_ and newGamePlus are still untouched here, so after a refusal the player can ask
    // again.
    if (!check.ok()) {
        Log::Error("New Game Plus not started: " + check.detail);
        Sound("sfx/CANCEL");
        Close();
        if (refusedMbc) {
            const char* key = check.problem == NewGamePlusCheck::Problem::MISSING
                                  ? "ending.ngp.refused.missing"
                                  : "ending.ngp.refused.damaged";
            const BilingualText& title = FixedText("ending.ngp.refused.title");
            refusedMbc->Open(title.ja, title.en, FormatText(key, true, name_),
                             FormatText(key, false, name_));
        }
        return;
    }
    proceeding_ = true;
    isp->godForNewGamePlus = god_;
    isp->newGamePlus = true;
    Log::Info("New Game Plus with " + ToName(god_));
    Sound("sfx/NOTIFICATION");
    Close();
    if (fader) fader->FadeOut(kFadeOutSecs);
    StartRoutine(LoadMainScene());
}

engine::Routine ConfirmNewGamePlusMsgBoxController::LoadMainScene() {
    co_await engine::WaitSeconds(kFadeOutSecs);
    if (loadingText) loadingText->SetActive(true);
    co_await engine::WaitSeconds(kLoadAfterSecs);
    runtime().LoadScene(mainSceneName);
}

ConfirmNewGamePlusMsgBoxController* BuildConfirmNewGamePlus(engine::Scene& s, engine::Node* parent,
                                                            int layer) {
    MessageBoxLook look;
    // Tall enough for the consequence for a running game under the question.
    look.size = {480, 470};
    look.cancelButton = true;
    look.okJPN = FixedText("ending.ngp.proceed").ja;
    look.okENG = FixedText("ending.ngp.proceed").en;
    look.cancelJPN = FixedText("ending.ngp.cancel").ja;
    look.cancelENG = FixedText("ending.ngp.cancel").en;
    MessageBoxController* mbc = MakeMessageBox(s, parent, "mbNewGamePlus", look);
    if (auto* t = mbc->messageText->ShapeAs<engine::TextShape>()) t->fontSize = 21;
    mbc->messageText->localPosition.y = 30;
    auto* ctr = s.AddBehaviour<ConfirmNewGamePlusMsgBoxController>(mbc->node());
    ctr->mbc = mbc;
    if (auto* ok = mbc->OkButton()) ok->onClick = [ctr] { ctr->OnButtonProceedNewGamePlus(); };
    // Cancel is ignored once proceeding has begun, so its sound cannot play over the start.
    if (auto* cancel = mbc->CancelButton())
        cancel->onClick = [ctr, mbc] {
            if (ctr->proceeding()) return;
            if (auto* audio = ctr->runtime().Get<engine::IAudio>()) audio->PlaySound("sfx/CANCEL");
            mbc->Close();
        };
    MessageBoxController* refused = MakeMessageBox(s, parent, "mbNewGamePlusRefused", {{480, 330}});
    if (auto* ok = refused->OkButton())
        ok->onClick = [refused, ctr] {
            if (auto* audio = ctr->runtime().Get<engine::IAudio>()) audio->PlaySound("sfx/OK");
            refused->Close();
        };
    ctr->refusedMbc = refused;
    // Both boxes and the parts they have by now take the layer; nodes added under them afterwards
    // need it set separately.
    for (engine::Node* n : {mbc->node(), refused->node()}) {
        n->layer = layer;
        node_parts::PropagateLayer(*n, layer);
    }
    return ctr;
}

}  // namespace talvenor::game
