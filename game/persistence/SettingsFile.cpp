/*
 * Stores the settings that belong to no single game, in the device store or in a transfer file.
 * One table, Settings(), holds for each value its name, type, getter and setter, and the saving,
 * loading and validating methods work from its rows. Loading leaves a setting alone when its value
 * is missing. The god of a migrated autosave is applied after the stored last auto-saved god has
 * been read, because it has to win over it.
 */
#include "game/persistence/SettingsFile.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/gods/GodData.h"
#include "game/persistence/EnumEntry.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

using engine::Log;
using engine::StoreType;

namespace {

// Stored lists of enumeration values: a number that names no member is dropped, not kept as a
// value nothing else in the game can handle.
template <typename E>
std::vector<E> EnumListFrom(const std::vector<int32_t>& stored, std::string_view where) {
    // Order and repeats are kept. Of three stored numbers with an unknown one in the middle, the
    // first and third remain, now side by side.
    std::vector<E> out;
    out.reserve(stored.size());
    for (int32_t v : stored)
        if (auto e = EnumFromStored<E>(v, where)) out.push_back(*e);
    return out;
}

// One settings value: its name and type, how it is written from and read into the controller,
// and whether it stays on the device (never in the transfer file).
struct Setting {
    // The accessors are plain function pointers, so the lambdas in the table cannot capture
    // anything and get the controller as an argument. When skip answers true the value is not
    // written; loading does not ask it. A row that leaves out deviceOnly goes into the transfer
    // file too.
    const char* name;
    StoreType type;
    bool (*skip)(const GameDataController&);
    engine::StoreValue (*get)(const GameDataController&);
    void (*set)(GameDataController&, const engine::StoreValue&, std::string_view where);
    bool deviceOnly = false;
};

// Both limits are allowed: 0 and kMaxFrameCap pass, -1 and kMaxFrameCap + 1 give nothing. The
// caller then leaves the cap it has.
std::optional<int32_t> FrameCapFrom(int32_t stored, std::string_view where) {
    if (stored >= 0 && stored <= SettingsFile::kMaxFrameCap) return stored;
    Log::Error(fmt::format("{}: a frame cap of {} is not 0 to {}; {} stays", where, stored,
                           SettingsFile::kMaxFrameCap, SettingsFile::kDefaultFrameCap));
    return std::nullopt;
}

// The skip function of settings that are written on each save.
bool Never(const GameDataController&) {
    return false;
}

// Built at the first call and constant from then on, so the pointers that Find gives out stay
// good. A new row is picked up by both Save methods, the store's Load and Validate, but loading
// from a transfer file also needs a read line of its own.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {SettingsFile::kClearedGodList, StoreType::IntList, Never,
         [](const GameDataController& g) -> engine::StoreValue {
             return engine::store_detail::EnumsToInts(g.clearedGodList);
         },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view where) {
             g.clearedGodList = EnumListFrom<GOD>(std::get<std::vector<int32_t>>(v), where);
         }},
        {SettingsFile::kTutorialsShownList, StoreType::IntList, Never,
         [](const GameDataController& g) -> engine::StoreValue {
             return engine::store_detail::EnumsToInts(g.tutorialsShownList);
         },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view where) {
             g.tutorialsShownList =
                 EnumListFrom<TUTORIAL>(std::get<std::vector<int32_t>>(v), where);
         }},
        {SettingsFile::kLastAutoSavedGod, StoreType::Int, Never,
         [](const GameDataController& g) -> engine::StoreValue {
             return static_cast<int32_t>(g.lastAutoSavedGod);
         },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view where) {
             ReadEnumEntry(g.lastAutoSavedGod, std::get<int32_t>(v), where);
         }},
        {SettingsFile::kVersionNumber, StoreType::Int, Never,
         [](const GameDataController& g) -> engine::StoreValue { return g.versionNumber; },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view) {
             // Deliberately not the member that the getter writes: the stored number tells which
             // version made the file, and the running game's versionNumber must survive the load.
             g.savedFileGameVersion = std::get<int32_t>(v);
         }},
        {SettingsFile::kPlayerNetworkID, StoreType::String,
         [](const GameDataController& g) { return g.playerNetworkID.empty(); },
         [](const GameDataController& g) -> engine::StoreValue { return g.playerNetworkID; },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view) {
             g.playerNetworkID = std::get<std::string>(v);
         }},
        {SettingsFile::kOrbAmount, StoreType::Int, Never,
         [](const GameDataController& g) -> engine::StoreValue { return g.orbAmount; },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view) {
             g.orbAmount = std::get<int32_t>(v);
         }},
        {SettingsFile::kDateTimeLastOrbObtained, StoreType::DateTime, Never,
         [](const GameDataController& g) -> engine::StoreValue {
             return g.dateTimeLastOrbObtained;
         },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view) {
             g.dateTimeLastOrbObtained = std::get<engine::LocalDateTime>(v);
         }},
        {SettingsFile::kFrameCap, StoreType::Int, Never,
         [](const GameDataController& g) -> engine::StoreValue { return g.frameCap; },
         [](GameDataController& g, const engine::StoreValue& v, std::string_view where) {
             if (auto cap = FrameCapFrom(std::get<int32_t>(v), where)) g.frameCap = *cap;
         },
         true},
    };
    return settings;
}

// Null when no row has the name. The transfer Load uses the answer unchecked, so each name it
// reads must have a row.
const Setting* Find(std::string_view name) {
    for (const Setting& s : Settings())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// Outside the main mode, or when the player god has no object, the god recorded earlier stays.
void SettingsFile::RecordPlayerGod(GameDataController& gdc) {
    if (gdc.currentGameMode == GAME_MODE::MAIN && gdc.GetGodData(gdc.playerGod))
        gdc.lastAutoSavedGod = gdc.playerGod;
}

// Works once: the god is handed over and the source set to NONE, so a later load does not put the
// old autosave's god over a newer one.
void SettingsFile::ApplyMigratedAutosave(GameDataController& gdc) {
    if (!gdc.isp || gdc.isp->lastPlayedGodInOldAutosave == GOD::NONE) return;
    gdc.lastAutoSavedGod = gdc.isp->lastPlayedGodInOldAutosave;
    gdc.isp->lastPlayedGodInOldAutosave = GOD::NONE;
    Log::Info("Updated Auto-saved God to " + ToName(gdc.lastAutoSavedGod));
}

// The first failed write ends the loop and makes the transaction's function answer false. The
// player god is recorded before the transaction, so that change in the controller stays even if
// saving fails.
bool SettingsFile::Save(GameDataController& gdc, engine::IDeviceStore& store,
                        bool record_player_god) {
    Log::Info("Saving settings");
    if (record_player_god) RecordPlayerGod(gdc);
    return store.Transaction([&] {
        for (const Setting& s : Settings()) {
            // An empty network ID is skipped here, so it is not written over one already stored.
            if (s.skip(gdc)) continue;
            if (!store.Write(kFileName, s.name, s.get(gdc))) return false;
        }
        return true;
    });
}

void SettingsFile::Load(GameDataController& gdc, engine::IDeviceStore& store) {
    Log::Info("Loading settings");
    for (const Setting& s : Settings()) {
        auto v = store.Read(kFileName, s.name, s.type);
        // The file name and tag are joined only to tell the setter's messages where a bad value
        // came from.
        if (v) s.set(gdc, *v, std::string(kFileName) + "?tag=" + s.name);
    }
    ApplyMigratedAutosave(gdc);
}

// Unlike the store version this always records the player god first, and goes on after a failed
// write so that the other settings still get in.
bool SettingsFile::Save(GameDataController& gdc, engine::ITransferFile& file) {
    Log::Info("Saving settings ES3");
    RecordPlayerGod(gdc);
    bool ok = true;
    for (const Setting& s : Settings())
        if (!s.deviceOnly && !s.skip(gdc)) ok &= file.Write(s.name, s.get(gdc));
    return ok;
}

// Gives the cap without needing a controller, under the same check as the table's setter. No
// stored value and one out of range both come back as nothing.
std::optional<int32_t> SettingsFile::StoredFrameCap(engine::IDeviceStore& store) {
    const std::optional<int32_t> stored = store.LoadInt(kFileName, kFrameCap);
    if (!stored) return std::nullopt;
    return FrameCapFrom(*stored, std::string(kFileName) + "?tag=" + kFrameCap);
}

void SettingsFile::Load(GameDataController& gdc, const engine::ITransferFile& file) {
    // A missing key is logged and its setting kept, and the reads after it still run.
    const auto read = [&](const char* name) {
        const Setting* s = Find(name);
        if (!file.KeyExists(name)) {
            Log::Error(std::string("Key does not exist! ") + name);
            return;
        }
        if (auto v = file.Read(name, s->type)) s->set(gdc, *v, name);
    };
    read(kClearedGodList);
    read(kTutorialsShownList);
    read(kLastAutoSavedGod);
    read(kPlayerNetworkID);
    // Must stay below the read of kLastAutoSavedGod, which would otherwise overwrite the migrated
    // god.
    ApplyMigratedAutosave(gdc);
    read(kOrbAmount);
    read(kDateTimeLastOrbObtained);
    read(kVersionNumber);
}

// Keys that are absent and settings that stay on the device are passed over. The first value of a
// wrong type is described in error, which is left untouched on success.
bool SettingsFile::Validate(const engine::ITransferFile& file, std::string& error) {
    for (const Setting& s : Settings()) {
        if (s.deviceOnly || !file.KeyExists(s.name)) continue;
        if (!file.Read(s.name, s.type)) {
            error = fmt::format("{} is not of type {}", s.name, engine::StoreTypeName(s.type));
            return false;
        }
    }
    return true;
}

}  // namespace talvenor::game
