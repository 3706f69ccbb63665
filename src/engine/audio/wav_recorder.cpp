/*
 * Collects samples in memory as 16-bit integers, then builds the whole file as one string, header
 * first, and hands it to FileWriter. Saving leaves the samples in place, so recording can go on
 * and be saved again.
 */
#include "engine/audio/wav_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_clip.h"
#include "engine/platform/file_writer.h"

namespace engine {

namespace {
// Lowest byte first, as WAV requires: 300 in 2 bytes is 44, then 1.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
}  // namespace

void WavRecorder::write(const std::vector<float>& samples) {
    // Clamped before scaling so that loud samples stay within 16 bits; 0.5 is stored as 16384.
    for (float s : samples)
        samples_.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
}

bool WavRecorder::save(const std::filesystem::path& file, std::string& error) const {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size counts what follows it: the 44 header bytes less the first 8, plus the data.
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);                          // format block size
    put(out, 1, 2);                           // PCM
    put(out, 1, 2);                           // mono
    put(out, SoundClip::kSampleRate, 4);      // samples a second
    put(out, SoundClip::kSampleRate * 2, 4);  // bytes a second
    put(out, 2, 2);                           // bytes a sample frame
    put(out, 16, 2);                          // bits a sample
    out += "data";
    put(out, dataBytes, 4);
    for (std::int16_t s : samples_) put(out, static_cast<std::uint16_t>(s), 2);
    return FileWriter::replace(file, out, error);
}

}  // namespace engine
