#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Random.h"
#include "engine/services/IDeviceInfo.h"

namespace talvenor::game {

// The network ID: six symbols of the moment it was issued (year - 2000, month, day, hour,
// minute, second of the network clock in local time) and four random decimal digits. The symbol
// table is fixed: IDs issued under it can only be read back with it.
class NetworkID {
  public:
    static constexpr int kLength = 10;
    static constexpr int kSymbolCount = 61;
    // The digits 1 to 9, a to z, A to Z without "O", then "#".
    static constexpr std::string_view kAlphabet =
        "123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ#";
    static_assert(kAlphabet.size() == kSymbolCount);

    // "*" for a value outside 0..60.
    static std::string GetStringFromInt(int32_t i);
    // -1 for anything that is not one symbol of the table.
    static int32_t GetIntFromString(std::string_view s);

    static std::string Calculate(const engine::LocalDateTime& now, engine::IRandom& random);
    // value(0) + 2000 "/" value(1) "/" value(2) " @" value(3) ":" value(4) ":" value(5).
    static std::string GetTimeString(std::string_view id);
    // First five, "-", last five; "not obtained" for an empty ID.
    static std::string DisplayForm(std::string_view id);
    static std::string DisplayForm(std::string_view id, bool with_header, bool in_japanese);

    // Whether a typed ID may name a file: ten characters, the time part from the table, the
    // random part decimal. Anything else ("/", "..", "%", spaces, "*") never reaches a path.
    static bool IsWellFormed(std::string_view id);
    // Whether one character may be typed into an ID field.
    static bool IsIdCharacter(char c);
};

}  // namespace talvenor::game
