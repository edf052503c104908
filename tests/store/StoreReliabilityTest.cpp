// The store against what the world does to it: a game killed instead of closed, files left
// behind, a full disk, folders and files without write permission, odd things under its name.
#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "engine/Log.h"
#include "platform/store/SqliteDeviceStore.h"
#include "tests/store/FullDiskVfs.h"
#include "tests/store/StoreTestSupport.h"

namespace talvenor::testing {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::StoreStatus;
using engine::StoreStatusCode;
using platform::SqliteDeviceStore;

std::unique_ptr<SqliteDeviceStore> OpenOk(const fs::path& path) {
    StoreStatus status;
    auto store = SqliteDeviceStore::Open(path, status);
    EXPECT_TRUE(status.ok()) << status.message;
    EXPECT_NE(store, nullptr);
    return store;
}

uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

fs::path Wal(const fs::path& path) {
    return path.string() + "-wal";
}

// One save of the shape of a game's: a few hundred values in one transaction.
bool Save(SqliteDeviceStore& store, int32_t counter, size_t listLength = 40) {
    const std::vector<int32_t> list(listLength, counter);
    return store.Transaction([&] {
        if (!store.SaveInt("TQ_Data_SV", "counter", counter)) return false;
        for (int g = 0; g < 30; ++g)
            if (!store.SaveIntList(fmt::format("TQ_Data_HANGD{}", g), "int_list", list))
                return false;
        return true;
    });
}

// Runs `body` in a child process that ends without closing anything, as a killed game does
// (`body` leaks what it opened); answers the child's exit code.
int InAKilledProcess(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- the background checkpoint ----

// The log is copied into the database while the game plays, not only when it closes: frames
// are copied, the database file grows and the log stays bounded, all while the store is open.
TEST(StoreCheckpoint, TheBackgroundCheckpointCopiesFramesAndTheLogStaysBounded) {
    ScratchDir dir;
    const auto path = dir / "store.db";
    auto store = OpenOk(path);
    uintmax_t largestLog = 0;
    for (int save = 0; save < 400; ++save) {
        ASSERT_TRUE(Save(*store, save, 400));
        largestLog = std::max(largestLog, SizeOf(Wal(path)));
    }
    // The worker runs on its own time; give it a generous while, never a deadline on speed.
    for (int wait = 0; wait < 1000 && store->BackgroundFramesCopied() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(store->BackgroundFramesCopied(), 0);
    // One save holds 30 lists of 1600 bytes: they reached the database file itself.
    EXPECT_GT(SizeOf(path), uintmax_t{30 * 1600}) << "the database did not grow while open";
    // 400 saves of about 50 KB each (20 MB) go through a log that starts over once copied.
    EXPECT_LT(largestLog, uintmax_t{12} << 20);
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "counter"), 399);
}

// A game that was killed (the only way a phone ends it) leaves its log behind; the next open
// copies it into the database before play instead of carrying it on.
TEST(StoreCheckpoint, ALargeLogLeftByAKilledRunIsCopiedInAtOpen) {
    ScratchDir dir;
    const auto path = dir / "store.db";
    OpenOk(path).reset();
    const int code = InAKilledProcess([&] {
        StoreStatus status;
        auto store = SqliteDeviceStore::Open(path, status);
        if (!store) return 2;
        // A reader holding its snapshot keeps any checkpoint from emptying the log.
        sqlite3* reader = nullptr;
        if (sqlite3_open(path.c_str(), &reader) != SQLITE_OK ||
            sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM stored_value;", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            return 3;
        for (int save = 0; save < 60; ++save)
            if (!Save(*store, save, 400)) return 4;
        static_cast<void>(store.release());
        return 0;
    });
    ASSERT_EQ(code, 0);
    const uintmax_t leftLog = SizeOf(Wal(path));
    ASSERT_GT(leftLog, uintmax_t{2} << 20) << "the fixture did not leave a large log";

    LogCapture log;
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    EXPECT_LT(SizeOf(Wal(path)), leftLog / 10) << "the left log was not copied in";
    EXPECT_GT(SizeOf(path), uintmax_t{30 * 1600});
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "counter"), 59);
    EXPECT_EQ(store->LoadIntList("TQ_Data_HANGD7", "int_list"), std::vector<int32_t>(400, 59));
    EXPECT_TRUE(log.Contains("of the log left by the last run"));
}

// ---- a log without its database ----

TEST(StoreCreate, ANewStoreNeverTakesInALogLeftByADeletedOne) {
    ScratchDir dir;
    const auto path = dir / "store.db";
    OpenOk(path).reset();
    // Saves that live only in the log when the game is killed.
    ASSERT_EQ(InAKilledProcess([&] {
                  StoreStatus status;
                  auto* store = SqliteDeviceStore::Open(path, status).release();
                  return store && Save(*store, 41) && Save(*store, 42) ? 0 : 2;
              }),
              0);
    ASSERT_GT(SizeOf(Wal(path)), 0u);
    const std::string strayLog = ReadBytes(Wal(path));
    fs::remove(path);

    // The first start makes a new store; the second opens it again with its own save only.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(fmt::format("start {}", start));
        LogCapture log;
        auto store = OpenOk(path);
        ASSERT_NE(store, nullptr);
        if (start == 0) {
            EXPECT_TRUE(store->ListFiles("*").empty()) << "saves of the deleted store came back";
            EXPECT_TRUE(log.Contains("moved aside"));
        } else {
            EXPECT_EQ(store->LoadInt("TQ_Data_SV", "counter"), 1);
        }
        ASSERT_TRUE(Save(*store, 1));
    }
    auto store = OpenOk(path);
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "counter"), 1);
    // The stray log is kept, under a name that says what it is.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("store.db-wal.stray-")) {
            ++kept;
            EXPECT_EQ(ReadBytes(entry.path()), strayLog);
        }
    EXPECT_EQ(kept, 1);
}

// ---- a full disk ----

TEST(StoreDiskFull, AFullDiskIsReportedAsNoSpaceAndTheSaveIsKept) {
    ScratchDir dir;
    const auto path = dir / "store.db";
    {
        auto store = OpenOk(path);
        ASSERT_TRUE(Save(*store, 7));
    }
    FullDiskVfs disk;

    // At start: the log index cannot be made.
    FullDiskVfs::SetFull(true);
    {
        LogCapture log;
        StoreStatus status;
        auto store = SqliteDeviceStore::Open(path, status);
        EXPECT_EQ(store, nullptr);
        EXPECT_EQ(status.code, StoreStatusCode::Io) << status.message;
        EXPECT_NE(status.message.find("no space left"), std::string::npos) << status.message;
        EXPECT_EQ(status.message.find("damaged"), std::string::npos) << status.message;
    }
    // During play: the save fails in words and the previous one stays whole.
    FullDiskVfs::SetFull(false);
    auto store = OpenOk(path);
    ASSERT_NE(store, nullptr);
    FullDiskVfs::SetFull(true);
    {
        LogCapture log;
        EXPECT_FALSE(Save(*store, 8, 4000));
        EXPECT_TRUE(log.Contains("no space left on the disk")) << "the save's failure says why";
        EXPECT_FALSE(log.Contains("damaged"));
    }
    FullDiskVfs::SetFull(false);
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "counter"), 7);
    EXPECT_TRUE(Save(*store, 9));
    store.reset();
    EXPECT_EQ(OpenOk(path)->LoadInt("TQ_Data_SV", "counter"), 9);
}

// ---- permissions ----

struct Outcome {
    bool opened = false;
    StoreStatusCode code = StoreStatusCode::Ok;
    std::string message;
};

// Opens the store as a user without the administrator's right to write anywhere (the tests may
// run as root, which no file permission stops).
Outcome OpenWithoutPrivilege(const fs::path& path) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(9);
        StoreStatus status;
        auto store = SqliteDeviceStore::Open(path, status);
        const std::string answer =
            fmt::format("{}\n{}\n{}", store ? 1 : 0, static_cast<int>(status.code), status.message);
        store.reset();
        if (write(fds[1], answer.data(), answer.size()) < 0) _exit(8);
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome out;
    const size_t first = answer.find('\n'), second = answer.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        out.message = fmt::format("the child gave no answer (status {})", status);
        out.code = StoreStatusCode::Invalid;
        return out;
    }
    out.opened = answer.substr(0, first) == "1";
    out.code = static_cast<StoreStatusCode>(std::stoi(answer.substr(first + 1, second - first)));
    out.message = answer.substr(second + 1);
    return out;
}

TEST(StorePermissions, AReadOnlyFolderOrFileIsReportedAsSuchAndTheSavesAreKept) {
    ScratchDir dir;
    const fs::path folder = dir / "data";
    const auto path = folder / "store.db";
    {
        auto store = OpenOk(path);
        ASSERT_TRUE(Save(*store, 5));
    }
    const std::string saved = ReadBytes(path);
    fs::permissions(dir.path(), fs::perms::all);

    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
        const char* words;
    };
    const Case cases[] = {
        {"read-only folder", fs::perms(0555), fs::perms(0666),
         "no permission to write in the folder"},
        {"read-only file in a writable folder", fs::perms(0777), fs::perms(0444), "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder, c.folder);
        fs::permissions(path, c.file);
        const Outcome out = OpenWithoutPrivilege(path);
        EXPECT_FALSE(out.opened);
        EXPECT_EQ(out.code, StoreStatusCode::Io) << out.message;
        EXPECT_NE(out.message.find(c.words), std::string::npos) << out.message;
        EXPECT_NE(out.message.find(path.string()), std::string::npos) << out.message;
        EXPECT_EQ(out.message.find("damaged"), std::string::npos) << out.message;
        fs::permissions(folder, fs::perms::all);
        fs::permissions(path, fs::perms(0666));
        EXPECT_TRUE(ReadBytes(path) == saved);
    }
    EXPECT_EQ(OpenOk(path)->LoadInt("TQ_Data_SV", "counter"), 5);
}

// ---- what lies under the store's name ----

TEST(StoreOddPaths, AnythingButARegularFileIsRefusedByWhatItIs) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* words;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is a named pipe"},
        {"link to a folder",
         [&](const fs::path& p) {
             fs::create_directory(dir / "elsewhere");
             fs::create_directory_symlink(dir / "elsewhere", p);
         },
         "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.name) + ".db");
        c.make(path);
        LogCapture log;
        auto answer = std::async(std::launch::async, [&] {
            StoreStatus status;
            auto store = SqliteDeviceStore::Open(path, status);
            return std::make_pair(store != nullptr, status);
        });
        if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let a reader stuck on the pipe go before failing.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            ADD_FAILURE() << "opening did not return";
            answer.wait();
            continue;
        }
        const auto [opened, status] = answer.get();
        EXPECT_FALSE(opened);
        EXPECT_EQ(status.code, StoreStatusCode::NotOurs) << status.message;
        EXPECT_NE(status.message.find(c.words), std::string::npos) << status.message;
        EXPECT_NE(status.message.find(path.string()), std::string::npos) << status.message;
        EXPECT_FALSE(fs::exists(path.string() + "-wal"));
    }
}

}  // namespace
}  // namespace talvenor::testing
