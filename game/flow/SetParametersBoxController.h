#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class GameDataController;
class GodData;
class MessageBoxController;

// The parameter dialog of a new game: a counter rolls on every fixed step and a tap inside the
// frame fixes the rolling parameter, four times (territorial offense, chronological offense,
// intellect, speed). In a New Game Plus it only shows the god's values and maxima. One instance
// is made per opening and destroyed after it closes.
class SetParametersBoxController : public engine::Behaviour {
  public:
    static constexpr float kStart = 65;
    static constexpr float kRollPerSecond = 100;
    static constexpr float kWrapBy = 50;
    static constexpr float kDestroyAfterSecs = 0.5f;

    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    bool newGamePlus = false;
    GOD god = GOD::NONE;
    GodData* thisGodData = nullptr;
    int32_t setTerrOff = 0, setChrOff = 0, setIntellect = 0, setSpeed = 0;
    SETTING_PARAMETER currentSettingParameter = SETTING_PARAMETER::NONE;
    float parameter_amount = kStart;
    float max = 109;
    // The portraits a created god may take, in the order the arrows step through them.
    const std::vector<GOD>& listGodImageSelectable = GodImagesSelectable();
    float min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    float d_time = 0;

    // Parts.
    std::array<engine::Node*, 4> bars{};        // one indicator per parameter
    std::array<engine::Node*, 4> valueTexts{};  // the rolling / fixed numbers
    std::array<engine::Node*, 4> ngpValueTexts{};
    engine::Node* frameBottomLeft = nullptr;  // the tap frame's corner markers
    engine::Node* frameTopRight = nullptr;
    engine::Node* fixButton = nullptr;
    engine::Node* redoButton = nullptr;
    engine::Node* backButton = nullptr;
    engine::Node* ngpBackButton = nullptr;
    engine::Node* nameText = nullptr;
    engine::Node* portraitHolder = nullptr;
    engine::Node* portraitArrows = nullptr;
    engine::Node* changeNameButton = nullptr;
    engine::Node* normalLayer = nullptr;
    engine::Node* ngpLayer = nullptr;
    engine::Node* portrait = nullptr;

    // What the dialog's buttons lead to (the select mode wires them).
    std::function<void(SetParametersBoxController&)> onFixed;  // parameters set: on to the table
    std::function<void()> onClosedByBack;
    std::function<void()> onChangeName;  // the created god's name dialog, over this one

    void Open(GOD g);
    void Initialize();
    void RotateParameter();
    void TouchDetected();
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void OnButtonFix();
    void OnButtonNewGamePlusOK();
    void OnButtonFixClose();
    void OnButtonRedo();
    void OnButtonBack();
    void DestroyInvoke();
    void UpdateNameText();
    void SetAndShowGodImage(GOD g);
    // Title and message with the god's current names (again after a change of name).
    void ShowNames();
    void OnButtonArrowLeft();
    void OnButtonArrowRight();
    void OnButtonChangeName();

    static const std::vector<GOD>& GodImagesSelectable();
    // The portrait `step` places from `current` in the list, wrapping both ways.
    static GOD NextGodImage(GOD current, int step);

    int32_t SetValue(SETTING_PARAMETER p) const;
    bool fixed() const { return fixed_; }

  private:
    int32_t& SetValueRef(SETTING_PARAMETER p);
    void ShowOnlyBar(SETTING_PARAMETER p);
    bool fixed_ = false;
    bool closing_ = false;
};

}  // namespace talvenor::game
