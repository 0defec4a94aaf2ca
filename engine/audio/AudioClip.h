#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: interleaved 16-bit samples with their rate and channel count. Immutable once made;
// playing voices point at it, so a clip must outlive them (resources keep theirs until unloaded).
class AudioClip {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxSampleRate = 384000;

    // Null (with the reason in error, or logged when error is null) when the rate or channel
    // count is out of range or the samples do not make whole frames.
    static std::unique_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<std::int16_t> samples,
                                             std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Interleaved: frame f, channel c is samples()[f * channels() + c].
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    // Length in seconds.
    double duration() const { return static_cast<double>(frames()) / sampleRate_; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
        : name_(std::move(name)),
          sampleRate_(sampleRate),
          channels_(channels),
          samples_(std::move(samples)) {}

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
