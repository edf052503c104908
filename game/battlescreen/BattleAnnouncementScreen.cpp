/*
 * Builds the scene nodes that announce a battle and keeps their dimming, layers and name plates up
 * to date each frame. BuildBattleAnnouncement creates a layer holding a backdrop and a stage; the
 * stage carries the two gods' holders, the arrow row and the dialog, and the pointers to them are
 * written into the given announcement. From then on the view reads the announcement's open state,
 * gods and pictures in LateUpdate and adjusts the nodes to match. The OK button runs the other
 * way, calling back into the announcement.
 */
#include "game/battlescreen/BattleAnnouncementScreen.h"

#include <algorithm>
#include <string>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/gods/GodData.h"
#include "game/ui/Blinkers.h"
#include "game/ui/CharacterImagesController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

const Color kNameText = Color::FromRGBA8(255, 248, 236);
const Color kArrow = Color::FromRGBA8(232, 72, 52);

// Over the battle screen and the main-mode dialogs; the announcement's own dialog above its gods.
constexpr int kLayer = 11;
constexpr int kDialogLayer = 12;

// Below the middle, so the gods have room to stand over the dialog's top edge.
constexpr float kLayerY = -130;
constexpr Vec2 kDialogSize{480, 290};
constexpr Vec2 kImageSize{160, 320};
// The gods' feet hide behind the dialog's top edge.
constexpr float kImageY = kDialogSize.y / 2 + kImageSize.y / 2 - 30;
constexpr int kArrowCount = 3;
constexpr float kArrowSpacing = 40;

using node_parts::PropagateLayer;

// A long name shrinks until it fits the plate's width in at most two lines, instead of running
// past the screen's edge.
void SetPlate(Node* n, const std::string& str, float width, engine::ITextLayout* layout) {
    // LateUpdate calls this every frame, so unchanged text and width return before any measuring.
    // Otherwise the size restarts at 24 and drops by 1 until the text fits; at 12 it stays,
    // fitting or not. Without a layout service the size remains 24.
    auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr;
    if (t == nullptr || (t->text == str && t->box.x == width)) return;
    t->text = str;
    t->box.x = width;
    t->fontSize = BattleAnnouncementView::kPlateLargest;
    if (layout == nullptr) return;
    auto fits = [&] {
        const engine::TextMetrics m = layout->Measure(str, t->fontSize, width, t->bold);
        return m.width <= width && m.lineCount <= BattleAnnouncementView::kPlateLines;
    };
    while (t->fontSize > BattleAnnouncementView::kPlateSmallest && !fits()) t->fontSize -= 1;
}

// Parented to a god's image holder, the plate slides with it. Its centre is 320 / 2 + 14 = 174
// above the holder's, just over the picture's top edge. The text stays unset until SetPlate fills
// it.
Node* NamePlate(engine::Scene& s, Node* parent, const char* name) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = {0, kImageSize.y / 2 + 14, 0};
    engine::TextShape t;
    t.fontSize = 24;
    t.bold = true;
    t.outline = 3;
    n->shape = t;
    n->color = kNameText;
    n->order = 4;
    return n;
}

// Adds the same delta to the whole subtree, so nodes that sit on different layers keep their order
// among themselves. Calling it again with the negated delta restores the old layers.
void ShiftLayers(Node& n, int delta) {
    n.layer += delta;
    for (const auto& c : n.children()) ShiftLayers(*c, delta);
}

}  // namespace

void BattleAnnouncementView::Start() {
    if (backdrop) backdrop->color.a = 0;
}

void BattleAnnouncementView::LateUpdate(float dt) {
    if (announcement == nullptr) return;
    // Either flag keeps the screen dimmed, so the backdrop stays for as long as the dialog itself
    // is still open.
    const bool dialogUp =
        announcement->isOpen || (announcement->mBoxCtr && announcement->mBoxCtr->isOpen);
    if (backdrop) {
        const float target = dialogUp ? backdropAlpha : 0.0f;
        // Full strength takes backdropSecs whatever the frame rate: with 0.5 over 0.25 seconds, a
        // frame of 0.05 seconds moves alpha by 0.1, five frames in all. backdropSecs must not be
        // zero.
        const float step = backdropAlpha * dt / backdropSecs;
        float& a = backdrop->color.a;
        // Fully clear, it neither draws nor catches taps.
        a = a < target ? std::min(target, a + step) : std::max(target, a - step);
    }
    if (restWindow) {
        // The window's layer already includes restLift_, so adding it back measures from the
        // unlifted layer. From layer 10 the lift is 13 - 10 + 0 = 3; next frame 13 - 13 + 3 is
        // again 3 and nothing moves. A window already at 13 or above gets 0. Once the dialog is
        // down the lift is 0, and the shift of -3 returns it to 10.
        const int lift =
            dialogUp ? std::max(0, kDialogLayer + 1 - restWindow->layer + restLift_) : 0;
        if (lift != restLift_) {
            ShiftLayers(*restWindow, lift - restLift_);
            restLift_ = lift;
        }
    }
    auto* layout = runtime().Get<engine::ITextLayout>();
    if (announcement->leftGD)
        SetPlate(god1Name, announcement->leftGD->GetNameText(), plateWidth, layout);
    if (announcement->rightGD)
        SetPlate(god2Name, announcement->rightGD->GetNameText(), plateWidth, layout);
    // A plate shows only while its god has a picture, so no name hangs over an empty holder.
    if (god1Name) god1Name->SetActive(announcement->god1FullImageCtr != nullptr);
    if (god2Name) god2Name->SetActive(announcement->god2FullImageCtr != nullptr);
}

BattleAnnouncementParts BuildBattleAnnouncement(engine::Scene& scene, Node* canvas,
                                                BattleStartedMsgBoxController& announcement) {
    BattleAnnouncementParts out;
    const Vec2 size = scene.runtime().canvasSpace().Size();
    const float W = size.x, H = size.y;
    // Looked up once, here; if none is in the scene yet, the OK button works without its sound.
    GameDataController* gdc = scene.FindBehaviour<GameDataController>();

    Node* layer = scene.CreateNode("BattleAnnouncement", canvas);
    layer->layer = kLayer;
    out.layer = layer;

    // Dims the table and takes the taps meant for it while the announcement is up.
    Node* backdrop = scene.CreateNode("BattleAnnouncementBackdrop", layer);
    backdrop->localPosition = {0, -kLayerY, 0};
    backdrop->shape = engine::RectShape{{W + 400, H + 400}};
    backdrop->color = {0, 0, 0, 0};
    backdrop->raycastTarget = true;

    Node* stage = scene.CreateNode("BattleAnnouncementStage", layer);
    stage->localPosition = {0, kLayerY, 0};
    // Inside a narrow screen's edges; a wide screen keeps them near the dialog.
    const float showX = std::min(W, 600.0f) / 2 - kImageSize.x / 2 - 30;
    // On a canvas 480 wide, showX is 240 - 80 - 30 = 130 and hideX is 240 + 80 + 40 = 360, which
    // leaves the hidden picture's inner edge 40 beyond the canvas edge.
    const float hideX = W / 2 + kImageSize.x / 2 + 40;
    // The markers and the image holders are all children of the stage, so a marker's local
    // position can be used directly as a holder's. The holders start at their hide positions.
    auto mark = [&](const char* name, float x) {
        Node* n = scene.CreateNode(name, stage);
        n->localPosition = {x, kImageY, 0};
        return n;
    };
    announcement.god1ShowPosObj = mark("God1ShowPos", -showX);
    announcement.god2ShowPosObj = mark("God2ShowPos", showX);
    announcement.god1HidePosObj = mark("God1HidePos", -hideX);
    announcement.god2HidePosObj = mark("God2HidePos", hideX);
    announcement.god1ImageParentObj = mark("God1Image", -hideX);
    announcement.god2ImageParentObj = mark("God2Image", hideX);
    for (Node* n : {announcement.god1ImageParentObj, announcement.god2ImageParentObj}) {
        n->layer = kLayer;
        n->order = 2;
    }
    auto* view = scene.AddBehaviour<BattleAnnouncementView>(layer);
    view->announcement = &announcement;
    view->backdrop = backdrop;
    // The plate is centred on its god; its outline and a small margin stay inside the edge.
    constexpr float kPlateMargin = 8, kPlateOutline = 3;
    // Twice the room between the god's centre and the canvas edge. For canvases up to 600 wide
    // that room is 110, giving 2 * (110 - 8 - 3) = 198.
    view->plateWidth = std::max(80.0f, 2 * (W / 2 - showX - kPlateMargin - kPlateOutline));
    view->god1Name = NamePlate(scene, announcement.god1ImageParentObj, "God1Name");
    view->god2Name = NamePlate(scene, announcement.god2ImageParentObj, "God2Name");
    out.view = view;

    auto* images = scene.AddBehaviour<CharacterImagesController>(stage);
    images->fullImageSize = kImageSize;
    announcement.imagesCtr = images;
    out.images = images;

    // The arrow art points left; mirrored it points right. Arrow 0 is where the light starts,
    // at the right end while the row points left.
    Node* arrows = scene.CreateNode("BattleAnnouncementArrow", stage);
    arrows->localPosition = {0, kImageY, 0};
    auto* blinker = scene.AddBehaviour<ArrowBlinker>(arrows);
    blinker->blankSec = 0.1f;
    blinker->loopWaitSec = 0.6f;
    for (int i = 0; i < kArrowCount; ++i) {
        Node* a = scene.CreateNode("Arrow" + std::to_string(i), arrows);
        // Centres the row on the stage: with three arrows, i = 0, 1, 2 gives x = 40, 0, -40.
        a->localPosition = {kArrowSpacing * (static_cast<float>(kArrowCount - 1) / 2 - i), 0, 0};
        a->shape = engine::ImageShape{"icon/arrow_left", {44, 44}};
        a->color = kArrow;
        a->order = 3;
        auto* b = scene.AddBehaviour<ImageBlinker>(a);
        b->blink_speed = 4;
        b->min_alpha = 0.25f;
        b->Hide();
        blinker->arrows.push_back(b);
    }
    announcement.arrowBlinker = blinker;

    MessageBoxLook look;
    look.size = kDialogSize;
    look.okJPN = "OK";
    look.okENG = "OK";
    MessageBoxController* box = MakeMessageBox(scene, stage, "battleStarted", look);
    box->node()->layer = kDialogLayer;
    box->titleText->localPosition.y = kDialogSize.y / 2 - 36;
    box->messageText->localPosition.y = 22;
    // The handler keeps a reference to the announcement, which must therefore outlive the button.
    // A press after the announcement has closed does nothing, not even the sound.
    if (auto* b = box->OkButton())
        b->onClick = [&announcement, gdc] {
            if (!announcement.isOpen) return;
            if (gdc) gdc->PlayOKSound();
            announcement.OnButtonOK();
        };
    announcement.mBoxCtr = box;
    out.dialog = box;
    PropagateLayer(*layer, kLayer);
    return out;
}

}  // namespace talvenor::game
