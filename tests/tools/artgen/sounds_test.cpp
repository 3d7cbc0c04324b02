/*
 * Synthesises the game's sounds once for the whole suite and measures the WAV files that come out.
 * ReadWav checks the header and unpacks the samples; PeakOf, RmsOf and Db turn them into levels to
 * hold against the limits kPeakDb and kEffectRmsDb. The effects are checked for length, loudness
 * and quiet ends, the music for its length, level and a smooth join from its end to its start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>

#include "bake.h"
#include "baked.h"
#include "sounds.h"

namespace artgen::test {
namespace {

struct Wav {
    std::string error;  // "" when the file is a valid 16-bit PCM WAV
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Reads fixed offsets, so the header must be exactly 44 bytes, with "fmt " at 12 and "data" at 36;
// a file with other chunks between them is turned down. A missing file reads as empty and fails
// the same way. When several later checks fail, the error names the last of them.
Wav ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav wav;
    // WAV numbers are little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100.
    auto u16 = [&](size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto tag = [&](size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); };
    // The size is tested first because the tag reads need those bytes to exist.
    if (b.size() < 44 || tag(0) != "RIFF" || tag(8) != "WAVE" || tag(12) != "fmt " || tag(36) != "data") {
        wav.error = "not a canonical WAV";
        return wav;
    }
    // The RIFF size leaves out its own tag and size field, 8 bytes in all.
    if (u32(4) != b.size() - 8) wav.error = "RIFF size mismatch";
    if (u16(20) != 1) wav.error = "not PCM";
    wav.channels = int(u16(22));
    wav.rate = int(u32(24));
    wav.bits = int(u16(34));
    if (u32(40) != b.size() - 44) wav.error = "data size mismatch";
    // At two bytes a sample, mono at 44100 must state 88200 bytes a second and blocks of 2; stereo
    // must state 176400 and 4.
    if (u32(28) != unsigned(wav.rate * wav.channels * 2) || u16(32) != unsigned(wav.channels * 2)) {
        wav.error = "inconsistent byte rate or block align";
    }
    for (size_t i = 44; i + 1 < b.size(); i += 2) wav.samples.push_back(int16_t(u16(i)));
    return wav;
}

// Decibels relative to full scale: 32768 gives 0 and 16384 about -6. The floor keeps silence from
// taking the logarithm of zero.
double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

double PeakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    // Widened to int first, so that -32768 has a positive counterpart.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

double RmsOf(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    // The divisor is at least 1, so an empty clip gives 0 instead of a division by zero.
    return std::sqrt(sum / std::max<size_t>(1, s.size()));
}

// The sound manager's 39 clip names.
const std::vector<std::string> kClipNames = {
    "swap", "swapBack", "cookieCrush", "bomb", "bombExplode", "colRowBreaker", "colRowBreakerExplode", "rainbow",
    "rainbowExplode", "drop", "coinPay", "coinAdd", "UIPopupLevelSkipped", "waffleExplode", "collectTarget",
    "cageExplode", "gingerbreadExplode", "gingerbread", "marshmallowExplode", "collectibleExplode",
    "chocolateExplode", "rockCandyExplode", "amazing", "exellent", "great", "star1", "star2", "star3",
    "buttonClick", "UIPopupTarget", "UIPopupCompleted", "UIPopupWin", "UIPopupLose", "UIPopupNoMatches",
    "singleBooster", "rowBooster", "columnBooster", "rainbowBooster", "ovenBooster"};

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder must outlive each single test, so it is held by pointer and removed by the
        // delete in TearDownTestSuite.
        dir = new TempDir;
        RunJobs(SoundJobs(dir->Path()));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::filesystem::path File(const std::string& name) { return dir->Path() / "Sounds" / (name + ".wav"); }
    static TempDir* dir;
};
TempDir* Sounds::dir = nullptr;

TEST_F(Sounds, EveryClipOfTheSoundManagerIsSynthesised) {
    ASSERT_EQ(kClipNames.size(), 39u);
    std::set<std::string> made;
    for (const SoundClip& clip : EffectClips()) made.insert(clip.name);
    EXPECT_EQ(made, std::set<std::string>(kClipNames.begin(), kClipNames.end()));
}

TEST_F(Sounds, EffectsAreShortCleanAndEquallyLoud) {
    // The decibel limit as a sample value, plus 1 for rounding to whole numbers; -1 dB would give
    // about 29,205.
    const double ceiling = 32768 * std::pow(10.0, kPeakDb / 20) + 1;
    for (const std::string& name : kClipNames) {
        SCOPED_TRACE(name);
        Wav wav = ReadWav(File(name));
        ASSERT_EQ(wav.error, "");
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_EQ(wav.bits, 16);
        const double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, 0.04);
        EXPECT_LE(seconds, 2.5);
        EXPECT_LE(PeakOf(wav.samples), ceiling) << "clips above -1 dBFS";
        EXPECT_LT(PeakOf(wav.samples), 32767) << "full scale";
        // Loudness: every effect near the same level, none silent.
        EXPECT_GT(Db(RmsOf(wav.samples)), kEffectRmsDb - 6);
        // The window is lopsided: a clip may be up to 6 dB below the target, about half its
        // amplitude, but only 0.5 dB above it.
        EXPECT_LT(Db(RmsOf(wav.samples)), kEffectRmsDb + 0.5);
        // Starts and ends at rest: no click.
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_LT(std::abs(int(wav.samples.front())), 600);
        EXPECT_LT(std::abs(int(wav.samples.back())), 600);
    }
}

TEST_F(Sounds, MusicIsASeamlessStereoLoop) {
    Wav wav = ReadWav(File(kMusicName));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, 44100);
    // Samples of the two channels alternate, so they are halved to count frames.
    const double seconds = double(wav.samples.size()) / 2 / wav.rate;
    EXPECT_GE(seconds, 20);
    EXPECT_LE(seconds, 30);
    EXPECT_LE(PeakOf(wav.samples), 32768 * std::pow(10.0, kPeakDb / 20) + 1);
    EXPECT_GT(Db(RmsOf(wav.samples)), -24);
    // The last frame flows into the first: the jump is no bigger than between neighbours.
    const size_t n = wav.samples.size();
    int largestStep = 0;
    // Two places back is the same channel one frame earlier; one place back would compare left
    // with right.
    for (size_t i = 2; i < n; ++i) largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 2]));
    for (int c = 0; c < 2; ++c) {
        EXPECT_LE(std::abs(wav.samples[size_t(c)] - wav.samples[n - 2 + size_t(c)]), largestStep) << "channel " << c;
    }
}

}  // namespace
}  // namespace artgen::test
