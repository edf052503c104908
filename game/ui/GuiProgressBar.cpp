/*
 * Moves size_ by speed * dt, turning round at 0 and 1, and writes it to the bar's x scale and, cut
 * to a whole percent, to the text: 0.456 shows 45.
 */
#include "game/ui/GuiProgressBar.h"

#include <fmt/format.h>

#include "engine/Node.h"

namespace talvenor::game {

void GuiProgressBar::Update(float dt) {
    size_ += speed * dt * factor_;
    if (size_ >= 1) {
        size_ = 1;
        factor_ = -1;
    } else if (size_ <= 0) {
        size_ = 0;
        factor_ = 1;
    }
    if (bar) bar->localScale.x = size_;
    if (text)
        if (auto* t = text->ShapeAs<engine::TextShape>())
            t->text = fmt::format("{}", static_cast<int>(size_ * 100));
}

}  // namespace talvenor::game
