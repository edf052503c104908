/*
 * Assembles the battle screen once, as a tree of nodes, from the canvas size and the battle's
 * objects. Each step takes the same Builder, adds its nodes and stores those that change during a
 * battle in the view, the dialogs or the log, which fill in the placeholders later.
 * BuildLayerAndView must run first, since the other steps hang nodes on its layer and write into
 * its view. The layer number is spread over the tree only after the last of those nodes exists.
 * The dialogs hang on the canvas instead, and clicks go straight to the battle objects.
 */
#include "game/battlescreen/BattleScreenBuilder.h"

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsEnableDisable.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleObjects.h"
#include "game/battle/BattleTopParameterBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battlescreen/BattleEffects.h"
#include "game/battlescreen/BattleGround.h"
#include "game/battlescreen/BattleOthersMsgBoxController.h"
#include "game/battlescreen/BattleScreenDialogs.h"
#include "game/battlescreen/BattleScreenView.h"
#include "game/battlescreen/ParalyzeEffectController.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/ui/UIShowHideController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Button;
using engine::Color;
using engine::Node;
using engine::Scene;
using engine::TextAlign;
using engine::Vec2;
using engine::Vec3;

// Plain colours for the bands under the landscape picture. The sky's rectangle covers the whole
// screen, so its colour also fills the part below the ground.
const Color kSky = Color::FromRGBA8(58, 72, 92);
const Color kHorizon = Color::FromRGBA8(120, 118, 96);
const Color kGround = Color::FromRGBA8(94, 84, 58);
using palette::kMuted;
using palette::kPanel;
using palette::kPanelDark;
using palette::kPanelText;
const Color kLogBack = Color::FromRGBA8(28, 22, 18);
const Color kGaugeBack = Color::FromRGBA8(36, 30, 26);
const Color kGauge = Color::FromRGBA8(96, 176, 226);
const Color kGaugeFull = Color::FromRGBA8(250, 206, 84);
const Color kBlank = Color::FromRGBA8(150, 142, 128);
using palette::kInk;
using palette::kInkMuted;
const Color kParalyze = Color::FromRGBA8(250, 230, 90);

// Above the main-mode panels and their arrows, below every dialog.
constexpr int kBattleLayer = 9;

// Shared by all the build steps. It is filled by position in BuildBattleScreen, so the order of
// the fields up to `out` matters. `battle` and `out` are references and must outlive the Builder;
// `layer` and `view` stay null until BuildLayerAndView.
struct Builder : node_parts::PartsBuilder {
    Node* canvas;
    const BattleParts& battle;
    GameDataController* gdc;
    float W, H;
    BattleScreenParts& out;
    Node* layer = nullptr;
    BattleScreenView* view = nullptr;

    // Heights count upward from the middle of the canvas: with H = 1280, top is 640 and bottom is
    // -640.
    float top() const { return H / 2; }
    float bottom() const { return -H / 2; }
    // Where the two gods stand.
    float groundY() const { return top() - 532; }
    // With H = 1280 the ground line is at 108 and the gauges at 72. The field, gauges and log are
    // measured from the top but the commands from the bottom, so a taller canvas widens the gap
    // between the log and the commands. At H = 944 the log's lower edge would reach the middle of
    // the turn text.
    float gaugeY() const { return groundY() - 36; }

    // A thumb-sized command on the skin's button picture, its icon left of its label.
    Button* Command(Node* parent, const std::string& name, const std::string& label,
                    const std::string& icon, Vec3 pos, Vec2 size, std::function<void()> onClick) {
        Button* button = node_parts::PaperButton(s, parent, name, pos, size);
        button->onClick = std::move(onClick);
        Node* b = button->node();
        // The icon's middle is 40 from the button's left edge, which leaves 20 free beside a
        // 40-wide picture. The label moves 18 to the right to make room for it.
        Image(b, "Icon", icon, {-size.x / 2 + 40, 0, 0}, {40, 40}, 5);
        // Dark ink on the light button picture, light text on the dark disabled one.
        auto* ink = s.AddBehaviour<ButtonLabelInk>(b);
        ink->button = button;
        ink->label = Text(b, "Label", label, {18, 0, 0}, 28, kPanelText, TextAlign::Center, true);
        return button;
    }
};

using node_parts::PropagateLayer;

// The layer of the battle mode and the view that copies the battle's state onto it.
void BuildLayerAndView(Builder& B) {
    Node* layer = B.s.CreateNode("BattleScreen", B.canvas);
    // The number is set on this node now and passed on to its children by PropagateLayer at the
    // end of the build, so the steps between need not set it.
    layer->layer = kBattleLayer;
    B.layer = layer;
    B.out.layer = layer;
    auto* showHide = B.s.AddBehaviour<UIShowHideController>(layer);
    showHide->showGameMode = GAME_MODE::BATTLE;
    showHide->gdc = B.gdc;
    auto* view = B.s.AddBehaviour<BattleScreenView>(layer);
    B.view = view;
    B.out.view = view;
    view->gdc = B.gdc;
    // The battle's pointers are handed on as they are, so the battle objects have to be created
    // before the screen.
    view->playerBC = B.battle.playerBC;
    view->log = B.battle.log;
    view->commandButtons = B.battle.commandButtons;
    view->timeGauge = B.battle.timeGauge;
    // The gauge colours are local to this source file, so the view receives them through its own
    // fields.
    view->heartColor = kPanelText;
    view->gaugeColor = kGauge;
    view->gaugeFullColor = kGaugeFull;
}

// Light words that stand on the landscape wear a dark rim, so they read on sky, sand or snow.
void InkRim(Node* text) {
    // A node whose shape is not text is left as it is.
    if (auto* t = text->ShapeAs<engine::TextShape>()) {
        t->outline = 2;
        t->outlineColor = Color::FromRGBA8(43, 27, 16, 230);
    }
}

// The field: sky, a horizon and the ground the two gods stand on. It takes every tap, so
// nothing of the main mode under it reacts.
void BuildField(Builder& B) {
    const float W = B.W, H = B.H;
    // The extra 200 in width and height reaches 100 past each screen edge.
    Node* field = B.Rect(B.layer, "BattleField", {0, 0, 0}, {W + 200, H + 200}, kSky, 0);
    field->raycastTarget = true;
    B.Rect(B.layer, "Horizon", {0, B.groundY() + 90, 0}, {W + 200, 6}, kHorizon, 1);
    B.Rect(B.layer, "Ground", {0, B.groundY() - 60, 0}, {W + 200, 300}, kGround, 1);
    // The landscape over the plain bands, from the top of the screen to the ground's lower
    // edge, its horizon on the band's; the view picks the picture for each battle.
    const float top = B.top(), bottom = B.groundY() - 210;
    // With H = 1280 the picture runs from 640 down to -102, so it is 742 high with its middle at
    // 269. The ground band spans 198 to -102: its lower edge is the picture's, and its upper edge
    // lies on the horizon line at 198.
    Node* ground = B.s.CreateNode("BattleGround", B.layer);
    ground->localPosition = {0, (top + bottom) / 2, 0};
    ground->shape =
        engine::ImageShape{BattleGroundImage(BattleGround::RIVER_VALLEY), {W + 200, top - bottom}};
    // Order 1 keeps the landscape above the sky and below the shadows, boxes and gods, which start
    // at 2.
    ground->order = 1;
    B.view->ground = ground;
}

constexpr float kTopBoxHeight = 262;

// The top box: the two gods' names and numbers side by side.
void BuildTopBox(Builder& B) {
    const float W = B.W;
    BattleScreenView* view = B.view;
    const float boxH = kTopBoxHeight;
    Node* box = B.Rect(B.layer, "BattleTopBox", {0, B.top() - boxH / 2, 0}, {W, boxH}, kPanel, 2);
    B.Rect(box, "Edge", {0, -boxH / 2 + 2, 0}, {W, 4}, kPanelDark, 3);
    // Rows are measured down from the box's upper edge. With a height of 262 that edge is at 131,
    // so the first row stands at 35 and the last at -109, still 22 above the lower edge.
    const float y0 = boxH / 2;
    view->titleText =
        B.Text(box, "Title", "", {0, y0 - 22, 0}, 20, kMuted, TextAlign::Center, true);
    struct Row {
        const char* name;
        const BilingualText& label;
        float y;
    };
    // The offense row names the parameter of the battle's kind; the view sets it per battle.
    const Row rows[] = {{"Region", FixedText("battlescreen.topBox.region"), y0 - 96},
                        {"Heart", FixedText("battlescreen.topBox.heart"), y0 - 126},
                        {"Offense", FixedText("battlescreen.topBox.territorialOffense"), y0 - 158},
                        {"Intellect", FixedText("battlescreen.topBox.intellect"), y0 - 184},
                        {"Speed", FixedText("battlescreen.topBox.speed"), y0 - 210},
                        {"Sword", FixedText("battlescreen.topBox.sword"), y0 - 240}};
    for (const Row& r : rows) {
        Node* label =
            B.Text(box, std::string("Label") + r.name, B.L(r.label), {0, r.y, 0}, 17, kMuted);
        // Comparing through string_view compares the characters; two plain char pointers would
        // compare addresses. The view keeps this label because its words change with the kind of
        // battle.
        if (std::string_view(r.name) == "Offense") view->offenseLabel = label;
    }
    // The columns stand 6 further out than the quarter lines, leaving the middle for the labels.
    // With W = 720 they are at -186 and 186.
    const float colX = W / 4 + 6;
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left god and 1 the right. BuildShares and BuildGods use the same indices,
        // so the numbers, shares and pictures of one god end up in one Side.
        BattleScreenView::Side& side = view->sides[static_cast<size_t>(i)];
        const float x = i == 0 ? -colX : colX;
        const std::string n = i == 0 ? "God1" : "God2";
        side.name = B.Text(box, n + "Name", "", {x, y0 - 54, 0}, 24, kPanelText, TextAlign::Center,
                           true, {W / 2 - 70, 0});
        side.colorBar = B.Rect(box, n + "Bar", {x, y0 - 74, 0}, {W / 2 - 80, 6}, kPanelText, 4);
        // The values take their heights from the rows by index, so reordering the table above
        // without changing these indices would put numbers beside the wrong labels.
        side.region = B.Text(box, n + "Region", "", {x, rows[0].y, 0}, 20, kPanelText);
        side.heart = B.Text(box, n + "Heart", "", {x, rows[1].y, 0}, 30, kPanelText,
                            TextAlign::Center, true);
        side.offense = B.Text(box, n + "Offense", "", {x, rows[2].y, 0}, 22, kPanelText);
        side.intellect = B.Text(box, n + "Intellect", "", {x, rows[3].y, 0}, 22, kPanelText);
        side.speed = B.Text(box, n + "Speed", "", {x, rows[4].y, 0}, 22, kPanelText);
        // Unlike the five values above, this one has a width, 290 with W = 720, to hold a longer
        // text within its own half.
        side.sword = B.Text(box, n + "Sword", "-", {x, rows[5].y - 2, 0}, 15, kPanelText,
                            TextAlign::Center, false, {W / 2 - 70, 0});
    }
}

// The shares of the field: each god's and the blank between them.
void BuildShares(Builder& B) {
    const float W = B.W;
    BattleScreenView* view = B.view;
    Node* layer = B.layer;
    // The share boxes are 46 high and centred 52 below the top box, so a gap of 29 remains. The
    // caption, 34 higher, fits into it at 18 below the top box.
    const float shareY = B.top() - kTopBoxHeight - 52;
    InkRim(B.Text(
        layer, "BattleRegionLabel",
        B.L(FixedText("battlescreen.battleRegion").ja, FixedText("battlescreen.battleRegion").en),
        {0, shareY + 34, 0}, 17, kPanelText));
    // Draws a coloured rectangle with a dark one 8 smaller on top, so the frame shows as a border
    // 4 wide. It returns the frame and the number separately, since the view needs to reach both.
    auto shareBox = [&](const std::string& name, float x, Color frame) {
        Node* f = B.Rect(layer, name + "Frame", {x, shareY, 0}, {124, 46}, frame, 3);
        B.Rect(f, "Inside", {0, 0, 0}, {116, 38}, kPanelDark, 4);
        Node* t = B.Text(f, "Value", "0", {0, 0, 0}, 24, kPanelText, TextAlign::Center, true);
        return std::pair{f, t};
    };
    // With W = 720 this box is centred at -278 and spans -340 to -216, 20 from the screen edge.
    // Its arrow, centred at -188, starts 13 further in.
    auto [f1, t1] = shareBox("God1Share", -W / 2 + 82, kPanelText);
    auto [fb, tb] = shareBox("BlankShare", 0, kBlank);
    auto [f2, t2] = shareBox("God2Share", W / 2 - 82, kPanelText);
    (void)fb;
    view->sides[0].shareFrame = f1;
    view->sides[0].share = t1;
    view->sides[1].shareFrame = f2;
    view->sides[1].share = t2;
    // Only the blank's number goes to the view; its frame keeps the colour given here.
    view->blankShare = tb;
    view->sides[0].shareArrow =
        B.Image(layer, "God1ShareArrow", "icon/arrow_left", {-W / 2 + 172, shareY, 0}, {30, 30}, 3);
    view->sides[1].shareArrow =
        B.Image(layer, "God2ShareArrow", "icon/arrow_right", {W / 2 - 172, shareY, 0}, {30, 30}, 3);
}

// The two gods on the ground, their paralysis marks and their time gauges.
void BuildGods(Builder& B) {
    BattleScreenView* view = B.view;
    Node* layer = B.layer;
    const float spriteX = B.W / 4;
    const float groundY = B.groundY(), gaugeY = B.gaugeY();
    for (int i = 0; i < 2; ++i) {
        BattleScreenView::Side& side = view->sides[static_cast<size_t>(i)];
        const float x = i == 0 ? -spriteX : spriteX;
        const std::string n = i == 0 ? "God1" : "God2";
        B.Rect(layer, n + "Shadow", {x, groundY - 2, 0}, {120, 8}, {0, 0, 0, 0.18f}, 2);
        // The resting place is stored apart from the holder's own position, and the paralysis mark
        // is built at it too. It lies 92 above the ground line, at 200 with H = 1280.
        side.spriteHome = {x, groundY + 92, 0};
        // The picture itself is made by the view for the god that fights here.
        side.spriteHolder = B.s.CreateNode(n + "SpriteHolder", layer);
        side.spriteHolder->localPosition = side.spriteHome;
        side.spriteHolder->order = 5;
        side.paralyzeMarker =
            ParalyzeEffectController::Build(
                B.s, layer, n + "Paralyzed", side.spriteHome,
                B.L(FixedText("battlescreen.paralyzed").ja, FixedText("battlescreen.paralyzed").en),
                kParalyze)
                ->node();

        // The back is 8 longer than the full gauge and 8 higher than the 14-high fill, which
        // leaves a rim of 4 around it.
        Node* back =
            B.Rect(layer, n + "Gauge", {x, gaugeY, 0}, {view->gaugeWidth + 8, 22}, kGaugeBack, 3);
        // Starts with no width, as an empty gauge. Its place and the back's length both come from
        // the view, so changing the gauge's measures there moves them together.
        side.gaugeFill = B.Rect(back, "Fill", {view->gaugeLeftX, 0, 0}, {0, 14}, kGauge, 4);
        side.gaugeFull =
            B.Text(back, "Ready",
                   B.L(FixedText("battlescreen.turn").ja, FixedText("battlescreen.turn").en),
                   {0, 24, 0}, 18, kGaugeFull, TextAlign::Center, true);
        InkRim(side.gaugeFull);
        // The gauge starts empty, so the word for a ready turn must not show yet.
        side.gaugeFull->SetActive(false);
    }
}

// The log the battle writes its lines into.
void BuildLog(Builder& B) {
    const float W = B.W;
    BattleScreenView* view = B.view;
    const float logH = 176;
    // The window's upper edge lies 30 below the gauges' middle. With H = 1280 it spans 42 down to
    // -134.
    const float logY = B.gaugeY() - 30 - logH / 2;
    Node* logFrame = B.Rect(B.layer, "BattleLogWindow", {0, logY, 0}, {W - 16, logH}, kPanel, 3);
    B.Rect(logFrame, "Inside", {0, 0, 0}, {W - 28, logH - 12}, kLogBack, 4);
    // The dark inside is W - 28 wide, so the text keeps 14 free on each side of it.
    const float wrap = W - 56;
    view->logText = B.Text(logFrame, "BattleLogText", "", {0, 0, 0}, 22, kPanelText,
                           TextAlign::Left, false, {wrap, logH - 20});
    if (auto* t = view->logText->ShapeAs<engine::TextShape>()) t->valign = engine::TextVAlign::Top;
    // Without a log the window is still drawn, only empty. Otherwise the log writes into this node
    // and is told the same font size and wrap width the text was made with; the two places have to
    // change together.
    if (B.battle.log) {
        B.battle.log->showingText = view->logText;
        B.battle.log->fontSize = 22;
        B.battle.log->wrapWidth = wrap;
    }
}

// The player's commands in two rows; cease takes retreat's place while the enemy occupies.
void BuildCommands(Builder& B) {
    BattleScreenView* view = B.view;
    Node* layer = B.layer;
    // The command handlers use this pointer without a null check, so the battle must bring a
    // player controller.
    BattleController* bc = B.battle.playerBC;
    GameDataController* gdc = B.gdc;
    // With W = 720 a button is 338 wide and centred 181 from the middle, so it spans 12 to 350: a
    // gap of 24 between the pair and 10 to the screen edge. The rows are 74 apart and the buttons
    // 66 high, leaving 8 between them.
    const Vec2 buttonSize{B.W / 2 - 22, 66};
    const float bx = B.W / 4 + 1;
    const float row1 = B.bottom() + 118, row2 = B.bottom() + 44;
    view->turnText = B.Text(layer, "BattleTurnText", "", {0, row1 + 52, 0}, 18, kPanelText);
    view->attackButton =
        B.Command(layer, "battleAttack",
                  B.L(FixedText("battlescreen.attack").ja, FixedText("battlescreen.attack").en),
                  "icon/sword", {-bx, row1, 0}, buttonSize, [bc, gdc] {
                      // The check holds back only the sound. The press reaches the controller in
                      // either case, so it is the controller that decides whether an attack
                      // happens.
                      if (gdc && bc->ACommandButtonIsShowing()) gdc->PlayOKSound();
                      bc->OnButtonAttack();
                  });
    view->equipButton =
        B.Command(layer, "battleEquip",
                  B.L(FixedText("battlescreen.equip").ja, FixedText("battlescreen.equip").en),
                  "icon/battle", {bx, row1, 0}, buttonSize, [bc, gdc] {
                      if (gdc) gdc->PlayOKSound();
                      bc->OnButtonEquip();
                  });
    // This handler and the next two only pass the press on and play no sound themselves, unlike
    // attack and equip.
    view->occupyButton =
        B.Command(layer, "battleOccupy",
                  B.L(FixedText("battlescreen.occupy").ja, FixedText("battlescreen.occupy").en),
                  "icon/crown", {-bx, row2, 0}, buttonSize, [bc] { bc->OnButtonOccupy(); });
    view->retreatButton =
        B.Command(layer, "battleRetreat",
                  B.L(FixedText("battlescreen.retreat").ja, FixedText("battlescreen.retreat").en),
                  "icon/arrow_left", {bx, row2, 0}, buttonSize, [bc] { bc->OnButtonRetreat(); });
    view->ceaseButton = B.Command(
        layer, "battleCease",
        B.L(FixedText("battlescreen.cease").ja, FixedText("battlescreen.cease").en),
        "icon/arrow_down", {bx, row2, 0}, buttonSize, [bc] { bc->OnButtonCeaseBattle(); });
    // Cease and retreat share one spot, so only one of them may be active. Retreat is the one
    // showing at first, and the view holds both to swap them.
    view->ceaseButton->node()->SetActive(false);
}

// How much of the field to give up: S, M and L, each with the amount it stands for.
void BuildRetreatBox(Builder& B, BattleScreenDialogs* dialogs) {
    ChooseRetreatAmountMsgBoxController* retreat = B.battle.retreatDialog;
    GameDataController* gdc = B.gdc;
    MessageBoxLook retreatLook;
    retreatLook.size = {480, 390};
    retreatLook.cancelButton = true;
    retreatLook.okJPN = FixedText("battlescreen.ok").ja;
    retreatLook.okENG = FixedText("battlescreen.ok").en;
    retreatLook.cancelJPN = FixedText("battlescreen.cancel").ja;
    retreatLook.cancelENG = FixedText("battlescreen.cancel").en;
    // The handlers speak to the battle's dialog, not to the drawn box. The box closes when
    // BattleScreenDialogs sees in LateUpdate that the dialog is no longer open.
    MessageBoxController* retreatBox = MakeMessageBox(
        B.s, B.canvas, "retreatBox", retreatLook, [retreat] { retreat->OnButtonOK(); },
        [retreat, gdc] {
            if (gdc) gdc->PlayCancelSound();
            retreat->Close();
        });
    retreatBox->setTitleText(FixedText("battlescreen.retreat2").ja,
                             FixedText("battlescreen.retreat2").en);
    retreatBox->setMessageText(FixedText("battlescreen.chooseTheBattleRegionTo").ja,
                               FixedText("battlescreen.chooseTheBattleRegionTo").en);
    retreatBox->messageText->localPosition.y = 92;
    const char* letters[] = {"S", "M", "L"};
    // The buttons are centred at -148, 0 and 148 and are 136 wide, so they stand 12 apart and
    // reach from -216 to 216 in a box 480 wide.
    for (int i = 0; i < 3; ++i) {
        Button* amount = node_parts::PaperButton(
            B.s, retreatBox->msgBoxObj, std::string("retreatBox") + letters[i],
            {-148.f + 148.f * static_cast<float>(i), -6, 0}, {136, 100});
        // Dark ink: the buttons stand on the dialog's light paper.
        B.Text(amount->node(), "Size", letters[i], {0, 30, 0}, 16, kInkMuted, TextAlign::Center,
               true);
        // BattleScreenDialogs finds this text by the name "Label" and replaces the dash with the
        // amount; a renamed node would keep the dash. The letter above it has its own name, so it
        // stays.
        B.Text(amount->node(), "Label", "-", {0, -8, 0}, 30, kInk, TextAlign::Center, true);
        // Slots 0, 1 and 2 are S, M and L. DrawRetreat reads its texts and enabled flags in the
        // same order.
        dialogs->retreatAmountButtons[static_cast<size_t>(i)] = amount;
    }
    dialogs->retreatAmountButtons[0]->onClick = [retreat] { retreat->OnButtonS(); };
    dialogs->retreatAmountButtons[1]->onClick = [retreat] { retreat->OnButtonM(); };
    dialogs->retreatAmountButtons[2]->onClick = [retreat] { retreat->OnButtonL(); };
    dialogs->retreatBox = retreatBox;
}

// The yes or no question before ceasing. Only the title is set here, because BattleScreenDialogs
// copies the message from the battle's dialog just before the box opens. No adds the cancel sound
// here, while Yes goes straight to the dialog.
void BuildCeaseBox(Builder& B, BattleScreenDialogs* dialogs) {
    CeaseBattleYesNoMsgBox* cease = B.battle.ceaseDialog;
    GameDataController* gdc = B.gdc;
    MessageBoxLook ceaseLook;
    ceaseLook.size = {480, 320};
    ceaseLook.cancelButton = true;
    ceaseLook.okJPN = FixedText("battlescreen.yes").ja;
    ceaseLook.okENG = FixedText("battlescreen.yes").en;
    ceaseLook.cancelJPN = FixedText("battlescreen.no").ja;
    ceaseLook.cancelENG = FixedText("battlescreen.no").en;
    MessageBoxController* ceaseBox = MakeMessageBox(
        B.s, B.canvas, "ceaseBox", ceaseLook, [cease] { cease->OnButtonYes(); },
        [cease, gdc] {
            if (gdc) gdc->PlayCancelSound();
            cease->OnButtonNo();
        });
    ceaseBox->setTitleText(FixedText("battlescreen.ceaseBattle").ja,
                           FixedText("battlescreen.ceaseBattle").en);
    dialogs->ceaseBox = ceaseBox;
}

// The result of a battle and, after it, what was seized.
void BuildResultBoxes(Builder& B, BattleScreenDialogs* dialogs) {
    // Both boxes answer to this one object, which keeps a separate open flag and message for each.
    // Their texts are therefore left to BattleScreenDialogs.
    BattleEndMsgBox* result = B.battle.battleEndMsgBox;
    GameDataController* gdc = B.gdc;
    MessageBoxLook resultLook;
    resultLook.size = {470, 320};
    MessageBoxController* resultBox =
        MakeMessageBox(B.s, B.canvas, "battleResult", resultLook, [result, gdc] {
            if (gdc) gdc->PlayOKSound();
            result->OnButtonBattleResultOK();
        });
    resultBox->setTitleText(FixedText("battlescreen.battleResult").ja,
                            FixedText("battlescreen.battleResult").en);
    dialogs->resultBox = resultBox;

    MessageBoxLook seizureLook;
    seizureLook.size = {460, 360};
    MessageBoxController* seizureBox =
        MakeMessageBox(B.s, B.canvas, "battleSeizure", seizureLook, [result, gdc] {
            if (gdc) gdc->PlayOKSound();
            result->CloseObtainedMsgBox();
        });
    seizureBox->setTitleText(FixedText("battlescreen.seizure").ja,
                             FixedText("battlescreen.seizure").en);
    dialogs->seizureBox = seizureBox;
}

// The battle's dialogs: retreat, cease, the result and the seizure.
void BuildDialogs(Builder& B) {
    // The node is not a child of the battle layer, so hiding the layer outside battle mode does
    // not stop the dialogs from following their state.
    auto* dialogs = B.s.AddBehaviour<BattleScreenDialogs>(B.s.CreateNode("BattleDialogs"));
    B.out.dialogs = dialogs;
    dialogs->gdc = B.gdc;
    dialogs->retreat = B.battle.retreatDialog;
    dialogs->cease = B.battle.ceaseDialog;
    dialogs->result = B.battle.battleEndMsgBox;
    // These steps store their boxes in `dialogs`, which already holds the battle's pointers, so
    // its Start has to look up only those that were null.
    BuildRetreatBox(B, dialogs);
    BuildCeaseBox(B, dialogs);
    BuildResultBoxes(B, dialogs);
}

}  // namespace

BattleScreenParts BuildBattleScreen(Scene& scene, Node* canvas, const BattleParts& battle,
                                    bool inJapanese) {
    BattleScreenParts out;
    // The size is read once and every position follows from it; the steps here do not lay the
    // screen out again if the canvas changes.
    const Vec2 size = scene.runtime().canvasSpace().Size();
    Builder B{{scene, inJapanese},
              canvas,
              battle,
              scene.FindBehaviour<GameDataController>(),
              size.x,
              size.y,
              out};
    BuildLayerAndView(B);
    BuildField(B);
    BuildTopBox(B);
    BuildShares(B);
    BuildGods(B);
    BuildLog(B);
    BuildCommands(B);
    // The effects also hang on the battle layer, so they are built before the layer number is
    // spread; nodes added later would miss it.
    BuildBattleEffects(scene, B.layer, B.view, battle.playerBC);
    PropagateLayer(*B.layer, kBattleLayer);

    // The dialogs are added to the canvas after the spreading, so they do not take the battle's
    // layer number, which would put them level with the screen they must cover.
    BuildDialogs(B);
    // Help and the way back to before the battle, from the top box's corner.
    BuildBattleOthers(scene, canvas, B.layer, {B.W / 2 - 64, B.top() - 22, 0}, inJapanese);
    return out;
}

}  // namespace talvenor::game
