// The generated sound effects and music that the game looks up by name.
// Regenerate them with tools/sfxgen (see its README) when this fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = GRAFT_ASSET_DIR;

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks instead of assuming the 44-byte layout, so a file
// with extra chunks is read correctly and a truncated one is refused.
std::optional<Wav> ParseWav(const std::vector<uint8_t>& b, std::string& why) {
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Wav w;
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            why = "chunk runs past the end of the file";
            return std::nullopt;
        }
        if (Tag(b, at, "fmt ") && size >= 16) {
            w.format = static_cast<uint16_t>(Le(b, body, 2));
            w.channels = static_cast<uint16_t>(Le(b, body + 2, 2));
            w.rate = Le(b, body + 4, 4);
            w.bits = static_cast<uint16_t>(Le(b, body + 14, 2));
            haveFmt = true;
        } else if (Tag(b, at, "data")) {
            if (size % 2 != 0) {
                why = "data is not whole 16-bit samples";
                return std::nullopt;
            }
            for (size_t i = 0; i < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(Le(b, body + i, 2)));
            haveData = true;
        }
        at = body + size + (size & 1u);
    }
    if (!haveFmt || !haveData) {
        why = "missing fmt or data chunk";
        return std::nullopt;
    }
    return w;
}

// -1 dBFS: anything louder leaves no headroom for the mixer.
constexpr int kPeakLimit = 29204;

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t x : s) p = std::max(p, std::abs(static_cast<int>(x)));
    return p;
}

// How sharp the step from the last sample back to the first is, against the
// 50 ms on either side; a loop that clicks stands out by a large factor.
double SeamRatio(const std::vector<int16_t>& s, uint32_t rate) {
    const size_t n = s.size();
    auto d2 = [&](size_t i) {
        const double a = s[(i + n - 1) % n], b = s[i % n], c = s[(i + 1) % n];
        return std::abs(a - 2 * b + c);
    };
    const size_t w = rate / 20;
    const double seam = std::max(d2(n - 1), d2(0));
    double around = 0;
    for (size_t i = 2; i < w; ++i) around = std::max({around, d2(i), d2(n - 2 - i)});
    return around > 0 ? seam / around : (seam == 0 ? 0 : 1e9);
}

// Every key the game plays, as it looks them up (lower case).
const char* const kSfxKeys[] = {
    "building",          "fail",              "cha_ching",           "gameover_fail",
    "success",           "region_fanfare",    "region_loss",         "notification_paper",
    "notification_intel", "police_paid_off_1", "police_paid_off_2",  "police_paid_off_3",
    "police_paid_off_4", "corrupted_country_1", "corrupted_country_2", "door_shut",
    "event_trumpet",     "super_worldleader", "machinegun",          "gameover_win",
    "worldpolicesearching", "worldleader_suspects",
};

class SoundAssetsSfxTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundAssetsSfxTest, IsCleanMonoPcm) {
    const fs::path path = kAssets / "sfx" / (std::string(GetParam()) + ".wav");
    ASSERT_TRUE(fs::exists(path)) << path;
    std::string why;
    const auto wav = ParseWav(ReadAll(path), why);
    ASSERT_TRUE(wav) << path << ": " << why;
    EXPECT_EQ(wav->format, 1) << "PCM";
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
    const double seconds = static_cast<double>(wav->samples.size()) / wav->rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 8.0);
    EXPECT_LT(Peak(wav->samples), kPeakLimit) << "clips or leaves no headroom";
}

INSTANTIATE_TEST_SUITE_P(Keys, SoundAssetsSfxTest, ::testing::ValuesIn(kSfxKeys),
                         [](const auto& p) { return std::string(p.param); });

TEST(SoundAssetsTest, PoliceSearchLoopHasNoSeam) {
    std::string why;
    const auto wav = ParseWav(ReadAll(kAssets / "sfx" / "worldpolicesearching.wav"), why);
    ASSERT_TRUE(wav) << why;
    ASSERT_GT(wav->samples.size(), wav->rate / 5);
    EXPECT_LT(SeamRatio(wav->samples, wav->rate), 2.0);
}

TEST(SoundAssetsTest, SeamCheckCatchesAClick) {
    // A tone cut off mid-cycle: the seam measure must flag it.
    std::vector<int16_t> cut(22050);
    for (size_t i = 0; i < cut.size(); ++i)
        cut[i] = static_cast<int16_t>(10000 * std::sin(2 * 3.14159265358979 * 441.3 * i / 22050.0));
    EXPECT_GT(SeamRatio(cut, 22050), 2.0);
}

// Music clips are named by the file name without extension. The game's build
// settings name the boss-message track and the three late-game tracks of
// "music_game"; below 50 % corruption the rotation needs two more.
struct Theme {
    const char* label;
    std::vector<std::string> tracks;
};

const Theme kThemes[] = {
    {"music_main", {"main_theme"}},
    {"music_game",
     {"game_dead_drop", "game_back_channel", "game_stakeout_looping", "game_boss_memo",
      "game_late_iron_grip", "game_late_puppet_strings", "game_late_velvet_coup"}},
    {"music_chaos", {"chaos_manhunt", "chaos_lockdown"}},
};

TEST(SoundAssetsTest, EveryMusicTrackIsAMonoVorbisOrWaveFile) {
    for (const Theme& theme : kThemes) {
        for (const std::string& track : theme.tracks) {
            SCOPED_TRACE(std::string(theme.label) + "/" + track);
            const fs::path base = kAssets / "music" / theme.label / track;
            fs::path ogg = base, wavPath = base;
            ogg += ".ogg";
            wavPath += ".wav";
            if (fs::exists(ogg)) {
                const auto b = ReadAll(ogg);
                ASSERT_TRUE(Tag(b, 0, "OggS")) << "not an Ogg stream";
                // The first page carries the Vorbis identification header:
                // packet type 1, "vorbis", version, channels, sample rate.
                const size_t segments = b.size() > 26 ? b[26] : 0;
                const size_t packet = 27 + segments;
                ASSERT_GT(b.size(), packet + 16);
                ASSERT_EQ(b[packet], 1);
                ASSERT_EQ(std::string(b.begin() + static_cast<std::ptrdiff_t>(packet) + 1,
                                      b.begin() + static_cast<std::ptrdiff_t>(packet) + 7),
                          "vorbis");
                EXPECT_EQ(b[packet + 11], 1) << "channels";
                EXPECT_GE(Le(b, packet + 12, 4), 22050u) << "sample rate";
            } else {
                ASSERT_TRUE(fs::exists(wavPath)) << "neither " << ogg << " nor " << wavPath;
                std::string why;
                const auto wav = ParseWav(ReadAll(wavPath), why);
                ASSERT_TRUE(wav) << why;
                EXPECT_EQ(wav->channels, 1);
                EXPECT_LT(Peak(wav->samples), kPeakLimit);
            }
        }
    }
}

}  // namespace
