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
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (!backToBeforeBattleMBC)
        backToBeforeBattleMBC = scene()->FindBehaviour<BackToBeforeBattleMsgBoxController>();
}

bool BattleOthersMsgBoxController::BattleGoingOn() const {
    auto* bc = gdc ? dynamic_cast<BattleController*>(gdc->playerBC) : nullptr;
    return bc && bc->battling && !bc->endingBattle && gdc->currentGameMode == GAME_MODE::BATTLE;
}

void BattleOthersMsgBoxController::Open() {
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
    if (howToPlayMBC) howToPlayMBC->Open();
}

void BattleOthersMsgBoxController::OnButtonBackToBeforeBattle() {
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
    auto L = [inJapanese](const char* jp, const char* en) {
        return std::string(inJapanese ? jp : en);
    };
    GameDataController* gdc = scene.FindBehaviour<GameDataController>();
    auto* others =
        scene.AddBehaviour<BattleOthersMsgBoxController>(scene.CreateNode("BattleOthersMsgBox"));
    others->gdc = gdc;
    others->backToBeforeBattleMBC = scene.FindBehaviour<BackToBeforeBattleMsgBoxController>();

    Button* open = SkinButton(scene, screenLayer, "battleOthers", L("その他", "Others"), buttonPos,
                              {112, 36}, 18);
    open->onClick = [others] { others->Open(); };
    PropagateLayer(*open->node(), screenLayer->layer);

    MessageBoxLook menu;
    menu.size = {460, 340};
    menu.okJPN = "閉じる";
    menu.okENG = "Close";
    MessageBoxController* box =
        MakeMessageBox(scene, canvas, "battleOthersBox", menu, [others, gdc] {
            if (gdc) gdc->PlayCancelSound();
            others->Close();
        });
    box->setTitleText("その他", "OTHERS");
    box->titleText->localPosition.y = 130;
    SkinButton(scene, box->msgBoxObj, "battleHowToPlay", L("戦闘の遊び方", "How to Battle"),
               {0, 50, 0}, {320, 68}, 26)
        ->onClick = [others] { others->OnButtonHowToPlay(); };
    SkinButton(scene, box->msgBoxObj, "battleBackToBefore",
               L("戦闘前に戻る", "Back to Before Battle"), {0, -26, 0}, {320, 68}, 24)
        ->onClick = [others] { others->OnButtonBackToBeforeBattle(); };
    others->mbc = box;

    MessageBoxLook helpLook;
    helpLook.size = {500, 620};
    helpLook.okJPN = "閉じる";
    helpLook.okENG = "Close";
    MessageBoxController* help = MakeMessageBox(scene, canvas, "battleHelp", helpLook);
    help->setTitleText("戦闘の遊び方", "HOW TO BATTLE");
    help->titleText->localPosition.y = 270;
    help->setMessageText(
        "・時間ゲージが満ちた側のターンになります。\n"
        "・攻撃：攻撃力と知力、霊剣、ハートでダメージが決まります。\n"
        "・装備：戦う霊剣を選びます。霊剣は戦闘ごとに選び直します。\n"
        "・占領：攻め込んだ側が空白領域を自分のものにします。\n"
        "・後退：攻め込まれた側が戦闘領域を手放し、その分ハートを回復します。\n"
        "・戦闘停止：攻め込んだ側が占領した領域を確定して戦闘を終えます。\n"
        "\n"
        "攻め込んだ側のハートが0になるか、全ての戦闘領域を占領すると戦闘は終わります。",
        "- A side acts when its time gauge is full.\n"
        "- Attack: offense, intellect, the sword and the heart decide the damage.\n"
        "- Equip: choose the sword to fight with. Swords are chosen afresh in every battle.\n"
        "- Occupy: the invader takes the blank battle region.\n"
        "- Retreat: the invaded side gives up battle region and recovers as much heart.\n"
        "- Cease: the invader keeps the region it occupied and ends the battle.\n"
        "\n"
        "The battle ends when the invader's heart reaches 0 or it holds the whole battle region.");
    if (auto* t = help->messageText->ShapeAs<engine::TextShape>()) {
        t->fontSize = 20;
        t->align = engine::TextAlign::Left;
    }
    help->messageText->color = kInk;
    help->messageText->localPosition.y = 20;
    help->OkButton()->onClick = [help, gdc] {
        if (gdc) gdc->PlayCancelSound();
        help->Close();
    };
    others->howToPlayMBC = help;

    MessageBoxLook confirm;
    confirm.size = {480, 320};
    confirm.cancelButton = true;
    confirm.okJPN = "戻る";
    confirm.okENG = "Go back";
    confirm.cancelJPN = "やめる";
    confirm.cancelENG = "Cancel";
    MessageBoxController* back = MakeMessageBox(scene, canvas, "backToBefore", confirm);
    back->setTitleText("戦闘前に戻る", "BACK TO BEFORE BATTLE");
    BackToBeforeBattleMsgBoxController* backCtr = others->backToBeforeBattleMBC;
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
