/*
 * Keeps whole games and settings in the device store, and packs them into or unpacks them from a
 * transfer file that carries them to another device. Both directions go through SavedGameIO, with
 * adapters that make a store file and a tagged part of the transfer file look alike to it. Game
 * writes run in a store transaction, so a failure leaves the earlier files. A download is checked
 * in full before the device's games are replaced. The store and the transfer file are looked up on
 * each call, and either may be absent.
 */
#include "game/persistence/DeviceGameSaves.h"

#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceInfo.h"
#include "engine/services/IDeviceStore.h"
#include "engine/services/ITransferFile.h"
#include "game/gods/GodData.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/GameFileAccess.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/persistence/SavedGameIO.h"
#include "game/persistence/SettingsFile.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ItemList.h"

namespace talvenor::game {

using engine::Log;

void DeviceGameSaves::InstallOn(GameDataController& gdc) {
    // Ownership goes to the very controller that the new object works on.
    gdc.SetGameSaves(std::make_unique<DeviceGameSaves>(gdc));
}

engine::IDeviceStore* DeviceGameSaves::DeviceStore() const {
    return gdc_.runtime().Get<engine::IDeviceStore>();
}

engine::ITransferFile* DeviceGameSaves::TransferFile() const {
    return gdc_.runtime().Get<engine::ITransferFile>();
}

engine::LocalDateTime DeviceGameSaves::Now() const {
    const auto* device = gdc_.runtime().Get<engine::IDeviceInfo>();
    // Without a device clock the time is a default LocalDateTime, so a save still goes ahead with
    // that as its date.
    return device ? device->Now() : engine::LocalDateTime{};
}

void DeviceGameSaves::SaveSettings() {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Info("No device store: settings not saved");
        return;
    }
    SettingsFile::Save(gdc_, *store);
}

void DeviceGameSaves::LoadSettings() {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Info("No device store: settings not loaded");
        return;
    }
    SettingsFile::Load(gdc_, *store);
}

bool DeviceGameSaves::SaveGameDataToFile(const std::string& filename) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Info("No device store: game not saved");
        return false;
    }
    // One transaction: a save cut short by a crash or a full disk leaves the previous save whole.
    const bool saved = store->Transaction([&] {
        // The settings are saved along with the game; if they fail, the game is not written at
        // all.
        if (!SettingsFile::Save(gdc_, *store)) return false;
        DeviceStoreGameFile file(*store, filename);
        return SavedGameIO::Write(gdc_, file, Now());
    });
    if (!saved) Log::Error("Game not saved: " + filename);
    return saved;
}

bool DeviceGameSaves::LoadGameDataFromFile(const std::string& filename, bool start_main_mode) {
    Log::Info("【LOAD】Loading game data from " + filename);
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Error("No device store: game not loaded");
        return false;
    }
    // Looked up before the read. The result tells only that the file was there; the read and the
    // start of the main mode happen either way.
    const bool exists = store->FileExists(filename);
    DeviceStoreGameFile file(*store, filename);
    SavedGameIO::Read(gdc_, file);
    // The player's sword count is not saved: the top bar would show the game before the load.
    if (gdc_.playerGodData) gdc_.playerGodData->UpdateSwordAmount();
    if (start_main_mode) gdc_.StartMainMode();
    return exists;
}

bool DeviceGameSaves::SavedDataExists(GOD checking_god) {
    const std::string filename = gdc_.GetSavedDataFileName(checking_god);
    Log::Info("Checking if saved data exits: " + filename);
    engine::IDeviceStore* store = DeviceStore();
    return store && store->FileExists(filename);
}

bool DeviceGameSaves::SaveGodData(const std::string& filename) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return false;
    return store->Transaction([&] {
        DeviceStoreGameFile file(*store, filename);
        return SavedGameIO::WriteGods(gdc_, file);
    });
}

void DeviceGameSaves::LoadGodData(const std::string& filename) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return;
    DeviceStoreGameFile file(*store, filename);
    SavedGameIO::ReadGods(gdc_, file);
}

// Refuses a game before LoadGameData is called: the stored file is first checked against the
// running game and the expected god, then for an ending. The reason is logged and, when `problem`
// is not null, handed back through it.
bool DeviceGameSaves::LoadCheckedGameData(GOD god, bool start_main_mode, std::string* problem) {
    engine::IDeviceStore* store = DeviceStore();
    const std::string filename = gdc_.GetSavedDataFileName(god);
    const std::string why =
        store ? SavedGameProblem(*store, filename, gdc_, god) : std::string("no device store");
    if (!why.empty()) {
        Log::Error("Game not loaded: " + why);
        if (problem) *problem = why;
        return false;
    }
    // A won or lost game would come back with nothing left to play.
    if (const COMMAND end = SavedGameEnd(*store, filename, god); end != COMMAND::NONE) {
        const std::string ended = filename + " is a game that has ended (" + ToName(end) + ")";
        Log::Error("Game not loaded: " + ended);
        if (problem) *problem = ended;
        return false;
    }
    return gdc_.LoadGameData(god, start_main_mode);
}

bool DeviceGameSaves::LoadNewGamePlusGodData(std::string* problem) {
    const GOD god = gdc_.isp ? gdc_.isp->godForNewGamePlus : GOD::NONE;
    engine::IDeviceStore* store = DeviceStore();
    GodData* gd = gdc_.GetGodData(god);
    std::string why;
    // The order of the tests matters: the source check dereferences the store, so the null test
    // has to come first. The first failure found is the one reported.
    if (!store)
        why = "no device store";
    else if (!gd)
        why = "no god " + ToName(god) + " in this game";
    else if (const NewGamePlusCheck check =
                 CheckNewGamePlusSource(*store, god, gdc_.CatalogueItemNames());
             !check.ok())
        why = check.detail;
    if (!why.empty()) {
        Log::Error("New Game Plus not started: " + why);
        if (problem) *problem = why;
        return false;
    }
    // Set only once every test has passed, so a refusal leaves the current player's god in place.
    // The load below then fills the same GodData that the controller now points to.
    gdc_.playerGod = god;
    gdc_.playerGodData = gd;
    return SavedGameIO::LoadForNewGamePlus(gdc_, *gd, *store);
}

bool DeviceGameSaves::DeleteSavedData(GOD deleting_god) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return false;
    const std::string pattern = gdc_.GetSavedDataFileName(deleting_god) + "*";
    // All the files of the game or none: a game missing its god file would not load.
    const bool committed = store->Transaction([&] {
        for (const std::string& name : store->ListFiles(pattern)) {
            if (!store->DeleteFile(name)) return false;
            Log::Info("Data Deleted: " + name);
        }
        return true;
    });
    // Success means that no file matches any more, not that something was deleted: with no files
    // to begin with, the result is true.
    const bool gone = committed && store->ListFiles(pattern).empty();
    if (!gone) Log::Error("Game data not deleted: " + pattern);
    return gone;
}

// Covers only the settings file and the numbered files 0 to 4; a god's own game goes through
// DeleteSavedData. There is no transaction here, so a file that cannot be deleted does not keep
// the others from going.
void DeviceGameSaves::DeleteAllSavedData() {
    Log::Info("Deleting all INDEX saved data");
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return;
    if (store->FileExists(SettingsFile::kFileName) && store->DeleteFile(SettingsFile::kFileName))
        Log::Info(std::string("Deleted ") + SettingsFile::kFileName);
    for (int32_t n = 0; n <= 4; ++n) {
        const std::string name = gdc_.GetSlotFileName(n);
        if (store->FileExists(name)) {
            if (store->DeleteFile(name)) Log::Info("Deleted " + name);
        } else {
            Log::Info(name + " does not exits");
        }
    }
}

namespace {

// The list must hold no null pointers, as each entry is read directly.
std::vector<GOD> GodsOf(const std::vector<GodData*>& list) {
    std::vector<GOD> gods;
    gods.reserve(list.size());
    for (const GodData* gd : list) gods.push_back(gd->god);
    return gods;
}

std::vector<std::string> ItemNamesOf(const ItemList* itemList) {
    return itemList ? itemList->StoredNames() : std::vector<std::string>{};
}

constexpr const char* kPasscodeKey = "passcode";

}  // namespace

bool DeviceGameSaves::SaveSettingsES3(engine::ITransferFile& file) {
    return SettingsFile::Save(gdc_, file);
}

void DeviceGameSaves::LoadSettingsES3(const engine::ITransferFile& file) {
    SettingsFile::Load(gdc_, file);
}

bool DeviceGameSaves::SaveGameDataToFileES3(engine::ITransferFile& file,
                                            const std::string& tagname) {
    Log::Info("【SAVE ES3】Saving game data of " + ToName(gdc_.playerGod) + " to " +
              gdc_.GetSaveDataES3FileName("") + " / tag name = " + tagname);
    // The tag keeps several games apart within one transfer file. SavedDataExistsES3 finds a game
    // only if its tag is the god's name.
    TransferGameFile access(file, tagname);
    return SavedGameIO::Write(gdc_, access, Now());
}

void DeviceGameSaves::LoadGameDataFromFileES3(engine::ITransferFile& file,
                                              const std::string& tagname) {
    Log::Info("【LOAD】Loading game data from " + gdc_.GetSaveDataES3FileName("") +
              " / tag name = " + tagname);
    TransferGameFile access(file, tagname);
    SavedGameIO::Read(gdc_, access);
    if (gdc_.playerGodData) gdc_.playerGodData->UpdateSwordAmount();
}

bool DeviceGameSaves::SavedDataExistsES3(GOD checking_god,
                                         const engine::ITransferFile& file) const {
    // A game counts as present when the key made of the god's name and the player-god key exists.
    // The value under it is not looked at, which is left to CheckGameDataES3.
    return file.KeyExists(ToName(checking_god) + SavedGameIO::kPlayerGod);
}

bool DeviceGameSaves::SaveGameDataES3() {
    engine::IDeviceStore* store = DeviceStore();
    engine::ITransferFile* file = TransferFile();
    if (!store || !file) {
        Log::Error("No device store or transfer file: nothing to upload");
        return false;
    }
    // Starts from an empty file, so nothing of an earlier transfer is packed again, a passcode
    // included. SavePasscodeES3 therefore has to run after this method, not before it.
    file->Clear();
    bool ok = SaveSettingsES3(*file);
    Log::Info("Saving game data ES3");
    // `&=` evaluates its right side each time, so a god whose copy fails does not stop the ones
    // after it. The file is still written below, but the result is then false.
    for (int32_t v = 0; v < kGodCount; ++v) ok &= CopyStoredGameES3(*file, static_cast<GOD>(v));
    const engine::StoreStatus status =
        file->SaveToPath(gdc_.transferFolder / gdc_.GetSaveDataES3FileName(""));
    if (!status.ok()) {
        Log::Error(status.message);
        return false;
    }
    return ok;
}

bool DeviceGameSaves::CopyStoredGameES3(engine::ITransferFile& file, GOD god) {
    engine::IDeviceStore* store = DeviceStore();
    const std::string filename = gdc_.GetSavedDataFileName(god);
    // A god without a stored game is no failure, so it must not turn the result of the whole
    // packing to false.
    if (!store || !store->FileExists(filename)) return true;
    // Each stored game is copied straight from the store: loading it into the scene to copy
    // it would leave the player in the last game copied.
    DeviceStoreGameFile from(*store, filename);
    const auto stored = store->LoadInt(filename, SavedGameIO::kPlayerGod);
    const auto owner = stored ? EnumFromStored<GOD>(*stored, filename + "?tag=gdc_.playerGod")
                              : std::optional<GOD>{};
    // An empty owner covers a missing entry as well as a number that could not be turned into a
    // god. The game is left out but reported as success, so one such file does not fail the
    // others.
    if (!owner || *owner == GOD::NONE) {
        Log::Error("Saved game without its god, not uploaded: " + filename);
        return true;
    }
    // The tag comes from the god named inside the file, not from the god whose file name was asked
    // for.
    const std::string tagname = ToName(*owner);
    Log::Info("【SAVE ES3】Saving game data of " + tagname + " to " +
              gdc_.GetSaveDataES3FileName("") + " / tag name = " + tagname);
    TransferGameFile to(file, tagname);
    return SavedGameIO::Copy(from, to, GodsOf(gdc_.GetGodDataList()), ItemNamesOf(gdc_.itemList),
                             Now());
}

bool DeviceGameSaves::LoadGameDataES3() {
    engine::ITransferFile* file = TransferFile();
    if (!file) {
        Log::Error("No transfer file: nothing to unpack");
        return false;
    }
    const engine::StoreStatus status =
        file->LoadFromPath(gdc_.transferFolder / gdc_.GetSaveDataES3FileName(""));
    if (!status.ok()) {
        Log::Error(status.message);
        return false;
    }
    return gdc_.LoadGameDataES3(*file);
}

bool DeviceGameSaves::CheckGameDataES3(const engine::ITransferFile& downloaded,
                                       std::string& error) {
    // The reader keys off a non-const file, though it only reads.
    auto& file = const_cast<engine::ITransferFile&>(downloaded);
    const std::vector<GOD> gods = GodsOf(gdc_.GetGodDataList());
    const std::vector<std::string> items = ItemNamesOf(gdc_.itemList);

    if (!SettingsFile::Validate(file, error)) return false;
    // A file without a version number passes this test, as does one of the same or an older
    // version; only a higher number is refused.
    if (const auto version = file.LoadInt(SettingsFile::kVersionNumber);
        version && *version > kVersionNumber) {
        error = fmt::format("written by a newer version of the game ({})", *version);
        return false;
    }
    // Every record that would be written is checked, NONE's included: a record is written to
    // the game file of the god it names, so one that names no god, or another god, could
    // overwrite a real game.
    int saves = 0;
    for (int32_t v = 0; v < kGodCount; ++v) {
        const auto god = static_cast<GOD>(v);
        if (!SavedDataExistsES3(god, file)) continue;
        if (god == GOD::NONE) {
            error = "holds a saved game without its god";
            return false;
        }
        TransferGameFile access(file, ToName(god));
        if (!SavedGameIO::Validate(access, gods, items, error)) return false;
        const auto owner = file.LoadInt(ToName(god) + SavedGameIO::kPlayerGod);
        // `v` is the number of the god whose tag is being checked, so the stored number can be
        // compared as it is. A missing or unreadable entry is refused like a wrong one.
        if (!owner || *owner != v) {
            error = ToName(god) + "gdc_.playerGod does not name " + ToName(god);
            return false;
        }
        ++saves;
    }
    // Unpacking deletes the device's own games, so accepting a file without any would leave the
    // player with none.
    if (saves == 0) {
        error = "holds no saved game";
        return false;
    }
    return true;
}

bool DeviceGameSaves::LoadGameDataES3(const engine::ITransferFile& downloaded,
                                      const std::string& nid, std::string& error) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        error = "no device store";
        Log::Error("No device store: transfer not unpacked");
        return false;
    }
    auto& file = const_cast<engine::ITransferFile&>(downloaded);
    const std::vector<GOD> gods = GodsOf(gdc_.GetGodDataList());
    const std::vector<std::string> items = ItemNamesOf(gdc_.itemList);

    // Everything is checked before anything changes, so a damaged download costs nothing.
    if (!CheckGameDataES3(file, error)) {
        Log::Error("Transfer file refused, nothing changed: " + error);
        return false;
    }

    // The settings are the only part of the running scene the unpack touches; they are put back
    // when the store refuses, so a failed unpack leaves the scene as it was.
    const auto cleared = gdc_.clearedGodList;
    const auto tutorials = gdc_.tutorialsShownList;
    const GOD lastGod = gdc_.lastAutoSavedGod;
    const std::string ownID = gdc_.playerNetworkID;
    const int32_t orbs = gdc_.orbAmount;
    const engine::LocalDateTime lastOrb = gdc_.dateTimeLastOrbObtained;
    const int32_t version = gdc_.versionNumber;

    // The device's own saves go in the same transaction as the new ones: a failure at any point
    // keeps every one of them.
    const bool unpacked = store->Transaction([&] {
        // The old games go as a group, not one by one as replacements arrive. A god that is
        // missing from the download therefore has no stored game afterwards.
        for (const std::string& name : store->ListFiles("TQ_Data_*")) {
            Log::Info("Deleting: " + name);
            if (!store->DeleteFile(name)) return false;
        }
        LoadSettingsES3(file);
        // This has to come after the settings are loaded, which could otherwise overwrite the ID,
        // and before they are saved, so that the stored settings carry it. An empty `nid` keeps
        // what the load left.
        if (!nid.empty()) gdc_.playerNetworkID = nid;
        Log::Info("Extracting game data from ES3 file.");
        bool ok = SettingsFile::Save(gdc_, *store, false);
        // Unlike the packing, this loop ends at the first failure, because a single false fails
        // the transaction and with it the whole unpack.
        for (int32_t v = 1; ok && v < kGodCount; ++v) {
            const auto god = static_cast<GOD>(v);
            if (!SavedDataExistsES3(god, file)) continue;
            Log::Info("Loading game data of " + ToName(god));
            TransferGameFile from(file, ToName(god));
            DeviceStoreGameFile to(*store, gdc_.GetSavedDataFileName(god));
            // The game keeps the time at which it was saved before the transfer; the current time
            // is used only when the record has none.
            const auto saved = file.LoadDateTime(ToName(god) + SavedGameIO::kGameSavedDateTime);
            ok = SavedGameIO::Copy(from, to, gods, items, saved.value_or(Now()));
        }
        return ok;
    });
    // The transaction covers the store but not the controller's members, so these are put back by
    // hand. If LoadSettingsES3 comes to change another member, it needs a copy above and a line
    // here.
    if (!unpacked) {
        gdc_.clearedGodList = cleared;
        gdc_.tutorialsShownList = tutorials;
        gdc_.lastAutoSavedGod = lastGod;
        gdc_.playerNetworkID = ownID;
        gdc_.orbAmount = orbs;
        gdc_.dateTimeLastOrbObtained = lastOrb;
        gdc_.versionNumber = version;
        error = "the device store refused the new saves";
        Log::Error("Transfer not unpacked; the stored games are as they were");
    }
    return unpacked;
}

bool DeviceGameSaves::SavePasscodeES3(int32_t passcode) {
    engine::ITransferFile* file = TransferFile();
    if (!file) return false;
    const std::filesystem::path path = gdc_.transferFolder / gdc_.GetSaveDataES3FileName("");
    std::error_code ec;
    // An existing file is read back first, so that the passcode joins the games in it instead of
    // replacing them. With no file at the path, the passcode is written with whatever the transfer
    // file object holds. The overload with an error code reports a failed lookup as false instead
    // of throwing.
    if (std::filesystem::exists(path, ec)) {
        const engine::StoreStatus loaded = file->LoadFromPath(path);
        if (!loaded.ok()) {
            Log::Error(loaded.message);
            return false;
        }
    }
    file->SaveInt(kPasscodeKey, passcode);
    const engine::StoreStatus saved = file->SaveToPath(path);
    if (!saved.ok()) Log::Error(saved.message);
    return saved.ok();
}

int32_t DeviceGameSaves::GetPasscodeES3(const std::string& filename) {
    // An empty name means the default transfer file. The result is -1 for each kind of failure,
    // from a missing file to a missing key, and only the log tells them apart.
    const std::string name = filename.empty() ? gdc_.GetSaveDataES3FileName("") : filename;
    Log::Info("Getting passcode of file: " + name);
    engine::ITransferFile* file = TransferFile();
    const std::filesystem::path path = gdc_.transferFolder / name;
    std::error_code ec;
    if (!file || !std::filesystem::exists(path, ec)) {
        Log::Error("File does not exist: " + name);
        return -1;
    }
    const engine::StoreStatus loaded = file->LoadFromPath(path);
    if (!loaded.ok()) {
        Log::Error(loaded.message);
        return -1;
    }
    const auto passcode = file->LoadInt(kPasscodeKey);
    if (!passcode) {
        Log::Error("Key does not exist! passcode");
        return -1;
    }
    return *passcode;
}

}  // namespace talvenor::game
