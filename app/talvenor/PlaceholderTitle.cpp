/*
 * Builds a title screen out of plain rectangles and text, with one button that resumes a game and
 * one that starts a new one. Registration stores the language and the caller's callbacks in a
 * scene builder, which passes them to Build when the scene is made. Build stacks background,
 * frames, heading and buttons through explicit order values, and asks the callbacks whether there
 * is a game to resume. The buttons do nothing themselves beyond calling back to the caller.
 */
#include "app/talvenor/PlaceholderTitle.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace talvenor::app {

using engine::Color;
using engine::Node;
using engine::RectShape;
using engine::Scene;
using engine::TextShape;

namespace {

const Color kPaper = Color::FromRGBA8(242, 232, 213);
const Color kInk = Color::FromRGBA8(58, 42, 28);
const Color kSepia = Color::FromRGBA8(107, 86, 64);
const Color kGilt = Color::FromRGBA8(150, 112, 64);
const Color kFaint = Color::FromRGBA8(205, 190, 166);

Node* AddRect(Scene& scene, Node* parent, const char* name, float w, float h, Color c,
              float outline = 0) {
    Node* n = scene.CreateNode(name, parent);
    n->shape = RectShape{{w, h}, outline};
    n->color = c;
    return n;
}

// The 500-wide box suits the headings; a caller with less room must narrow it afterwards, as
// AddButton does.
Node* AddText(Scene& scene, Node* parent, const char* name, const char* text, float size, bool bold,
              Color c, float y) {
    Node* n = scene.CreateNode(name, parent);
    TextShape t;
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.box = {500, 0};
    n->shape = t;
    n->color = c;
    n->localPosition.y = y;
    return n;
}

// A paper button in the title's own colours; a disabled one stays readable but faint.
engine::Button* AddButton(Scene& scene, Node* parent, const char* name, const std::string& label,
                          float y, std::function<void()> onClick) {
    Node* b = AddRect(scene, parent, name, 380, 84, kGilt);
    b->localPosition.y = y;
    b->order = 5;
    // The face is 8 units smaller each way than the gilt node behind it, so a rim of (380 - 372) /
    // 2 = 4 units stays visible.
    Node* face = AddRect(scene, b, "Face", 372, 76, kPaper);
    face->order = 6;
    Node* text = AddText(scene, b, "Label", label.c_str(), 24, true, kInk, 0);
    text->ShapeAs<TextShape>()->box = {360, 0};
    text->order = 7;
    auto* button = scene.AddBehaviour<engine::Button>(b);
    button->normalColor = kGilt;
    button->highlightColor = kInk;
    button->disabledColor = kFaint;
    button->onClick = std::move(onClick);
    return button;
}

void Build(Scene& scene, bool ja, const PlaceholderTitle::Actions& actions) {
    Node* canvas = &scene.canvas();
    // Larger than any window shape, so wide or tall screens show paper to the edges.
    AddRect(scene, canvas, "Background", 4000, 4000, kPaper);

    // Each node takes its own copy of the colour, so lowering the alpha again for the inner frame
    // leaves the outer one at 0.55.
    Color frame = kGilt;
    frame.a = 0.55f;
    Node* outer = AddRect(scene, canvas, "FrameOuter", 500, 920, frame, 2);
    outer->order = 1;
    frame.a = 0.35f;
    Node* inner = AddRect(scene, canvas, "FrameInner", 486, 906, frame, 1);
    inner->order = 1;

    Node* title = AddText(scene, canvas, "Title", ja ? "タルヴェノル" : "Talvenor", ja ? 64 : 76,
                          true, kInk, 70);
    title->order = 2;

    Node* rule = AddRect(scene, canvas, "Rule", 240, 2, kGilt);
    rule->localPosition.y = 0;
    rule->order = 2;
    Node* jewel = AddRect(scene, canvas, "RuleJewel", 11, 11, kGilt);
    jewel->rotation = 45;
    jewel->order = 3;
    Node* jewelCore = AddRect(scene, canvas, "RuleJewelCore", 5, 5, kPaper);
    jewelCore->rotation = 45;
    jewelCore->order = 4;

    Node* subtitle =
        AddText(scene, canvas, "Subtitle", ja ? "年表の覇者" : "Masters of the Chronicle",
                ja ? 30 : 28, false, kSepia, -52);
    subtitle->order = 2;

    // Read once per build: the label and the button's state don't follow a later change until the
    // scene is built again. A missing callback counts as no game to resume.
    const std::string resumable = actions.resumableGodName ? actions.resumableGodName() : "";
    std::string resumeLabel = ja ? "前回のゲームを再開する" : "Resume Last Game";
    if (!resumable.empty()) resumeLabel += ja ? "\n（" + resumable + "）" : "\n(" + resumable + ")";
    // Captures a copy of the actions, because the parameter is only a reference and the click
    // comes after Build has returned.
    engine::Button* resume = AddButton(scene, canvas, "titleResume", resumeLabel, -210, [actions] {
        if (actions.resume) actions.resume();
    });
    // Needs both a name to show and a callback to run; either one missing disables the button.
    resume->interactable = !resumable.empty() && actions.resume != nullptr;
    // Nothing to resume: the button stays, faded, so the screen does not change shape.
    if (!resume->interactable)
        if (Node* label = resume->node()->FindChild("Label")) label->color = kFaint;
    // Buttons are 84 high and 110 apart, which leaves a gap of 26 between them.
    AddButton(scene, canvas, "titleNewGame", ja ? "新しいゲームを始める" : "Start a New Game", -320,
              [actions] {
                  if (actions.newGame) actions.newGame();
              });
}

}  // namespace

void PlaceholderTitle::Register(engine::Runtime& runtime, bool inJapanese, Actions actions) {
    runtime.RegisterScene(kSceneName, [inJapanese, actions = std::move(actions)](Scene& scene) {
        Build(scene, inJapanese, actions);
    });
}

}  // namespace talvenor::app
