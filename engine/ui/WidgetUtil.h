#pragma once
#include <cstddef>
#include <string>

#include "engine/Node.h"

namespace talvenor::engine {

// True when `n` is `ancestor` or lies below it.
inline bool IsUnder(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

// Bytes in the UTF-8 character that starts with `lead`.
inline size_t Utf8CharLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
}

// One character a line: how Japanese stands in a narrow column.
inline std::string StackCharacters(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const size_t len = Utf8CharLength(static_cast<unsigned char>(s[i]));
        if (!out.empty()) out += '\n';
        out += s.substr(i, len);
        i += len;
    }
    return out;
}

// Removes the last UTF-8 character of s.
inline void PopUtf8(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

// Number of UTF-8 characters in s.
inline size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace talvenor::engine
