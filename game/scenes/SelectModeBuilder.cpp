/*
 * Builds select mode over a playable main scene and joins its controllers with callbacks. The
 * layers, the start, level and name dialogs and a notice are made once, while the chooser and the
 * parameter dialog come from templates stored on the world data, built anew at each call. Control
 * runs from the start dialog to the chooser, on to the parameter dialog or the table, and then to
 * the level dialog, whose last hook puts the select screens away and switches to main mode. The
 * callbacks hold raw pointers, so what they point to must live as long as they do.
 */
#include "game/scenes/SelectModeBuilder.h"
#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "game/flow/ChooseGameLevelMsgBoxController.h"
#include "game/flow/ChooseGodBoxController.h"
#include "game/flow/LoadCharacterMsgBoxController.h"
#include "game/flow/NewGodNameInputMBController.h"
#include "game/flow/SetParametersBoxController.h"
#include "game/gods/GodData.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/persistence/SaveTexts.h"
#include "game/scenes/GameStartMsgBoxController.h"
#include "game/scenes/SelectModeController.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/ui/TouchDetector.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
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
namespace np = node_parts;

using palette::kNight;
const Color kCream = Color::FromRGBA8(246, 236, 214);
const Color kRed = Color::FromRGBA8(158, 52, 40);
const Color kGrey = Color::FromRGBA8(120, 112, 100);

// Select mode draws over the main scene's panels; its dialogs over its layers, the chooser over
// the start dialog it may leave open, the parameter dialog over the chooser, and the chooser's
// own questions over everything.
constexpr int kSelectLayer = 9;
// The start and level dialogs get layer 10 as a plain number at the end of BuildSelectMode,
// between the select layer's 9 and this 11. Changing these values must keep that place free.
constexpr int kChooserLayer = 11;
constexpr int kParameterLayer = 12;
constexpr int kQuestionLayer = 13;

// Binds the content to one language, so that T(key) gives a single string. It suits texts that are
// fixed when built; message box titles and messages are given in both languages instead.
struct Texts {
    const GameContent& content;
    bool ja;
    const std::string& operator()(const char* key) const { return content.Text(key, ja); }
};

// A dialog without the factory's OK button: these dialogs name their own buttons.
MessageBoxController* Dialog(Scene& s, Node* parent, const std::string& name, Vec2 size) {
    MessageBoxLook look;
    look.size = size;
    MessageBoxController* mb = MakeMessageBox(s, parent, name, look);
    // The pointer is cleared right after, since it would otherwise still name the destroyed node.
    s.DestroyImmediate(mb->okButtonObj);
    mb->okButtonObj = nullptr;
    return mb;
}

// Reaches the nodes that exist at the time of the call, so it has to run after the tree below `n`
// has been built.
void Layer(Node* n, int layer) {
    n->layer = layer;
    np::PropagateLayer(*n, layer);
}

// Leaves a null node or one without a text shape alone.
void SetText(Node* n, const std::string& str) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = str;
}

// ---- the god chooser ----------------------------------------------------------------------

struct ChooserWiring {
    GameDataController* gdc;
    SelectModeController* smc;
    GameStartMsgBoxController* start;
    const GameContent* content;
    bool ja;
    // May stay null; the chooser then gets no hook for offering a New Game Plus.
    ConfirmNewGamePlusMsgBoxController* confirmNewGamePlus = nullptr;
};

// Builds one chooser under `parent` and returns its root, already opened. The grid, the detail
// panel and both question boxes hang below that root, so the whole chooser can be handled as one
// node. The parts come first, then the hooks, then the layers, and Open comes last.
Node* BuildChooser(Scene& s, Node* parent, const ChooserWiring& w) {
    const Texts T{*w.content, w.ja};
    Node* root = s.CreateNode("LoadCharacterMsgBox", parent);
    MessageBoxController* mb = Dialog(s, root, "chooserDialog", {528, 948});
    mb->alwaysActive = false;
    mb->setTitleText(w.content->Text("select.chooser.title", true),
                     w.content->Text("select.chooser.title", false));
    mb->titleText->localPosition.y = 446;
    mb->messageText->localPosition.y = -220;
    SetText(mb->messageText, T("select.chooser.tapABox"));
    Node* panel = mb->msgBoxObj;
    auto* chooser = s.AddBehaviour<LoadCharacterMsgBoxController>(root);
    chooser->gdc = w.gdc;
    chooser->content = w.content;
    chooser->mbc = mb;

    // The grid: 4 rows of 7, its first box's centre at the top left.
    const Vec2 origin{-3 * LoadCharacterMsgBoxController::kColumnStep, 336};
    const auto& order = LoadCharacterMsgBoxController::GridOrder();
    for (size_t k = 0; k < order.size(); ++k) {
        const GOD god = order[k];
        // An empty cell gets no box but still uses up its index, so the boxes after it keep their
        // places in the grid.
        if (god == GOD::NONE) continue;
        // The index runs along rows of seven. For k = 9 the column is 9 % 7 = 2 and the row 9 / 7
        // = 1, so the box sits two column steps from the origin and one row step along y. The
        // origin lies three column steps left of the centre, which puts column 3 at x = 0.
        const float x =
            origin.x + static_cast<float>(k % 7) * LoadCharacterMsgBoxController::kColumnStep;
        const float y =
            origin.y + static_cast<float>(k / 7) * LoadCharacterMsgBoxController::kRowStep;
        Node* b =
            np::Rect(s, panel, "Choose Box: " + ToName(god), {x, y, 0}, {70, 146}, {1, 1, 1, 1}, 3);
        auto* button = s.AddBehaviour<Button>(b);
        button->normalColor = {1, 1, 1, 1};
        button->highlightColor = {0.8f, 0.8f, 0.8f, 1};
        auto* box = s.AddBehaviour<ChooseGodBoxController>(b);
        box->god = god;
        box->gdc = w.gdc;
        box->chooser = chooser;
        // A box is a stack sorted by order: this border at 4, the paper at 5, the back colour at
        // 6, the face at 7, the names at 9 and the marks at 10. The paper is 64 wide against 70,
        // so (70 - 64) / 2 = 3 units of the border show on each side.
        box->colorBox = np::Rect(s, b, "ColorBox", {0, 0, 0}, {70, 146}, kGrey, 4);
        np::Rect(s, b, "Paper", {0, 0, 0}, {64, 140}, kCream, 5);
        box->colorBackImage = np::Rect(s, b, "ColorBack", {0, 0, 0}, {64, 140}, kGrey, 6);
        box->faceHolder = s.CreateNode("FaceHolder", b);
        box->faceHolder->localPosition = {0, 50, 0};
        box->faceHolder->order = 7;
        box->faceSize = 42;
        // Written downwards from under the face; the longest name has ten characters.
        Node* ja = np::Text(s, b, "NameJP", "", {0, -23, 0},
                            {11, palette::kInk, TextAlign::Center, true, {20, 100}, 9});
        ja->ShapeAs<engine::TextShape>()->lineSpacing = 0.8f;
        ja->ShapeAs<engine::TextShape>()->valign = engine::TextVAlign::Top;
        box->nameJapaneseText = ja;
        box->nameEnglishText = np::Text(s, b, "NameEN", "", {0, -24, 0},
                                        {10, palette::kInk, TextAlign::Center, true, {66, 0}, 9});
        // Both marks have the same position and order, so they would cover each other if shown
        // together.
        box->newGameMark = np::Image(s, b, "NewMark", "icon/new_game", {22, -60, 0}, {20, 20}, 10);
        box->savedGameMark =
            np::Image(s, b, "SavedMark", "icon/saved_game", {22, -60, 0}, {20, 20}, 10);
        // The button and the box controller sit on the same node, so the raw pointer is good for
        // as long as the button can be tapped.
        button->onClick = [box] { box->OnButtonClick(); };
        // Called once the box has its god, its chooser and all its parts, so that it can work on
        // any of them.
        box->Initialize();
        chooser->boxes.push_back(box);
    }

    // The panel below the grid.
    Node* detail = s.CreateNode("Detail", panel);
    detail->localPosition = {0, -320, 0};
    chooser->detailPanel = detail;
    // The paper over it is 504 by 168 against 512 by 176, which leaves a frame 4 units wide. The
    // controller keeps a pointer to the frame but none to the paper.
    chooser->frameImage = np::Rect(s, detail, "DetailFrame", {0, 0, 0}, {512, 176}, kGrey, 4);
    np::Rect(s, detail, "DetailPaper", {0, 0, 0}, {504, 168}, kCream, 5);
    chooser->underbarImage = np::Rect(s, detail, "DetailUnderbar", {44, 40, 0}, {400, 3}, kGrey, 6);
    chooser->portraitHolder = s.CreateNode("DetailFaceHolder", detail);
    chooser->portraitHolder->localPosition = {-190, 10, 0};
    chooser->portraitHolder->order = 7;
    chooser->nameText = np::Text(s, detail, "DetailName", "", {44, 62, 0},
                                 {24, palette::kInk, TextAlign::Center, true, {390, 0}, 8});
    chooser->difficultyText = np::Text(s, detail, "DetailLevel", "", {150, 20, 0},
                                       {16, kRed, TextAlign::Right, true, {190, 0}, 8});
    chooser->clearedMark =
        np::Text(s, detail, "DetailCleared", T("select.chooser.cleared"), {-190, -58, 0},
                 {16, kRed, TextAlign::Center, true, {110, 0}, 9});
    // Holds the texts for a god without a save, as SavedGameTexts holds those for a stored game.
    // The two groups cover the same part of the panel, and each can be shown or hidden through its
    // one node.
    chooser->newGameTexts = s.CreateNode("NewGameTexts", detail);
    chooser->yearsText = np::Text(s, chooser->newGameTexts, "DetailYears", "", {44, 14, 0},
                                  {16, palette::kInk, TextAlign::Center, false, {390, 0}, 8});
    chooser->cardText = np::Text(s, chooser->newGameTexts, "DetailCard", "", {44, -40, 0},
                                 {20, kRed, TextAlign::Center, true, {390, 0}, 8});
    chooser->savedGameTexts = s.CreateNode("SavedGameTexts", detail);
    chooser->dateTimeText = np::Text(s, chooser->savedGameTexts, "DetailSaved", "", {-10, 6, 0},
                                     {16, palette::kInk, TextAlign::Left, false, {220, 0}, 8});
    chooser->dateTimeText->localPosition.x = -10;
    chooser->leftColumnText = np::Text(s, chooser->savedGameTexts, "DetailLeft", "", {10, -50, 0},
                                       {16, palette::kInk, TextAlign::Left, false, {160, 0}, 8});
    chooser->rightColumnText =
        np::Text(s, chooser->savedGameTexts, "DetailRight", "", {170, -50, 0},
                 {16, palette::kInk, TextAlign::Left, false, {150, 0}, 8});

    Button* back = np::LabelledPaperButton(s, panel, "chooserBack", T("select.chooser.back"),
                                           {-190, -442, 0}, {130, 60}, 22);
    back->onClick = [chooser] { chooser->OnButtonBack(); };
    chooser->backButton = back->node();
    // This button reaches from x = -60 to 240 and so overlaps both of the next two: load covers 80
    // to 260 and the start-anew button -95 to 75. Those two fit side by side with 5 units between
    // them, but neither fits beside this one.
    Button* choose = np::LabelledPaperButton(s, panel, "chooserChoose", T("select.chooser.choose"),
                                             {90, -442, 0}, {300, 60}, 22);
    choose->onClick = [chooser] { chooser->OnButtonChoose(); };
    chooser->chooseButton = choose->node();
    Button* load = np::LabelledPaperButton(s, panel, "chooserLoad", T("select.chooser.load"),
                                           {170, -442, 0}, {180, 60}, 20);
    // Runs the same handler as the choose button, so what happens depends on the state of the
    // chooser and not on which of the two was tapped.
    load->onClick = [chooser] { chooser->OnButtonChoose(); };
    chooser->loadButton = load->node();
    Button* anew = np::LabelledPaperButton(s, panel, "chooserAnew", T("select.chooser.anew"),
                                           {-10, -442, 0}, {170, 60}, 20);
    anew->onClick = [chooser] { chooser->OnButtonStartAnew(); };
    chooser->anewButton = anew->node();

    // Its questions, drawn and tapped over it.
    MessageBoxLook qlook;
    qlook.size = {470, 400};
    qlook.cancelButton = true;
    qlook.okJPN = w.content->Text("select.overwrite.ok", true);
    qlook.okENG = w.content->Text("select.overwrite.ok", false);
    qlook.cancelJPN = w.content->Text("select.overwrite.cancel", true);
    qlook.cancelENG = w.content->Text("select.overwrite.cancel", false);
    MessageBoxController* ask = MakeMessageBox(s, root, "mbOverwrite", qlook);
    Layer(ask->node(), kQuestionLayer);
    MessageBoxLook nlook;
    nlook.size = {470, 320};
    MessageBoxController* notice = MakeMessageBox(s, root, "mbChooserNotice", nlook);
    Layer(notice->node(), kQuestionLayer);
    if (auto* ok = notice->OkButton()) ok->onClick = [notice] { notice->Close(); };
    // The action that waits for the player's consent. It is shared because the OK handler is set
    // once, here, while the action arrives later, with each call of confirmOverwrite.
    auto pending = std::make_shared<std::function<void()>>();
    if (auto* ok = ask->OkButton())
        ok->onClick = [ask, pending] {
            // The question closes before the action runs, so it is out of the way of whatever the
            // action opens.
            ask->Close();
            if (*pending) (*pending)();
        };
    if (auto* cancel = ask->CancelButton())
        cancel->onClick = [ask, gdc = w.gdc] {
            // Cancelling runs nothing. The waiting action stays stored, but the question cannot
            // come up again through confirmOverwrite without replacing it.
            if (gdc) gdc->PlayCancelSound();
            ask->Close();
        };
    const GameContent* content = w.content;
    // Asks before a stored game is given up, and stores `proceed` before the question opens, so
    // that OK finds the action belonging to this god. It captures the scene by reference and looks
    // up the store at each call.
    chooser->confirmOverwrite = [ask, pending, content, gdc = w.gdc, &s](
                                    GOD god, std::function<void()> proceed) {
        *pending = std::move(proceed);
        engine::IDeviceStore* store = s.runtime().Get<engine::IDeviceStore>();
        const GodData* gd = gdc->GetGodData(god);
        std::string texts[2];
        // Index 0 is Japanese and index 1 English, the order in which Open takes its texts. Both
        // are filled whatever the current language is. Without a store the date and the played
        // time are left empty, and without data for the god the name falls back to ToName.
        for (int lang = 0; lang < 2; ++lang) {
            const bool ja = lang == 0;
            const std::string file = GameDataController::GetSavedDataFileName(god);
            texts[lang] = fmt::format(
                fmt::runtime(content->Text("select.overwrite.message", ja)),
                fmt::arg("name", gd ? (ja ? gd->nameJapanese : gd->nameEnglish) : ToName(god)),
                fmt::arg("date", store ? SaveTexts::SavedDateTimeText(*store, file, ja) : ""),
                fmt::arg("played", store ? SaveTexts::PlayedTimeText(*store, file, ja) : ""));
        }
        ask->Open(content->Text("select.overwrite.title", true),
                  content->Text("select.overwrite.title", false), texts[0], texts[1]);
    };
    if (ConfirmNewGamePlusMsgBoxController* confirm = w.confirmNewGamePlus)
        chooser->offerNewGamePlus = [confirm](GOD god, const std::string& name) {
            confirm->OpenFor(god, name);
        };
    // The reason is left unnamed because it is not shown: the player reads only the general text
    // about a damaged save, with the god's name in it.
    chooser->loadRefused = [notice, content, gdc = w.gdc](GOD god, const std::string&) {
        const GodData* gd = gdc->GetGodData(god);
        std::string texts[2];
        for (int lang = 0; lang < 2; ++lang) {
            const bool ja = lang == 0;
            texts[lang] = fmt::format(
                fmt::runtime(content->Text("select.damaged.message", ja)),
                fmt::arg("name", gd ? (ja ? gd->nameJapanese : gd->nameEnglish) : ToName(god)));
        }
        notice->Open(content->Text("select.damaged.title", true),
                     content->Text("select.damaged.title", false), texts[0], texts[1]);
    };
    SelectModeController* smc = w.smc;
    GameStartMsgBoxController* start = w.start;
    // These hooks are how the chooser leaves for another screen. An ordinary new game goes on to
    // the parameter dialog for the god, while a created god goes to the table first, where its
    // territory is chosen.
    chooser->startNewGame = [smc](GOD god) { smc->OpenSetParameterBox(god); };
    chooser->startNewGodPlacement = [smc] { smc->OnButtonSelectFromTable(); };
    // InstantOpen refreshes the start dialog, which reads the last save again and clears busy_.
    // Without that, the buttons would stay locked after OnButtonNewGame had led here.
    chooser->backToStartDialog = [start] { start->InstantOpen(); };

    Layer(mb->node(), kChooserLayer);
    Layer(ask->node(), kQuestionLayer);
    Layer(notice->node(), kQuestionLayer);
    // Set on the root alone. Passing the layer down from here would pull both question boxes from
    // layer 13 to 11, level with the chooser they have to cover.
    root->layer = kChooserLayer;
    StackDialogsInBuildOrder(*root);
    // Opened last, when the boxes, the detail panel and the hooks it may use are all in place.
    chooser->Open();
    return root;
}

// ---- the parameter dialog -----------------------------------------------------------------

Node* BuildParameterDialog(Scene& s, Node* parent, GameDataController* gdc,
                           SelectModeController* smc, const GameContent& content, bool ja) {
    const Texts T{content, ja};
    // Both forms are built each time, the normal one and the New Game Plus one, and they share the
    // panel with its title, portrait and name. Nothing is opened here; that is left to
    // openSetParameterMsgBox, which passes the god.
    Node* root = s.CreateNode("SetParameterMsgBox", parent);
    // The chooser stays open under it, dimmed.
    np::Rect(s, root, "Dim", {0, 0, 0}, {4000, 4000}, {0, 0, 0, 0.6f}, 0);
    MessageBoxController* mb = Dialog(s, root, "paramDialog", {500, 800});
    Node* panel = mb->msgBoxObj;
    mb->titleText->localPosition.y = 366;
    mb->messageText->localPosition.y = 300;
    mb->messageText->ShapeAs<engine::TextShape>()->fontSize = 19;
    auto* box = s.AddBehaviour<SetParametersBoxController>(root);
    box->gdc = gdc;
    box->mbc = mb;
    box->portraitHolder = s.CreateNode("PortraitHolder", panel);
    box->portraitHolder->localPosition = {-165, 180, 0};
    box->portraitHolder->order = 6;
    // Both arrows hang below one node, so they can be shown or hidden together for gods that have
    // a choice of portrait or none.
    box->portraitArrows = s.CreateNode("PortraitArrows", panel);
    Node* arrowLeft = np::Image(s, box->portraitArrows, "paramArrowLeft", "icon/arrow_left",
                                {-230, 180, 0}, {44, 44}, 8);
    Node* arrowRight = np::Image(s, box->portraitArrows, "paramArrowRight", "icon/arrow_right",
                                 {-100, 180, 0}, {44, 44}, 8);
    s.AddBehaviour<Button>(arrowLeft)->onClick = [box] { box->OnButtonArrowLeft(); };
    s.AddBehaviour<Button>(arrowRight)->onClick = [box] { box->OnButtonArrowRight(); };
    Button* changeName = np::LabelledPaperButton(s, panel, "paramChangeName",
                                                 FixedText("newgod.param.changeName").In(ja),
                                                 {20, 130, 0}, {130, 56}, 18);
    changeName->onClick = [box] { box->OnButtonChangeName(); };
    box->changeNameButton = changeName->node();
    // The name dialog belongs to select mode, not to this box, so the request goes through its
    // controller. That dialog lies on layer 13 and opens over this one on layer 12.
    box->onChangeName = [smc] { smc->OpenNameInput(); };
    box->nameText = np::Text(s, panel, "ParamName", "", {90, 200, 0},
                             {24, palette::kInk, TextAlign::Center, true, {280, 0}, 8});

    // The index of a label is also the index into bars, valueTexts and ngpValueTexts, so both
    // forms show the four values in this order. Reordering the labels alone would put the wrong
    // name beside a value.
    const char* labels[4] = {"select.param.terrOff", "select.param.chrOff",
                             "select.param.intellect", "select.param.speed"};
    // The normal form: the frame to tap and the four rolling values.
    box->normalLayer = s.CreateNode("NormalLayer", panel);
    Node* frame = np::Rect(s, box->normalLayer, "paramFrame", {0, -80, 0}, {460, 380}, kRed, 4);
    np::Rect(s, frame, "FramePaper", {0, 0, 0}, {452, 372}, kCream, 5);
    // Two empty nodes mark opposite corners of the frame, half its size from the centre: 460 / 2 =
    // 230 and 380 / 2 = 190. They are placed by hand, so a change to the frame's size must be made
    // here too.
    box->frameBottomLeft = s.CreateNode("FrameBottomLeft", frame);
    box->frameBottomLeft->localPosition = {-230, -190, 0};
    box->frameTopRight = s.CreateNode("FrameTopRight", frame);
    box->frameTopRight->localPosition = {230, 190, 0};
    np::Text(s, frame, "FrameHint", T("select.param.frameHint"), {0, 160, 0},
             {18, kRed, TextAlign::Center, true, {440, 0}, 8});
    for (size_t i = 0; i < 4; ++i) {
        // The rows lie at y = 100, 28, -44 and -116. Each bar is 60 high, so a step of 72 leaves
        // 12 units between bars, and the last one ends at -146, inside the frame's lower edge at
        // -190.
        const float y = 100 - 72 * static_cast<float>(i);
        box->bars[i] = np::Rect(s, frame, fmt::format("Bar{}", i), {0, y, 0}, {440, 60},
                                Color::FromRGBA8(232, 200, 120), 6);
        np::Text(s, frame, fmt::format("Label{}", i), T(labels[i]), {-90, y, 0},
                 {22, palette::kInk, TextAlign::Left, true, {240, 0}, 8});
        // Shows dashes until the controller writes a value.
        box->valueTexts[i] = np::Text(s, frame, fmt::format("Value{}", i), "---", {150, y, 0},
                                      {34, palette::kInk, TextAlign::Center, true, {120, 0}, 8});
    }
    Button* fix = np::LabelledPaperButton(s, box->normalLayer, "paramFix", T("select.param.fix"),
                                          {110, -330, 0}, {200, 66});
    fix->onClick = [box] { box->OnButtonFix(); };
    box->fixButton = fix->node();
    Button* redo = np::LabelledPaperButton(s, box->normalLayer, "paramRedo", T("select.param.redo"),
                                           {-110, -330, 0}, {200, 66});
    redo->onClick = [box] { box->OnButtonRedo(); };
    box->redoButton = redo->node();
    // Hangs on the panel and not on the normal layer, so hiding that layer does not hide it. The
    // controller gets it as backButton and can switch it separately; the New Game Plus form has a
    // back button of its own.
    Button* back = np::LabelledPaperButton(s, panel, "paramBack", T("select.param.back"),
                                           {160, 130, 0}, {130, 56}, 20);
    back->onClick = [box] { box->OnButtonBack(); };
    box->backButton = back->node();

    // The New Game Plus form: the god's values and maxima, read-only.
    box->ngpLayer = s.CreateNode("NewGamePlusLayer", panel);
    for (size_t i = 0; i < 4; ++i) {
        // The rows lie at y = 20, -44, -108 and -172, lower than in the normal form because there
        // is no frame with a hint above them. The buttons below start at -330 + 33 = -297.
        const float y = 20 - 64 * static_cast<float>(i);
        np::Text(s, box->ngpLayer, fmt::format("NgpLabel{}", i), T(labels[i]), {-90, y, 0},
                 {22, palette::kInk, TextAlign::Left, true, {240, 0}, 8});
        box->ngpValueTexts[i] =
            np::Text(s, box->ngpLayer, fmt::format("NgpValue{}", i), "", {130, y, 0},
                     {26, palette::kInk, TextAlign::Center, true, {170, 0}, 8});
    }
    Button* ngpOK = np::LabelledPaperButton(s, box->ngpLayer, "paramNewGamePlusOK", "OK",
                                            {110, -330, 0}, {200, 66});
    ngpOK->onClick = [box] { box->OnButtonNewGamePlusOK(); };
    Button* ngpBack = np::LabelledPaperButton(s, box->ngpLayer, "paramNewGamePlusBack",
                                              T("select.param.back"), {-110, -330, 0}, {200, 66});
    ngpBack->onClick = [box] { box->OnButtonBack(); };
    box->ngpBackButton = ngpBack->node();

    // With the values fixed, the flow goes on to the table and from there to the level dialog. The
    // box is passed in but not needed, as the select mode controller does the rest.
    box->onFixed = [smc](SetParametersBoxController&) { smc->ShowTableThenLevels(); };
    Layer(mb->node(), kParameterLayer);
    // Here the dimming sheet, the dialog and its contents all share one layer, so it can be passed
    // down from the root, unlike in the chooser.
    Layer(root, kParameterLayer);
    return root;
}

// ---- the created god's name ---------------------------------------------------------------

NewGodNameInputMBController* BuildNameDialog(Scene& s, Node* parent, GameDataController* gdc,
                                             bool ja) {
    // Made once for the scene and used again at each request, so what was typed or shown before
    // has to be reset by its controller and not by building it anew.
    MessageBoxController* mb = Dialog(s, parent, "newGodNameDialog", {480, 440});
    mb->titleText->localPosition.y = 170;
    mb->messageText->localPosition.y = 110;
    auto* ctr = s.AddBehaviour<NewGodNameInputMBController>(mb->node());
    ctr->gdc = gdc;
    ctr->mbc = mb;
    Node* panel = mb->msgBoxObj;
    Node* frame = np::Rect(s, panel, "newGodNameFieldFrame", {0, 10, 0}, {406, 68}, kGrey, 5);
    Node* field = np::Rect(s, frame, "newGodNameField", {0, 0, 0}, {400, 62}, kCream, 6);
    auto* input = s.AddBehaviour<engine::TextInput>(field);
    // Set before the label is made, because the label takes its first text from it.
    input->placeholder = FixedText("newgod.name.placeholder").In(ja);
    input->label = np::Text(s, field, "Text", input->placeholder, {0, 0, 0},
                            {28, palette::kInk, TextAlign::Center, true, {390, 0}, 7});
    // The new text is not passed on, so the controller has to read it from inputField, which is
    // set on the next line, before the player can type.
    input->onValueChanged = [ctr](const std::string&) { ctr->OnValueChanged(); };
    ctr->inputField = input;
    ctr->problemText = np::Text(s, panel, "newGodNameProblem", "", {0, -62, 0},
                                {18, kRed, TextAlign::Center, true, {440, 0}, 8});
    ctr->problemText->SetActive(false);
    Button* ok = np::LabelledPaperButton(s, panel, "newGodNameOK", "OK", {0, -150, 0}, {200, 66});
    ok->onClick = [ctr] { ctr->OnButtonOK(); };
    ctr->okButton = ok->node();
    // OK starts hidden, like the problem line above, so a field that has not been touched offers
    // no way on and reports no problem.
    ok->node()->SetActive(false);
    Layer(mb->node(), kQuestionLayer);
    return ctr;
}

}  // namespace

// Needs the finished parts of a main scene, with world data that is not null. It also stores the
// chooser and parameter templates on that world data, so it has to run before either screen is
// asked for. Select mode is built but not started: the caller either hands the controller over or
// keeps it back for a shortcut.
SelectModeController* BuildSelectMode(Scene& s, PlayableSceneParts& parts,
                                      const GameContent& content, bool ja) {
    const Texts T{content, ja};
    Node* canvas = &s.canvas();
    GameDataController* gdc = parts.world.gdc;

    Node* smcNode = s.CreateNode("SelectMode", canvas);
    auto* smc = s.AddBehaviour<SelectModeController>(smcNode);
    smc->gdc = gdc;
    smc->msc = parts.msc;
    // Stays null when the scene has no chronology table; the callback that collapses the expanded
    // territory tests for that.
    smc->expandingORC = parts.world.ctc ? parts.world.ctc->orcExpandable : nullptr;

    // The main layer: the night with the game's logo, over the main scene's panels.
    Node* main = s.CreateNode("SelectModeMain", canvas);
    smc->selectModeMainChooseUI = main;
    Node* backdrop = np::Rect(s, main, "Backdrop", {0, 0, 0}, {4000, 4000}, kNight, 0);
    backdrop->raycastTarget = true;  // the table under it takes no taps
    Node* paper = np::Image(s, main, "BackImage", "ui/table_paper", {0, 0, 0}, {560, 980}, 1);
    paper->color = {0.55f, 0.5f, 0.44f, 1};
    smc->logoJPObj = np::Image(s, main, "SelectLogoJP", "ui/logo_ja", {0, 330, 0}, {500, 156}, 2);
    smc->logoENObj = np::Image(s, main, "SelectLogoEN", "ui/logo_en", {0, 330, 0}, {500, 156}, 2);
    Layer(main, kSelectLayer);

    // The table layer: the table itself is the world behind; this holds its back button.
    Node* table = s.CreateNode("SelectModeTable", canvas);
    smc->selectModeTableUI = table;
    Button* tableBack = np::LabelledPaperButton(s, table, "selectTableBack", T("select.table.back"),
                                                {-190, -440, 0}, {130, 60}, 22);
    smc->tableBackButton = tableBack->node();
    // Choosing the created god's territory: the message at the top, the create button below.
    // Over the top panel, which has nothing to show before anybody plays.
    Node* message = np::Rect(s, table, "selectTapAndChoose", {0, 412, 0}, {560, 140},
                             {0.16f, 0.11f, 0.08f, 1.0f}, 20);
    np::Text(s, message, "Label", FixedText("newgod.table.tapAndChoose").In(ja), {0, 0, 0},
             {22, kCream, TextAlign::Center, true, {480, 0}, 21});
    smc->tapAndChooseMessage = message;
    Node* bottom = s.CreateNode("selectTableBottom", table);
    smc->bottomButtons = bottom;
    Button* create = np::LabelledPaperButton(s, bottom, "selectCreateNewGod",
                                             FixedText("newgod.table.create").In(ja),
                                             {110, -440, 0}, {260, 60}, 22);
    create->onClick = [smc] { smc->OnButtonCreateNewGod(); };
    smc->createNewGodButton = create->node();
    Layer(table, kSelectLayer);
    // The message and the bottom buttons are hidden on their own as well as through the table
    // layer. Showing the table behind the level dialog therefore does not bring up the controls
    // for placing a created god.
    table->SetActive(false);
    message->SetActive(false);
    bottom->SetActive(false);

    // The created god's name, over the parameter dialog when it is asked for from there.
    smc->nameInputCtr = BuildNameDialog(s, canvas, gdc, ja);
    // Touch handling asks for the mode at the time of a tap instead of keeping a copy, so setting
    // the flag on the controller is enough to change it.
    if (parts.view.touch)
        parts.view.touch->choosingFromTableMode = [smc] { return smc->choosingFromTableMode; };

    // The start dialog.
    MessageBoxController* startMb = Dialog(s, canvas, "startDialog", {470, 500});
    startMb->setTitleText(content.Text("select.start.title", true),
                          content.Text("select.start.title", false));
    startMb->setMessageText(content.Text("select.start.message", true),
                            content.Text("select.start.message", false));
    startMb->titleText->localPosition.y = 205;
    startMb->messageText->localPosition.y = 150;
    auto* start = s.AddBehaviour<GameStartMsgBoxController>(startMb->node());
    start->gdc = gdc;
    start->smc = smc;
    start->mbc = startMb;
    // Made without a text, since the label depends on the last save and is written by Refresh
    // before the dialog opens.
    Button* resume = np::LabelledPaperButton(s, startMb->msgBoxObj, "startResume", "", {0, 62, 0},
                                             {400, 100}, 22);
    start->buttonHoverRecoverGame = resume;
    // Found by the name that the button gives its text node. If that name changed, this would no
    // longer find the text and SetText would quietly leave the button blank.
    start->recoverLabel = resume->node()->FindChild("Label");
    resume->onClick = [start] { start->OnButtonRecoverGame(); };
    Button* newGame = np::LabelledPaperButton(s, startMb->msgBoxObj, "startNewGame",
                                              T("select.start.newGame"), {0, -52, 0}, {400, 80});
    newGame->onClick = [start] { start->OnButtonNewGame(); };
    Button* chooseGod =
        np::LabelledPaperButton(s, startMb->msgBoxObj, "startChooseGod",
                                T("select.start.chooseGod"), {0, -148, 0}, {400, 80});
    chooseGod->onClick = [start] { start->OnButtonChooseGod(); };
    Button* load = np::LabelledPaperButton(s, startMb->msgBoxObj, "startLoad",
                                           T("select.start.load"), {0, -226, 0}, {200, 56});
    load->onClick = [start] { start->OnButtonLoadGame(); };
    start->buttonLoad = load;
    smc->gameStartMsgBoxCtr = start;
    // Why a resume was refused, over the start dialog.
    MessageBoxController* notice = MakeMessageBox(s, canvas, "mbSelectNotice", {{470, 320}});
    Layer(notice->node(), kQuestionLayer);
    if (auto* ok = notice->OkButton()) ok->onClick = [notice] { notice->Close(); };
    // Looks up the last saved god when called and not when built, because that god can change
    // while the scene runs. The reason is not shown to the player.
    start->resumeRefused = [notice, gdc, &content](const std::string&) {
        const GodData* gd = gdc->GetGodData(gdc->lastAutoSavedGod);
        std::string texts[2];
        for (int lang = 0; lang < 2; ++lang) {
            const bool jp = lang == 0;
            texts[lang] =
                fmt::format(fmt::runtime(content.Text("select.damaged.message", jp)),
                            fmt::arg("name", gd ? (jp ? gd->nameJapanese : gd->nameEnglish)
                                                : ToName(gdc->lastAutoSavedGod)));
        }
        notice->Open(content.Text("select.damaged.title", true),
                     content.Text("select.damaged.title", false), texts[0], texts[1]);
    };

    // The difficulty dialog, over the table.
    MessageBoxController* levelMb = Dialog(s, canvas, "levelDialog", {480, 470});
    // Low on the screen, so the player's god blinks on the table above it.
    levelMb->msgBoxObj->localPosition.y = -150;
    levelMb->titleText->localPosition.y = 195;
    levelMb->messageText->localPosition.y = 140;
    levelMb->setMessageText(content.Text("select.level.message", true),
                            content.Text("select.level.message", false));
    auto* level = s.AddBehaviour<ChooseGameLevelMsgBoxController>(levelMb->node());
    level->gdc = gdc;
    level->mbc = levelMb;
    Node* lp = levelMb->msgBoxObj;
    level->buttonEasy = np::LabelledPaperButton(s, lp, "levelEasy", T("select.level.easy"),
                                                {-150, 60, 0}, {140, 76});
    level->buttonNormal = np::LabelledPaperButton(s, lp, "levelNormal", T("select.level.normal"),
                                                  {0, 60, 0}, {140, 76});
    level->buttonHard = np::LabelledPaperButton(s, lp, "levelHard", T("select.level.hard"),
                                                {150, 60, 0}, {140, 76});
    // Each level has its own handler, and none of them starts the game: that is left to the start
    // button, whose handler is set further down.
    level->buttonEasy->onClick = [level] { level->OnButtonEasy(); };
    level->buttonNormal->onClick = [level] { level->OnButtonNormal(); };
    level->buttonHard->onClick = [level] { level->OnButtonHard(); };
    Node* toggleNode = np::Rect(s, lp, "levelTutorial", {-170, -40, 0}, {48, 48},
                                Color::FromRGBA8(122, 84, 48), 20);
    auto* toggle = s.AddBehaviour<engine::Toggle>(toggleNode);
    toggle->checkmark = np::Rect(s, toggleNode, "Checkmark", {0, 0, 0}, {30, 30}, kRed, 21);
    np::Text(s, lp, "levelTutorialLabel", T("select.level.tutorial"), {40, -40, 0},
             {22, palette::kInk, TextAlign::Left, false, {330, 0}, 21});
    level->toggleTutorial = toggle;
    level->buttonStart = np::LabelledPaperButton(s, lp, "levelStart", T("select.level.start"),
                                                 {90, -160, 0}, {240, 76});
    level->buttonStart->onClick = [level] { level->OnButtonStart(); };
    level->buttonBack = np::LabelledPaperButton(s, lp, "levelBack", T("select.level.back"),
                                                {-150, -160, 0}, {140, 76});
    level->buttonBack->onClick = [level] { level->OnButtonBack(); };
    smc->chooseLevelCtr = level;

    // Shared by the back buttons of the level dialog and of the table. It captures only pointers,
    // so each can hold its own copy. The screen goes dark at once, before the choices are brought
    // back.
    auto backToChooser = [smc, gdc] {
        gdc->FadeOut(0);
        smc->ShowSelectChoices(0.4f);
        gdc->FadeIn(0.5f);
    };
    level->onBack = backToChooser;
    tableBack->onClick = [level, smc, gdc, backToChooser] {
        // Once the level dialog has begun to start a game, going back is refused; otherwise the
        // chooser would return while main mode is being set up.
        if (level->starting()) return;
        gdc->PlayCancelSound();
        // The table is on show both behind the level dialog and while a territory is being chosen,
        // so leaving it has to end both. If the flag stayed set, touch handling would go on
        // treating the table as a place to choose from.
        level->Close();
        if (smc->choosingFromTableMode) {
            smc->choosingFromTableMode = false;
        }
        backToChooser();
    };
    level->onOpened = [smc] { smc->OnLevelDialogOpened(); };
    // Clears what choosing a territory left on the table before play begins: the territories on
    // offer are destroyed and the expanded one returns to its first state. Either step is skipped
    // when its controller is missing.
    level->onStartRoutineBegins = [smc, gdc] {
        if (gdc->ctc) gdc->ctc->DestroyAllORToChooseFrom();
        if (smc->expandingORC) smc->expandingORC->Expandable_BacktoInitial();
    };
    // Puts the select screens away before main mode takes over. The chooser is looked up at this
    // moment because it is made for each use, and there may be none.
    level->beforeMainMode = [smc, msc = parts.msc] {
        if (LoadCharacterMsgBoxController* c = smc->chooser()) c->InstantClose();
        if (smc->selectModeTableUI) smc->selectModeTableUI->SetActive(false);
        if (smc->selectModeMainChooseUI) smc->selectModeMainChooseUI->SetActive(false);
        if (msc) msc->SwitchToMainMode();
    };

    // The screens made for each use.
    const ChooserWiring wiring{gdc, smc, start, &content, ja, parts.confirmNewGamePlus};
    // Each call builds a new chooser. The wiring is captured by value, since the local variable is
    // gone when the template runs; the objects it points to belong to the scene or outlast it.
    gdc->loadCharacterMsgBoxTemplate = [wiring](Scene& scene, Node* parent) {
        return BuildChooser(scene, parent, wiring);
    };
    // The next lambda captures this pointer. Capturing `content` itself by value would copy the
    // whole content, even though it is a reference here.
    const GameContent* c = &content;
    gdc->setParameterMsgBoxTemplate = [gdc, smc, c, ja](Scene& scene, Node* parent) {
        return BuildParameterDialog(scene, parent, gdc, smc, *c, ja);
    };
    // The caller holds only a plain node, so the controller is found on it here; for a node
    // without one nothing happens.
    gdc->openSetParameterMsgBox = [](Node* box, GOD god) {
        if (auto* p = box->GetBehaviour<SetParametersBoxController>()) p->Open(god);
    };
    gdc->msgBoxCenterParentObj = canvas;

    // Layer 10 lies over the select layer at 9 and under the chooser at 11, so the chooser covers
    // a start dialog that OnButtonChooseGod left open.
    Layer(startMb->node(), 10);
    Layer(levelMb->node(), 10);
    // A won game is followed by a New Game Plus, from the start dialog or the chooser.
    if (ConfirmNewGamePlusMsgBoxController* confirm = parts.confirmNewGamePlus) {
        // Without this hook the start dialog treats a won game like a lost one and goes on to a
        // new game. Each chooser gets the same offer through its wiring.
        start->offerNewGamePlus = [confirm](GOD god, const std::string& name) {
            confirm->OpenFor(god, name);
        };
        // Uses the same notice box as a refused resume, so each use passes its own title and
        // message in both languages.
        smc->newGamePlusRefused = [notice](const std::string&) {
            notice->Open(FixedText("ending.ngp.refused.title").ja,
                         FixedText("ending.ngp.refused.title").en,
                         FixedText("ending.ngp.refusedAtStart").ja,
                         FixedText("ending.ngp.refusedAtStart").en);
        };
    }
    return smc;
}

}  // namespace talvenor::game
