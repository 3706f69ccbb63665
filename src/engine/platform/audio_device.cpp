#include "engine/platform/audio_device.h"

#include <SDL.h>

namespace engine {

namespace {
// Queued sound beyond this is dropped: a stalled frame must not leave the sound lagging behind.
constexpr std::uint32_t kMaxQueuedBytes = AudioOutput::kSampleRate / 4 * sizeof(float);
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioOutput::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A little silence first, so the first frames' sound does not run dry at once.
    const std::vector<float> lead(AudioOutput::kSampleRate / 20, 0.f);
    SDL_QueueAudio(id, lead.data(), static_cast<std::uint32_t>(lead.size() * sizeof(float)));
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(id));
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::write(const std::vector<float>& samples) {
    if (SDL_GetQueuedAudioSize(id_) > kMaxQueuedBytes) return;
    SDL_QueueAudio(id_, samples.data(), static_cast<std::uint32_t>(samples.size() * sizeof(float)));
}

}  // namespace engine
