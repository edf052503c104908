#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/IDeviceInfo.h"

namespace talvenor::platform {

// Text forms shared by the device store and the transfer file, so a value reads the same in
// both and in a database browser.
class StoreCodec {
  public:
    // "YYYY-MM-DDTHH:MM:SS"; only for storable date-times (engine::IsStorableDateTime).
    static std::string FormatDateTime(const engine::LocalDateTime& t);
    // Exactly the form above and a storable date-time, else empty.
    static std::optional<engine::LocalDateTime> ParseDateTime(std::string_view text);

    // A file name, tag or key holds no NUL byte, so it survives every layer unchanged.
    static bool IsValidName(std::string_view name);

    // "TQ_Data_SV?tag=orbAmount", the untagged value as the file name alone.
    static std::string Address(std::string_view file, std::string_view tag);
};

}  // namespace talvenor::platform
