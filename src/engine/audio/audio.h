#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/event.h"
#include "engine/core/world_module.h"
#include "engine/platform/audio_output.h"

namespace engine {

// The world's sound: named clips, played as effects or as the one loop, mixed in real time and
// sent to the output the runner gives (the device, a WAV recording). Without an output nothing
// is mixed and no device is touched, as headless runs need; what plays is still announced. An
// effect starts at the moment of real time it was asked for, whatever stage of the frame asked.
class Audio : public WorldModule {
  public:
    // Makes a clip's samples. Asked the first time the clip is mixed, so a run without an output
    // never spends the time synthesising sounds nobody hears.
    using ClipSource = std::function<std::shared_ptr<const SoundClip>()>;

    explicit Audio(World& world) : world_(world) {}
    static Audio& of(World& world);

    void addClip(const std::string& name, ClipSource source);
    void addClip(const std::string& name, SoundClip clip);
    bool hasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // Unknown names play nothing and announce nothing.
    void play(const std::string& name, float volume = 1.f);
    void loop(const std::string& name, float volume = 1.f);
    void stopLoop();
    void setMuted(bool muted) { mixer_.setMuted(muted); }
    bool muted() const { return mixer_.muted(); }
    void setOutput(std::shared_ptr<AudioOutput> output);

    // Each effect started, by name (the trace records them).
    Event<const std::string&> played;

    // Mixes up to the frame's real time; runs after update, and the runner may call it at the end.
    void afterUpdate() override { mixUntilNow(); }
    void mixUntilNow();

  private:
    struct Clip {
        ClipSource source;
        std::shared_ptr<const SoundClip> made;
    };
    std::size_t nowInSamples() const;
    const std::shared_ptr<const SoundClip>& samplesOf(Clip& clip);

    World& world_;
    std::map<std::string, Clip> clips_;
    // The loop asked for while there was no output to mix it into.
    std::string pendingLoop_;
    float pendingLoopVolume_ = 1.f;
    Mixer mixer_;
    std::shared_ptr<AudioOutput> output_;
    std::size_t mixed_ = 0;  // samples already sent to the output
    std::vector<float> block_;
};

}  // namespace engine
