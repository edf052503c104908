// A long simulated game founds gods of its own, and the report lists each with its territory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

const std::string kSim = std::string(TALVENOR_BINARY_DIR) + "/app/talvenor-sim";

bool RunSim(const std::string& args, std::string& out) {
    FILE* p = ::popen((kSim + " " + args + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return false;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    return ::pclose(p) == 0;
}

TEST(SimFounding, ALongGameFoundsGodsAndTheReportShowsTheirTerritory) {
    if (!std::filesystem::exists(kSim)) GTEST_SKIP() << "talvenor-sim is not built";
    // The first attempt comes after 1500 s of flowing time; this seed has blanks left then.
    std::string out;
    ASSERT_TRUE(RunSim("--seed 13 --minutes 32", out));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("gods founded (\\d+)\n"))) << out;
    const int founded = std::stoi(m[1]);
    EXPECT_GE(founded, 1) << out;
    const std::regex line(
        "  NEWGOD_\\d \"[^\"]+\" at [0-9.]+ minutes: from -?\\d+ in \\w+, (\\d+) rectangles, "
        "region (\\d+)\n");
    int lines = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it) {
        ++lines;
        EXPECT_GE(std::stoi((*it)[1]), 1);
    }
    EXPECT_EQ(lines, founded) << out;
}

}  // namespace
