/*
 * Runs the others menu of the main scene. Open lays out the buttons that apply, fills in the level
 * and the played time and opens the box, and Update keeps those two texts current while it is
 * open. Deleting a game is spread over three calls: OnButtonDeleteData asks, ProceedDeleteData
 * blocks further saves and fades out, and DeleteAndLoadMainScene, a moment later, deletes the data
 * and loads the scene again or returns to the running game. deletingGod_ carries the chosen god
 * between the last two.
 */
#include "game/mainscene/OthersBoxController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceInfo.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/mainscene/MainSceneController.h"
#include "game/persistence/SaveTexts.h"
#include "game/ui/ChangeBGMBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/MusicPlayer.h"
#include "game/world/TextCatalog.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

using engine::Log;

namespace {

// A null node or one without a text shape is passed over, so levelText and playedTimeText may stay
// unset.
void SetText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}

}  // namespace

void OthersBoxController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

// Without a gdc the menu falls back to English.
bool OthersBoxController::InJapanese() const {
    return gdc && gdc->inJapanese;
}

void OthersBoxController::Update(float) {
    if (mbc && mbc->isOpen && gdc && gdc->currentGameMode == GAME_MODE::MAIN) RefreshLevelAndTime();
}

// Uses gdc without a check, so callers test it first, as Update and Open do.
void OthersBoxController::RefreshLevelAndTime() {
    const bool ja = InJapanese();
    SetText(levelText, FormatText("mainscene.others.level", ja,
                                  GetGameLevelText(gdc->gameLevel, gdc->gameLevel, ja)));
    SetText(playedTimeText, FormatText("mainscene.others.played", ja,
                                       SaveTexts::PlayedTimeText(gdc->playedSecs, ja)));
}

void OthersBoxController::Open() {
    InitializeButtons();
    if (gdc) RefreshLevelAndTime();
    if (mbc) mbc->Open();
}

// An entry is hidden when its address is empty in the current language or its flow is unset, so a
// page can be offered in one language and missing in the other.
bool OthersBoxController::Shows(Entry e) const {
    const bool ja = InJapanese();
    const bool cleared = gdc && gdc->CheckGodCleared(gdc->playerGod);
    switch (e) {
        case Entry::HowToPlay:
            return static_cast<bool>(openHowToPlay);
        case Entry::Review:
            return !pages.review.In(ja).empty();
        case Entry::OfficialSite:
            return !pages.officialSite.In(ja).empty();
        case Entry::PrivacyPolicy:
            return !pages.privacyPolicy.In(ja).empty();
        case Entry::OfficialTwitter:
            return !pages.social.In(ja).empty();
        case Entry::SendEmail:
            return !pages.supportMail.empty();
        // A cleared god starts again as New Game Plus; its game is not deleted from here. Until
        // that flow exists, a cleared god's game can be deleted like any other.
        case Entry::NewGamePlus:
            return cleared && openNewGamePlus;
        case Entry::DeleteData:
            // The exact opposite of the NewGamePlus case, so one of the two is shown and never
            // both.
            return !(cleared && openNewGamePlus);
        default:
            return true;
    }
}

void OthersBoxController::InitializeButtons() {
    // If the runtime has no ServicePages, the pages set before stay in use.
    if (const auto* p = runtime().Get<engine::ServicePages>()) pages = *p;
    size_t slot = 0;
    for (int i = 0; i < kEntryCount; ++i) {
        engine::Button* b = buttons[static_cast<size_t>(i)];
        if (!b) continue;
        // A hidden entry uses up no slot. With the first two entries shown and HowToPlay hidden,
        // Review moves up to slots[2]. An entry for which no slot is left is hidden too.
        const bool shown = Shows(static_cast<Entry>(i)) && slot < slots.size();
        b->node()->SetActive(shown);
        b->interactable = true;
        if (shown) b->node()->localPosition = slots[slot++];
    }
}

void OthersBoxController::OnButtonChangeBGM() {
    if (gdc) gdc->PlayOKSound();
    if (changeBGMBox) changeBGMBox->Open();
}

void OthersBoxController::OnButtonCredit() {
    if (gdc) gdc->PlayOKSound();
    if (creditBox) creditBox->Open();
}

void OthersBoxController::OnButtonHowToPlay() {
    if (gdc) gdc->PlayOKSound();
    if (openHowToPlay) openHowToPlay();
}

void OthersBoxController::OpenPage(const engine::PageAddress& page) {
    if (gdc) gdc->PlayOKSound();
    const std::string& url = page.In(InJapanese());
    // The settings file is checked when it is read; this guards pages set some other way.
    if (!engine::IsOpenableWebAddress(url)) {
        Log::Error("Not a web page address; not opened");
        return;
    }
    if (auto* device = runtime().Get<engine::IDeviceInfo>()) device->OpenURL(url);
}

void OthersBoxController::OnButtonReview() {
    OpenPage(pages.review);
}
void OthersBoxController::OnButtonViewOfficialSite() {
    OpenPage(pages.officialSite);
}
void OthersBoxController::OnButtonPrivacyPolicy() {
    OpenPage(pages.privacyPolicy);
}
void OthersBoxController::OnButtonOfficialTwitter() {
    OpenPage(pages.social);
}

std::string OthersBoxController::SupportMailLink(const std::string& address, bool japanese) {
    return engine::MailtoLink(address, FixedText("mainscene.others.mail.subject").In(japanese),
                              FixedText("mainscene.others.mail.body").In(japanese));
}

void OthersBoxController::OnButtonSendEmail() {
    if (gdc) gdc->PlayOKSound();
    if (!engine::IsPlainMailAddress(pages.supportMail)) {
        Log::Error("Not a plain mail address; no mail draft opened");
        return;
    }
    if (auto* device = runtime().Get<engine::IDeviceInfo>())
        device->OpenURL(SupportMailLink(pages.supportMail, InJapanese()));
}

void OthersBoxController::OnButtonNewGamePlus() {
    if (openNewGamePlus) openNewGamePlus();
}

void OthersBoxController::OnButtonDeleteData() {
    // The message needs the god's names, so without playerGodData no question is asked.
    if (!gdc || !gdc->playerGodData || !deleteDataMsgBox) return;
    gdc->PlayOKSound();
    const GodData& p = *gdc->playerGodData;
    deleteDataMsgBox->setMessageText(
        FormatText("mainscene.others.delete.message", true, p.nameJapanese),
        FormatText("mainscene.others.delete.message", false, p.nameEnglish));
    deleteDataMsgBox->Open();
}

void OthersBoxController::ProceedDeleteData() {
    // deletingGod_ doubles as a lock: while a deletion is pending, a second confirmation does
    // nothing.
    if (!gdc || deletingGod_ != GOD::NONE) return;
    deletingGod_ = gdc->playerGod;
    // From here on nothing may write this game again: a save still waiting, or one the leaving
    // app asks for, would bring the deleted game back.
    gdc->HoldGameSaves(true);
    // Cleared before the reload so that the next main scene does not pick up a New Game Plus
    // request.
    if (gdc->isp) gdc->isp->newGamePlus = false;
    gdc->PlayDeadSound();
    gdc->FadeOut();
    gdc->ShowLoadingText();
    // The delay lets the fade and the loading text begin before the deletion and the scene load
    // run.
    Invoke([this] { DeleteAndLoadMainScene(); }, kDeleteAfterSecs);
}

void OthersBoxController::DeleteAndLoadMainScene() {
    const GOD god = deletingGod_;
    // Reset before anything can fail, so that after a refused deletion the player can try again.
    deletingGod_ = GOD::NONE;
    if (!gdc || god == GOD::NONE) return;
    Log::Info("Delete and Loading main scene");
    if (!gdc->DeleteSavedData(god)) {
        // The store refused: the game is still there and still being played. Say so rather than
        // start afresh as if it were gone.
        gdc->HoldGameSaves(false);
        // Together with releasing the saves, this takes back what ProceedDeleteData put over the
        // screen.
        gdc->HideLoadingText();
        gdc->FadeIn();
        // If the god's data cannot be found, the message uses the name of the enum value in both
        // languages.
        const GodData* p = gdc->GetGodData(god);
        const std::string ja = p ? p->nameJapanese : ToName(god);
        const std::string en = p ? p->nameEnglish : ToName(god);
        if (msc)
            msc->OpenMessageBox(FixedText("mainscene.others.deleteFailed.title").ja,
                                FixedText("mainscene.others.deleteFailed.title").en,
                                FormatText("mainscene.others.deleteFailed.message", true, ja),
                                FormatText("mainscene.others.deleteFailed.message", false, en));
        return;
    }
    // The hold on saves is kept on this path, since the deleted game must not be written again. A
    // loadScene callback takes precedence over the runtime's own loading.
    if (loadScene)
        loadScene("MainScene");
    else if (runtime().HasScene("MainScene"))
        runtime().LoadScene("MainScene");
    else
        Log::Error("No scene named MainScene to load");
    if (gdc->bgmCtr) gdc->bgmCtr->PlayBGM(BGM::TITLE);
}

}  // namespace talvenor::game
