
/*
 * Builds a dialog's node tree and hands its parts to a MessageBoxController, which then shows and
 * animates them. The controller is added before the labels are made, because it is asked which
 * language they should be in. Everything visible hangs under the panel, the node the controller
 * scales and hides, and is stacked by order: frame 0, paper 1, texts 3, buttons and toggle 4,
 * their labels and checkmark 5. The second overload builds the same dialog and then attaches the
 * callbacks.
 */
#include "game/ui/MessageBoxFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/NodeParts.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;

const Color kPaper = Color::FromRGBA8(246, 236, 214);
using palette::kInk;
const Color kFrame = Color::FromRGBA8(122, 84, 48);
const Color kButton = Color::FromRGBA8(158, 52, 40);
const Color kButtonText = Color::FromRGBA8(255, 248, 236);

Node* Text(engine::Scene& s, Node* parent, const char* name, float y, float size, engine::Vec2 box,
           bool bold) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = {0, y, 0};
    engine::TextShape t;
    t.fontSize = size;
    t.box = box;
    t.bold = bold;
    n->shape = t;
    n->color = kInk;
    n->order = 3;
    s.AddBehaviour<engine::TextLabel>(n);
    return n;
}

Node* MakeButton(engine::Scene& s, Node* parent, const std::string& name, engine::Vec2 pos,
                 const std::string& label, Color base) {
    Node* b =
        node_parts::FlatButton(s, parent, name, {pos.x, pos.y, 0}, {180, 72}, base, 4)->node();
    // MessageBoxesController looks the caption up by this child's name to recognise a close
    // button, so the name must stay as it is.
    Node* t = s.CreateNode("Label", b);
    engine::TextShape ts;
    ts.text = label;
    ts.fontSize = 28;
    ts.bold = true;
    t->shape = ts;
    t->color = kButtonText;
    t->order = 5;
    return b;
}

}  // namespace

MessageBoxController* MakeMessageBox(engine::Scene& scene, Node* parent, const std::string& name,
                                     const MessageBoxLook& look) {
    Node* box = scene.CreateNode(name, parent);
    box->layer = 10;
    Node* panel = scene.CreateNode("Panel", box);
    panel->raycastTarget = true;
    panel->modal = true;  // an open dialog takes every tap but its own and those of dialogs above

    Node* frame = scene.CreateNode("Frame", panel);
    // Twelve units more than the paper leaves a border of 6 on each side: a 460 by 300 paper gets
    // a 472 by 312 frame.
    frame->shape = engine::RectShape{{look.size.x + 12, look.size.y + 12}};
    frame->color = kFrame;
    frame->order = 0;
    Node* paper = scene.CreateNode("Paper", panel);
    paper->shape = engine::RectShape{look.size};
    paper->color = kPaper;
    paper->order = 1;
    // The panel is as large as its frame and clips what it holds: while it grows open, its
    // texts and buttons show only inside it.
    panel->shape = engine::RectShape{{look.size.x + 12, look.size.y + 12}};
    panel->color = {1, 1, 1, 1};
    panel->clipChildren = true;

    // Heights are measured from the panel's centre. For a height of 300, top is 150, the title
    // sits at 110 and the buttons at -94.
    const float top = look.size.y / 2;
    auto* mbc = scene.AddBehaviour<MessageBoxController>(box);
    mbc->msgBoxObj = panel;
    mbc->titleText = Text(scene, panel, "Title", top - 40, 30, {look.size.x - 40, 0}, true);
    mbc->messageText = Text(scene, panel, "Message", 10, 24, {look.size.x - 48, 0}, false);

    const float buttonY = -top + 56;
    // The labels are fixed in the language found at this moment; if the controller has no game
    // data yet, that is the device's language.
    const std::string& okLabel = mbc->InJapanese() ? look.okJPN : look.okENG;
    if (look.cancelButton) {
        // The buttons are 180 wide and 200 apart between centres, which leaves a gap of 20 between
        // them.
        mbc->okButtonObj = MakeButton(scene, panel, name + "OK", {100, buttonY}, okLabel, kButton);
        mbc->cancelButtonObj = MakeButton(scene, panel, name + "Cancel", {-100, buttonY},
                                          mbc->InJapanese() ? look.cancelJPN : look.cancelENG,
                                          Color::FromRGBA8(96, 90, 82));
    } else {
        // A lone OK is centred, and cancelButtonObj stays null, so CancelButton returns null for
        // this dialog.
        mbc->okButtonObj = MakeButton(scene, panel, name + "OK", {0, buttonY}, okLabel, kButton);
    }
    if (look.speedToggle) {
        Node* t = scene.CreateNode(name + "SpeedToggle", panel);
        // Placed from the panel's left edge and above the button row: at the default size this is
        // x -170, y -24.
        t->localPosition = {-look.size.x / 2 + 60, buttonY + 70, 0};
        t->shape = engine::RectShape{{40, 40}};
        t->color = kFrame;
        t->order = 4;
        auto* toggle = scene.AddBehaviour<engine::Toggle>(t);
        Node* check = scene.CreateNode("Checkmark", t);
        check->shape = engine::RectShape{{26, 26}};
        check->color = kButton;
        check->order = 5;
        toggle->checkmark = check;
        mbc->toggleEnhanceCommandSpeed = toggle;
    }
    return mbc;
}

MessageBoxController* MakeMessageBox(engine::Scene& scene, Node* parent, const std::string& name,
                                     const MessageBoxLook& look, std::function<void()> onOK,
                                     std::function<void()> onCancel) {
    MessageBoxController* mbc = MakeMessageBox(scene, parent, name, look);
    // No closing is added here, so a dialog that should shut on a tap needs its callback to call
    // Close.
    if (engine::Button* ok = mbc->OkButton()) ok->onClick = std::move(onOK);
    // Without a cancel button onCancel is dropped unused.
    if (engine::Button* cancel = mbc->CancelButton()) cancel->onClick = std::move(onCancel);
    return mbc;
}

}  // namespace talvenor::game
