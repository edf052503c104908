#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
}

namespace talvenor::game {

class GameDataController;

// A button drawn from three pictures: normal, a highlight that pulses over it while hovering,
// and disabled.
class ButtonHover : public engine::Behaviour {
  public:
    bool hovering = true;
    float blink_speed = 2.5f;
    engine::Node* normalImage = nullptr;
    engine::Node* highlightImage = nullptr;
    engine::Node* disabledImage = nullptr;
    engine::Button* button = nullptr;

    void Update(float dt) override;
    void EnableButton(bool hover);
    void DisableButton();
    bool IsEnabled() const { return enabled_; }
    void SetInteractable(bool b);
    void SetText(const std::string& str);

  private:
    bool enabled_ = true;
    float alpha_ = 0;
    float factor_ = 1;
};

// A layer that belongs to one game mode: on screen in that mode, parked far below otherwise.
class UIShowHideController : public engine::Behaviour {
  public:
    GAME_MODE showGameMode = GAME_MODE::MAIN;
    GameDataController* gdc = nullptr;

    void Start() override;
    void Update(float dt) override;
    static engine::Vec3 HidePosition(GAME_MODE mode);

  private:
    engine::Vec3 showPosition_;
};

// Feedback on every press: one short effect at the pointer.
class TouchEffect : public engine::Behaviour {
  public:
    engine::NodeTemplate effectTemplate;
    void Update(float dt) override;
};

// Removes its object once its particles are gone.
class EffectAutoDestroy : public engine::Behaviour {
  public:
    void Update(float dt) override;
};

// Particles that drift and fade; an effect made of them removes itself when they are gone.
void EmitBurst(engine::Node* node, int count, float speed, float life, float size, uint32_t seed);
void StepParticles(engine::Node* node, float dt);

class MouseIsOver : public engine::Behaviour {
  public:
    bool mouseIsOver = false;
    void Update(float dt) override;
};

}  // namespace talvenor::game
