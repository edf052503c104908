/*
 * Runs the talvenor-sim program through a shell and judges it only by the text it prints and the
 * way it exits. One helper captures standard output, the other standard error, and both hand back
 * the text together with the child's wait status. The later tests turn a report into an Outcome
 * and compare its fields between runs that differ in one option, or between single runs and the
 * table for a range of seeds. Tests share nothing but the program's path, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

const std::string kSim = std::string(TALVENOR_BINARY_DIR) + "/app/talvenor-sim";

struct SimRun {
    // Wait status as pclose returns it, not an exit code: 0 means a normal exit with code 0,
    // anything else needs the WIFEXITED and WEXITSTATUS macros. It stays -1 when popen fails, so a
    // check for 0 fails too.
    int status = -1;
    std::string out;
};

SimRun RunSim(const std::string& args) {
    SimRun r;
    FILE* p = ::popen((kSim + " " + args + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Reading to end of file comes first, so the child is never cut off while still writing;
    // pclose then waits for it and yields its status.
    r.status = ::pclose(p);
    return r;
}

SimRun RunSimStderr(const std::string& args) {
    SimRun r;
    // The order of the redirections matters: standard error is pointed at the pipe first, and only
    // then is standard output dropped. The other way round, both would go to /dev/null.
    FILE* p = ::popen((kSim + " " + args + " 2>&1 >/dev/null").c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    r.status = ::pclose(p);
    return r;
}

// Rebuilds the two-decimal text of a table cell from a parsed number, so 7.5 becomes "7.50".
std::string fmt(double minutes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", minutes);
    return buf;
}

class Sim : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running at all.
        if (!std::filesystem::exists(kSim)) GTEST_SKIP() << "talvenor-sim is not built";
    }
};

TEST_F(Sim, SameSeedSameReport) {
    const SimRun a = RunSim("--seed 3 --minutes 1.5");
    const SimRun b = RunSim("--seed 3 --minutes 1.5");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    // Shows that a real report was printed; two empty outputs would also compare equal.
    EXPECT_NE(a.out.find("table occupied"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    const SimRun other = RunSim("--seed 4 --minutes 1.5");
    EXPECT_NE(a.out, other.out) << "the seed decides the game";
}

TEST_F(Sim, PlayerGodPlaysAutomaticallyAndJsonIsStable) {
    const SimRun a = RunSim("--seed 2 --minutes 1 --autoplay-player HAN --level HARD --json");
    const SimRun b = RunSim("--seed 2 --minutes 1 --autoplay-player HAN --level HARD --json");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.out.front(), '{');
    EXPECT_NE(a.out.find("\"player\":\"HAN\""), std::string::npos);
}

TEST_F(Sim, BadOptionsExitWithOneLine) {
    for (const char* args : {"--level MEDIUM", "--minutes abc", "--autoplay-player NOBODY",
                             "--bogus", "--minutes -3"}) {
        const SimRun r = RunSimStderr(args);
        EXPECT_NE(r.status, 0) << args;
        // Needed before the next check: for empty text both find and size() - 1 give npos, and the
        // comparison would pass.
        ASSERT_FALSE(r.out.empty()) << args;
        // The first newline must also be the last character, which allows exactly one line.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << args << ": " << r.out;
    }
}

// Each refusal is one line naming the option and the problem, then where the options are
// explained, with the usage exit code; nothing runs.
TEST_F(Sim, UsageErrorsNameTheOptionAndExitWithTwo) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--minutes 0", "--minutes: 0 is not a time to play"},
        {"--minutes nan", "--minutes: nan is not a time to play"},
        {"--minutes -3", "--minutes: -3 is not a time to play"},
        {"--minutes 0.0001", "--minutes: 0.0001 is less than one frame"},
        {"--minutes abc", "--minutes: \"abc\" is not a number"},
        {"--seed -1", "--seed: \"-1\" is not a seed"},
        {"--seed 18446744073709551616", "--seed: \"18446744073709551616\" is not a seed"},
        {"--seed 12x", "--seed: \"12x\" is not a seed"},
        {"--autoplay-player NEWGOD_1", "--autoplay-player: NEWGOD_1 is not alive at the start"},
        {"--autoplay-player NOBODY", "--autoplay-player: no god is called 'NOBODY'"},
        {"--seeds 3-1", "--seeds: the range 3-1 runs backwards"},
        {"--seeds 4", "--seeds: \"4\" is not a range of seeds"},
        {"--seed 1 --seeds 1-2", "--seed and --seeds cannot be given together"},
        {"--bogus", "--bogus is not an option"},
    };
    for (const Case& c : cases) {
        const SimRun r = RunSimStderr(c.args);
        // WEXITSTATUS means something only after a normal exit, so a child ended by a signal stops
        // the test here.
        ASSERT_TRUE(WIFEXITED(r.status)) << c.args << " did not exit normally";
        EXPECT_EQ(WEXITSTATUS(r.status), 2) << c.args;
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        EXPECT_EQ(r.out.rfind(std::string("talvenor-sim: ") + c.says, 0), 0u) << r.out;
        // The ending is 13 characters long, newline included, so its first occurrence must close
        // the text.
        EXPECT_EQ(r.out.find("; see --help\n"), r.out.size() - 13) << r.out;
    }
    // The largest seed is a seed.
    EXPECT_EQ(RunSim("--seed 18446744073709551615 --minutes 0.01").status, 0);
}

// What ReadOutcome found in a report; a negative number means that the report did not give that
// value.
struct Outcome {
    std::string what;
    double at = -1;
    long frames = -1;
};

Outcome ReadOutcome(const std::string& report) {
    Outcome o;
    std::smatch m;
    if (std::regex_search(report, m, std::regex("frames (\\d+)"))) o.frames = std::stol(m[1]);
    // The time is optional: "outcome lost at 3.25 minutes" sets both fields, "outcome unresolved"
    // leaves the time at -1. The newlines tie the match to a whole line.
    if (std::regex_search(report, m, std::regex("\noutcome (\\w+)(?: at ([0-9.]+) minutes)?\n"))) {
        o.what = m[1];
        if (m[2].matched) o.at = std::stod(m[2]);
    }
    return o;
}

// A player's god that disappears loses, and the run stops there unless asked to go on.
TEST_F(Sim, APlayersLossIsReportedWithItsTimeAndEndsTheRun) {
    const SimRun stop = RunSim("--seed 5 --autoplay-player ATHENS --minutes 10");
    ASSERT_EQ(stop.status, 0);
    const Outcome a = ReadOutcome(stop.out);
    ASSERT_EQ(a.what, "lost") << stop.out;
    ASSERT_GT(a.at, 0);
    EXPECT_LT(a.frames, 10 * 3600);
    // Frames and printed minutes must tell the same moment; the tolerance of 0.01 minutes is 36
    // frames.
    EXPECT_NEAR(static_cast<double>(a.frames) / 3600.0, a.at, 0.01);
    EXPECT_NE(stop.out.find("ATHENS                  0"), std::string::npos) << stop.out;

    const SimRun on = RunSim("--seed 5 --autoplay-player ATHENS --minutes 10 --until-end");
    ASSERT_EQ(on.status, 0);
    const Outcome b = ReadOutcome(on.out);
    EXPECT_EQ(b.what, "lost");
    // Playing on must not move the moment of the loss, only the frame count, which now reaches the
    // full 36000.
    EXPECT_DOUBLE_EQ(b.at, a.at);
    EXPECT_EQ(b.frames, 10 * 3600);

    // Without anybody in the player's seat nothing is won or lost before one god is left.
    EXPECT_EQ(ReadOutcome(RunSim("--seed 2 --minutes 1").out).what, "unresolved");
}

// The table of a range of seeds says for each seed what the single run says.
TEST_F(Sim, SeedsAddUpTheOutcomesOfTheSingleRuns) {
    const SimRun table = RunSim("--seeds 1-3 --autoplay-player ATHENS --minutes 8");
    ASSERT_EQ(table.status, 0);
    int lost = 0, unresolved = 0;
    std::vector<double> ends;
    for (int seed = 1; seed <= 3; ++seed) {
        const SimRun one =
            RunSim("--seed " + std::to_string(seed) + " --autoplay-player ATHENS --minutes 8");
        const Outcome o = ReadOutcome(one.out);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(one.out, m, std::regex("\nbattles (\\d+)\n")));
        const std::string battles = m[1];
        const std::string at = o.at < 0 ? "-" : fmt(o.at);
        // Runs of spaces absorb the column padding, while the leading newline and the closing
        // space keep seed 1 from matching 11 and 12 battles from matching 120.
        const std::regex row("\n" + std::to_string(seed) + " +" + o.what + " +" + at + " +" +
                             battles + " ");
        EXPECT_TRUE(std::regex_search(table.out, row)) << "seed " << seed << "\n" << table.out;
        if (o.what == "lost") {
            ++lost;
            ends.push_back(o.at);
        }
        if (o.what == "unresolved") ++unresolved;
    }
    EXPECT_NE(table.out.find("cleared 0 lost " + std::to_string(lost) + " unresolved " +
                             std::to_string(unresolved) + "\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("largest territory at the end: "), std::string::npos);
    const SimRun json = RunSim("--seeds 1-3 --autoplay-player ATHENS --minutes 8 --json");
    ASSERT_EQ(json.status, 0);
    // The comma ends the number, so a count of 1 cannot match 12.
    EXPECT_NE(json.out.find("\"lost\":" + std::to_string(lost) + ","), std::string::npos)
        << json.out;
}

}  // namespace
