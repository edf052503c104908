/*
 * Packs a moment and a random number into a short ID, and reads, displays and checks such IDs.
 * Symbols stand for their position in the table, counted from 0, so writing and reading must use
 * the same table: the year 2026 becomes "r" and January "2".
 */
#include "game/network/NetworkID.h"
#include "game/world/TextCatalog.h"

#include <fmt/format.h>

namespace talvenor::game {

std::string NetworkID::GetStringFromInt(int32_t i) {
    if (i < 0 || i >= kSymbolCount) return "*";
    return std::string(1, kAlphabet[static_cast<size_t>(i)]);
}

int32_t NetworkID::GetIntFromString(std::string_view s) {
    if (s.size() != 1) return -1;
    const size_t at = kAlphabet.find(s[0]);
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

std::string NetworkID::Calculate(const engine::LocalDateTime& now, engine::IRandom& random) {
    std::string id;
    // One symbol covers 2000 to 2060; a year outside that gives "*", which IsWellFormed rejects.
    id += GetStringFromInt(now.year - 2000);
    id += GetStringFromInt(now.month);
    id += GetStringFromInt(now.day);
    id += GetStringFromInt(now.hour);
    id += GetStringFromInt(now.minute);
    id += GetStringFromInt(now.second);
    // The bounds keep this part at four digits, and so the ID at ten characters.
    id += std::to_string(random.Range(1000, 9998));
    return id;
}

// A missing or unknown symbol reads as -1, so an empty ID gives "1999/-1/-1 @-1:-1:-1".
std::string NetworkID::GetTimeString(std::string_view id) {
    auto at = [&](size_t i) { return i < id.size() ? GetIntFromString(id.substr(i, 1)) : -1; };
    return fmt::format("{}/{}/{} @{}:{}:{}", at(0) + 2000, at(1), at(2), at(3), at(4), at(5));
}

std::string NetworkID::DisplayForm(std::string_view id) {
    if (id.empty()) return "not obtained";
    if (id.size() <= 5) return std::string(id) + "-";
    return std::string(id.substr(0, 5)) + "-" + std::string(id.substr(5));
}

std::string NetworkID::DisplayForm(std::string_view id, bool with_header, bool in_japanese) {
    if (!with_header || id.empty()) return DisplayForm(id);
    return FormatText("network.idHeader", in_japanese, DisplayForm(id));
}

// "0" is not in the table but can occur among the random digits.
bool NetworkID::IsIdCharacter(char c) {
    return kAlphabet.find(c) != std::string_view::npos || c == '0';
}

// Checks the form only: a month symbol worth 60 still passes.
bool NetworkID::IsWellFormed(std::string_view id) {
    if (id.size() != static_cast<size_t>(kLength)) return false;
    for (size_t i = 0; i < 6; ++i)
        if (GetIntFromString(id.substr(i, 1)) < 0) return false;
    for (size_t i = 6; i < id.size(); ++i)
        if (id[i] < '0' || id[i] > '9') return false;
    return true;
}

}  // namespace talvenor::game
