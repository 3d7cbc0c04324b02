#pragma once
// A small synthesiser: oscillators, noise, envelopes and one-pole filters, mixed into
// sample buffers at 44.1 kHz.
#include <vector>

namespace artgen {

constexpr int kSampleRate = 44100;
using Buffer = std::vector<double>;  // mono samples in [-1, 1]

enum class Wave { SINE, TRIANGLE, SQUARE, SAW, BELL };

struct Tone {
    double freq = 440;     // Hz at the start
    double freqEnd = 0;    // Hz at the end (0: no sweep)
    double duration = 0.2;  // s
    Wave wave = Wave::SINE;
    double amp = 0.5;
    double attack = 0.005;  // s
    double decay = 4;       // exponential decay over the tone (0: flat)
    double vibrato = 0;     // depth in semitones, at 6 Hz
};

struct Noise {
    double duration = 0.1;
    double amp = 0.5;
    double attack = 0.002;
    double decay = 5;
    double lowFrom = 8000, lowTo = 8000;  // low-pass cut-off sweep, Hz
    double high = 0;                      // high-pass cut-off, Hz (0: none)
};

// Mix a tone or a noise burst into `out` starting at `at` seconds; the buffer grows as needed.
void AddTone(Buffer& out, double at, const Tone& tone);
void AddNoise(Buffer& out, double at, const Noise& noise, unsigned seed);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFreq(double midi);

// Scales so the RMS level reaches `rmsDb` without the peak passing `peakDb` (dBFS).
void Normalise(Buffer& samples, double rmsDb, double peakDb);
double PeakDb(const Buffer& samples);
double RmsDb(const Buffer& samples);

}  // namespace artgen
