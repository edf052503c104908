#pragma once
#include <string>
#include <vector>

namespace talvenor::game {

// The lines a story scene reveals one by one (the title's introduction, the ending): each up to
// and including its "\n". Text after the last "\n" is not a line and is not shown; the content
// loader refuses such a text, so nothing is lost.
std::vector<std::string> SplitStoryLines(const std::string& text);

}  // namespace talvenor::game
