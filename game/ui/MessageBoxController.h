#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::engine {
class Button;
class Toggle;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;

// A dialog: a panel with a title, a message, an OK button and optionally a cancel button and
// the speed-up toggle. It opens as a thin strip that grows to full height, then widens; it
// closes the other way round, and counts as open until it has fully shrunk.
class MessageBoxController : public engine::Behaviour {
  public:
    bool alwaysActive = false;
    GameDataController* gdc = nullptr;
    bool isOpen = false;
    engine::Node* msgBoxObj = nullptr;
    engine::Node* okButtonObj = nullptr;
    engine::Node* cancelButtonObj = nullptr;
    // The buttons' behaviours; null when the dialog has no such button.
    engine::Button* OkButton() const;
    engine::Button* CancelButton() const;
    engine::Node* titleText = nullptr;
    engine::Node* messageText = nullptr;
    engine::Toggle* toggleEnhanceCommandSpeed = nullptr;
    engine::Vec3 initialPos;
    engine::Vec3 initialOKButtonPos;
    bool opening = false;
    bool closing = false;
    float xScale = 0, yScale = 0;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void Open();
    void Open(const std::string& titleJPN, const std::string& titleENG, const std::string& msgJPN,
              const std::string& msgENG);
    engine::Routine Open(float wait_sec);
    void Close();
    void InstantOpen();
    void InstantClose();
    void setTitleText(const std::string& strJPN, const std::string& strENG);
    void setMessageText(const std::string& strJPN, const std::string& strENG);
    void SetMessageText(const std::string& str);
    void HideOKButton();
    void ShowOKButton();
    void HoverOKButton(bool hover);
    void Activate(bool b);

    std::string TitleString() const;
    std::string MessageString() const;
    bool InJapanese() const;

  private:
    void OpenCommon();
    void ShowButtons(bool show);
    void ResetSpeedToggle();
};

}  // namespace talvenor::game
