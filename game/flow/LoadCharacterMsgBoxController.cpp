/*
 * Shows the chosen god in the detail panel and acts on its buttons. A tap on a god's box reaches
 * ShowBoxBelow, which fills the saved or the new-game side of the panel and sets showingGod, the
 * god the buttons work on. OnButtonChoose loads a saved game or starts what fits its state;
 * starting a new one is left to callbacks set from outside. busy_ bars further input while a
 * routine runs, and the closing paths end in Discard, which destroys the node.
 */
#include "game/flow/LoadCharacterMsgBoxController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "game/flow/ChooseGodBoxController.h"
#include "game/gods/GodData.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/GodRecord.h"
#include "game/persistence/SaveTexts.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

using engine::Log;

namespace {

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void SetText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}

std::string OrDashes(const std::optional<int32_t>& v) {
    return v ? std::to_string(*v) : std::string("---");
}

// An absent list and a short one give the same empty result: index 23 in a list of 23 entries
// yields nullopt instead of a read past the end.
template <typename T>
std::optional<T> At(const std::optional<std::vector<T>>& list, size_t i) {
    if (!list || list->size() <= i) return std::nullopt;
    return (*list)[i];
}

}  // namespace

// Each field is read on its own, so an old or partial save still gives a summary, with the missing
// fields left empty. The level and the times come from the game's main file, the rest from the
// god's part of it.
SavedGodSummary SavedGodSummary::Read(engine::IDeviceStore& store, GOD god, bool japanese) {
    SavedGodSummary s;
    const std::string file = GameDataController::GetSavedDataFileName(god);
    const std::string godFile = file + SavedGameIO::GodPart(god);
    const auto ints = store.LoadIntList(godFile, SavedGameIO::kIntList);
    s.heart = At(ints, 2);
    s.gold = At(ints, 3);
    s.economy = At(ints, 4);
    // Saves of versions that did not write the region amount have 23 entries or fewer.
    s.regionAmount = At(ints, GodRecord::kRegionAmountIndex);
    if (const auto image = At(ints, 15)) {
        const auto g = EnumFromStored<GOD>(*image, godFile + "?tag=int_list[15]");
        // NONE is kept out, so callers can take an empty portrait as the one sign for no face.
        if (g && *g != GOD::NONE) s.portrait = *g;
    }
    const auto strs = store.LoadStringList(godFile, SavedGameIO::kStrList);
    if (auto en = At(strs, 1); en && !en->empty()) s.nameEnglish = *en;
    if (auto ja = At(strs, 2); ja && !ja->empty()) s.nameJapanese = *ja;
    if (const auto level = store.LoadInt(file, SavedGameIO::kGameLevel)) {
        const auto l = EnumFromStored<GAME_LEVEL>(*level, file + "?tag=gameLevel");
        if (l) s.level = *l;
    }
    s.dateTime = SaveTexts::SavedDateTimeText(store, file, japanese);
    if (s.dateTime.empty()) Log::Info("<Save/Load> No saved time data of " + ToName(god));
    s.playedTime = SaveTexts::PlayedTimeText(store, file, japanese);
    return s;
}

// An entry put in between moves those after it. NONE stands 25th of the 28, so not every entry can
// be taken as a god.
const std::vector<GOD>& LoadCharacterMsgBoxController::GridOrder() {
    static const std::vector<GOD> order = {
        GOD::ROMAN_EMP,    GOD::ATHENS,   GOD::PERSIAN_EMP, GOD::MAURYA,    GOD::HAN,
        GOD::GOGURYEO,     GOD::YAMATAI,  GOD::ROMAN_REP,   GOD::MACEDONIA, GOD::PARTHIAN,
        GOD::SATAVAHANA,   GOD::QIN,      GOD::SILLA,       GOD::YAMATO,    GOD::BYZANTINE,
        GOD::SELEUCID,     GOD::SASANIAN, GOD::GUPTA,       GOD::ZHOU,      GOD::JIN,
        GOD::WIMAN_JOSEON, GOD::CARTHAGE, GOD::PTOLEMAIC,   GOD::NANDA,     GOD::NONE,
        GOD::NORTHER_WEI,  GOD::KUSHAN,   GOD::NEWGOD_1};
    return order;
}

void LoadCharacterMsgBoxController::Start() {
    Show(detailPanel, false);
    Show(chooseButton, false);
    Show(loadButton, false);
    Show(anewButton, false);
    showingGod = GOD::NONE;
}

void LoadCharacterMsgBoxController::Open() {
    Log::Info("Opening Load Char MB");
    if (mbc) mbc->InstantOpen();
}

// The panel is reused from god to god, so both branches switch the parts of both sides; one left
// out would keep the former god's state on screen.
void LoadCharacterMsgBoxController::ShowBoxBelow(GOD god) {
    if (!gdc) return;
    showingGod = god;
    const bool ja = gdc->inJapanese;
    GodData* gd = gdc->GetGodData(god);
    engine::Color color = gd ? gd->color : engine::Color{0.5f, 0.5f, 0.5f, 1};
    color.a = 1;
    if (frameImage) frameImage->color = color;
    if (underbarImage) underbarImage->color = color;
    Show(clearedMark, gdc->CheckGodCleared(god));

    engine::IDeviceStore* store = runtime().Get<engine::IDeviceStore>();
    // Without a store the panel takes the new-game side, so the reads below can rely on store
    // being set.
    const bool saved = store && gdc->SavedDataExists(god);
    const SavedGodSummary summary =
        saved ? SavedGodSummary::Read(*store, god, ja) : SavedGodSummary{};

    GOD face = god;
    std::string name = gd ? gd->GetNameText() : ToName(god);
    // A created god's face and name come from its save. Without a save it has no face and keeps
    // the general name.
    if (god == GOD::NEWGOD_1) {
        face = saved && summary.portrait ? *summary.portrait : GOD::NONE;
        if (saved) {
            const auto& stored = ja ? summary.nameJapanese : summary.nameEnglish;
            if (stored) name = *stored;
        }
    }
    if (portrait_) scene()->Destroy(portrait_);
    portrait_ = nullptr;
    if (portraitHolder && face != GOD::NONE) {
        portrait_ = scene()->CreateNode("DetailFace", portraitHolder);
        portrait_->shape = engine::ImageShape{"face/" + ToName(face), {104, 104}};
        portrait_->order = portraitHolder->order + 1;
        portrait_->layer = portraitHolder->layer;
    }
    SetText(nameText, name);

    // Without content the key itself appears as text.
    auto T = [&](const char* key) { return content ? content->Text(key, ja) : std::string(key); };
    if (saved) {
        SetText(dateTimeText, summary.dateTime + "\n" + summary.playedTime);
        SetText(difficultyText,
                summary.level ? FormatText("flow.chooser.level", ja,
                                           GetGameLevelText(*summary.level, GAME_LEVEL::NONE, ja))
                              : std::string());
        Show(difficultyText, true);
        SetText(leftColumnText,
                fmt::format("{} {}\n{} {}", T("select.chooser.heart"), OrDashes(summary.heart),
                            T("select.chooser.region"), OrDashes(summary.regionAmount)));
        SetText(rightColumnText,
                fmt::format("{} {}\n{} {}", T("select.chooser.gold"), OrDashes(summary.gold),
                            T("select.chooser.economy"), OrDashes(summary.economy)));
        Show(savedGameTexts, true);
        // A won or lost game cannot be continued: its button offers what can follow it.
        const COMMAND end =
            SavedGameEnd(*store, GameDataController::GetSavedDataFileName(god), god);
        // OnButtonChoose makes the same distinction on a press, so label and action have to change
        // together.
        if (engine::Node* label = loadButton ? loadButton->FindChild("Label") : nullptr)
            SetText(label, end == COMMAND::CLEARED ? FixedText("ending.chooser.newGamePlus").In(ja)
                           : end == COMMAND::DEAD  ? T("select.chooser.anew")
                                                   : T("select.chooser.load"));
        Show(loadButton, true);
        Show(anewButton, god != GOD::NEWGOD_1);
        Show(newGameTexts, false);
        Show(chooseButton, false);
    } else {
        Show(difficultyText, false);
        SetText(yearsText, gd ? gd->GetHistoryTitleText(false) : std::string());
        SetText(cardText, GetNewGameText(god, ja));
        Show(newGameTexts, true);
        Show(chooseButton, true);
        Show(savedGameTexts, false);
        Show(loadButton, false);
        Show(anewButton, false);
    }
    Show(detailPanel, true);
}

// A god without a save goes straight to ProceedNewGame. With one, a damaged save is refused, a
// cleared game goes to New Game Plus if that callback is set, and any other ended game, or a
// cleared one without the callback, starts anew. What remains is loaded. busy_ is set only for
// that last case, so the chooser stays usable after the others.
void LoadCharacterMsgBoxController::OnButtonChoose() {
    if (busy_ || !gdc || showingGod == GOD::NONE) return;
    const GOD god = showingGod;
    if (gdc->SavedDataExists(god)) {
        // Checked whole before anything changes: a damaged save leaves the scene as it is.
        std::string problem;
        if (engine::IDeviceStore* store = runtime().Get<engine::IDeviceStore>()) {
            const std::string file = GameDataController::GetSavedDataFileName(god);
            problem = SavedGameProblem(*store, file, *gdc, god);
            // The end is asked for only when the save has no problem; NONE lets a damaged one fall
            // through to the refusal below.
            const COMMAND end = problem.empty() ? SavedGameEnd(*store, file, god) : COMMAND::NONE;
            if (end == COMMAND::CLEARED && offerNewGamePlus) {
                const GodData* gd = gdc->GetGodData(god);
                offerNewGamePlus(god, gd ? gd->GetNameText() : ToName(god));
                return;
            }
            if (end != COMMAND::NONE) {
                OnButtonStartAnew();
                return;
            }
        }
        if (!problem.empty()) {
            Log::Error("Game not loaded: " + problem);
            gdc->PlayCancelSound();
            if (loadRefused) loadRefused(god, problem);
            return;
        }
        busy_ = true;
        gdc->ShowLoadingText();
        gdc->PlayNotificationSound();
        StartRoutine(LoadRoutine(god));
        return;
    }
    ProceedNewGame(god);
}

// A created god has to be placed first, so that case returns before playerGod is set. For the
// others the player's god is in place before startNewGame is called.
void LoadCharacterMsgBoxController::ProceedNewGame(GOD god) {
    if (busy_ || !gdc) return;
    gdc->PlayOKSound();
    if (god == GOD::NEWGOD_1) {
        if (startNewGodPlacement) startNewGodPlacement();
        return;
    }
    gdc->playerGod = god;
    gdc->playerGodData = gdc->GetGodData(god);
    if (startNewGame) startNewGame(god);
}

// confirmOverwrite gets the follow-up to call on consent. The god is captured by value, so the
// answer applies to the god asked about even if showingGod has changed since. Without the callback
// the start follows at once.
void LoadCharacterMsgBoxController::OnButtonStartAnew() {
    if (busy_ || !gdc || showingGod == GOD::NONE) return;
    const GOD god = showingGod;
    gdc->PlayOKSound();
    if (confirmOverwrite)
        confirmOverwrite(god, [this, god] { ProceedNewGame(god); });
    else
        ProceedNewGame(god);
}

engine::Routine LoadCharacterMsgBoxController::LoadRoutine(GOD god) {
    // Returns to the engine once before the load, so that the loading text just switched on is not
    // held up by it.
    co_await engine::NextFixedStep();
    std::string problem;
    const bool loaded = gdc->LoadCheckedGameData(god, true, &problem);
    gdc->HideLoadingText();
    if (!loaded) {
        // A refused load leaves the chooser open, so input has to be allowed again; the closing
        // routines keep busy_ set to the end.
        busy_ = false;
        if (loadRefused) loadRefused(god, problem);
        co_return;
    }
    if (auto* dialogs = scene()->FindBehaviour<MessageBoxesController>())
        dialogs->CloseAllMessageBoxes();
    co_await engine::WaitSeconds(1.0);
    InstantClose();
}

void LoadCharacterMsgBoxController::OnButtonBack() {
    if (busy_) return;
    busy_ = true;
    if (gdc) gdc->PlayCancelSound();
    StartRoutine(BackRoutine());
}

engine::Routine LoadCharacterMsgBoxController::BackRoutine() {
    if (gdc) gdc->FadeOut();
    // Gives the fade time before the box is swapped for the start dialog.
    co_await engine::WaitSeconds(0.4);
    if (mbc) mbc->InstantClose();
    if (backToStartDialog) backToStartDialog();
    if (gdc) gdc->FadeIn();
    Discard();
}

void LoadCharacterMsgBoxController::Close() {
    if (busy_) return;
    busy_ = true;
    StartRoutine(CloseRoutine());
}

engine::Routine LoadCharacterMsgBoxController::CloseRoutine() {
    if (gdc) gdc->FadeOut();
    if (mbc) mbc->InstantClose();
    if (gdc) gdc->FadeIn();
    co_await engine::WaitSeconds(0.5);
    Discard();
}

void LoadCharacterMsgBoxController::InstantClose() {
    if (mbc) mbc->InstantClose();
    Discard();
}

// Destroys the node this behaviour sits on, so it has to be the last step of a routine; members
// are not to be touched afterwards.
void LoadCharacterMsgBoxController::Discard() {
    if (node()) scene()->Destroy(node());
}

}  // namespace talvenor::game
