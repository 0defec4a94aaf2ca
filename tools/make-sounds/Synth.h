#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 44100;

// Mono samples, nominally -1..1, at kSampleRate.
using Buffer = std::vector<float>;

std::size_t SamplesOf(double seconds);
// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
double Midi(double note);

enum class Wave { kSine, kTriangle, kSquare, kSaw };

// White noise from a fixed seed (xorshift32), so every run writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    float Next();  // -1..1

private:
    std::uint32_t state_;
};

// A state-variable filter (topology-preserving form, stable at any cutoff).
class Filter {
public:
    enum class Kind { kNone, kLowPass, kHighPass, kBandPass };

    Filter(Kind kind, double resonance) : kind_(kind), damping_(1.0 / resonance) {}
    float Step(float in, double cutoffHz);

private:
    Kind kind_;
    double damping_;
    double low_ = 0.0;
    double band_ = 0.0;
};

// Attack, then an exponential fall to the sustain level while held, then a linear release.
struct Envelope {
    double attack = 0.005;  // seconds
    double decay = 0.1;     // time constant of the fall, seconds
    double sustain = 0.0;   // level while held, 0..1
    double release = 0.02;  // seconds after the held time

    double At(double t, double held) const;
};

// A pitched voice: its frequency glides exponentially from freq to endFreq over the held time.
struct Tone {
    Wave wave = Wave::kSine;
    double freq = 440.0;
    double endFreq = 0.0;  // 0: no glide
    double seconds = 0.2;  // held time; the envelope's release follows
    double gain = 0.5;
    Envelope envelope;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double detuneCents = 0.0;  // adds a second oscillator this far above, for width
    double lowPassHz = 0.0;    // 0: unfiltered
};

// A burst of filtered noise whose cutoff glides from cutoffHz to endCutoffHz.
struct NoiseBurst {
    std::uint32_t seed = 1;
    double seconds = 0.1;
    double gain = 0.5;
    Envelope envelope;
    Filter::Kind filter = Filter::Kind::kNone;
    double cutoffHz = 1000.0;
    double endCutoffHz = 0.0;  // 0: fixed cutoff
    double resonance = 0.7;
};

Buffer Render(const Tone& tone);
Buffer Render(const NoiseBurst& burst);

// Adds voice into out from atSeconds on, growing out to fit.
void Mix(Buffer& out, double atSeconds, const Buffer& voice, float gain = 1.f);
// Adds voice into out from atSeconds on; what runs past the end continues from the start, so a
// looping track has no seam.
void MixLooped(Buffer& out, double atSeconds, const Buffer& voice, float gain = 1.f);
// A feedback echo computed around the loop, so the echoes of the end sound at the start.
void LoopedEcho(Buffer& track, double delaySeconds, float feedback, float wet);

// How loud a clip sounds, in dB of full scale: the RMS of its loudest 300 ms stretch (of the whole
// clip when it is shorter). A short burst and a long tone of the same level read alike, and a
// quiet tail does not pull the figure down.
double LoudnessDb(const Buffer& samples);
// Scales to the given loudness, or less where that would put the loudest sample above ceiling;
// silence stays silence.
void Level(Buffer& samples, double loudnessDb, float ceiling);
// Drops the tail once it stays below `level` of the peak.
void TrimTail(Buffer& samples, float level);
// Short linear fades at both ends, so the clip starts and ends at rest.
void FadeEdges(Buffer& samples, double inSeconds, double outSeconds);

}  // namespace sounds
