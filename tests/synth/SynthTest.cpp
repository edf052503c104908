// The synthesizer that renders the game's music: its score variants, its rate halving and its
// loudness meter, which the music report and the level of every track depend on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/synth/Dsp.h"
#include "tools/synth/Render.h"
#include "tools/synth/Score.h"

namespace {

namespace ts = talvenor::tools;
namespace fs = std::filesystem;

ts::Score ScoreOf(const std::string& text) {
    const fs::path p =
        fs::temp_directory_path() /
        ("talvenor_synth_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".score");
    std::ofstream(p) << text;
    try {
        ts::Score s = ts::ParseScore(p.string());
        fs::remove(p);
        return s;
    } catch (...) {
        fs::remove(p);
        throw;
    }
}

std::vector<double> Sine(double freq, double amp, int rate, double seconds) {
    std::vector<double> x(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = amp * std::sin(2 * ts::kPi * freq * static_cast<double>(i) / rate);
    return x;
}

double Rms(const std::vector<double>& x, size_t skip) {
    double sum = 0;
    for (size_t i = skip; i + skip < x.size(); ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - 2 * skip));
}

// The reference of ITU-R BS.1770: a full-scale 997 Hz sine reads -3.01 LUFS in one channel, and
// the meter reads the same at either of our sample rates.
TEST(SynthLoudness, TheReferenceSineReadsItsLevelAtBothRates) {
    for (int rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(ts::IntegratedLoudness(Sine(997, 1.0, rate, 5), rate), -3.01, 0.1);
        EXPECT_NEAR(ts::IntegratedLoudness(Sine(997, 0.1, rate, 5), rate), -23.01, 0.1);
        // The head's shelf: 4 kHz reads louder than 1 kHz at the same level, 50 Hz softer.
        EXPECT_GT(ts::IntegratedLoudness(Sine(4000, 0.1, rate, 5), rate), -23.01 + 3);
        EXPECT_LT(ts::IntegratedLoudness(Sine(50, 0.1, rate, 5), rate), -23.01 - 0.5);
    }
    // Silence between two loud passages does not lower the reading: the gate leaves it out.
    std::vector<double> gated = Sine(997, 0.1, 44100, 3);
    gated.resize(gated.size() * 3, 0.0);
    EXPECT_NEAR(ts::IntegratedLoudness(gated, 44100), -23.01, 0.3);
}

TEST(SynthRate, HalvingKeepsTheBandAndDropsWhatWouldFoldBack) {
    const auto low = ts::HalveRate(Sine(3000, 0.5, 44100, 1), false);
    const auto high = ts::HalveRate(Sine(15000, 0.5, 44100, 1), false);
    ASSERT_EQ(low.size(), 22050u);
    EXPECT_NEAR(Rms(low, 200), 0.5 / std::sqrt(2.0), 0.01);
    // 15 kHz would fold back to 7 kHz at 22.05 kHz: it must be gone, not moved.
    EXPECT_LT(Rms(high, 200), 0.5 * 0.003);
}

TEST(SynthRate, AHalfRateLoopIsItsWrittenLengthAndJoins) {
    const ts::Score score = ScoreOf(R"(tempo 120
meter 4
loop on
rate 22050
loudness -20 lufs
voice lead flute
section A
lead: C5:1 E5:1 G5:2 | C6:4
)");
    const auto s = ts::RenderScore(score);
    // Eight beats at 120 beats a minute: four seconds.
    ASSERT_EQ(s.size(), 4u * 22050u);
    const double seam = std::abs(static_cast<double>(s.front()) - s.back());
    double largest = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<double>(s[i]) - s[i - 1]));
    EXPECT_LE(seam, largest);
    std::vector<double> x(s.begin(), s.end());
    for (double& v : x) v /= 32768.0;
    EXPECT_NEAR(ts::IntegratedLoudness(x, 22050), -20, 0.2);
}

constexpr const char* kTwoVoices = R"(tempo 60
meter 4
voice lead flute
voice other erhu
voice drum drums
section A
lead: C4:1 D4:1 E4:2
drum: kick:2 snare:2
)";

const ts::NoteEvent* At(const ts::Section& s, int voice, double beat) {
    for (const auto& ev : s.events)
        if (ev.voice == voice && std::abs(ev.beat - beat) < 1e-9) return &ev;
    return nullptr;
}

TEST(SynthVariants, EachOperationChangesItsBaseSection) {
    const double c4 = 440.0 * std::pow(2.0, -9.0 / 12);
    const ts::Score s = ScoreOf(std::string(kTwoVoices) + R"(variant R A retro=lead
variant T A transpose=12
variant M A move=lead:other mute=drum
variant G A augment
variant O A octave=lead:-1 vel=lead:0.5 copy=lead:other
form A R T M G O
)");
    const ts::Section& a = s.sections.at("A");
    // Backwards: E4 (two beats) first, then D4, then C4 in the last beat.
    const ts::Section& r = s.sections.at("R");
    ASSERT_NE(At(r, 0, 0), nullptr);
    EXPECT_NEAR(At(r, 0, 0)->freqs[0], c4 * std::pow(2.0, 4.0 / 12), 1e-6);
    ASSERT_NE(At(r, 0, 3), nullptr);
    EXPECT_NEAR(At(r, 0, 3)->freqs[0], c4, 1e-6);
    EXPECT_NE(At(r, 2, 0), nullptr) << "the drums keep their places";
    // An octave up everywhere, drums untouched.
    EXPECT_NEAR(At(s.sections.at("T"), 0, 0)->freqs[0], 2 * c4, 1e-6);
    // Another instrument plays the tune; the drums are gone.
    const ts::Section& m = s.sections.at("M");
    EXPECT_EQ(At(m, 0, 0), nullptr);
    ASSERT_NE(At(m, 1, 0), nullptr);
    EXPECT_EQ(At(m, 2, 0), nullptr);
    // Half speed: twice as long, every note at twice its place and length.
    const ts::Section& g = s.sections.at("G");
    EXPECT_DOUBLE_EQ(ts::SectionBeats(s, g), 2 * ts::SectionBeats(s, a));
    ASSERT_NE(At(g, 0, 4), nullptr);
    EXPECT_DOUBLE_EQ(At(g, 0, 4)->beats, 4);
    // A copy an octave down, softer, beside the other voice's doubling at the old pitch.
    const ts::Section& o = s.sections.at("O");
    EXPECT_NEAR(At(o, 0, 0)->freqs[0], c4 / 2, 1e-6);
    EXPECT_DOUBLE_EQ(At(o, 0, 0)->velocity, At(a, 0, 0)->velocity * 0.5);
    ASSERT_NE(At(o, 1, 0), nullptr);
    EXPECT_EQ(o.variantOf, "A");

    const ts::ScoreSummary sum = ts::Summarize(s);
    EXPECT_EQ(sum.sections, 6);
    EXPECT_EQ(sum.writtenSections, 1);
    EXPECT_DOUBLE_EQ(sum.seconds, 4 * 5 + 8);
}

TEST(SynthVariants, TheReportCountsARepeatOnce) {
    const ts::Score s = ScoreOf(std::string(kTwoVoices) + "variant B A retro=lead\nform A B A\n");
    const ts::ScoreSummary sum = ts::Summarize(s);
    EXPECT_EQ(sum.bars, 3);
    EXPECT_DOUBLE_EQ(sum.seconds, 12);
    EXPECT_DOUBLE_EQ(sum.distinctSeconds, 8);
    EXPECT_EQ(sum.sections, 2);
}

TEST(SynthVariants, MistakesAreNamedWithTheirLine) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"variant B Z retro=lead", "variant of unknown section 'Z'"},
        {"variant B A retro=nobody", "unknown voice 'nobody'"},
        {"variant B A move=drum:lead", "mixes a drum voice and a pitched one"},
        {"variant B A sideways", "unknown variant operation 'sideways'"},
        {"variant A A augment", "section 'A' defined twice"},
        {"variant B A octave=lead", "expected VOICE:VALUE"},
        {"rate 48000", "rate must be 44100 or 22050"},
        {"loudness -20 loudly", "loudness is measured 'short' or 'lufs'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ScoreOf(std::string(kTwoVoices) + c.line + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(":9: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

}  // namespace
