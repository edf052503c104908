/*
 * Keeps the drawn dialogs in step with the battle logic, in one direction: the logic's flags and
 * texts are read every LateUpdate and applied to the boxes. A box about to open gets its message
 * first, then each box is opened or closed to match its flag, and last the retreat choices are
 * refreshed. The message step must come before the opening, because it recognises a new opening by
 * the box still being shut.
 */
#include "game/battlescreen/BattleScreenDialogs.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

namespace {

// Does nothing for a null button, one without a "Label" child, or a child that is not text.
void SetLabel(engine::Button* b, const std::string& str) {
    engine::Node* label = b ? b->node()->FindChild("Label") : nullptr;
    if (auto* t = label ? label->ShapeAs<engine::TextShape>() : nullptr) t->text = str;
}

}  // namespace

void BattleScreenDialogs::Start() {
    engine::Scene& s = *scene();
    if (!gdc) gdc = s.FindBehaviour<GameDataController>();
    if (!retreat) retreat = s.FindBehaviour<ChooseRetreatAmountMsgBoxController>();
    if (!cease) cease = s.FindBehaviour<CeaseBattleYesNoMsgBox>();
    if (!result) result = s.FindBehaviour<BattleEndMsgBox>();
}

void BattleScreenDialogs::Follow(MessageBoxController* box, bool open) {
    if (box == nullptr) return;
    // A box still closing counts as shut: if the logic wants it again, the closing is called off
    // and it opens anew.
    if (open && (!box->isOpen || box->closing)) {
        box->closing = false;
        box->Open();
    } else if (!open && box->isOpen && !box->closing) {
        // Reached once per closing; the test of `closing` keeps later frames from starting it
        // over.
        box->Close();
    }
}

void BattleScreenDialogs::LateUpdate(float) {
    if (cease && ceaseBox && cease->isOpen && !ceaseBox->isOpen)
        ceaseBox->setMessageText(cease->msgJPN, cease->msgENG);
    if (result && resultBox && result->isOpen && !resultBox->isOpen)
        resultBox->setMessageText(result->msgJPN, result->msgENG);
    if (result && seizureBox && result->obtainedOpen && !seizureBox->isOpen)
        seizureBox->setMessageText(result->obtainedJPN, result->obtainedENG);
    Follow(retreatBox, retreat && retreat->isOpen);
    Follow(ceaseBox, cease && cease->isOpen);
    Follow(resultBox, result && result->isOpen);
    Follow(seizureBox, result && result->obtainedOpen);
    DrawRetreat();
}

void BattleScreenDialogs::DrawRetreat() {
    if (retreat == nullptr || retreatBox == nullptr || !retreat->isOpen) return;
    const std::string* texts[] = {&retreat->textAmountS, &retreat->textAmountM,
                                  &retreat->textAmountL};
    const bool enabled[] = {retreat->buttonSEnabled, retreat->buttonMEnabled,
                            retreat->buttonLEnabled};
    const char letters[] = {'S', 'M', 'L'};
    for (size_t i = 0; i < retreatAmountButtons.size(); ++i) {
        engine::Button* b = retreatAmountButtons[i];
        if (b == nullptr) continue;
        // The choice is kept as a letter: 'M' highlights only the button at index 1, and a value
        // outside the three highlights none.
        const bool chosen = retreat->chosenButton == letters[i];
        SetLabel(b, *texts[i]);
        b->interactable = enabled[i];
        b->forceHighlight = chosen;
    }
    if (retreatBox->okButtonObj)
        if (auto* ok = retreatBox->OkButton()) ok->interactable = retreat->okButtonEnabled;
}

}  // namespace talvenor::game
