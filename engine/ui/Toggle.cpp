/*
 * Flips a switch on a tap and, when it goes on, turns off the rest of its group. A toggle and its
 * group point at each other, so SetGroup and both OnDestroy methods undo the link on both sides.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::engine {

void Toggle::Awake() {
    node()->raycastTarget = true;
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (group_) group_->Register(this);
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Done before the early return, so the checkmark is brought into step even when the state does
    // not change.
    if (checkmark) checkmark->SetActive(on);
    if (on == isOn_) return;
    isOn_ = on;
    // isOn_ is already set here, and the others are only sent false, so NotifyOn is not entered
    // again. Their callbacks run before this toggle's own.
    if (on && group_) group_->NotifyOn(this);
    if (notify && onValueChanged) onValueChanged(on);
}

bool Toggle::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    if (isOn_ && group_ && !group_->allowSwitchOff) return true;  // stays on
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Update(float) {
    const InputSnapshot& in = input();
    if (in.pointerReleased && IsUnder(runtime().PressedCanvasNode(), node()) &&
        IsUnder(runtime().PointerOverCanvasNode(), node()))
        Press();
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyOn(Toggle* t) {
    for (Toggle* o : toggles_)
        if (o != t && o->isOn()) o->SetIsOn(false);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::OnDestroy() {
    std::vector<Toggle*> members;
    // SetGroup calls Unregister, which erases from toggles_, so the loop must walk a separate
    // list.
    members.swap(toggles_);
    for (Toggle* t : members) t->SetGroup(nullptr);
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
    group_ = nullptr;
}

}  // namespace talvenor::engine
