// Background music: twelve bars of a light candy-pop loop at 120 beats a minute (24 s).
// Every note is written with wrap-around, so the tail of the last bar rings into the
// first one and the loop has no seam.
#include <array>
#include <cmath>

#include "draw.h"
#include "sounds.h"

namespace artgen {
namespace {

constexpr double kBeat = 0.5;  // s
constexpr int kBars = 12;
constexpr double kLength = kBars * 4 * kBeat;

struct Voice {
    Buffer left, right;
    explicit Voice(size_t n) : left(n, 0.0), right(n, 0.0) {}
    // Adds a tone or a noise hit panned from -1 (left) to 1 (right), wrapping past the end.
    void Add(double at, const Tone& tone, double pan) {
        Buffer mono;
        AddTone(mono, 0, tone);
        Pan(mono, at, pan);
    }
    void AddHit(double at, const Noise& noise, unsigned seed, double pan) {
        Buffer mono;
        AddNoise(mono, 0, noise, seed);
        Pan(mono, at, pan);
    }
    void Pan(const Buffer& mono, double at, double pan) {
        const double l = std::sqrt(0.5 * (1 - pan)), r = std::sqrt(0.5 * (1 + pan));
        const size_t start = size_t(at * kSampleRate);
        for (size_t i = 0; i < mono.size(); ++i) {
            size_t k = (start + i) % left.size();
            left[k] += l * mono[i];
            right[k] += r * mono[i];
        }
    }
};

// C – Am – F – G, as MIDI roots with their triads.
const std::array<std::array<int, 3>, 4> kChords = {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};

}  // namespace

Buffer MusicLoop() {
    const size_t n = size_t(kLength * kSampleRate);
    Voice mix(n);
    Random rnd(2024);
    const int pentatonic[] = {72, 74, 76, 79, 81, 84};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = kChords[bar % 4];
        const double t0 = bar * 4 * kBeat;
        // Pad: the chord held through the bar, slightly detuned left and right.
        for (int note : chord) {
            for (double side : {-1.0, 1.0}) {
                mix.Add(t0, {.freq = NoteFreq(note + side * 0.06), .duration = 4 * kBeat, .wave = Wave::TRIANGLE,
                             .amp = 0.05, .attack = 0.3, .decay = 0.6}, side * 0.6);
            }
        }
        // Bass on beats 1 and 3, an octave jump on the "and" of 4.
        for (int beat : {0, 2}) {
            mix.Add(t0 + beat * kBeat, {.freq = NoteFreq(chord[0] - 24), .duration = 0.9, .wave = Wave::TRIANGLE,
                                        .amp = 0.3, .attack = 0.01, .decay = 3}, 0);
        }
        mix.Add(t0 + 3.5 * kBeat, {.freq = NoteFreq(chord[0] - 12), .duration = 0.25, .wave = Wave::TRIANGLE,
                                   .amp = 0.2, .decay = 3}, 0);
        // Arpeggio in eighths, bell-like, a little to the right.
        for (int step = 0; step < 8; ++step) {
            int note = chord[step % 3] + (step >= 4 ? 12 : 0);
            mix.Add(t0 + step * kBeat / 2, {.freq = NoteFreq(note + 12), .duration = 0.4, .wave = Wave::BELL,
                                            .amp = 0.08, .decay = 5}, 0.4);
        }
        // Melody: a seeded walk over the pentatonic scale, to the left; it rests every fourth bar.
        if (bar % 4 != 3) {
            for (int beat = 0; beat < 4; ++beat) {
                if (rnd.Next() < 0.25) continue;
                int note = pentatonic[int(rnd.Range(0, 6))];
                double len = rnd.Next() < 0.5 ? kBeat : kBeat / 2;
                mix.Add(t0 + beat * kBeat, {.freq = NoteFreq(note), .duration = len * 0.95, .wave = Wave::SQUARE,
                                            .amp = 0.07, .attack = 0.01, .decay = 1.5, .vibrato = 0.1}, -0.35);
            }
        }
        // Drums: kick on 1 and 3, clap on 2 and 4, hats on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            double t = t0 + beat * kBeat;
            if (beat % 2 == 0) {
                mix.Add(t, {.freq = 110, .freqEnd = 45, .duration = 0.25, .amp = 0.45, .attack = 0.002, .decay = 4}, 0);
            } else {
                mix.AddHit(t, {.duration = 0.15, .amp = 0.18, .decay = 6, .lowFrom = 4000, .lowTo = 2000, .high = 900},
                           unsigned(bar * 8 + beat), 0.1);
            }
            mix.AddHit(t + kBeat / 2, {.duration = 0.05, .amp = 0.08, .decay = 6, .lowFrom = 12000, .lowTo = 9000,
                                       .high = 6000}, unsigned(bar * 16 + beat + 500), 0.3);
        }
    }
    Buffer interleaved(2 * n);
    for (size_t i = 0; i < n; ++i) {
        interleaved[2 * i] = mix.left[i];
        interleaved[2 * i + 1] = mix.right[i];
    }
    return interleaved;
}

}  // namespace artgen
