#pragma once
// A main scene with the god information screens, the sword list and the enhancement dialogs,
// driven through their named buttons. Gods, rectangles and swords are added by each test.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/gods/GodData.h"
#include "game/gods/GodSceneEvents.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceAmountFrameController.h"
#include "game/items/EnhanceMenuController.h"
#include "game/items/EnhanceMsgBoxController.h"
#include "game/items/EnhanceWeaponMsgBoxController.h"
#include "game/items/ItemNodeController.h"
#include "game/items/ItemScrollController.h"
#include "game/items/ProceedEnhanceMsgBoxController.h"
#include "game/mainscene/ChooseBattleTypeMBController.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodNodeController.h"
#include "game/mainscene/GodRankMsgBoxController.h"
#include "game/mainscene/GodsListScrollController.h"
#include "game/mainscene/InformationScreens.h"
#include "game/ui/DialogLooks.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/ui/NodeParts.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "game/world/SoundEffectsPlayer.h"
#include "tests/harness/TestWorld.h"

namespace talvenor::game::testing {

class CountingSounds : public engine::Behaviour, public SoundEffectsPlayer {
  public:
    int ok = 0, cancel = 0, change = 0;
    void PlayOKSound() override { ++ok; }
    void PlayCancelSound() override { ++cancel; }
    void PlayNotificationSound() override {}
    void PlayChangeSound() override { ++change; }
    void PlayDeadSound() override {}
    void StopAllSounds() override {}
};

class QuietSceneEvents : public engine::Behaviour, public GodSceneEvents {};

class InfoWorld : public TestWorld<QuietSceneEvents> {
  public:
    InfoWorld() : TestWorld("info") {
        engine::Scene& s = h.scene();
        sounds = s.AddBehaviour<CountingSounds>(s.CreateNode("sounds"));
        boxes = s.AddBehaviour<MessageBoxesController>(s.CreateNode("boxes"));
        gdc->soundEffectsCtr = sounds;
        gdc->mBoxesCtr = boxes;
        screens = BuildInformationScreens(s, &s.canvas());
        // Stacked as the game stacks them, so a tap reaches what the player would see on top.
        for (const auto& c : s.canvas().children()) node_parts::PropagateLayer(*c, c->layer);
        StackDialogsInBuildOrder(s.canvas());
    }

    GodData* AddGod(GOD god, int32_t gold = 500, int32_t heart = 100) {
        GodData* gd = NewGod(god);
        gd->imageGod = god;
        gd->gold = gold;
        gd->maxGold = 5000;
        gd->heart = heart;
        gd->economy = 100;
        // Alive until a test says otherwise; the ranking box recounts it from rectangles.
        gd->regionAmount = 100;
        gd->territorialBattleOffense = 60;
        gd->chronicalBattleOffense = 60;
        gd->intellect = 50;
        gd->speed = 50;
        return gd;
    }

    GodData* AddPlayer(GOD god, int32_t gold = 500, int32_t heart = 100) {
        return MakePlayer(AddGod(god, gold, heart));
    }

    ItemData* AddSword(const std::string& name, GOD owner, GRADE offense = GRADE::B,
                       GRADE defense = GRADE::B, GRADE trick = GRADE::B,
                       SPECIAL_ATTACK sa = SPECIAL_ATTACK::NONE, int32_t durability = 5) {
        return TestWorld::AddSword(name, name + "剣", owner, sa, offense, defense, trick,
                                   durability);
    }

    // The first frame: every object has started (the scene's start restores durability, so a
    // test that wears a sword down does it afterwards).
    void StartScene() { h.Frame(0.0f); }
    // Long enough for a dialog to grow open or shrink shut.
    void Settle() { h.Seconds(0.6); }

    bool Press(const std::string& name) {
        const bool pressed = h.Press(name);
        if (!pressed) lastError = h.lastError();
        return pressed;
    }
    // Presses and waits for whatever the press opened.
    bool PressAndSettle(const std::string& name) {
        const bool pressed = Press(name);
        Settle();
        return pressed;
    }

    std::string Text(const std::string& name) const { return dialog_parts::GetText(h.Find(name)); }
    bool Shown(const std::string& name) const {
        engine::Node* n = h.Find(name);
        return n != nullptr && n->ActiveInHierarchy();
    }
    bool Enabled(const std::string& name) const {
        engine::Node* n = h.Find(name);
        auto* b = n ? n->GetBehaviour<engine::Button>() : nullptr;
        return b != nullptr && b->interactable && n->ActiveInHierarchy();
    }
    std::string Label(const std::string& button) const {
        engine::Node* n = h.Find(button);
        return n ? dialog_parts::GetText(n->FindChild("Label")) : std::string{};
    }

    std::vector<std::string> SwordRowNames() const {
        std::vector<std::string> out;
        for (ItemNodeController* r : screens.itemScroll->Rows()) out.push_back(r->itemData->name);
        return out;
    }
    std::vector<GOD> GodRowOrder() const {
        std::vector<GOD> out;
        for (GodNodeController* r : screens.godsList->ShownRows()) out.push_back(r->godData->god);
        return out;
    }

    CountingSounds* sounds = nullptr;
    MessageBoxesController* boxes = nullptr;
    InformationScreens screens;
    std::string lastError;
};

}  // namespace talvenor::game::testing
