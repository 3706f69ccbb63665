/*
 * Runs the game's `sim` command and checks what it leaves on disk: a WAV recording, a trace of
 * sound events, a scene dump and the saved progress. recordLevel1 pairs the first two, so a test
 * can take a sound's time from the trace and measure the samples there with loudnessAt; both are
 * taken to start at the same moment. Each test owns its user folder and can set the sound switch
 * there before a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

constexpr int kRate = 48000;

// Skips a 44-byte header and joins each pair of bytes, low byte first, into a signed sample: 0x34
// 0x12 gives 0x1234 = 4660. The unsigned casts keep a low byte of 0x80 or more from sign-extending
// over the high one.
std::vector<std::int16_t> wavSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    EXPECT_GE(b.size(), 44u);
    std::vector<std::int16_t> s((b.size() - 44) / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(b[44 + 2 * i]) |
                                         static_cast<std::uint8_t>(b[45 + 2 * i]) << 8);
    return s;
}

// Loudness (root mean square, 1 = full scale) of the 50 ms from `at` seconds on.
float loudnessAt(const std::vector<std::int16_t>& s, double at) {
    // Both ends are clamped, so a window past the recording is empty and counts as silence. For
    // `at` = 1.0 it spans samples 48000 to 50399, read as a single channel.
    const auto from = std::min(s.size(), static_cast<std::size_t>(at * kRate));
    const auto to = std::min(s.size(), from + kRate / 20);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from)) / 32767.0) : 0.f;
}

struct Recording {
    std::vector<std::int16_t> samples;
    std::vector<std::pair<double, std::string>> sounds;  // real time, name
};

// The bot plays level 1 to its win with the sound recorded.
Recording recordLevel1(const TempDir& user) {
    TempDir out;
    const auto r = testing_support::runStackfort(
        {"sim", "--level", "0", "--bot", "--seconds", "200", "--stop-on", "game_finished",
         "--user-dir", user.path().string(), "--audio-out", (out.path() / "l1.wav").string(),
         "--trace", (out.path() / "trace.jsonl").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Recording rec{wavSamples(out.path() / "l1.wav"), {}};
    std::ifstream trace(out.path() / "trace.jsonl");
    for (std::string line; std::getline(trace, line);)
        if (const json e = json::parse(line); e["type"] == "sound")
            rec.sounds.emplace_back(e["realtime"].get<double>(), e["name"]);
    return rec;
}

TEST(RecordedAudioTest, Level1SoundsAtItsShotsAndPickupsAndIsSilentBeforeTheRound) {
    TempDir user;
    const Recording rec = recordLevel1(user);
    ASSERT_GT(rec.samples.size(), static_cast<std::size_t>(60 * kRate));
    // Under the effects runs the round's soft loop; this is how loud the run mostly is.
    std::vector<float> level;
    for (double t = 0; t * kRate < double(rec.samples.size()); t += 0.05)
        level.push_back(loudnessAt(rec.samples, t));
    // The median is taken because short loud effects barely move it, unlike a mean. nth_element
    // puts the middle value in its place, which is all the next line reads.
    std::nth_element(level.begin(), level.begin() + level.size() / 2, level.end());
    const float usual = level[level.size() / 2];
    // A zero here would let the faintest noise pass the twice-as-loud checks below.
    EXPECT_GT(usual, 0.f);
    int shots = 0, pickups = 0;
    for (const auto& [at, name] : rec.sounds) {
        if (name != "shot" && name != "pickup") continue;
        (name == "shot" ? shots : pickups)++;
        EXPECT_GT(loudnessAt(rec.samples, at), 2 * usual) << name << " at " << at;
    }
    EXPECT_GT(shots, 0);
    EXPECT_GT(pickups, 0);
    // Nothing plays before the start is tapped (half a second in).
    EXPECT_EQ(loudnessAt(rec.samples, 0.0), 0.f);
}

TEST(RecordedAudioTest, WithSoundTurnedOffTheRecordingIsSilentThroughout) {
    TempDir user;
    user.write("progress.json", json{{"level", 0}, {"sound", false}});
    const Recording rec = recordLevel1(user);
    ASSERT_GT(rec.samples.size(), static_cast<std::size_t>(60 * kRate));
    // The trace still lists sounds when they are switched off, so the silence below cannot come
    // from a round in which nothing happened.
    EXPECT_FALSE(rec.sounds.empty());
    EXPECT_TRUE(
        std::all_of(rec.samples.begin(), rec.samples.end(), [](std::int16_t s) { return s == 0; }));
}

// The start panel's switch saves the choice; the next run starts with it and can turn it back.
TEST(RecordedAudioTest, TheStartPanelsSwitchTurnsSoundOffAndOnAndIsRemembered) {
    TempDir user, out;
    out.write("tap.json",
              json{{"events", {{{"at", 0.1}, {"click", "/Canvas/UIStart/SoundButton"}}}}});
    // Each call is a new run on the same user folder, which carries the choice over. The label
    // stays empty if the dump lacks the button, and the comparison then fails.
    auto tapOnce = [&] {
        const auto r = testing_support::runStackfort({"sim", "--level", "0", "--seconds", "0.3",
                                                      "--user-dir", user.path().string(), "--input",
                                                      (out.path() / "tap.json").string(), "--dump",
                                                      (out.path() / "dump.json").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::ifstream progress(user.path() / "progress.json"), dump(out.path() / "dump.json");
        std::string label;
        const json frames = json::parse(dump);
        for (const json& o : frames[0]["objects"])
            if (o["path"] == "/Canvas/UIStart/SoundButton/Label")
                for (const json& c : o["components"])
                    if (c["type"] == "UIText") label = c["fields"]["text"];
        return std::make_pair(json::parse(progress)["sound"].get<bool>(), label);
    };
    // The order matters: the first run finds no saved choice and switches sound off, the second
    // starts from that and switches it back on.
    EXPECT_EQ(tapOnce(), std::make_pair(false, std::string("SOUND OFF")));
    EXPECT_EQ(tapOnce(), std::make_pair(true, std::string("SOUND ON")));
}

}  // namespace
