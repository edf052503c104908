/*
 * Runs the dialog that names a created god. Open binds the god and empties the field, edits reveal
 * the OK button, and OK passes the typed text through CheckName. A refused name leaves the dialog
 * open with a reason, while an accepted one closes it, is written to the god and is handed on
 * through onNamed. CheckName is static and touches no dialog state, so it can be used without an
 * open dialog.
 */
#include "game/flow/NewGodNameInputMBController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/WidgetUtil.h"
#include "game/gods/GodData.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {

// A node that was not wired up is skipped, so the dialog works without its optional parts.
void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Decodes one UTF-8 character at s[i]; a broken sequence reads as U+FFFD.
uint32_t CodePointAt(const std::string& s, size_t i, size_t& len) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // Cut to the bytes that are left, so the loop below cannot read past the end of the string.
    len = std::min(engine::Utf8CharLength(lead), s.size() - i);
    // A byte from 0x80 up cannot stand alone in UTF-8.
    if (len == 1) return lead < 0x80 ? lead : 0xFFFD;
    // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0xFF >> 3 = 0x1F, which
    // leaves 3; the next byte adds its low six bits, 0x29, and the result is 0xE9.
    uint32_t cp = lead & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Ends the broken character before the offending byte, which may start a good one: C3
            // 41 reads as U+FFFD and then 'A'.
            len = k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

// A tab counts as blank as well as control, so it is trimmed at the ends of a name but refused in
// the middle.
bool IsBlank(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Covers the C0 and C1 ranges, DEL, and the Unicode line and paragraph separators, which would
// break the name over lines.
bool IsControl(uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

NewGodNameInputMBController::NameCheck NewGodNameInputMBController::CheckName(
    const std::string& typed, engine::ITextLayout* layout) {
    struct Char {
        uint32_t cp;
        size_t at, len;
    };
    // Keeps the byte position and length beside the code point, so that trimming and counting go
    // by character while substr still cuts by byte.
    std::vector<Char> chars;
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        const uint32_t cp = CodePointAt(typed, i, len);
        chars.push_back({cp, i, len});
        i += len;
    }
    // The name is the half-open range from first to last; a text of blanks alone ends with both
    // equal.
    size_t first = 0, last = chars.size();
    while (first < last && IsBlank(chars[first].cp)) ++first;
    while (last > first && IsBlank(chars[last - 1].cp)) --last;
    NameCheck check;
    // For two blanks, "Ra" and one blank, first is 2 and last is 4, so the cut starts at byte 2
    // and is 3 + 1 - 2 = 2 bytes long. The trimmed name is returned even when it is refused below.
    if (first < last)
        check.name = typed.substr(chars[first].at,
                                  chars[last - 1].at + chars[last - 1].len - chars[first].at);
    // Characters, not bytes: 16 kanji take 48 bytes and still fit.
    const size_t length = last - first;
    if (length == 0) {
        check.problem = NameProblem::EMPTY;
    } else if (length > kMaxNameLength) {
        check.problem = NameProblem::TOO_LONG;
    } else {
        // Runs over the whole name before the font is asked, so a control character is reported as
        // such and not as undrawable.
        for (size_t k = first; k < last; ++k)
            if (IsControl(chars[k].cp)) {
                check.problem = NameProblem::CONTROL_CHARACTER;
                return check;
            }
        // Without a layout the font check is skipped and the name can still pass.
        if (layout)
            for (size_t k = first; k < last; ++k) {
                const std::string ch = typed.substr(chars[k].at, chars[k].len);
                if (!layout->CanDraw(ch)) {
                    check.problem = NameProblem::UNDRAWABLE;
                    check.character = ch;
                    break;
                }
            }
    }
    return check;
}

bool NewGodNameInputMBController::isOpen() const {
    return mbc && mbc->isOpen;
}

// If no god is found the dialog still opens, but OnButtonOK then does nothing.
void NewGodNameInputMBController::Open(GOD god) {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    playerGD = gdc ? gdc->GetGodData(god) : nullptr;
    if (mbc) {
        const BilingualText& title = FixedText("newgod.name.title");
        const BilingualText& message = FixedText("newgod.name.message");
        mbc->setTitleText(title.ja, title.en);
        mbc->setMessageText(message.ja, message.en);
        mbc->Open();
    }
    Show(problemText, false);
    if (inputField) {
        inputField->SetText("");
        // Focused at once, so a phone raises its keyboard with the dialog.
        inputField->Focus();
    }
    // The field has just been emptied; OnValueChanged brings the button back once there is a
    // character.
    Show(okButton, false);
}

// Counts the untrimmed text, so a single blank already shows OK and is then refused as EMPTY. The
// old reason is hidden because it spoke of the text before this edit.
void NewGodNameInputMBController::OnValueChanged() {
    Show(okButton, isOpen() && inputField && engine::Utf8Length(inputField->text()) >= 1);
    Show(problemText, false);
}

void NewGodNameInputMBController::OnButtonOK() {
    if (!isOpen() || !inputField || !playerGD) return;
    const NameCheck check = CheckName(inputField->text(), runtime().Get<engine::ITextLayout>());
    if (check.problem != NameProblem::NONE) {
        if (gdc) gdc->PlayCancelSound();
        ShowProblem(check);
        // The tap on OK ended the edit: the field takes the keyboard back for the correction.
        inputField->Focus();
        return;
    }
    if (gdc) gdc->PlayOKSound();
    // The name lives on in check, so ending the edit first does not affect it. onNamed comes last
    // because its receiver is given the god with its names and derived data already updated.
    Close();
    playerGD->nameJapanese = check.name;
    // One typed name serves both languages.
    playerGD->nameEnglish = check.name;
    playerGD->UpdateFromYear();
    playerGD->UpdateOriginRegion();
    playerGD->UpdateRegionAmount();
    engine::Log::Info("The created god is named " + check.name);
    if (onNamed) onNamed(*playerGD);
}

void NewGodNameInputMBController::Close() {
    if (inputField) inputField->EndEdit();
    Show(okButton, false);
    if (mbc) mbc->Close();
}

void NewGodNameInputMBController::ShowProblem(const NameCheck& check) {
    if (!problemText) return;
    const bool ja = gdc ? gdc->inJapanese : true;
    std::string text;
    switch (check.problem) {
        case NameProblem::EMPTY:
            text = FixedText("newgod.name.empty").In(ja);
            break;
        case NameProblem::TOO_LONG:
            // The limit is passed into the text, so the message follows kMaxNameLength if that
            // changes.
            text = FormatText("newgod.name.tooLong", ja, kMaxNameLength);
            break;
        case NameProblem::CONTROL_CHARACTER:
            text = FixedText("newgod.name.control").In(ja);
            break;
        case NameProblem::UNDRAWABLE:
            text = FormatText("newgod.name.undrawable", ja, check.character);
            break;
        // OnButtonOK does not call this without a problem; the case completes the switch.
        case NameProblem::NONE:
            break;
    }
    if (auto* t = problemText->ShapeAs<engine::TextShape>()) t->text = text;
    Show(problemText, true);
}

}  // namespace talvenor::game
