// Kills the simulator at random moments while it plays and saves through the real store, the
// way a phone ends the game, and checks the store after every kill: SQLite's integrity check,
// that the game resumes from it, how long the resume takes and how long the log has grown.
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/flow/WorldBuilder.h"
#include "game/gods/GodData.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "platform/store/SqliteDeviceStore.h"

using namespace talvenor;
namespace fs = std::filesystem;

namespace {

// Runs rounds of start, kill and check against one store folder. main fills the options, empties
// the folder and loads the content once; each round then forks the simulator, kills it, runs
// IntegrityCheck and lastly ResumeOnce, which does its work in a second forked child and reports
// through a pipe. The store is not reset between rounds, so each round starts from what the
// earlier ones left. Counters and maxima gathered over the rounds decide the exit code.
struct Options {
    std::string sim;
    std::string dir;
    std::string god = "HAN";
    std::string content = TALVENOR_CONTENT_DIR;
    int kills = 20;
    uint64_t seed = 1;
    int minDelayMs = 20;
    int maxDelayMs = 1500;
    double maxLogMegabytes = 64;
};

// A file that is missing or cannot be measured counts as 0 instead of throwing, since the log need
// not exist when main asks for its size.
uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// SQLite's own check, through a connection that leaves the log as it found it (no checkpoint
// when it closes), so the next run meets the store exactly as the killed one left it.
std::string IntegrityCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    // Without the create flag, a missing file is reported as an error rather than becoming a new,
    // empty store.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed. The message belongs to that connection, so it is copied first.
        std::string error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return error;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string answer;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
        // A sound store gives the single row "ok", which main compares exactly. Otherwise the rows
        // describe problems and are joined into one line.
        while (sqlite3_step(s) == SQLITE_ROW) {
            if (!answer.empty()) answer += "; ";
            const unsigned char* t = sqlite3_column_text(s, 0);
            answer += t ? reinterpret_cast<const char*>(t) : "";
        }
    }
    // No rows means the check itself could not run, so the error text stands in for the answer. It
    // must be read before the connection is closed.
    if (answer.empty()) answer = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return answer;
}

// What the child reports to the parent. A store that opens but holds no saved game leaves hadGame
// and resumed false with no problem, and main accepts that.
struct Resume {
    bool opened = false;
    bool hadGame = false;
    bool resumed = false;
    double seconds = 0;
    std::string problem;
};

// Starts the game on the store as a relaunched game would and resumes the last saved game. It
// runs in a child that ends without closing anything, as the game is ended: a clean close would
// empty the log and hide what the kills leave behind.
Resume ResumeOnce(const fs::path& store, const game::GameContent& content, game::GOD god) {
    // The child shares no memory with the parent after the fork, so its result comes back as one
    // line of text: three 0/1 flags, the seconds, then the problem.
    int fds[2];
    if (pipe(fds) != 0) return {false, false, false, 0, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const auto t0 = std::chrono::steady_clock::now();
        engine::StoreStatus status;
        // release() gives up ownership on purpose: no destructor will close the store when the
        // child ends.
        auto* opened = platform::SqliteDeviceStore::Open(store, status).release();
        std::string answer;
        if (!opened) {
            answer = "0 0 0 0 " + status.message;
        } else {
            auto* runtime = new engine::Runtime;
            auto* random = new engine::SeededRandom(1);
            runtime->Provide<engine::IRandom>(random);
            runtime->Provide<engine::IDeviceStore>(opened);
            game::WorldParts world;
            runtime->RegisterScene(
                "main", [&](engine::Scene& scene) { world = game::BuildWorld(scene, content); });
            runtime->LoadScene("main");
            runtime->Frame(1.0f / 60, 1.0 / 60);  // the controller reads the settings as it starts
            game::GameDataController* gdc = world.gdc;
            const bool hadGame =
                opened->FileExists(game::GameDataController::GetSavedDataFileName(god));
            bool resumed = false;
            std::string problem;
            if (hadGame) {
                // The order of the conditions matters: the data is looked at only after recovery
                // succeeded, and the pointer is checked before it is followed. Resuming some other
                // god's game counts as a failure.
                resumed = gdc->RecoverLastGameData() && gdc->playerGod == god &&
                          gdc->playerGodData != nullptr && gdc->playerGodData->god == god;
                if (!resumed)
                    problem = fmt::format("the saved game of {} did not resume", game::ToName(god));
            }
            // The time covers opening the store, building the world, the first frame and the
            // recovery.
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            answer =
                fmt::format("1 {} {} {} {}", hadGame ? 1 : 0, resumed ? 1 : 0, seconds, problem);
        }
        if (write(fds[1], answer.data(), answer.size()) < 0) _exit(3);
        // _exit skips exit handlers and static destructors, which a normal return would run, and
        // keeps the child from going on into the parent's loop.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the read loop would never see the end of
    // the data.
    close(fds[1]);
    std::string answer;
    char buffer[1024];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, n);
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading to the end, so a child with a long answer cannot block on a full
    // pipe while the parent waits for it.
    waitpid(pid, &status, 0);
    Resume r;
    int opened = 0, hadGame = 0, resumed = 0, used = 0;
    // %n is not counted in the result, so 4 means that all the values were read. It stores where
    // the problem text starts: 8 for "0 0 0 0 cannot open". A child that died early leaves an
    // empty answer and falls in here.
    if (std::sscanf(answer.c_str(), "%d %d %d %lf %n", &opened, &hadGame, &resumed, &r.seconds,
                    &used) < 4) {
        r.problem = fmt::format("the resuming process gave no answer (status {})", status);
        return r;
    }
    r.opened = opened == 1;
    r.hadGame = hadGame == 1;
    r.resumed = resumed == 1;
    r.problem = answer.substr(static_cast<size_t>(used));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"talvenor-soak: kill the simulator while it saves and check the store each time"};
    app.add_option("--sim", o.sim, "the talvenor-sim program")->required();
    app.add_option("--dir", o.dir, "data folder of the store (made empty first)")->required();
    app.add_option("--kills", o.kills, "how many times to kill")->check(CLI::Range(1, 1000000));
    app.add_option("--seed", o.seed, "seed of the kill moments and of the simulated worlds");
    app.add_option("--god", o.god, "the player's god the simulator plays and saves");
    app.add_option("--content", o.content, "content folder");
    app.add_option("--min-delay-ms", o.minDelayMs, "earliest kill after a start");
    app.add_option("--max-delay-ms", o.maxDelayMs, "latest kill after a start");
    app.add_option("--max-log-mb", o.maxLogMegabytes, "largest log accepted");
    CLI11_PARSE(app, argc, argv);
    // The random distribution below requires min <= max, and a negative delay makes no sense.
    if (o.minDelayMs < 0 || o.maxDelayMs < o.minDelayMs) {
        std::fprintf(stderr, "talvenor-soak: the delays must satisfy 0 <= min <= max\n");
        return 2;
    }
    const auto god = game::GodFromName(o.god);
    if (!god || *god == game::GOD::NONE) {
        std::fprintf(stderr, "talvenor-soak: no god is called '%s'\n", o.god.c_str());
        return 2;
    }
    game::GameContent content;
    try {
        content = game::LoadGameContent(o.content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvenor-soak: %s\n", e.what());
        return 2;
    }
    engine::Log::SetEcho(false);

    const fs::path dir = o.dir;
    std::error_code ec;
    // Deletes the folder with everything in it, so --dir must not name a folder whose contents are
    // still needed.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    // The simulator gets only the folder, so its store must have this same name for the checks to
    // find it.
    const fs::path store = dir / "store.db";

    // One generator serves all rounds, so the same seed and limits give the same series of delays.
    std::mt19937_64 rng(o.seed);
    std::uniform_int_distribution<int> delay(o.minDelayMs, o.maxDelayMs);
    int corrupt = 0, unloadable = 0, endedAlone = 0, withGame = 0;
    uintmax_t largestLog = 0;
    double slowestResume = 0;
    // The counter hides the system call of the same name, which is why the call below is written
    // ::kill.
    for (int kill = 0; kill < o.kills; ++kill) {
        // Each round plays a different world: with seed 1 the rounds use 1, 2, 3 and so on.
        const std::string seed = std::to_string(o.seed + static_cast<uint64_t>(kill));
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execl(o.sim.c_str(), o.sim.c_str(), "--data-dir", dir.c_str(), "--autoplay-player",
                  o.god.c_str(), "--seed", seed.c_str(), "--minutes", "1000000", "--until-end",
                  nullptr);
            // Reached only if execl fails. The parent then finds an exit instead of a kill and
            // counts the round as ended alone.
            _exit(127);
        }
        // The delay runs from the fork, so it includes the simulator's start-up time.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Only death by SIGKILL is expected. If the simulator ended earlier, its own status is
        // kept until waitpid, so it shows up here.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ++endedAlone;
            std::fprintf(stderr, "kill %d: the simulator ended by itself (status %d)\n", kill,
                         status);
        }

        // Measured before anything else opens the store, and again after the resume, because both
        // can leave the log at a different size.
        largestLog = std::max(largestLog, SizeOf(store.string() + "-wal"));
        // An early kill can come before the store file exists, and then there is nothing to check.
        if (fs::exists(store)) {
            const std::string check = IntegrityCheck(store);
            if (check != "ok") {
                ++corrupt;
                std::fprintf(stderr, "kill %d: integrity check: %s\n", kill, check.c_str());
            }
        }
        const Resume r = ResumeOnce(store, content, *god);
        if (!r.opened || (r.hadGame && !r.resumed)) {
            ++unloadable;
            std::fprintf(stderr, "kill %d: %s\n", kill, r.problem.c_str());
        }
        if (r.hadGame) ++withGame;
        // Reported at the end but not part of the verdict.
        slowestResume = std::max(slowestResume, r.seconds);
        largestLog = std::max(largestLog, SizeOf(store.string() + "-wal"));
    }
    const double largestLogMb = static_cast<double>(largestLog) / (1024.0 * 1024.0);
    std::printf(
        "kills %d corrupt %d unloadable %d ended-alone %d resumed-a-game %d largest-log %.2f MB "
        "(%ju bytes) slowest-resume %.3f s store %.2f MB\n",
        o.kills, corrupt, unloadable, endedAlone, withGame, largestLogMb, largestLog, slowestResume,
        static_cast<double>(SizeOf(store)) / (1024.0 * 1024.0));
    // withGame > 0 keeps a run from passing when every kill came before the first save. The log
    // limit is inclusive: 67108864 bytes are exactly 64 MB and pass the default.
    const bool ok = corrupt == 0 && unloadable == 0 && endedAlone == 0 && withGame > 0 &&
                    largestLogMb <= o.maxLogMegabytes;
    if (!ok) std::fprintf(stderr, "talvenor-soak: FAILED\n");
    return ok ? 0 : 1;
}
