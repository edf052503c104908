/*
 * Copies the state of a running battle onto the screen's nodes and buttons. Draw is the single
 * entry: it updates the command buttons first, then, in a live battle, the title, the ground and
 * both sides through DrawSide, which in turn keeps the side's sprite up to date. It runs from
 * LateUpdate and again from a call that renews itself each frame. Nothing is drawn until both
 * playerBC and gdc are set. Absent nodes are skipped, so a partly built screen still draws the
 * rest.
 */
#include "game/battlescreen/BattleScreenView.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleCommandButtonsEnableDisable.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleDamage.h"
#include "game/battle/BattleTopParameterBoxController.h"
#include "game/battle/TimeGaugeController.h"
#include "game/battlescreen/BattleGround.h"
#include "game/battlescreen/CharacterSpritesController.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

// Ignores a null node or one whose shape is not text, so callers pass optional nodes without
// checking. The string is written just when it differs, which matters because Draw repeats the
// same values many times.
void SetText(engine::Node* n, const std::string& str) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr)
        if (t->text != str) t->text = str;
}

}  // namespace

// Looks up just the controllers that were not assigned beforehand. playerBC and sprites are not
// searched for here, so whoever builds the screen has to set them.
void BattleScreenView::Start() {
    engine::Scene& s = *scene();
    if (!gdc) gdc = s.FindBehaviour<GameDataController>();
    if (!log) log = s.FindBehaviour<BattleBottomMsgWindowController>();
    if (!commandButtons) commandButtons = s.FindBehaviour<BattleCommandButtonsController>();
    if (!enableDisable) enableDisable = s.FindBehaviour<BattleCommandButtonsEnableDisable>();
    if (!topBox) topBox = s.FindBehaviour<BattleTopParameterBoxController>();
    if (!timeGauge) timeGauge = s.FindBehaviour<TimeGaugeController>();
    // DrawSide uses the controller's bar widths directly and clamps them to gaugeWidth, so both
    // must share one scale. It is copied once: a later change to gaugeWidth has to be passed on as
    // well.
    if (timeGauge) timeGauge->gaugeMaxX = gaugeWidth;
    DrawAfterRoutines();
}

// Hearts and shares move inside the battle's routines, which run after every LateUpdate; a
// call made for the next frame runs after them, so the screen never shows last frame's numbers.
void BattleScreenView::DrawAfterRoutines() {
    // Each call schedules one successor, which keeps a single chain going. Calling this a second
    // time from elsewhere would start another chain and draw once more per frame.
    Invoke(
        [this] {
            Draw();
            DrawAfterRoutines();
        },
        0);
}

// Here side is 1 or 2, as GodOfSide expects, not the 0 or 1 that indexes sides. A sword with
// durability 12 of 30 gives its name, then on a second line "(12/30)" and the special attack
// between dashes.
std::string BattleScreenView::SwordText(int side) const {
    const GodData* gd = playerBC ? playerBC->GodOfSide(side) : nullptr;
    const ItemData* sword = gd ? gd->itemDataEquipWeapon : nullptr;
    if (sword == nullptr) return "-";
    return fmt::format("{}\n({}/{}) -{}-", sword->GetName(), sword->durability,
                       sword->maxDurability, sword->GetSpecialAttackStringShort());
}

void BattleScreenView::LateUpdate(float) {
    Draw();
}

void BattleScreenView::Draw() {
    if (playerBC == nullptr || gdc == nullptr) return;
    // This comes before the check for a live battle, so that the buttons go dead as soon as the
    // mode leaves BATTLE, while the rest of the picture stays as it was.
    DrawCommands();
    // The last battle's faces stay up while the screen slides away; only a live battle redraws.
    if (gdc->currentGameMode != GAME_MODE::BATTLE || !playerBC->godData1 || !playerBC->godData2)
        return;
    if (topBox)
        SetText(titleText, gdc->inJapanese ? topBox->battleTitleJPN : topBox->battleTitleENG);
    const BilingualText& offense = playerBC->chronicalBattle
                                       ? FixedText("battlescreen.topBox.chronicalOffense")
                                       : FixedText("battlescreen.topBox.territorialOffense");
    SetText(offenseLabel, offense.In(gdc->inJapanese));
    // The picture follows the invaded god's origin region. With no invaded god the previous ground
    // is left in place.
    if (ground && playerBC->invadedGD)
        if (auto* image = ground->ShapeAs<engine::ImageShape>())
            image->image = BattleGroundImage(BattleGroundOf(playerBC->invadedGD->originRegionID));
    DrawSide(0);
    DrawSide(1);
    SetText(blankShare, std::to_string(playerBC->blankRegionAmount));
    if (log && logText) SetText(logText, log->shownText);
}

// Fills one side from its god. The index is 0 or 1 and becomes 1 or 2 for GodOfSide and SwordText.
// If there is no god, the side keeps what it last showed.
void BattleScreenView::DrawSide(int index) {
    Side& side = sides[static_cast<size_t>(index)];
    GodData* gd = playerBC->GodOfSide(index + 1);
    if (gd == nullptr) return;
    SetText(side.name, gd->GetNameText());
    if (side.colorBar) side.colorBar->color = {gd->color.r, gd->color.g, gd->color.b, 1};
    if (side.shareFrame) side.shareFrame->color = {gd->color.r, gd->color.g, gd->color.b, 1};
    SetText(side.region, std::to_string(gd->GetRegionAmount()));
    SetText(side.heart, std::to_string(gd->GetHeart()));
    SetText(side.offense,
            std::to_string(BattleDamage::GetBattleOffense(*gd, playerBC->chronicalBattle)));
    SetText(side.intellect, std::to_string(gd->GetIntellect(false)));
    SetText(side.speed, std::to_string(gd->GetSpeed(false)));
    SetText(side.sword, SwordText(index + 1));
    SetText(side.share, std::to_string(gd->battlingRegionAmount));

    const bool changing = index == 0 ? playerBC->heartText1Blinking : playerBC->heartText2Blinking;
    const int64_t frame = runtime().time().frameCount;
    // While the heart is changing, the colour swaps every 4 frames: frame 9 gives 9 / 4 = 2, even,
    // so the changing colour; frame 13 gives 3, odd, so the normal one. The pace follows the frame
    // rate, not seconds.
    if (side.heart)
        side.heart->color = changing && (frame / 4) % 2 == 0 ? heartChangingColor : heartColor;
    DrawSprite(index, *gd);
    if (side.shareArrow) {
        // Occupying pulls from the pool towards the side; retreating gives back to the pool.
        const bool moving = index == 0 ? playerBC->ovalGod1Blinking : playerBC->ovalGod2Blinking;
        const bool inward = gd->occupyingBlankRegionInBattle;
        side.shareArrow->SetActive(moving);
        // The pool lies between the sides, so the same movement points opposite ways. Occupying
        // points left for index 0 and right for index 1; retreating turns both around.
        if (auto* img = side.shareArrow->ShapeAs<engine::ImageShape>())
            img->image = (index == 0) == inward ? "icon/arrow_left" : "icon/arrow_right";
        // The arrow pulses with 15 frames at full alpha and 15 at 0.35.
        side.shareArrow->color.a = (frame / 15) % 2 == 0 ? 1.0f : 0.35f;
    }
    const bool paralyzed =
        index == 0 ? playerBC->paralyzeMarker1Shown : playerBC->paralyzeMarker2Shown;
    if (side.paralyzeMarker) side.paralyzeMarker->SetActive(paralyzed);

    if (timeGauge && side.gaugeFill) {
        const float w =
            std::clamp(index == 0 ? timeGauge->bar1Width : timeGauge->bar2Width, 0.0f, gaugeWidth);
        const bool full = index == 0 ? timeGauge->fullMarker1Shown : timeGauge->fullMarker2Shown;
        if (auto* r = side.gaugeFill->ShapeAs<engine::RectShape>()) r->size.x = w;
        // The bar is placed by its centre, so it moves by half its width to keep the left end
        // fixed. With gaugeLeftX at -100 and a width of 50 the centre is -75, and the bar covers
        // -100 to -50.
        side.gaugeFill->localPosition.x = gaugeLeftX + w / 2;
        side.gaugeFill->SetActive(w > 0.5f);
        side.gaugeFill->color = full ? gaugeFullColor : gaugeColor;
        if (side.gaugeFull) side.gaugeFull->SetActive(full);
    }
}

void BattleScreenView::DrawSprite(int index, const GodData& gd) {
    Side& side = sides[static_cast<size_t>(index)];
    if (side.spriteHolder == nullptr || sprites == nullptr) return;
    // Called on every draw of a live battle, so it must stop here unless the god's image has
    // changed; otherwise the picture would be remade each time and lose any shake in progress.
    if (side.spriteCtr && side.spriteCtr->god == gd.imageGod) return;
    const std::string name = index == 0 ? "God1Sprite" : "God2Sprite";
    if (side.sprite) {
        // Renaming first frees the name for the new picture, even if the old node lingers for a
        // while after Destroy.
        side.sprite->SetName(name + "Old");
        scene()->Destroy(side.sprite);
    }
    // The old controller sat on the node just destroyed, so spriteCtr and sprite have to be
    // replaced together.
    side.spriteCtr = sprites->InstantiateSpriteObj(gd.imageGod, side.spriteHolder);
    side.sprite = side.spriteCtr->node();
    side.sprite->SetName(name);
    // The gods face each other.
    if (index == 0)
        side.spriteCtr->FaceRight();
    else
        side.spriteCtr->FaceLeft();
}

void BattleScreenView::DrawCommands() {
    // The commands answer only in battle mode, with the command buttons showing, the battle not
    // ending and no dialog open. Every button below builds on this value.
    const bool turn = gdc->currentGameMode == GAME_MODE::BATTLE && commandButtons &&
                      commandButtons->showing && !playerBC->endingBattle && !playerBC->DialogOpen();
    const bool retreatShown = enableDisable && enableDisable->retreatButtonShown;
    const bool endShown = enableDisable && enableDisable->endButtonShown;
    if (attackButton) attackButton->interactable = turn;
    if (equipButton) equipButton->interactable = turn;
    if (occupyButton)
        occupyButton->interactable = turn && enableDisable && !enableDisable->occupyButtonCovered;
    if (retreatButton) {
        retreatButton->node()->SetActive(retreatShown);
        // retreatShown can be true only when enableDisable exists, so the dereference after it
        // relies on this order of tests.
        retreatButton->interactable = turn && retreatShown && !enableDisable->retreatButtonCovered;
    }
    if (ceaseButton) {
        ceaseButton->node()->SetActive(endShown);
        ceaseButton->interactable = turn;
    }
    if (turnText) {
        // The hint stays empty while the battle is ending or a dialog is open, which wipes the
        // earlier line.
        std::string hint;
        if (turn)
            hint = FixedText("battlescreen.yourTurn").In(gdc->inJapanese);
        else if (!playerBC->endingBattle && !playerBC->DialogOpen())
            hint = FixedText("battlescreen.waiting").In(gdc->inJapanese);
        SetText(turnText, hint);
    }
}

}  // namespace talvenor::game
