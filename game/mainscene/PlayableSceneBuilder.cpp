/*
 * Builds the playable main scene: the world and its table view, the panels over it, the dialogs,
 * the battle screen and the fade. BuildPlayableMainScene makes one Builder and passes it through
 * the building steps, which create nodes, attach controllers and leave pointers in the Builder, in
 * the returned parts and in the main scene controller. Later steps read what earlier ones left, so
 * their order matters. Callbacks copy the pointers they need, because the Builder is gone once the
 * build returns. Layers and the stacking of dialogs are settled at the end, over the finished
 * tree.
 */
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battlescreen/BattleAnnouncementScreen.h"
#include "game/battlescreen/BattleOthersMsgBoxController.h"
#include "game/battlescreen/BattleScreenBuilder.h"
#include "game/gods/GodData.h"
#include "game/items/EnhanceMenuController.h"
#include "game/items/ProceedEnhanceMsgBoxController.h"
#include "game/mainscene/ChooseAndProceedBoxController.h"
#include "game/mainscene/ChooseBattleTypeMBController.h"
#include "game/mainscene/CommandButtonBackController.h"
#include "game/mainscene/CommandButtonsController.h"
#include "game/mainscene/CommandProgressBarController.h"
#include "game/mainscene/FixColonizeRegionButtonController.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodDeadMsgBoxController.h"
#include "game/mainscene/GodsListScrollController.h"
#include "game/mainscene/InformationScreens.h"
#include "game/mainscene/InitiateBattleButtonController.h"
#include "game/mainscene/MainCommandButtonsEnableDisable.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/NewGodAppearanceMsgBoxController.h"
#include "game/mainscene/OthersBoxController.h"
#include "game/mainscene/SearchResultController.h"
#include "game/mainscene/StopPassingButtonWindowController.h"
#include "game/mainscene/TopBottomMessageWindowController.h"
#include "game/mainscene/TopBottomWindowController.h"
#include "game/mainscene/TopParameterBoxController.h"
#include "game/mainscene/TutorialsBuilder.h"
#include "game/network/InputDownloadInfoMsgBoxController.h"
#include "game/network/UploadGameDataMsgBoxController.h"
#include "game/persistence/AutoSaveRestorer.h"
#include "game/persistence/SaveLoadMsgBoxController.h"
#include "game/ui/BGMController.h"
#include "game/ui/Blinkers.h"
#include "game/ui/ChangeBGMBoxController.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/Fader.h"
#include "game/ui/ForceMove.h"
#include "game/ui/HowToPlayController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/MessageBoxesController.h"
#include "game/ui/NodeParts.h"
#include "game/ui/SafeAreaBoundAdjuster.h"
#include "game/ui/SoundEffectsController.h"
#include "game/ui/TouchDetector.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Button;
using engine::Color;
using engine::Node;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

using palette::kInk;
using palette::kMuted;
using palette::kPanel;
using palette::kPanelDark;
using palette::kPanelText;

// Where a sliding panel waits while hidden: below the bottom of any canvas.
constexpr float kHiddenY = -3000;

// What the panels of the scene share while it is built: the node helpers, the parts made so far
// and the places the panels line up on.
struct Builder : node_parts::PartsBuilder {
    // Positions on the canvas count from its centre: x runs from -W/2 to W/2 and y from -H/2 to
    // H/2, with y growing upwards.
    Node* canvas;
    float W, H;
    // Refers to the result being built in BuildPlayableMainScene, so a part stored by one step can
    // be read by the next. A callback must not keep this reference or the Builder itself, since
    // both end with the build.
    PlayableSceneParts& out;
    // gdc and msc are null until BuildWorldAndCommandFlow sets them, and launch until
    // BuildLaunchButton does. The steps that follow use them without a check.
    GameDataController* gdc = nullptr;
    MainSceneController* msc = nullptr;
    InitiateBattleButtonController* launch = nullptr;

    float top() const { return H / 2; }
    float bottom() const { return -H / 2; }
    // The height of the command bar and of the buttons that take its place.
    float barY() const { return bottom() + 72; }

    // Makes a node without a picture that serves as a place: the show and hide positions of the
    // sliding parts, the corners of the canvas, or the holder under which a portrait is created
    // later.
    Node* Mark(Node* parent, const std::string& name, Vec3 pos) {
        Node* n = s.CreateNode(name, parent);
        n->localPosition = pos;
        return n;
    }
    // A thumb-sized button on the skin's button picture with a centred label.
    Button* TextButton(Node* parent, const std::string& name, const std::string& label, Vec3 pos,
                       Vec2 size, std::function<void()> onClick, float font = 26) {
        // The label is a child of the button's node, so it moves, hides and takes its layer
        // together with the button.
        Button* button = node_parts::PaperButton(s, parent, name, pos, size);
        button->onClick = std::move(onClick);
        Ink(button, Text(button->node(), "Label", label, {0, 0, 0}, font, kInk,
                         engine::TextAlign::Center, true));
        return button;
    }
    // The skin's button pictures are light paper and, disabled, dark: the label follows.
    void Ink(Button* button, Node* label) {
        auto* ink = s.AddBehaviour<ButtonLabelInk>(button->node());
        ink->button = button;
        ink->label = label;
    }
    // A dialog whose OK and cancel buttons already do something.
    MessageBoxController* Dialog(const std::string& name, MessageBoxLook look,
                                 std::function<void()> onOK, std::function<void()> onCancel = {}) {
        // Either callback may be empty. Where the action needs the dialog's own pointer, which
        // does not exist before this call, the caller passes none and sets onClick on the finished
        // button.
        MessageBoxController* mb =
            MakeMessageBox(s, canvas, name, look, std::move(onOK), std::move(onCancel));
        // A dialog without the toggle skips this. The label starts 32 to the right of the toggle's
        // centre and is left-aligned, so its length in either language does not shift its start.
        if (mb->toggleEnhanceCommandSpeed) {
            Node* t = mb->toggleEnhanceCommandSpeed->node();
            Text(t, "Label",
                 L(FixedText("mainscene.useAStoneToHurry").ja,
                   FixedText("mainscene.useAStoneToHurry").en),
                 {32, 0, 0}, 20, kInk, engine::TextAlign::Left);
        }
        return mb;
    }
    // Plays the cancel sound and closes the dialog `*mb` (set once the dialog exists).
    std::function<void()> CancelOf(MessageBoxController** mb) const {
        // Takes the address of the pointer because the callback is made before the dialog it
        // closes: the arguments of Dialog are evaluated before its result is stored. The pointer
        // is read at the tap, so it has to be a lasting member, such as one of msc or box, and not
        // a local variable. gdc is copied so that the callback does not hold the Builder.
        return [gdc = gdc, mb] {
            gdc->PlayCancelSound();
            (*mb)->Close();
        };
    }
};

// Layers are per node; a panel's parts draw in the panel's layer.
using node_parts::PropagateLayer;

// A null node or one with another kind of shape is ignored, so a dialog look without a given text
// does no harm here.
void SetText(Node* n, const std::string& str) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = str;
}

// The world, its table view, both battle controllers and the controller of the player's
// commands, before any panel.
void BuildWorldAndCommandFlow(Builder& B, const GameContent& content) {
    Scene& scene = B.s;
    PlayableSceneParts& out = B.out;
    // Comes first because what follows hangs on it: gdc goes into the Builder and into most
    // controllers below, and ctc is linked to the fix-region and launch buttons later.
    out.world = BuildWorld(scene, content);
    GameDataController* gdc = out.world.gdc;
    B.gdc = gdc;
    // Set early so that parts which ask gdc for the language agree with the labels, which are
    // chosen by B.ja.
    gdc->inJapanese = B.ja;
    // Kept in the parts because the command bar and the save dialogs are handed this controller in
    // later steps.
    out.dialogs = scene.AddBehaviour<MessageBoxesController>(scene.CreateNode("MessageBoxes"));
    scene.AddBehaviour<BGMController>(scene.CreateNode("BGM"));
    scene.AddBehaviour<SoundEffectsController>(scene.CreateNode("SoundEffects"));
    TableViewLayout layout;
    // Tells the table view how much of the screen the panels take. The 196 is the visible height
    // of BottomPanel in BuildBottomWindows, so the two numbers have to change together.
    layout.topPanelHeight = 170;
    layout.bottomPanelHeight = 196;
    out.view = BuildTableView(scene, out.world, B.ja, layout);
    out.battle = BuildBattleObjects(scene);
    // Calling a battle off goes back to the last automatic save, as the game-start dialog does.
    auto* restorer = scene.AddBehaviour<AutoSaveRestorer>(scene.CreateNode("AutoSaveRestorer"));
    restorer->gdc = gdc;
    out.battle.playerBC->gameStartMBC = restorer;

    auto* msc = scene.AddBehaviour<MainSceneController>(scene.CreateNode("MainSceneController"));
    B.msc = msc;
    out.msc = msc;
    msc->gdc = gdc;
    msc->chronologyTableCtr = out.world.ctc;
    msc->mBoxesCtr = out.dialogs;
    // The link runs both ways: msc works on the data through gdc, and gdc can reach the scene's
    // controller through this pointer.
    gdc->msc = msc;
}

// The player's god across the top: face, name and the ten numbers; a tap centres the table on
// the god.
void BuildTopBox(Builder& B) {
    const float W = B.W;
    const float boxH = 136;
    // The panel hangs from the top edge: its centre lies half its height, 68, below top(). It is a
    // direct child of the canvas because KeepPanelsInSafeArea finds it there by name.
    Node* topPanel =
        B.Rect(B.canvas, "topParameterBox", {0, B.top() - boxH / 2, 0}, {W, boxH}, kPanel, 0);
    topPanel->raycastTarget = true;
    topPanel->layer = 5;
    auto* topBox = B.s.AddBehaviour<TopParameterBoxController>(topPanel);
    B.out.topBox = topBox;
    auto* topButton = B.s.AddBehaviour<Button>(topPanel);
    // The resting colour repeats the panel's own, so adding the button does not change how the
    // panel looks until it is pressed.
    topButton->normalColor = kPanel;
    topButton->highlightColor = kPanelDark;
    topButton->onClick = [topBox] { topBox->MoveChronoTableToPlayerGod(); };
    // The frame is 112 wide, so a centre 62 from the left edge leaves a margin of 6. The back is
    // 100 wide and drawn over the frame, which leaves a rim of 6 on each side in the frame's
    // colour.
    const float faceX = -W / 2 + 62;
    topBox->frameObj = B.Rect(topPanel, "Frame", {faceX, 0, 0}, {112, 112}, {1, 1, 1, 1}, 1);
    B.Rect(topPanel, "FaceBack", {faceX, 0, 0}, {100, 100}, Color::FromRGBA8(242, 232, 213), 2);
    // The holder stays empty here; topBox gets it together with the face size, which matches the
    // 100 of the back.
    topBox->faceHolder = B.Mark(topPanel, "FaceHolder", {faceX, 0, 0});
    topBox->faceSize = 100;
    topBox->nameText = B.Text(topPanel, "Name", "", {faceX + 66, 46, 0}, 26, kPanelText,
                              engine::TextAlign::Left, true);
    // The order decides which caption stands over which number: labels[i] is placed above
    // numberTexts[i]. The list must have as many entries as kNumberCount, since the loop below
    // indexes it without a check, and it must follow the order in which the controller fills the
    // numbers.
    const BilingualText* labels[] = {&FixedText("mainscene.topBox.gold"),
                                     &FixedText("mainscene.topBox.stones"),
                                     &FixedText("mainscene.topBox.economy"),
                                     &FixedText("mainscene.topBox.region"),
                                     &FixedText("mainscene.topBox.heart"),
                                     &FixedText("mainscene.topBox.territorialOffense"),
                                     &FixedText("mainscene.topBox.chronicalOffense"),
                                     &FixedText("mainscene.topBox.intellect"),
                                     &FixedText("mainscene.topBox.speed"),
                                     &FixedText("mainscene.topBox.swords")};
    // Five columns share what is left between the name's left edge and a margin of 8 at the right.
    // On a canvas 540 wide faceX is -208, the cells start at -142, and each is (270 + 142 - 8) / 5
    // = 80.8 wide.
    const float cellW = (W / 2 - (faceX + 66) - 8) / 5;
    for (int i = 0; i < TopParameterBoxController::kNumberCount; ++i) {
        // The numbers fill two rows of five. For i = 7 the row is 1 and the column 2, so the cell
        // is centred 2.5 cell widths from the start, with the caption at y -28 and the value at
        // -50.
        const int row = i / 5, col = i % 5;
        const float x = faceX + 66 + cellW * (static_cast<float>(col) + 0.5f);
        const float y = row == 0 ? 14 : -38;
        B.Text(topPanel, fmt::format("Label{}", i), B.L(*labels[i]), {x, y + 10, 0}, 15, kMuted);
        topBox->numberTexts[static_cast<size_t>(i)] =
            B.Text(topPanel, fmt::format("Value{}", i), "0", {x, y - 12, 0}, 24, kPanelText,
                   engine::TextAlign::Center, true);
    }
    B.msc->topParameterBoxCtr = topBox;
}

// The bottom panel and the three windows that take turns over it: the message line, a
// command's progress and the rest window.
void BuildBottomWindows(Builder& B) {
    Scene& scene = B.s;
    const float W = B.W, bottom = B.bottom();
    MainSceneController* msc = B.msc;
    // The panel reaches a little past the picture's bottom edge: scaled to a screen that is not
    // 960 pixels tall, that edge falls inside a pixel row, which would show the table.
    constexpr float kBleed = 8;
    // The height grows by 8 while the centre drops by 4, so the top edge stays 196 above the
    // bottom and the whole addition falls below the canvas: the panel runs from bottom - 8 to
    // bottom + 196.
    Node* bottomPanel = B.Rect(B.canvas, "BottomPanel", {0, bottom + 98 - kBleed / 2, 0},
                               {W, 196 + kBleed}, kPanel, 0);
    bottomPanel->raycastTarget = true;
    bottomPanel->layer = 5;
    // At 46 high the line covers 147 to 193 above the bottom, just inside the panel's upper edge
    // and clear of the command icons, which end at 127.
    const float lineY = bottom + 170;

    // Starts at the hidden position, like the other sliding parts, so nothing flashes up before
    // its controller shows it.
    Node* msgLine = B.Rect(B.canvas, "MessageLine", {0, kHiddenY, 0}, {W, 46}, kPanelDark, 1);
    msgLine->layer = 6;
    auto* messageLine = scene.AddBehaviour<TopBottomMessageWindowController>(msgLine);
    messageLine->textObj = B.Text(msgLine, "Text", "", {0, 0, 0}, 24, kPanelText);
    messageLine->textBlinker = scene.AddBehaviour<TextBlinker>(messageLine->textObj);
    // The message stands still until blinking is switched on for it.
    messageLine->textBlinker->blinking = false;
    messageLine->showPosObj = B.Mark(B.canvas, "MessageLineShow", {0, lineY, 0});
    messageLine->hidePosObj = B.Mark(B.canvas, "MessageLineHide", {0, kHiddenY, 0});
    B.out.messageLine = messageLine;

    // Shown, it covers 35 to 185 above the bottom. That overlaps both the message line and the
    // command bar, which is why these windows may not be shown together.
    Node* progress = B.Rect(B.canvas, "ProgressWindow", {0, kHiddenY, 0}, {W, 150}, kPanel, 1);
    progress->layer = 6;
    auto* progressBar = scene.AddBehaviour<CommandProgressBarController>(progress);
    progressBar->textObj =
        B.Text(progress, "Text", "", {0, 34, 0}, 28, kPanelText, engine::TextAlign::Center, true);
    B.Image(progress, "BarBack", "ui/progress_back", {0, -22, 0}, {440, 34}, 2);
    // Same centre and size as the back, one order higher, so a full bar covers the back exactly.
    // The fill is what the controller gets to change.
    progressBar->barObj =
        B.Image(progress, "BarFill", "ui/progress_fill", {0, -22, 0}, {440, 34}, 3);
    progressBar->showPosObj = B.Mark(B.canvas, "ProgressShow", {0, bottom + 110, 0});
    progressBar->hidePosObj = B.Mark(B.canvas, "ProgressHide", {0, kHiddenY, 0});
    B.out.progressBar = progressBar;
    msc->commandProgressBarCtr = progressBar;

    // Shares size, place and layer with the progress window, so one has to be hidden before the
    // other is shown.
    Node* rest = B.Rect(B.canvas, "RestWindow", {0, kHiddenY, 0}, {W, 150}, kPanel, 1);
    rest->layer = 6;
    auto* restWindow = scene.AddBehaviour<StopPassingButtonWindowController>(rest);
    B.Text(rest, "Text",
           B.L(FixedText("mainscene.restingTimeIsPassing").ja,
               FixedText("mainscene.restingTimeIsPassing").en),
           {0, 40, 0}, 26, kPanelText);
    B.TextButton(rest, "stopRestButton",
                 B.L(FixedText("mainscene.stopResting").ja, FixedText("mainscene.stopResting").en),
                 {0, -26, 0}, {300, 76}, [msc] { msc->OnButtonStopResting(); });
    restWindow->showPosObj = B.Mark(B.canvas, "RestShow", {0, bottom + 110, 0});
    restWindow->hidePosObj = B.Mark(B.canvas, "RestHide", {0, kHiddenY, 0});
    B.out.restWindow = restWindow;

    // This node draws nothing. Its behaviour holds the three windows so that a single place
    // decides which of them is up.
    auto* bottomWindow =
        scene.AddBehaviour<TopBottomWindowController>(scene.CreateNode("BottomWindow"));
    bottomWindow->progressBarWindow = progressBar;
    bottomWindow->stopPassingWindow = restWindow;
    bottomWindow->messageWindow = messageLine;
    B.out.bottomWindow = bottomWindow;
    msc->topBottomMessageWindowCtr = messageLine;
}

// The command bar: eight round pictures with their names, wider than a phone screen, the arrows
// that slide it, and the veils over the commands that would be refused.
void BuildCommandBar(Builder& B) {
    Scene& scene = B.s;
    const float W = B.W, barY = B.barY();
    MainSceneController* msc = B.msc;
    // The texts are plain pointers into strings of the text catalog, so those strings have to stay
    // in place while the loop below reads them. The action is copied into the button and outlives
    // the table.
    struct Cmd {
        const char* name;
        const char* image;
        const char* jp;
        const char* en;
        std::function<void()> onClick;
    };
    // The position in this table is also the index into disabled[] further down. Moving or
    // inserting a command means adjusting the indices given to MainCommandButtonsEnableDisable and
    // the counts of 8.
    const Cmd cmds[] = {
        {"cmdDevelop", "ui/cmd_develop", FixedText("mainscene.command.develop").ja.c_str(),
         FixedText("mainscene.command.develop").en.c_str(), [msc] { msc->OnButtonDevelop(); }},
        {"cmdHeart", "ui/cmd_heart", FixedText("mainscene.topBox.heart").ja.c_str(),
         FixedText("mainscene.topBox.heart").en.c_str(), [msc] { msc->OnButtonIncreaseHeart(); }},
        {"cmdSearch", "ui/cmd_search", FixedText("mainscene.search").ja.c_str(),
         FixedText("mainscene.search").en.c_str(), [msc] { msc->OnButtonSearch(); }},
        {"cmdColonize", "ui/cmd_colonize", FixedText("mainscene.colonize").ja.c_str(),
         FixedText("mainscene.colonize").en.c_str(), [msc] { msc->OpenColonizeChooseBox(); }},
        {"cmdBattle", "ui/cmd_battle", FixedText("mainscene.battle").ja.c_str(),
         FixedText("mainscene.battle").en.c_str(), [msc] { msc->OnButtonBattle(); }},
        {"cmdRest", "ui/cmd_rest", FixedText("mainscene.rest").ja.c_str(),
         FixedText("mainscene.rest").en.c_str(), [msc] { msc->OnButtonRest(); }},
        {"cmdEnhance", "ui/cmd_enhance", FixedText("mainscene.enhance").ja.c_str(),
         FixedText("mainscene.enhance").en.c_str(), [msc] { msc->OnButtonEnhance(); }},
        {"cmdOthers", "ui/cmd_others", FixedText("mainscene.others").ja.c_str(),
         FixedText("mainscene.others").en.c_str(), [msc] { msc->OnButtonOthers(); }},
    };
    // Narrow enough that the page arrows at the screen's edges never cover an icon.
    const float slot = 98;
    // Eight slots of 98 and a margin of 6 at either end make 796, wider than a canvas of 540, so
    // the bar has to slide.
    const float barW = slot * 8 + 12;
    const float barLeft = -W / 2;
    // The icons, labels and end marks are children of this node, so moving it moves the whole bar.
    Node* bar = B.Mark(B.canvas, "CommandBar", {0, kHiddenY, 0});
    bar->layer = 7;
    auto* commandButtons = scene.AddBehaviour<CommandButtonsController>(bar);
    Node* disabled[8] = {};
    for (int i = 0; i < 8; ++i) {
        // Centres each icon in its slot. The first stands at barLeft + 55 and covers 12 to 98, the
        // last at barLeft + 741 and ends at 784, which leaves 12 on both sides of the bar's 796.
        const float x = barLeft + 6 + slot * (static_cast<float>(i) + 0.5f);
        Node* n = B.Image(bar, cmds[i].name, cmds[i].image, {x, 12, 0}, {86, 86}, 2);
        auto* b = scene.AddBehaviour<Button>(n);
        b->highlightColor = {0.8f, 0.8f, 0.8f, 1};
        b->onClick = cmds[i].onClick;
        B.Text(n, "Label", B.L(cmds[i].jp, cmds[i].en), {0, -56, 0}, 21, kPanelText,
               engine::TextAlign::Center, true);
        // Grey veil over a command that would be refused; the tap still goes through to explain.
        Node* veil = B.Rect(n, "Disabled", {0, 0, 0}, {86, 86}, {0.2f, 0.16f, 0.12f, 0.55f}, 3);
        // Veils start hidden, so a command looks available until the enable controller marks it
        // otherwise.
        veil->SetActive(false);
        disabled[i] = veil;
    }
    // The two end marks belong to the bar and travel with it, while the corner marks below belong
    // to the canvas and stay put. Comparing them shows whether an end of the bar is on the screen.
    commandButtons->leftPartObj = B.Mark(bar, "LeftEnd", {barLeft, 0, 0});
    commandButtons->rightPartObj = B.Mark(bar, "RightEnd", {barLeft + barW, 0, 0});
    commandButtons->bottomLeftCornerObj =
        B.Mark(B.canvas, "BottomLeftCorner", {-W / 2, B.bottom(), 0});
    commandButtons->topRightCornerObj = B.Mark(B.canvas, "TopRightCorner", {W / 2, B.top(), 0});
    commandButtons->showPosObj = B.Mark(B.canvas, "CommandBarShow", {0, barY, 0});
    commandButtons->hidePosObj = B.Mark(B.canvas, "CommandBarHide", {0, kHiddenY, 0});
    // Taken from the parts, so BuildBottomWindows has to run before this step.
    commandButtons->topBottomMsgWindowCtr = B.out.messageLine;
    commandButtons->mBoxesCtr = B.out.dialogs;
    auto arrow = [&](const char* name, const char* image, float x, std::function<void()> onClick) {
        // The arrows are children of the canvas and not of the bar, so they keep their place while
        // the bar slides under them. Layer 8 puts them over the bar's 7.
        Node* n = B.Image(B.canvas, name, image, {x, barY + 12, 0}, {44, 86}, 8);
        n->layer = 8;
        auto* b = scene.AddBehaviour<Button>(n);
        b->highlightColor = {0.8f, 0.8f, 0.8f, 1};
        b->onClick = std::move(onClick);
        return n;
    };
    commandButtons->arrowLeftObj = arrow("cmdArrowLeft", "icon/arrow_left", -W / 2 + 22,
                                         [commandButtons] { commandButtons->OnButtonArrowLeft(); });
    commandButtons->arrowRightObj =
        arrow("cmdArrowRight", "icon/arrow_right", W / 2 - 22,
              [commandButtons] { commandButtons->OnButtonArrowRight(); });
    B.out.commandButtons = commandButtons;
    msc->commandButtonsCtr = commandButtons;

    auto* enable = scene.AddBehaviour<MainCommandButtonsEnableDisable>(
        scene.CreateNode("CommandEnableDisable"));
    // The indices follow cmds[]: 0 develop, 1 heart, 3 colonize, 4 battle, 6 enhance. The veils of
    // search, rest and others are not handed on, so those commands keep their normal look.
    enable->developDisabledObj = disabled[0];
    enable->heartDisabledObj = disabled[1];
    enable->colonizeDisabledObj = disabled[3];
    enable->battleDisabledObj = disabled[4];
    enable->enhanceDisabledObj = disabled[6];
    B.out.enableDisable = enable;
    msc->mainCommandButtonsEnableDisable = enable;
}

// A phone's notch and system bars cover strips of the screen: the player's box keeps below the
// top one, and what stands along the bottom (the panel, the bar and the buttons that take its
// place, the windows over it) keeps above the bottom one. The sliding parts follow their
// show positions, so those are what moves.
void KeepPanelsInSafeArea(Builder& B) {
    // Each name must match a direct child of the canvas made by an earlier step; a renamed node
    // has to be renamed here too. The arrows are listed themselves because they have no show
    // position.
    const std::pair<const char*, BOUNDARY_TYPE> moved[] = {
        {"topParameterBox", BOUNDARY_TYPE::TOP},   {"BottomPanel", BOUNDARY_TYPE::BOTTOM},
        {"CommandBarShow", BOUNDARY_TYPE::BOTTOM}, {"cmdArrowLeft", BOUNDARY_TYPE::BOTTOM},
        {"cmdArrowRight", BOUNDARY_TYPE::BOTTOM},  {"MessageLineShow", BOUNDARY_TYPE::BOTTOM},
        {"ProgressShow", BOUNDARY_TYPE::BOTTOM},   {"RestShow", BOUNDARY_TYPE::BOTTOM},
        {"BackShow", BOUNDARY_TYPE::BOTTOM},       {"FixShow", BOUNDARY_TYPE::BOTTOM},
        {"LaunchShow", BOUNDARY_TYPE::BOTTOM},
    };
    for (const auto& [name, side] : moved) {
        // One adjuster per part, each on a node of its own, so that every part is moved by its own
        // side's margin.
        auto* adjuster = B.s.AddBehaviour<SafeAreaBoundAdjuster>(
            B.s.CreateNode(std::string("SafeArea:") + name));
        adjuster->boudaryType = side;
        adjuster->panel = B.canvas->FindChild(name);
    }
}

// Back and fix-region buttons share the bar's place while the player picks on the table.
void BuildBackButton(Builder& B) {
    Scene& scene = B.s;
    const float W = B.W;
    MainSceneController* msc = B.msc;
    // 200 wide and centred 120 from the left, it keeps 20 from the edge. On a canvas 540 wide it
    // ends at x -50, and the fix and launch buttons begin at -14, so it fits beside either of
    // them.
    Node* back = B.Image(B.canvas, "backButton", "ui/button_normal", {-W / 2 + 120, kHiddenY, 0},
                         {200, 84}, 4);
    back->layer = 7;
    auto* backCtr = scene.AddBehaviour<CommandButtonBackController>(back);
    auto* backB = scene.AddBehaviour<Button>(back);
    backB->highlightImage = "ui/button_highlight";
    backB->normalImage = "ui/button_normal";
    backB->onClick = [msc] { msc->OnButtonBackToCommands(); };
    B.Ink(backB,
          B.Text(back, "Label", B.L(FixedText("mainscene.back").ja, FixedText("mainscene.back").en),
                 {0, 0, 0}, 28, kInk, engine::TextAlign::Center, true));
    // The show and hide positions share their x, so the button slides straight up and down.
    backCtr->showPosObj = B.Mark(B.canvas, "BackShow", {-W / 2 + 120, B.barY(), 0});
    backCtr->hidePosObj = B.Mark(B.canvas, "BackHide", {-W / 2 + 120, kHiddenY, 0});
    B.out.backButton = backCtr;
    msc->backButtonCtr = backCtr;
}

void BuildFixRegionButton(Builder& B) {
    Scene& scene = B.s;
    const float W = B.W;
    MainSceneController* msc = B.msc;
    // 268 wide and centred 150 from the right edge, which leaves a margin of 16. The launch button
    // uses the same place and size, so only one of the two can be up at a time.
    Node* fix = B.Image(B.canvas, "fixRegionButton", "ui/button_normal", {W / 2 - 150, kHiddenY, 0},
                        {268, 84}, 4);
    fix->layer = 7;
    auto* fixCtr = scene.AddBehaviour<FixColonizeRegionButtonController>(fix);
    auto* fixB = scene.AddBehaviour<Button>(fix);
    fixB->normalImage = "ui/button_normal";
    fixB->highlightImage = "ui/button_highlight";
    fixB->disabledImage = "ui/button_disabled";
    fixB->onClick = [msc] { msc->OpenColonizeBox(); };
    Node* fixText =
        B.Text(fix, "Label",
               B.L(FixedText("mainscene.colonizeHere").ja, FixedText("mainscene.colonizeHere").en),
               {0, 0, 0}, 26, kInk, engine::TextAlign::Center, true);
    B.Ink(fixB, fixText);
    // Blinks the label alone; the button picture stays steady.
    fixCtr->textBlinker = scene.AddBehaviour<TextBlinker>(fixText);
    // As large as the button and one order above its picture, so it dims the whole button when it
    // is switched on.
    fixCtr->disableObj =
        B.Rect(fix, "Disabled", {0, 0, 0}, {268, 84}, {0.2f, 0.16f, 0.12f, 0.5f}, 5);
    // Marks the upper edge: the button is 84 high, so 42 above its centre. Being a child, the mark
    // follows the button as it slides.
    fixCtr->topPartObj = B.Mark(fix, "TopPart", {0, 42, 0});
    fixCtr->showPosObj = B.Mark(B.canvas, "FixShow", {W / 2 - 150, B.barY(), 0});
    fixCtr->hidePosObj = B.Mark(B.canvas, "FixHide", {W / 2 - 150, kHiddenY, 0});
    // Reuses the corner marks of the command bar, so BuildCommandBar has to run before this step
    // and before BuildLaunchButton.
    fixCtr->bottomLeftCornerObj = B.out.commandButtons->bottomLeftCornerObj;
    fixCtr->topRightCornerObj = B.out.commandButtons->topRightCornerObj;
    fixCtr->expandableORC = B.out.world.ctc->orcExpandable;
    B.out.fixRegionButton = fixCtr;
    msc->fixColonizeRegionButtonCtr = fixCtr;
    // The table controller gets the button as well as msc, since both have to reach it while a
    // region is being picked.
    B.out.world.ctc->fixColonizeRegionButtonCtr = fixCtr;
}

// The launch button of a chosen battle takes the same place once the field blinks.
void BuildLaunchButton(Builder& B) {
    Scene& scene = B.s;
    const float W = B.W;
    MainSceneController* msc = B.msc;
    Node* launch = B.Image(B.canvas, "initiateBattleButton", "ui/button_normal",
                           {W / 2 - 150, kHiddenY, 0}, {268, 84}, 4);
    launch->layer = 7;
    auto* launchCtr = scene.AddBehaviour<InitiateBattleButtonController>(launch);
    auto* launchB = scene.AddBehaviour<Button>(launch);
    launchB->normalImage = "ui/button_normal";
    launchB->highlightImage = "ui/button_highlight";
    launchB->onClick = [launchCtr] { launchCtr->OnButtonStart(); };
    // Left empty because the wording depends on the kind of battle; onBattleTypeChosen sets it
    // before the button is shown.
    launchCtr->buttonText =
        B.Text(launch, "Label", "", {0, 0, 0}, 22, kInk, engine::TextAlign::Center, true);
    B.Ink(launchB, launchCtr->buttonText);
    launchCtr->topPartObj = B.Mark(launch, "TopPart", {0, 42, 0});
    launchCtr->showPosObj = B.Mark(B.canvas, "LaunchShow", {W / 2 - 150, B.barY(), 0});
    launchCtr->hidePosObj = B.Mark(B.canvas, "LaunchHide", {W / 2 - 150, kHiddenY, 0});
    launchCtr->bottomLeftCornerObj = B.out.commandButtons->bottomLeftCornerObj;
    launchCtr->playerBC = B.out.battle.playerBC;
    // Needs the back button to exist, which is why BuildBackButton comes earlier.
    launchCtr->backButtonCtr = B.out.backButton;
    // Kept in the Builder for BuildInformationScreensOver, whose battle choice sets up and shows
    // this button.
    B.launch = launchCtr;
    msc->initiateBattleButtonCtr = launchCtr;
    B.out.world.ctc->initiateBattleButtonCtr = launchCtr;
}

// The dialogs' looks: a notice, a confirmation, and a confirmation of a timed command.
MessageBoxLook PlainLook() {
    return {};
}
MessageBoxLook ConfirmLook() {
    MessageBoxLook confirm;
    confirm.cancelButton = true;
    confirm.size = {470, 320};
    confirm.okJPN = FixedText("mainscene.proceed").ja;
    confirm.okENG = FixedText("mainscene.proceed").en;
    return confirm;
}
MessageBoxLook TimedLook() {
    // Starts from the confirmation and adds 40 to its height, which makes room for the row with
    // the speed toggle.
    MessageBoxLook timed = ConfirmLook();
    timed.speedToggle = true;
    timed.size = {470, 360};
    return timed;
}

// The notice and the confirmations of the commands, and what a search found.
void BuildCommandDialogs(Builder& B) {
    MainSceneController* msc = B.msc;
    const MessageBoxLook plain = PlainLook();
    const MessageBoxLook timed = TimedLook();

    MessageBoxController* mbNormal = B.Dialog("mbNormal", plain, {});
    // Set after the dialog is made because the action needs its pointer. A notice closes without
    // the cancel sound.
    mbNormal->OkButton()->onClick = [mbNormal] { mbNormal->Close(); };
    msc->mbNormal = mbNormal;

    // The address of the member goes into CancelOf while the member is still unset, and this
    // assignment fills it before anyone can tap. The heart and search dialogs below work the same
    // way.
    msc->mbDevelopOK = B.Dialog(
        "mbDevelop", timed, [msc] { msc->OnDevelopOK(); }, B.CancelOf(&msc->mbDevelopOK));
    msc->mbHeartIncreaseOK = B.Dialog(
        "mbHeart", timed, [msc] { msc->OnIncreaseHeartOK(); }, B.CancelOf(&msc->mbHeartIncreaseOK));
    msc->mbSearch = B.Dialog(
        "mbSearch", timed, [msc] { msc->OnSearchOK(); }, B.CancelOf(&msc->mbSearch));
    msc->mbSearch->setTitleText(FixedText("mainscene.search2").ja,
                                FixedText("mainscene.search2").en);
    SetText(msc->mbSearch->titleText,
            B.L(FixedText("mainscene.search2").ja, FixedText("mainscene.search2").en));
    SetText(msc->mbSearch->messageText, B.L(FixedText("mainscene.searchForSwordsBooksGold").ja,
                                            FixedText("mainscene.searchForSwordsBooksGold").en));
    // Cancelling goes through msc and not through CancelOf, because a colonization is confirmed
    // after a region was picked on the table and more than the dialog may have to be taken back.
    msc->mbColonize = B.Dialog(
        "mbColonize", timed, [msc] { msc->OnColonizeOK(); }, [msc] { msc->OnColonizeCancel(); });
    SetText(msc->mbColonize->titleText,
            B.L(FixedText("mainscene.colonize2").ja, FixedText("mainscene.colonize2").en));
    // Raises the message of the four timed dialogs so that it stays clear of the toggle beneath
    // it.
    for (MessageBoxController* mb :
         {msc->mbDevelopOK, msc->mbHeartIncreaseOK, msc->mbSearch, msc->mbColonize})
        mb->messageText->localPosition.y = 44;

    MessageBoxLook result = plain;
    result.size = {460, 380};
    MessageBoxController* mbResult =
        B.Dialog("mbSearchResult", result, [msc] { msc->OnSearchResultClosed(); });
    // The found item's picture covers 22 to 118 above the centre, so the text moves below it.
    mbResult->messageText->localPosition.y = -34;
    auto* searchResult = B.s.AddBehaviour<SearchResultController>(mbResult->node());
    // The three pictures share one place, and the controller is expected to show the one that
    // matches the find.
    searchResult->goldObj =
        B.Image(mbResult->msgBoxObj, "FoundGold", "icon/gold", {0, 70, 0}, {96, 96}, 5);
    searchResult->swordObj =
        B.Image(mbResult->msgBoxObj, "FoundSword", "icon/sword", {0, 70, 0}, {96, 96}, 5);
    searchResult->stoneObj =
        B.Image(mbResult->msgBoxObj, "FoundStone", "icon/enh_stone", {0, 70, 0}, {96, 96}, 5);
    // Without this, the three pictures would lie on top of each other until the first result is
    // set.
    searchResult->HideAllImages();
    msc->mbSearchResult = mbResult;
    msc->searchResultCtr = searchResult;
    B.out.searchResult = searchResult;
}

// One of the three gold-amount boxes: S, M and L amounts and the way on.
ChooseAndProceedBoxController* BuildAmountBox(Builder& B, const std::string& name,
                                              const std::string& tj, const std::string& te,
                                              bool colonize, std::function<void()> proceed) {
    GameDataController* gdc = B.gdc;
    MessageBoxLook look = ConfirmLook();
    look.size = {480, 380};
    look.okJPN = FixedText("mainscene.ok").ja;
    look.okENG = FixedText("mainscene.ok").en;
    ChooseAndProceedBoxController* box = nullptr;
    // Made without actions, because both need the box controller, which can be added only once the
    // dialog's node exists. They are set just below.
    MessageBoxController* mb = B.Dialog(name, look, {}, {});
    box = B.s.AddBehaviour<ChooseAndProceedBoxController>(mb->node());
    // The flag marks the colonize box for its controller; here it also selects the wording of the
    // message.
    box->chooseColonizeBox = colonize;
    box->msgBoxCtr = mb;
    box->onProceed = std::move(proceed);
    box->okButton = mb->OkButton();
    // OK goes to the controller, which knows the chosen amount, and the controller calls onProceed
    // from there.
    box->okButton->onClick = [box] { box->OnButtonOK(); };
    mb->CancelButton()->onClick = [box, gdc] {
        gdc->PlayCancelSound();
        box->Close();
    };
    SetText(mb->titleText, B.L(tj, te));
    SetText(mb->messageText, colonize ? B.L(FixedText("mainscene.chooseTheGoldToUse").ja,
                                            FixedText("mainscene.chooseTheGoldToUse").en)
                                      : B.L(FixedText("mainscene.chooseTheGoldToUse2").ja,
                                            FixedText("mainscene.chooseTheGoldToUse2").en));
    mb->messageText->localPosition.y = 86;
    const char* suffix[] = {"S", "M", "L"};
    // Read from the controller, so the labels show the same amounts that its buttons stand for.
    const int amounts[] = {box->amountS, box->amountM, box->amountL};
    // Addresses of the three members, so that the loop can store each new button in the right one.
    // The arrays suffix, amounts and slots must keep the same S, M, L order.
    Button** slots[] = {&box->buttonS, &box->buttonM, &box->buttonL};
    for (int i = 0; i < 3; ++i) {
        // Centres at -148, 0 and 148 with a width of 136 leave gaps of 12. The row runs from -216
        // to 216, inside the 480 of the dialog.
        Button* b =
            B.TextButton(mb->msgBoxObj, name + suffix[i], fmt::format("{}", amounts[i]),
                         {-148.f + 148.f * static_cast<float>(i), -8, 0}, {136, 96}, {}, 30);
        // Moves the number to the right to make room for the coin, which covers -58 to -22 on the
        // button.
        b->node()->FindChild("Label")->localPosition.x = 16;
        B.Image(b->node(), "Gold", "icon/gold", {-40, 0, 0}, {36, 36}, 7);
        *slots[i] = b;
    }
    box->buttonS->onClick = [box] { box->OnButtonS(); };
    box->buttonM->onClick = [box] { box->OnButtonM(); };
    box->buttonL->onClick = [box] { box->OnButtonL(); };
    return box;
}

void BuildAmountBoxes(Builder& B) {
    MainSceneController* msc = B.msc;
    // The last two arguments set the boxes apart: whether it is the colonize box, and which step
    // of msc follows the choice.
    msc->chooseBoxDevelop =
        BuildAmountBox(B, "chooseBoxDevelop", FixedText("mainscene.amountBox.develop").ja,
                       FixedText("mainscene.amountBox.develop").en, false,
                       [msc] { msc->OnButtonDevelopProceed(); });
    msc->chooseBoxIncreaseHeart =
        BuildAmountBox(B, "chooseBoxHeart", FixedText("mainscene.amountBox.heart").ja,
                       FixedText("mainscene.amountBox.heart").en, false,
                       [msc] { msc->OnButtonIncreaseHeartProceed(); });
    msc->chooseBoxColonize =
        BuildAmountBox(B, "chooseBoxColonize", FixedText("mainscene.amountBox.colonize").ja,
                       FixedText("mainscene.amountBox.colonize").en, true,
                       [msc] { msc->ColonizeProceedChooseRegion(); });
    B.out.chooseBoxDevelop = msc->chooseBoxDevelop;
    B.out.chooseBoxIncreaseHeart = msc->chooseBoxIncreaseHeart;
    B.out.chooseBoxColonize = msc->chooseBoxColonize;
}

// A menu closed by its one button, with the cancel sound.
MessageBoxController* BuildMenu(Builder& B, const std::string& name, MessageBoxLook look) {
    // Replaces whatever OK texts the caller's look carried, so a menu reads the same wherever it
    // is built.
    look.okJPN = FixedText("mainscene.close").ja;
    look.okENG = FixedText("mainscene.close").en;
    MessageBoxController* menu = B.Dialog(name, look, {});
    // The menu's one button dismisses it, so it plays the cancel sound, although it is the
    // dialog's OK button.
    menu->OkButton()->onClick = [menu, gdc = B.gdc] {
        gdc->PlayCancelSound();
        menu->Close();
    };
    return menu;
}

// The others menu: difficulty and played time, music, credits, the web pages and support mail,
// New Game Plus or deleting this god's game, the god list, the player's god, data and the way
// back to the title. Its controller shows the buttons that apply and closes up the rest.
void BuildOthersMenu(Builder& B) {
    MainSceneController* msc = B.msc;
    GameDataController* gdc = B.gdc;
    MessageBoxLook look = PlainLook();
    // Tall enough for the title, two lines of text and seven rows of buttons, the case where no
    // entry is hidden.
    look.size = {500, 860};
    MessageBoxController* others = BuildMenu(B, "othersBox", look);
    SetText(others->titleText, FixedText("mainscene.others.title").In(B.ja));
    SetText(others->messageText, "");
    // With a height of 860 the title stands at y 390. The level and the played time follow at 334
    // and 302, and the first row of buttons at 236.
    others->titleText->localPosition.y = look.size.y / 2 - 40;
    auto* box = B.s.AddBehaviour<OthersBoxController>(others->node());
    box->gdc = gdc;
    box->msc = msc;
    box->mbc = others;
    box->levelText = B.Text(others->msgBoxObj, "othersLevel", "", {0, 334, 0}, 22, kInk);
    box->playedTimeText = B.Text(others->msgBoxObj, "othersPlayedTime", "", {0, 302, 0}, 22, kInk);
    using E = OthersBoxController::Entry;
    // Holds a member function and not a bound action, so the static table below carries no pointer
    // to one particular scene. The box is bound when the button is made.
    struct Item {
        E entry;
        const char* name;
        const char* text;
        void (OthersBoxController::*onClick)();
    };
    static const Item items[] = {
        {E::ChangeBGM, "othersMusic", "mainscene.others.music",
         &OthersBoxController::OnButtonChangeBGM},
        {E::Credit, "othersCredits", "mainscene.others.credits",
         &OthersBoxController::OnButtonCredit},
        {E::HowToPlay, "othersHowToPlay", "mainscene.others.howToPlay",
         &OthersBoxController::OnButtonHowToPlay},
        {E::Review, "othersReview", "mainscene.others.review",
         &OthersBoxController::OnButtonReview},
        {E::OfficialSite, "othersSite", "mainscene.others.officialSite",
         &OthersBoxController::OnButtonViewOfficialSite},
        {E::PrivacyPolicy, "othersPrivacy", "mainscene.others.privacyPolicy",
         &OthersBoxController::OnButtonPrivacyPolicy},
        {E::OfficialTwitter, "othersSocial", "mainscene.others.social",
         &OthersBoxController::OnButtonOfficialTwitter},
        {E::SendEmail, "othersMail", "mainscene.others.mail",
         &OthersBoxController::OnButtonSendEmail},
        {E::NewGamePlus, "othersNewGamePlus", "mainscene.others.newGamePlus",
         &OthersBoxController::OnButtonNewGamePlus},
        {E::DeleteData, "othersDelete", "mainscene.others.deleteData",
         &OthersBoxController::OnButtonDeleteData},
    };
    // A long label gets smaller rather than run over its button's edge.
    auto labelSize = [](const std::string& label) {
        // Counts the label's width in ems without measuring the font: a character of three or four
        // bytes counts as 1, a shorter one as 0.56.
        float ems = 0;
        for (size_t i = 0; i < label.size();) {
            // Read as unsigned, since a plain char may be negative for bytes above 0x7F and would
            // pass every comparison below as a one-byte character.
            const auto c = static_cast<unsigned char>(label[i]);
            // The lead byte of a UTF-8 character gives its length, and the step by len skips the
            // bytes that follow. The text has to be valid UTF-8 for the count to be right.
            const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            ems += len >= 3 ? 1.0f : 0.56f;
            i += len;
        }
        // Fits the label into 196 of the button's 228. Ten Japanese characters give 19.6, twenty
        // Latin letters are 11.2 ems and give 17.5, and anything up to about 8.9 ems keeps the
        // full 22. The lower bound of 1 avoids dividing by zero for an empty label.
        return std::min(22.0f, 196.0f / std::max(ems, 1.0f));
    };
    for (const Item& item : items) {
        // Copied out of the table so that the callback captures the function pointer and not the
        // loop's reference.
        const auto handler = item.onClick;
        const std::string& label = FixedText(item.text).In(B.ja);
        box->buttons[static_cast<size_t>(item.entry)] = B.TextButton(
            others->msgBoxObj, item.name, label, {0, 0, 0}, {228, 64},
            [box, handler] { (box->*handler)(); }, labelSize(label));
    }
    struct MenuItem {
        E entry;
        const char* name;
        const char* text;
        std::function<void()> onClick;
    };
    // Not static, unlike the table above: these actions capture this scene's msc, and a static
    // table would keep the pointer of the first scene built.
    const MenuItem menu[] = {
        {E::GodsList, "othersGodsList", "mainscene.others.godsList",
         [msc] { msc->OnButtonViewGodsList(); }},
        {E::MyGod, "othersMyGod", "mainscene.others.myGod", [msc] { msc->OpenPlayerGodDataBox(); }},
        {E::Data, "othersData", "mainscene.others.data", [msc] { msc->OnButtonData(); }},
        {E::BackToTitle, "othersTitle", "mainscene.others.backToTitle",
         [msc] { msc->OnButtonBackToTitle(); }},
    };
    // The buttons are made at the origin; InitializeButtons moves the shown ones to their slots at
    // every Open. The slots filled below number as many as the entries, so none runs short. Slot
    // 5, for example, is in the right column of the third row: x 118, y 236 - 74 * 2 = 88.
    for (const MenuItem& item : menu)
        box->buttons[static_cast<size_t>(item.entry)] =
            B.TextButton(others->msgBoxObj, item.name, FixedText(item.text).In(B.ja), {0, 0, 0},
                         {228, 64}, item.onClick, 22);
    // Two columns, filled row by row.
    for (int i = 0; i < OthersBoxController::kEntryCount; ++i)
        box->slots.push_back(
            {i % 2 == 0 ? -118.f : 118.f, 236 - 74.f * static_cast<float>(i / 2), 0});

    box->changeBGMBox = MakeChangeBGMBox(B.s, B.canvas, B.ja);

    MessageBoxLook creditLook = PlainLook();
    creditLook.size = {500, 800};
    box->creditBox = B.Dialog("othersCredit", creditLook, {});
    // Leaving the credits counts as going back, so OK gets the cancel action. The pointer is
    // already set here, but it is still passed by address, as CancelOf expects.
    box->creditBox->OkButton()->onClick = B.CancelOf(&box->creditBox);
    SetText(box->creditBox->titleText, FixedText("mainscene.others.credits.title").In(B.ja));
    SetText(box->creditBox->messageText, FixedText("mainscene.others.credits.text").In(B.ja));
    // Smaller type and a raised text, because the credits are far longer than an ordinary message.
    if (auto* t = box->creditBox->messageText->ShapeAs<engine::TextShape>()) t->fontSize = 17;
    box->creditBox->messageText->localPosition.y = 20;

    MessageBoxLook confirm = ConfirmLook();
    confirm.size = {480, 360};
    confirm.okJPN = FixedText("mainscene.others.delete.ok").ja;
    confirm.okENG = FixedText("mainscene.others.delete.ok").en;
    box->deleteDataMsgBox = B.Dialog(
        "mbDeleteData", confirm,
        [box, others] {
            // Both dialogs are closed before the deletion starts, so neither stays open and
            // tappable during the fade and the wait that follow.
            box->deleteDataMsgBox->Close();
            others->Close();
            box->ProceedDeleteData();
        },
        B.CancelOf(&box->deleteDataMsgBox));
    SetText(box->deleteDataMsgBox->titleText, FixedText("mainscene.others.delete.title").In(B.ja));
    // Two views of one menu: othersBoxCtr is the dialog itself, othersBox the controller that lays
    // out its buttons.
    msc->othersBoxCtr = others;
    msc->othersBox = box;
    B.out.othersBox = box;
    // Having this set is what makes the menu offer New Game Plus for a cleared god in place of
    // deleting the game.
    box->openNewGamePlus = [msc] { msc->OnButtonNewGamePlus(); };
}

// The New Game Plus question of the others box, over every dialog of the scene.
void BuildNewGamePlusConfirmation(Builder& B) {
    // Above the panels, whose layers go up to 8, and below the fader's 50, so a fade still covers
    // the question.
    constexpr int kLayer = 14;
    ConfirmNewGamePlusMsgBoxController* confirm = BuildConfirmNewGamePlus(B.s, B.canvas, kLayer);
    confirm->gdc = B.gdc;
    // Copied here and not looked up later, so BuildFader has to run first or the dialog would get
    // a null fader.
    confirm->fader = B.out.fader;
    B.msc->confirmNewGamePlusCtr = confirm;
    B.out.confirmNewGamePlus = confirm;
}

// The data menu: save and load, and the upload and download of every save.
void BuildDataMenu(Builder& B, NetworkDialogs& network) {
    // The network dialogs made in this step are given msc->mbNormal, so BuildCommandDialogs must
    // come before it.
    MainSceneController* msc = B.msc;
    MessageBoxLook look = PlainLook();
    look.size = {520, 330};
    MessageBoxController* mbData = BuildMenu(B, "mbData", look);
    SetText(mbData->titleText, B.L(FixedText("mainscene.data").ja, FixedText("mainscene.data").en));
    SetText(mbData->messageText, "");
    B.TextButton(mbData->msgBoxObj, "dataSave",
                 B.L(FixedText("mainscene.save").ja, FixedText("mainscene.save").en), {-118, 56, 0},
                 {226, 68}, [msc] { msc->OnButtonSave(); });
    B.TextButton(mbData->msgBoxObj, "dataLoad",
                 B.L(FixedText("mainscene.load").ja, FixedText("mainscene.load").en),
                 {-118, -20, 0}, {226, 68}, [msc] { msc->OnButtonLoad(); });
    msc->mbData = mbData;
    // Moving the saves to another device: the network's dialogs, above this menu.
    network = BuildNetworkDialogs(B.s, B.canvas, B.gdc, msc->mbNormal, B.ja);
    B.TextButton(mbData->msgBoxObj, "dataUpload",
                 B.L(FixedText("mainscene.upload").ja, FixedText("mainscene.upload").en),
                 {118, 56, 0}, {226, 68}, [mbData, up = network.upload] {
                     // The menu closes before the upload dialog opens, so closing that dialog does
                     // not leave the player in the menu again. The download button does the same.
                     mbData->Close();
                     up->Open();
                 });
    B.TextButton(mbData->msgBoxObj, "dataDownload",
                 B.L(FixedText("mainscene.download").ja, FixedText("mainscene.download").en),
                 {118, -20, 0}, {226, 68}, [mbData, down = network.download] {
                     mbData->Close();
                     down->Open();
                 });
}

// The way back to the title, and the two ends of a game.
void BuildTitleAndEndDialogs(Builder& B) {
    MainSceneController* msc = B.msc;
    MessageBoxLook toTitle = ConfirmLook();
    toTitle.okJPN = FixedText("mainscene.goBack").ja;
    toTitle.okENG = FixedText("mainscene.goBack").en;
    // The confirmation leads to ProceedBackToTitle, while the game-over dialog below, which asks
    // nothing, calls BackToTitleScene directly.
    msc->backToTitleMsgBox = B.Dialog(
        "mbBackToTitle", toTitle, [msc] { msc->ProceedBackToTitle(); },
        B.CancelOf(&msc->backToTitleMsgBox));
    SetText(msc->backToTitleMsgBox->titleText,
            B.L(FixedText("mainscene.backToTitle").ja, FixedText("mainscene.backToTitle").en));
    SetText(msc->backToTitleMsgBox->messageText, B.L(FixedText("mainscene.goBackToTheTitle").ja,
                                                     FixedText("mainscene.goBackToTheTitle").en));

    MessageBoxLook endLook = PlainLook();
    endLook.size = {470, 320};
    // The two end dialogs are given no cancel action: a finished game can go on only to the title
    // or to the ending. Their titles are fixed here, and their messages are left to whoever opens
    // them.
    msc->mbGameOver = B.Dialog("mbGameOver", endLook, [msc] { msc->BackToTitleScene(); });
    SetText(msc->mbGameOver->titleText,
            B.L(FixedText("mainscene.gameOver").ja, FixedText("mainscene.gameOver").en));
    msc->mbGameCleared = B.Dialog("mbGameCleared", endLook, [msc] { msc->LoadEndingScene(); });
    SetText(msc->mbGameCleared->titleText, B.L(FixedText("mainscene.worldConquered").ja,
                                               FixedText("mainscene.worldConquered").en));
}

// The enhancement menu; its two choices lead into the enhancement dialogs.
void BuildEnhanceMenu(Builder& B) {
    MainSceneController* msc = B.msc;
    MessageBoxLook look = PlainLook();
    look.size = {460, 360};
    MessageBoxController* enh = BuildMenu(B, "enhMenu", look);
    SetText(enh->titleText,
            B.L(FixedText("mainscene.enhance2").ja, FixedText("mainscene.enhance2").en));
    SetText(enh->messageText, "");
    // Made without a click action; the buttons are handed to msc through its members.
    // BuildInformationScreensOver replaces both, and openEnhanceMenu as well, when the full menu
    // is available.
    msc->bhEnhanceAbility = B.TextButton(
        enh->msgBoxObj, "enhMenuAbility",
        B.L(FixedText("mainscene.enhanceAbilities").ja, FixedText("mainscene.enhanceAbilities").en),
        {0, 60, 0}, {340, 72}, {});
    msc->bhEnhanceWeapon = B.TextButton(
        enh->msgBoxObj, "enhMenuWeapon",
        B.L(FixedText("mainscene.enhanceASword").ja, FixedText("mainscene.enhanceASword").en),
        {0, -22, 0}, {340, 72}, {});
    msc->openEnhanceMenu = [enh] { enh->Open(); };
    B.out.enhanceMenu = enh;
}

// Notices about gods: a new god appears, a god is gone.
void BuildGodNotices(Builder& B) {
    Scene& scene = B.s;
    MessageBoxLook godLook = PlainLook();
    godLook.size = {480, 460};
    MessageBoxController* newGodMb = B.Dialog("mbNewGod", godLook, {});
    // gdc is not set here; the controller finds it in its own Start.
    auto* newGod = scene.AddBehaviour<NewGodAppearanceMsgBoxController>(newGodMb->node());
    newGod->mbc = newGodMb;
    // The frame is a part of the dialog and is found by name, so that the controller can tint it
    // in the god's colour.
    newGod->frameObj = newGodMb->msgBoxObj->FindChild("Frame");
    newGod->faceHolder = B.Mark(newGodMb->msgBoxObj, "FaceHolder", {0, 90, 0});
    // Title at 190, portrait around 90 and message at -60: the spacing leaves room for a face 120
    // high between the two texts.
    newGodMb->titleText->localPosition.y = 190;
    newGodMb->messageText->localPosition.y = -60;
    // Closes through the controller and not the dialog, so that the portrait is removed and the
    // god stops blinking.
    newGodMb->OkButton()->onClick = [newGod] { newGod->Close(); };
    B.msc->newGodAppearanceMBC = newGod;
    B.out.newGod = newGod;

    MessageBoxController* deadMb = B.Dialog("mbGodDead", godLook, {});
    auto* godDead = scene.AddBehaviour<GodDeadMsgBoxController>(deadMb->node());
    godDead->mbc = deadMb;
    godDead->frameObj = deadMb->msgBoxObj->FindChild("Frame");
    godDead->faceHolder = B.Mark(deadMb->msgBoxObj, "FaceHolder", {0, 90, 0});
    deadMb->titleText->localPosition.y = 190;
    deadMb->messageText->localPosition.y = -60;
    // Reaches 100 past the canvas on each side and starts fully transparent, so it is not seen
    // until its controller colours it.
    Node* backdrop =
        B.Rect(B.canvas, "GodDeadBackdrop", {0, 0, 0}, {B.W + 200, B.H + 200}, {0, 0, 0, 0}, 0);
    // Over the panels and arrows, whose layers end at 8, so those darken together with the table.
    backdrop->layer = 9;
    godDead->backdrop = backdrop;
    deadMb->OkButton()->onClick = [godDead] { godDead->Close(); };
    B.out.godDead = godDead;
    // The battle's end dialog knows nothing of this scene's notices, so the way to them is handed
    // in as a callback.
    if (BattleEndMsgBox* result = B.out.battle.battleEndMsgBox)
        result->openGodDeadMsgBox = [godDead](BattleController* bc) { godDead->Open(bc); };
}

// Table taps: what the panels over the table let through, and whose territory a tap is on.
void WireTableTaps(Builder& B) {
    MainSceneController* msc = B.msc;
    GameDataController* gdc = B.gdc;
    CommandButtonsController* commandButtons = B.out.commandButtons;
    CommandButtonBackController* backCtr = B.out.backButton;
    TouchDetector* touch = B.out.view.touch;
    // The questions are asked anew at each call, so the detector sees the current state of the bar
    // and the back button and not the state at build time.
    touch->commandButtonsSliding = [commandButtons] { return commandButtons->ButtonsMoving(); };
    touch->commandButtonsShowing = [commandButtons] { return commandButtons->showing; };
    touch->backButtonShowing = [backCtr] { return backCtr->showing; };
    // Goes through msc at the time of the tap. That way the box that BuildInformationScreensOver
    // puts in later takes effect without touching the detector again.
    touch->openGodDataBox = [msc](GodData* gd) {
        if (msc->openGodDataBox) msc->openGodDataBox(gd);
    };
    // Until the information box is in the scene, a tap tells whose territory it is.
    msc->openGodDataBox = [msc, gdc](GodData* gd) {
        if (!gd) return;
        gdc->PlayOKSound();
        // One call formats both languages from the same three numbers: regions, heart and gold.
        const BilingualText numbers =
            FormatTexts("mainscene.standIn.numbers", gd->GetRegionAmount(), gd->heart, gd->gold);
        const std::string& j = numbers.ja;
        const std::string& e = numbers.en;
        msc->OpenMessageBox(gd->nameJapanese, gd->nameEnglish,
                            j + "\n" + gd->GetCommandInProgressText(),
                            e + "\n" + gd->GetCommandInProgressText());
    };
}

// The information screens, the god list and the enhancement dialogs take over from the
// stand-ins built above.
void BuildInformationScreensOver(Builder& B) {
    MainSceneController* msc = B.msc;
    GameDataController* gdc = B.gdc;
    InformationScreens info = BuildInformationScreens(B.s, &B.s.canvas());
    if (info.godDataBox)
        msc->openGodDataBox = [box = info.godDataBox](GodData* gd) {
            if (gd) box->Open(gd);
        };
    if (info.godsList) msc->openGodsList = [list = info.godsList] { list->Open(); };
    if (info.chooseBattleType) {
        info.chooseBattleType->playerBC = B.out.battle.playerBC;
        // After the kind is chosen the field blinks on the table; the player launches it or
        // goes back.
        info.chooseBattleType->onBattleTypeChosen = [launchCtr = B.launch,
                                                     backCtr = B.out.backButton,
                                                     messageLine = B.out.messageLine,
                                                     gdc](GodData* enemy, bool territorial,
                                                          int32_t fieldCount) {
            // Both gods are needed, the enemy for the texts and the player for the move to the
            // field. Without them nothing is shown, so no half-prepared battle can be launched.
            if (!enemy || !gdc->playerGodData) return;
            backCtr->Show();
            const std::string ja = enemy->nameJapanese;
            if (territorial) {
                // The Japanese line names the enemy; the English one speaks of the blinking region
                // only.
                messageLine->SetMessageText(ja + "の点滅領域に領土戦を挑みます",
                                            "Initiate a territorial battle in the blinking region");
                // The kind of battle and the label are set together, so the button always names
                // the battle it will start.
                launchCtr->SetTerritorialToTrue();
                launchCtr->SetButtonText(FixedText("mainscene.startTerritorialBattle").ja,
                                         FixedText("mainscene.startTerritorialBattle").en);
            } else {
                messageLine->SetMessageText(ja + "の点滅領域に年代戦を挑みます",
                                            "Initiate a chronical battle in the blinking region");
                launchCtr->SetChronicalToTrue();
                launchCtr->SetButtonText(FixedText("mainscene.startChronicalBattle").ja,
                                         FixedText("mainscene.startChronicalBattle").en);
            }
            // The enemy is stored before the button appears, since a tap on it uses this value.
            launchCtr->enemyGD = enemy;
            // Moving the table to the field takes several frames, so it runs as a routine.
            // fieldWait keeps hold of it so that the launch controller can tell that a move was
            // started.
            launchCtr->fieldWait = launchCtr->StartRoutine(
                launchCtr->ForceMoveToBattlingCenter(gdc->playerGodData, fieldCount));
            launchCtr->Show();
        };
    }
    if (info.enhanceMenu) {
        // Menu and buttons are replaced together. Otherwise msc would act on the buttons of a menu
        // that is no longer opened.
        msc->openEnhanceMenu = [menu = info.enhanceMenu] { menu->Open(); };
        msc->bhEnhanceAbility = info.enhanceMenu->bhParameters;
        msc->bhEnhanceWeapon = info.enhanceMenu->bhSword;
    }
    if (info.proceedEnhance) {
        info.proceedEnhance->onEnhanceOK = [msc] { msc->OnEnhanceOK(); };
        info.proceedEnhance->onEnhanceWeaponOK = [msc](COMMAND c, ItemData* id, int32_t gold) {
            msc->OnEnhanceWeaponOK(c, id, gold);
        };
    }
}

// The slot dialog of the data menu, above the menu it opens from.
void BuildSaveLoad(Builder& B) {
    GameDataController* gdc = B.gdc;
    const SaveLoadDialogs saveLoad = BuildSaveLoadDialogs(B.s, B.canvas, gdc, B.out.dialogs, B.ja);
    // Initialize runs before Open each time, because the same slot dialog serves both saving and
    // loading and has to be set up for the given mode.
    B.msc->openSaveLoad = [slots = saveLoad.slots, gdc](DATA_MODE mode) {
        gdc->PlayOKSound();
        slots->Initialize(mode);
        slots->Open(mode);
    };
    // A slot may hold a game played as another god: the parameter box shows the new one.
    if (auto* top = B.s.FindBehaviour<TopParameterBoxController>())
        saveLoad.proceed->onLoaded = [top] { top->Initialize(); };
    B.out.saveLoad = saveLoad.slots;
    B.out.saveLoadProceed = saveLoad.proceed;
    B.out.saveLoadNotice = saveLoad.notice;
}

// The gods give table positions; the view moves by world positions.
void WireForceMove(Builder& B) {
    // Turns a position on the table into the distance the view has to move: parent origin plus
    // scaled position, less the camera position. With the origin at (10, 0), scale 2, a position
    // of (30, 5) and the camera at (20, 4), it asks for a move by (50, 6).
    ForceMove* forceMove = B.out.view.forceMove;
    B.msc->forceMoveTo = [forceMove, gdc = B.gdc](Vec2 p) {
        Node* parent = gdc->occupiedRegions_ParentObj;
        // The parent is read when the move is asked for, and without it the request is dropped.
        if (!parent) return;
        const Vec3 o = parent->WorldPosition();
        const Vec2 s = parent->WorldScale();
        const Vec2 cam = forceMove->runtime().camera().position;
        forceMove->ForceMoveTo(o.x + p.x * s.x - cam.x, o.y + p.y * s.y - cam.y);
    };
}

// The rules pages, above the battle screen whose menu opens them on the battle page.
void BuildHowToPlayPages(Builder& B) {
    // Finds the two menus by type, so both must already be in the scene; a menu built later would
    // be passed over without a message and keep no link to the rules.
    HowToPlayController* how = BuildHowToPlay(B.s, B.canvas, B.ja);
    B.out.howToPlay = how;
    if (auto* others = B.s.FindBehaviour<OthersBoxController>())
        others->openHowToPlay = [how] { how->OpenMain(); };
    if (auto* battleOthers = B.s.FindBehaviour<BattleOthersMsgBoxController>())
        battleOthers->openHowToPlay = [how] {
            how->OpenAt(HowToPlayController::Topic::BATTLE_COMMANDS);
        };
}

// The full-screen fade over everything.
void BuildFader(Builder& B) {
    // 200 larger than the canvas on each side, and transparent at first, so the scene is visible
    // until a fade is asked for.
    Node* faderNode = B.Rect(B.canvas, "Fader", {0, 0, 0}, {B.W + 400, B.H + 400}, {0, 0, 0, 0}, 0);
    faderNode->layer = 50;
    B.out.fader = B.s.AddBehaviour<Fader>(faderNode);
    // gdc->FadeOut and gdc->FadeIn, which the deletion of a game calls, belong to gdc, so it needs
    // the fader as well as the parts do.
    B.gdc->fader = B.out.fader;
}

}  // namespace

// The order of the calls is part of the design: it provides the pointers each step reads, and it
// decides which dialog lies over which. A new dialog belongs after those it opens from.
PlayableSceneParts BuildPlayableMainScene(Scene& scene, const GameContent& content, bool inJapanese,
                                          PlayableSceneOptions options) {
    PlayableSceneParts out;
    const Vec2 canvasSize = scene.runtime().canvasSpace().Size();
    // The inner braces fill the base with the scene and the language. gdc, msc and launch are left
    // out and start as null.
    Builder B{{scene, inJapanese}, &scene.canvas(), canvasSize.x, canvasSize.y, out};

    BuildWorldAndCommandFlow(B, content);
    BuildTopBox(B);
    BuildBottomWindows(B);
    BuildCommandBar(B);
    BuildBackButton(B);
    BuildFixRegionButton(B);
    BuildLaunchButton(B);
    // Runs once the parts it looks up by name exist, so after the bar and the three buttons.
    KeepPanelsInSafeArea(B);

    BuildCommandDialogs(B);
    BuildAmountBoxes(B);
    BuildOthersMenu(B);
    BuildDataMenu(B, out.network);
    BuildTitleAndEndDialogs(B);
    BuildEnhanceMenu(B);
    BuildGodNotices(B);

    // Puts in the simple god notice, which BuildInformationScreensOver may replace. Swapping the
    // two calls would let the notice overwrite the full box.
    WireTableTaps(B);
    // The battle screen covers the panels above and lies under the sword list it opens.
    BuildBattleScreen(scene, B.canvas, out.battle, inJapanese);
    // After BuildBattleScreen, because it looks for the battle's own menu to link the rules pages
    // to it.
    BuildHowToPlayPages(B);
    BuildInformationScreensOver(B);
    BuildSaveLoad(B);
    WireForceMove(B);
    // An automatic god's battle is announced over every screen above, and its OK takes the tap.
    BattleAnnouncementParts announced =
        BuildBattleAnnouncement(scene, B.canvas, *out.battle.announcement);
    // The announcement gets the node of the rest window, since a battle may be announced while the
    // player rests.
    if (announced.view && out.restWindow) announced.view->restWindow = out.restWindow->node();
    // Takes the parts collected so far, so it comes after the steps that fill them. With the
    // option off, out.tutorials keeps its initial value.
    if (options.tutorials) out.tutorials = BuildTutorials(scene, out, inJapanese);
    BuildFader(B);
    // Follows BuildFader because the question is given the fader's pointer.
    BuildNewGamePlusConfirmation(B);

    // The steps set a layer on the top node of a panel only; this passes it down to the parts.
    // Nodes created after the build are not covered and must take over their layer themselves, as
    // the portrait of a new god does from its holder.
    for (const auto& c : scene.canvas().children()) PropagateLayer(*c, c->layer);
    // A screen opened from a menu draws wholly over it, not interleaved with it.
    StackDialogsInBuildOrder(scene.canvas());
    return out;
}

}  // namespace talvenor::game
