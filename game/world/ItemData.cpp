/*
 * Holds the rules of one item: how its authored values are taken in, how grades turn into points,
 * factors and enhancement prices, and how proficiency and durability grow. ApplyContent sets a
 * fresh state; afterwards AddProficiency and RecoverDurability move the counters up to their
 * limits. The grade tables are static and need no item, while texts, origin name and difficulty
 * depend on the controller pointer, which may be null: texts then fall back to English and gains
 * to NORMAL.
 */
#include "game/world/ItemData.h"

#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/LevelGains.h"
#include "game/world/RegionData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

bool InJapanese(const GameDataController* gdc) {
    return gdc != nullptr && gdc->inJapanese;
}

// The pointers are borrowed; the getters below copy the one they pick into a std::string before
// returning.
struct SpecialAttackTexts {
    const char* shortJPN;
    const char* shortENG;
    const char* longJPN;
    const char* longENG;
    int32_t weight;
};

// The weight ranks the attacks from 5 down to 2; any other value gets dashes and 0.
SpecialAttackTexts TextsOf(SPECIAL_ATTACK s) {
    switch (s) {
        case SPECIAL_ATTACK::CONT_ATTACK:
            return {FixedText("items.scv").ja.c_str(), FixedText("items.scv").en.c_str(),
                    FixedText("items.successive").ja.c_str(),
                    FixedText("items.successive").en.c_str(), 5};
        case SPECIAL_ATTACK::COUNTER:
            return {FixedText("items.cnt").ja.c_str(), FixedText("items.cnt").en.c_str(),
                    FixedText("items.counter").ja.c_str(), FixedText("items.counter").en.c_str(),
                    4};
        case SPECIAL_ATTACK::PARALYZE:
            return {FixedText("items.prz").ja.c_str(), FixedText("items.prz").en.c_str(),
                    FixedText("items.paralyze").ja.c_str(), FixedText("items.paralyze").en.c_str(),
                    3};
        case SPECIAL_ATTACK::ABSORB:
            return {FixedText("items.abs").ja.c_str(), FixedText("items.abs").en.c_str(),
                    FixedText("items.absorb").ja.c_str(), FixedText("items.absorb").en.c_str(), 2};
        default:
            return {"-", "-", "-", "-", 0};
    }
}

}  // namespace

// Overwrites play state too: durability starts full and proficiency and recovery time go back to
// 0, so calling it on an item in use discards its progress. The controller pointer is left as it
// was.
void ItemData::ApplyContent(const ItemContent& c) {
    name = c.name;
    formerNames = c.formerNames;
    nameJPN = c.nameJPN;
    itemType = c.itemType;
    maxDurability = c.maxDurability;
    durability = c.maxDurability;
    // A fresh record is graded B; a book left so would count as a sword in the automatic choice.
    const bool book = c.itemType == ITEM_TYPE::BOOK;
    offense = book ? GRADE::NONE : c.offense;
    defense = book ? GRADE::NONE : c.defense;
    trick = book ? GRADE::NONE : c.trick;
    specialAttack = book ? SPECIAL_ATTACK::NONE : c.specialAttack;
    fromYear = c.fromYear;
    toYear = c.toYear;
    originRegionID = c.originRegionID;
    ownerGod = c.ownerGod;
    proficiency = 0;
    recoverSec = 0;
}

std::string ItemData::GetName() const {
    return InJapanese(gdc) ? nameJPN : name;
}

std::string ItemData::GetOriginRegionName() const {
    if (gdc == nullptr) return {};
    const RegionData* rd = gdc->GetRegionDataFromRegionID(originRegionID);
    return rd ? rd->GetRegionNameString() : std::string{};
}

// Ranges from 0 to 15; three B grades give 3 + 3 + 3 = 9. A book totals 0, which makes
// ItemList::GetNextEquipItem pass over it.
int32_t ItemData::GetTotalGradeInt() const {
    return GetOffenseGradeInt() + GetDefenseGradeInt() + GetTrickGradeInt();
}

int32_t ItemData::GetGradeInt(GRADE grade) {
    switch (grade) {
        case GRADE::S:
            return 5;
        case GRADE::A:
            return 4;
        case GRADE::B:
            return 3;
        case GRADE::C:
            return 2;
        case GRADE::D:
            return 1;
        default:
            return 0;
    }
}

int32_t ItemData::GetGradeFactorHundredths(GRADE grade) {
    switch (grade) {
        case GRADE::S:
            return 170;
        case GRADE::A:
            return 150;
        case GRADE::B:
            return 135;
        case GRADE::C:
            return 120;
        case GRADE::D:
            return 110;
        default:
            return 100;
    }
}

float ItemData::GetGradeFactor(GRADE grade) {
    // A correctly rounded division: exactly the floats 1.7f, 1.5f, 1.35f, 1.2f and 1.1f.
    return static_cast<float>(GetGradeFactorHundredths(grade)) / 100.0f;
}

// The price is looked up by the grade held before the step, so raising D to S one step at a time
// costs 50 + 100 + 200 + 300 = 650.
int32_t ItemData::GetGoldNeededToEnhance(GRADE grade) {
    switch (grade) {
        case GRADE::S:
            return -1;
        case GRADE::A:
            return 300;
        case GRADE::B:
            return 200;
        case GRADE::C:
            return 100;
        case GRADE::D:
            return 50;
        default:
            return 0;
    }
}

// Check the result before storing it: an S passed in comes back as NONE, which would strip the
// grade.
GRADE ItemData::GetNextHighGrade(GRADE grade) {
    switch (grade) {
        case GRADE::A:
            return GRADE::S;
        case GRADE::B:
            return GRADE::A;
        case GRADE::C:
            return GRADE::B;
        case GRADE::D:
            return GRADE::C;
        default:
            return GRADE::NONE;
    }
}

std::string ItemData::GetSpecialAttackStringShort() const {
    const auto t = TextsOf(specialAttack);
    return InJapanese(gdc) ? t.shortJPN : t.shortENG;
}

std::string ItemData::GetSpecialAttackStringLong() const {
    const auto t = TextsOf(specialAttack);
    return InJapanese(gdc) ? t.longJPN : t.longENG;
}

int32_t ItemData::GetSpecialAttackInt() const {
    return TextsOf(specialAttack).weight;
}

// The level scales the gain before the cap is applied: 10 becomes 7 on EASY and 12 on HARD, and
// 9990 + 12 ends at 9999.
void ItemData::AddProficiency(int32_t value) {
    value = GainAtLevel(value, gdc ? gdc->gameLevel : GAME_LEVEL::NORMAL);
    proficiency = std::min(proficiency + value, kMaxProficiency);
}

// Works out the gate from the controller and passes it on; without a controller time does not
// flow.
void ItemData::RecoverDurability(float dt) {
    const bool flows =
        gdc != nullptr && gdc->currentGameMode == GAME_MODE::MAIN && !gdc->TimeFlowHalted();
    RecoverDurability(dt, flows);
}

void ItemData::RecoverDurability(float dt, bool timeFlows) {
    // recoverSec is kept while durability is full, so a part-second counts toward the next loss.
    if (!timeFlows || durability >= maxDurability) return;
    recoverSec += dt;
    // The remainder is carried over: 7.9 + 0.2 = 8.1 seconds gives one point and leaves about 0.1.
    if (recoverSec > kSecsPerDurabilityPoint) {
        durability = std::min(durability + 1, maxDurability);
        recoverSec -= kSecsPerDurabilityPoint;
    }
}

}  // namespace talvenor::game
