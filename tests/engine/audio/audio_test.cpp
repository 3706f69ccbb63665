#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_recorder.h"
#include "engine/core/world.h"
#include "support/test_support.h"

namespace {

using engine::SoundClip;

// Loudness of samples [from, to) as the root of their mean square.
float loudness(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from)) / 32767.0) : 0.f;
}

SoundClip beep(float seconds) {
    engine::Synth::Tone t;
    t.seconds = seconds;
    t.attack = t.release = 0.f;
    return engine::Synth::tone(t);
}

// Effects asked for at any stage of a frame start at that frame's real time in the recording,
// overlap without wrapping round, and a muted mixer still moves them on but gives silence.
TEST(AudioTest, EffectsLandAtTheRealTimeTheyWerePlayedAndMutingSilencesThem) {
    engine::World world;
    engine::Audio& audio = engine::Audio::of(world);
    auto recording = std::make_shared<engine::WavRecorder>();
    audio.setOutput(recording);
    audio.addClip("beep", beep(0.1f));
    std::vector<std::string> heard;
    audio.played.subscribe(&heard, [&](const std::string& n) { heard.push_back(n); });
    const float dt = 1.f / 60.f;
    testing_support::runFrames(world, 30, dt);  // 0.5 s of silence
    audio.play("beep");
    audio.play("beep");  // two at once: louder, still within range
    audio.play("no such sound");
    testing_support::runFrames(world, 30, dt);
    audio.setMuted(true);
    audio.play("beep");
    testing_support::runFrames(world, 30, dt);
    audio.mixUntilNow();
    const auto& s = recording->samples();
    const std::size_t rate = SoundClip::kSampleRate;
    ASSERT_NEAR(static_cast<double>(s.size()), 1.5 * rate - rate / 60.0, 2.0);
    const std::size_t start = static_cast<std::size_t>(std::lround(29 * dt * rate));
    EXPECT_EQ(loudness(s, 0, start), 0.f);
    EXPECT_GT(loudness(s, start, start + rate / 10), 0.5f);
    EXPECT_EQ(loudness(s, start + rate / 10 + 2, start + rate / 2), 0.f);
    EXPECT_EQ(loudness(s, s.size() - rate / 2, s.size()), 0.f);  // muted
    EXPECT_EQ(heard, (std::vector<std::string>{"beep", "beep", "beep"}));
}

TEST(AudioTest, WithoutAnOutputNothingIsMixedButWhatPlaysIsStillAnnounced) {
    engine::World world;
    engine::Audio& audio = engine::Audio::of(world);
    audio.addClip("beep", beep(0.1f));
    int heard = 0;
    audio.played.subscribe(&heard, [&](const std::string&) { ++heard; });
    for (int i = 0; i < 100; ++i) audio.play("beep");
    testing_support::runFrames(world, 10);
    EXPECT_EQ(heard, 100);
}

TEST(AudioTest, TheLoopRepeatsWithoutAGapUntilStopped) {
    engine::Mixer mixer;
    auto clip = std::make_shared<SoundClip>(beep(0.01f));
    mixer.setLoop(clip);
    std::vector<float> out(clip->samples.size() * 3 + 7);
    mixer.render(out);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], std::tanh(clip->samples[i % clip->samples.size()])) << i;
    mixer.stopLoop();
    mixer.render(out);
    for (float o : out) ASSERT_EQ(o, 0.f);
}

TEST(AudioTest, TheRecordingIsA16BitMonoWavAt48kHz) {
    testing_support::TempDir dir;
    engine::WavRecorder r;
    r.write({0.f, 1.f, -1.f, 2.f});
    std::string error;
    ASSERT_TRUE(r.save(dir.path() / "a.wav", error)) << error;
    std::ifstream in(dir.path() / "a.wav", std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(b.size(), 44u + 8u);
    auto u16 = [&](std::size_t at) {
        return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16;
    };
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 8u);
    EXPECT_EQ(std::int16_t(u16(46)), 32767);
    EXPECT_EQ(std::int16_t(u16(48)), -32767);
    EXPECT_EQ(std::int16_t(u16(50)), 32767);  // clipped
}

}  // namespace
