// The server tools: the pruning rule, and the talvenor-admin program against a real Apache and
// a real chrony.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "game/network/ServerMaintenance.h"
#include "platform/cloud/WebDavCloudClient.h"
#include "tests/network/TestServers.h"

namespace network_tests {
namespace {

using talvenor::engine::CloudFileEntry;
using talvenor::game::ServerMaintenance;

// The plan keeps the order of the input and gives each uploaded game its age in whole days, so the
// indexes and name lists below can be compared directly.
TEST(ServerMaintenanceTest, PruningComparesWholeDaysInUtcAgainstAnExplicitMinimumAge) {
    const double now = 1798192800.0;  // 2026-12-25 10:00:00 UTC
    // Each entry sits near a limit. The future file lies only 14 hours ahead, yet counts as -1
    // days. Truncating the difference toward zero would give 0 and let a minimum age of 0 delete
    // it.
    const std::vector<CloudFileEntry> files = {
        {"TQ_PlayerGameDataES3_old.es3", {2026, 12, 1, 9, 0, 0}, {}},      // 24 days
        {"TQ_PlayerGameDataES3_week.es3", {2026, 12, 18, 10, 0, 0}, {}},   // 7 days exactly
        {"TQ_PlayerGameDataES3_today.es3", {2026, 12, 25, 0, 0, 1}, {}},   // 0 days
        {"TQ_PlayerGameDataES3_future.es3", {2026, 12, 26, 0, 0, 0}, {}},  // -1 day
        {"TQ_SrvData_NetworkIDList.tq", {2020, 1, 1, 0, 0, 0}, {}},        // not a game
        {"<Time: 2020.1.1@0:0:0>", {2020, 1, 1, 0, 0, 0}, {}},
    };
    struct Case {
        int minAge;
        std::vector<std::string> removed;
    };
    // A file goes when its age is at least the minimum. With 7 the file exactly 7 days old goes,
    // and with 8 only the one of 24 days does. With 0 today's file goes too, but the future one
    // stays, because -1 is below 0.
    const Case cases[] = {
        {7, {"TQ_PlayerGameDataES3_old.es3", "TQ_PlayerGameDataES3_week.es3"}},
        {8, {"TQ_PlayerGameDataES3_old.es3"}},
        // A file of the reference day is 0 days old.
        {0,
         {"TQ_PlayerGameDataES3_old.es3", "TQ_PlayerGameDataES3_week.es3",
          "TQ_PlayerGameDataES3_today.es3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> removed;
        const auto plan = ServerMaintenance::PlanPrune(files, now, c.minAge);
        // Six entries go in and four come out. The ID list and the time stamp file date from 2020,
        // so by age alone every case would delete them; only their names keep them out.
        ASSERT_EQ(plan.size(), 4u) << "only uploaded games are considered";
        for (const auto& s : plan)
            if (s.remove) removed.push_back(s.name);
        EXPECT_EQ(removed, c.removed) << c.minAge;
    }
    const auto plan = ServerMaintenance::PlanPrune(files, now, 7);
    // Kept files get a log line as well as deleted ones, which is why plan[3] has text although
    // its file stays.
    EXPECT_EQ(plan[0].logLine,
              "Deleting file 'TQ_PlayerGameDataES3_old.es3' is since 24 days passed.");
    EXPECT_EQ(plan[3].logLine,
              "Not deleting file 'TQ_PlayerGameDataES3_future.es3'. Only -1 days passed.");
    // The parts of the stamp are written without leading zeros: month 1 and second 5 stay one
    // digit each.
    EXPECT_EQ(ServerMaintenance::TimeStampFileName({2026, 1, 2, 3, 4, 5}),
              "<Time: 2026.1.2@3:4:5>");
}

// The code stays -1 when the program did not exit by itself, for example when a signal ended it.
// The text holds standard output and standard error together.
struct AdminRun {
    int code = -1;
    std::string out;
};

// The arguments are pasted unquoted into a shell command, so spaces separate them and a path
// containing a space would be split.
AdminRun Admin(const std::string& args) {
    const std::string cmd =
        std::string(TALVENOR_BINARY_DIR) + "/app/talvenor-admin " + args + " 2>&1";
    AdminRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the program and returns its wait status, not its exit code, so the status
    // has to be unpacked below. The output is read to its end first, so the program never writes
    // into a closed pipe.
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Every test gets its own Apache, chrony and scratch folder, and a config file that points the
// tool at them. The tests act on the server's folder directly and judge the tool by its exit code,
// its output and the files that remain.
class AdminToolTest : public ::testing::Test {
  protected:
    ApacheDav server;
    Chrony chrony;
    talvenor::testing::ScratchDir dir;
    std::string config;

    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs the tool against an Apache
        // that did not start.
        ASSERT_TRUE(server.ready()) << server.ErrorLog();
        config = (dir.path() / "network.json").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool is started.
        std::ofstream(config) << R"({"cloud":{"backend":"webdav",
            "main":{"url":")" << server.Url("main")
                              << R"(","user":"game","key":"0123456789ab"},
            "playerData":{"url":")"
                              << server.Url("player") << R"(","user":"game","key":"0123456789ab"},
            "admin":{"user":"admin","password":"Adm1n-Pass#"},"totalTimeoutSeconds":5},
            "timeServers":[")" << chrony.Server()
                              << R"("],"timeReceiveTimeoutMs":1500})";
    }
    // Writes straight into the folder behind the player URL instead of uploading. The file's
    // modification time is therefore the moment of the call, until a test changes it.
    void Put(const std::string& name) {
        std::ofstream(server.Folder("player") / name) << "x";
        GiveTo(server.Folder("player"), "www-data");
    }
};

TEST_F(AdminToolTest, DangerousToolsRefuseWithoutTheirExplicitArguments) {
    Put("TQ_PlayerGameDataES3_jc5e8a1234.es3");
    struct Case {
        const char* args;
        const char* says;
    };
    // Each refusal must name the option that was missing or unacceptable. The program turns down a
    // minimum age of 0 although PlanPrune itself accepts it.
    const Case cases[] = {
        {"prune", "--min-age-days"},
        {"prune --min-age-days 0", "--min-age-days"},
        {"reset-ids", "--yes-reissue-ids"},
        {"wipe-device --data-dir /nonexistent", "--yes-delete-saves"},
    };
    for (const Case& c : cases) {
        const AdminRun r = Admin("--config " + config + " " + c.args);
        // A crash would also give a code other than 0, so the check of the text is what shows that
        // the tool refused on purpose.
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    }
    EXPECT_TRUE(
        std::filesystem::exists(server.Folder("player") / "TQ_PlayerGameDataES3_jc5e8a1234.es3"));
}

// The steps share one server folder and build on each other: the file put first must survive both
// prunes.
TEST_F(AdminToolTest, ListsStampsAndPrunesByTheNetworkClock) {
    Put("TQ_PlayerGameDataES3_jc5e8a1234.es3");
    const AdminRun files = Admin("--config " + config + " files");
    ASSERT_EQ(files.code, 0) << files.out;
    EXPECT_NE(files.out.find("TQ_PlayerGameDataES3_jc5e8a1234.es3@"), std::string::npos)
        << files.out;

    const AdminRun stamp = Admin("--config " + config + " timestamp");
    ASSERT_EQ(stamp.code, 0) << stamp.out << chrony.Log();
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(stamp.out.rfind("<Time: ", 0), 0u) << stamp.out;

    // Just uploaded: a minimum age of one day keeps it.
    const AdminRun keep = Admin("--config " + config + " prune --min-age-days 1");
    EXPECT_EQ(keep.code, 0) << keep.out;
    EXPECT_NE(keep.out.find("Not deleting file 'TQ_PlayerGameDataES3_jc5e8a1234.es3'. Only 0 days"),
              std::string::npos)
        << keep.out;
    EXPECT_TRUE(
        std::filesystem::exists(server.Folder("player") / "TQ_PlayerGameDataES3_jc5e8a1234.es3"));

    // An upload thirty days old goes with a minimum age of seven; the new one stays.
    Put("TQ_PlayerGameDataES3_Zz9Zz91111.es3");
    const auto old = server.Folder("player") / "TQ_PlayerGameDataES3_Zz9Zz91111.es3";
    // Put has just set the time to now, so the file is aged afterwards. 24 * 30 hours make 30
    // days, the number expected in the tool's line below.
    std::filesystem::last_write_time(
        old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    const AdminRun pruned = Admin("--config " + config + " prune --min-age-days 7");
    EXPECT_EQ(pruned.code, 0) << pruned.out;
    EXPECT_NE(pruned.out.find("Deleting file 'TQ_PlayerGameDataES3_Zz9Zz91111.es3' is since 30"),
              std::string::npos)
        << pruned.out;
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(
        std::filesystem::exists(server.Folder("player") / "TQ_PlayerGameDataES3_jc5e8a1234.es3"));

    const AdminRun ids = Admin("--config " + config + " ids");
    EXPECT_EQ(ids.code, 0) << ids.out;
    // With its explicit flag the reset goes through. The expected text must match the tool's
    // output letter for letter, spelling included.
    const AdminRun reset = Admin("--config " + config + " reset-ids --yes-reissue-ids");
    EXPECT_EQ(reset.code, 0) << reset.out;
    EXPECT_NE(reset.out.find("ID list reset and created succesfully!"), std::string::npos);
}

TEST_F(AdminToolTest, PruningNeedsAValidNetworkTime) {
    Put("TQ_PlayerGameDataES3_jc5e8a1234.es3");
    // Replaces the config from SetUp. The only time server is a local UDP port obtained from
    // FreePort, and the short timeout keeps the failed attempts brief.
    std::ofstream(config) << R"({"cloud":{"backend":"webdav",
        "playerData":{"url":")"
                          << server.Url("player") << R"(","user":"game","key":"0123456789ab"},
        "admin":{"user":"admin","password":"Adm1n-Pass#"}},
        "timeServers":["127.0.0.1:)"
                          << FreePort(SOCK_DGRAM) << R"("],"timeReceiveTimeoutMs":100})";
    const AdminRun r = Admin("--config " + config + " prune --min-age-days 1");
    EXPECT_NE(r.code, 0);
    // The message shows that the run stopped for want of a time and not because of some other
    // error in the shortened config.
    EXPECT_NE(r.out.find("no valid network time"), std::string::npos) << r.out;
    EXPECT_TRUE(
        std::filesystem::exists(server.Folder("player") / "TQ_PlayerGameDataES3_jc5e8a1234.es3"));
}

}  // namespace
}  // namespace network_tests
