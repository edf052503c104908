#pragma once
// The fixed texts the player reads, by key and in both languages. They are authored in
// content/texts/<subsystem>.json (see docs/content.md), not in code: code names a key.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace talvenor::game {

struct BilingualText {
    std::string ja;
    std::string en;

    const std::string& In(bool japanese) const { return japanese ? ja : en; }
    bool operator==(const BilingualText&) const = default;
};

class TextCatalog {
  public:
    // False when the key is taken already; the first text stays.
    bool Add(std::string key, BilingualText text);
    // An unknown key gives the key itself in both languages: a missing text shows on screen
    // instead of stopping a game (the content tests check every key the code uses).
    const BilingualText& Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    std::size_t size() const { return texts_.size(); }
    const std::map<std::string, BilingualText, std::less<>>& all() const { return texts_; }
    bool operator==(const TextCatalog&) const = default;

  private:
    std::map<std::string, BilingualText, std::less<>> texts_;
};

// The catalogue the game's code reads. The executables install the one they load and check at
// start (InstallGameTexts); until then the first use loads content/texts of the source tree the
// build came from, so tools and tests need no set-up.
const TextCatalog& GameTexts();
// Catalogues installed once stay alive, so a reference handed out never dangles.
void InstallGameTexts(TextCatalog catalog);

// The text under key in both languages ("ui.bgm.title").
inline const BilingualText& FixedText(std::string_view key) {
    return GameTexts().Get(key);
}
// The text in one language with its {0}, {1}... filled in by the arguments, in order.
template <typename... Args>
std::string FormatText(std::string_view key, bool japanese, const Args&... args) {
    return fmt::vformat(FixedText(key).In(japanese), fmt::make_format_args(args...));
}

// The text in both languages with its placeholders filled in, for code that keeps the pair and
// lets the language flag choose later.
template <typename... Args>
BilingualText FormatTexts(std::string_view key, const Args&... args) {
    return {FormatText(key, true, args...), FormatText(key, false, args...)};
}

}  // namespace talvenor::game
