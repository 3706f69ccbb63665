/*
 * Synthesises the game's sounds from tones and noise and plays them by name through a world's
 * Audio. The calls that play, loop, stop or mute all reach it through audioOf, which installs the
 * clips first, so callers need no set-up step. Clips are registered as functions that make them on
 * demand, and the results are shared across the process, while muting is set on each Audio.
 */
#include "game/core/game_sounds.h"

#include <iterator>
#include <memory>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "game/core/progress.h"

namespace game {

namespace {

using engine::SoundClip;
using engine::Synth;
using Wave = Synth::Wave;

// The release takes 70% of the length, so a 0.1 s blip spends 0.07 s fading out.
SoundClip blip(float fromHz, float toHz, float seconds, Wave wave, float volume) {
    Synth::Tone t;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.seconds = seconds;
    t.wave = wave;
    t.volume = volume;
    t.release = seconds * 0.7f;
    return Synth::tone(t);
}

// Noise gives the impact and a sine falling one octave gives the body: a lowHz of 140 slides down
// to 70 over the same time.
SoundClip thud(float seconds, float brightness, float volume, float lowHz) {
    SoundClip c = Synth::noise(seconds, brightness, volume, 0.002f, seconds * 0.8f);
    Synth::mix(c, blip(lowHz, lowHz * 0.5f, seconds, Wave::Sine, volume));
    return c;
}

// A quiet chord that swells and fades twice in four seconds; every partial makes whole cycles
// in that time, so the loop has no seam.
SoundClip pad() {
    SoundClip c;
    for (const float hz : {110.f, 165.f, 220.f, 277.f}) {
        Synth::Tone t;
        t.startHz = t.endHz = hz;
        t.seconds = 4.f;
        t.volume = 0.05f;
        // No fade at either end, since it would be heard as a dip at each repeat of the loop.
        t.attack = t.release = 0.f;
        Synth::mix(c, Synth::tone(t));
    }
    // The sine has a period of two seconds, so the gain swings between 0.3 and 1.0 twice in the
    // clip and is 0.65 at both ends, where the loop joins.
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / SoundClip::kSampleRate;
        c.samples[i] *= 0.65f + 0.35f * std::sin(3.14159265f * t);
    }
    return c;
}

SoundClip fanfare() {
    SoundClip c;
    const float notes[] = {523.f, 659.f, 784.f, 1047.f};
    // Notes start at 0, 0.13, 0.26 and 0.39 s. The first three last 0.16 s and so overlap the next
    // by 0.03 s, and the last rings for 0.6 s.
    for (int i = 0; i < 4; ++i)
        Synth::mix(c, blip(notes[i], notes[i], i == 3 ? 0.6f : 0.16f, Wave::Triangle, 0.45f),
                   0.13f * static_cast<float>(i));
    return c;
}

SoundClip chord(float seconds) {
    SoundClip c = thud(0.12f, 0.3f, 0.3f, 160.f);
    Synth::mix(c, blip(392.f, 392.f, seconds, Wave::Square, 0.12f), 0.05f);
    Synth::mix(c, blip(523.f, 523.f, seconds, Wave::Square, 0.12f), 0.05f);
    return c;
}

engine::Audio& audioOf(engine::World& world) {
    engine::Audio& audio = engine::Audio::of(world);
    GameSounds::install(audio);
    return audio;
}

}  // namespace

void GameSounds::install(engine::Audio& audio) {
    // One name stands for the whole table, so "pickup" must stay in it. Returning here also leaves
    // a later mute choice untouched.
    if (audio.hasClip("pickup")) return;
    // Made once per process, and only when a world first mixes them: every world of a test
    // program, and every headless run without an output, would otherwise synthesise them all.
    static const std::pair<const char*, SoundClip (*)()> kEffects[] = {
        {"pickup", [] { return blip(660.f, 990.f, 0.09f, Wave::Sine, 0.4f); }},
        {"delivery", [] { return blip(520.f, 390.f, 0.1f, Wave::Triangle, 0.45f); }},
        {"build", [] { return chord(0.35f); }},
        {"shot", [] { return thud(0.25f, 0.15f, 0.5f, 140.f); }},
        {"hit", [] { return thud(0.15f, 0.6f, 0.45f, 220.f); }},
        {"piece", [] { return thud(0.3f, 0.35f, 0.5f, 300.f); }},
        {"collapse", [] { return thud(1.1f, 0.1f, 0.8f, 90.f); }},
        {"win", fanfare},
        {"loop", pad},
    };
    // One slot per row of kEffects, filled when that clip is first asked for. The shared pointer
    // lets several Audio objects use the same samples.
    static std::shared_ptr<const SoundClip> made[std::size(kEffects)];
    for (std::size_t i = 0; i < std::size(kEffects); ++i)
        audio.addClip(kEffects[i].first, [i] {
            if (!made[i]) made[i] = std::make_shared<const SoundClip>(kEffects[i].second());
            return made[i];
        });
    audio.setMuted(!Progress::load(true).sound);
}

void GameSounds::play(engine::World& world, const char* name) { audioOf(world).play(name); }

void GameSounds::startLoop(engine::World& world) { audioOf(world).loop("loop"); }

void GameSounds::stopLoop(engine::World& world) { audioOf(world).stopLoop(); }

// Saved first, because audioOf may install the clips now and read the mute choice back from the
// progress. The explicit setMuted serves an Audio that was installed earlier.
void GameSounds::setSoundOn(engine::World& world, bool on) {
    Progress::recordSound(on);
    audioOf(world).setMuted(!on);
}

bool GameSounds::soundOn(engine::World& world) { return !audioOf(world).muted(); }

}  // namespace game
