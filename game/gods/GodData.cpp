/*
 * Keeps the state of one god and moves it forward frame by frame: gold, heart, economy, abilities
 * and the command in progress. Tick accrues income, advances the command's timer, settles the turn
 * when a command has just ended, and then lets an automatic god choose its next one. A command's
 * start fixes its length and takes its cost, while its effect comes through RunCommandTimers.
 * Territory is read afresh from the game's rectangles, but regionAmount, the titles and their
 * bonuses are stored results that must be refreshed after the rectangles change.
 */
#include "game/gods/GodData.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "game/gods/AutomaticPlayer.h"
#include "game/gods/GodChronicle.h"
#include "game/gods/GodCommands.h"
#include "game/gods/GodSceneEvents.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/LevelGains.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace talvenor::game {

using engine::Log;

namespace {

// The sets of columns behind each title, in title order: the first column of a set is tested
// against each of the others, which need not overlap one another. A set without others asks only
// for some rectangle in its first column.
struct TitleRule {
    GOD_TITLE title;
    REGION_ID first;
    std::vector<REGION_ID> others;
    // Added to each of the four abilities, so a bonus of 3 raises the total parameter by 12.
    int32_t bonus;
};

// Built at the first call and shared by the gods. The order of the entries is the order in which
// titles are stored and shown.
const std::vector<TitleRule>& TitleRules() {
    using R = REGION_ID;
    static const std::vector<TitleRule> rules = {
        {GOD_TITLE::EMPEROR_OF_EUROPE,
         R::IBERIA_WEST,
         {R::IBERIA_EAST, R::FRANCE_SOUTH, R::FRANCE_EAST, R::ITALY_SOUTH, R::ITALY_NORTH},
         3},
        {GOD_TITLE::PHARAOH, R::EGYPT, {}, 1},
        {GOD_TITLE::SHAH,
         R::ANATOLIA_WEST,
         {R::ANATOLIA_EAST, R::SYRIA_SOUTH, R::SYRIA_NORTH, R::MESOPOTAMIA, R::PERSIAN_PLATEAU},
         3},
        {GOD_TITLE::MAHARAJA,
         R::NORTH_INDIA_WEST,
         {R::NORTH_INDIA_EAST, R::CTR_INDIA_WEST, R::CTR_INDIA_EAST, R::EAST_INDIA_WEST,
          R::EAST_INDIA_EAST},
         3},
        {GOD_TITLE::EMPEROR_OF_CHINA,
         R::SOUTH_CHINA_WEST,
         {R::SOUTH_CHINA_CTR, R::SOUTH_CHINA_EAST, R::NORTH_CHINA_WEST, R::NORTH_CHINA_CTR,
          R::NORTH_CHINA_EAST},
         3},
        {GOD_TITLE::KING_OF_KOREA, R::KOREA_NORTH, {R::KOREA_SOUTH}, 1},
        {GOD_TITLE::KING_OF_JAPAN, R::JAPAN_WEST, {R::JAPAN_EAST}, 1},
    };
    return rules;
}

// Tries each pair of rectangles in the two columns, as a god may hold several in one column. Each
// call is free to match a different rectangle of column a, so the sets of a title can be met in
// different centuries.
bool RegionsOverlap(const std::vector<OccupiedRegionController*>& orcs, REGION_ID a, REGION_ID b) {
    for (const OccupiedRegionController* oa : orcs) {
        if (oa->occupiedRegionID != a) continue;
        for (const OccupiedRegionController* ob : orcs)
            if (ob->occupiedRegionID == b && oa->OverlapInYears(*ob)) return true;
    }
    return false;
}

bool HoldsRegion(const std::vector<OccupiedRegionController*>& orcs, REGION_ID rid) {
    return std::any_of(orcs.begin(), orcs.end(),
                       [rid](const auto* o) { return o->occupiedRegionID == rid; });
}

}  // namespace

GodData::GodData() = default;
GodData::~GodData() = default;

// ---------------------------------------------------------------------------------------------
// Engine

void GodData::Awake() {}

// The links come first: without the game controller the list of rectangles is empty, and the start
// year would read as that of a god holding nothing.
void GodData::Start() {
    LinkScene();
    fromYear = GetFromYear();
}

// Fills empty links and keeps those already set, so calling it again does no harm to them. The
// game controller is looked up first because the table and the catalogue are taken from it when it
// has them, and searched for in the scene otherwise.
void GodData::LinkScene() {
    engine::Scene* s = scene();
    if (s == nullptr) return;
    if (gdc == nullptr) gdc = s->FindBehaviour<GameDataController>();
    if (ctc == nullptr)
        ctc = gdc && gdc->ctc ? gdc->ctc : s->FindBehaviour<ChronologyTableController>();
    if (itemList == nullptr)
        itemList = gdc && gdc->itemList ? gdc->itemList : s->FindBehaviour<ItemList>();
    if (sceneEvents == nullptr) sceneEvents = s->FindBehaviour<GodSceneEvents>();
}

void GodData::Update(float dt) {
    Tick(dt);
}

// Sets identity, base values and maxima, and leaves the present abilities, heart, gold and
// territory alone. The setters below cap against these maxima, so content has to be applied before
// values are set through them.
void GodData::ApplyContent(const GodContent& c) {
    god = c.god;
    nameJapanese = c.nameJapanese;
    nameEnglish = c.nameEnglish;
    shortNameJapanese = c.shortNameJapanese;
    shortNameEnglish = c.shortNameEnglish;
    color = c.color;
    blinkColor = c.color;
    imageGod = c.imageGod;
    originRegionID = c.originRegionID;
    mainBGM = c.mainBGM;
    baseTerrBattle = c.baseTerrBattle;
    baseChrnBattle = c.baseChrnBattle;
    baseIntellect = c.baseIntellect;
    baseSpeed = c.baseSpeed;
    maxTerritorialBattleOffense = c.maxTerritorialBattleOffense;
    maxChronicalBattleOffense = c.maxChronicalBattleOffense;
    maxIntellect = c.maxIntellect;
    maxSpeed = c.maxSpeed;
    maxHeart = c.maxHeart;
    maxGold = c.maxGold;
    maxEnhancementStoneAmount = c.maxEnhancementStoneAmount;
}

bool GodData::InJapanese() const {
    return gdc != nullptr && gdc->inJapanese;
}

// The test for NONE keeps an unassigned god from passing for the player's while no player god has
// been chosen either.
bool GodData::IsPlayerGod() const {
    return gdc != nullptr && god != GOD::NONE && gdc->playerGod == god;
}

// Without a controller or an identity the list is empty, so callers can loop over it without
// checks and see a god holding nothing.
std::vector<OccupiedRegionController*> GodData::GetNormalORCList() const {
    if (gdc == nullptr || god == GOD::NONE) return {};
    return gdc->GetNormalORCList(god);
}

// ---------------------------------------------------------------------------------------------
// Parameters

int32_t GodData::GetTerritorialBattleOffense(bool raw_data) const {
    return territorialBattleOffense + (raw_data ? 0 : bonusTerritorialBattleOffense);
}
int32_t GodData::GetChronicalBattleOffense(bool raw_data) const {
    return chronicalBattleOffense + (raw_data ? 0 : bonusChronicalBattleOffense);
}
int32_t GodData::GetIntellect(bool raw_data) const {
    return intellect + (raw_data ? 0 : bonusIntellect);
}
int32_t GodData::GetSpeed(bool raw_data) const {
    return speed + (raw_data ? 0 : bonusSpeed);
}
// The bonus lifts the maximum along with the value: a god at its raw maximum of 120 with a bonus
// of 3 reads 123 of 123.
int32_t GodData::GetMaxTerrOffense(bool raw_data) const {
    return maxTerritorialBattleOffense + (raw_data ? 0 : bonusTerritorialBattleOffense);
}
int32_t GodData::GetMaxChrnOffense(bool raw_data) const {
    return maxChronicalBattleOffense + (raw_data ? 0 : bonusChronicalBattleOffense);
}
int32_t GodData::GetMaxIntellect(bool raw_data) const {
    return maxIntellect + (raw_data ? 0 : bonusIntellect);
}
int32_t GodData::GetMaxSpeed(bool raw_data) const {
    return maxSpeed + (raw_data ? 0 : bonusSpeed);
}

// The ceiling follows the economy, so it can fall below the gold already held. The surplus stays
// until the next gold change clamps it.
int32_t GodData::GetMaxGold() const {
    return std::max(kGoldFloorOfMaxGold, economy);
}

// Recounts the territory on each call, which costs a walk over the rectangles and may itself lower
// the economy.
int32_t GodData::GetMaxRegionParameterAmount() {
    UpdateRegionAmount();
    return std::max(regionAmount, kEconomyFloorOfCeiling);
}

// The inner max matters because std::clamp requires its upper bound not to be below the lower one.
void GodData::SetHeart(int32_t v) {
    heart = std::clamp(v, 0, std::max(0, maxHeart));
}
void GodData::AddHeart(int32_t delta) {
    SetHeart(heart + delta);
}
// Caps from above alone; AddGold also stops at zero.
void GodData::SetGold(int32_t v) {
    gold = std::min(v, GetMaxGold());
}
void GodData::AddGold(int32_t delta) {
    gold = std::clamp(gold + delta, 0, GetMaxGold());
}
void GodData::SetEconomy(int32_t v) {
    economy = std::min(v, GetMaxRegionParameterAmount());
}
void GodData::AddEconomy(int32_t delta) {
    economy = std::clamp(economy + delta, 0, GetMaxRegionParameterAmount());
}
// The ability setters cap the raw value at the raw maximum. Bonuses stay in their own fields, so
// titles can come and go without touching what was trained.
void GodData::SetTerritorialBattleOffense(int32_t v) {
    territorialBattleOffense = std::min(v, maxTerritorialBattleOffense);
}
void GodData::SetChronicalBattleOffense(int32_t v) {
    chronicalBattleOffense = std::min(v, maxChronicalBattleOffense);
}
void GodData::SetIntellect(int32_t v) {
    intellect = std::min(v, maxIntellect);
}
void GodData::SetSpeed(int32_t v) {
    speed = std::min(v, maxSpeed);
}
void GodData::AddTerritorialBattleOffense(int32_t delta) {
    SetTerritorialBattleOffense(territorialBattleOffense + delta);
}
void GodData::AddChronicalBattleOffense(int32_t delta) {
    SetChronicalBattleOffense(chronicalBattleOffense + delta);
}
void GodData::AddIntellect(int32_t delta) {
    SetIntellect(intellect + delta);
}
void GodData::AddSpeed(int32_t delta) {
    SetSpeed(speed + delta);
}
void GodData::SetEnhancementStoneAmount(int32_t amount) {
    enhancementStoneAmount = std::min(amount, maxEnhancementStoneAmount);
}
void GodData::AddEnhancementStoneAmount(int32_t n) {
    SetEnhancementStoneAmount(enhancementStoneAmount + n);
}

// The game level scales the gain before it is added; without a controller the normal level
// applies. The sum stops at kMaxExperience.
void GodData::AddExp(int32_t value) {
    value = GainAtLevel(value, gdc ? gdc->gameLevel : GAME_LEVEL::NORMAL);
    experience = std::min(experience + value, kMaxExperience);
}

// ---------------------------------------------------------------------------------------------
// Derived quantities

void GodData::UpdateRegionAmount() {
    // Breadth times years, summed in 64 bits and divided by 100 once at the end. A column of
    // breadth 30 held for 200 years gives 60. Two rectangles of 60 together give 1, where dividing
    // each by itself would lose both.
    int64_t sum = 0;
    for (const OccupiedRegionController* orc : GetNormalORCList()) {
        const RegionData* rd = orc->regionData;
        // A rectangle may not have its column data linked yet, so the column is looked up by its
        // ID. One whose column cannot be found adds nothing.
        if (rd == nullptr && gdc != nullptr)
            rd = gdc->GetRegionDataFromRegionID(orc->occupiedRegionID);
        if (rd == nullptr) continue;
        sum += static_cast<int64_t>(rd->breadth) * (orc->toYear - orc->fromYear);
    }
    int32_t amount = static_cast<int32_t>(sum / 100);
    // A sliver of territory still keeps a god alive.
    if (sum > 0 && amount == 0) amount = 1;
    regionAmount = amount;
    // Losing land cuts the economy at once, and regaining the land does not give it back. The
    // floor lets even a tiny territory keep some economy.
    const int32_t ceiling = std::max(regionAmount, kEconomyFloorOfCeiling);
    if (economy > ceiling) economy = ceiling;
}

void GodData::UpdateOriginRegion() {
    // A dead god keeps its last origin, so its history can still name the region, except on the
    // selection screen, where the origin is worked out afresh.
    if (commandInProgress == COMMAND::DEAD &&
        !(gdc != nullptr && gdc->currentGameMode == GAME_MODE::SELECT))
        return;
    const auto orcs = GetNormalORCList();
    int32_t earliest = kNoFromYear;
    const OccupiedRegionController* lastInOrigin = nullptr;
    for (const OccupiedRegionController* orc : orcs) {
        earliest = std::min(earliest, orc->fromYear);
        if (orc->occupiedRegionID == originRegionID) lastInOrigin = orc;
    }
    // Only the last rectangle of the origin column decides: an earlier one of that column that
    // still reaches the earliest year does not keep the origin.
    if (lastInOrigin != nullptr && lastInOrigin->ContainsYear(earliest)) return;

    // The origin no longer reaches back to the earliest year, so it moves to the rectangle that
    // starts first. The strict comparison lets the first in the list win a tie. With no rectangles
    // the year becomes kNoFromYear and the origin region stays as it was.
    fromYear = kNoFromYear;
    for (const OccupiedRegionController* orc : orcs) {
        if (orc->fromYear < fromYear) {
            fromYear = orc->fromYear;
            originRegionID = orc->occupiedRegionID;
            originPos = orc->TablePosition();
        }
    }
}

// Besides returning the year it moves originPos to the rectangle that starts first, so even the
// text methods that call it change the god. With no rectangles it returns kNoFromYear and leaves
// the position alone.
int32_t GodData::GetFromYear() {
    int32_t earliest = kNoFromYear;
    for (const OccupiedRegionController* orc : GetNormalORCList()) {
        if (orc->fromYear < earliest) {
            earliest = orc->fromYear;
            originPos = orc->TablePosition();
        }
    }
    return earliest;
}

void GodData::UpdateFromYear() {
    fromYear = GetFromYear();
}

// Starts from a value below any real year, so a god without rectangles is recognised by its end
// year too.
int32_t GodData::GetToYear() const {
    int32_t latest = kNoToYear;
    for (const OccupiedRegionController* orc : GetNormalORCList())
        latest = std::max(latest, orc->toYear);
    return latest;
}

// Rebuilds titles and bonuses from the rectangles as they stand now. A god holding PHARAOH and
// KING_OF_JAPAN ends up with 2 on each ability.
void GodData::CalculateTitleAndBonusParameters() {
    titles.clear();
    // Cleared first because grant adds to these fields; otherwise each call would pile the same
    // bonuses up again.
    bonusTerritorialBattleOffense = bonusChronicalBattleOffense = bonusIntellect = bonusSpeed = 0;
    const auto orcs = GetNormalORCList();
    auto grant = [this](GOD_TITLE t, int32_t bonus) {
        titles.push_back(t);
        bonusTerritorialBattleOffense += bonus;
        bonusChronicalBattleOffense += bonus;
        bonusIntellect += bonus;
        bonusSpeed += bonus;
    };
    for (const TitleRule& rule : TitleRules()) {
        // A rule without other columns needs its own branch: std::all_of is true for an empty list
        // and would give that title to every god.
        const bool held =
            rule.others.empty()
                ? HoldsRegion(orcs, rule.first)
                : std::all_of(rule.others.begin(), rule.others.end(),
                              [&](REGION_ID b) { return RegionsOverlap(orcs, rule.first, b); });
        if (held) grant(rule.title, rule.bonus);
    }
}

// Stored because the sorting and ranking by swords read this number and not the catalogue. It goes
// stale when a sword changes hands, until this is called again.
void GodData::UpdateSwordAmount() {
    swordAmount = itemList ? static_cast<int32_t>(itemList->GetOwnedWeaponsList(god).size()) : 0;
}

int32_t GodData::GetTotalParameter() const {
    return GetTerritorialBattleOffense(false) + GetChronicalBattleOffense(false) +
           GetIntellect(false) + GetSpeed(false);
}

int32_t GodData::SortValue(GODLIST_SORT_KEY key) const {
    switch (key) {
        case GODLIST_SORT_KEY::REGION_AMOUNT:
            return regionAmount;
        case GODLIST_SORT_KEY::GOLD:
            return gold;
        case GODLIST_SORT_KEY::HEART:
            return heart;
        case GODLIST_SORT_KEY::ECONOMY:
            return economy;
        case GODLIST_SORT_KEY::TERR_BATTLE:
            return GetTerritorialBattleOffense(false);
        case GODLIST_SORT_KEY::CHR_BATTLE:
            return GetChronicalBattleOffense(false);
        case GODLIST_SORT_KEY::DEV:
            return GetIntellect(false);
        case GODLIST_SORT_KEY::SPEED:
            return GetSpeed(false);
        case GODLIST_SORT_KEY::TOTAL_PARAM:
            return GetTotalParameter();
        case GODLIST_SORT_KEY::SWORD:
            return swordAmount;
        default:
            return 0;
    }
}

// Builds the list by insertion, largest first: each god goes in front of the first one with a
// smaller key. Equal gods therefore keep their scene order. Gods whose stored regionAmount is 0 or
// less are left out.
std::vector<GodData*> GodData::SortAndCreateGDList(GODLIST_SORT_KEY sort_key) const {
    std::vector<GodData*> result;
    if (scene() == nullptr) return result;
    // These four keys sort; for the others the gods stay in the order the scene gives them.
    const bool keyed =
        sort_key == GODLIST_SORT_KEY::REGION_AMOUNT || sort_key == GODLIST_SORT_KEY::ECONOMY ||
        sort_key == GODLIST_SORT_KEY::TOTAL_PARAM || sort_key == GODLIST_SORT_KEY::SWORD;
    for (GodData* gd : scene()->FindBehaviours<GodData>()) {
        if (gd->regionAmount <= 0) continue;
        auto at = result.end();
        if (keyed) {
            const int32_t key = gd->SortValue(sort_key);
            at = std::find_if(result.begin(), result.end(),
                              [&](const GodData* e) { return e->SortValue(sort_key) < key; });
        }
        result.insert(at, gd);
    }
    return result;
}

// Gods that tie share the lowest place among them: with 9, 7, 7 and 3, both sevens rank third. The
// result is 0 when no listed god has the same value.
int32_t GodData::LastEqualRank(GODLIST_SORT_KEY key) const {
    const auto list = SortAndCreateGDList(key);
    const int32_t mine = SortValue(key);
    int32_t rank = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->SortValue(key) == mine) rank = static_cast<int32_t>(i) + 1;
    return rank;
}

int32_t GodData::GetRegionRank() const {
    return LastEqualRank(GODLIST_SORT_KEY::REGION_AMOUNT);
}
int32_t GodData::GetEconomyRank() const {
    return LastEqualRank(GODLIST_SORT_KEY::ECONOMY);
}
int32_t GodData::GetTotalParameterRank() const {
    return LastEqualRank(GODLIST_SORT_KEY::TOTAL_PARAM);
}

// Ties go the other way here: with 9, 7, 7 and 3 swords, both sevens rank second, because the
// search stops at the first equal god.
int32_t GodData::GetSwordAmountRank() const {
    const auto list = SortAndCreateGDList(GODLIST_SORT_KEY::SWORD);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->swordAmount == swordAmount) return static_cast<int32_t>(i) + 1;
    return 0;
}

// Takes the middle of the outermost rectangle positions, not their average: positions at x 0, 1
// and 8 give 4, not 3. The starting bounds assume table positions between -100 and 100.
engine::Vec2 GodData::GetCenterPos() const {
    float minX = 100, maxX = -100, minY = 100, maxY = -100;
    const auto orcs = GetNormalORCList();
    if (orcs.empty()) return {0, 0};
    for (const OccupiedRegionController* orc : orcs) {
        const engine::Vec2 p = orc->TablePosition();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

void GodData::ForceMoveToCenter() {
    if (sceneEvents != nullptr) sceneEvents->ForceMoveTo(GetCenterPos());
}

// Compares pointers, so it is this very object that must be in the list.
bool GodData::IsNewGod() const {
    if (gdc == nullptr) return false;
    return std::find(gdc->newGDList.begin(), gdc->newGDList.end(), this) != gdc->newGDList.end();
}

// 125 gold make a ratio of 1, and 250 make 2. The field must hold the amount put in when the reach
// is asked for.
float GodData::GetColonizeRatio() const {
    return static_cast<float>(goldToConsumeInThisCommand) / 125.0f;
}

int32_t GodData::GetYearsColonizable(const RegionData& rd) const {
    return YearsColonizable(GetColonizeRatio(), GetChronicalBattleOffense(false), rd.breadth);
}

// Takes the god's rectangles off the table together with one still growing, so a colonization
// under way yields nothing. The DEAD state then makes later ticks return at once.
void GodData::SetToDead() {
    for (OccupiedRegionController* orc : GetNormalORCList()) {
        orc->destroying = true;
        if (scene() != nullptr && orc->node() != nullptr) scene()->Destroy(orc->node());
    }
    DestroyExpandingORC();
    commandInProgress = COMMAND::DEAD;
    heart = 0;
}

// Economy 200 with heart 100 gives 250, equal values give 1, and economy 100 with heart 130 gives
// -30. The result is never 0, which AccrueIncome needs because it divides by it.
int32_t GodData::ComputeIncome(int32_t economy, int32_t heart) {
    const int32_t diff = economy - heart;
    if (diff >= 1) return diff + 150;
    if (diff == 0) return 1;
    return diff;
}

// ---------------------------------------------------------------------------------------------
// Colonization completion (the rectangle work is in GodDataColonize.cpp). A game loaded during a
// colonization may have lost its growing rectangle: the command then ends without new territory,
// and the removal and the merge still run so nothing is left behind.

void GodData::CompleteColonize() {
    // The order matters. The growing rectangle is turned into territory before it is removed, and
    // the merge is done before the origin and the yearly occupants are read from the rectangles.
    // The check for the end of the game comes last, on the finished table.
    CreateORObjectfromExpandingObj();
    DestroyExpandingORC();
    CheckAndMergeOccupiedRegions();
    UpdateOriginRegion();
    if (ctc != nullptr) ctc->UpdateOccupyingGodByYear();
    if (sceneEvents != nullptr) sceneEvents->CheckGameClearedGameOver();
}

void GodData::ProcessAITurn() {
    AutomaticPlayer(*this).ProcessAITurn();
}

// ---------------------------------------------------------------------------------------------
// The tick

void GodData::Tick(float dt) {
    if (god == GOD::NONE || commandInProgress == COMMAND::DEAD) return;
    // Kept in a field because blinking, income and command timers each read the frame's length
    // from it.
    d_time = dt;
    // Comes before the test of mode and halted time, so colours go on blinking while the game
    // itself stands still.
    Blink();
    if (gdc == nullptr || gdc->currentGameMode != GAME_MODE::MAIN || gdc->TimeFlowHalted()) return;

    // The rest of the tick still runs for a god that dies here, so that its last income and its
    // turn end are settled.
    if (regionAmount == 0) SetToDead();
    // The player's god alone advances the shared clock; if each god did, the time played would be
    // counted once per god.
    const bool player = IsPlayerGod();
    if (player) gdc->passedMainSceneSecs += d_time;
    AccrueIncome();
    RunCommandTimers();
    // Catches the frame in which a command has ended: DEVELOP a frame ago and NONE now runs the
    // turn end once, and the next frame sees NONE twice and does not.
    if (commandInProgress == COMMAND::NONE && previousCIP != COMMAND::NONE) RunTurnEnd();
    // Comes after the turn end, so an automatic god chooses with fresh territory and bonuses and
    // with the old speed-up flag cleared. It is asked again each frame while it stays idle.
    if (!player && commandInProgress == COMMAND::NONE) ProcessAITurn();
    previousCIP = commandInProgress;
}

void GodData::Blink() {
    // Makes sure the first frame starts from the god's own colour, also for a god that does not
    // blink and returns just below.
    if (!blinkColorCopied_) {
        blinkColor = color;
        blinkColorCopied_ = true;
    }
    if (!battleBlinking && !IsPlayerGod()) return;
    // dColor swings between 0 and 1, and blinkFactor changes sign at each end. Setting it back to
    // the bound matters: left slightly outside, it could still be outside on a shorter next frame,
    // and the sign would flip back.
    dColor += d_time * static_cast<float>(blinkFactor) * 2;
    if (dColor < 0) {
        blinkFactor = -blinkFactor;
        dColor = 0;
    } else if (dColor > 1) {
        blinkFactor = -blinkFactor;
        dColor = 1;
    }
    // Each channel moves toward white by its share of the distance left: red 0.4 at dColor 0.5
    // gains 0.3 and shows 0.7.
    d_red = (1 - color.r) * dColor;
    d_green = (1 - color.g) * dColor;
    d_blue = (1 - color.b) * dColor;
    blinkColor.r = color.r + d_red;
    blinkColor.g = color.g + d_green;
    blinkColor.b = color.b + d_blue;
    blinkColor.a = 0.7f;
}

void GodData::AccrueIncome() {
    income = static_cast<float>(ComputeIncome(economy, heart));
    secPassedFromLastIncome += d_time;
    sec_needed_per_income = 100.0f / std::fabs(income);
    // A loop, since a long frame or a high income can make several units due at once.
    while (secPassedFromLastIncome >= sec_needed_per_income) {
        if (income > 0) {
            AddGold(1);
        } else if (gold <= 0) {
            // Upkeep that gold can no longer pay comes out of the heart.
            SetHeart(heart - 1);
        } else {
            AddGold(-1);
        }
        // Takes off one interval instead of resetting to zero, so the remainder counts toward the
        // next unit.
        secPassedFromLastIncome -= sec_needed_per_income;
    }
}

// Returns true on the frame the time runs out. The overshoot is dropped, not passed on to the next
// command.
bool GodData::AdvanceCommand(float dt) {
    totalSecsPassedInCommand += dt;
    secsLeftUntilNextCommand -= dt;
    if (secsLeftUntilNextCommand > 0) return false;
    secsLeftUntilNextCommand = 0;
    return true;
}

void GodData::RunCommandTimers() {
    switch (commandInProgress) {
        case COMMAND::REST:
            // The player's rest has no timer: it lasts until the player stops it.
            if (!IsPlayerGod() && AdvanceCommand(d_time)) commandInProgress = COMMAND::NONE;
            break;
        case COMMAND::COLONIZE:
            if (AdvanceCommand(d_time)) {
                // Cleared before the completion, so whatever the completion calls already sees the
                // god without a command.
                commandInProgress = COMMAND::NONE;
                CompleteColonize();
            }
            break;
        case COMMAND::SEARCH:
            if (AdvanceCommand(d_time)) {
                // The finding is credited here for any god; the event that shows it is for the
                // player. A null result is passed on as well, so an empty search can be reported.
                ItemData* found = GetAndProcessSearchResult();
                if (IsPlayerGod() && sceneEvents != nullptr)
                    sceneEvents->ShowSearchResult(*this, found);
                commandInProgress = COMMAND::NONE;
            }
            break;
        case COMMAND::DEVELOP:
        case COMMAND::INCREASE_HEART:
            // Credit before the countdown, so the expiring frame credits its share too.
            totalSecsPassedInCommand += d_time;
            IncreaseParameter();
            secsLeftUntilNextCommand -= d_time;
            if (secsLeftUntilNextCommand <= 0) {
                secsLeftUntilNextCommand = 0;
                commandInProgress = COMMAND::NONE;
            }
            break;
        case COMMAND::ENH_PARAMETER:
        case COMMAND::ENH_WPN_OFN:
        case COMMAND::ENH_WPN_DEF:
        case COMMAND::ENH_WPN_TRK:
            if (AdvanceCommand(d_time)) {
                // The completion reads commandInProgress to know which ability or grade to raise,
                // so the command is cleared after it.
                CompleteEnhancement();
                enhancingItemData = nullptr;
                commandInProgress = COMMAND::NONE;
            }
            break;
        case COMMAND::AFTER_BATTLE:
            if (AdvanceCommand(d_time)) commandInProgress = COMMAND::NONE;
            break;
        // NONE and DEAD have no timer and end up here.
        default:
            break;
    }
}

// Runs while the command is still set. A parameter enhancement applies the stored plan, and a
// sword enhancement raises one grade of the sword by a single step.
void GodData::CompleteEnhancement() {
    if (commandInProgress == COMMAND::ENH_PARAMETER) {
        ProcessAbilityParameterIncrease();
        return;
    }
    // A game saved during a sword enhancement may name a sword the catalogue no longer has; the
    // command then ends without a grade change rather than failing the tick.
    if (enhancingItemData == nullptr) {
        Log::Info("Enhancing sword not found; the enhancement ends without a grade change");
        return;
    }
    // Points at the one grade the command is about, so the rule for the highest grade below is
    // written once for the three.
    GRADE* grade = nullptr;
    if (commandInProgress == COMMAND::ENH_WPN_OFN) grade = &enhancingItemData->offense;
    if (commandInProgress == COMMAND::ENH_WPN_DEF) grade = &enhancingItemData->defense;
    if (commandInProgress == COMMAND::ENH_WPN_TRK) grade = &enhancingItemData->trick;
    // S has no higher grade; raising it would strip the sword of its grade.
    if (grade != nullptr && ItemData::GetNextHighGrade(*grade) != GRADE::NONE)
        *grade = ItemData::GetNextHighGrade(*grade);
}

// Settles what the finished command has changed. The territory is counted first, and automatic
// gods stop after titles and speed-up; the rest serves the player's display and the save.
void GodData::RunTurnEnd() {
    UpdateRegionAmount();
    CalculateTitleAndBonusParameters();
    // The speed-up holds for one command. Left set, it would shorten the next one as well.
    enhanceCommandSpeed = false;
    if (!IsPlayerGod()) return;
    // The recount above may have lowered the economy and with it the gold ceiling. Adding 0
    // changes nothing except to clamp the gold to that ceiling.
    AddGold(0);
    UpdateSwordAmount();
    ForceMoveToCenter();
    // Receives the command that has just ended, so it has to come before previousCIP is
    // overwritten.
    if (sceneEvents != nullptr) sceneEvents->OnPlayerTurnEnd(*this, previousCIP);
    // Settled before the save, as the tick would settle it next: a game resumed from this save
    // must not see the command it has just finished as one still to end.
    previousCIP = commandInProgress;
    // The automatic save comes last, so it holds what the turn end has just settled. A game with
    // no store at all (tools, the simulation) has nothing to report, nor has one being deleted.
    if (gdc != nullptr && !gdc->GameSavesHeld() && !gdc->SaveGameData() &&
        runtime().Get<engine::IDeviceStore>() != nullptr && sceneEvents != nullptr)
        sceneEvents->OnAutoSaveFailed();
}

// ---------------------------------------------------------------------------------------------
// Commands

// The rules are the commands' own; these say only whether a command can be chosen now.
bool GodData::CanDevelop() {
    return commands::QuoteDevelop(*this).ok();
}
bool GodData::CanIncreaseHeart() const {
    return commands::QuoteIncreaseHeart(*this).ok();
}
bool GodData::CanColonize() const {
    return commands::QuoteColonize(*this).ok();
}
// A heart of 80 asks for 80 gold. Heart 0 would ask for nothing, so it is ruled out separately.
bool GodData::CanBattle() const {
    return gold >= heart && heart > 0;
}

namespace {
// The amount counts in steps: from 50 to 99 gold the factor is 1, from 100 to 199 it is 1.7, and
// beyond 200 more gold buys no larger raise.
float GoldFactor(int32_t gold) {
    if (gold >= 200) return 2.5f;
    if (gold >= 100) return 1.7f;
    return 1.0f;
}
}  // namespace

// Intellect 83 with a bonus of 1 gives 84 / 8 = 10 steps, the rest being dropped before the
// factor. That makes 10 points for 50 gold, 17 for 100 and 25 for 200.
int32_t GodData::GetDevelopmentAmount(int32_t gold) const {
    const int32_t steps = (intellect + bonusIntellect) / 8;
    return static_cast<int32_t>(GoldFactor(gold) * static_cast<float>(steps));
}

// Built on the two battle abilities: 100 and 68 together give 168 / 16 = 10 steps, so 200 gold
// plan a raise of 25.
int32_t GodData::GetHeartIncreaseAmount(int32_t gold) const {
    const int32_t steps = (chronicalBattleOffense + bonusChronicalBattleOffense +
                           territorialBattleOffense + bonusTerritorialBattleOffense) /
                          16;
    return static_cast<int32_t>(GoldFactor(gold) * static_cast<float>(steps));
}

// Speed and intellect count equally, bonuses included: a sum of 100 gives 20 seconds, 200 gives
// 10. The sum has to be above zero.
float GodData::BaseCommandSecs() const {
    const int32_t s = speed + bonusSpeed + intellect + bonusIntellect;
    return 2000.0f / static_cast<float>(s);
}

// With a base of 20 seconds the speed-up leaves about 2.2. The flag must be settled before a
// command starts, since the length is read once.
float GodData::GetTotalSecsForCommand() const {
    const float base = BaseCommandSecs();
    return enhanceCommandSpeed ? base / 9.0f : base;
}

// The total is kept beside the countdown because IncreaseParameter divides by it to find the share
// already earned.
void GodData::StartTimedCommand(COMMAND c, float secs) {
    totalSecsPassedInCommand = 0;
    commandInProgress = c;
    secsLeftUntilNextCommand = totalSecsPerCommand = secs;
}

// Relies on the flag having been set while a stone was held. The flag stays set until the turn
// end, so this belongs once in each command's start.
void GodData::SpendSpeedUpStone() {
    if (enhanceCommandSpeed) SetEnhancementStoneAmount(enhancementStoneAmount - 1);
}

// Length and planned raise are fixed here from the bonuses of this moment; titles won or lost
// during the command do not alter them. The present economy is recorded as the base the raise is
// counted from.
void GodData::Develop() {
    StartTimedCommand(COMMAND::DEVELOP, GetTotalSecsForCommand());
    initialCommandParameterAmount = economy;
    totalIncreasedParameterAmount = 0;
    totalParameterIncreaseAmountPerCommand = static_cast<float>(GetDevelopmentAmount());
    AddGold(-goldToConsumeInThisCommand);
    SpendSpeedUpStone();
}

// Works as Develop does, with the heart as base. Because heart is rewritten from that base each
// frame, a battle in between needs ResetHeartIncreaseAfterBattle.
void GodData::IncreaseHeart() {
    StartTimedCommand(COMMAND::INCREASE_HEART, GetTotalSecsForCommand());
    initialCommandParameterAmount = heart;
    totalIncreasedParameterAmount = 0;
    totalParameterIncreaseAmountPerCommand = static_cast<float>(GetHeartIncreaseAmount());
    AddGold(-goldToConsumeInThisCommand);
    SpendSpeedUpStone();
}

void GodData::Search() {
    StartTimedCommand(COMMAND::SEARCH, GetTotalSecsForCommand());
    SpendSpeedUpStone();
}

// Sets no timer. An automatic god's rest lasts for whatever secsLeftUntilNextCommand holds.
void GodData::Rest() {
    commandInProgress = COMMAND::REST;
}

// The pause after a battle is as long as a command of this god would be, and spends no stone.
void GodData::SetAfterBattle() {
    StartTimedCommand(COMMAND::AFTER_BATTLE, GetTotalSecsForCommand());
}

// Makes the heart left by the battle the new base and keeps the part of the raise not yet
// credited. With 20 planned and 5 credited, 15 remain to be gained by the end. Without this the
// next frame would put the heart back on its course from before the battle.
void GodData::ResetHeartIncreaseAfterBattle() {
    initialCommandParameterAmount = heart;
    totalParameterIncreaseAmountPerCommand -= totalIncreasedParameterAmount;
}

// Works for both develop and increase heart, according to the command still set. A command with a
// total time of 0 credits its whole raise at once, which also avoids dividing by zero.
void GodData::IncreaseParameter() {
    // Recomputed from the start value every frame, so what others changed meanwhile is
    // overwritten; the last frame may run past the planned time and credit a little more.
    const float fraction =
        totalSecsPerCommand > 0 ? totalSecsPassedInCommand / totalSecsPerCommand : 1.0f;
    // Halfway through a raise of 17 from an economy of 200, x is 8.5 and the economy 208. The
    // fraction is cut from the sum each frame and not from the running share, so no points are
    // lost along the way.
    const float x = totalParameterIncreaseAmountPerCommand * fraction;
    totalIncreasedParameterAmount = x;
    const int32_t value =
        static_cast<int32_t>(x + static_cast<float>(initialCommandParameterAmount));
    if (commandInProgress == COMMAND::DEVELOP) {
        economy = value;
        // Every change of territory (colonization, territory transfer, loading) refreshes
        // regionAmount, so the stored ceiling is current; the territory is walked again only when
        // that ceiling would bind. Walking it on every frame of every developing god was most of
        // a main-scene frame.
        if (economy > std::max(regionAmount, kEconomyFloorOfCeiling)) {
            const int32_t ceiling = GetMaxRegionParameterAmount();
            if (economy > ceiling) economy = ceiling;
        }
    } else if (commandInProgress == COMMAND::INCREASE_HEART) {
        SetHeart(value);
    }
}

// Applies the plan stored when the enhancement was set up. The caps are repeated so that a value
// which has risen since the quote still stops at its maximum.
void GodData::ProcessAbilityParameterIncrease() {
    EnhancingParametersData& e = enhancingParametersData;
    territorialBattleOffense =
        std::min(maxTerritorialBattleOffense, territorialBattleOffense + e.enhancingTerrOfnAmount);
    chronicalBattleOffense =
        std::min(maxChronicalBattleOffense, chronicalBattleOffense + e.enhancingChrnOfnAmount);
    intellect = std::min(maxIntellect, intellect + e.enhancingIntAmount);
    speed = std::min(maxSpeed, speed + e.enhancingSpeedAmount);
    // Cleared so that a second completion without a new plan would add nothing.
    e.enhancingTerrOfnAmount = e.enhancingChrnOfnAmount = e.enhancingIntAmount =
        e.enhancingSpeedAmount = 0;
}

// Makes up to three rolls: whether to try for an item, whether anything else turns up, and whether
// that is gold or a stone. The finding is credited here and returned for display; null means the
// search found nothing.
ItemData* GodData::GetAndProcessSearchResult() {
    engine::IRandom* random = runtime().Get<engine::IRandom>();
    const int32_t owned = itemList ? itemList->GetOwnedItemAmount(god) : 0;
    const int32_t r = random->Range(0, 99);
    // The more a god owns, the rarer items become: 61 of the 100 values lead to a try with up to 3
    // owned, 31 with 4 to 10, and 11 beyond. A try that finds no item in the territory goes on to
    // the next roll.
    const bool tryItem = (owned <= 3 && r <= 60) || (owned >= 4 && owned <= 10 && r <= 30) ||
                         (owned > 10 && r <= 10);
    if (tryItem && itemList != nullptr) {
        if (ItemData* item = commands::DrawFoundItem(*this, *itemList)) {
            // Taking ownership also removes the item from later searches, which draw from unowned
            // ones.
            item->ownerGod = god;
            return item;
        }
    }
    const int32_t r2 = random->Range(0, 99);
    // Intellect minus 20, kept between 50 and 90: intellect 100 gives 80, so rolls from 0 to 79
    // find something. At 60 the bound is 50, and at 130 it is 90.
    const int32_t t = std::max(std::min(GetIntellect(false) - 20, 90), 50);
    if (r2 >= t || itemList == nullptr) return nullptr;
    const int32_t r3 = random->Range(0, 99);
    if (r3 < 75) {
        ItemData* goldFound = commands::DrawFoundGold(*this, *itemList);
        // The gold ceiling applies to the credit, while the returned item still holds the full
        // amount drawn.
        AddGold(goldFound->durability);
        return goldFound;
    }
    // At the maximum the count does not grow, though the stone is still returned as the finding.
    SetEnhancementStoneAmount(enhancementStoneAmount + 1);
    return itemList->GetEnhancementStoneItemData();
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string GodData::GetNameText() const {
    return InJapanese() ? nameJapanese : nameEnglish;
}

// A god without a short name in the current language is shown by its full name.
std::string GodData::GetShortNameText() const {
    const std::string& s = InJapanese() ? shortNameJapanese : shortNameEnglish;
    return s.empty() ? GetNameText() : s;
}

std::string GodData::GetHistoryTitleText(bool with_name) {
    const int32_t from = GetFromYear();
    const int32_t to = GetToYear();
    return GodChronicle::TitleLine(with_name ? GetNameText() : std::string{}, from, to,
                                   InJapanese());
}

std::string GodData::GetHistoryContentText() {
    // Refreshed first because the origin's name goes into the text and the rectangles may have
    // changed since the last update.
    UpdateOriginRegion();
    const int32_t from = GetFromYear();
    const int32_t to = GetToYear();
    const RegionData* origin = gdc ? gdc->GetRegionDataFromRegionID(originRegionID) : nullptr;
    const auto orcs = GetNormalORCList();
    bool interrupted = false;
    // Looks for one year inside the reign that no rectangle covers and stops at the first. For 100
    // to 200 it checks 101 to 198. A god holding nothing has its end before its start, so the loop
    // does not run.
    for (int32_t year = from + 1; year <= to - 2 && !interrupted; ++year) {
        interrupted = std::none_of(orcs.begin(), orcs.end(),
                                   [year](const auto* o) { return o->ContainsYear(year); });
    }
    return GodChronicle::HistoryContent(
        GetNameText(), origin ? origin->GetRegionNameString() : std::string{}, from, to,
        interrupted, GetMaxTerritoryString(), InJapanese());
}

// Counts the rectangles covering each year of the table, whatever their breadth, and describes the
// year with the most.
std::string GodData::GetMaxTerritoryString() const {
    const auto orcs = GetNormalORCList();
    int32_t best = 0;
    int32_t peakYear = kFirstYear;
    for (int32_t year = kFirstYear; year < kLastYear; ++year) {
        const auto count = static_cast<int32_t>(std::count_if(
            orcs.begin(), orcs.end(), [year](const auto* o) { return o->ContainsYear(year); }));
        // The strict comparison keeps the earliest year: with 4 rectangles around 300 and 4 again
        // around 900, the peak is the first.
        if (count > best) {
            best = count;
            peakYear = year;
        }
    }
    // A peak of one or two rectangles is not worth a sentence, so the history gets an empty text.
    if (best < 3) {
        Log::Info("Small country!");
        return {};
    }
    std::vector<REGION_ID> ridList;
    for (const OccupiedRegionController* o : orcs)
        if (o->ContainsYear(peakYear)) ridList.push_back(o->occupiedRegionID);
    return GodChronicle::PeakText(peakYear, ridList, InJapanese());
}

std::string GodData::GetRegionString(const std::vector<REGION_ID>& ridList) const {
    return GodChronicle::RegionString(ridList, InJapanese());
}

// The stored titles may date from before the last change of territory, so they are worked out
// again. This refreshes the bonuses too, so asking for the text can change the god's effective
// abilities.
std::string GodData::GetTitlesString() {
    CalculateTitleAndBonusParameters();
    return GodChronicle::TitlesString(titles, InJapanese());
}

std::string GodData::GetCommandInProgressText() const {
    return GodChronicle::CommandInProgressText(commandInProgress, InJapanese());
}

}  // namespace talvenor::game
