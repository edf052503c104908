#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;
struct ItemContent;

// One sword or book of the catalogue, or one of the two search findings (a heap of gold, an
// enhancement stone). Catalogue items exist once in the world; the game only changes who owns
// them, their durability, their grades and their proficiency.
class ItemData {
  public:
    ItemData() = default;

    GameDataController* gdc = nullptr;
    std::string nameJPN;
    ITEM_TYPE itemType = ITEM_TYPE::NONE;
    // For the gold finding this is the amount of gold just found.
    int32_t durability = 5;
    int32_t maxDurability = 5;
    GRADE offense = GRADE::B;
    GRADE defense = GRADE::B;
    GRADE trick = GRADE::B;
    SPECIAL_ATTACK specialAttack = SPECIAL_ATTACK::NONE;
    int32_t fromYear = -1000;
    int32_t toYear = -1000;
    REGION_ID originRegionID = REGION_ID::NONE;
    GOD ownerGod = GOD::NONE;
    int32_t proficiency = 0;
    float recoverSec = 0;

    // English display name and the item's identity: saves and look-ups use it.
    std::string name;
    // Names of saves written before the item was renamed; read when the current name is absent.
    std::vector<std::string> formerNames;

    static constexpr int32_t kMaxProficiency = 9999;
    static constexpr float kSecsPerDurabilityPoint = 8;

    // Takes the authored values of a catalogue entry. A book never carries grades, whatever the
    // content says, so that it can never be chosen as a sword.
    void ApplyContent(const ItemContent& content);

    std::string GetName() const;
    bool ContainsYear(int32_t year) const { return fromYear <= year && year <= toYear; }
    std::string GetOriginRegionName() const;

    int32_t GetOffenseGradeInt() const { return GetGradeInt(offense); }
    int32_t GetDefenseGradeInt() const { return GetGradeInt(defense); }
    int32_t GetTrickGradeInt() const { return GetGradeInt(trick); }
    int32_t GetTotalGradeInt() const;

    static int32_t GetGradeInt(GRADE grade);
    // The grade's factor in hundredths (S 170 ... D 110, none 100), for sums that must stay whole.
    static int32_t GetGradeFactorHundredths(GRADE grade);
    static float GetGradeFactor(GRADE grade);
    // -1 for S, which cannot be raised; 0 for NONE.
    static int32_t GetGoldNeededToEnhance(GRADE grade);
    // NONE for S and NONE.
    static GRADE GetNextHighGrade(GRADE grade);

    std::string GetSpecialAttackStringShort() const;
    std::string GetSpecialAttackStringLong() const;
    int32_t GetSpecialAttackInt() const;

    void AddProficiency(int32_t value);

    // The per-frame recovery: one point at most per frame, only while main-mode time flows.
    void RecoverDurability(float dt);
    // With an explicit gate, for callers that already asked the controller once this frame.
    void RecoverDurability(float dt, bool timeFlows);
};

}  // namespace talvenor::game
