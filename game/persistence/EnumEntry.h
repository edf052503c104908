#pragma once
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/world/Enums.h"

namespace talvenor::game {

// Takes a stored number into an enumeration field only when the number names a member; anything
// else (a damaged file, a value from a newer version) keeps the running value and says so.
template <typename E>
bool ReadEnumEntry(E& field, int32_t stored, std::string_view where) {
    const auto value = static_cast<E>(stored);
    if (!IsDefined(value)) {
        engine::Log::Errorf("{} {} out of range: {}; keeping {}", where, EnumTypeName<E>(), stored,
                            ToName(field));
        return false;
    }
    field = value;
    return true;
}

// The member for a stored number, or nothing (with an "[ERROR] " line) when there is none.
template <typename E>
std::optional<E> EnumFromStored(int32_t stored, std::string_view where) {
    const auto value = static_cast<E>(stored);
    if (IsDefined(value)) return value;
    engine::Log::Errorf("{} {} out of range: {}", where, EnumTypeName<E>(), stored);
    return std::nullopt;
}

}  // namespace talvenor::game
