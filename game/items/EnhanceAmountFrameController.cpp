/*
 * Runs one parameter's row: Initialize reads the value and its maximum, the arrow handlers move
 * valueDelta, and Refresh redraws. The handlers keep valueResult equal to valueNow + valueDelta
 * and stop valueDelta from falling below 0; the god itself is not changed here. Whether one more
 * point can be bought is judged on the whole dialog's choice, taken from enhMBC, because the rows
 * share the same gold and stones. valueNow is a copy, so Initialize must run again once the god's
 * value has changed.
 */
#include "game/items/EnhanceAmountFrameController.h"

#include <algorithm>
#include <string>

#include "engine/Node.h"
#include "game/gods/GodCommands.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceMsgBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;

GodData* EnhanceAmountFrameController::Player() const {
    return gdc != nullptr ? gdc->playerGodData : nullptr;
}

int32_t EnhanceAmountFrameController::CurrentValue() const {
    const GodData* p = Player();
    // With no player this gives 999 against a maximum of 0, so the row shows as full and its up
    // arrow stays hidden.
    return p != nullptr ? commands::ParameterValue(*p, parameter) : 999;
}

void EnhanceAmountFrameController::Initialize() {
    valueDelta = 0;
    valueNow = CurrentValue();
    const GodData* p = Player();
    std::string_view title = "items.frame.unknown";
    switch (parameter) {
        case PARAMETER::TERR_OFN:
            title = "items.frame.territorialOffense";
            break;
        case PARAMETER::CHRN_OFN:
            title = "items.frame.chronicalOffense";
            break;
        case PARAMETER::INTELLECT:
            title = "items.frame.intellect";
            break;
        case PARAMETER::SPEED:
            title = "items.frame.speed";
            break;
        default:
            break;
    }
    maxValue = p ? commands::ParameterMax(*p, parameter) : 0;
    const bool japanese = dp::InJapanese(gdc);
    if (textTitle != nullptr) {
        // The title is formatted with maxValue, which must therefore be set first.
        dp::SetText(textTitle, FormatText(title, japanese, maxValue));
        // The English titles are longer; they are drawn smaller to stay on one line.
        textTitle->localScale = japanese ? engine::Vec2{1, 1} : engine::Vec2{0.8f, 0.8f};
    }
    valueResult = valueNow;
    Refresh();
}

int32_t EnhanceAmountFrameController::GetGoldToConsume(int32_t one_next) const {
    // With 3 points chosen and one_next 1, this prices 4 points, counted from the god's live value
    // and not from the valueNow copy.
    const int32_t n = valueDelta + one_next;
    if (n <= 0) return 0;
    return commands::ParameterGoldPrice(CurrentValue(), n);
}

int32_t EnhanceAmountFrameController::GetEnhStoneToConsume(int32_t one_next) const {
    return commands::ParameterStonePrice(CurrentValue(), valueDelta + one_next);
}

commands::Refusal EnhanceAmountFrameController::WhyNoMore() const {
    const GodData* p = Player();
    // A row at its maximum is not a refusal, so it reports NONE just as an affordable point does.
    if (p == nullptr || valueResult >= maxValue) return commands::Refusal::NONE;
    commands::ParameterPoints points{};
    if (enhMBC != nullptr) points = enhMBC->ChosenPoints();
    const auto* row = std::find(commands::kEnhancedParameters.begin(),
                                commands::kEnhancedParameters.end(), parameter);
    if (row == commands::kEnhancedParameters.end()) return commands::Refusal::NONE;
    // A parameter's place in kEnhancedParameters is also its place in the points array.
    const auto i = static_cast<size_t>(row - commands::kEnhancedParameters.begin());
    // ChosenPoints is relied on to hold this row's delta already; a row without a dialog fills in
    // its own and leaves the others as they are.
    if (enhMBC == nullptr) points[i] = valueDelta;
    ++points[i];
    return commands::QuoteEnhanceParameters(*p, points).refusal;
}

// Asks for the same quote as WhyNoMore, but a missing player or a parameter outside the table
// gives false here.
bool EnhanceAmountFrameController::CanGoUpOneMore() const {
    const GodData* p = Player();
    if (p == nullptr) return false;
    commands::ParameterPoints points{};
    if (enhMBC != nullptr) points = enhMBC->ChosenPoints();
    const auto* row = std::find(commands::kEnhancedParameters.begin(),
                                commands::kEnhancedParameters.end(), parameter);
    if (row == commands::kEnhancedParameters.end()) return false;
    const auto i = static_cast<size_t>(row - commands::kEnhancedParameters.begin());
    if (enhMBC == nullptr) points[i] = valueDelta;
    ++points[i];
    return commands::QuoteEnhanceParameters(*p, points).ok();
}

void EnhanceAmountFrameController::OnButtonValueUp() {
    // With valueNow 40 and a maximum of 45, the fifth point passes (45 >= 45) and a sixth does
    // not. Cost is not checked here; it decides whether Refresh shows the arrow.
    if (maxValue >= valueNow + valueDelta + 1) {
        if (gdc != nullptr) gdc->PlayOKSound();
        ++valueDelta;
    }
    valueResult = valueNow + valueDelta;
    Refresh();
}

void EnhanceAmountFrameController::OnButtonValueDown() {
    // Stops at 0, so the row can only take back points chosen in it, never lower the god's value.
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
    // Repeated on every Update because points chosen in another row can use up the gold or stones
    // this row's up arrow depends on.
    Refresh();
}

}  // namespace talvenor::game
