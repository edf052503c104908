#include "engine/ui/TextLabel.h"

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

}  // namespace talvenor::engine
