/*
 * Builds short sound effects by layering synthesised voices. Each public function starts from an
 * empty buffer, renders tones and noise bursts from their settings, mixes them in at offsets in
 * seconds and passes the sum through Finish. The functions take no input and share no mutable
 * state, so they can be called in any order. The gains here only balance the voices within one
 * effect: MakeLevelled brings the whole clip to its listed loudness afterwards.
 */
#include "tools/make-sounds/Effects.h"

namespace sounds::effects {

namespace {

using Kind = Filter::Kind;

// Trims first so that the fade lands on the end that is kept; the other way round, the trim could
// cut the faded part off and leave a click. The threshold applies before MakeLevelled scales the
// clip, so changing an effect's gains also moves the point where its tail is cut.
Buffer Finish(Buffer samples) {
    TrimTail(samples, 0.003f);  // about -50 dB
    FadeEdges(samples, 0.001, 0.008);
    return samples;
}

// With a sustain of zero the sound dies away by itself, so `decay` sets how long it rings,
// whatever the length of the voice.
Envelope Pluck(double decay, double release = 0.03) {
    return Envelope{0.002, decay, 0.0, release};
}

// A short square-wave note with a soft top, the voice of the coin and level-up jingles.
Tone Chip(double note, double seconds, double decay) {
    Tone tone;
    tone.wave = Wave::kSquare;
    tone.freq = Midi(note);
    tone.seconds = seconds;
    tone.gain = 0.35;
    // The sustain of 0.25 keeps a note sounding once its decay is over, until its time is up.
    tone.envelope = Envelope{0.002, decay, 0.25, 0.04};
    tone.lowPassHz = 6000.0;
    return tone;
}

// A bell-like sine with its octave, for sparkles and chimes.
void AddChime(Buffer& out, double at, double note, double decay, float gain) {
    Tone bell;
    bell.freq = Midi(note);
    // Four decays leave the bell time to die away: a decay of 0.12 gives 0.48 seconds.
    bell.seconds = decay * 4.0;
    bell.envelope = Pluck(decay);
    bell.gain = 0.5;
    Mix(out, at, Render(bell), gain);
    // The same tone is reused, so length and gain carry over to the octave. It decays twice as
    // fast, which makes the chime start bright and end as a plain sine. A `gain` of 0.25 mixes it
    // in at 0.0875.
    bell.freq = Midi(note + 12.0);
    bell.envelope = Pluck(decay * 0.5);
    Mix(out, at, Render(bell), gain * 0.35f);
}

}  // namespace

Buffer Hit() {
    Buffer out;
    Tone thump;
    thump.freq = 180.0;
    // The falling pitch gives the body of the blow, while the noise, less than half as long,
    // supplies only the impact at the start.
    thump.endFreq = 55.0;
    thump.seconds = 0.14;
    thump.envelope = Pluck(0.06);
    thump.gain = 0.9;
    Mix(out, 0.0, Render(thump));
    NoiseBurst smack{.seed = 11,
                     .seconds = 0.06,
                     .gain = 0.6,
                     .envelope = Pluck(0.02),
                     .filter = Kind::kLowPass,
                     .cutoffHz = 3000.0,
                     .endCutoffHz = 600.0};
    Mix(out, 0.0, Render(smack));
    return Finish(std::move(out));
}

Buffer GameLevelUp() {
    Buffer out;
    const double notes[] = {72.0, 76.0, 79.0, 84.0};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // Notes start 0.06 seconds apart but last 0.08, so each runs into the next. The last
        // starts at 0.18 and rings longer.
        Mix(out, 0.06 * i, Render(Chip(notes[i], last ? 0.25 : 0.08, last ? 0.2 : 0.06)));
    }
    AddChime(out, 0.2, 96.0, 0.12, 0.25f);
    return Finish(std::move(out));
}

Buffer Coin() {
    Buffer out;
    // A decay of 0.5 is far longer than the 0.06 second note, so B5 stays nearly level until E6
    // takes over.
    Mix(out, 0.0, Render(Chip(83.0, 0.06, 0.5)));  // B5
    Tone high = Chip(88.0, 0.18, 0.09);            // E6
    // Lets the closing note ring out to silence instead of holding at Chip's sustain level.
    high.envelope.sustain = 0.0;
    Mix(out, 0.06, Render(high));
    return Finish(std::move(out));
}

Buffer Win() {
    Buffer out;
    // A brassy pickup G4 C5 E5 G5, then a held C major chord over a low thump.
    const auto brass = [](double note, double seconds) {
        Tone tone;
        tone.wave = Wave::kSaw;
        tone.freq = Midi(note);
        tone.seconds = seconds;
        tone.gain = 0.3;
        tone.envelope = Envelope{0.025, 0.3, 0.75, 0.25};
        tone.vibratoHz = 5.5;
        tone.vibratoCents = 8.0;
        tone.detuneCents = 7.0;
        tone.lowPassHz = 2600.0;
        return tone;
    };
    const double pickup[] = {67.0, 72.0, 76.0};
    for (int i = 0; i < 3; ++i) {
        Mix(out, 0.13 * i, Render(brass(pickup[i], 0.1)));
    }
    // 0.39 is the next step of the 0.13 spacing, so the held G5 arrives in rhythm after the three
    // pickup notes.
    Mix(out, 0.39, Render(brass(79.0, 0.4)));
    for (const double note : {72.0, 76.0, 79.0, 84.0}) {
        // Four notes sound at once here, so each is turned down: their gains add up to 0.84
        // instead of 1.2.
        Mix(out, 0.9, Render(brass(note, 0.65)), 0.7f);
    }
    Tone drum;
    drum.freq = 110.0;
    drum.endFreq = 60.0;
    drum.seconds = 0.3;
    drum.envelope = Pluck(0.12, 0.1);
    drum.gain = 0.3;
    // The drum marks both arrivals, the held G5 and the chord, so these offsets must move together
    // with theirs.
    Mix(out, 0.39, Render(drum));
    Mix(out, 0.9, Render(drum));
    AddChime(out, 0.9, 96.0, 0.25, 0.2f);
    return Finish(std::move(out));
}

Buffer Throw() {
    Buffer out;
    NoiseBurst whoosh{.seed = 23,
                      .seconds = 0.3,
                      .gain = 1.0,
                      .envelope = Envelope{0.14, 0.12, 0.0, 0.08},
                      .filter = Kind::kBandPass,
                      .cutoffHz = 400.0,
                      .endCutoffHz = 2500.0,
                      .resonance = 2.0};
    Mix(out, 0.0, Render(whoosh));
    // The tone falls while the noise band rises from 400 to 2500 Hz. It is kept quiet so that the
    // air noise dominates.
    Tone swoop;
    swoop.wave = Wave::kTriangle;
    swoop.freq = 320.0;
    swoop.endFreq = 140.0;
    swoop.seconds = 0.3;
    swoop.envelope = Envelope{0.08, 0.1, 0.0, 0.05};
    swoop.gain = 0.15;
    Mix(out, 0.0, Render(swoop));
    return Finish(std::move(out));
}

Buffer ObsHit() {
    Buffer out;
    Tone thud;
    // Starts lower and lasts longer than the thump in Hit, so the two impacts can be told apart.
    thud.freq = 120.0;
    thud.endFreq = 40.0;
    thud.seconds = 0.2;
    thud.envelope = Pluck(0.08, 0.05);
    thud.gain = 0.9;
    Mix(out, 0.0, Render(thud));
    NoiseBurst crunch{.seed = 37,
                      .seconds = 0.12,
                      .gain = 0.7,
                      .envelope = Pluck(0.04),
                      .filter = Kind::kLowPass,
                      .cutoffHz = 2200.0,
                      .endCutoffHz = 300.0};
    Mix(out, 0.0, Render(crunch));
    Tone grit;
    // The square wave adds rough overtones to the thud, and the low-pass keeps them from turning
    // into a buzz.
    grit.wave = Wave::kSquare;
    grit.freq = 90.0;
    grit.endFreq = 60.0;
    grit.seconds = 0.06;
    grit.envelope = Pluck(0.03);
    grit.gain = 0.25;
    grit.lowPassHz = 900.0;
    Mix(out, 0.0, Render(grit));
    return Finish(std::move(out));
}

Buffer PopPanel() {
    Buffer out;
    Tone pop;
    pop.freq = 400.0;
    pop.endFreq = 1000.0;
    pop.seconds = 0.07;
    pop.envelope = Envelope{0.003, 0.05, 0.0, 0.04};
    pop.gain = 0.8;
    Mix(out, 0.0, Render(pop));
    return Finish(std::move(out));
}

Buffer PopSkinPanel() {
    Buffer out;
    Tone pop;
    pop.freq = 500.0;
    pop.endFreq = 1200.0;
    pop.seconds = 0.08;
    pop.envelope = Envelope{0.003, 0.05, 0.0, 0.04};
    pop.gain = 0.7;
    Mix(out, 0.0, Render(pop));
    // Enters 0.02 seconds before the pop ends, so there is no gap between the pop and the sparkle.
    AddChime(out, 0.06, 88.0, 0.1, 0.35f);  // E6
    AddChime(out, 0.13, 95.0, 0.12, 0.3f);  // B6
    return Finish(std::move(out));
}

Buffer Click() {
    Buffer out;
    Tone tick;
    tick.wave = Wave::kTriangle;
    tick.freq = 1800.0;
    tick.endFreq = 1100.0;
    tick.seconds = 0.035;
    tick.envelope = Envelope{0.001, 0.012, 0.0, 0.02};
    tick.gain = 0.8;
    Mix(out, 0.0, Render(tick));
    // Six milliseconds of high-passed noise sharpen the start of the tick without being heard as a
    // sound of their own.
    NoiseBurst snap{.seed = 41,
                    .seconds = 0.006,
                    .gain = 0.4,
                    .envelope = Envelope{0.0005, 0.003, 0.0, 0.004},
                    .filter = Kind::kHighPass,
                    .cutoffHz = 4000.0};
    Mix(out, 0.0, Render(snap));
    return Finish(std::move(out));
}

Buffer ChangeSkin() {
    Buffer out;
    NoiseBurst swish{.seed = 53,
                     .seconds = 0.12,
                     .gain = 0.8,
                     .envelope = Envelope{0.05, 0.06, 0.0, 0.04},
                     .filter = Kind::kBandPass,
                     .cutoffHz = 1500.0,
                     .endCutoffHz = 5000.0,
                     .resonance = 1.5};
    Mix(out, 0.0, Render(swish));
    // The chimes, a fifth apart, begin just before the 0.12 second swish is over, so it seems to
    // lead into them.
    AddChime(out, 0.1, 79.0, 0.1, 0.45f);   // G5
    AddChime(out, 0.17, 86.0, 0.14, 0.4f);  // D6
    return Finish(std::move(out));
}

Buffer UILevelUp() {
    Buffer out;
    const auto ding = [](double note, double seconds) {
        Tone tone;
        tone.wave = Wave::kTriangle;
        tone.freq = Midi(note);
        tone.seconds = seconds;
        tone.envelope = Envelope{0.003, 0.15, 0.2, 0.12};
        tone.gain = 0.45;
        return tone;
    };
    Mix(out, 0.0, Render(ding(84.0, 0.1)));   // C6
    Mix(out, 0.1, Render(ding(91.0, 0.35)));  // G6
    // Doubles the second ding at the same pitch and moment; the next two chimes climb to C7 and
    // E7, each quieter and shorter.
    AddChime(out, 0.1, 91.0, 0.15, 0.3f);
    AddChime(out, 0.22, 96.0, 0.12, 0.2f);
    AddChime(out, 0.32, 100.0, 0.1, 0.15f);
    return Finish(std::move(out));
}

Buffer ShieldRf() {
    Buffer out;
    const auto hum = [](double from, double to) {
        Tone tone;
        tone.freq = from;
        tone.endFreq = to;
        tone.seconds = 0.6;
        tone.envelope = Envelope{0.1, 0.3, 0.6, 0.2};
        tone.vibratoHz = 12.0;
        tone.vibratoCents = 35.0;
        tone.gain = 0.4;
        return tone;
    };
    Mix(out, 0.0, Render(hum(300.0, 900.0)));
    // Both ends of the glide are 1.5 times those of the first hum (450 to 300, 1350 to 900);
    // change them together or the interval drifts during the sweep.
    Mix(out, 0.0, Render(hum(450.0, 1350.0)), 0.6f);  // a fifth above
    NoiseBurst fizz{.seed = 67,
                    .seconds = 0.6,
                    .gain = 0.25,
                    .envelope = Envelope{0.2, 0.3, 0.3, 0.2},
                    .filter = Kind::kBandPass,
                    .cutoffHz = 2000.0,
                    .endCutoffHz = 6000.0,
                    .resonance = 3.0};
    Mix(out, 0.0, Render(fizz));
    return Finish(std::move(out));
}

Buffer DashTitan() {
    Buffer out;
    Tone roar;
    roar.wave = Wave::kSaw;
    roar.freq = 220.0;
    roar.endFreq = 55.0;
    roar.seconds = 0.5;
    roar.envelope = Envelope{0.02, 0.3, 0.4, 0.2};
    roar.detuneCents = 15.0;
    roar.gain = 0.5;
    roar.lowPassHz = 1500.0;
    Mix(out, 0.0, Render(roar));
    Tone sub;
    // Falls one octave while the roar falls two, and fills in the low end beneath it.
    sub.freq = 80.0;
    sub.endFreq = 40.0;
    sub.seconds = 0.5;
    sub.envelope = Envelope{0.01, 0.25, 0.3, 0.2};
    sub.gain = 0.6;
    Mix(out, 0.0, Render(sub));
    NoiseBurst rush{.seed = 71,
                    .seconds = 0.45,
                    .gain = 0.6,
                    .envelope = Envelope{0.03, 0.2, 0.2, 0.2},
                    .filter = Kind::kLowPass,
                    .cutoffHz = 4000.0,
                    .endCutoffHz = 500.0};
    Mix(out, 0.0, Render(rush));
    return Finish(std::move(out));
}

}  // namespace sounds::effects
