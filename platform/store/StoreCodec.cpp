/*
 * Converts date-times to fixed-layout text and back, screens names for NUL characters and joins a
 * file and tag into one address, keeping no state between calls.
 */
#include "platform/store/StoreCodec.h"

#include <fmt/format.h>

#include "engine/services/IDeviceStore.h"

namespace talvenor::platform {

// The widths are minimums, so year 12024 gives 20 characters, which ParseDateTime refuses by
// length.
std::string StoreCodec::FormatDateTime(const engine::LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

std::optional<engine::LocalDateTime> StoreCodec::ParseDateTime(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const char c = text[i];
        if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return std::nullopt;
    }
    // Needs the shape check above: with only digits left, "07" folds to 0 * 10 + 7.
    auto number = [&](size_t at, size_t len) {
        int n = 0;
        for (size_t i = at; i < at + len; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    engine::LocalDateTime t{number(0, 4),  number(5, 2),  number(8, 2),
                            number(11, 2), number(14, 2), number(17, 2)};
    // The shape admits month 13, so value ranges are decided here.
    if (!engine::IsStorableDateTime(t)) return std::nullopt;
    return t;
}

// An empty name passes.
bool StoreCodec::IsValidName(std::string_view name) {
    return name.find('\0') == std::string_view::npos;
}

std::string StoreCodec::Address(std::string_view file, std::string_view tag) {
    if (tag.empty()) return std::string(file);
    return fmt::format("{}?tag={}", file, tag);
}

}  // namespace talvenor::platform
