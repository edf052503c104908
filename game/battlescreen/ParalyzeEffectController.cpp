/*
 * Builds a paralysis marker and makes its two sparks jump between two stands. Update passes the
 * game time to Place, which works out the stand from that time alone, so nothing has to be reset
 * when the marker is shown again.
 */
#include "game/battlescreen/ParalyzeEffectController.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace talvenor::game {

void ParalyzeEffectController::Place(double t) {
    if (frameSec <= 0) return;
    // Counts whole periods; odd counts use the first stands, even ones the second. With frameSec
    // 0.07, a time of 0.25 gives 3 and the first stands, and 0.30 gives 4 and the second.
    pos_factor = static_cast<int32_t>(std::trunc(t / frameSec));
    const bool odd = pos_factor % 2 != 0;
    if (leftPart) leftPart->localPosition = odd ? leftPartPos1 : leftPartPos2;
    if (rightPart) rightPart->localPosition = odd ? rightPartPos1 : rightPartPos2;
}

void ParalyzeEffectController::Update(float) {
    Place(time().time);
}

ParalyzeEffectController* ParalyzeEffectController::Build(engine::Scene& scene,
                                                          engine::Node* parent,
                                                          const std::string& name, engine::Vec3 pos,
                                                          const std::string& label,
                                                          engine::Color labelColor) {
    engine::Node* marker = scene.CreateNode(name, parent);
    marker->localPosition = pos;
    auto* fx = scene.AddBehaviour<ParalyzeEffectController>(marker);

    engine::Node* text = scene.CreateNode("Label", marker);
    text->localPosition = {0, 90, 0};
    engine::TextShape t;
    t.text = label;
    t.fontSize = 20;
    t.bold = true;
    t.outline = 2;
    t.outlineColor = {0.12f, 0.08f, 0.02f, 1};
    text->shape = t;
    text->color = labelColor;
    text->order = 7;

    // The sparks stand at the god's shoulders and jump a few pixels up and out, then back.
    auto spark = [&](const std::string& n, float x, bool mirrored) {
        engine::Node* s = scene.CreateNode(n, marker);
        s->localPosition = {x, 30, 0};
        s->shape = engine::ImageShape{"fx/bolt", {44, 44}, mirrored};
        s->order = 7;
        return s;
    };
    fx->leftPart = spark("Left", -78, true);
    fx->rightPart = spark("Right", 78, false);
    // The first stands repeat the positions the sparks were created at, and the second lie 6 units
    // further out and 6 up. Change both places together.
    fx->leftPartPos1 = {-78, 30, 0};
    fx->leftPartPos2 = {-84, 36, 0};
    fx->rightPartPos1 = {78, 30, 0};
    fx->rightPartPos2 = {84, 36, 0};
    // Hiding the marker takes the label and sparks with it, as they are its children.
    marker->SetActive(false);
    return fx;
}

}  // namespace talvenor::game
