/*
 * Writes one line of text in the language the game data selects, blinks it through a TextBlinker
 * and moves the window between two marker positions. The preset lines all go through
 * SetMessageText.
 */
#include "game/mainscene/TopBottomMessageWindowController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ui/Blinkers.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

void TopBottomMessageWindowController::Start() {
    // The game data is needed before the first message, because SetMessageText reads the language
    // from it.
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    SetTextChooseCommand();
}

void TopBottomMessageWindowController::SetTextChooseCommand() {
    SetMessageText(FixedText("mainscene.message.chooseCommand").ja,
                   FixedText("mainscene.message.chooseCommand").en);
}

void TopBottomMessageWindowController::SetTextExpandChoose() {
    SetMessageText(FixedText("mainscene.message.chooseBlank").ja,
                   FixedText("mainscene.message.chooseBlank").en);
}

void TopBottomMessageWindowController::SetTextBattleChoose() {
    SetMessageText(FixedText("mainscene.message.chooseEnemy").ja,
                   FixedText("mainscene.message.chooseEnemy").en);
}

void TopBottomMessageWindowController::SetMessageText(const std::string& strJPN,
                                                      const std::string& strENG) {
    // English is used when there is no game data. The text is stored before the node is checked,
    // so text() is right even with nothing to draw on.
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
    // Full alpha again, so that the line is not left faint by the moment the blink stopped.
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
