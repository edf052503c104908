/*
 * Builds a bare scene, links the controllers through gdc and lays the information screens on the
 * canvas, all in the constructor. A test then adds its gods, rectangles and swords, runs the first
 * frame where it needs started objects, and presses buttons by node name. Presses go through the
 * harness as real taps, and dialogs need time to settle before the next one. The query helpers
 * read the resulting nodes and rows back by name, so tests compare what a player would see as well
 * as the raw data.
 */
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
#include "game/items/ItemData.h"
#include "game/items/ItemList.h"
#include "game/items/ItemNodeController.h"
#include "game/items/ItemScrollController.h"
#include "game/items/ProceedEnhanceMsgBoxController.h"
#include "game/mainscene/ChooseBattleTypeMBController.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/mainscene/GodNodeController.h"
#include "game/mainscene/GodRankMsgBoxController.h"
#include "game/mainscene/GodsListScrollController.h"
#include "game/mainscene/InformationScreens.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "game/world/SoundEffectsPlayer.h"
#include "tests/harness/Harness.h"

namespace talvenor::game::testing {

// Being a Behaviour lets it sit on a scene node, and being a SoundEffectsPlayer lets gdc call it.
// Notification and dead sounds are swallowed uncounted.
class CountingSounds : public engine::Behaviour, public SoundEffectsPlayer {
  public:
    // The counts run from the start of the world and are not reset here, so a test about one press
    // compares before and after.
    int ok = 0, cancel = 0, change = 0;
    void PlayOKSound() override { ++ok; }
    void PlayCancelSound() override { ++cancel; }
    void PlayNotificationSound() override {}
    void PlayChangeSound() override { ++change; }
    void PlayDeadSound() override {}
    void StopAllSounds() override {}
};

// Adds no overrides, so gods get whatever GodSceneEvents does by default. A new pure virtual
// function there would stop this from being created.
class QuietSceneEvents : public engine::Behaviour, public GodSceneEvents {};

class InfoWorld {
  public:
    InfoWorld() {
        // The setup callback is empty because the constructor fills the scene itself. Loading has
        // to come before h.scene(), which dereferences the active scene.
        h.runtime.RegisterScene("info", [](engine::Scene&) {});
        h.runtime.LoadScene("info");
        engine::Scene& s = h.scene();
        gdc = s.AddBehaviour<GameDataController>(s.CreateNode("gdc"));
        ctc = s.AddBehaviour<ChronologyTableController>(s.CreateNode("ctc"));
        items = s.AddBehaviour<ItemList>(s.CreateNode("itemList"));
        sounds = s.AddBehaviour<CountingSounds>(s.CreateNode("sounds"));
        events = s.AddBehaviour<QuietSceneEvents>(s.CreateNode("events"));
        boxes = s.AddBehaviour<MessageBoxesController>(s.CreateNode("boxes"));
        // Gods, items and screens reach each other through gdc, so its links are set before the
        // screens are built.
        gdc->ctc = ctc;
        gdc->itemList = items;
        gdc->soundEffectsCtr = sounds;
        gdc->mBoxesCtr = boxes;
        items->SetGameDataController(gdc);
        for (int32_t i = 0; i < kRegionColumnCount; ++i) {
            auto* rd = s.AddBehaviour<RegionData>(s.CreateNode("column" + std::to_string(i + 1)));
            rd->gdc = gdc;
            // Region ids count from 1 and the array from 0: index 4 holds region 5 on the node
            // "column5".
            rd->regionID = static_cast<REGION_ID>(i + 1);
            rd->breadth = 100;
            columns[static_cast<size_t>(i)] = rd;
        }
        // Filled by hand so that columns can be looked up even in tests that never run the first
        // frame.
        gdc->regionDataArray.assign(columns.begin(), columns.end());
        screens = BuildInformationScreens(s, &s.canvas());
    }

    // Creates a god that is not the player. The node is named after the value, so adding the same
    // god twice gives two nodes with one name.
    GodData* AddGod(GOD god, int32_t gold = 500, int32_t heart = 100) {
        engine::Scene& s = h.scene();
        auto* gd = s.AddBehaviour<GodData>(s.CreateNode("god" + ToName(god)));
        gd->god = god;
        gd->imageGod = god;
        gd->nameEnglish = ToName(god);
        gd->nameJapanese = ToName(god) + "国";
        gd->gdc = gdc;
        gd->ctc = ctc;
        gd->itemList = items;
        gd->sceneEvents = events;
        gd->gold = gold;
        gd->maxGold = 5000;
        gd->heart = heart;
        gd->economy = 100;
        // Alive until a test says otherwise; the ranking box recounts it from rectangles.
        gd->regionAmount = 100;
        // All four raw parameters start below 100, where the next point costs no enhancement
        // stone. Tests about stones raise them first.
        gd->territorialBattleOffense = 60;
        gd->chronicalBattleOffense = 60;
        gd->intellect = 50;
        gd->speed = 50;
        return gd;
    }

    // Sets both the player's value and the data pointer, which have to agree. A second call makes
    // the new god the player and leaves the first one in the scene.
    GodData* AddPlayer(GOD god, int32_t gold = 500, int32_t heart = 100) {
        GodData* gd = AddGod(god, gold, heart);
        gdc->playerGod = god;
        gdc->playerGodData = gd;
        return gd;
    }

    // `column` counts from 1 and must not pass kRegionColumnCount: 5 gives region 5 and
    // columns[4]. The god's regionAmount is left as it was. Rectangles share the node name "orc",
    // so keep the returned pointer to tell them apart.
    OccupiedRegionController* AddRect(GOD god, int32_t column, int32_t from, int32_t to) {
        engine::Scene& s = h.scene();
        auto* orc = s.AddBehaviour<OccupiedRegionController>(s.CreateNode("orc"));
        orc->gdc = gdc;
        orc->occupiedRegionID = static_cast<REGION_ID>(column);
        orc->occupingGod = god;
        orc->fromYear = from;
        orc->toYear = to;
        orc->regionData = columns[static_cast<size_t>(column - 1)];
        return orc;
    }

    // The defaults give an unworn sword with middling, equal grades and no special attack.
    // `durability` should stay within the maximum of 5 set below.
    ItemData* AddSword(const std::string& name, GOD owner, GRADE offense = GRADE::B,
                       GRADE defense = GRADE::B, GRADE trick = GRADE::B,
                       SPECIAL_ATTACK sa = SPECIAL_ATTACK::NONE, int32_t durability = 5) {
        auto item = std::make_unique<ItemData>();
        item->name = name;
        item->nameJPN = name + "剣";
        item->itemType = ITEM_TYPE::WEAPON;
        item->offense = offense;
        item->defense = defense;
        item->trick = trick;
        item->specialAttack = sa;
        item->durability = durability;
        item->maxDurability = 5;
        item->ownerGod = owner;
        // Ownership moves into the item list; the caller gets a plain pointer to use, not to
        // delete.
        return items->AddItem(std::move(item));
    }

    // The first frame: every object has started (the scene's start restores durability, so a
    // test that wears a sword down does it afterwards).
    void StartScene() { h.Frame(0.0f); }
    // Long enough for a dialog to grow open or shrink shut.
    void Settle() { h.Seconds(0.6); }

    bool Press(const std::string& name) {
        const bool pressed = h.Press(name);
        // Written only on failure, so it keeps the last reason even after a later press succeeds,
        // whereas the harness clears its own.
        if (!pressed) lastError = h.lastError();
        return pressed;
    }
    // Presses and waits for whatever the press opened.
    bool PressAndSettle(const std::string& name) {
        // The wait follows a failed press too, so time passes either way and the result still
        // reports the press.
        const bool pressed = Press(name);
        Settle();
        return pressed;
    }

    std::string Text(const std::string& name) const { return dialog_parts::GetText(h.Find(name)); }
    // A node that doesn't exist counts as hidden, so a misspelt name also gives false.
    bool Shown(const std::string& name) const {
        engine::Node* n = h.Find(name);
        return n != nullptr && n->ActiveInHierarchy();
    }
    // True only for a visible node that carries a Button and is interactable. A missing node or
    // one without a Button gives false.
    bool Enabled(const std::string& name) const {
        engine::Node* n = h.Find(name);
        auto* b = n ? n->GetBehaviour<engine::Button>() : nullptr;
        return b != nullptr && b->interactable && n->ActiveInHierarchy();
    }
    // The text sits on a child node named "Label". A missing button gives an empty string, the
    // same as an empty label.
    std::string Label(const std::string& button) const {
        engine::Node* n = h.Find(button);
        return n ? dialog_parts::GetText(n->FindChild("Label")) : std::string{};
    }

    // Names in the order the list holds its rows, so a test can check sorting and filtering in one
    // comparison. Each row must already have its item.
    std::vector<std::string> SwordRowNames() const {
        std::vector<std::string> out;
        for (ItemNodeController* r : screens.itemScroll->Rows()) out.push_back(r->itemData->name);
        return out;
    }
    // Uses the shown rows only, so a god filtered out of the list is absent here.
    std::vector<GOD> GodRowOrder() const {
        std::vector<GOD> out;
        for (GodNodeController* r : screens.godsList->ShownRows()) out.push_back(r->godData->god);
        return out;
    }

    // Holds the runtime and so the scene. The pointers below refer to objects in that scene and
    // are of no use once it is gone.
    talvenor::testing::Harness h{60};
    GameDataController* gdc = nullptr;
    ChronologyTableController* ctc = nullptr;
    ItemList* items = nullptr;
    CountingSounds* sounds = nullptr;
    QuietSceneEvents* events = nullptr;
    MessageBoxesController* boxes = nullptr;
    InformationScreens screens;
    std::array<RegionData*, kRegionColumnCount> columns{};
    std::string lastError;
};

}  // namespace talvenor::game::testing
