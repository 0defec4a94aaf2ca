/*
 * Turns raw 16-bit samples into an owned clip once they pass three checks: rate, then channel
 * count, then whole frames. The first failure ends the work with null, its reason going to the
 * caller's string or, without one, to the log.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
std::unique_ptr<AudioClip> Refuse(const std::string& name, std::string reason, std::string* error) {
    reason = fmt::format("audio clip '{}': {}", name, reason);
    if (error) {
        *error = std::move(reason);
    } else {
        spdlog::error("{}", reason);
    }
    return nullptr;
}
}  // namespace

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<std::int16_t> samples,
                                             std::string* error) {
    if (sampleRate < 1 || sampleRate > kMaxSampleRate) {
        return Refuse(name,
                      fmt::format("sample rate {} is outside 1..{}", sampleRate, kMaxSampleRate),
                      error);
    }
    if (channels < 1 || channels > kMaxChannels) {
        return Refuse(name, fmt::format("{} channels is outside 1..{}", channels, kMaxChannels),
                      error);
    }
    // The channel check above has ruled out a zero divisor here. 7 samples in 2 channels leave 1
    // over and are refused, while an empty vector passes and gives a clip of 0 frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return Refuse(name,
                      fmt::format("{} samples do not make whole frames of {} channels",
                                  samples.size(), channels),
                      error);
    }
    return std::unique_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace engine
