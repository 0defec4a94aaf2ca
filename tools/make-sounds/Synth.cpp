/*
 * Turns descriptions of tones and noise bursts into mono float buffers and offers the steps that
 * build a clip from them. A Render call owns its phases, noise and filter state, so the same input
 * gives the same samples. Buffers are then placed with Mix, which grows the target, or with
 * MixLooped and LoopedEcho, which keep its length and wrap round its end. Level measures with
 * LoudnessDb before it scales.
 */
#include "tools/make-sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sounds {

namespace {

// Removes the step discontinuity of a saw or square edge (polynomial band-limited step).
double PolyBlep(double t, double dt) {
    // Both branches meet halfway up the jump: the correction is -1 at phase 0 and nears +1 just
    // before phase 1, so a saw reads 0 on either side of its wrap instead of leaping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sample of a waveform at phase (in cycles, 0..1) advancing by dt cycles a sample.
double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::kSine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::kTriangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::kSquare: {
            const double square = phase < 0.5 ? 1.0 : -1.0;
            // The square rises at phase 0 and falls at 0.5; the half-cycle shift moves the second
            // correction onto the falling edge.
            return square + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        }
        case Wave::kSaw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    }
    return 0.0;
}

void Advance(double& phase, double dt) {
    phase += dt;
    phase -= std::floor(phase);
}

// The frequency after `progress` (0..1) of an exponential glide from `from` to `to` (0: none).
double Glide(double from, double to, double progress) {
    // Equal steps of progress give equal pitch ratios: 400 to 100 Hz passes 200 Hz halfway. `from`
    // must be above zero when `to` is.
    return to > 0.0 ? from * std::pow(to / from, progress) : from;
}

}  // namespace

std::size_t SamplesOf(double seconds) {
    return seconds > 0.0 ? static_cast<std::size_t>(std::lround(seconds * kSampleRate)) : 0;
}

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// The shifts never turn a nonzero state into zero, and the constructor replaces a zero seed, so
// the quotient runs from just above 0 to 2.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

float Filter::Step(float in, double cutoffHz) {
    if (kind_ == Kind::kNone) {
        return in;
    }
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 19845 Hz.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
    const double a1 = 1.0 / (1.0 + g * (g + damping_));
    const double a2 = g * a1;
    const double a3 = g * a2;
    // band_ and low_ carry over from sample to sample, so a Filter serves one signal only. Both
    // outputs are worked out from the old state before it is overwritten.
    const double v3 = in - low_;
    const double band = a1 * band_ + a2 * v3;
    const double low = low_ + a2 * band_ + a3 * v3;
    band_ = 2.0 * band - band_;
    low_ = 2.0 * low - low_;
    switch (kind_) {
        case Kind::kLowPass:
            return static_cast<float>(low);
        case Kind::kBandPass:
            return static_cast<float>(band);
        case Kind::kHighPass:
            return static_cast<float>(in - damping_ * band - low);
        case Kind::kNone:
            break;
    }
    return in;
}

double Envelope::At(double t, double held) const {
    const auto whileHeld = [this](double u) {
        if (u < attack) {
            return u / attack;
        }
        const double fall = decay > 0.0 ? std::exp(-(u - attack) / decay) : 0.0;
        return sustain + (1.0 - sustain) * fall;
    };
    if (t < held) {
        return whileHeld(t);
    }
    // The release scales the level reached when the hold ended. With attack 0.1 and held 0.05 that
    // is 0.5, and halfway through the release 0.25.
    const double released = release > 0.0 ? (t - held) / release : 1.0;
    return released < 1.0 ? whileHeld(held) * (1.0 - released) : 0.0;
}

Buffer Render(const Tone& tone) {
    Buffer out(SamplesOf(tone.seconds + tone.envelope.release));
    Filter lowPass(tone.lowPassHz > 0.0 ? Filter::Kind::kLowPass : Filter::Kind::kNone, 0.707);
    const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
    double phase = 0.0;
    double detunedPhase = 0.25;  // out of step with the first, so the pair does not start summed
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = tone.seconds > 0.0 ? std::min(t / tone.seconds, 1.0) : 1.0;
        double freq = Glide(tone.freq, tone.endFreq, progress);
        if (tone.vibratoCents > 0.0) {
            const double wobble = std::sin(2.0 * std::numbers::pi * tone.vibratoHz * t);
            freq *= std::pow(2.0, tone.vibratoCents / 1200.0 * wobble);
        }
        // The phase is summed step by step rather than taken from freq * t, which would jump
        // whenever glide or vibrato changes the frequency.
        const double dt = freq / kSampleRate;
        double sample = Oscillator(tone.wave, phase, dt);
        Advance(phase, dt);
        if (tone.detuneCents != 0.0) {
            sample = 0.5 * (sample + Oscillator(tone.wave, detunedPhase, dt * detune));
            Advance(detunedPhase, dt * detune);
        }
        const auto level =
            static_cast<float>(sample * tone.gain * tone.envelope.At(t, tone.seconds));
        out[i] = lowPass.Step(level, tone.lowPassHz);
    }
    return out;
}

Buffer Render(const NoiseBurst& burst) {
    Buffer out(SamplesOf(burst.seconds + burst.envelope.release));
    Noise noise(burst.seed);
    Filter filter(burst.filter, burst.resonance);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = burst.seconds > 0.0 ? std::min(t / burst.seconds, 1.0) : 1.0;
        // The noise is filtered before the envelope, so the filter's ringing fades with the burst.
        // For a tone the envelope comes first.
        const float filtered =
            filter.Step(noise.Next(), Glide(burst.cutoffHz, burst.endCutoffHz, progress));
        out[i] = static_cast<float>(filtered * burst.gain * burst.envelope.At(t, burst.seconds));
    }
    return out;
}

void Mix(Buffer& out, double atSeconds, const Buffer& voice, float gain) {
    const std::size_t start = SamplesOf(atSeconds);
    // A gap between the old end and the start is filled with silence. voice must be another
    // buffer, as the resize would change it too.
    if (out.size() < start + voice.size()) {
        out.resize(start + voice.size(), 0.f);
    }
    for (std::size_t i = 0; i < voice.size(); ++i) {
        out[start + i] += gain * voice[i];
    }
}

void MixLooped(Buffer& out, double atSeconds, const Buffer& voice, float gain) {
    if (out.empty()) {
        return;
    }
    // A 4-sample voice at 8 in a 10-sample track lands on 8, 9, 0 and 1.
    const std::size_t start = SamplesOf(atSeconds) % out.size();
    for (std::size_t i = 0; i < voice.size(); ++i) {
        out[(start + i) % out.size()] += gain * voice[i];
    }
}

void LoopedEcho(Buffer& track, double delaySeconds, float feedback, float wet) {
    const std::size_t n = track.size();
    // The max keeps the modulo valid for an empty track. A delay of whole loop lengths comes out
    // as 0 and leaves the track as it is.
    const std::size_t delay = SamplesOf(delaySeconds) % std::max<std::size_t>(n, 1);
    if (n == 0 || delay == 0) {
        return;
    }
    // echo[i] = track[i - delay] + feedback * echo[i - delay], around the loop. The second lap
    // starts from the first lap's echoes, which is exact to far below one 16-bit step.
    Buffer echo(n, 0.f);
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t from = (i + n - delay) % n;
            echo[i] = track[from] + feedback * echo[from];
        }
    }
    // Added only now, since the laps above must read the dry track.
    for (std::size_t i = 0; i < n; ++i) {
        track[i] += wet * echo[i];
    }
}

double LoudnessDb(const Buffer& samples) {
    if (samples.empty()) {
        return -std::numeric_limits<double>::infinity();
    }
    const std::size_t window = std::min(SamplesOf(0.3), samples.size());
    double energy = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    double loudest = energy;
    for (std::size_t i = window; i < samples.size(); ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
        energy -= static_cast<double>(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, energy);
    }
    // Energy is already squared, hence 10 rather than 20: a steady 0.5 reads about -6 dB, and
    // silence minus infinity.
    return 10.0 * std::log10(loudest / static_cast<double>(window));
}

void Level(Buffer& samples, double loudnessDb, float ceiling) {
    float loudest = 0.f;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    if (loudest == 0.f) {
        return;
    }
    const double toLoudness = std::pow(10.0, (loudnessDb - LoudnessDb(samples)) / 20.0);
    // Raising -18 dB to -12 needs a gain near 2; a peak of 0.6 under a ceiling of 0.9 allows 1.5,
    // and the smaller wins.
    const auto scale =
        static_cast<float>(std::min(toLoudness, static_cast<double>(ceiling / loudest)));
    for (float& sample : samples) {
        sample *= scale;
    }
}

void TrimTail(Buffer& samples, float level) {
    float loudest = 0.f;
    for (const float sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    const float floor = loudest * level;
    std::size_t end = samples.size();
    // Equality counts as quiet, so a silent buffer, with a floor of 0, becomes empty.
    while (end > 0 && std::abs(samples[end - 1]) <= floor) {
        --end;
    }
    samples.resize(end);
}

void FadeEdges(Buffer& samples, double inSeconds, double outSeconds) {
    const std::size_t n = samples.size();
    const std::size_t in = std::min(SamplesOf(inSeconds), n);
    const std::size_t out = std::min(SamplesOf(outSeconds), n);
    for (std::size_t i = 0; i < in; ++i) {
        // The ramp starts at 0 and stops one step short of 1: four samples get 0, 0.25, 0.5 and
        // 0.75. On a clip shorter than both fades together, the ramps overlap and multiply.
        samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

}  // namespace sounds
