#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodData;
class MessageBoxController;
class MessageBoxesController;
class ProceedSaveLoadMsgBoxController;

// What a slot box found in its slot at the last refresh.
enum class SlotState { EMPTY, FILLED, DAMAGED };

// One of the four numbered slots of the save/load dialog: a card with the slot's god, when and
// how long it was played and at which level. Tapping it asks for confirmation.
class SaveBoxSmallController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    int32_t indexNumber = 0;
    // Not one of the scene's gods: it carries NONE between refreshes so that no registry of the
    // scene ever counts it.
    GodData* godData = nullptr;
    DATA_MODE dataMode = DATA_MODE::NONE;
    ProceedSaveLoadMsgBoxController* pslmbc = nullptr;
    MessageBoxController* slotDialog = nullptr;
    // Tells the player why a slot cannot be used.
    MessageBoxController* noticeBox = nullptr;

    engine::Node* numberText = nullptr;
    engine::Node* nameText = nullptr;
    engine::Node* dateTimeText = nullptr;
    engine::Node* playedTimeText = nullptr;
    engine::Node* difficultyText = nullptr;
    engine::Node* dateTimeTitle = nullptr;
    engine::Node* playedTimeTitle = nullptr;
    engine::Node* difficultyTitle = nullptr;
    engine::Node* emptyMark = nullptr;
    engine::Node* frameObj = nullptr;
    engine::Node* underbarObj = nullptr;
    engine::Node* faceHolder = nullptr;
    float faceSize = 140;

    static constexpr engine::Color kEmptyTint{0.35f, 0.35f, 0.35f, 1};

    void Initialize(DATA_MODE data_mode);
    void OnButtonPressed();

    SlotState state() const { return state_; }
    bool IsEmpty() const { return state_ == SlotState::EMPTY; }
    engine::Node* face() const { return face_; }

  private:
    void ShowEmpty();
    void ShowDamaged();
    void ShowTitles(bool show);
    void Tint(const engine::Color& c);
    void ClearFace();

    SlotState state_ = SlotState::EMPTY;
    engine::Node* face_ = nullptr;
};

// The dialog with the four slots, opened from the data menu to save or to load.
class SaveLoadMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* msgBoxCtr = nullptr;
    std::array<SaveBoxSmallController*, 4> saveBoxSmallCtr{};
    DATA_MODE dataMode = DATA_MODE::NONE;
    ProceedSaveLoadMsgBoxController* pslmbc = nullptr;

    void Open(DATA_MODE data_mode);
    // NONE keeps the mode of the last refresh.
    void Initialize(DATA_MODE data_mode);
    void OnButtonClose();
};

// "Save to slot n?" / "Load slot n?" with OK and cancel.
class ProceedSaveLoadMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* msgBoxCtr = nullptr;
    MessageBoxesController* mBoxesCtr = nullptr;
    SaveLoadMsgBoxController* slmbc = nullptr;
    MessageBoxController* noticeBox = nullptr;
    DATA_MODE dataMode = DATA_MODE::NONE;
    int32_t indexNumber = 0;
    // A slot load keeps the current mode, so what main mode would redraw for a new player's god
    // is redrawn here.
    std::function<void()> onLoaded;
    // Dims the slot cards while the question is asked.
    engine::Node* backdrop = nullptr;

    void Update(float dt) override;

    // Sets the texts for a tapped slot and opens.
    void Prepare(DATA_MODE data_mode, int32_t index, bool slot_has_data);
    void OnButtonOK();
    void OnButtonCancel();
    // A load waits a fixed step so that the loading caption is on screen first.
    bool loading() const { return loading_; }

  private:
    engine::Routine LoadRoutine(int32_t index);
    bool loading_ = false;
};

// The texts of the confirmation, by mode and whether the slot already holds a game.
struct ProceedTexts {
    std::string titleJPN, titleENG, msgJPN, msgENG;
};
ProceedTexts ProceedSaveLoadTexts(DATA_MODE data_mode, int32_t index, bool slot_has_data);

// Everything the save/load dialogs are made of.
struct SaveLoadDialogs {
    SaveLoadMsgBoxController* slots = nullptr;
    ProceedSaveLoadMsgBoxController* proceed = nullptr;
    MessageBoxController* notice = nullptr;
};

// Builds the slot dialog ("saveSlot1".."saveSlot4", closed by "saveLoadClose"), its confirmation
// ("saveLoadProceedOK", "saveLoadProceedCancel") and the notice that explains a refused save or
// load ("saveLoadNoticeOK"), each drawn above the one it opens from.
SaveLoadDialogs BuildSaveLoadDialogs(engine::Scene& scene, engine::Node* canvas,
                                     GameDataController* gdc, MessageBoxesController* dialogs,
                                     bool inJapanese);

}  // namespace talvenor::game
