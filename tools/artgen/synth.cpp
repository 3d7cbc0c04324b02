/*
 * Adds tones and filtered noise to a sample buffer and measures and sets its loudness. AddTone and
 * AddNoise shape their events with Envelope and add them through At, which grows the buffer, so
 * events may overlap in any order. Normalise belongs after the last event, since it scales the
 * finished mix.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kRelease = 0.006;  // s of fade at the end of every event: no clicks

// Phase counts cycles, and only its fraction matters.
double Oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::SINE: return std::sin(kTwoPi * p);
        // Runs from 1 at p = 0 through 0 at a quarter to -1 at half a cycle.
        case Wave::TRIANGLE: return 4 * std::abs(p - 0.5) - 1;
        // Square and saw from a few harmonics only, so they stay soft and alias-free.
        case Wave::SQUARE: {
            double s = 0;
            for (int h = 1; h <= 7; h += 2) s += std::sin(kTwoPi * p * h) / h;
            return s * 0.9;
        }
        case Wave::SAW: {
            double s = 0;
            for (int h = 1; h <= 6; ++h) s += std::sin(kTwoPi * p * h) / h;
            return s * 0.6;
        }
        case Wave::BELL:
            return 0.7 * std::sin(kTwoPi * p) + 0.2 * std::sin(kTwoPi * p * 2.76) + 0.1 * std::sin(kTwoPi * p * 5.4);
    }
    return 0;
}

// Rises linearly during the attack, then falls to exp(-decay) at the end. The lower bound in the
// divisor covers an attack as long as the event.
double Envelope(double t, double duration, double attack, double decay) {
    double env = t < attack ? t / attack : std::exp(-decay * (t - attack) / std::max(1e-6, duration - attack));
    double left = duration - t;
    if (left < kRelease) env *= std::max(0.0, left / kRelease);
    return env;
}

// The index must not be negative, and the reference holds only until the buffer grows again.
double& At(Buffer& out, long index) {
    if (size_t(index) >= out.size()) out.resize(size_t(index) + 1, 0.0);
    return out[size_t(index)];
}

}  // namespace

void AddTone(Buffer& out, double at, const Tone& tone) {
    const long start = long(at * kSampleRate), n = long(tone.duration * kSampleRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate, u = t / tone.duration;
        // The glide covers equal musical intervals in equal times: from 300 to 1200 Hz it passes
        // 600 halfway.
        double f = tone.freqEnd > 0 ? tone.freq * std::pow(tone.freqEnd / tone.freq, u) : tone.freq;
        if (tone.vibrato > 0) f *= std::pow(2.0, tone.vibrato / 12 * std::sin(kTwoPi * 6 * t));
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += f / kSampleRate;
        At(out, start + i) += tone.amp * Envelope(t, tone.duration, tone.attack, tone.decay) *
                                    Oscillator(tone.wave, phase);
    }
}

void AddNoise(Buffer& out, double at, const Noise& noise, unsigned seed) {
    const long start = long(at * kSampleRate), n = long(noise.duration * kSampleRate);
    unsigned state = seed * 747796405u + 2891336453u;
    double low = 0, highState = 0;
    for (long i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the low 16 bits to the range from -1 to just below 1.
        double white = (state & 0xffff) / 32768.0 - 1.0;
        double t = double(i) / kSampleRate, u = t / noise.duration;
        double cutoff = noise.lowFrom * std::pow(noise.lowTo / noise.lowFrom, u);
        // One-pole low-pass whose cutoff glides from lowFrom to lowTo; both must be positive.
        low += (1 - std::exp(-kTwoPi * cutoff / kSampleRate)) * (white - low);
        double v = low;
        if (noise.high > 0) {
            highState += (1 - std::exp(-kTwoPi * noise.high / kSampleRate)) * (v - highState);
            // Subtracting a second low-pass leaves only what lies above noise.high.
            v -= highState;
        }
        At(out, start + i) += noise.amp * Envelope(t, noise.duration, noise.attack, noise.decay) * v;
    }
}

double NoteFreq(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

double PeakDb(const Buffer& samples) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    // The floor reports silence as -240 dB instead of minus infinity.
    return 20 * std::log10(std::max(peak, 1e-12));
}

double RmsDb(const Buffer& samples) {
    double sum = 0;
    for (double s : samples) sum += s * s;
    return 10 * std::log10(std::max(sum / std::max<size_t>(1, samples.size()), 1e-24));
}

void Normalise(Buffer& samples, double rmsDb, double peakDb) {
    // The smaller gain wins. At -20 dB RMS and -3 dB peak, targets of -16 and -1 allow 4 and 2 dB,
    // so 2 is applied and the clip stays at -18.
    double gainDb = std::min(rmsDb - RmsDb(samples), peakDb - PeakDb(samples));
    double gain = std::pow(10.0, gainDb / 20);
    for (double& s : samples) s *= gain;
}

}  // namespace artgen
