/*
 * Refreshes a flag each frame by testing the canvas node under the pointer against this
 * behaviour's own node.
 */
#include "game/ui/MouseIsOver.h"

#include "engine/Runtime.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::game {

void MouseIsOver::Update(float) {
    mouseIsOver = engine::IsUnder(runtime().PointerOverCanvasNode(), node());
}

}  // namespace talvenor::game
