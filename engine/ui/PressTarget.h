#pragma once
#include <string>

#include "engine/Types.h"

namespace talvenor::engine {

class Node;
class Runtime;

// Where a finger would tap to press a named element of the active scene, or why it could not:
// the element is missing, hidden, a button that refuses presses, or covered by something drawn
// on top of it. Tests and scripted tours both tap through this, so they play as a player does.
struct PressTarget {
    Node* node = nullptr;
    Vec2 screen{0, 0};     // screen pixels
    bool located = false;  // screen is set: the element is there and shown, maybe covered
    std::string error;     // empty when the tap can be made
    bool ok() const { return error.empty(); }
};

PressTarget FindPressTarget(const Runtime& runtime, const std::string& nodeName);

// The screen point of a node's position: canvas nodes through the canvas, world nodes through
// the camera.
Vec2 ScreenPointOf(const Runtime& runtime, const Node& node);

}  // namespace talvenor::engine
