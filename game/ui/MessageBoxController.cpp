/*
 * Runs a dialog as a small state machine: the opening calls set flags and a starting scale, Update
 * animates the panel frame by frame, and the buttons appear once it has reached full width.
 * Closing hides the buttons at once and lets Update shrink the panel before isOpen turns false.
 * The instant variants skip the animation. Texts live in the dialog's text nodes, chosen by
 * language when they are set, so a later language change does not alter them.
 */
#include "game/ui/MessageBoxController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

engine::Button* MessageBoxController::OkButton() const {
    return okButtonObj ? okButtonObj->GetBehaviour<engine::Button>() : nullptr;
}

engine::Button* MessageBoxController::CancelButton() const {
    return cancelButtonObj ? cancelButtonObj->GetBehaviour<engine::Button>() : nullptr;
}

namespace {
void SetText(engine::Node* n, const std::string& s) {
    if (!n) return;
    if (auto* t = n->ShapeAs<engine::TextShape>()) t->text = s;
}
// An absent node and a node without a text shape both read as an empty string.
std::string GetText(const engine::Node* n) {
    if (!n) return {};
    const auto* t = n->ShapeAs<engine::TextShape>();
    return t ? t->text : std::string{};
}
}  // namespace

void MessageBoxController::Awake() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    initialPos = node()->localPosition;
}

void MessageBoxController::Start() {
    // HideOKButton and ShowOKButton place the button relative to this position, so they count on
    // Start having run.
    if (okButtonObj) initialOKButtonPos = okButtonObj->localPosition;
    // A dialog may be opened before its Start runs; the two flags keep this line from hiding it
    // again.
    if (!alwaysActive && !opening && !isOpen && msgBoxObj) msgBoxObj->SetActive(false);
}

// The game's own setting decides when there is game data; otherwise the device language does, and
// with no device service the answer is English.
bool MessageBoxController::InJapanese() const {
    if (gdc) return gdc->inJapanese;
    auto* device = runtime().Get<engine::IDeviceInfo>();
    return device && device->SystemLanguage() == "ja";
}

void MessageBoxController::OpenCommon() {
    if (msgBoxObj) msgBoxObj->SetActive(true);
    ResetSpeedToggle();
    isOpen = true;
    // The animation starts from no height and a fiftieth of the width; Update reads the scale back
    // from the panel, so this line also rewinds it.
    if (msgBoxObj) msgBoxObj->localScale = {0.02f, 0};
    // The dialog moves to its parent's origin while open and keeps its depth; closing puts it back
    // at initialPos.
    node()->localPosition = {0, 0, node()->localPosition.z};
    ShowButtons(false);
    opening = true;
}

void MessageBoxController::Open() {
    engine::Log::Info("Opening message box");
    OpenCommon();
}

void MessageBoxController::Open(const std::string& titleJPN, const std::string& titleENG,
                                const std::string& msgJPN, const std::string& msgENG) {
    setTitleText(titleJPN, titleENG);
    setMessageText(msgJPN, msgENG);
    OpenCommon();
}

engine::Routine MessageBoxController::Open(float wait_sec) {
    co_await engine::WaitSeconds(wait_sec);
    Open();
}

void MessageBoxController::Close() {
    // The buttons go first so that they cannot be tapped while the box shrinks; Update does the
    // rest.
    ShowButtons(false);
    closing = true;
}

void MessageBoxController::InstantOpen() {
    isOpen = true;
    opening = false;
    if (msgBoxObj) {
        msgBoxObj->localScale = {1, 1};
        msgBoxObj->SetActive(true);
    }
    node()->localPosition = {0, 0, node()->localPosition.z};
    // Unlike OpenCommon, this path leaves the speed toggle as it was.
    ShowButtons(true);
}

void MessageBoxController::InstantClose() {
    node()->localPosition = initialPos;
    isOpen = false;
    closing = false;
    if (!alwaysActive && msgBoxObj) msgBoxObj->SetActive(false);
}

void MessageBoxController::Update(float dt) {
    if (!msgBoxObj) return;
    if (opening) {
        xScale = msgBoxObj->localScale.x;
        yScale = msgBoxObj->localScale.y;
        // Height grows first at 8 per second, then width at 5 per second. With frames of 0.05 s
        // the height goes 0.4, 0.8, 1, and from the next frame the width goes 0.27, 0.52, 0.77, 1.
        if (yScale < 1) {
            yScale = std::min(yScale + 8 * dt, 1.0f);
        } else {
            xScale += dt / 0.2f;
            if (xScale >= 1) {
                opening = false;
                xScale = 1;
                ShowButtons(true);
            }
        }
        msgBoxObj->localScale = {xScale, yScale};
    } else if (closing) {
        xScale = msgBoxObj->localScale.x;
        yScale = msgBoxObj->localScale.y;
        if (xScale > 0.02f) {
            // The width stops at exactly the value tested above, so the next frame moves on to the
            // height.
            xScale = std::max(xScale - dt / 0.2f, 0.02f);
        } else {
            if (yScale > 0) yScale -= 8 * dt;
            // Finishing at exactly 0 too: otherwise a frame time that lands the height on 0
            // leaves the box closing forever and time stopped with it.
            if (yScale <= 0) {
                yScale = 0;
                node()->localPosition = initialPos;
                isOpen = false;
                closing = false;
                if (!alwaysActive) msgBoxObj->SetActive(false);
            }
        }
        msgBoxObj->localScale = {xScale, yScale};
    }
}

void MessageBoxController::setTitleText(const std::string& strJPN, const std::string& strENG) {
    SetText(titleText, InJapanese() ? strJPN : strENG);
}

void MessageBoxController::setMessageText(const std::string& strJPN, const std::string& strENG) {
    SetText(messageText, InJapanese() ? strJPN : strENG);
}

void MessageBoxController::SetMessageText(const std::string& str) {
    SetText(messageText, str);
}

std::string MessageBoxController::TitleString() const {
    return GetText(titleText);
}
std::string MessageBoxController::MessageString() const {
    return GetText(messageText);
}

void MessageBoxController::HideOKButton() {
    // The button is moved aside rather than deactivated, because ShowButtons(true) at the end of
    // an opening would activate it again.
    if (okButtonObj) okButtonObj->localPosition = initialOKButtonPos + engine::Vec3{-2000, 0, 0};
}

void MessageBoxController::ShowOKButton() {
    if (okButtonObj) okButtonObj->localPosition = initialOKButtonPos;
}

void MessageBoxController::HoverOKButton(bool hover) {
    if (!okButtonObj) return;
    if (auto* b = okButtonObj->GetBehaviour<engine::Button>()) {
        // Both flags follow the argument, so false makes the button unresponsive as well as
        // removing its highlight.
        b->interactable = hover;
        b->forceHighlight = hover;
    }
}

void MessageBoxController::Activate(bool b) {
    // Changes visibility only: isOpen and the animation flags stay as they are.
    if (!alwaysActive && msgBoxObj) msgBoxObj->SetActive(b);
}

void MessageBoxController::ShowButtons(bool show) {
    if (okButtonObj) okButtonObj->SetActive(show);
    if (cancelButtonObj) cancelButtonObj->SetActive(show);
}

void MessageBoxController::ResetSpeedToggle() {
    if (!toggleEnhanceCommandSpeed) return;
    // Each animated opening starts with the toggle off, so an earlier choice does not carry over.
    toggleEnhanceCommandSpeed->SetIsOn(false, false);
    const bool hasStones =
        gdc && gdc->playerGodData && gdc->playerGodData->enhancementStoneAmount > 0;
    // The toggle shows only when the player has at least one stone; without game data or god data
    // it is hidden.
    toggleEnhanceCommandSpeed->node()->SetActive(hasStones);
}

}  // namespace talvenor::game
