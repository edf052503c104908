#include "game/mainscene/TopBottomMessageWindowController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ui/Blinkers.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void TopBottomMessageWindowController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    SetTextChooseCommand();
}

void TopBottomMessageWindowController::SetTextChooseCommand() {
    SetMessageText("コマンドを選択して下さい", "Choose the next command");
}

void TopBottomMessageWindowController::SetTextExpandChoose() {
    SetMessageText("入植する歴史的空白を選んで下さい", "Choose the historical blank to colonize.");
}

void TopBottomMessageWindowController::SetTextBattleChoose() {
    SetMessageText("攻め込む国神を選んで下さい", "Choose the country to invade.");
}

void TopBottomMessageWindowController::SetMessageText(const std::string& strJPN,
                                                      const std::string& strENG) {
    text_ = gdc && gdc->inJapanese ? strJPN : strENG;
    if (!textObj) return;
    if (auto* t = textObj->ShapeAs<engine::TextShape>()) t->text = text_;
}

void TopBottomMessageWindowController::Blink() {
    if (textBlinker) textBlinker->Blink(true);
}

void TopBottomMessageWindowController::StopBlink() {
    if (!textBlinker) return;
    textBlinker->Blink(false);
    if (textObj) textObj->color.a = 1;
}

void TopBottomMessageWindowController::Show() {
    if (showPosObj) node()->localPosition = showPosObj->localPosition;
    showing = true;
}

void TopBottomMessageWindowController::Hide() {
    if (hidePosObj) node()->localPosition = hidePosObj->localPosition;
    showing = false;
}

}  // namespace talvenor::game
