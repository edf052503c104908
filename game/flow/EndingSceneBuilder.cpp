/*
 * Builds the ending scene's node tree and wires it to its controller, which plays it from Start
 * on. The story paper and the cleared layer are built together, and the controller later shows
 * them in turn. Two dialogs lie over them, the cleared one and the New Game Plus question, whose
 * controller shares the loading caption and the fader with the ending. Layers are spread over the
 * canvas near the end, so the parts have to exist by then.
 */
#include "game/flow/EndingSceneBuilder.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"
#include "game/flow/EndingSceneController.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/Fader.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/ContentLoader.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;
namespace np = node_parts;

using palette::kCream;
using palette::kGold;
using palette::kNight;

// Higher layers cover lower ones: the question at 21 lies over the cleared dialog at 20, the fader
// at 50 darkens both, and the loading caption at 60 stays readable on the dark screen.
constexpr int kDialogLayer = 20;
constexpr int kQuestionLayer = 21;
constexpr int kFaderLayer = 50;
constexpr int kLoadingLayer = 60;

// Changes x, width and label size, and leaves y and height as the factory made them. A button
// without a rectangle or label keeps what it has.
void WidenButton(Node* b, float x, float width, float font) {
    if (!b) return;
    b->localPosition.x = x;
    if (auto* r = b->ShapeAs<engine::RectShape>()) r->size.x = width;
    if (Node* label = b->FindChild("Label"))
        if (auto* t = label->ShapeAs<engine::TextShape>()) t->fontSize = font;
}

}  // namespace

EndingSceneController* BuildEndingScene(engine::Scene& s, const GameContent& content, bool ja) {
    Node* canvas = &s.canvas();
    // Resolved once while building. The caller's ja should match the device language, which the
    // controller reads for itself in Awake, or the title and the story would differ in language.
    auto T = [ja](const char* key) { return FixedText(key).In(ja); };
    np::Rect(s, canvas, "Night", {0, 0, 0}, {4000, 4000}, kNight, 0);

    Node* root = s.CreateNode("Ending", canvas);
    auto* esc = s.AddBehaviour<EndingSceneController>(root);
    // Both masters are handed over with their $ and @ marks; the controller picks one and fills in
    // the names at Start.
    esc->masterEndingTextJP = FixedText("ending.story").ja;
    esc->masterEndingTextEN = FixedText("ending.story").en;

    esc->paperImage =
        np::Image(s, canvas, "EndingPaper", "ui/ending_paper", {0, -10, 0}, {530, 860}, 1);

    // The story: the lines already shown, and the same lines with the newest fading in.
    esc->endingTextLayer = s.CreateNode("EndingTextLayer", canvas);
    esc->titleText =
        np::Text(s, esc->endingTextLayer, "EndingTitle", T("ending.title"), {0, 340, 0},
                 {34, palette::kInk, engine::TextAlign::Center, true, {460, 0}, 3});
    const np::TextLook story{
        ja ? 19.0f : 18.0f, palette::kInk, engine::TextAlign::Center, false, {476, 640}, 4};
    esc->shownText = np::Text(s, esc->endingTextLayer, "EndingShownText", "", {0, -20, 0}, story);
    esc->showingText =
        np::Text(s, esc->endingTextLayer, "EndingShowingText", "", {0, -20, 0}, story);
    // Both texts share place and box, and showingText is one line longer while a line fades in.
    // Aligned to the top, their common lines coincide; centred, they would shift by half a line.
    for (Node* n : {esc->shownText, esc->showingText}) {
        auto* t = n->ShapeAs<engine::TextShape>();
        t->valign = engine::TextVAlign::Top;
        t->lineSpacing = 1.2f;
    }
    esc->showingText->order = 5;

    // After the story: the world united, the logo and the thanks.
    esc->gameClearedLayer = s.CreateNode("GameClearedLayer", canvas);
    Node* back = np::Image(s, esc->gameClearedLayer, "ClearedBack", "ui/table_paper", {0, 0, 0},
                           {560, 980}, 1);
    back->color = {0.55f, 0.5f, 0.44f, 1};
    np::Text(s, esc->gameClearedLayer, "ClearedBanner", T("ending.clearedBanner"), {0, 330, 0},
             {ja ? 40.0f : 34.0f, kGold, engine::TextAlign::Center, true, {500, 0}, 3});
    esc->endingLogoLayer = s.CreateNode("EndingLogoLayer", canvas);
    np::Image(s, esc->endingLogoLayer, "EndingLogo", ja ? "ui/logo_ja" : "ui/logo_en", {0, 150, 0},
              {520, 162}, 4);
    esc->thanksTextJP =
        np::Text(s, esc->endingLogoLayer, "ThanksJP", FixedText("ending.thanks").ja, {0, 20, 0},
                 {26, kCream, engine::TextAlign::Center, true, {480, 0}, 4});
    esc->thanksTextEN =
        np::Text(s, esc->endingLogoLayer, "ThanksEN", FixedText("ending.thanks").en, {0, 20, 0},
                 {26, kCream, engine::TextAlign::Center, true, {480, 0}, 4});

    // The game-cleared dialog: back to the title, or New Game Plus.
    MessageBoxLook look;
    look.size = {500, 320};
    look.cancelButton = true;
    look.okJPN = FixedText("ending.cleared.newGamePlus").ja;
    look.okENG = FixedText("ending.cleared.newGamePlus").en;
    look.cancelJPN = FixedText("ending.cleared.toTitle").ja;
    look.cancelENG = FixedText("ending.cleared.toTitle").en;
    MessageBoxController* cleared = MakeMessageBox(s, canvas, "mbEndingCleared", look);
    cleared->msgBoxObj->localPosition.y = -250;
    Node* ngp = cleared->okButtonObj;
    Node* toTitle = cleared->cancelButtonObj;
    ngp->SetName("endingNewGamePlus");
    toTitle->SetName("endingToTitle");
    // Measured from the centre, a width of 224 at x 118 runs from 6 to 230. The pair leaves a gap
    // of 12 between them and 20 to each side of the 500 wide box.
    WidenButton(ngp, 118, 224, 22);
    WidenButton(toTitle, -118, 224, 24);
    cleared->OkButton()->onClick = [esc] { esc->OnButtonNewGamePlus(); };
    cleared->CancelButton()->onClick = [esc] { esc->OnButtonBackToTitle(); };
    esc->gameClearedMBC = cleared;
    cleared->node()->layer = kDialogLayer;
    np::PropagateLayer(*cleared->node(), kDialogLayer);

    ConfirmNewGamePlusMsgBoxController* confirm =
        BuildConfirmNewGamePlus(s, canvas, kQuestionLayer);
    // There is no gdc in the ending, so the check of the saved game needs the names from here.
    for (const ItemContent& item : content.items) confirm->itemNames.push_back(item.name);
    // Above the cleared dialog, which stays open beneath it.
    confirm->mbc->msgBoxObj->localPosition.y = 200;
    esc->confirmNewGamePlus = confirm;

    esc->loadingText = np::Text(s, canvas, "EndingLoading", T("ending.loading"), {0, -420, 0},
                                {24, kCream, engine::TextAlign::Center, true, {460, 0}, 40});
    esc->loadingText->layer = kLoadingLayer;
    confirm->loadingText = esc->loadingText;

    // Starts transparent and larger than the night behind it; the controller sets it to dark
    // before fading in.
    Node* faderNode = np::Rect(s, canvas, "Fader", {0, 0, 0}, {4400, 4400}, {0, 0, 0, 0}, 0);
    faderNode->layer = kFaderLayer;
    esc->fader = s.AddBehaviour<Fader>(faderNode);
    confirm->fader = esc->fader;

    // Hands the layer of each top node down its subtree, so the layers of fader, caption and
    // dialogs have to be set before this.
    for (const auto& c : canvas->children()) np::PropagateLayer(*c, c->layer);
    StackDialogsInBuildOrder(*canvas);
    // The cleared dialog's text needs the god's name, known once the scene's parameters are.
    const std::string name = GetOrCreateInterSceneParameters(s.runtime()).playerGodName;
    cleared->setTitleText(FixedText("ending.cleared.title").ja,
                          FixedText("ending.cleared.title").en);
    // The name goes into the text now; a later change of playerGodName would not reach the dialog.
    cleared->setMessageText(FormatText("ending.cleared.message", true, name),
                            FormatText("ending.cleared.message", false, name));
    return esc;
}

}  // namespace talvenor::game
