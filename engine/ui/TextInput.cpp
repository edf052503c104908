#include "engine/ui/TextInput.h"

#include <cctype>
#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/ITextEntry.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::engine {

void TextInput::Awake() {
    node()->raycastTarget = true;
    Refresh();
}

void TextInput::SetText(const std::string& t) {
    text_.clear();
    Type(t);
}

bool TextInput::Accepts(const std::string& ch) const {
    if (characterLimit > 0 && Utf8Length(text_) >= characterLimit) return false;
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    switch (contentType) {
        case ContentType::IntegerNumber:
            return ch.size() == 1 && std::isdigit(c);
        case ContentType::Alphanumeric:
            return ch.size() == 1 && std::isalnum(c);
        case ContentType::NetworkID:
            return ch.size() == 1 && (std::isalnum(c) || c == '#');
        case ContentType::Standard:
            return c >= 0x20 || c >= 0x80;
    }
    return false;
}

void TextInput::Type(const std::string& utf8) {
    const std::string before = text_;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = Utf8CharLength(c);
        std::string ch = utf8.substr(i, len);
        i += len;
        if (Accepts(ch)) text_ += ch;
    }
    Refresh();
    if (text_ != before && onValueChanged) onValueChanged(text_);
}

void TextInput::Backspace() {
    if (text_.empty()) return;
    PopUtf8(text_);
    Refresh();
    if (onValueChanged) onValueChanged(text_);
}

void TextInput::SetFocused(bool on) {
    if (focused_ == on) return;
    focused_ = on;
    composition_.clear();
    if (ITextEntry* entry = runtime().Get<ITextEntry>()) {
        if (on) {
            const CanvasSpace& cs = runtime().canvasSpace();
            const Vec3 c = node()->WorldPosition();
            Vec2 size{200, 60};
            if (const auto* r = node()->ShapeAs<RectShape>()) size = r->size;
            const Vec2 a = cs.CanvasToScreen({c.x - size.x / 2, c.y - size.y / 2});
            const Vec2 b = cs.CanvasToScreen({c.x + size.x / 2, c.y + size.y / 2});
            entry->StartTextInput(
                {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}});
        } else if (!AnotherFieldFocused()) {
            entry->StopTextInput();
        }
    }
    Refresh();
}

// A tap from one field into another focuses the new one and ends the old one in the same frame,
// in whichever order the two update: the old one's stop must not take the new one's keyboard.
bool TextInput::AnotherFieldFocused() const {
    for (const TextInput* other : scene()->FindBehaviours<TextInput>())
        if (other != this && other->focused_) return true;
    return false;
}

// Neither is an end of the edit the player chose (the field's owner is going away), so
// onEndEdit is not called.
void TextInput::OnDeactivated() {
    if (focused_) SetFocused(false);
}

void TextInput::OnDestroy() {
    // The label may already be gone with the node's children: only the platform is told.
    if (!focused_) return;
    focused_ = false;
    if (ITextEntry* entry = runtime().Get<ITextEntry>()) entry->StopTextInput();
}

void TextInput::EndEdit() {
    if (!focused_) return;
    SetFocused(false);
    if (onEndEdit) onEndEdit(text_);
}

void TextInput::Update(float) {
    const InputSnapshot& in = input();
    if (in.pointerReleased) {
        const bool here = IsUnder(runtime().PressedCanvasNode(), node()) &&
                          IsUnder(runtime().PointerOverCanvasNode(), node());
        if (here && interactable) {
            SetFocused(true);
        } else if (focused_) {
            EndEdit();
        }
    }
    if (!focused_) return;
    // Committed text first: the composition in the snapshot is what stands after the commit.
    if (!in.textTyped.empty()) {
        composition_.clear();
        Type(in.textTyped);
    }
    if (in.compositionChanged) {
        composition_ = in.textComposition;
        Refresh();
    }
    // While the input method composes, its keys edit the composition, not the text.
    if (!composition_.empty()) return;
    if (in.keyBackspace) Backspace();
    if (in.keyEnter) EndEdit();
}

void TextInput::Refresh() {
    if (!label) return;
    if (auto* t = label->ShapeAs<TextShape>()) {
        t->text = text_.empty() && !focused_ ? placeholder : text_;
        if (focused_) t->text += composition_ + "|";
    }
}

}  // namespace talvenor::engine
