/*
 * Fetches one value of a stored game from the transfer file, looking for its key first so that a
 * missing one is logged according to its kind and returned as nothing.
 */
#include "game/persistence/GameFileAccess.h"

#include "engine/Log.h"

namespace talvenor::game {

std::optional<engine::StoreValue> TransferGameFile::Read(std::string_view part,
                                                         std::string_view tag,
                                                         engine::StoreType type, Kind kind) {
    // With tagname "X", part "ID3" and an empty tag the key is "XID3int_list"; with part "GD3" it
    // stops at "XGD3".
    const std::string key = Key(tagname_, part, tag);
    if (!file_.KeyExists(key)) {
        switch (kind) {
            case Kind::GameValue:
                engine::Log::Error("Tag does not exist");
                break;
            case Kind::GodList:
                engine::Log::Error("Tag does not exist.");
                break;
            case Kind::ItemOrRectangle:
                engine::Log::Error("Key does not exist.");
                break;
            case Kind::Added:
                break;
        }
        return std::nullopt;
    }
    return file_.Read(key, type);
}

}  // namespace talvenor::game
