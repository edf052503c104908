// Frame times while the network works: a registration, an upload and a download of every save
// through a real Apache WebDAV server, with the real seal (Argon2id at the game's cost), played in
// the real playable main scene on the SQLite device store. Every frame is timed; the figures
// say whether the network ever holds a frame.
//
// Goal: no frame over one frame at 60 Hz (16.7 ms) because of the network: the requests run on
// the client's worker, the key derivation on a worker of its own, and the routines only poll.
//
// How to run (Release figures only mean something):
//   cmake -S . -B build/netbench-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/netbench-rel --target bench_network_frames
//   build/netbench-rel/bench/bench_network_frames [--rounds N]
// It starts its own Apache on 127.0.0.1 (apache2, as the tests do) and exits with 1 when a
// transfer fails; the times are for reading, since a busy machine can slow any frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/flow/NewGameSetup.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/network/NetworkDataController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "platform/cloud/SealedBox.h"
#include "platform/cloud/WebDavCloudClient.h"
#include "platform/store/SqliteDeviceStore.h"
#include "platform/store/TransferFile.h"
#include "tests/harness/Harness.h"
#include "tests/harness/ScratchDir.h"
#include "tests/network/TestServers.h"

namespace {

namespace tg = talvenor::game;
namespace te = talvenor::engine;
namespace tp = talvenor::platform;
using Clock = std::chrono::steady_clock;
using Outcome = tg::NetworkDataController::Outcome;

class Service final : public te::ICloudService {
  public:
    te::ICloudFileClient* main = nullptr;
    te::ICloudFileClient* player = nullptr;
    te::ICloudFileClient* Main() override { return main; }
    te::ICloudFileClient* PlayerData() override { return player; }
};

struct Figures {
    std::vector<double> frames;
    void Print(const char* what) const {
        std::vector<double> s = frames;
        std::sort(s.begin(), s.end());
        double sum = 0;
        for (double f : s) sum += f;
        const double p99 = s.empty() ? 0 : s[std::min(s.size() - 1, s.size() * 99 / 100)];
        std::printf(
            "%-9s frames %5zu  mean %6.3f ms  p99 %6.3f ms  max %6.3f ms  over 16.7 ms: %zu\n",
            what, s.size(), s.empty() ? 0 : sum / static_cast<double>(s.size()), p99,
            s.empty() ? 0 : s.back(),
            static_cast<size_t>(
                std::count_if(s.begin(), s.end(), [](double f) { return f > 1000.0 / 60; })));
    }
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));

    network_tests::ApacheDav server;
    if (!server.ready()) {
        std::fprintf(stderr, "Apache did not start:\n%s\n", server.ErrorLog().c_str());
        return 1;
    }
    auto endpoint = [&](const std::string& folder) {
        tp::WebDavEndpoint e;
        e.url = server.Url(folder);
        e.user = network_tests::ApacheDav::kUser;
        e.key = network_tests::ApacheDav::kKey;
        return e;
    };
    tp::WebDavCloudClient mainClient(endpoint("main")), playerClient(endpoint("player"));
    Service service;
    service.main = &mainClient;
    service.player = &playerClient;
    tp::SealedBox sealer;  // the game's own cost
    tp::TransferFile transfer;
    talvenor::testing::ScratchDir dir;
    te::StoreStatus status;
    auto store = tp::SqliteDeviceStore::Open(dir.path() / "store.db", status);
    if (!store) return 1;

    talvenor::testing::Harness h;
    h.runtime.Provide<te::IDeviceStore>(store.get());
    h.runtime.Provide<te::ITransferFile>(&transfer);
    h.runtime.Provide<te::ICloudService>(&service);
    h.runtime.Provide<te::ISealedBox>(&sealer);
    static const tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    tg::PlayableSceneParts parts;
    h.runtime.RegisterScene(
        "Main", [&](te::Scene& s) { parts = tg::BuildPlayableMainScene(s, content, false); });
    h.runtime.LoadScene("Main");
    h.Frames(1);
    tg::GameDataController* gdc = parts.world.gdc;
    gdc->transferFolder = dir.path();
    tg::NetworkDataController* ndc = parts.network.ndc;
    tg::NewGameSetup setup(*gdc, h.random);
    if (!setup.StartQuickNewGame(tg::GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL)) return 1;
    parts.msc->SwitchToMainMode();
    h.Seconds(1);
    ndc->ntpDate.SetForTest(static_cast<double>(std::time(nullptr)),
                            h.runtime.time().realtimeSinceStartup);
    gdc->SaveGameData();

    // Frames at a real pace while a routine runs; each one timed.
    auto play = [&](Figures& fig) {
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < until) {
            const auto t0 = Clock::now();
            h.Frames(1);
            fig.frames.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (ndc->lastOutcome != Outcome::Running) return ndc->lastOutcome == Outcome::Done;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return false;
    };
    Figures reg, up, down;
    ndc->ObtainNetworkID();
    if (!play(reg)) return std::fprintf(stderr, "registration failed\n"), 1;
    int32_t passcode = -1;
    ndc->openUploadComplete = [&](const std::string&, int32_t p) { passcode = p; };
    ndc->resumeDownloadedGame = [] {};
    for (int r = 0; r < rounds; ++r) {
        ndc->UploadGameData();
        if (!play(up)) return std::fprintf(stderr, "upload failed\n"), 1;
        if (!ndc->DownloadGameData(gdc->playerNetworkID, std::to_string(passcode)) || !play(down))
            return std::fprintf(stderr, "download failed\n"), 1;
    }
    std::printf("network frames, %d rounds (Argon2id 2 passes, 64 MiB; Apache on 127.0.0.1)\n",
                rounds);
    reg.Print("register");
    up.Print("upload");
    down.Print("download");
    return 0;
}
