/*
 * Builds the first-time hints and connects them to the rest of the scene. The table in Hints gives
 * each hint its place, height and the nodes its red frames point at. HintTemplate turns a row into
 * a function that creates the nodes when it is called, so frame targets are looked up then and not
 * while the scene is being built. BuildTutorials hands these functions to one TutorialsController,
 * gives it callbacks for saving and for player data, and lets the dialogs, the main scene and the
 * search result call into it.
 */
#include "game/mainscene/TutorialsBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/mainscene/SearchResultController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/MessageBoxesController.h"
#include "game/ui/NodeParts.h"
#include "game/ui/TutorialsController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Node;
using engine::Scene;
using engine::Vec2;

// Above every screen of the scene, below the full-screen fade.
constexpr int kHintLayer = 30;
constexpr float kHintWidth = 500;
constexpr float kMessageFont = 21;
const engine::Color kFrameColor = engine::Color::FromRGBA8(200, 40, 28);

// A red frame kept over a node of another screen, so that it points at the number or the part
// the hint talks about wherever that screen stands.
class PointerFrame : public engine::Behaviour {
  public:
    // Not owned; null keeps the frame at the fixed position.
    Node* target = nullptr;
    engine::Vec3 fixed{0, 0, 0};
    float phase = 0;

    void LateUpdate(float dt) override {
        const engine::Vec3 p = target ? target->WorldPosition() : fixed;
        // Only x and y follow the target. The frame keeps its own z, so its depth does not change
        // with the screen it points at.
        node()->SetWorldPosition({p.x, p.y, node()->WorldPosition().z});
        // A slow pulse draws the eye without flickering.
        phase += dt;
        // Alpha swings between 0.3 and 1, so the frame never vanishes; a full swing takes 2π / 4,
        // about 1.57 in the units of dt.
        node()->color.a = 0.65f + 0.35f * std::cos(phase * 4.0f);
    }
};

struct FrameSpec {
    const char* target;  // "root/child/..." from a node found by name; empty: a fixed place
    Vec2 size;
    engine::Vec3 fixed{0, 0, 0};
};

// One row of the hint table. The width is shared by all hints, so a longer text needs a greater
// height; at most three frames are used.
struct HintSpec {
    TUTORIAL t;
    TUTORIAL_POS pos;
    float height;
    std::vector<FrameSpec> frames;
};

// The top box's numbers: gold, stones, economy, region, heart, then the offenses, intellect,
// speed and swords.
FrameSpec TopValue(int i) {
    // FrameSpec keeps only the pointer, so the names have to be literals that outlive the call; a
    // string put together here would be gone by the time the hint is built. The index must be 0 to
    // 9 and is not checked.
    static const char* kNames[] = {"topParameterBox/Value0", "topParameterBox/Value1",
                                   "topParameterBox/Value2", "topParameterBox/Value3",
                                   "topParameterBox/Value4", "topParameterBox/Value5",
                                   "topParameterBox/Value6", "topParameterBox/Value7",
                                   "topParameterBox/Value8", "topParameterBox/Value9"};
    return {kNames[i], {78, 58}};
}

// Frames 1 and 2 of the battle hints are the left and the right side; the hint shows one.
std::vector<FrameSpec> Sides(const char* left, const char* right, Vec2 size) {
    return {{left, size}, {right, size}};
}

// The order of the rows is the order in which the controller receives the hints. CHRN_TABLE has an
// empty target, so its 528 by 600 frame stands at the fixed point (0, 84).
std::vector<HintSpec> Hints() {
    return {
        {TUTORIAL::WELCOME, TUTORIAL_POS::MIDDLE, 610, {{"topParameterBox", {534, 132}}}},
        {TUTORIAL::CHRN_TABLE, TUTORIAL_POS::BOTTOM, 430, {{"", {528, 600}, {0, 84, 0}}}},
        {TUTORIAL::DEVELOP_DONE, TUTORIAL_POS::MIDDLE, 420, {TopValue(2), TopValue(0)}},
        {TUTORIAL::HEART_ICR_DONE, TUTORIAL_POS::MIDDLE, 440, {TopValue(4)}},
        {TUTORIAL::SWORD, TUTORIAL_POS::MIDDLE, 440, {TopValue(9)}},
        {TUTORIAL::ENH_STONE, TUTORIAL_POS::MIDDLE, 330, {TopValue(1)}},
        {TUTORIAL::BATTLE_ATTACK, TUTORIAL_POS::MIDDLE, 400,
         Sides("BattleTopBox/God1Offense", "BattleTopBox/God2Offense", {150, 32})},
        {TUTORIAL::BATTLE_EQUIP, TUTORIAL_POS::TOP, 340, {}},
        {TUTORIAL::BATTLE_INVADING,
         TUTORIAL_POS::MIDDLE,
         440,
         {{"God1Gauge", {230, 34}}, {"God2Gauge", {230, 34}}}},
        {TUTORIAL::BATTLE_INVADED,
         TUTORIAL_POS::MIDDLE,
         440,
         {{"God1Gauge", {230, 34}}, {"God2Gauge", {230, 34}}}},
        {TUTORIAL::BATTLE_OCCUPY,
         TUTORIAL_POS::MIDDLE,
         330,
         {{"God1ShareFrame", {136, 58}},
          {"God2ShareFrame", {136, 58}},
          {"BlankShareFrame", {136, 58}}}},
        {TUTORIAL::BATTLE_RETREAT, TUTORIAL_POS::MIDDLE, 360,
         Sides("BattleTopBox/God1Heart", "BattleTopBox/God2Heart", {120, 40})},
        {TUTORIAL::BATTLE_DID_OCCUPY, TUTORIAL_POS::MIDDLE, 330,
         Sides("God1ShareFrame", "God2ShareFrame", {136, 58})},
        {TUTORIAL::BATTLE_OCCUPIED, TUTORIAL_POS::MIDDLE, 330,
         Sides("God1ShareFrame", "God2ShareFrame", {136, 58})},
    };
}

// The part before the first slash is searched for in the whole scene and the rest below that node:
// "topParameterBox/Value2" finds topParameterBox, then Value2 under it. A path without a slash,
// such as "God1Gauge", is just the root's name. The result is null when the root is not found.
Node* FindTarget(Scene& s, const std::string& path) {
    const size_t slash = path.find('/');
    Node* root = s.Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->FindPath(path.substr(slash + 1));
}

// Goes through the whole subtree, because each node carries a layer of its own.
void ForceLayer(Node& n, int layer) {
    n.layer = layer;
    for (const auto& c : n.children()) ForceLayer(*c, layer);
}

Node* MakeFrame(Scene& s, Node* parent, const std::string& name, const FrameSpec& spec) {
    Node* f = s.CreateNode(name, parent);
    const float w = spec.size.x, h = spec.size.y, t = 5;
    // The horizontal edges are longer by one thickness to close the corners. For 150 by 32 they
    // are 155 wide at y 16 and -16, reaching x 77.5, which is also the outer side of the 5 wide
    // vertical edges centred at x 75.
    const struct {
        float x, y, w, h;
    } sides[] = {{0, h / 2, w + t, t}, {0, -h / 2, w + t, t}, {-w / 2, 0, t, h}, {w / 2, 0, t, h}};
    int i = 0;
    for (const auto& e : sides)
        node_parts::Rect(s, f, "Edge" + std::to_string(i++), {e.x, e.y, 0}, {e.w, e.h}, kFrameColor,
                         20);
    auto* follow = s.AddBehaviour<PointerFrame>(f);
    // A target that is not found also gives null, and the frame then stands at spec.fixed, which
    // is the origin unless the row sets it.
    follow->target = spec.target[0] ? FindTarget(s, spec.target) : nullptr;
    follow->fixed = spec.fixed;
    f->localPosition = follow->target ? follow->target->WorldPosition() : spec.fixed;
    // Starts hidden, since a hint with a left and a right frame shows only one of them.
    f->SetActive(false);
    return f;
}

// TOP keeps the upper edge at y 330 and BOTTOM the lower edge at y -460, whatever the height: a
// TOP box 340 high is centred at 160, a BOTTOM box 430 high at -245. Other positions are centred
// at 0.
float HolderY(TUTORIAL_POS pos, float height) {
    switch (pos) {
        case TUTORIAL_POS::TOP:
            return 480 - 150 - height / 2;
        case TUTORIAL_POS::BOTTOM:
            return -480 + 20 + height / 2;
        default:
            return 0;
    }
}

// The row is captured by value, because the table it comes from is gone by the time the template
// is called.
engine::NodeTemplate HintTemplate(HintSpec spec) {
    return [spec](Scene& s, Node* parent) -> Node* {
        const std::string name = "hint" + ToName(spec.t);
        Node* root = s.CreateNode(name + "Hint", parent);
        auto* hint = s.AddBehaviour<TutorialMsgBoxController>(root);
        hint->tutorialID = spec.t;
        hint->tutorialPos = spec.pos;
        Node* holder = s.CreateNode("Holder", root);
        holder->localPosition = {0, HolderY(spec.pos, spec.height), 0};
        MessageBoxLook look;
        look.size = {kHintWidth, spec.height};
        look.okJPN = FixedText("help.hint.close").ja;
        look.okENG = FixedText("help.hint.close").en;
        MessageBoxController* mb = MakeMessageBox(s, holder, name, look);
        hint->mbc = mb;
        const std::string key = "help.hint." + ToName(spec.t);
        mb->setTitleText(FixedText(key + ".title").ja, FixedText(key + ".title").en);
        if (spec.t != TUTORIAL::WELCOME)
            mb->setMessageText(FixedText(key + ".message").ja, FixedText(key + ".message").en);
        // The message fills the paper between the title and the button.
        mb->titleText->localPosition.y = spec.height / 2 - 38;
        mb->messageText->localPosition.y = 14;
        if (auto* t = mb->messageText->ShapeAs<engine::TextShape>()) {
            t->fontSize = kMessageFont;
            // The text area shrinks with the box: a hint 330 high leaves 452 by 162 for the
            // message, one 610 high leaves 452 by 442.
            t->box = {kHintWidth - 48, spec.height - 168};
            t->align = engine::TextAlign::Left;
        }
        mb->OkButton()->onClick = [hint] { hint->Close(); };
        // The first frame of the row goes to frameObj, the second to frameObj2 and the third to
        // frameObj3; slots without a frame are left alone.
        Node** frames[] = {&hint->frameObj, &hint->frameObj2, &hint->frameObj3};
        for (size_t i = 0; i < spec.frames.size() && i < 3; ++i)
            *frames[i] = MakeFrame(s, root, "Frame" + std::to_string(i + 1), spec.frames[i]);
        // Has to come last, because it reaches only nodes that already exist; a part added later
        // would keep its own layer.
        ForceLayer(*root, kHintLayer);
        return root;
    };
}

}  // namespace

std::vector<std::pair<TUTORIAL, engine::NodeTemplate>> HintTemplates() {
    std::vector<std::pair<TUTORIAL, engine::NodeTemplate>> out;
    for (const HintSpec& spec : Hints()) out.emplace_back(spec.t, HintTemplate(spec));
    return out;
}

// Needs parts.world.gdc to be set, while the message controller, dialogs, search result and battle
// controller may be null. The callbacks hold plain pointers, so the objects they use must still
// exist when they are called.
TutorialsController* BuildTutorials(Scene& scene, PlayableSceneParts& parts, bool inJapanese) {
    (void)inJapanese;
    GameDataController* gdc = parts.world.gdc;
    MainSceneController* msc = parts.msc;
    Node* root = scene.CreateNode("Tutorials", &scene.canvas());
    root->layer = kHintLayer;
    auto* tc = scene.AddBehaviour<TutorialsController>(root);
    tc->gdc = gdc;
    gdc->tutorialsCtr = tc;
    tc->topLayer = scene.CreateNode("TutorialsTop", root);
    tc->middleLayer = scene.CreateNode("TutorialsMiddle", root);
    tc->bottomLayer = scene.CreateNode("TutorialsBottom", root);
    for (auto& [t, tpl] : HintTemplates()) {
        // Both lists grow together, so one index gives a hint and its template.
        tc->tutorialList.push_back(t);
        tc->templateList.push_back(std::move(tpl));
    }

    if (parts.dialogs) parts.dialogs->tutorialShowing = [tc] { return tc->tutorialShowing; };
    auto offer = [tc](TUTORIAL t) { tc->Offer(t); };
    if (msc) msc->offerTutorial = offer;
    if (parts.searchResult) parts.searchResult->offerTutorial = offer;

    // Does nothing while the game can't be saved. A failed save is reported only when a device
    // store is present, so a run without one, where saving has nowhere to go, stays quiet.
    tc->autoSave = [gdc, msc] {
        if (!gdc->SafeToSaveGame()) return;
        if (!gdc->SaveGameData() && gdc->runtime().Get<engine::IDeviceStore>() && msc)
            msc->OnAutoSaveFailed();
    };
    tc->playerGodName = [gdc] {
        return gdc->playerGodData ? gdc->playerGodData->GetNameText() : std::string();
    };
    tc->liveGodCount = [gdc] { return static_cast<int32_t>(gdc->GetLiveGodDataList().size()); };
    // The rank is 0 when there is no player god.
    tc->playerRegionRank = [gdc] {
        return gdc->playerGodData ? gdc->playerGodData->GetRegionRank() : 0;
    };
    // The battle controller is fixed when the scene is built, but its gods are read at each call.
    // With no controller or no first god the answer is true, so the player counts as the first
    // side by default.
    tc->playerIsFirstGod = [bc = parts.battle.playerBC] {
        return !bc || !bc->godData1 || bc->godData1 == bc->PlayerGodData();
    };
    return tc;
}

}  // namespace talvenor::game
