#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

namespace game::test {

// Level figures of a mono 16-bit clip, in dB of full scale, scaled by the volume it plays at.
inline double DbOf(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

inline double PeakDb(std::span<const std::int16_t> samples, float volume) {
    int loudest = 0;
    for (const std::int16_t sample : samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return DbOf(volume * loudest / 32768.0);
}

// The RMS of the loudest 300 ms stretch (of the whole clip when it is shorter).
inline double LoudnessDb(std::span<const std::int16_t> samples, int sampleRate, float volume) {
    if (samples.empty()) {
        return -std::numeric_limits<double>::infinity();
    }
    const auto window = std::min<std::size_t>(
        static_cast<std::size_t>(std::lround(0.3 * sampleRate)), samples.size());
    const auto energyOf = [](std::int16_t sample) {
        const double level = sample / 32768.0;
        return level * level;
    };
    double energy = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        energy += energyOf(samples[i]);
    }
    double loudest = energy;
    for (std::size_t i = window; i < samples.size(); ++i) {
        energy += energyOf(samples[i]) - energyOf(samples[i - window]);
        loudest = std::max(loudest, energy);
    }
    return DbOf(volume * std::sqrt(loudest / static_cast<double>(window)));
}

}  // namespace game::test
