#pragma once
#include <functional>
#include <string>

#include "engine/Scene.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

class MessageBoxController;

struct MessageBoxLook {
    engine::Vec2 size{460, 300};
    bool cancelButton = false;
    bool speedToggle = false;
    std::string okJPN = "OK", okENG = "OK";
    std::string cancelJPN = FixedText("ui.cancel").ja, cancelENG = FixedText("ui.cancel").en;
};

// Builds a dialog under `parent` (normally the canvas): a framed paper panel with a title, a
// message, and thumb-sized buttons named `<name>OK` and `<name>Cancel`. Returns its controller;
// the caller wires the buttons' clicks.
MessageBoxController* MakeMessageBox(engine::Scene& scene, engine::Node* parent,
                                     const std::string& name, const MessageBoxLook& look = {});

// The same dialog with its buttons already wired: OK runs `onOK`, cancel (where the look has
// one) runs `onCancel`.
MessageBoxController* MakeMessageBox(engine::Scene& scene, engine::Node* parent,
                                     const std::string& name, const MessageBoxLook& look,
                                     std::function<void()> onOK,
                                     std::function<void()> onCancel = {});

}  // namespace talvenor::game
