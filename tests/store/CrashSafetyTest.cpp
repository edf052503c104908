// A writer process is killed at random moments while it saves; after every kill the store must
// open cleanly and hold exactly one complete save, never a mix of two.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/store/SqliteDeviceStore.h"
#include "tests/store/StoreTestSupport.h"

namespace talvenor::testing {
namespace {

using engine::IDeviceStore;
using engine::StoreStatus;
using platform::SqliteDeviceStore;

constexpr int kGods = 31;
constexpr int kItems = 100;
constexpr int kRectangles = 300;
const std::string kGame = "TQ_Data_HAN";

std::string GodFile(int g) {
    return fmt::format("{}GDGOD{:02}", kGame, g);
}
std::string ItemFile(int i) {
    return fmt::format("{}IDitem{:03}", kGame, i);
}

// Every value of save `c` follows from `c`, so a mix of two saves cannot go unnoticed.
std::vector<int32_t> GodInts(int32_t c, int g) {
    std::vector<int32_t> v(24);
    for (int i = 0; i < 24; ++i) v[i] = c * 100 + g * 24 + i;
    return v;
}
std::vector<float> GodFloats(int32_t c, int g) {
    std::vector<float> v(9);
    for (int i = 0; i < 9; ++i) v[i] = static_cast<float>(c) + 0.25f * static_cast<float>(g + i);
    return v;
}
std::vector<std::string> GodStrings(int32_t c, int g) {
    return {fmt::format("god{}", g), fmt::format("神{}-{}", c, g), fmt::format("God {} {}", c, g),
            ""};
}
std::vector<int32_t> ItemInts(int32_t c, int item) {
    std::vector<int32_t> v(10);
    for (int i = 0; i < 10; ++i) v[i] = c - item * 10 - i;
    return v;
}
std::vector<int32_t> Rectangles(int32_t c) {
    std::vector<int32_t> v(4 * kRectangles);
    for (size_t i = 0; i < v.size(); ++i) v[i] = c ^ static_cast<int32_t>(i);
    return v;
}

bool SaveGame(IDeviceStore& s, int32_t c) {
    return s.Transaction([&] {
        bool ok = s.SaveInt("TQ_Data_SV", "versionNumber", c) &&
                  s.SaveIntList("TQ_Data_SV", "clearedGodList", {c, c + 1}) &&
                  s.SaveInt(kGame, "ORC_amount", kRectangles) &&
                  s.SaveIntList(kGame, "ORC_save_int_list", Rectangles(c)) &&
                  s.SaveFloat(kGame, "playedSecs", static_cast<float>(c) * 0.5f);
        for (int g = 0; ok && g < kGods; ++g) {
            ok = s.SaveIntList(GodFile(g), "int_list", GodInts(c, g)) &&
                 s.SaveFloatList(GodFile(g), "float_list", GodFloats(c, g)) &&
                 s.SaveStringList(GodFile(g), "str_list", GodStrings(c, g));
        }
        for (int i = 0; ok && i < kItems; ++i) ok = s.SaveFileIntList(ItemFile(i), ItemInts(c, i));
        return ok;
    });
}

// The counter of the save the store holds, -1 when there is none yet; any inconsistency is a
// test failure.
int32_t CheckGame(IDeviceStore& s) {
    auto counter = s.LoadInt("TQ_Data_SV", "versionNumber");
    if (!counter) {
        EXPECT_TRUE(s.ListFiles("*").empty()) << "values without a settings file";
        return -1;
    }
    const int32_t c = *counter;
    EXPECT_EQ(s.LoadIntList("TQ_Data_SV", "clearedGodList"), (std::vector<int32_t>{c, c + 1}));
    EXPECT_EQ(s.LoadInt(kGame, "ORC_amount"), kRectangles);
    EXPECT_EQ(s.LoadIntList(kGame, "ORC_save_int_list"), Rectangles(c));
    EXPECT_EQ(s.LoadFloat(kGame, "playedSecs"), static_cast<float>(c) * 0.5f);
    for (int g = 0; g < kGods; ++g) {
        EXPECT_EQ(s.LoadIntList(GodFile(g), "int_list"), GodInts(c, g)) << g;
        EXPECT_EQ(s.LoadFloatList(GodFile(g), "float_list"), GodFloats(c, g)) << g;
        EXPECT_EQ(s.LoadStringList(GodFile(g), "str_list"), GodStrings(c, g)) << g;
    }
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(s.LoadFileIntList(ItemFile(i)), ItemInts(c, i)) << i;
    EXPECT_EQ(s.ListFiles(kGame + "*").size(), 1u + kGods + kItems);
    return c;
}

// The child saves forever, reporting each committed counter on `out`, until it is killed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& path, int out) {
    StoreStatus status;
    auto store = SqliteDeviceStore::Open(path, status);
    if (!store) _exit(2);
    int32_t c = store->LoadInt("TQ_Data_SV", "versionNumber").value_or(-1);
    for (;;) {
        ++c;
        if (!SaveGame(*store, c)) _exit(3);
        if (write(out, &c, sizeof c) != sizeof c) _exit(4);
    }
}

TEST(CrashSafety, KilledWriterAlwaysLeavesOneWholeSave) {
    ScratchDir dir;
    const auto path = dir / "store.db";
    std::mt19937 rng(1299709);
    std::uniform_int_distribution<int> delayUs(0, 12000);

    int32_t lastSeen = -1;
    int killsAfterSomeSave = 0;
    constexpr int kKills = 220;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        // Most kills come after the writer's first save, so they land in the middle of a later
        // one whatever the machine's speed; every tenth comes at once, during opening.
        int32_t reported = -1, got;
        if (kill % 10 != 0 && read(fds[0], &got, sizeof got) == sizeof got) reported = got;
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int wstatus = 0;
        ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL)
            << "the writer stopped by itself with status " << wstatus;

        while (read(fds[0], &got, sizeof got) == sizeof got) reported = got;
        close(fds[0]);
        if (reported >= 0) ++killsAfterSomeSave;

        SCOPED_TRACE(fmt::format("kill {}, last reported save {}", kill, reported));
        StoreStatus status;
        auto store = SqliteDeviceStore::Open(path, status);
        ASSERT_NE(store, nullptr) << status.message;
        const int32_t c = CheckGame(*store);
        // A reported save was committed and must be there; the one in flight may be too.
        const int32_t base = std::max(lastSeen, reported);
        ASSERT_TRUE(c == base || c == base + 1)
            << "store holds save " << c << ", expected " << base;
        ASSERT_FALSE(::testing::Test::HasFailure());
        lastSeen = c;
    }
    // Nine kills in ten come after a committed save, in the middle of the next one.
    EXPECT_GE(killsAfterSomeSave, kKills * 9 / 10);
}

}  // namespace
}  // namespace talvenor::testing
