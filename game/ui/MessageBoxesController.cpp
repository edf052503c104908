#include "game/ui/MessageBoxesController.h"

#include "engine/Scene.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void MessageBoxesController::Awake() {
    if (auto* gdc = scene()->FindBehaviour<GameDataController>(); gdc && !gdc->mBoxesCtr)
        gdc->mBoxesCtr = this;
}

void MessageBoxesController::Start() {
    mbcArray = scene()->FindBehaviours<MessageBoxController>();
    messageBoxOpen = AnyOpen();
}

bool MessageBoxesController::AnyOpen() const {
    for (const MessageBoxController* m : mbcArray)
        if (m->isOpen) return true;
    return tutorialShowing && tutorialShowing();
}

void MessageBoxesController::Update(float) {
    messageBoxOpen = AnyOpen();
}

void MessageBoxesController::CloseAllMessageBoxes() {
    for (MessageBoxController* m : mbcArray)
        if (m->isOpen) m->Close();
}

}  // namespace talvenor::game
