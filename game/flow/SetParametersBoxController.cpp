/*
 * Runs the dialog that sets the four parameters of the chosen god. In an ordinary new game
 * FixedUpdate rolls a counter, a tap inside the frame fixes the current parameter and moves to the
 * next, and after the fourth the fix and redo buttons appear. currentSettingParameter drives this,
 * and NONE means that nothing rolls. In a New Game Plus the carried values are shown instead and
 * the roulette stays still. Both confirm buttons set the player's god in gdc, report through
 * onFixed and then close the box and destroy its node after a delay.
 */
#include "game/flow/SetParametersBoxController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

// Unwired nodes are skipped, so a layout may leave some of them out.
void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Does nothing for a null node or one whose shape is not text.
void SetText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}

// The order in which the parameters are fixed, which is also the index order of bars and
// valueTexts. TouchDetected spells out the same sequence in its switch, so the two must change
// together.
constexpr SETTING_PARAMETER kOrder[] = {SETTING_PARAMETER::TER_OFF, SETTING_PARAMETER::CHR_OFF,
                                        SETTING_PARAMETER::INT, SETTING_PARAMETER::SPEED};

// A press that lands on a button (redo, back, fix) is that button's, never a tap on the frame.
bool PressIsOnAButton(const engine::Runtime& runtime) {
    // Climbs the parents because the press may land on a child of the button, such as its label.
    for (engine::Node* n = runtime.PointerOverCanvasNode(); n; n = n->parent())
        if (n->GetBehaviour<engine::Button>()) return true;
    return false;
}

}  // namespace

// NONE falls into the default and would reach setTerrOff, so FixedUpdate and TouchDetected return
// on NONE before they write through this.
int32_t& SetParametersBoxController::SetValueRef(SETTING_PARAMETER p) {
    switch (p) {
        case SETTING_PARAMETER::CHR_OFF:
            return setChrOff;
        case SETTING_PARAMETER::INT:
            return setIntellect;
        case SETTING_PARAMETER::SPEED:
            return setSpeed;
        default:
            return setTerrOff;
    }
}

// The const_cast reuses the switch above; the value is only copied out, so the object stays
// unchanged.
int32_t SetParametersBoxController::SetValue(SETTING_PARAMETER p) const {
    return const_cast<SetParametersBoxController*>(this)->SetValueRef(p);
}

void SetParametersBoxController::ShowOnlyBar(SETTING_PARAMETER p) {
    for (size_t i = 0; i < 4; ++i) Show(bars[i], kOrder[i] == p);
}

// newGamePlus and thisGodData must be set before ShowNames, which picks the title and names by
// them. Initialize starts the roulette in both modes, so the New Game Plus branch has to stop it
// afterwards.
void SetParametersBoxController::Open(GOD g) {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    god = g;
    newGamePlus = gdc && gdc->isp && gdc->isp->newGamePlus;
    thisGodData = gdc ? gdc->GetGodData(g) : nullptr;
    Initialize();
    ShowNames();
    if (thisGodData) SetAndShowGodImage(thisGodData->imageGod);
    // Portrait and name can be changed for the created god alone.
    Show(portraitArrows, g == GOD::NEWGOD_1);
    Show(changeNameButton, g == GOD::NEWGOD_1);
    if (newGamePlus) {
        UpdateNameText();
        Show(ngpLayer, true);
        Show(normalLayer, false);
        if (thisGodData) {
            const GodData& d = *thisGodData;
            // Current value and maximum of each parameter, in the order of kOrder.
            const int32_t values[4][2] = {
                {d.GetTerritorialBattleOffense(false), d.maxTerritorialBattleOffense},
                {d.GetChronicalBattleOffense(false), d.maxChronicalBattleOffense},
                {d.GetIntellect(false), d.maxIntellect},
                {d.GetSpeed(false), d.maxSpeed}};
            for (size_t i = 0; i < 4; ++i)
                SetText(ngpValueTexts[i], fmt::format("{} / {}", values[i][0], values[i][1]));
        }
        Show(ngpBackButton, g == GOD::NEWGOD_1);
        // Nothing rolls: the values come from the cleared game.
        currentSettingParameter = SETTING_PARAMETER::NONE;
    } else {
        Show(ngpLayer, false);
        Show(normalLayer, true);
    }
    if (mbc) mbc->Open();
}

// Reads the names afresh from the god, so calling it again after a renaming brings the title and
// message up to date. Without god data the name of the enum value stands in for both languages.
void SetParametersBoxController::ShowNames() {
    const std::string ja = thisGodData ? thisGodData->nameJapanese : ToName(god);
    const std::string en = thisGodData ? thisGodData->nameEnglish : ToName(god);
    if (mbc) {
        if (newGamePlus)
            mbc->setTitleText(FixedText("flow.newGamePlus.title").ja,
                              FixedText("flow.newGamePlus.title").en);
        else
            mbc->setTitleText(ja, en);
        mbc->setMessageText(FormatText("flow.setParameters.message", true, ja),
                            FormatText("flow.setParameters.message", false, en));
    }
    if (newGamePlus) UpdateNameText();
}

// The order here is the order in which the arrows step through the portraits. The static list is
// built once, so the returned reference stays valid.
const std::vector<GOD>& SetParametersBoxController::GodImagesSelectable() {
    static const std::vector<GOD> list = {
        GOD::CARTHAGE,  GOD::ROMAN_REP, GOD::ROMAN_EMP,   GOD::BYZANTINE,  GOD::ATHENS,
        GOD::MACEDONIA, GOD::PTOLEMAIC, GOD::PERSIAN_EMP, GOD::PARTHIAN,   GOD::SELEUCID,
        GOD::SASANIAN,  GOD::MAURYA,    GOD::KUSHAN,      GOD::SATAVAHANA, GOD::GUPTA,
        GOD::ZHOU,      GOD::QIN,       GOD::HAN,         GOD::JIN,        GOD::WIMAN_JOSEON,
        GOD::GOGURYEO,  GOD::SILLA,     GOD::YAMATAI,     GOD::YAMATO,     GOD::NEWGOD_1};
    return list;
}

GOD SetParametersBoxController::NextGodImage(GOD current, int step) {
    const std::vector<GOD>& list = GodImagesSelectable();
    const int n = static_cast<int>(list.size());
    const auto it = std::find(list.begin(), list.end(), current);
    // A portrait outside the list stands before the first: right gives the first, left the last.
    const int at = it == list.end() ? -1 : static_cast<int>(it - list.begin());
    // The result of % keeps the sign of its left side in C++, hence the added n. With 25
    // portraits, left from index 0 gives (-1 + 25) % 25 = 24, the last, and right from 24 gives 0.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    return list[static_cast<size_t>(next)];
}

void SetParametersBoxController::OnButtonArrowRight() {
    if (!thisGodData || god != GOD::NEWGOD_1) return;
    // SetAndShowGodImage stores the new portrait in imageGod, so the next tap steps on from there.
    SetAndShowGodImage(NextGodImage(thisGodData->imageGod, 1));
    if (gdc) gdc->PlayOKSound();
}

void SetParametersBoxController::OnButtonArrowLeft() {
    if (!thisGodData || god != GOD::NEWGOD_1) return;
    SetAndShowGodImage(NextGodImage(thisGodData->imageGod, -1));
    if (gdc) gdc->PlayOKSound();
}

void SetParametersBoxController::OnButtonChangeName() {
    // Once the god is fixed the name may no longer change, as the game is already being set up
    // with it.
    if (fixed_ || god != GOD::NEWGOD_1) return;
    if (gdc) gdc->PlayOKSound();
    if (onChangeName) onChangeName();
}

// Also serves the redo button: values, bars and buttons go back to the start, while portrait and
// name are left alone. A value of 0 means not set yet, and Update shows it as dashes.
void SetParametersBoxController::Initialize() {
    currentSettingParameter = SETTING_PARAMETER::TER_OFF;
    setTerrOff = setChrOff = setIntellect = setSpeed = 0;
    ShowOnlyBar(SETTING_PARAMETER::TER_OFF);
    Show(fixButton, false);
    Show(redoButton, false);
    parameter_amount = kStart;
}

// Unlike Initialize, this leaves the values already set, the bars and the buttons as they are.
void SetParametersBoxController::RotateParameter() {
    currentSettingParameter = SETTING_PARAMETER::TER_OFF;
    parameter_amount = kStart;
}

void SetParametersBoxController::FixedUpdate(float dt) {
    d_time = dt;
    if (currentSettingParameter == SETTING_PARAMETER::NONE) return;
    parameter_amount += dt * kRollPerSecond;
    // Subtracting keeps the part by which the counter overshot, so the roll stays even across the
    // wrap. It happens once per step, so a step must not add more than kWrapBy.
    if (parameter_amount > max) parameter_amount -= kWrapBy;
    // The fraction is dropped for the value but kept in parameter_amount; otherwise small steps
    // would never add up to the next whole number.
    SetValueRef(currentSettingParameter) = static_cast<int32_t>(parameter_amount);
}

// The tap is handled before the texts are written, so a fixed value shows in the same frame. In a
// New Game Plus neither is needed.
void SetParametersBoxController::Update(float) {
    if (newGamePlus) return;
    if (input().pointerPressed) TouchDetected();
    for (size_t i = 0; i < 4; ++i) {
        const int32_t v = SetValue(kOrder[i]);
        // The first two entries of kOrder are the offences, which get three dashes.
        SetText(valueTexts[i], v != 0 ? std::to_string(v) : (i < 2 ? "---" : "--"));
    }
}

// Fixes the rolling parameter and starts the next. parameter_amount is not reset between them, so
// the next counter runs on from where this one stopped.
void SetParametersBoxController::TouchDetected() {
    if (currentSettingParameter == SETTING_PARAMETER::NONE || !mbc || !mbc->isOpen) return;
    if (PressIsOnAButton(runtime())) return;
    if (!frameBottomLeft || !frameTopRight) return;
    // The markers lie in canvas space and the pointer in screen space. Converting them at the tap
    // keeps the frame right after the canvas or window has changed.
    const engine::CanvasSpace& cs = runtime().canvasSpace();
    const engine::Vec3 bl = frameBottomLeft->WorldPosition();
    const engine::Vec3 tr = frameTopRight->WorldPosition();
    const engine::Vec2 a = cs.CanvasToScreen({bl.x, bl.y});
    const engine::Vec2 b = cs.CanvasToScreen({tr.x, tr.y});
    // Screen y grows downwards: the bottom-left marker has the larger y.
    min_x = std::min(a.x, b.x);
    max_x = std::max(a.x, b.x);
    min_y = std::min(a.y, b.y);
    max_y = std::max(a.y, b.y);
    const engine::Vec2 p = input().pointerPosition;
    // A press exactly on the edge still counts.
    if (p.x < min_x || p.x > max_x || p.y < min_y || p.y > max_y) return;
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlaySound("sfx/PARAMETER_SET");
    // Fixed at the counter's value: a tap before the first fixed step still fixes 65 or more.
    SetValueRef(currentSettingParameter) = static_cast<int32_t>(parameter_amount);
    // Clears the bars here because the last parameter returns below without reaching ShowOnlyBar.
    for (engine::Node* bar : bars) Show(bar, false);
    switch (currentSettingParameter) {
        case SETTING_PARAMETER::TER_OFF:
            currentSettingParameter = SETTING_PARAMETER::CHR_OFF;
            break;
        case SETTING_PARAMETER::CHR_OFF:
            currentSettingParameter = SETTING_PARAMETER::INT;
            break;
        case SETTING_PARAMETER::INT:
            currentSettingParameter = SETTING_PARAMETER::SPEED;
            break;
        // This is SPEED, since NONE has already returned at the top.
        default:
            currentSettingParameter = SETTING_PARAMETER::NONE;
            Show(fixButton, true);
            Show(redoButton, true);
            return;
    }
    ShowOnlyBar(currentSettingParameter);
}

void SetParametersBoxController::OnButtonFix() {
    // A second tap while the table is on its way must not set the god up twice.
    if (fixed_ || currentSettingParameter != SETTING_PARAMETER::NONE || !gdc) return;
    // Stays set for the rest of the dialog's life and also blocks redo, back and renaming.
    fixed_ = true;
    gdc->PlayNotificationSound();
    gdc->playerGod = god;
    gdc->playerGodData = gdc->GetGodData(god);
    if (GodData* p = gdc->playerGodData) {
        // The parameters go in before onFixed runs, so its receiver finds a complete god; economy
        // and heart are derived from them when the game is dealt.
        p->SetTerritorialBattleOffense(setTerrOff);
        p->SetChronicalBattleOffense(setChrOff);
        p->SetIntellect(setIntellect);
        p->SetSpeed(setSpeed);
    }
    engine::Log::Info(fmt::format("Parameters fixed for {}: {} {} {} {}", ToName(god), setTerrOff,
                                  setChrOff, setIntellect, setSpeed));
    if (onFixed) onFixed(*this);
    // The box stays up for 0.4 seconds after the choice before it closes.
    Invoke([this] { OnButtonFixClose(); }, 0.4);
}

// Leaves the god's parameters alone. The set values are all 0 in this mode, as nothing rolled, and
// writing them as OnButtonFix does would wipe out the carried strength.
void SetParametersBoxController::OnButtonNewGamePlusOK() {
    if (fixed_ || !gdc) return;
    fixed_ = true;
    gdc->PlayNotificationSound();
    gdc->playerGod = god;
    gdc->playerGodData = gdc->GetGodData(god);
    if (onFixed) onFixed(*this);
    Invoke([this] { OnButtonFixClose(); }, 0.4);
}

void SetParametersBoxController::OnButtonFixClose() {
    if (mbc) mbc->InstantClose();
    DestroyInvoke();
}

// Refused once the values are fixed, because they already belong to the player's god.
void SetParametersBoxController::OnButtonRedo() {
    if (fixed_) return;
    if (gdc) gdc->PlayCancelSound();
    Initialize();
}

void SetParametersBoxController::OnButtonBack() {
    if (fixed_ || closing_) return;
    // The node lives on until DestroyInvoke's delay is over, so a second tap could still arrive
    // and would report the closing twice.
    closing_ = true;
    if (portrait) {
        scene()->Destroy(portrait);
        portrait = nullptr;
    }
    if (gdc) gdc->PlayCancelSound();
    // Stops the counter and the taps while the box is closing.
    currentSettingParameter = SETTING_PARAMETER::NONE;
    if (mbc) mbc->Close();
    if (onClosedByBack) onClosedByBack();
    DestroyInvoke();
}

// Destroys the whole dialog late, so that callbacks made before this call still run on a live
// object.
void SetParametersBoxController::DestroyInvoke() {
    Invoke([this] { scene()->Destroy(node()); }, kDestroyAfterSecs);
}

void SetParametersBoxController::UpdateNameText() {
    if (thisGodData) SetText(nameText, thisGodData->GetNameText());
}

// The choice is stored in the god even when there is no holder to show it in. The old portrait is
// destroyed and the pointer cleared first, so the early return leaves no pointer to a destroyed
// node.
void SetParametersBoxController::SetAndShowGodImage(GOD g) {
    if (portrait) scene()->Destroy(portrait);
    portrait = nullptr;
    if (thisGodData) thisGodData->imageGod = g;
    if (!portraitHolder) return;
    portrait = scene()->CreateNode("Portrait", portraitHolder);
    portrait->shape = engine::ImageShape{"full/" + ToName(g), {70, 140}};
    portrait->localScale = {1.3f, 1.3f};
    // One above the holder in the same layer, so that the portrait is not hidden behind it.
    portrait->order = portraitHolder->order + 1;
    portrait->layer = portraitHolder->layer;
}

}  // namespace talvenor::game
