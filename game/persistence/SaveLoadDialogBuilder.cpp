/*
 * Builds the save and load dialogs in code: a list of four slot cards, a question asked before
 * going ahead, a notice box, and a loading caption if the game data controller has none yet. The
 * boxes come first, because each card is given pointers to the question and notice it shares with
 * the others. Taps run from a card's button to its controller, and from the OK and cancel buttons
 * to the controllers of their boxes. Layers are spread over the finished node trees at the very
 * end.
 */
#include <fmt/format.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/persistence/SaveLoadMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;
using engine::Scene;
using engine::TextAlign;
using engine::Vec2;
using engine::Vec3;

using palette::kInk;
using palette::kInkMuted;
const Color kCard = Color::FromRGBA8(253, 249, 240);
const Color kCardPressed = Color::FromRGBA8(228, 214, 188);
const Color kFaceBack = Color::FromRGBA8(236, 226, 206);
const Color kEmptyFace = Color::FromRGBA8(206, 200, 190);

// Each dialog draws above the one it opens from; the data menu lies at the factory's layer.
constexpr int kSlotsLayer = 11;
// The question lies over the slot list, the notice over the question and the loading caption over
// them all, so these numbers must keep rising in that order.
constexpr int kProceedLayer = 12;
constexpr int kNoticeLayer = 13;
constexpr int kLoadingLayer = 14;

constexpr Vec2 kSlotsSize{500, 900};
constexpr Vec2 kCardSize{480, 160};
// The card height of 160 plus a gap of 8; a taller card needs a larger step, or neighbours
// overlap.
constexpr float kCardStep = 168;
constexpr float kFaceX = -155;

using node_parts::PropagateLayer;
using node_parts::Rect;

Node* Text(Scene& s, Node* parent, const std::string& name, const std::string& str, Vec3 pos,
           float size, Color c, TextAlign align, bool bold, int order) {
    return node_parts::Text(s, parent, name, str, pos, {size, c, align, bold, {0, 0}, order});
}

// Builds one card and fills in the controller's node pointers; the caller still has to set gdc,
// pslmbc, slotDialog and noticeBox. The number counts from 1 and is also part of the node names.
SaveBoxSmallController* SlotCard(Scene& s, Node* panel, int32_t number, float y, bool ja) {
    Node* card = s.CreateNode(fmt::format("SaveBox{}", number), panel);
    card->localPosition = {0, y, 0};
    auto* box = s.AddBehaviour<SaveBoxSmallController>(card);
    box->indexNumber = number;

    box->frameObj =
        Rect(s, card, "Frame", {0, 0, 0}, kCardSize, SaveBoxSmallController::kEmptyTint, 2);
    // Ten units smaller than the frame in both directions and drawn one order above it, so the
    // frame shows as a border 5 units wide.
    Node* face = Rect(s, card, fmt::format("saveSlot{}", number), {0, 0, 0},
                      {kCardSize.x - 10, kCardSize.y - 10}, kCard, 3);
    auto* button = s.AddBehaviour<engine::Button>(face);
    button->normalColor = kCard;
    button->highlightColor = kCardPressed;
    // Same as the normal colour, so a disabled card does not look different.
    button->disabledColor = kCard;
    button->onClick = [box] { box->OnButtonPressed(); };

    // The portrait sits in a square of its own on the left; an empty slot shows a blank one.
    Rect(s, card, "FaceBack", {kFaceX, 0, 0}, {box->faceSize + 4, box->faceSize + 4}, kFaceBack, 4);
    // Left empty here. Its order puts it below the blank mark, which covers the same square while
    // it is shown.
    box->faceHolder = s.CreateNode("FaceHolder", card);
    box->faceHolder->localPosition = {kFaceX, 0, 0};
    box->faceHolder->order = 4;
    box->emptyMark =
        Rect(s, card, "EmptyMark", {kFaceX, 0, 0}, {box->faceSize, box->faceSize}, kEmptyFace, 5);
    Text(s, box->emptyMark, "Label", "", {0, 0, 0}, 18, kInkMuted, TextAlign::Center, true, 6);

    // Both are measured from the card's centre. The underbar follows from them: centre (-74 + 226)
    // / 2 = 76, width 300.
    const float textLeft = -74, textRight = 226;
    box->numberText = Text(s, card, "Number", fmt::format("({})", number), {textLeft, 52, 0}, 24,
                           kInk, TextAlign::Left, true, 6);
    // Starts 42 units after the number on the same line, leaving room for a text such as "(1)".
    box->nameText =
        Text(s, card, "Name", "EMPTY", {textLeft + 42, 52, 0}, 26, kInk, TextAlign::Left, true, 6);
    box->underbarObj = Rect(s, card, "Underbar", {(textLeft + textRight) / 2, 30, 0},
                            {textRight - textLeft, 4}, SaveBoxSmallController::kEmptyTint, 5);
    // The last two members point at the controller's own fields, which lets the loop below create
    // a node and store it in the right field in one step.
    struct Row {
        const char* name;
        const char* jp;
        const char* en;
        Node** title;
        Node** value;
    };
    // The rows keep bare character pointers, so the strings behind FixedText must outlive the
    // loop.
    const Row rows[] = {
        {"DateTime", FixedText("persistence.slotCard.saved").ja.c_str(),
         FixedText("persistence.slotCard.saved").en.c_str(), &box->dateTimeTitle,
         &box->dateTimeText},
        {"PlayedTime", FixedText("persistence.slotCard.played").ja.c_str(),
         FixedText("persistence.slotCard.played").en.c_str(), &box->playedTimeTitle,
         &box->playedTimeText},
        {"Difficulty", FixedText("persistence.slotCard.level").ja.c_str(),
         FixedText("persistence.slotCard.level").en.c_str(), &box->difficultyTitle,
         &box->difficultyText},
    };
    for (int i = 0; i < 3; ++i) {
        // The rows sit at 2, -30 and -62, which keeps the last one above the card's lower edge at
        // -80.
        const float rowY = 2 - 32.f * static_cast<float>(i);
        *rows[i].title =
            Text(s, card, std::string(rows[i].name) + "Title", ja ? rows[i].jp : rows[i].en,
                 {textLeft, rowY, 0}, 17, kInkMuted, TextAlign::Left, false, 6);
        *rows[i].value = Text(s, card, std::string(rows[i].name) + "Text", "", {textRight, rowY, 0},
                              20, kInk, TextAlign::Right, false, 6);
    }

    // Not one of the scene's gods: disabled, so it never ticks, and NONE between previews.
    Node* previewNode = s.CreateNode(fmt::format("SaveSlotPreview{}", number), card);
    previewNode->SetActive(false);
    box->godData = s.AddBehaviour<GodData>(previewNode);
    box->godData->enabled = false;
    return box;
}

}  // namespace

// The result holds plain pointers to behaviours placed on scene nodes. gdc may be null: then no
// caption is made and the notice closes without a sound. The language is read once for the card
// titles and the caption, so these texts do not follow a later change by themselves.
SaveLoadDialogs BuildSaveLoadDialogs(Scene& scene, Node* canvas, GameDataController* gdc,
                                     MessageBoxesController* dialogs, bool inJapanese) {
    SaveLoadDialogs out;

    MessageBoxLook slotsLook;
    slotsLook.size = kSlotsSize;
    slotsLook.okJPN = FixedText("persistence.close").ja;
    slotsLook.okENG = FixedText("persistence.close").en;
    MessageBoxController* slotsMb = MakeMessageBox(scene, canvas, "saveLoad", slotsLook);
    slotsMb->node()->layer = kSlotsLayer;
    // A name of its own sets this button apart from the OK buttons of the other boxes.
    slotsMb->okButtonObj->SetName("saveLoadClose");
    const float top = kSlotsSize.y / 2;
    slotsMb->titleText->localPosition.y = top - 40;
    slotsMb->messageText->localPosition.y = top - 84;
    auto* slots = scene.AddBehaviour<SaveLoadMsgBoxController>(slotsMb->node());
    slots->msgBoxCtr = slotsMb;
    // The box's OK button serves as the close button here, and its tap goes to the slot
    // controller.
    if (auto* b = slotsMb->OkButton()) b->onClick = [slots] { slots->OnButtonClose(); };

    MessageBoxLook proceedLook;
    proceedLook.size = {470, 340};
    proceedLook.cancelButton = true;
    proceedLook.okJPN = FixedText("persistence.proceed").ja;
    proceedLook.okENG = FixedText("persistence.proceed").en;
    MessageBoxController* proceedMb = MakeMessageBox(scene, canvas, "saveLoadProceed", proceedLook);
    proceedMb->node()->layer = kProceedLayer;
    proceedMb->messageText->localPosition.y = 30;
    auto* proceed = scene.AddBehaviour<ProceedSaveLoadMsgBoxController>(proceedMb->node());
    // Drawn under the question and catching no tap: the cards below ignore taps while it is open.
    proceed->backdrop = Rect(scene, proceedMb->node(), "Backdrop", {0, 0, 0}, {1600, 2600},
                             {0.08f, 0.05f, 0.03f, 0.45f}, -1);
    // Hidden from the start, or it would count as shown before any question is asked.
    proceed->backdrop->SetActive(false);
    proceed->gdc = gdc;
    proceed->msgBoxCtr = proceedMb;
    proceed->mBoxesCtr = dialogs;
    // The two controllers refer to each other, so the links can be set only once both exist.
    proceed->slmbc = slots;
    slots->pslmbc = proceed;
    if (auto* b = proceedMb->OkButton()) b->onClick = [proceed] { proceed->OnButtonOK(); };
    if (auto* b = proceedMb->CancelButton()) b->onClick = [proceed] { proceed->OnButtonCancel(); };

    MessageBoxLook noticeLook;
    noticeLook.size = {470, 320};
    MessageBoxController* notice = MakeMessageBox(scene, canvas, "saveLoadNotice", noticeLook);
    notice->node()->layer = kNoticeLayer;
    notice->messageText->localPosition.y = 20;
    // The notice has no controller of its own, so its whole reaction is this handler. It holds
    // bare pointers, and gdc must therefore live as long as the button can be tapped.
    if (auto* b = notice->OkButton())
        b->onClick = [notice, gdc] {
            if (gdc) gdc->PlayCancelSound();
            notice->Close();
        };
    proceed->noticeBox = notice;

    for (int32_t i = 0; i < 4; ++i) {
        // With top at 450 the card centres are 246, 78, -90 and -258. The last card ends at -338,
        // which leaves 112 units to the lower edge of the box.
        const float y = top - 124 - kCardSize.y / 2 - kCardStep * static_cast<float>(i);
        // Numbers shown to the player start at 1 and the array at 0: card 1 is stored at index 0.
        SaveBoxSmallController* box = SlotCard(scene, slotsMb->msgBoxObj, i + 1, y, inJapanese);
        box->gdc = gdc;
        box->pslmbc = proceed;
        box->slotDialog = slotsMb;
        box->noticeBox = notice;
        slots->saveBoxSmallCtr[static_cast<size_t>(i)] = box;
    }

    // The caption a slot load shows while it reads; the scene may bring its own.
    if (gdc && !gdc->loadingTextObj) {
        // Made as a child of the canvas rather than of a dialog, so it does not depend on any of
        // the boxes being open.
        Node* caption = Rect(scene, canvas, "LoadingText", {0, 0, 0}, {360, 84},
                             Color::FromRGBA8(40, 28, 20, 230), 0);
        caption->layer = kLoadingLayer;
        Text(scene, caption, "Label", FixedText("persistence.loading").In(inJapanese), {0, 0, 0},
             30, palette::kPanelText, TextAlign::Center, true, 1);
        caption->SetActive(false);
        // Storing it also keeps a second build with the same controller from making another
        // caption.
        gdc->loadingTextObj = caption;
    }

    // Until now only the top node of each box was given its layer. This has to follow the last
    // card and label, since nodes added afterwards are not covered.
    for (Node* n : {slotsMb->node(), proceedMb->node(), notice->node()})
        PropagateLayer(*n, n->layer);
    // Outside the block above on purpose of order: a caption the scene brought along is included
    // too, with the layer it already has.
    if (gdc && gdc->loadingTextObj)
        PropagateLayer(*gdc->loadingTextObj, gdc->loadingTextObj->layer);
    out.slots = slots;
    out.proceed = proceed;
    out.notice = notice;
    return out;
}

}  // namespace talvenor::game
