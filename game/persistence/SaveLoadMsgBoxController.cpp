/*
 * Runs saving and loading through numbered slots. Slot boxes preview what the device store holds,
 * a tapped box hands its mode, slot number and occupancy to a confirmation, and OK there either
 * saves at once or starts a load routine. A load checks the stored file before the running game is
 * touched and finishes after one fixed step, while a loading flag refuses further taps. The mode
 * is copied from the slot dialog to the boxes and on to the confirmation, so Initialize must give
 * the boxes a mode first: a box whose mode is NONE ignores taps.
 */
#include "game/persistence/SaveLoadMsgBoxController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/GameFileAccess.h"
#include "game/persistence/SaveTexts.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/TextCatalog.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

using engine::Log;

namespace {

// A null node or one without a TextShape is skipped, so a box that lacks some of its labels still
// refreshes the others.
void SetText(engine::Node* n, const std::string& str) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = str;
}

// Without a game data controller the texts fall back to English.
bool Japanese(const GameDataController* gdc) {
    return gdc && gdc->inJapanese;
}

// The scene is tested before runtime() is used, so a behaviour outside a scene gets null, which
// the callers handle as having no store.
engine::IDeviceStore* StoreOf(const engine::Behaviour& b) {
    return b.scene() ? b.runtime().Get<engine::IDeviceStore>() : nullptr;
}

// The god a stored slot was played as, when the slot names one this scene knows.
GodData* SlotGod(engine::IDeviceStore& store, const std::string& filename,
                 const GameDataController& gdc) {
    // Null covers three cases alike: no stored value, a number EnumFromStored turns down, and a
    // god for whom the lookup finds no data. The callers treat them all as an unusable slot.
    const auto stored = store.LoadInt(filename, SavedGameIO::kPlayerGod);
    if (!stored) return nullptr;
    const auto god = EnumFromStored<GOD>(*stored, filename + "?tag=" + SavedGameIO::kPlayerGod);
    if (!god) return nullptr;
    return gdc.GetGodData(*god);
}

// Why a stored slot cannot be loaded, or empty when it can. Everything is checked before the
// load so that a damaged slot never leaves the running game half replaced.
std::string SlotProblem(engine::IDeviceStore& store, const std::string& filename,
                        const GameDataController& gdc) {
    if (!store.FileExists(filename)) return filename + " does not exist";
    if (!SlotGod(store, filename, gdc)) return filename + " names no god of this game";
    std::vector<GOD> gods;
    // The file is checked against the gods and item names of the running scene. Without an item
    // list, Validate gets an empty set of names.
    for (const GodData* gd : gdc.GetGodDataList()) gods.push_back(gd->god);
    std::vector<std::string> items;
    if (gdc.itemList) items = gdc.itemList->StoredNames();
    DeviceStoreGameFile file(store, filename);
    std::string error;
    if (!SavedGameIO::Validate(file, gods, items, error)) return error;
    return {};
}

void OpenNotice(MessageBoxController* notice, const std::string& titleJPN,
                const std::string& titleENG, const std::string& msgJPN, const std::string& msgENG) {
    if (notice) notice->Open(titleJPN, titleENG, msgJPN, msgENG);
}

// The notice takes both languages at once, so the text is formatted twice, with true for Japanese
// and false for English.
void OpenDamagedNotice(MessageBoxController* notice, int32_t n) {
    OpenNotice(notice, FixedText("persistence.cannotLoad").ja,
               FixedText("persistence.cannotLoad").en,
               FormatText("persistence.slot.damaged", true, n),
               FormatText("persistence.slot.damaged", false, n));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A slot box

void SaveBoxSmallController::Initialize(DATA_MODE data_mode) {
    // Rebuilds the whole card from the store. The old face goes first, so the early returns for an
    // empty or damaged slot leave no portrait of the previous game behind.
    dataMode = data_mode;
    ClearFace();
    engine::IDeviceStore* store = StoreOf(*this);
    const std::string filename = GameDataController::GetSlotFileName(indexNumber);
    SetText(numberText, fmt::format("({})", indexNumber));
    // With no store or no game data the slot counts as EMPTY too, so the box still gets a definite
    // state.
    if (!store || !gdc || !store->FileExists(filename)) {
        ShowEmpty();
        return;
    }
    GodData* sceneGod = SlotGod(*store, filename, *gdc);
    if (!sceneGod || !godData) {
        ShowDamaged();
        return;
    }

    // The preview starts from the god as this game knows it, so a list the slot lacks shows the
    // god's own name, colour and portrait rather than those of the previous preview.
    godData->nameJapanese = sceneGod->nameJapanese;
    godData->nameEnglish = sceneGod->nameEnglish;
    godData->color = sceneGod->color;
    godData->imageGod = sceneGod->imageGod;
    godData->god = sceneGod->god;
    DeviceStoreGameFile file(*store, filename);
    // What the slot stores replaces the values copied above, so picture, colour and name have to
    // be read after this call.
    SavedGameIO::PreviewGod(*godData, file, gdc->itemList);
    const GOD image = godData->imageGod;
    const engine::Color color = godData->color;
    const std::string name = Japanese(gdc) ? godData->nameJapanese : godData->nameEnglish;
    // The god goes back to NONE, and the command and item pointer are cleared with it, so this
    // state does not outlast the preview. Names, colour and picture stay until the next preview
    // overwrites them.
    godData->god = GOD::NONE;
    godData->commandInProgress = COMMAND::NONE;
    godData->enhancingItemData = nullptr;

    state_ = SlotState::FILLED;
    const bool ja = Japanese(gdc);
    Tint(color);
    SetText(nameText, name);
    // A missing date does not make the slot damaged: it stays FILLED and can still be loaded, with
    // a blank date and a line in the log.
    const std::string dateTime = SaveTexts::SavedDateTimeText(*store, filename, ja);
    if (dateTime.empty())
        Log::Info(fmt::format("<Save/Load> No saved time data at index = {}", indexNumber));
    SetText(dateTimeText, dateTime);
    SetText(playedTimeText, SaveTexts::PlayedTimeText(*store, filename, ja));
    // A slot without a stored level shows a blank difficulty rather than a default one.
    const auto level = store->LoadInt(filename, SavedGameIO::kGameLevel);
    SetText(difficultyText,
            level ? GetGameLevelText(static_cast<GAME_LEVEL>(*level), GAME_LEVEL::NONE, ja)
                  : std::string());
    ShowTitles(true);
    if (emptyMark) emptyMark->SetActive(false);
    if (faceHolder && scene()) {
        face_ = scene()->CreateNode("SlotFace", faceHolder);
        face_->shape =
            engine::ImageShape{dialog_parts::GodPicture("face", image), {faceSize, faceSize}};
        // One order above the holder and on the same layer: a holder at order 5 gets its face at
        // 6.
        face_->order = faceHolder->order + 1;
        face_->layer = faceHolder->layer;
    }
}

// The EMPTY state makes a tap do nothing when loading, and makes saving ask without the overwrite
// warning. This can run with a null gdc, in which case the label is English.
void SaveBoxSmallController::ShowEmpty() {
    state_ = SlotState::EMPTY;
    Tint(kEmptyTint);
    SetText(nameText, "EMPTY");
    ShowTitles(false);
    if (emptyMark) {
        emptyMark->SetActive(true);
        SetText(emptyMark->FindChild("Label"), FixedText("persistence.noData").In(Japanese(gdc)));
    }
}

// The frame gets the same grey as an empty slot, so the name and label texts are what tell the two
// apart.
void SaveBoxSmallController::ShowDamaged() {
    state_ = SlotState::DAMAGED;
    Log::Error(fmt::format("<Save/Load> Slot {} holds data that cannot be read", indexNumber));
    Tint(kEmptyTint);
    SetText(nameText, FixedText("persistence.damagedData").In(Japanese(gdc)));
    ShowTitles(false);
    if (emptyMark) {
        emptyMark->SetActive(true);
        SetText(emptyMark->FindChild("Label"),
                FixedText("persistence.unreadable").In(Japanese(gdc)));
    }
}

// Titles and values are switched together. An empty or damaged slot hides the old date, time and
// level texts instead of clearing them, so they must stay inactive until a preview has rewritten
// them.
void SaveBoxSmallController::ShowTitles(bool show) {
    for (engine::Node* n : {dateTimeTitle, playedTimeTitle, difficultyTitle, dateTimeText,
                            playedTimeText, difficultyText})
        if (n) n->SetActive(show);
}

void SaveBoxSmallController::Tint(const engine::Color& c) {
    // Alpha is fixed at 1, so a god colour with a lower alpha cannot make the frame see-through.
    for (engine::Node* n : {frameObj, underbarObj})
        if (n) n->color = {c.r, c.g, c.b, 1};
}

void SaveBoxSmallController::ClearFace() {
    if (face_ && scene()) scene()->Destroy(face_);
    // Dropped even when there is no scene to destroy it in, so face() does not return a node from
    // an earlier refresh.
    face_ = nullptr;
}

void SaveBoxSmallController::OnButtonPressed() {
    // One question at a time: the slot cards lie beside the confirmation, not under it.
    if (!pslmbc || (pslmbc->msgBoxCtr && pslmbc->msgBoxCtr->isOpen) || pslmbc->loading()) return;
    // Taps are also refused while the slot dialog is closing, or a question could open over a
    // dialog that is going away.
    if (slotDialog && (!slotDialog->isOpen || slotDialog->closing)) return;
    if (dataMode == DATA_MODE::LOAD && state_ == SlotState::EMPTY) return;
    if (dataMode == DATA_MODE::LOAD && state_ == SlotState::DAMAGED) {
        if (gdc) gdc->PlayCancelSound();
        OpenDamagedNotice(noticeBox, indexNumber);
        return;
    }
    if (dataMode != DATA_MODE::SAVE && dataMode != DATA_MODE::LOAD) return;
    if (gdc) gdc->PlayOKSound();
    // DAMAGED counts as holding data, so saving over a damaged slot asks the overwrite question.
    pslmbc->Prepare(dataMode, indexNumber, state_ != SlotState::EMPTY);
}

// ---------------------------------------------------------------------------------------------
// The slot dialog

void SaveLoadMsgBoxController::Open(DATA_MODE data_mode) {
    // Opening neither stores the mode nor refreshes the boxes here; Initialize does both. A mode
    // other than SAVE or LOAD opens nothing.
    if (!msgBoxCtr) return;
    if (data_mode == DATA_MODE::SAVE)
        msgBoxCtr->Open(FixedText("persistence.save").ja, FixedText("persistence.save").en,
                        FixedText("persistence.chooseTheSlotToSave").ja,
                        FixedText("persistence.chooseTheSlotToSave").en);
    else if (data_mode == DATA_MODE::LOAD)
        msgBoxCtr->Open(FixedText("persistence.load").ja, FixedText("persistence.load").en,
                        FixedText("persistence.chooseTheSlotToLoad").ja,
                        FixedText("persistence.chooseTheSlotToLoad").en);
}

void SaveLoadMsgBoxController::Initialize(DATA_MODE data_mode) {
    if (data_mode != DATA_MODE::NONE) dataMode = data_mode;
    // The boxes get the stored mode, not the argument: after Initialize(LOAD), a call with NONE
    // refreshes them as LOAD again.
    for (SaveBoxSmallController* box : saveBoxSmallCtr)
        if (box) box->Initialize(dataMode);
}

void SaveLoadMsgBoxController::OnButtonClose() {
    // The slot dialog stays while its confirmation is open or a load is running, so neither is
    // left without the dialog it came from.
    if (pslmbc && ((pslmbc->msgBoxCtr && pslmbc->msgBoxCtr->isOpen) || pslmbc->loading())) return;
    if (pslmbc && pslmbc->gdc) pslmbc->gdc->PlayCancelSound();
    if (msgBoxCtr) msgBoxCtr->Close();
}

// ---------------------------------------------------------------------------------------------
// The confirmation

ProceedTexts ProceedSaveLoadTexts(DATA_MODE data_mode, int32_t n, bool slot_has_data) {
    ProceedTexts t;
    // Occupancy matters only for saving: slot 2 with data gets the overwrite question, without
    // data the plain save question. Any mode other than SAVE gets the load texts.
    if (data_mode == DATA_MODE::SAVE) {
        t.titleJPN = FixedText("persistence.save2").ja;
        t.titleENG = FixedText("persistence.save2").en;
        const BilingualText ask = FormatTexts(
            slot_has_data ? "persistence.slot.overwriteAsk" : "persistence.slot.saveAsk", n);
        t.msgJPN = ask.ja;
        t.msgENG = ask.en;
    } else {
        t.titleJPN = FixedText("persistence.load2").ja;
        t.titleENG = FixedText("persistence.load2").en;
        t.msgJPN = FormatText("persistence.slot.loadAsk", true, n);
        t.msgENG = FormatText("persistence.slot.loadAsk", false, n);
    }
    return t;
}

void ProceedSaveLoadMsgBoxController::Prepare(DATA_MODE data_mode, int32_t index,
                                              bool slot_has_data) {
    // Kept for OnButtonOK, which acts on these two fields and not on the tapped box.
    dataMode = data_mode;
    indexNumber = index;
    if (!msgBoxCtr) return;
    const ProceedTexts t = ProceedSaveLoadTexts(data_mode, index, slot_has_data);
    msgBoxCtr->Open(t.titleJPN, t.titleENG, t.msgJPN, t.msgENG);
}

void ProceedSaveLoadMsgBoxController::Update(float) {
    // Checked on every update, so the backdrop follows the box whichever way it was closed.
    const bool show = msgBoxCtr && msgBoxCtr->isOpen;
    if (backdrop && backdrop->activeSelf() != show) backdrop->SetActive(show);
}

void ProceedSaveLoadMsgBoxController::OnButtonOK() {
    // The closing test stops a second tap on OK from saving again while the box is going away.
    if (loading_ || !msgBoxCtr || !msgBoxCtr->isOpen || msgBoxCtr->closing) return;
    Log::Info(fmt::format("{}:  Data slot {}", ToName(dataMode), indexNumber));
    const int32_t n = indexNumber;
    engine::IDeviceStore* store = StoreOf(*this);
    if (dataMode == DATA_MODE::SAVE) {
        // A missing gdc counts as a failed save, so the player still gets the failure notice.
        const bool saved = gdc && gdc->SaveGameData(n);
        msgBoxCtr->Close();
        // The player sees that the save happened, not only that the dialog went away.
        if (saved)
            OpenNotice(noticeBox, FixedText("persistence.saved").ja,
                       FixedText("persistence.saved").en,
                       FormatText("persistence.slot.saved", true, n),
                       FormatText("persistence.slot.saved", false, n));
        if (!saved) {
            // The save is one transaction: whatever the slot held before is still there.
            OpenNotice(noticeBox, FixedText("persistence.saveFailed").ja,
                       FixedText("persistence.saveFailed").en,
                       FormatText("persistence.slot.saveFailed", true, n),
                       FormatText("persistence.slot.saveFailed", false, n));
        }
    } else if (dataMode == DATA_MODE::LOAD) {
        const std::string filename = GameDataController::GetSlotFileName(n);
        const std::string problem =
            store && gdc ? SlotProblem(*store, filename, *gdc) : "no device store";
        if (!problem.empty()) {
            Log::Error("Slot not loaded, the running game is kept: " + problem);
            msgBoxCtr->Close();
            if (gdc) gdc->PlayCancelSound();
            OpenDamagedNotice(noticeBox, n);
        } else {
            if (gdc) gdc->ShowLoadingText();
            // Set before the routine starts, so OK, cancel, close and slot taps are refused until
            // LoadRoutine clears it. The confirmation stays open meanwhile.
            loading_ = true;
            StartRoutine(LoadRoutine(n));
        }
    }
    // Refreshes the cards after a save, so the slot shows its new contents; NONE keeps the
    // dialog's mode.
    if (slmbc) slmbc->Initialize(DATA_MODE::NONE);
}

engine::Routine ProceedSaveLoadMsgBoxController::LoadRoutine(int32_t index) {
    // The order below matters: onLoaded runs after LoadGameData so that it redraws the loaded
    // state, and loading_ is cleared last so that taps stay refused until the boxes have been told
    // to close.
    co_await engine::NextFixedStep();
    if (gdc) {
        gdc->LoadGameData(index);
        gdc->HideLoadingText();
    }
    if (onLoaded) onLoaded();
    if (mBoxesCtr) mBoxesCtr->CloseAllMessageBoxes();
    loading_ = false;
}

void ProceedSaveLoadMsgBoxController::OnButtonCancel() {
    // Once a load has started it cannot be cancelled, although the box is still open.
    if (loading_ || !msgBoxCtr) return;
    if (gdc) gdc->PlayCancelSound();
    msgBoxCtr->Close();
}

}  // namespace talvenor::game
