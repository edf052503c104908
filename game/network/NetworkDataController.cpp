/*
 * Issues player IDs, moves saved games between devices through a cloud file store, and grants a
 * daily orb by the network clock. Start collects the services and sends the clock request; Update
 * polls the clock and triggers the orb check. The network operations are coroutines that wait
 * frame by frame for their requests, with sealing and opening done on workers. They share
 * syncing_data_online, which drives the connecting dialog, and lastOutcome, which begins as
 * Running and ends as the result. An upload needs a registered ID, and a download needs that ID
 * with the passcode the upload showed.
 */
#include "game/network/NetworkDataController.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "engine/Background.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceStore.h"
#include "game/network/NetworkID.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::CloudError;
using engine::Log;
using engine::NextFixedStep;
using engine::NextFrame;
using engine::WaitSeconds;
namespace T = network_texts;

namespace {

// Tuples compare year first, then month, then day, so 31 January sorts before 1 February and the
// time of day plays no part.
std::tuple<int, int, int> DayOf(const engine::LocalDateTime& t) {
    return {t.year, t.month, t.day};
}

// Wording for the log only; the player sees the texts from network_texts. The switch has no
// default, so a new CloudError value needs its own case or it logs as "unknown".
const char* ErrorName(CloudError e) {
    switch (e) {
        case CloudError::None:
            return "none";
        case CloudError::NotFound:
            return "not found";
        case CloudError::Unauthorized:
            return "unauthorized";
        case CloudError::PreconditionFailed:
            return "changed meanwhile";
        case CloudError::Locked:
            return "locked by another writer";
        case CloudError::Server:
            return "server error";
        case CloudError::Timeout:
            return "timed out";
        case CloudError::Connection:
            return "no connection";
        case CloudError::Invalid:
            return "refused request";
        case CloudError::Damaged:
            return "damaged answer";
    }
    return "unknown";
}

std::string Describe(const engine::CloudResult& r) {
    return std::string(ErrorName(r.error)) + ": " + r.message;
}

// The workers' lambdas live outside the routines, which keeps the coroutine frames simple.
std::shared_ptr<engine::BackgroundResult<std::optional<std::string>>> StartSeal(
    const engine::ISealedBox* box, std::string plain, std::string secret) {
    // The strings are moved into the job, so the worker has its own copies. The box is captured as
    // a bare pointer and has to outlive the job.
    return engine::RunInBackground([box, plain = std::move(plain), secret = std::move(secret)] {
        return box->Seal(plain, secret);
    });
}

std::shared_ptr<engine::BackgroundResult<engine::ISealedBox::Opened>> StartOpen(
    const engine::ISealedBox* box, std::string sealed, std::string secret) {
    return engine::RunInBackground([box, sealed = std::move(sealed), secret = std::move(secret)] {
        return box->Open(sealed, secret);
    });
}

}  // namespace

// Fills only what is still empty, so services, settings or a transfer folder set beforehand are
// kept. The clock request comes last because it uses the socket service and settings chosen above.
void NetworkDataController::Start() {
    if (!gdc) gdc = runtime().FindBehaviour<GameDataController>();
    if (gdc) gdc->ndc = this;
    if (!cloud) cloud = runtime().Get<engine::ICloudService>();
    if (!sealer) sealer = runtime().Get<engine::ISealedBox>();
    if (!udp) udp = runtime().Get<engine::IUdpNetwork>();
    if (!settingsGiven)
        if (auto* s = runtime().Get<engine::NetworkSettings>()) settings = *s;
    if (gdc && gdc->transferFolder.empty() && !settings.transferFolder.empty())
        gdc->transferFolder = settings.transferFolder;
    ntpDate.SyncDate(udp, settings);
}

double NetworkDataController::Realtime() const {
    return runtime().time().realtimeSinceStartup;
}

// The clock is polled in every game mode, so an answer that arrives during a battle is still
// taken; only the orb check waits for main mode.
void NetworkDataController::Update(float) {
    ntpDate.Poll(Realtime());
    // The daily orb: once the clock is valid after main mode starts, and again at each change of
    // the day while playing. Never in a battle or before a game is chosen.
    if (!gdc || gdc->currentGameMode != GAME_MODE::MAIN || !NtpDateIsValid()) return;
    const engine::LocalDateTime now = NetworkNow();
    // Runs the check once per calendar day: after one on 3 May, later frames return here until the
    // date reads 4 May. The day is remembered whether or not an orb was granted.
    if (orbCheckedThisScene_ && DayOf(now) == DayOf(lastOrbCheckDay_)) return;
    orbCheckedThisScene_ = true;
    lastOrbCheckDay_ = now;
    CheckAndObtainTodaysOrb();
}

// ---------------------------------------------------------------------------------------------
// Messages

void NetworkDataController::Notice(const TextPair& title, const TextPair& msg) {
    Log::Info("[NOTICE] " + title.eng + ": " + msg.eng);
    if (openNotice) openNotice(title, msg);
}

// Leaves syncing_data_online alone, so callers use it before that flag is set or after it has been
// cleared. A failure while the flag is up goes through OpenConnectionErrorMsgBox instead.
void NetworkDataController::Refuse(Outcome outcome, const TextPair& title, const TextPair& msg) {
    lastOutcome = outcome;
    Notice(title, msg);
}

// The common exit for a failed network step: it records the outcome, tells the player and drops
// the syncing flag, which lets the connecting dialog close. It does not touch uploading_, so
// UploadRoutine clears that itself first.
void NetworkDataController::OpenConnectionErrorMsgBox() {
    lastOutcome = Outcome::ConnectionError;
    // A platform with no network back end at all (the browser version) has nothing to connect
    // to: the player hears that, not that a connection failed.
    if (!cloud && !udp)
        Notice(T::Pair(FixedText("network.noNetworkHereTitle")),
               T::Pair(FixedText("network.noNetworkHereMsg")));
    else
        Notice(T::ConnectionErrorTitle(), T::ConnectionErrorMsg());
    syncing_data_online = false;
}

// ---------------------------------------------------------------------------------------------
// Network ID

engine::ICloudFileClient* NetworkDataController::CreateES3CloudMain() const {
    return cloud ? cloud->Main() : nullptr;
}

engine::ICloudFileClient* NetworkDataController::CreateES3CloudPlayerData() const {
    return cloud ? cloud->PlayerData() : nullptr;
}

// Builds the ID from the current network time and random draws, so calling it again gives another
// candidate. The registered random service is preferred; the fallback is seeded afresh on each
// call.
std::string NetworkDataController::CalculateNewNetworkID() {
    auto* random = runtime().Get<engine::IRandom>();
    engine::SeededRandom fallback(std::random_device{}());
    return NetworkID::Calculate(NetworkNow(), random ? *random : fallback);
}

std::string NetworkDataController::GetNetworkIDString(bool with_header) const {
    const bool ja = gdc && gdc->inJapanese;
    return NetworkID::DisplayForm(gdc ? gdc->playerNetworkID : std::string(), with_header, ja);
}

// A flat list in which each ID is followed by its time string: 3 IDs give 6 entries.
std::vector<std::string> NetworkDataController::GetNetworkIDListWithTime() const {
    std::vector<std::string> out;
    for (const std::string& id : networkIDList) {
        out.push_back(id);
        out.push_back(NetworkID::GetTimeString(id));
    }
    return out;
}

// The registered transfer file serves as a factory for empty ones, so each operation works on its
// own object. Null when no such service is registered; callers must check.
std::unique_ptr<engine::ITransferFile> NetworkDataController::NewTransferFile() const {
    auto* file = runtime().Get<engine::ITransferFile>();
    return file ? file->NewEmpty() : nullptr;
}

// `list` is replaced only on success. A file that loads but lacks the key counts as a failure, not
// as an empty list, so that a wrong file is not mistaken for one without IDs.
bool NetworkDataController::ReadIDList(const std::string& bytes,
                                       std::vector<std::string>& list) const {
    auto file = NewTransferFile();
    if (!file) return false;
    const engine::StoreStatus status = file->LoadFromBytes(bytes);
    if (!status.ok()) {
        Log::Error("ID list file refused: " + status.message);
        return false;
    }
    auto ids = file->LoadStringList(kNetworkIDListKey);
    if (!ids) {
        Log::Error(std::string("Key does not exist! ") + kNetworkIDListKey);
        return false;
    }
    list = std::move(*ids);
    return true;
}

// Returns an empty string when no transfer file can be made; ObtainNetworkIDRoutine tests for that
// before it takes the lock.
std::string NetworkDataController::IDListBytes(const std::vector<std::string>& list) const {
    auto file = NewTransferFile();
    if (!file) return {};
    file->SaveStringList(kNetworkIDListKey, list);
    return file->SaveToBytes();
}

void NetworkDataController::ObtainNetworkID() {
    StartRoutine(ObtainNetworkIDRoutine());
}

// Each attempt locks the list, appends a new ID, unlocks, then downloads the list again to confirm
// the ID. A busy lock, a write conflict or an ID missing from the fresh list leads to another
// attempt; other errors end the routine with the error dialog.
engine::Routine NetworkDataController::ObtainNetworkIDRoutine() {
    lastOutcome = Outcome::Running;
    lastRegisteredID.clear();
    // An ID dates itself from the network clock; without it every ID would start with "*"
    // and two players could draw the same one.
    if (!NtpDateIsValid()) {
        Log::Error("No network ID issued: the network clock is not valid");
        OpenConnectionErrorMsgBox();
        co_return;
    }
    engine::ICloudFileClient* client = CreateES3CloudMain();
    if (!client || !NewTransferFile()) {
        Log::Error("No cloud file service configured");
        OpenConnectionErrorMsgBox();
        co_return;
    }
    // Stays up through all attempts, so the connecting dialog does not flicker between them. It is
    // cleared on success or by OpenConnectionErrorMsgBox.
    syncing_data_online = true;
    std::mt19937 backoff(std::random_device{}());
    for (int attempt = 1; attempt <= kMaxRegistrationAttempts; ++attempt) {
        if (attempt > 1) {
            // A random pause keeps competing devices from retrying in step. Its upper limit grows
            // with the attempt: 0.1 s at the second, 0.5 s from the tenth on.
            std::uniform_real_distribution<double> wait(0.0, std::min(0.05 * attempt, 0.5));
            co_await WaitSeconds(wait(backoff));
        }
        // The read, the append and the write happen under the list's lock: two registrations
        // never lose each other.
        auto lock = client->LockFile(networkIDListFileName, kRegistrationLockSeconds);
        while (!lock->done()) co_await NextFrame();
        if (lock->result().error == CloudError::Locked) continue;
        if (!lock->result().ok()) {
            Log::Error("ID list not locked: " + Describe(lock->result()));
            OpenConnectionErrorMsgBox();
            co_return;
        }
        const std::string token = lock->result().lockToken;
        std::string id;
        CloudError written = CloudError::None;
        // `id` and `written` are filled by reference; they live in this coroutine's frame, which
        // waits here until the inner routine has ended.
        co_await RegisterUnderLock(*client, token, id, written);
        // The unlock comes before `written` is examined, so that a failed registration also gives
        // the lock back.
        auto unlock = client->UnlockFile(networkIDListFileName, token);
        while (!unlock->done()) co_await NextFrame();
        if (written == CloudError::PreconditionFailed || written == CloudError::Locked) {
            Log::Info("ID list changed meanwhile; trying again");
            continue;
        }
        if (written != CloudError::None) {
            OpenConnectionErrorMsgBox();
            co_return;
        }
        // Only a fresh read that holds the ID makes it the player's.
        auto check = client->DownloadFile(networkIDListFileName);
        while (!check->done()) co_await NextFrame();
        std::vector<std::string> fresh;
        if (!check->result().ok() || !ReadIDList(check->result().body, fresh)) {
            Log::Error("ID list not read back: " + Describe(check->result()));
            OpenConnectionErrorMsgBox();
            co_return;
        }
        // The next attempt draws a new ID rather than writing this one again.
        if (std::find(fresh.begin(), fresh.end(), id) == fresh.end()) {
            Log::Info("Registered ID missing from the list; trying again");
            continue;
        }
        // The list, the last registered ID and the player's ID change together, only after the
        // confirmation; saving the settings at once keeps the ID for the next start.
        networkIDList = std::move(fresh);
        lastRegisteredID = id;
        if (gdc) {
            gdc->playerNetworkID = id;
            gdc->SaveSettings();
        }
        Log::Info("[NETWORK] Network ID registered: " + id);
        syncing_data_online = false;
        lastOutcome = Outcome::Done;
        co_return;
    }
    Log::Error("No network ID issued: the ID list stayed busy");
    OpenConnectionErrorMsgBox();
}

// Reads the list, draws an unused ID and writes the longer list back, all under the caller's lock
// token. The caller decides by `outcome`: None goes on to the confirmation, PreconditionFailed and
// Locked mean try again, and the rest stop the registration.
engine::Routine NetworkDataController::RegisterUnderLock(engine::ICloudFileClient& client,
                                                         std::string token, std::string& id,
                                                         CloudError& outcome) {
    outcome = CloudError::None;
    auto read = client.DownloadFile(networkIDListFileName);
    while (!read->done()) co_await NextFrame();
    std::vector<std::string> list;
    // A lock on a missing file leaves it missing (or, on some servers, empty).
    const bool missing = read->result().error == CloudError::NotFound ||
                         (read->result().ok() && read->result().body.empty());
    if (!read->result().ok() && !missing) {
        Log::Error("ID list not read: " + Describe(read->result()));
        outcome = read->result().error;
        co_return;
    }
    // A damaged list is never replaced by a shorter one: that would re-issue IDs.
    if (!missing && !ReadIDList(read->result().body, list)) {
        outcome = CloudError::Damaged;
        co_return;
    }
    id = CalculateNewNetworkID();
    // Up to 50 redraws after the first candidate, each compared with the whole list.
    for (int draw = 0; draw < 50 && std::find(list.begin(), list.end(), id) != list.end(); ++draw)
        id = CalculateNewNetworkID();
    if (std::find(list.begin(), list.end(), id) != list.end()) {
        Log::Error("No free network ID this second");
        // Reported as a conflict on purpose of the caller's retry rule: the ID carries the time,
        // so an attempt after a pause can find free ones.
        outcome = CloudError::PreconditionFailed;
        co_return;
    }
    // A missing file leaves `list` empty, so the first registration writes a list of one.
    list.push_back(id);
    // The lock is what keeps other writers out. An entity tag would not serve: a server may tag
    // a file changed within the last second weakly, and a weak tag never passes If-Match.
    auto write = client.UploadLocked(networkIDListFileName, IDListBytes(list), token, "",
                                     read->result().error == CloudError::NotFound);
    while (!write->done()) co_await NextFrame();
    if (!write->result().ok()) {
        Log::Error("ID list not written: " + Describe(write->result()));
        outcome = write->result().error;
    }
}

void NetworkDataController::DownloadNetworkIDList() {
    StartRoutine(DownloadNetworkIDListRoutine());
}

// Replaces the local list with the server's. A failed read leaves the local list as it was.
engine::Routine NetworkDataController::DownloadNetworkIDListRoutine() {
    lastOutcome = Outcome::Running;
    engine::ICloudFileClient* client = CreateES3CloudMain();
    if (!client) {
        OpenConnectionErrorMsgBox();
        co_return;
    }
    syncing_data_online = true;
    auto read = client->DownloadFile(networkIDListFileName);
    while (!read->done()) co_await NextFrame();
    std::vector<std::string> list;
    // No file on the server simply means that no ID has been issued, so this ends as a success
    // with an empty list.
    if (read->result().error == CloudError::NotFound) {
        networkIDList.clear();
    } else if (!read->result().ok() || !ReadIDList(read->result().body, list)) {
        Log::Error("ID list not read: " + Describe(read->result()));
        OpenConnectionErrorMsgBox();
        co_return;
    } else {
        networkIDList = std::move(list);
    }
    if (gdc) gdc->PlayNotificationSound();
    syncing_data_online = false;
    lastOutcome = Outcome::Done;
}

// True means only that the reset was started; whether it worked shows later in lastOutcome.
bool NetworkDataController::ResetIDListOnServer(bool confirmed) {
    if (!confirmed) {
        Log::Error("ID list not reset: it needs an explicit confirmation");
        return false;
    }
    StartRoutine(ResetIDListRoutine());
    return true;
}

engine::Routine NetworkDataController::ResetIDListRoutine() {
    lastOutcome = Outcome::Running;
    engine::ICloudFileClient* client = CreateES3CloudMain();
    if (!client) {
        OpenConnectionErrorMsgBox();
        co_return;
    }
    syncing_data_online = true;
    // The emptied list is also what gets uploaded below, so the server receives a valid file with
    // no IDs rather than no file.
    networkIDList.clear();
    auto write = client->UploadFile(networkIDListFileName, IDListBytes(networkIDList));
    while (!write->done()) co_await NextFrame();
    if (!write->result().ok()) {
        Log::Error("ID list not reset: " + Describe(write->result()));
        OpenConnectionErrorMsgBox();
        co_return;
    }
    if (gdc) gdc->PlayDeadSound();
    Log::Info("[NETWORK] ID list reset and created succesfully!");
    syncing_data_online = false;
    lastOutcome = Outcome::Done;
}

// ---------------------------------------------------------------------------------------------
// Upload and download

std::string NetworkDataController::SealSecret(const std::string& nid, const std::string& passcode) {
    // Upload and download must build exactly the same text, or nothing opens. Because the ID is
    // part of it, a file sealed for one ID does not open under another even with the same
    // passcode. A change to this form makes files already uploaded unreadable.
    return "talvenor-transfer\n" + nid + "\n" + passcode;
}

void NetworkDataController::UploadGameData() {
    if (busy()) {
        Log::Error("Upload not started: another network operation runs");
        return;
    }
    StartRoutine(UploadRoutine());
}

// Checks the ID, the saves and the services, packs the games into a memory file, seals it on a
// worker, and uploads the result under the file's lock. Nothing is sent before packing and sealing
// have succeeded.
engine::Routine NetworkDataController::UploadRoutine() {
    lastOutcome = Outcome::Running;
    if (!gdc || gdc->playerNetworkID.empty() || !NetworkID::IsWellFormed(gdc->playerNetworkID)) {
        Log::Error("Upload refused: no network ID");
        Refuse(Outcome::Refused, T::ErrorTitle(), T::NoIDForUploadMsg());
        co_return;
    }
    auto* store = runtime().Get<engine::IDeviceStore>();
    // Refused when there is no store, no matching file, or no saved game for gods 1 to kGodCount -
    // 1. The lambda runs on the spot and returns true when it finds none; value 0 is skipped here
    // and in the packing loop.
    if (!store || store->ListFiles("TQ_Data_*").empty() || [&] {
            for (int32_t v = 1; v < kGodCount; ++v)
                if (gdc->SavedDataExists(static_cast<GOD>(v))) return false;
            return true;
        }()) {
        Log::Error("Saved data file in ES3 format not found!");
        Refuse(Outcome::NoSaves, T::ErrorTitle(), T::NoSavesForUploadMsg());
        co_return;
    }
    engine::ICloudFileClient* client = CreateES3CloudPlayerData();
    auto* transfer = runtime().Get<engine::ITransferFile>();
    if (!client || !sealer || !transfer) {
        Log::Error("No cloud file service configured");
        OpenConnectionErrorMsgBox();
        co_return;
    }
    // Set only after the checks above, and cleared by hand on every exit below; a new early return
    // has to clear it too.
    uploading_ = true;
    if (creatingDataDialog) creatingDataDialog(true, true);
    co_await NextFixedStep();
    const std::string nid = gdc->playerNetworkID;
    auto* random = runtime().Get<engine::IRandom>();
    engine::SeededRandom fallback(std::random_device{}());
    // The range keeps the passcode at four digits without a leading zero, which the length check
    // in DownloadRoutine relies on.
    const int32_t passcode = (random ? *random : fallback).Range(1000, 9998);
    // The file is packed in memory one saved game a frame and sealed on a worker: a device
    // with every god saved never holds a frame for the store reads or the disk.
    auto file = transfer->NewEmpty();
    bool written = gdc->SaveSettingsES3(*file);
    for (int32_t v = 1; v < kGodCount; ++v) {
        if (!gdc->SavedDataExists(static_cast<GOD>(v))) continue;
        // The call stands left of && so that it runs even after an earlier failure; `written`
        // stays false once any step has failed.
        written = gdc->CopyStoredGameES3(*file, static_cast<GOD>(v)) && written;
        co_await NextFrame();
    }
    // The passcode also goes inside the sealed file, where DownloadRoutine compares it with the
    // typed one.
    written = file->SaveInt("passcode", passcode) && written;
    if (!written) {
        if (creatingDataDialog) creatingDataDialog(false, true);
        uploading_ = false;
        Log::Error("Saved data file in ES3 format not found!");
        Refuse(Outcome::StoreRefused, T::ErrorTitle(), T::StoreRefusedMsg());
        co_return;
    }
    // The key derivation takes a noticeable part of a second: never on the main thread.
    auto sealed = StartSeal(sealer, file->SaveToBytes(), SealSecret(nid, std::to_string(passcode)));
    while (!sealed->done()) co_await NextFrame();
    // Closed before the result is examined, so success and failure both leave no dialog behind.
    if (creatingDataDialog) creatingDataDialog(false, true);
    if (!sealed->value()) {
        uploading_ = false;
        Log::Error("Transfer file could not be sealed");
        OpenConnectionErrorMsgBox();
        co_return;
    }
    syncing_data_online = true;
    // Must come out as the name DownloadRoutine builds from the typed ID, or the other device will
    // not find the file.
    const std::string name = gdc->GetSaveDataES3FileName("");
    // Written under the file's lock: two devices uploading under one ID at the same moment do
    // not interleave, the second is told the upload failed.
    auto lock = client->LockFile(name, kRegistrationLockSeconds);
    while (!lock->done()) co_await NextFrame();
    if (!lock->result().ok()) {
        uploading_ = false;
        Log::Error("Upload failed: " + Describe(lock->result()));
        OpenConnectionErrorMsgBox();
        co_return;
    }
    auto put = client->UploadLocked(name, *sealed->value(), lock->result().lockToken, "", false);
    while (!put->done()) co_await NextFrame();
    // Unlocked before the upload's result is looked at, so a failed upload does not keep the file
    // locked.
    auto unlock = client->UnlockFile(name, lock->result().lockToken);
    while (!unlock->done()) co_await NextFrame();
    uploading_ = false;
    if (!put->result().ok()) {
        Log::Error("Upload failed: " + Describe(put->result()));
        OpenConnectionErrorMsgBox();
        co_return;
    }
    Log::Info("Uploaded " + name);
    gdc->PlayNotificationSound();
    // The passcode is handed to the player only here, once the file is on the server.
    if (openUploadComplete) openUploadComplete(NetworkID::DisplayForm(nid), passcode);
    syncing_data_online = false;
    lastOutcome = Outcome::Done;
}

// True means the routine was started, not that the data arrived: a badly formed ID or passcode
// also returns true and is then refused with a notice. The flag is raised before the routine
// starts, which clears it again when it ends.
bool NetworkDataController::DownloadGameData(const std::string& network_id,
                                             const std::string& passcode) {
    if (busy()) {
        // The running one keeps its outcome.
        Log::Error("Download not started: another network operation runs");
        return false;
    }
    downloading_ = true;
    StartRoutine(DownloadRoutine(network_id, passcode));
    return true;
}

// The strings are taken by value because the routine outlives the call, and the dialog passes a
// temporary. The stages run in a fixed order: form check, download, opening, passcode check,
// content check, and only then the unpack into the player's saves.
engine::Routine NetworkDataController::DownloadRoutine(std::string nid, std::string passcode) {
    lastOutcome = Outcome::Running;
    // Clears downloading_ on every co_return, and also when the coroutine's frame is destroyed
    // midway, so no exit has to remember it.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{downloading_};
    // Exactly four ASCII digits: "0421" passes this test, "42a1" and "421" do not.
    const bool passcodeForm =
        passcode.size() == 4 && passcode.find_first_not_of("0123456789") == std::string::npos;
    // The ID names a file and a URL: nothing but a well-formed ID goes further.
    if (!NetworkID::IsWellFormed(nid) || !passcodeForm) {
        Log::Error("Download refused: the network ID or the passcode is not well-formed");
        Refuse(Outcome::Refused, T::ErrorTitle(), T::BadIDMsg());
        co_return;
    }
    engine::ICloudFileClient* client = CreateES3CloudPlayerData();
    auto* transfer = runtime().Get<engine::ITransferFile>();
    if (!client || !sealer || !transfer || !gdc) {
        Log::Error("No cloud file service configured");
        Refuse(Outcome::ConnectionError, T::ErrorTitle(), T::DownloadErrorMsg());
        co_return;
    }
    const std::string name = "TQ_PlayerGameDataES3_" + nid + ".es3";
    Log::Info("Downloading " + name);
    syncing_data_online = true;
    auto get = client->DownloadFile(name);
    while (!get->done()) co_await NextFrame();
    // The network part is over whatever the result, so the flag drops before any refusal and the
    // connecting dialog does not cover the notice.
    syncing_data_online = false;
    if (!get->result().ok()) {
        Log::Error("Download failed: " + Describe(get->result()));
        Refuse(Outcome::ConnectionError, T::ErrorTitle(), T::DownloadErrorMsg());
        co_return;
    }

    // Opened on a worker for the same reason as the sealing: deriving the key is slow.
    auto opened = StartOpen(sealer, get->result().body, SealSecret(nid, passcode));
    while (!opened->done()) co_await NextFrame();
    // A reference into the result held by `opened`, which therefore has to stay in scope.
    const engine::StoreStatus& sealStatus = opened->value().status;
    if (!sealStatus.ok()) {
        Log::Error("Download not opened: " + sealStatus.message);
        if (sealStatus.code == engine::StoreStatusCode::NewerVersion) {
            Refuse(Outcome::NewerVersion, T::ErrorTitle(), T::NewerVersionMsg());
        } else if (sealStatus.code == engine::StoreStatusCode::Damaged) {
            // A wrong passcode and altered bytes arrive here as the same status, so the text joins
            // both explanations.
            Refuse(Outcome::WrongPasscode, T::ErrorTitle(),
                   {T::PasscodeMsg().jpn + T::PasscodeOrDamagedNote().jpn,
                    T::PasscodeMsg().eng + T::PasscodeOrDamagedNote().eng});
        } else {
            Refuse(Outcome::Damaged, T::ErrorTitle(), T::DamagedMsg());
        }
        co_return;
    }
    // A file of its own, so the player's working copy stays as it is until the unpack.
    auto file = transfer->NewEmpty();
    // The seal has already opened at this point, so a failure here is reported as damage or a
    // newer format, never as a wrong passcode.
    const engine::StoreStatus loaded = file->LoadFromBytes(opened->value().plain);
    if (!loaded.ok()) {
        Log::Error("Download refused: " + loaded.message);
        if (loaded.code == engine::StoreStatusCode::NewerVersion)
            Refuse(Outcome::NewerVersion, T::ErrorTitle(), T::NewerVersionMsg());
        else
            Refuse(Outcome::Damaged, T::ErrorTitle(), T::DamagedMsg());
        co_return;
    }
    // Compared as text, so the stored 4821 matches only "4821". A file without a stored passcode
    // is refused in the same way.
    const auto stored = file->LoadInt("passcode");
    if (!stored || std::to_string(*stored) != passcode) {
        Log::Error("Passcode does not match");
        Refuse(Outcome::WrongPasscode, T::ErrorTitle(), T::PasscodeMsg());
        co_return;
    }
    std::string error;
    // The content is checked before the unpack, so a refused download never reaches
    // LoadGameDataES3.
    if (!gdc->CheckGameDataES3(*file, error)) {
        Log::Error("Download refused: " + error);
        // The reason is recognised by words in the error text, so these phrases must stay in step
        // with what CheckGameDataES3 writes; unmatched wording is reported as damage.
        if (error.find("newer version") != std::string::npos)
            Refuse(Outcome::NewerVersion, T::ErrorTitle(), T::NewerVersionMsg());
        else if (error.find("no saved game") != std::string::npos)
            Refuse(Outcome::NoSaves, T::ErrorTitle(), T::NoSavesInDownloadMsg());
        else
            Refuse(Outcome::Damaged, T::ErrorTitle(), T::DamagedMsg());
        co_return;
    }
    co_await NextFixedStep();
    if (creatingDataDialog) creatingDataDialog(true, false);
    // The unpack below runs in one go on the main thread; the pause gives the dialog time to
    // appear first.
    co_await WaitSeconds(0.1);
    co_await NextFixedStep();
    const bool unpacked = gdc->LoadGameDataES3(*file, nid, error);
    if (creatingDataDialog) creatingDataDialog(false, false);
    if (!unpacked) {
        Refuse(Outcome::StoreRefused, T::ErrorTitle(), T::StoreRefusedMsg());
        co_return;
    }
    gdc->PlayNotificationSound();
    // Set before the notice and the callback, so both find the finished outcome. downloading_ is
    // still true while they run.
    lastOutcome = Outcome::Done;
    Notice(T::TransferredTitle(), T::TransferredMsg());
    if (afterDownload) afterDownload();
}

// ---------------------------------------------------------------------------------------------
// Network clock and orb

bool NetworkDataController::NtpDateIsValid() const {
    // Both limits are exclusive, so 2011 to 2049 pass. An unset clock reads year 1 and fails,
    // which makes this the test for "no answer yet" as well.
    const int year = NetworkNow().year;
    return year > 2010 && year < 2050;
}

engine::LocalDateTime NetworkDataController::NetworkNow() const {
    // The app time comes from the runtime, which is asked only when there is a scene.
    return ntpDate.Date(scene() ? Realtime() : 0);
}

// Grants one orb when the local calendar day is later than the day of the last one. An orb taken
// at 23:55 on 10 March allows the next at 00:05 on 11 March, ten minutes later.
bool NetworkDataController::CheckAndObtainTodaysOrb() {
    if (!NtpDateIsValid()) {
        Log::Info("NTP Data not valid");
        return false;
    }
    const engine::LocalDateTime now = NetworkNow();
    // Only a later day grants: a clock moved back, or a change of time zone that turns the
    // calendar back, grants nothing.
    if (!gdc || DayOf(now) <= DayOf(gdc->dateTimeLastOrbObtained)) {
        Log::Info("Orb has already been obtained today.");
        return false;
    }
    // The day and the orb are changed together and saved at once, so a restart on the same day
    // finds the date and grants nothing more.
    gdc->dateTimeLastOrbObtained = now;
    gdc->AddOrbAmount(1);
    gdc->SaveSettings();
    Notice(T::OrbTitle(), T::OrbMsg());
    gdc->PlayNotificationSound();
    return true;
}

}  // namespace talvenor::game
