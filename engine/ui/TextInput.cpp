#include "engine/ui/TextInput.h"

#include <cctype>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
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

void TextInput::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    Refresh();
    if (onEndEdit) onEndEdit(text_);
}

void TextInput::Update(float) {
    const InputSnapshot& in = input();
    if (in.pointerReleased) {
        const bool here = IsUnder(runtime().PressedCanvasNode(), node()) &&
                          IsUnder(runtime().PointerOverCanvasNode(), node());
        if (here && interactable) {
            focused_ = true;
        } else if (focused_) {
            EndEdit();
        }
    }
    if (!focused_) return;
    if (!in.textTyped.empty()) Type(in.textTyped);
    if (in.keyBackspace) Backspace();
    if (in.keyEnter) EndEdit();
}

void TextInput::Refresh() {
    if (!label) return;
    if (auto* t = label->ShapeAs<TextShape>()) {
        t->text = text_.empty() && !focused_ ? placeholder : text_;
        if (focused_) t->text += "|";
    }
}

}  // namespace talvenor::engine
