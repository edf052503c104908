/*
 * Looks up the controller at start if none was set, then on each Update writes the current
 * language's string into the node, but only when it differs.
 */
#include "game/items/BilingualLabel.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void BilingualLabel::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    Update(0);
}

void BilingualLabel::Update(float) {
    // Without a controller the English text is shown.
    const std::string& want = gdc != nullptr && gdc->inJapanese ? textJPN : textENG;
    if (auto* t = node()->ShapeAs<engine::TextShape>(); t != nullptr && t->text != want)
        t->text = want;
}

}  // namespace talvenor::game
