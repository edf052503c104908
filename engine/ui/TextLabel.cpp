/*
 * Keeps a label's string in its node's TextShape and asks the layout service how it wraps at the
 * box's width. Awake makes sure the shape exists; the other methods use it unchecked, so Awake
 * must have run first. Without a service, the answers fall back to one line, the font size or the
 * largest size.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/services/ITextLayout.h"

namespace talvenor::engine {

void TextLabel::Awake() {
    if (!node()->ShapeAs<TextShape>()) node()->shape = TextShape{};
}

void TextLabel::SetText(const std::string& utf8) {
    node()->ShapeAs<TextShape>()->text = utf8;
}

const std::string& TextLabel::text() const {
    return node()->ShapeAs<TextShape>()->text;
}

int TextLabel::LineCount() const {
    const TextShape* t = node()->ShapeAs<TextShape>();
    ITextLayout* layout = runtime().Get<ITextLayout>();
    if (!layout) {
        Log::Error("No text layout service: line count unknown");
        return 1;
    }
    return layout->Measure(t->text, t->fontSize, t->box.x, t->bold).lineCount;
}

float TextLabel::PreferredHeight() const {
    const TextShape* t = node()->ShapeAs<TextShape>();
    ITextLayout* layout = runtime().Get<ITextLayout>();
    return layout ? layout->Measure(t->text, t->fontSize, t->box.x, t->bold).height : t->fontSize;
}

float TextLabel::ShrinkToFit(float largest, float smallest) {
    TextShape* t = node()->ShapeAs<TextShape>();
    ITextLayout* layout = runtime().Get<ITextLayout>();
    t->fontSize = largest;
    // A box without a height sets no limit, so the largest size stays.
    if (!layout || t->box.y <= 0) return t->fontSize;
    while (t->fontSize > smallest &&
           layout->Measure(t->text, t->fontSize, t->box.x, t->bold).height > t->box.y)
        t->fontSize = std::max(smallest, t->fontSize - 1);
    return t->fontSize;
}

}  // namespace talvenor::engine
