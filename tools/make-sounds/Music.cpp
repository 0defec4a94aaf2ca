/*
 * Composes the looping background music from a chord table, arpeggio patterns and a melody. Bgm
 * walks through the bars, and AddHarmony and AddDrums place rendered notes in one buffer per part,
 * growing busier with each pass; the lead joins in the last. Parts stay separate until the end
 * because only the arpeggio and the lead get an echo, and the drums have their own level. Notes
 * are placed with MixLooped so that the end runs on into the start, and unlike the effects the
 * result is neither trimmed nor faded.
 */
#include "tools/make-sounds/Music.h"

#include <array>
#include <cstdint>
#include <span>

namespace sounds::music {

namespace {

using Kind = Filter::Kind;

constexpr double kBeat = 0.5;  // 120 beats a minute; a beat is a whole number of samples
constexpr double kBar = 4 * kBeat;
// Must stay four times kPasses: Bgm numbers its bars up to kPasses * 4 - 1, the buffers are sized
// from kBars, and AddDrums finds the last bar by it.
constexpr int kBars = 12;
constexpr int kPasses = 3;  // the four chords, once per pass
constexpr double kLength = kBars * kBar;

// A chord as MIDI notes: root (bass octave), then the triad around middle C.
struct Chord {
    double bass;
    std::array<double, 3> triad;
};
// The triads are inverted so that each voice moves by at most two semitones between chords, also
// from F back to C at the loop point.
constexpr std::array<Chord, 4> kProgression = {{
    {36.0, {60.0, 64.0, 67.0}},  // C
    {43.0, {59.0, 62.0, 67.0}},  // G
    {45.0, {60.0, 64.0, 69.0}},  // Am
    {41.0, {60.0, 65.0, 69.0}},  // F
}};

// Times are in beats, so the melody follows a change of kBeat.
struct Note {
    double beat;  // from the start of the pass
    double note;
    double beats;
};
// Indices into the chord's four arpeggio notes, one bar each.
constexpr int kCalmArp[] = {0, 1, 2, 3, 0, 1, 2, 3};
constexpr int kBusyArp[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};

// The lead of the last pass, one bar per chord.
constexpr Note kMelody[] = {
    {0.0, 79.0, 1.0},  {1.0, 76.0, 0.5},  {1.5, 79.0, 0.5},  {2.0, 84.0, 1.0},  {3.0, 79.0, 1.0},
    {4.0, 83.0, 1.0},  {5.0, 79.0, 0.5},  {5.5, 83.0, 0.5},  {6.0, 86.0, 2.0},  {8.0, 84.0, 1.0},
    {9.0, 83.0, 0.5},  {9.5, 81.0, 0.5},  {10.0, 76.0, 1.0}, {11.0, 81.0, 1.0}, {12.0, 81.0, 0.5},
    {12.5, 79.0, 0.5}, {13.0, 77.0, 1.0}, {14.0, 76.0, 1.0}, {15.0, 74.0, 1.0},
};

Buffer Pad(double note) {
    Tone tone;
    tone.wave = Wave::kSaw;
    tone.freq = Midi(note);
    tone.seconds = kBar;
    tone.gain = 0.12;
    tone.envelope = Envelope{0.3, 1.0, 0.8, 0.4};
    tone.detuneCents = 8.0;
    tone.lowPassHz = 1100.0;
    return Render(tone);
}

Buffer Bass(double note, double beats) {
    Tone tone;
    tone.wave = Wave::kSaw;  // its overtones carry the line on small speakers
    tone.freq = Midi(note);
    // Leaves a tenth of each step free so that repeated roots are heard as separate notes: 0.45 of
    // 0.5 seconds for a quarter note.
    tone.seconds = beats * kBeat * 0.9;
    tone.gain = 0.4;
    tone.envelope = Envelope{0.005, 0.25, 0.6, 0.05};
    tone.lowPassHz = 700.0;
    return Render(tone);
}

Buffer Arp(double note) {
    Tone tone;
    tone.wave = Wave::kSquare;
    tone.freq = Midi(note);
    // Shorter than the fastest step of 0.125 seconds, so one length suits both patterns.
    tone.seconds = 0.1;
    tone.gain = 0.16;
    tone.envelope = Envelope{0.003, 0.08, 0.0, 0.05};
    tone.lowPassHz = 2800.0;
    return Render(tone);
}

Buffer Lead(double note, double beats) {
    Tone tone;
    tone.wave = Wave::kTriangle;
    tone.freq = Midi(note);
    tone.seconds = beats * kBeat * 0.92;
    tone.gain = 0.35;
    tone.envelope = Envelope{0.02, 0.4, 0.7, 0.12};
    tone.vibratoHz = 5.0;
    tone.vibratoCents = 12.0;
    return Render(tone);
}

Buffer Kick() {
    Tone tone;
    tone.freq = 150.0;
    tone.endFreq = 45.0;
    tone.seconds = 0.12;
    tone.gain = 0.8;
    tone.envelope = Envelope{0.001, 0.12, 0.0, 0.08};
    Buffer out = Render(tone);
    // A very short noise click on top of the gliding tone gives the kick a clear attack.
    Mix(out, 0.0,
        Render(NoiseBurst{.seed = 5,
                          .seconds = 0.004,
                          .gain = 0.3,
                          .envelope = Envelope{0.0005, 0.002, 0.0, 0.003},
                          .filter = Kind::kLowPass,
                          .cutoffHz = 5000.0}));
    return out;
}

// The caller passes a different seed for each hit, so that repeated snares do not sound like one
// copied sample.
Buffer Snare(std::uint32_t seed) {
    Buffer out = Render(NoiseBurst{.seed = seed,
                                   .seconds = 0.12,
                                   .gain = 0.5,
                                   .envelope = Envelope{0.001, 0.05, 0.0, 0.06},
                                   .filter = Kind::kBandPass,
                                   .cutoffHz = 1800.0,
                                   .resonance = 0.8});
    Tone body;
    body.freq = 190.0;
    body.seconds = 0.05;
    body.gain = 0.3;
    body.envelope = Envelope{0.001, 0.03, 0.0, 0.03};
    Mix(out, 0.0, Render(body));
    return out;
}

Buffer Hat(std::uint32_t seed) {
    return Render(NoiseBurst{.seed = seed,
                             .seconds = 0.03,
                             .gain = 0.25,
                             .envelope = Envelope{0.001, 0.015, 0.0, 0.02},
                             .filter = Kind::kHighPass,
                             .cutoffHz = 7000.0});
}

// `bar` counts from the start of the track and sets the position; `pass` only chooses between the
// calm and the busy patterns.
void AddHarmony(Buffer& pads, Buffer& bass, Buffer& arps, int pass, int bar, const Chord& chord) {
    const double at = bar * kBar;
    for (const double note : chord.triad) {
        MixLooped(pads, at, Pad(note));
    }
    // Quarter-note roots at first, then an octave-jumping eighth-note line.
    const bool busy = pass > 0;
    const int steps = busy ? 8 : 4;
    for (int i = 0; i < steps; ++i) {
        const double beats = busy ? 0.5 : 1.0;
        const double note = chord.bass + (busy && i % 2 == 1 ? 12.0 : 0.0);
        // In a busy bar on C, step 3 falls 0.75 seconds into the bar and plays 48, the root 36
        // raised by an octave.
        MixLooped(bass, at + i * beats * kBeat, Bass(note, beats));
    }
    // Eighth notes climbing the chord at first, sixteenths up and down later.
    const std::array<double, 4> up = {chord.triad[0] + 12.0, chord.triad[1] + 12.0,
                                      chord.triad[2] + 12.0, chord.triad[0] + 24.0};
    const std::span<const int> pattern =
        busy ? std::span<const int>(kBusyArp) : std::span<const int>(kCalmArp);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const double step = kBar / static_cast<double>(pattern.size());
        // For C the four notes are 72, 76, 79 and 84: the triad an octave up, then its lowest note
        // another octave higher.
        MixLooped(arps, at + static_cast<double>(i) * step,
                  Arp(up[static_cast<std::size_t>(pattern[i])]));
    }
}

void AddDrums(Buffer& drums, int pass, int bar) {
    const double at = bar * kBar;
    const bool lastBar = bar == kBars - 1;
    for (int beat = 0; beat < 4; ++beat) {
        const double t = at + beat * kBeat;
        // The kick falls on beats 0 and 2 at first; the last pass adds the other two beats, softer
        // because the snare plays there too.
        if (beat % 2 == 0 || pass == 2) {
            MixLooped(drums, t, Kick(), beat % 2 == 0 ? 1.f : 0.6f);
        }
        if (pass > 0 && beat % 2 == 1) {
            // Seeds here run from 117 to 147, the hats use 200 to 295 and the roll 300 to 303.
            // With more bars the hats would reach the roll's seeds.
            MixLooped(drums, t, Snare(static_cast<std::uint32_t>(100 + bar * 4 + beat)), 0.8f);
        }
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
        // The hats between the beats are the louder ones, which gives the rhythm its lift.
        const float accent = eighth % 2 == 0 ? 0.7f : 1.f;
        MixLooped(drums, at + eighth * kBeat / 2,
                  Hat(static_cast<std::uint32_t>(200 + bar * 8 + eighth)), accent);
    }
    if (lastBar) {  // a snare roll back into the top of the loop
        for (int i = 0; i < 4; ++i) {
            // Four sixteenths from 23.5 seconds on, rising from 0.4 to 0.85, on top of the regular
            // snare on that beat.
            MixLooped(drums, at + 3 * kBeat + i * kBeat / 4,
                      Snare(static_cast<std::uint32_t>(300 + i)), 0.4f + 0.15f * i);
        }
    }
}

}  // namespace

Buffer Bgm() {
    const std::size_t length = SamplesOf(kLength);
    Buffer pads(length, 0.f);
    Buffer bass(length, 0.f);
    Buffer arps(length, 0.f);
    Buffer lead(length, 0.f);
    Buffer drums(length, 0.f);
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int chord = 0; chord < 4; ++chord) {
            const int bar = pass * 4 + chord;
            AddHarmony(pads, bass, arps, pass, bar, kProgression[static_cast<std::size_t>(chord)]);
            AddDrums(drums, pass, bar);
        }
    }
    // Two passes of four two-second bars, so the melody begins at 16 seconds.
    const double lastPass = (kPasses - 1) * 4 * kBar;
    for (const Note& note : kMelody) {
        MixLooped(lead, lastPass + note.beat * kBeat, Lead(note.note, note.beats));
    }
    // The echoes come after all notes are placed, since a note added later would have none. The
    // delay is three sixteenths, 0.375 seconds, so the repeats fall between the beats.
    LoopedEcho(arps, 0.75 * kBeat, 0.35f, 0.3f);
    LoopedEcho(lead, 0.75 * kBeat, 0.3f, 0.25f);

    // All parts have the same length, so one index serves them all. The plain sum is not limited
    // here; MakeLevelled deals with loudness and peak.
    Buffer mix(length, 0.f);
    for (std::size_t i = 0; i < length; ++i) {
        mix[i] = pads[i] + bass[i] + arps[i] + lead[i] + drums[i] * 0.8f;
    }
    return mix;
}

}  // namespace sounds::music
