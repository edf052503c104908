#include "game/items/EnhanceAmountFrameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Node.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceMsgBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

namespace dp = dialog_parts;

int32_t EnhanceAmountFrameController::GoldPrice(int32_t v, int32_t n) {
    int32_t total = 0;
    const float fv = static_cast<float>(v);
    for (int32_t k = 0; k < n; ++k)
        total += static_cast<int32_t>(std::trunc((fv + static_cast<float>(k)) / 125.0f * fv));
    return total;
}

int32_t EnhanceAmountFrameController::StonePrice(int32_t v, int32_t n) {
    return std::max(n - std::max(100 - v, 0), 0);
}

GodData* EnhanceAmountFrameController::Player() const {
    return gdc != nullptr ? gdc->playerGodData : nullptr;
}

int32_t EnhanceAmountFrameController::CurrentValue() const {
    const GodData* p = Player();
    if (p == nullptr) return 999;
    switch (parameter) {
        case PARAMETER::TERR_OFN:
            return p->territorialBattleOffense;
        case PARAMETER::CHRN_OFN:
            return p->chronicalBattleOffense;
        case PARAMETER::INTELLECT:
            return p->intellect;
        case PARAMETER::SPEED:
            return p->speed;
        default:
            return 999;
    }
}

void EnhanceAmountFrameController::Initialize() {
    valueDelta = 0;
    valueNow = CurrentValue();
    const GodData* p = Player();
    std::string jp, en;
    switch (parameter) {
        case PARAMETER::TERR_OFN:
            maxValue = p ? p->maxTerritorialBattleOffense : 0;
            jp = "領土戦闘力（最大";
            en = "Territorial Offense (Max ";
            break;
        case PARAMETER::CHRN_OFN:
            maxValue = p ? p->maxChronicalBattleOffense : 0;
            jp = "年代戦闘力（最大";
            en = "Chronical Offense (Max ";
            break;
        case PARAMETER::INTELLECT:
            maxValue = p ? p->maxIntellect : 0;
            jp = "知力（最大";
            en = "Intellect (Max ";
            break;
        case PARAMETER::SPEED:
            maxValue = p ? p->maxSpeed : 0;
            jp = "スピード（最大";
            en = "Speed (Max";
            break;
        default:
            maxValue = 0;
            break;
    }
    const bool japanese = dp::InJapanese(gdc);
    if (textTitle != nullptr) {
        dp::SetText(textTitle, japanese ? jp + std::to_string(maxValue) + "）"
                                        : en + std::to_string(maxValue) + ")");
        // The English titles are longer; they are drawn smaller to stay on one line.
        textTitle->localScale = japanese ? engine::Vec2{1, 1} : engine::Vec2{0.8f, 0.8f};
    }
    valueResult = valueNow;
    Refresh();
}

int32_t EnhanceAmountFrameController::GetGoldToConsume(int32_t one_next) const {
    const int32_t n = valueDelta + one_next;
    if (n <= 0) return 0;
    return GoldPrice(CurrentValue(), n);
}

int32_t EnhanceAmountFrameController::GetEnhStoneToConsume(int32_t one_next) const {
    return StonePrice(CurrentValue(), valueDelta + one_next);
}

bool EnhanceAmountFrameController::CanGoUpOneMore() const {
    const GodData* p = Player();
    if (p == nullptr) return false;
    const int32_t totalGold = enhMBC != nullptr ? enhMBC->SumGoldToConsume() : GetGoldToConsume(0);
    const int32_t totalStones =
        enhMBC != nullptr ? enhMBC->SumEnhStoneToConsume() : GetEnhStoneToConsume(0);
    return p->gold >= totalGold - GetGoldToConsume(0) + GetGoldToConsume(1) &&
           p->enhancementStoneAmount >=
               totalStones - GetEnhStoneToConsume(0) + GetEnhStoneToConsume(1) &&
           maxValue >= valueNow + 1;
}

void EnhanceAmountFrameController::OnButtonValueUp() {
    if (maxValue >= valueNow + valueDelta + 1) {
        if (gdc != nullptr) gdc->PlayOKSound();
        ++valueDelta;
    }
    valueResult = valueNow + valueDelta;
    Refresh();
}

void EnhanceAmountFrameController::OnButtonValueDown() {
    if (valueDelta > 0) {
        if (gdc != nullptr) gdc->PlayOKSound();
        --valueDelta;
    }
    valueResult = valueNow + valueDelta;
    Refresh();
}

void EnhanceAmountFrameController::Refresh() {
    dp::SetText(textValueNow, std::to_string(valueNow));
    dp::SetText(textValueDelta, "+" + std::to_string(valueDelta));
    dp::SetText(textValueResult, std::to_string(valueResult));
    if (textMax != nullptr) textMax->SetActive(valueResult >= maxValue);
    if (arrowUpObj != nullptr) arrowUpObj->SetActive(CanGoUpOneMore() && valueResult < maxValue);
    if (arrowDownObj != nullptr) arrowDownObj->SetActive(valueDelta > 0);
}

void EnhanceAmountFrameController::Update(float) {
    Refresh();
}

}  // namespace talvenor::game
