#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "engine/services/ServicePages.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

class ChangeBGMBoxController;
class GameDataController;
class MainSceneController;
class MessageBoxController;

// The others menu of the main scene: the difficulty and the played time, the music choice, the
// credits, the game's web pages and support mail, New Game Plus for a cleared god or the deletion
// of this god's game, and the way to the list of gods, the data menu and the title. Buttons whose
// page or flow does not exist are left out and the rest close up.
class OthersBoxController : public engine::Behaviour {
  public:
    enum class Entry {
        ChangeBGM,
        Credit,
        HowToPlay,
        Review,
        OfficialSite,
        PrivacyPolicy,
        OfficialTwitter,
        SendEmail,
        NewGamePlus,
        DeleteData,
        GodsList,
        MyGod,
        Data,
        BackToTitle,
    };
    static constexpr int kEntryCount = 14;

    GameDataController* gdc = nullptr;
    MainSceneController* msc = nullptr;
    MessageBoxController* mbc = nullptr;
    ChangeBGMBoxController* changeBGMBox = nullptr;
    MessageBoxController* creditBox = nullptr;
    MessageBoxController* deleteDataMsgBox = nullptr;
    engine::Node* levelText = nullptr;
    engine::Node* playedTimeText = nullptr;
    std::array<engine::Button*, kEntryCount> buttons{};
    // Where the shown buttons go, in entry order.
    std::vector<engine::Vec3> slots;
    // Flows of other parts of the game; a missing one has no button.
    std::function<void()> openHowToPlay;
    std::function<void()> openNewGamePlus;
    // Defaults to the runtime's scene load.
    std::function<void(const std::string&)> loadScene;
    // The pages of the settings file; read from the runtime at every Open.
    engine::ServicePages pages;

    void Start() override;
    void Update(float dt) override;

    void Open();
    void InitializeButtons();
    bool Shows(Entry e) const;

    void OnButtonChangeBGM();
    void OnButtonCredit();
    void OnButtonHowToPlay();
    void OnButtonReview();
    void OnButtonViewOfficialSite();
    void OnButtonPrivacyPolicy();
    void OnButtonOfficialTwitter();
    void OnButtonSendEmail();
    void OnButtonNewGamePlus();
    void OnButtonDeleteData();
    void ProceedDeleteData();
    void DeleteAndLoadMainScene();

    // The support mail draft in the player's language.
    static std::string SupportMailLink(const std::string& address, bool japanese);

    static constexpr float kDeleteAfterSecs = 0.4f;

  private:
    engine::Button* ButtonOf(Entry e) const { return buttons[static_cast<size_t>(e)]; }
    bool InJapanese() const;
    void OpenPage(const engine::PageAddress& page);
    void RefreshLevelAndTime();
    GOD deletingGod_ = GOD::NONE;
};

}  // namespace talvenor::game
