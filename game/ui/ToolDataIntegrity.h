#pragma once
#include <string>

namespace talvenor::game {

// Logs whether a value is present, for checking a scene's wiring.
class ToolDataIntegrity {
  public:
    static void Check(const void* value, const std::string& valueText, bool argument = false,
                      const std::string& extra = "");
};

}  // namespace talvenor::game
