// The generated assets: every picture and sound the catalogue names exists, has the expected size
// or length, never clips, every music loop joins without a click, and the encoded sounds keep
// every sample.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "game/ui/GameAssets.h"

namespace talvenor::engine {
namespace {

namespace fs = std::filesystem;
// The game names its assets; the engine resolves and checks them.
using namespace talvenor::game;

std::vector<unsigned char> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav ReadWav(const fs::path& p) {
    const auto d = ReadBytes(p);
    if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        throw std::runtime_error(p.string() + ": not a WAV file");
    Wav w;
    for (size_t pos = 12; pos + 8 <= d.size();) {
        const uint32_t size = Le32(&d[pos + 4]);
        if (!std::memcmp(&d[pos], "fmt ", 4)) {
            w.channels = Le16(&d[pos + 10]);
            w.rate = static_cast<int>(Le32(&d[pos + 12]));
            w.bits = Le16(&d[pos + 22]);
        } else if (!std::memcmp(&d[pos], "data", 4)) {
            const size_t n = std::min<size_t>(size, d.size() - pos - 8) / 2;
            w.samples.resize(n);
            std::memcpy(w.samples.data(), &d[pos + 8],
                        n * 2);  // WAV is little-endian, like every machine we build on
            return w;
        }
        pos += 8 + size + (size & 1);
    }
    throw std::runtime_error(p.string() + ": no data chunk");
}

double Percentile(std::vector<float>& v, double q) {
    const auto k = v.begin() + static_cast<long>(q * (v.size() - 1));
    std::nth_element(v.begin(), k, v.end());
    return *k;
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / s.size()) / 32768.0;
}

AssetCatalog Built() {
    return GameAssetCatalog(TALVENOR_ASSET_DIR);
}

// The synthesizer's WAV of a sound or track, from which the shipped Ogg Vorbis was encoded.
fs::path RenderedWav(const AssetEntry& e) {
    return fs::path(TALVENOR_BINARY_DIR) / "audio-wav" /
           fs::path(e.relativePath).replace_extension(".wav");
}

// What an Ogg Vorbis file says of itself: its channels and rate (the identification header) and
// its length in samples (the last page's granule position, which a decoder trims to exactly).
struct OggVorbis {
    int channels = 0;
    long rate = 0;
    int64_t samples = -1;
};

OggVorbis ReadOggVorbis(const fs::path& p) {
    const auto d = ReadBytes(p);
    OggVorbis v;
    if (d.size() < 58 || std::memcmp(d.data(), "OggS", 4)) return v;
    const size_t segments = d[26];
    const size_t packet = 27 + segments;
    if (d.size() < packet + 16 || d[packet] != 1 || std::memcmp(&d[packet + 1], "vorbis", 6))
        return v;
    v.channels = d[packet + 11];
    v.rate = static_cast<long>(Le32(&d[packet + 12]));
    for (size_t pos = 0; pos + 27 <= d.size();) {
        if (std::memcmp(&d[pos], "OggS", 4)) return OggVorbis{};  // a torn page
        int64_t granule = 0;
        std::memcpy(&granule, &d[pos + 6], 8);
        const size_t n = d[pos + 26];
        if (pos + 27 + n > d.size()) return OggVorbis{};
        size_t body = 0;
        for (size_t i = 0; i < n; ++i) body += d[pos + 27 + i];
        if (granule >= 0) v.samples = granule;
        pos += 27 + n + body;
    }
    return v;
}

TEST(Assets, EveryCatalogueEntryWasGenerated) {
    const auto check = Built().CheckAllPresent();
    EXPECT_TRUE(check.Ok()) << check.message;
}

TEST(Assets, PicturesArePngWithAlphaAtTheirSize) {
    const AssetCatalog c = Built();
    for (const auto& e : c.Entries()) {
        if (e.kind != AssetKind::Picture) continue;
        SCOPED_TRACE(e.name);
        const auto d = ReadBytes(c.Directory() / e.relativePath);
        ASSERT_GE(d.size(), 33u);
        ASSERT_EQ(0, std::memcmp(d.data(), "\x89PNG\r\n\x1a\n", 8));
        ASSERT_EQ(0, std::memcmp(d.data() + 12, "IHDR", 4));
        EXPECT_EQ(e.width, static_cast<int>(Be32(&d[16])));
        EXPECT_EQ(e.height, static_cast<int>(Be32(&d[20])));
        // Figures and icons stand on whatever is behind them; full-frame papers and battle
        // grounds may be opaque RGB.
        const bool fullFrame =
            (e.name.rfind("ui/", 0) == 0 && e.name.find("paper") != std::string::npos) ||
            e.name.rfind("bg/", 0) == 0;
        const bool cutOut = !fullFrame;
        if (cutOut)
            EXPECT_EQ(6, d[25])
                << "colour type should be RGBA so transparent parts stay transparent";
        else
            EXPECT_TRUE(d[25] == 2 || d[25] == 6);
    }
}

TEST(Assets, SoundsHaveTheirLengthAndNeverClip) {
    const AssetCatalog c = Built();
    for (const auto& e : c.Entries()) {
        if (e.kind == AssetKind::Picture) continue;
        SCOPED_TRACE(e.name);
        const Wav w = ReadWav(RenderedWav(e));
        EXPECT_EQ(1, w.channels);
        // Music is rendered at half rate to stay small; effects keep their full brightness.
        EXPECT_EQ(e.kind == AssetKind::Music ? 22050 : 44100, w.rate);
        EXPECT_EQ(16, w.bits);
        ASSERT_FALSE(w.samples.empty());
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        const auto [lo, hi] = std::minmax_element(w.samples.begin(), w.samples.end());
        EXPECT_GT(*lo, -32768) << "sample at negative full scale";
        EXPECT_LT(*hi, 32767) << "sample at full scale";
        // Balanced loudness: nothing whisper-quiet, nothing near the ceiling on average.
        const double rmsDb = 20 * std::log10(Rms(w.samples));
        EXPECT_GT(rmsDb, -30.0);
        EXPECT_LT(rmsDb, -12.0);
        if (e.kind == AssetKind::Sound) {
            // An effect starts and stops at silence, so it never clicks on or off.
            EXPECT_LT(std::abs(w.samples.front()), 200);
            EXPECT_LT(std::abs(w.samples.back()), 200);
        }
    }
}

TEST(Assets, MusicLoopsJoinWithoutAClick) {
    const AssetCatalog c = Built();
    for (const auto& e : c.Entries()) {
        if (e.kind != AssetKind::Music) continue;
        SCOPED_TRACE(e.name);
        const Wav wav = ReadWav(RenderedWav(e));
        const auto& s = wav.samples;
        ASSERT_GT(s.size(), 1000u);
        std::vector<float> step(s.size() - 2), bend(s.size() - 2);
        for (size_t i = 2; i < s.size(); ++i) {
            step[i - 2] = static_cast<float>(std::abs(s[i] - s[i - 1]));
            bend[i - 2] = static_cast<float>(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
        }
        const double stepLimit = std::max(Percentile(step, 0.999), 64.0);
        const double bendLimit = std::max(Percentile(bend, 0.999), 64.0);
        const size_t n = s.size();
        // Across the seam the wave must move like it does anywhere inside the track: no jump in
        // value (last sample to first) and no kink in slope.
        const double seamStep = std::abs(s[0] - s[n - 1]);
        const double seamBend = std::abs(s[0] - 2.0 * s[n - 1] + s[n - 2]);
        const double seamBend2 = std::abs(s[1] - 2.0 * s[0] + s[n - 1]);
        EXPECT_LE(seamStep, stepLimit);
        // A twentieth of full scale per 44.1 kHz sample; a sample twice as long moves twice as far.
        EXPECT_LE(seamStep, 0.05 * 32768 * 44100.0 / wav.rate);
        EXPECT_LE(seamBend, bendLimit);
        EXPECT_LE(seamBend2, bendLimit);
        // Both ends carry sound: a loop that fades out and in would leave a gap at the seam.
        const size_t w = static_cast<size_t>(wav.rate / 4);
        const std::vector<int16_t> head(s.begin(), s.begin() + w), tail(s.end() - w, s.end());
        EXPECT_GT(Rms(head), 0.01);
        EXPECT_GT(Rms(tail), 0.01);
    }
}

// The game plays Ogg Vorbis encoded from the synthesizer's WAV: every sample of it (a loop
// longer or shorter by a sample would click at its seam), in far less room.
TEST(Assets, EncodedSoundsKeepEverySampleInLittleRoom) {
    const AssetCatalog c = Built();
    uintmax_t musicBytes = 0, musicWavBytes = 0;
    for (const auto& e : c.Entries()) {
        if (e.kind == AssetKind::Picture) continue;
        SCOPED_TRACE(e.name);
        const fs::path ogg = c.Directory() / e.relativePath;
        ASSERT_EQ(ogg.extension(), ".ogg");
        const OggVorbis v = ReadOggVorbis(ogg);
        EXPECT_EQ(v.channels, 1);
        EXPECT_EQ(v.rate, e.kind == AssetKind::Music ? 22050 : 44100);
        EXPECT_EQ(v.samples, static_cast<int64_t>(ReadWav(RenderedWav(e)).samples.size()));
        if (e.kind == AssetKind::Music) {
            musicBytes += fs::file_size(ogg);
            musicWavBytes += fs::file_size(RenderedWav(e));
        }
    }
    EXPECT_LE(musicBytes, uintmax_t(8) << 20) << "music on disk";
    EXPECT_LT(musicBytes * 5, musicWavBytes);
}

// The synthesizer's report on the music: every track plays at least two minutes of distinct
// material (its form without repeats) in several sections before it loops, and all play within
// 1 LU of their mean integrated loudness.
TEST(Assets, MusicIsTwoMinutesOfDistinctSectionsAtOneLoudness) {
    const AssetCatalog c = Built();
    std::ifstream in(c.Directory() / "music_report.txt");
    ASSERT_TRUE(in) << "music_report.txt not generated";
    std::string header;
    std::getline(in, header);
    std::map<std::string, double> loudness;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("loudness:", 0) == 0) continue;
        std::istringstream row(line);
        std::string track;
        int bars = 0, sections = 0, written = 0;
        double seconds = 0, distinct = 0, lufs = 0;
        ASSERT_TRUE(row >> track >> bars >> seconds >> distinct >> sections >> written >> lufs)
            << line;
        SCOPED_TRACE(track);
        EXPECT_GE(distinct, 120.0);
        EXPECT_GE(sections, 4);
        EXPECT_GE(written, 2);
        EXPECT_GT(bars, 0);
        loudness[track] = lufs;
    }
    std::set<std::string> tracks;
    for (const auto& e : c.Entries())
        if (e.kind == AssetKind::Music) tracks.insert(e.name.substr(e.name.find('/') + 1));
    std::set<std::string> reported;
    for (const auto& [track, lufs] : loudness) reported.insert(track);
    EXPECT_EQ(reported, tracks);
    ASSERT_FALSE(loudness.empty());
    double mean = 0;
    for (const auto& [track, lufs] : loudness) mean += lufs;
    mean /= static_cast<double>(loudness.size());
    for (const auto& [track, lufs] : loudness) EXPECT_NEAR(lufs, mean, 1.0) << track;
}

TEST(AssetCatalog, NamesResolveBelowTheDirectory) {
    const AssetCatalog c = GameAssetCatalog("/some/where");
    EXPECT_EQ(fs::path("/some/where/face/ROMAN_EMP.png"), c.PathOf("face/ROMAN_EMP"));
    EXPECT_EQ(fs::path("/some/where/sfx/OK.ogg"), c.PathOf("sfx/OK"));
    EXPECT_EQ(fs::path("/some/where/bgm/WEST_EUROPE.ogg"), c.PathOf("bgm/WEST_EUROPE"));
    EXPECT_EQ(fs::path("/some/where/ui/button_highlight.png"), c.PathOf("ui/button_highlight"));
    EXPECT_EQ(fs::path("/some/where/icon/battle.png"), c.PathOf("icon/battle"));
    EXPECT_EQ(std::nullopt, c.PathOf("face/NEWGOD_2"));  // no own picture: ask through GodPicture
    EXPECT_EQ(std::nullopt, c.PathOf("sfx/NO_SUCH"));
    EXPECT_EQ(nullptr, c.Find(""));
}

TEST(AssetCatalog, GodsWithoutPicturesUseMacedonia) {
    struct Case {
        int value;
        const char* member;
        const char* image;
    } cases[] = {{0, "NONE", "MACEDONIA"},
                 {1, "ROMAN_EMP", "ROMAN_EMP"},
                 {7, "MACEDONIA", "MACEDONIA"},
                 {23, "WIMAN_JOSEON", "WIMAN_JOSEON"},
                 {24, "NEWGOD_1", "NEWGOD_1"},
                 {25, "NEWGOD_2", "MACEDONIA"},
                 {28, "NEWGOD_5", "MACEDONIA"},
                 {29, "ZHOU", "ZHOU"},
                 {31, "NORTHER_WEI", "NORTHER_WEI"},
                 {32, "", "MACEDONIA"},
                 {-1, "", "MACEDONIA"}};
    const AssetCatalog c = GameAssetCatalog("/a");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_EQ(k.image, ImageGodOf(k.value));
        if (*k.member) {
            EXPECT_EQ(k.image, ImageGodOf(k.member));
            EXPECT_EQ(fs::path("/a/sprite") / (std::string(k.image) + ".png"),
                      GodPicture(c, "sprite", k.member));
        }
    }
    EXPECT_EQ(27u, ImageGods().size());
    EXPECT_EQ(20u, SoundEffects().size());
    EXPECT_EQ(13u, MusicTracks().size());
}

TEST(AssetCatalog, MissingFilesAreNamedInTheError) {
    const fs::path dir =
        fs::temp_directory_path() / ("talvenor_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Copy the built set, then take two files away and empty a third.
    fs::copy(TALVENOR_ASSET_DIR, dir, fs::copy_options::recursive);
    fs::remove(dir / "sfx/OK.ogg");
    fs::remove(dir / "face/ZHOU.png");
    std::ofstream(dir / "bgm/TITLE.ogg", std::ios::trunc).close();
    const AssetCatalog c = GameAssetCatalog(dir);
    const auto check = c.CheckAllPresent();
    EXPECT_FALSE(check.Ok());
    EXPECT_EQ((std::vector<std::string>{"face/ZHOU", "sfx/OK", "bgm/TITLE"}), check.missing);
    EXPECT_NE(std::string::npos, check.message.find("[ERROR] Missing asset 'sfx/OK': expected " +
                                                    (dir / "sfx/OK.ogg").string()));
    EXPECT_NE(std::string::npos, check.message.find("'face/ZHOU'"));
    EXPECT_NE(std::string::npos, check.message.find("3 asset(s) missing"));
    try {
        c.Require("sfx/OK");
        ADD_FAILURE() << "Require should throw for a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("missing asset 'sfx/OK'"));
    }
    EXPECT_THROW(c.Require("sfx/NOT_A_SOUND"), std::runtime_error);
    EXPECT_EQ(dir / "sfx/CANCEL.ogg", c.Require("sfx/CANCEL"));
    fs::remove_all(dir);
}

TEST(AssetCatalog, EnvironmentOverridesTheBuiltDirectory) {
    const char* old = std::getenv("TALVENOR_ASSET_DIR");
    const std::string saved = old ? old : "";
    ::setenv("TALVENOR_ASSET_DIR", "/elsewhere/assets", 1);
    EXPECT_EQ(fs::path("/elsewhere/assets"), AssetCatalog::DefaultDirectory());
    ::setenv("TALVENOR_ASSET_DIR", "", 1);
    EXPECT_EQ(fs::path(TALVENOR_ASSET_DIR), AssetCatalog::DefaultDirectory());
    if (old)
        ::setenv("TALVENOR_ASSET_DIR", saved.c_str(), 1);
    else
        ::unsetenv("TALVENOR_ASSET_DIR");
}

}  // namespace
}  // namespace talvenor::engine
