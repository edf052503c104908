// The simulator's report, for a few seeds, levels and players, compared byte for byte with the
// reports committed beside this file. A refactor that claims to keep behaviour keeps these files;
// a change of behaviour regenerates them in the same commit:
//   TALVENOR_UPDATE_GOLDEN=1 build/debug/tests/test_sim --gtest_filter='*Golden*'
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSim = std::string(TALVENOR_BINARY_DIR) + "/app/talvenor-sim";
const std::filesystem::path kGoldenDir =
    std::filesystem::path(TALVENOR_SOURCE_DIR) / "tests" / "sim" / "golden";

// Long enough for every level to see battles, items and colonizations on every seed, short
// enough that the whole table stays a few seconds of a debug build.
constexpr int kMinutes = 20;

struct GoldenCase {
    int seed;
    const char* level;
    const char* player;  // empty: nobody in the player's seat
    bool json;
};

std::string CaseName(const GoldenCase& c) {
    std::string name = "sim_" + std::to_string(c.seed) + "_" + c.level;
    if (*c.player != '\0') name += std::string("_") + c.player;
    return name;
}

std::string CaseArgs(const GoldenCase& c) {
    std::string args = "--seed " + std::to_string(c.seed) + " --level " + c.level + " --minutes " +
                       std::to_string(kMinutes);
    if (*c.player != '\0') args += std::string(" --autoplay-player ") + c.player;
    if (c.json) args += " --json";
    return args;
}

bool RunSim(const std::string& args, std::string& out) {
    FILE* p = ::popen((kSim + " " + args + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return false;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    return ::pclose(p) == 0;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ReportIsByteIdentical) {
    if (!std::filesystem::exists(kSim)) GTEST_SKIP() << "talvenor-sim is not built";
    const GoldenCase& c = GetParam();
    const std::filesystem::path file = kGoldenDir / (CaseName(c) + (c.json ? ".json" : ".txt"));
    std::string actual;
    ASSERT_TRUE(RunSim(CaseArgs(c), actual)) << CaseArgs(c);
    if (const char* update = std::getenv("TALVENOR_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(file, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << file;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << file << " (regenerate with TALVENOR_UPDATE_GOLDEN=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "talvenor-sim " << CaseArgs(c);
}

constexpr GoldenCase kCases[] = {
    {1, "EASY", "", false},
    {1, "NORMAL", "", false},
    {1, "HARD", "", false},
    {2, "EASY", "", false},
    {2, "NORMAL", "", false},
    {2, "HARD", "", false},
    {3, "EASY", "", false},
    {3, "NORMAL", "", false},
    {3, "HARD", "", false},
    {1, "EASY", "", true},
    {2, "NORMAL", "", true},
    {3, "HARD", "", true},
    // The player's god in the automatic player's hands.
    {1, "NORMAL", "ROMAN_REP", false},
    {2, "HARD", "HAN", true},
};

INSTANTIATE_TEST_SUITE_P(Sim, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             return CaseName(info.param) + (info.param.json ? "_json" : "");
                         });

}  // namespace
