/*
 * Puts a menu button on the battle screen, builds the menu and the confirmation it leads to, and
 * handles their clicks. The click handlers hold plain pointers to the behaviours, so those must
 * live as long as the buttons. Opening the menu or the confirmation first asks whether the
 * player's battle is still being fought. The menu closes before whatever follows it opens. The
 * confirmation belongs to another behaviour looked up in the scene, which must exist before the
 * build for its box and buttons to be connected.
 */
#include "game/battlescreen/BattleOthersMsgBoxController.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/BackToBeforeBattleMsgBoxController.h"
#include "game/battle/BattleController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

using engine::Button;
using engine::Color;
using engine::Node;

using palette::kInk;

// A paper button with a dark label: the skin's button picture is light.
Button* SkinButton(engine::Scene& s, Node* parent, const std::string& name,
                   const std::string& label, engine::Vec3 pos, engine::Vec2 size, float font) {
    Button* button = node_parts::PaperButton(s, parent, name, pos, size);
    node_parts::Text(s, button->node(), "Label", label, {0, 0, 0},
                     {font, kInk, engine::TextAlign::Center, true, {0, 0}, 6});
    return button;
}

using node_parts::PropagateLayer;

}  // namespace

void BattleOthersMsgBoxController::Start() {
    // Pointers already filled in by the builder stay; only the null ones are looked up.
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (!backToBeforeBattleMBC)
        backToBeforeBattleMBC = scene()->FindBehaviour<BackToBeforeBattleMsgBoxController>();
}

bool BattleOthersMsgBoxController::BattleGoingOn() const {
    // The cast gives null for a null playerBC as well as for a controller of another class, so
    // both count as no battle. A non-null bc also proves that gdc is set, which the next line
    // relies on.
    auto* bc = gdc ? dynamic_cast<BattleController*>(gdc->playerBC) : nullptr;
    return bc && bc->battling && !bc->endingBattle && gdc->currentGameMode == GAME_MODE::BATTLE;
}

void BattleOthersMsgBoxController::Open() {
    // A refused request stays silent: the sound comes only after these checks, so tapping while
    // the menu is open does not repeat it.
    if (mbc == nullptr || mbc->isOpen || !BattleGoingOn()) return;
    if (gdc) gdc->PlayOKSound();
    mbc->Open();
}

void BattleOthersMsgBoxController::Close() {
    if (mbc && mbc->isOpen) mbc->Close();
}

void BattleOthersMsgBoxController::OnButtonHowToPlay() {
    if (gdc) gdc->PlayOKSound();
    Close();
    // Calling an empty std::function throws, so without a provided callback the button only closes
    // the menu.
    if (openHowToPlay) openHowToPlay();
}

void BattleOthersMsgBoxController::OnButtonBackToBeforeBattle() {
    // The battle can end while the menu stands open, so it is tested again here. The menu closes
    // in either case; the cancel sound then tells the player that no confirmation follows.
    Close();
    if (!BattleGoingOn() || backToBeforeBattleMBC == nullptr) {
        if (gdc) gdc->PlayCancelSound();
        return;
    }
    if (gdc) gdc->PlayOKSound();
    backToBeforeBattleMBC->Open();
}

BattleOthersMsgBoxController* BuildBattleOthers(engine::Scene& scene, Node* canvas,
                                                Node* screenLayer, engine::Vec3 buttonPos,
                                                bool inJapanese) {
    // The language is chosen once, at build time, so these button labels stay in it. The box
    // titles below are given both languages instead.
    auto L = [inJapanese](const char* jp, const char* en) {
        return std::string(inJapanese ? jp : en);
    };
    GameDataController* gdc = scene.FindBehaviour<GameDataController>();
    auto* others =
        scene.AddBehaviour<BattleOthersMsgBoxController>(scene.CreateNode("BattleOthersMsgBox"));
    others->gdc = gdc;
    others->backToBeforeBattleMBC = scene.FindBehaviour<BackToBeforeBattleMsgBoxController>();

    Button* open = SkinButton(
        scene, screenLayer, "battleOthers",
        L(FixedText("battlescreen.others").ja.c_str(), FixedText("battlescreen.others").en.c_str()),
        buttonPos, {112, 36}, 18);
    open->onClick = [others] { others->Open(); };
    // BuildBattleScreen has already spread the layer number over its nodes when it adds this
    // button, so the button and its children get it here.
    PropagateLayer(*open->node(), screenLayer->layer);

    MessageBoxLook menu;
    menu.size = {460, 340};
    menu.okJPN = FixedText("battlescreen.close").ja.c_str();
    menu.okENG = FixedText("battlescreen.close").en.c_str();
    // The menu's OK button is labelled as its close button, which is why its handler plays the
    // cancel sound.
    MessageBoxController* box =
        MakeMessageBox(scene, canvas, "battleOthersBox", menu, [others, gdc] {
            if (gdc) gdc->PlayCancelSound();
            others->Close();
        });
    box->setTitleText(FixedText("battlescreen.others2").ja.c_str(),
                      FixedText("battlescreen.others2").en.c_str());
    // Heights count from the middle of the box. The buttons below are 68 high at 50 and -26,
    // covering 16 to 84 and -60 to 8, which leaves a gap of 8 between them.
    box->titleText->localPosition.y = 130;
    SkinButton(scene, box->msgBoxObj, "battleHowToPlay",
               L(FixedText("battlescreen.howToBattle").ja.c_str(),
                 FixedText("battlescreen.howToBattle").en.c_str()),
               {0, 50, 0}, {320, 68}, 26)
        ->onClick = [others] { others->OnButtonHowToPlay(); };
    SkinButton(scene, box->msgBoxObj, "battleBackToBefore",
               L(FixedText("battlescreen.backToBeforeBattle").ja.c_str(),
                 FixedText("battlescreen.backToBeforeBattle").en.c_str()),
               {0, -26, 0}, {320, 68}, 24)
        ->onClick = [others] { others->OnButtonBackToBeforeBattle(); };
    // The handlers capture the behaviour, not the box, and read mbc at the click. Until it is set
    // here, Open and Close do nothing.
    others->mbc = box;

    MessageBoxLook confirm;
    confirm.size = {480, 320};
    confirm.cancelButton = true;
    confirm.okJPN = FixedText("battlescreen.goBack").ja.c_str();
    confirm.okENG = FixedText("battlescreen.goBack").en.c_str();
    confirm.cancelJPN = FixedText("battlescreen.cancel").ja.c_str();
    confirm.cancelENG = FixedText("battlescreen.cancel").en.c_str();
    MessageBoxController* back = MakeMessageBox(scene, canvas, "backToBefore", confirm);
    back->setTitleText(FixedText("battlescreen.backToBeforeBattle2").ja.c_str(),
                       FixedText("battlescreen.backToBeforeBattle2").en.c_str());
    BackToBeforeBattleMsgBoxController* backCtr = others->backToBeforeBattleMBC;
    // The buttons get their actions only when the controller was found, because both handlers use
    // it without a null check.
    if (backCtr) {
        backCtr->mbc = back;
        back->OkButton()->onClick = [backCtr, gdc] {
            if (gdc) gdc->PlayOKSound();
            backCtr->BackToBeforeBattle();
        };
        back->CancelButton()->onClick = [backCtr, gdc] {
            if (gdc) gdc->PlayCancelSound();
            backCtr->Close();
        };
    }
    return others;
}

}  // namespace talvenor::game
