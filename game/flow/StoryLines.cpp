/*
 * Cuts the text just after each newline, so "a\n\nb" gives "a\n" and "\n", and the unended "b" is
 * left out.
 */
#include "game/flow/StoryLines.h"

namespace talvenor::game {

std::vector<std::string> SplitStoryLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at + 1 - from));
        from = at + 1;
    }
    return lines;
}

}  // namespace talvenor::game
