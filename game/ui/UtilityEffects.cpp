/*
 * Small helpers that share no state: a bar moved by frame time, two helpers over button lists that
 * guard against an empty list or a bad index, and a log line about a pointer.
 */
#include "game/ui/UtilityEffects.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"

namespace talvenor::game {

void GuiProgressBar::Update(float dt) {
    size_ += speed * dt * factor_;
    // Clamping at the turn keeps size_ within 0 and 1 after a long frame: from 0.95 with speed 1
    // and dt 0.1 it reaches 1.05, is set to 1 and then shrinks.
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

void UiRadio::Select(size_t index) {
    if (buttons.empty()) {
        engine::Log::Info("WTF?");
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->interactable = i != index;
}

engine::Button* UiButtonList::Get(size_t index) const {
    if (index >= buttons.size()) {
        engine::Log::Info("out of max");
        return nullptr;
    }
    return buttons[index];
}

// Nothing is thrown: argument only chooses which exception name is logged for a null value.
void ToolDataIntegrity::Check(const void* value, const std::string& valueText, bool argument,
                              const std::string& extra) {
    std::string line;
    if (value == nullptr)
        line = argument ? "ArgumentNullException" : "NullReferenceException";
    else
        line = valueText + " is not null";
    if (!extra.empty()) line += " " + extra;
    engine::Log::Info(line);
}

}  // namespace talvenor::game
