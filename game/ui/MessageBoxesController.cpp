#include "game/ui/MessageBoxesController.h"

#include <utility>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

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
    if (input().keyEscape) CloseTopByItsButton();
}

MessageBoxController* MessageBoxesController::TopOpen() const {
    // Drawn last is on top: the same order the renderer and the taps use.
    MessageBoxController* top = nullptr;
    for (MessageBoxController* m : mbcArray) {
        if (!m->isOpen || !m->msgBoxObj || !m->msgBoxObj->ActiveInHierarchy()) continue;
        const engine::Node& p = *m->msgBoxObj;
        if (!top ||
            std::pair{p.layer, p.order} >= std::pair{top->msgBoxObj->layer, top->msgBoxObj->order})
            top = m;
    }
    return top;
}

bool MessageBoxesController::CloseTopByItsButton() {
    MessageBoxController* top = TopOpen();
    if (!top) return false;
    // Its cancel, else an OK that only closes ("Close"); a dialog whose one button acts (back to
    // the title, a result to accept) waits for the player's tap.
    engine::Button* b = top->CancelButton();
    if (!b) {
        engine::Button* ok = top->OkButton();
        const engine::Node* label = ok ? ok->node()->FindChild("Label") : nullptr;
        const auto* t = label ? label->ShapeAs<engine::TextShape>() : nullptr;
        const BilingualText& close = FixedText("ui.close");
        if (t && (t->text == close.en || t->text == close.ja)) b = ok;
    }
    if (!b || !b->node()->ActiveInHierarchy() || !b->CanBePressed()) return false;
    return b->Press();
}

void MessageBoxesController::CloseAllMessageBoxes() {
    for (MessageBoxController* m : mbcArray)
        if (m->isOpen) m->Close();
}

}  // namespace talvenor::game
