// Server tools for the cloud file service: the issued network IDs, the uploaded files, the
// maintenance time-stamp, pruning of old uploads, the reset of the ID list and the wipe of a
// device's own saves. Endpoints and credentials come from the network configuration file.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/services/ICloudFileClient.h"
#include "game/network/NTPDate.h"
#include "game/network/NetworkID.h"
#include "game/network/ServerMaintenance.h"
#include "platform/cloud/NetworkConfig.h"
#include "platform/net/PosixUdpSocket.h"
#include "platform/store/SqliteDeviceStore.h"
#include "platform/store/TransferFile.h"

namespace fs = std::filesystem;
using talvenor::engine::CloudResult;
using talvenor::engine::ICloudFileClient;
using talvenor::engine::Log;
using talvenor::game::NetworkID;
using talvenor::game::NTPDate;
using talvenor::game::ServerMaintenance;
namespace tp = talvenor::platform;

namespace {

// The ids tool downloads this name and reset-ids uploads to it, so both must use this one
// constant.
constexpr const char* kIdListFile = "TQ_SrvData_NetworkIDList.tq";

// Blocks the calling thread and looks every 2 ms whether the operation is done. There is no time
// limit here, so the operation itself has to finish, with or without success. Taking the shared
// pointer by value keeps the operation alive during the wait, and the result is returned by value
// so that it outlives the operation.
CloudResult Wait(std::shared_ptr<talvenor::engine::CloudOperation> op) {
    while (!op->done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return op->result();
}

// Returns the exit code 1, so a caller can report the problem and leave main in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "talvenor-admin: %s\n", message.c_str());
    return 1;
}

// The network clock, asked once; empty when no configured server gave a valid answer.
std::optional<double> NetworkUtcNow(const tp::NetworkConfig& config) {
    // Declared before the clock that is given its address, so it is destroyed after the clock.
    tp::PosixUdpNetwork udp;
    NTPDate clock;
    clock.SyncDate(&udp, config.settings);
    while (clock.threadRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Polled only once the thread has ended, and before the time is read in the next step.
    clock.Poll(0);
    auto utc = clock.UtcSeconds(0);
    if (!utc) return std::nullopt;
    // Plausibility check on the answer: 2011 to 2049 pass, 2010 and 2050 do not. Prune measures
    // file ages against this time, so a wildly wrong year must count as no time at all.
    const int year = NTPDate::UtcTimeOf(*utc).year;
    if (year <= 2010 || year >= 2050) return std::nullopt;
    return utc;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Talvenor server tools"};
    // Exactly one subcommand must be given, which is why the parsed() branches below can be tested
    // one after another.
    app.require_subcommand(1);
    // Must hold its default before the option is added, because capture_default_str records the
    // value of that moment for the help text.
    std::string configPath = tp::NetworkConfig::DefaultPath().string();
    app.add_option("--config", configPath, "network configuration file")->capture_default_str();
    bool verbose = false;
    app.add_flag("--verbose", verbose, "echo log lines to stderr");

    auto* ids = app.add_subcommand("ids", "list the issued network IDs with their issue times");
    auto* files = app.add_subcommand("files", "list the uploaded files as name@timestamp (UTC)");
    auto* stamp =
        app.add_subcommand("timestamp", "upload a time-stamp file dated by the network clock");
    auto* prune = app.add_subcommand("prune", "delete uploaded games older than a minimum age");
    // The -1 never reaches the pruning plan: the option is required with prune and must lie
    // between 1 and 100000.
    int minAgeDays = -1;
    prune->add_option("--min-age-days", minAgeDays, "whole days since the upload, by network time")
        ->required()
        ->check(CLI::Range(1, 100000));
    bool dryRun = false;
    prune->add_flag("--dry-run", dryRun, "only say what would be deleted");
    auto* reset = app.add_subcommand("reset-ids", "empty the network-ID list on the server");
    // Not marked as required, so leaving it out passes parsing and is refused in the reset branch
    // with a message naming the flag.
    bool confirmReset = false;
    reset->add_flag("--yes-reissue-ids", confirmReset,
                    "confirm: issued IDs may be issued again and overwrite old players' files");
    auto* wipe = app.add_subcommand("wipe-device", "delete every game file of one device's store");
    std::string dataDir;
    wipe->add_option("--data-dir", dataDir, "the device's data folder")->required();
    bool confirmWipe = false;
    wipe->add_flag("--yes-delete-saves", confirmWipe, "confirm: every saved game is deleted");
    // Returns from main by itself on a parse error and also after --help, so the code below runs
    // only with accepted arguments.
    CLI11_PARSE(app, argc, argv);
    Log::SetEcho(verbose);

    // Handled before the network configuration is loaded, so wiping a local store needs neither
    // that file nor any endpoint.
    if (wipe->parsed()) {
        if (!confirmWipe) return Fail("wipe-device needs --yes-delete-saves");
        talvenor::engine::StoreStatus status;
        auto store = tp::SqliteDeviceStore::Open(fs::path(dataDir) / "store.db", status);
        if (!store) return Fail("cannot open the store: " + status.message);
        int failed = 0;
        // Only names matching the pattern are deleted; other entries stay in the store. A failed
        // deletion is counted and the loop goes on, so one stubborn file does not keep the rest.
        for (const std::string& name : store->ListFiles("TQ_*")) {
            std::printf("Deleting: %s\n", name.c_str());
            if (!store->DeleteFile(name)) ++failed;
        }
        return failed ? Fail(fmt::format("{} files could not be deleted", failed)) : 0;
    }

    std::string error;
    auto config = tp::NetworkConfig::Load(configPath, error);
    if (!config) return Fail(error);
    // Stays in scope until main returns, as the raw client pointers taken from it are used to the
    // end. Either pointer can be null when its endpoint is not configured, so each is checked
    // before use.
    tp::CloudService cloud(*config);
    ICloudFileClient* mainClient = cloud.Main();
    ICloudFileClient* playerClient = cloud.PlayerData();

    if (ids->parsed()) {
        if (!mainClient) return Fail("no main endpoint configured");
        const CloudResult r = Wait(mainClient->DownloadFile(kIdListFile));
        // Tested before the general failure check: a list that does not exist yet means no IDs,
        // which is a normal result with exit code 0.
        if (r.error == talvenor::engine::CloudError::NotFound) {
            std::printf("0 network IDs\n");
            return 0;
        }
        if (!r.ok()) return Fail("ID list not read: " + r.message);
        tp::TransferFile list;
        const auto status = list.LoadFromBytes(r.body);
        if (!status.ok()) return Fail("ID list refused: " + status.message);
        const auto issued =
            list.LoadStringList("NetworkIDList").value_or(std::vector<std::string>{});
        for (const std::string& id : issued)
            std::printf("%s %s\n", id.c_str(), NetworkID::GetTimeString(id).c_str());
        std::printf("%zu network IDs\n", issued.size());
        return 0;
    }

    if (!playerClient) return Fail("no player-data endpoint configured");
    if (files->parsed()) {
        const CloudResult r = Wait(playerClient->DownloadFilenames());
        if (!r.ok()) return Fail("file list not read: " + r.message);
        for (const auto& e : r.entries)
            std::printf("%s\n", ServerMaintenance::FileListLine(e).c_str());
        return 0;
    }

    if (reset->parsed()) {
        if (!confirmReset) return Fail("reset-ids needs --yes-reissue-ids");
        if (!mainClient) return Fail("no main endpoint configured");
        tp::TransferFile list;
        // The key must match the one the ids tool reads. An empty list is uploaded in place of the
        // old one; the file itself is not deleted.
        list.SaveStringList("NetworkIDList", {});
        const CloudResult r = Wait(mainClient->UploadFile(kIdListFile, list.SaveToBytes()));
        if (!r.ok()) return Fail("ID list not reset: " + r.message);
        std::printf("[NETWORK] ID list reset and created succesfully!\n");
        return 0;
    }

    // Both remaining tools date what they do by the network clock, never by this machine's.
    const auto now = NetworkUtcNow(*config);
    // Leaves before anything is uploaded or deleted when the time is unknown.
    if (!now) return Fail("no valid network time from the configured time servers");

    if (stamp->parsed()) {
        // The file's name and its stored date both come from this one value, so they cannot
        // disagree.
        const auto local = NTPDate::LocalTimeOf(*now);
        const std::string name = ServerMaintenance::TimeStampFileName(local);
        tp::TransferFile file;
        file.SaveDateTime("timestamp", local);
        const CloudResult r = Wait(playerClient->UploadFile(name, file.SaveToBytes()));
        if (!r.ok()) return Fail("time stamp not uploaded: " + r.message);
        std::printf("%s\n", name.c_str());
        return 0;
    }

    if (prune->parsed()) {
        const CloudResult list = Wait(playerClient->DownloadFilenames());
        if (!list.ok()) return Fail("file list not read: " + list.message);
        int failed = 0;
        for (const auto& step : ServerMaintenance::PlanPrune(list.entries, *now, minAgeDays)) {
            std::printf("%s\n", step.logLine.c_str());
            // The log line is already printed here, for kept files too. A dry run therefore
            // follows the same plan and prints the same lines, and stops just short of the
            // deletion.
            if (!step.remove || dryRun) continue;
            // A failed deletion is reported and the file left as it is.
            const CloudResult r = Wait(playerClient->DeleteFile(step.name));
            if (!r.ok()) {
                std::fprintf(stderr, "[ERROR] Not deleted: %s: %s\n", step.name.c_str(),
                             r.message.c_str());
                ++failed;
            }
        }
        // One failed deletion is enough for exit code 1, even though the other files may be gone.
        return failed ? 1 : 0;
    }
    return 0;
}
