#pragma once
#include <cstdint>
#include <string>

#include "engine/Types.h"

namespace talvenor::engine {

enum class PlatformKind { Desktop, Phone, Tablet };

struct LocalDateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Facts about the device the game runs on, and the few things it asks of it.
class IDeviceInfo {
  public:
    virtual ~IDeviceInfo() = default;
    // Two-letter ISO language of the user's preferred locale ("ja", "en", ...).
    virtual std::string SystemLanguage() const = 0;
    virtual PlatformKind Platform() const = 0;
    virtual LocalDateTime Now() const = 0;
    // The part of the screen (pixels, origin top-left) not covered by notches or bars.
    virtual Rect SafeArea() const = 0;
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace talvenor::engine
