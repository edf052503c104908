/*
 * Gives a god its music, either from its origin or by the player's choice in a dialog.
 * MakeChangeBGMBox builds the dialog and wires the buttons; a tap runs a handler that goes through
 * Choose, which stores the track in the player's god data, plays it and refreshes the highlight.
 */
#include "game/ui/ChangeBGMBoxController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/RegionData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

BGM OriginBGMFor(REGION largeArea) {
    switch (largeArea) {
        case REGION::BALKAN:
        case REGION::EGYPT:
            return BGM::EAST_EUROPE;
        case REGION::WEST_ASIA:
            return BGM::PERSIAN;
        case REGION::SOUTH_ASIA:
            return BGM::INDIAN;
        case REGION::CHINA:
            return BGM::CHINESE;
        case REGION::KOREA:
            return BGM::KOREAN;
        case REGION::JAPAN:
            return BGM::JAPANESE;
        default:
            return BGM::WEST_EUROPE;
    }
}

void UpdateBGMtoOrigin(GodData& god, const GameDataController& gdc) {
    engine::Log::Info("Updating BGM");
    const RegionData* rd = gdc.GetRegionDataFromRegionID(god.originRegionID);
    // An origin without region data is passed as NONE and so gets the default, WEST_EUROPE.
    god.mainBGM = OriginBGMFor(rd ? rd->regionL : REGION::NONE);
}

void ChangeBGMBoxController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void ChangeBGMBoxController::Open() {
    // Refreshed at each opening, since mainBGM can also change outside this dialog, as in
    // UpdateBGMtoOrigin.
    Highlight();
    if (mbc) mbc->Open();
}

int ChangeBGMBoxController::HighlightedIndex() const {
    // The tracks in kTracks all differ, so Highlight lights at most one button and the first hit
    // is the only one.
    for (int i = 0; i < kChoices; ++i)
        if (buttons[i] && buttons[i]->forceHighlight) return i;
    return -1;
}

void ChangeBGMBoxController::Choose(BGM bgm) {
    if (!gdc || !gdc->playerGodData) return;
    // Stored before playing, because PlayMainBGM is not told the track.
    gdc->playerGodData->mainBGM = bgm;
    gdc->PlayMainBGM();
    Highlight();
}

void ChangeBGMBoxController::Highlight() {
    // Without a player god the track counts as NONE, which lights the silence button.
    const BGM current = gdc && gdc->playerGodData ? gdc->playerGodData->mainBGM : BGM::NONE;
    for (int i = 0; i < kChoices; ++i) {
        if (!buttons[i]) continue;
        buttons[i]->interactable = true;
        buttons[i]->forceHighlight = kTracks[static_cast<size_t>(i)] == current;
    }
}

ChangeBGMBoxController* MakeChangeBGMBox(engine::Scene& scene, engine::Node* parent,
                                         bool inJapanese) {
    MessageBoxLook look;
    look.size = {460, 560};
    MessageBoxController* mbc = MakeMessageBox(scene, parent, "mbChangeBGM", look);
    const BilingualText& title = FixedText("ui.bgm.title");
    mbc->setTitleText(title.ja, title.en);
    auto* ctrl = scene.AddBehaviour<ChangeBGMBoxController>(mbc->node());
    ctrl->mbc = mbc;
    struct Choice {
        const char* name;
        const char* text;
    };
    // Entry i here, handlers[i] and kTracks[i] must mean the same choice. Reordering one list
    // alone would make a tap play one track under another's label, or light the wrong button.
    static const Choice choices[ChangeBGMBoxController::kChoices] = {
        {"bgmWestEurope", "ui.bgm.westEurope"}, {"bgmEastEurope", "ui.bgm.eastEurope"},
        {"bgmPersia", "ui.bgm.persia"},         {"bgmIndia", "ui.bgm.india"},
        {"bgmChina", "ui.bgm.china"},           {"bgmKorea", "ui.bgm.korea"},
        {"bgmJapan", "ui.bgm.japan"},           {"bgmNone", "ui.bgm.none"},
    };
    void (ChangeBGMBoxController::*handlers[ChangeBGMBoxController::kChoices])() = {
        &ChangeBGMBoxController::OnButtonWestEurope, &ChangeBGMBoxController::OnButtonEastEurope,
        &ChangeBGMBoxController::OnButtonPersia,     &ChangeBGMBoxController::OnButtonIndia,
        &ChangeBGMBoxController::OnButtonChina,      &ChangeBGMBoxController::OnButtonKorea,
        &ChangeBGMBoxController::OnButtonJapan,      &ChangeBGMBoxController::OnButtonNone};
    for (int i = 0; i < ChangeBGMBoxController::kChoices; ++i) {
        engine::Node* b = scene.CreateNode(choices[i].name, mbc->msgBoxObj);
        // Two columns filled row by row: i = 5 is odd, so x is 105, and 5 / 2 = 2 gives y = 170 -
        // 160 = 10.
        b->localPosition = {i % 2 == 0 ? -105.f : 105.f, 170.f - 80.f * static_cast<float>(i / 2),
                            0};
        b->shape = engine::RectShape{{196, 64}};
        b->order = 4;
        auto* button = scene.AddBehaviour<engine::Button>(b);
        button->normalColor = engine::Color::FromRGBA8(150, 112, 72);
        button->highlightColor = engine::Color::FromRGBA8(176, 58, 42);
        engine::Node* label = scene.CreateNode("Label", b);
        engine::TextShape t;
        t.text = FixedText(choices[i].text).In(inJapanese);
        t.fontSize = 24;
        label->shape = t;
        label->color = engine::Color::FromRGBA8(255, 248, 236);
        // One above the button's order of 4, so the text draws over its rectangle.
        label->order = 5;
        auto handler = handlers[i];
        // The handler is captured by value because the handlers array is local and gone by the
        // time of a tap.
        button->onClick = [ctrl, handler] { (ctrl->*handler)(); };
        ctrl->buttons[static_cast<size_t>(i)] = button;
    }
    // OK only closes the dialog, as the choice already took effect at the tap.
    mbc->OkButton()->onClick = [mbc] { mbc->Close(); };
    return ctrl;
}

}  // namespace talvenor::game
