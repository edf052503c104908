#pragma once
#include <gtest/gtest.h>

#include <sodium.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "game/network/NetworkDataController.h"
#include "platform/cloud/LocalFolderCloudClient.h"
#include "platform/cloud/SealedBox.h"
#include "tests/persistence/PersistenceWorld.h"

namespace network_tests {

using namespace persistence;
using Outcome = tg::NetworkDataController::Outcome;

// A cloud service of two given clients.
class TwoClients final : public te::ICloudService {
  public:
    te::ICloudFileClient* main = nullptr;
    te::ICloudFileClient* player = nullptr;
    te::ICloudFileClient* Main() override { return main; }
    te::ICloudFileClient* PlayerData() override { return player; }
};

// A main scene with a network controller, its cloud a folder unless a test gives another.
class NetworkTest : public PersistenceTest {
  protected:
    Scratch cloudDir;
    tp::LocalFolderCloudClient local{cloudDir.path()};
    TwoClients service;
    // The cheapest sealing cost keeps the suite fast; the format is the same.
    tp::SealedBox sealer{1, tp::SealedBox::kMinMemKiB};
    tg::NetworkDataController* ndc = nullptr;
    std::vector<std::string> notices;
    int32_t shownPasscode = -1;
    std::string shownID;
    int afterDownloadCalls = 0;

    void SetUp() override {
        service.main = service.player = &local;
        PersistenceTest::SetUp();
        AddNetwork();
    }

    // A device store a test switched to dies with the test; the scene ends on the first one.
    void TearDown() override { h.runtime.Provide<te::IDeviceStore>(store.get()); }

    void AddNetwork() {
        te::Scene& scene = *h.runtime.activeScene();
        ndc = scene.AddBehaviour<tg::NetworkDataController>(scene.CreateNode("NetworkData"));
        ndc->gdc = gdc;
        ndc->cloud = &service;
        ndc->sealer = &sealer;
        ndc->settingsGiven = true;  // no time server: tests set the clock themselves
        ndc->openNotice = [this](const tg::TextPair&, const tg::TextPair& msg) {
            notices.push_back(msg.eng);
        };
        ndc->openUploadComplete = [this](const std::string& id, int32_t passcode) {
            shownID = id;
            shownPasscode = passcode;
        };
        ndc->afterDownload = [this] { ++afterDownloadCalls; };
        h.Frames(1);
        // 2026-12-25 10:00:00 UTC
        ndc->ntpDate.SetForTest(1798192800.0, h.runtime.time().realtimeSinceStartup);
    }

    // Frames until the running routine has ended, real time passing for the servers.
    void RunToEnd(double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        h.Frames(1);
        while (ndc->lastOutcome == Outcome::Running && std::chrono::steady_clock::now() < until) {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(ndc->lastOutcome, Outcome::Running) << "routine did not end";
    }

    // A fresh device: another store, same cloud.
    std::unique_ptr<tp::SqliteDeviceStore> SwitchToNewDevice(const std::string& name) {
        auto other = OpenStore(dir.path() / name);
        h.runtime.Provide<te::IDeviceStore>(other.get());
        Reopen();
        AddNetwork();
        return other;
    }

    // SHA-256 over every stored value (file, tag, type and bytes, in key order), read from the
    // database itself on a connection of its own.
    static std::string Sha256OfStore(const std::filesystem::path& db) {
        sqlite3* c = nullptr;
        EXPECT_EQ(sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c, "SELECT file, tag, type, data FROM stored_value ORDER BY file, tag",
                           -1, &st, nullptr);
        crypto_hash_sha256_state h;
        crypto_hash_sha256_init(&h);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int col = 0; col < 4; ++col) {
                const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
                const int n = sqlite3_column_bytes(st, col);
                const unsigned char len[4] = {
                    static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                    static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
                crypto_hash_sha256_update(&h, len, 4);
                if (n) crypto_hash_sha256_update(&h, p, static_cast<unsigned long long>(n));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_close(c);
        unsigned char out[crypto_hash_sha256_BYTES];
        crypto_hash_sha256_final(&h, out);
        char hex[sizeof out * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, out, sizeof out);
        return std::to_string(rows) + ":" + hex;
    }
};

}  // namespace network_tests
