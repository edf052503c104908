#include "platform/sdl/SdlTextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace talvenor::platform {

namespace {

struct Glyph {
    uint32_t cp;
    size_t begin, end;  // byte range in the paragraph
};

// Decodes UTF-8; a malformed byte becomes U+FFFD so that bad text still lays out.
std::vector<Glyph> Decode(const std::string& s, size_t from, size_t to) {
    std::vector<Glyph> out;
    size_t i = from;
    while (i < to) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        uint32_t cp = 0xFFFD;
        if (len == 0 || i + len > to) {
            len = 1;
        } else {
            cp = len == 1 ? c : c & (0x7F >> len);
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                const auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok) {
                cp = 0xFFFD;
                len = 1;
            }
        }
        out.push_back({cp, i, i + len});
        i += len;
    }
    return out;
}

bool IsWideScript(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // vertical forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// Characters a Japanese line may not start with.
bool NoBreakBefore(uint32_t c) {
    static constexpr char32_t kClosing[] =
        U"、。，．・：；？！ー…‥）」』】〕〉》｝］〙〗〟’”ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッ"
        U"ャュョヮヵヶ々～,.!?:;)]}";
    for (char32_t k : kClosing)
        if (k && k == c) return true;
    return false;
}

// Characters a Japanese line may not end with.
bool NoBreakAfter(uint32_t c) {
    static constexpr char32_t kOpening[] = U"（「『【〔〈《｛［〘〖〝‘“([{";
    for (char32_t k : kOpening)
        if (k && k == c) return true;
    return false;
}

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

bool BreakAllowedBefore(uint32_t prev, uint32_t cur) {
    if (IsSpace(cur)) return false;  // spaces stay with the word before them and hang
    if (IsSpace(prev)) return true;
    if (!IsWideScript(prev) && !IsWideScript(cur)) return false;
    return !NoBreakBefore(cur) && !NoBreakAfter(prev);
}

// Characters of a line that a reader counts: not spaces, not the punctuation that closes.
size_t Letters(const std::vector<Glyph>& g, size_t a, size_t b) {
    size_t n = 0;
    for (size_t i = a; i < b; ++i)
        if (!IsSpace(g[i].cp) && !NoBreakBefore(g[i].cp)) ++n;
    return n;
}

// A Japanese paragraph does not end on a line of one character ("す。"): the last break moves
// back to an earlier opportunity, so long as the last line still fits.
void KeepTwoOnTheLastLine(const std::vector<Glyph>& g, const std::vector<float>& prefix, float wrap,
                          std::vector<size_t>& starts) {
    if (starts.size() < 2) return;
    const size_t end = g.size(), last = starts.back(), before = starts[starts.size() - 2];
    if (last >= end || !IsWideScript(g[last].cp) || Letters(g, last, end) >= 2) return;
    for (size_t b = last - 1; b > before; --b) {
        if (wrap > 0 && prefix[end] - prefix[b] > wrap) return;
        if (!BreakAllowedBefore(g[b - 1].cp, g[b].cp)) continue;
        if (Letters(g, before, b) == 0) return;  // the line before would be left empty
        if (Letters(g, b, end) >= 2) {
            starts.back() = b;
            return;
        }
    }
}

}  // namespace

bool SdlTextLayout::CanDraw(const std::string& utf8) {
    for (const Glyph& g : Decode(utf8, 0, utf8.size())) {
        if (g.cp == '\n' || g.cp == ' ' || g.cp == '\t') continue;
        // A broken byte is drawn as the replacement mark: the text itself cannot be shown.
        if (g.cp == 0xFFFD) return false;
        for (bool bold : {false, true}) {
            TTF_Font* font = fonts_.Get(kReferencePixelSize, bold);
            if (font == nullptr || TTF_GlyphIsProvided32(font, g.cp) == 0) return false;
        }
    }
    return true;
}

float SdlTextLayout::Advance(uint32_t cp, bool bold) {
    auto& cache = advances_[bold ? 1 : 0];
    if (auto it = cache.find(cp); it != cache.end()) return it->second;
    float adv = 0;
    if (cp == '\t') {
        adv = Advance(' ', bold) * 4;
    } else if (TTF_Font* font = fonts_.Get(kReferencePixelSize, bold)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, a = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &a) == 0) adv = float(a);
    }
    cache.emplace(cp, adv);
    return adv;
}

LaidOutText SdlTextLayout::Layout(const std::string& utf8, float fontSize, float wrapWidth,
                                  bool bold) {
    LaidOutText out;
    const float scale = fontSize / kReferencePixelSize;
    float& skip = referenceLineSkip_[bold ? 1 : 0];
    if (skip <= 0)
        if (TTF_Font* font = fonts_.Get(kReferencePixelSize, bold))
            skip = float(TTF_FontLineSkip(font));
    out.lineHeight = (skip > 0 ? skip : kReferencePixelSize * 1.2f) * scale;
    // Compare in reference units so the breaks do not depend on rounding at the drawn size.
    const float wrap = wrapWidth > 0 && scale > 0 ? wrapWidth / scale : 0;

    auto emit = [&](const std::string& para, const std::vector<Glyph>& g,
                    const std::vector<float>& prefix, size_t a, size_t b) {
        while (b > a && IsSpace(g[b - 1].cp)) --b;
        LaidOutLine line;
        if (b > a) line.text = para.substr(g[a].begin, g[b - 1].end - g[a].begin);
        line.width = (prefix[b] - prefix[a]) * scale;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    };

    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        const size_t stop = nl == std::string::npos ? utf8.size() : nl;
        size_t end = stop;
        if (end > start && utf8[end - 1] == '\r') --end;
        const std::string para = utf8.substr(start, end - start);
        const std::vector<Glyph> g = Decode(para, 0, para.size());
        std::vector<float> prefix(g.size() + 1, 0);
        for (size_t i = 0; i < g.size(); ++i) prefix[i + 1] = prefix[i] + Advance(g[i].cp, bold);

        std::vector<size_t> starts{0};  // the first glyph of each line
        size_t lineStart = 0;
        size_t lastBreak = 0;  // 0: none yet on this line
        for (size_t i = 0; i < g.size(); ++i) {
            if (i > lineStart && BreakAllowedBefore(g[i - 1].cp, g[i].cp)) lastBreak = i;
            if (wrap <= 0 || i == lineStart || IsSpace(g[i].cp)) continue;
            if (prefix[i + 1] - prefix[lineStart] <= wrap) continue;
            // Glyph i overflows: break at the last opportunity, or right here inside a word
            // that is longer than the whole line.
            const size_t at = lastBreak > lineStart ? lastBreak : i;
            lineStart = at;
            while (lineStart < g.size() && IsSpace(g[lineStart].cp)) ++lineStart;
            starts.push_back(lineStart);
            lastBreak = 0;
            i = lineStart;  // the first glyph of a line always fits, so ++i skips nothing
        }
        KeepTwoOnTheLastLine(g, prefix, wrap, starts);
        for (size_t k = 0; k < starts.size(); ++k)  // an empty paragraph is an empty line
            emit(para, g, prefix, starts[k], k + 1 < starts.size() ? starts[k + 1] : g.size());
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

engine::TextMetrics SdlTextLayout::Measure(const std::string& utf8, float fontSize, float wrapWidth,
                                           bool bold) {
    LaidOutText t = Layout(utf8, fontSize, wrapWidth, bold);
    engine::TextMetrics m;
    m.lineCount = static_cast<int>(t.lines.size());
    m.width = t.width;
    m.height = m.lineCount * t.lineHeight;
    return m;
}

}  // namespace talvenor::platform
