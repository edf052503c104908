/*
 * Writes one log line that tells whether a pointer is null.
 */
#include "game/ui/ToolDataIntegrity.h"

#include "engine/Log.h"

namespace talvenor::game {

void ToolDataIntegrity::Check(const void* value, const std::string& valueText, bool argument,
                              const std::string& extra) {
    std::string line;
    // The exception names are only text: nothing is thrown, and the caller goes on either way.
    if (value == nullptr)
        line = argument ? "ArgumentNullException" : "NullReferenceException";
    else
        line = valueText + " is not null";
    if (!extra.empty()) line += " " + extra;
    engine::Log::Info(line);
}

}  // namespace talvenor::game
