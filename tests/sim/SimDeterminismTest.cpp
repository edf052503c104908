#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string kSim = std::string(TALVENOR_BINARY_DIR) + "/app/talvenor-sim";

struct SimRun {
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
    r.status = ::pclose(p);
    return r;
}

SimRun RunSimStderr(const std::string& args) {
    SimRun r;
    FILE* p = ::popen((kSim + " " + args + " 2>&1 >/dev/null").c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    r.status = ::pclose(p);
    return r;
}

class Sim : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSim)) GTEST_SKIP() << "talvenor-sim is not built";
    }
};

TEST_F(Sim, SameSeedSameReport) {
    const SimRun a = RunSim("--seed 3 --minutes 1.5");
    const SimRun b = RunSim("--seed 3 --minutes 1.5");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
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
        ASSERT_FALSE(r.out.empty()) << args;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << args << ": " << r.out;
    }
}

}  // namespace
