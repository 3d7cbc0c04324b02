/*
 * Synthesises the sound effects from tones and noise and wraps the rendering of each clip in a
 * job. Small helpers return whole buffers, so a recipe in kClips can nest them freely. The table
 * holds only functions; samples are made when a job runs, then normalised and written as a WAV
 * file. SoundJobs puts the music first and one job per effect after it, and each job returns an
 * empty string on success or the error text.
 */
#include "sounds.h"

#include <cmath>

#include "bake.h"
#include "draw.h"
#include "wav.h"

namespace artgen {
namespace {

// One tone gliding between two pitches. An end frequency of zero or less makes AddTone hold the
// starting pitch instead.
Buffer Sweep(double from, double to, double duration, Wave wave, double amp = 0.5, double decay = 3) {
    Buffer b;
    AddTone(b, 0, {.freq = from, .freqEnd = to, .duration = duration, .wave = wave, .amp = amp, .decay = decay});
    return b;
}

// Notes one after another (MIDI numbers), each ringing on.
Buffer Arpeggio(std::vector<double> notes, double step, double ring, Wave wave, double amp = 0.4) {
    Buffer b;
    // Note i starts at i * step, so notes overlap whenever ring is longer than step. Six notes
    // with step 0.06 and ring 0.35 end at 0.30 + 0.35 = 0.65 s.
    for (size_t i = 0; i < notes.size(); ++i) {
        AddTone(b, i * step, {.freq = NoteFreq(notes[i]), .duration = ring, .wave = wave, .amp = amp, .decay = 5});
    }
    return b;
}

// Adds the notes on top of the buffer passed in, all starting at the same time. Passing {} gives a
// chord on its own; passing an arpeggio keeps it underneath.
Buffer Chord(std::vector<double> notes, double at, double duration, Buffer b, Wave wave = Wave::BELL) {
    for (double n : notes) {
        AddTone(b, at, {.freq = NoteFreq(n), .duration = duration, .wave = wave, .amp = 0.25, .attack = 0.01, .decay = 3});
    }
    return b;
}

// Sums b into a copy of a, starting at seconds in, which must not be negative. The bomb clip lays
// a 0.5 s arpeggio over a 0.45 s sweep at 0.15 s, so the result lasts about 0.65 s. Nothing limits
// the sum here; WriteClip sets the level afterwards.
Buffer Mix(Buffer a, const Buffer& b, double at = 0) {
    const size_t start = size_t(at * kSampleRate);
    // Indexing does not grow a vector, so the buffer is extended with silence first. It is never
    // shortened when b ends earlier.
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0);
    for (size_t i = 0; i < b.size(); ++i) a[start + i] += b[i];
    return a;
}

// The seed alone fixes the random sequence, so a recipe gives the same noise on each run. The
// noise and sparkle recipes below use different seeds.
Buffer Burst(Noise n, unsigned seed) {
    Buffer b;
    AddNoise(b, 0, n, seed);
    return b;
}

// Struck metal or glass: inharmonic partials decaying at their own rates.
Buffer Struck(std::vector<double> partials, double duration, double amp = 0.3) {
    Buffer b;
    for (size_t i = 0; i < partials.size(); ++i) {
        // Higher partials start quieter and fade faster: with amp 0.3 the first has level 0.3 and
        // decay 4, the fourth about 0.136 and decay 10.
        AddTone(b, 0, {.freq = partials[i], .duration = duration, .amp = amp / (1 + 0.4 * i), .attack = 0.001,
                       .decay = 4.0 + 2.0 * i});
    }
    return b;
}

// Scatters short notes at random pitches between low and high, given as MIDI numbers.
Buffer Sparkle(double duration, unsigned seed, double low = 84, double high = 100) {
    Buffer b;
    Random rnd(seed);
    // Notes last 0.15 s, so stopping that much early keeps the last one within the duration. For
    // 0.35 s, five notes start between 0 and 0.18; a duration of 0.15 or less gives an empty
    // buffer.
    for (double t = 0; t < duration - 0.15; t += 0.045) {
        // Rounding snaps the pitch to a whole semitone.
        AddTone(b, t, {.freq = NoteFreq(std::round(rnd.Range(low, high))), .duration = 0.15, .amp = 0.18, .decay = 6});
    }
    return b;
}

// The first field is used unchanged as the file name, so renaming an entry changes the file that
// is written.
const std::vector<SoundClip> kClips = {
    {"swap", [] { return Mix(Sweep(420, 760, 0.16, Wave::TRIANGLE), Burst({.duration = 0.16, .amp = 0.2, .decay = 2,
                                                                            .lowFrom = 800, .lowTo = 4000}, 1)); }},
    {"swapBack", [] { return Mix(Sweep(760, 400, 0.2, Wave::TRIANGLE), Burst({.duration = 0.2, .amp = 0.2, .decay = 2,
                                                                              .lowFrom = 4000, .lowTo = 800}, 2)); }},
    {"cookieCrush", [] { return Mix(Burst({.duration = 0.14, .amp = 0.8, .decay = 6, .lowFrom = 5000, .lowTo = 1500,
                                           .high = 300}, 3), Sweep(640, 320, 0.1, Wave::SINE, 0.4, 5)); }},
    {"bomb", [] { return Mix(Sweep(200, 900, 0.45, Wave::SAW, 0.3, 1.5), Arpeggio({84, 88, 91}, 0.1, 0.3, Wave::BELL), 0.15); }},
    {"bombExplode", [] { return Mix(Sweep(130, 38, 0.7, Wave::SINE, 0.9, 3),
                                    Burst({.duration = 0.6, .amp = 0.8, .decay = 4, .lowFrom = 3000, .lowTo = 200}, 4)); }},
    {"colRowBreaker", [] { return Mix(Arpeggio({72, 79, 84, 91}, 0.06, 0.2, Wave::SQUARE, 0.2), Sweep(300, 1200, 0.3, Wave::SINE, 0.2)); }},
    {"colRowBreakerExplode", [] { return Mix(Sweep(1800, 160, 0.35, Wave::SAW, 0.5, 2),
                                             Burst({.duration = 0.3, .amp = 0.3, .decay = 4, .lowFrom = 8000, .lowTo = 1000}, 5)); }},
    {"rainbow", [] { return Mix(Arpeggio({72, 76, 79, 83, 86, 88}, 0.06, 0.35, Wave::BELL), Sparkle(0.6, 6)); }},
    {"rainbowExplode", [] { return Mix(Mix(Sweep(200, 2400, 0.5, Wave::SINE, 0.3, 1), Sparkle(0.9, 7, 80, 104)),
                                       Chord({72, 76, 79, 84}, 0.3, 0.6, {})); }},
    {"drop", [] { return Mix(Sweep(240, 140, 0.08, Wave::SINE, 0.8, 4), Burst({.duration = 0.03, .amp = 0.2, .lowFrom = 2000,
                                                                               .lowTo = 500}, 8)); }},
    {"coinPay", [] { return Arpeggio({100, 95}, 0.08, 0.3, Wave::BELL, 0.45); }},
    {"coinAdd", [] { return Arpeggio({95, 100, 107}, 0.07, 0.3, Wave::BELL, 0.45); }},
    {"UIPopupLevelSkipped", [] { return Mix(Burst({.duration = 0.3, .amp = 0.3, .decay = 2, .lowFrom = 600, .lowTo = 5000}, 9),
                                            Arpeggio({79, 84}, 0.15, 0.4, Wave::BELL), 0.15); }},
    {"waffleExplode", [] { return Burst({.duration = 0.15, .amp = 0.9, .decay = 6, .lowFrom = 6000, .lowTo = 2500, .high = 1200}, 10); }},
    {"collectTarget", [] { return Mix(Arpeggio({91, 98}, 0.05, 0.3, Wave::BELL), Sweep(900, 1500, 0.1, Wave::SINE, 0.2)); }},
    {"cageExplode", [] { return Mix(Struck({520, 1390, 2150, 3120}, 0.45), Burst({.duration = 0.06, .amp = 0.5, .lowFrom = 7000,
                                                                                  .lowTo = 3000, .high = 800}, 11)); }},
    {"gingerbreadExplode", [] { return Mix(Burst({.duration = 0.25, .amp = 0.8, .decay = 5, .lowFrom = 2500, .lowTo = 700}, 12),
                                           Sweep(320, 180, 0.2, Wave::TRIANGLE, 0.4)); }},
    {"gingerbread", [] {
         Buffer b;
         // Built directly with AddTone because Sweep has no parameter for vibrato.
         AddTone(b, 0, {.freq = 300, .freqEnd = 620, .duration = 0.3, .wave = Wave::TRIANGLE, .amp = 0.5, .decay = 2,
                        .vibrato = 0.8});
         return b;
     }},
    {"marshmallowExplode", [] { return Mix(Sweep(520, 180, 0.12, Wave::SINE, 0.7, 4),
                                           Burst({.duration = 0.2, .amp = 0.35, .decay = 4, .lowFrom = 1500, .lowTo = 400}, 13)); }},
    {"collectibleExplode", [] { return Mix(Arpeggio({84, 88, 91, 96}, 0.06, 0.3, Wave::BELL), Sparkle(0.35, 14)); }},
    {"chocolateExplode", [] { return Mix(Burst({.duration = 0.25, .amp = 0.9, .decay = 7, .lowFrom = 1200, .lowTo = 400}, 15),
                                         Sweep(200, 120, 0.15, Wave::SINE, 0.5)); }},
    {"rockCandyExplode", [] { return Mix(Struck({2300, 3170, 4410, 5830}, 0.4, 0.25),
                                         Burst({.duration = 0.3, .amp = 0.5, .decay = 6, .lowFrom = 9000, .lowTo = 5000,
                                                .high = 2500}, 16)); }},
    {"amazing", [] { return Chord({72, 76, 79, 84}, 0.45, 0.8, Arpeggio({60, 64, 67, 72, 76}, 0.09, 0.4, Wave::SQUARE, 0.25)); }},
    {"exellent", [] { return Chord({67, 72, 76}, 0.36, 0.6, Arpeggio({60, 64, 67, 72}, 0.09, 0.35, Wave::SQUARE, 0.25)); }},
    {"great", [] { return Arpeggio({60, 64, 67}, 0.1, 0.4, Wave::SQUARE, 0.3); }},
    {"star1", [] { return Mix(Chord({84, 91}, 0, 0.5, {}), Sparkle(0.5, 17)); }},
    {"star2", [] { return Mix(Chord({88, 95}, 0, 0.5, {}), Sparkle(0.5, 18)); }},
    {"star3", [] { return Mix(Chord({91, 98, 103}, 0, 0.6, {}), Sparkle(0.6, 19)); }},
    {"buttonClick", [] { return Mix(Sweep(1000, 600, 0.05, Wave::SINE, 0.7, 4), Burst({.duration = 0.02, .amp = 0.2,
                                                                                       .lowFrom = 4000, .lowTo = 2000}, 20)); }},
    {"UIPopupTarget", [] { return Mix(Burst({.duration = 0.3, .amp = 0.3, .decay = 1, .lowFrom = 500, .lowTo = 4000}, 21),
                                      Chord({79, 84}, 0.2, 0.4, {})); }},
    {"UIPopupCompleted", [] { return Chord({72, 76, 79, 84}, 0.3, 0.6, Arpeggio({67, 72}, 0.15, 0.3, Wave::SQUARE, 0.25)); }},
    {"UIPopupWin", [] { return Chord({72, 76, 79, 84, 88}, 0.6, 1.0, Arpeggio({60, 64, 67, 72, 67, 72}, 0.1, 0.35,
                                                                            Wave::SQUARE, 0.25)); }},
    {"UIPopupLose", [] {
         Buffer b;
         double t = 0;
         // Three notes fall by semitones, starting 0.3 s apart and lasting 0.32 s, so each
         // slightly overlaps the next. That leaves t at about 0.9 for the closing note, which
         // slides down a whole tone and ends near 1.7 s.
         for (double n : {67.0, 66.0, 65.0}) {
             AddTone(b, t, {.freq = NoteFreq(n), .duration = 0.32, .wave = Wave::SAW, .amp = 0.35, .attack = 0.02, .decay = 1});
             t += 0.3;
         }
         AddTone(b, t, {.freq = NoteFreq(64), .freqEnd = NoteFreq(62), .duration = 0.8, .wave = Wave::SAW, .amp = 0.35,
                        .attack = 0.02, .decay = 2, .vibrato = 0.4});
         return b;
     }},
    {"UIPopupNoMatches", [] { return Arpeggio({76, 71}, 0.18, 0.35, Wave::TRIANGLE, 0.5); }},
    {"singleBooster", [] { return Mix(Sweep(180, 60, 0.3, Wave::SINE, 0.8, 4), Struck({900, 2100}, 0.3, 0.3)); }},
    {"rowBooster", [] { return Mix(Sweep(1400, 300, 0.45, Wave::SAW, 0.4, 1.5), Sparkle(0.45, 22)); }},
    {"columnBooster", [] { return Mix(Sweep(300, 1400, 0.45, Wave::SAW, 0.4, 1.5), Sparkle(0.45, 23)); }},
    {"rainbowBooster", [] { return Mix(Arpeggio({72, 76, 79, 84, 88, 91, 96}, 0.05, 0.4, Wave::BELL), Sparkle(0.7, 24)); }},
    {"ovenBooster", [] { return Mix(Burst({.duration = 0.8, .amp = 0.7, .attack = 0.2, .decay = 2, .lowFrom = 300, .lowTo = 2500}, 25),
                                    Sweep(60, 90, 0.8, Wave::SINE, 0.4, 1.5)); }},
};

// Takes the samples by value because Normalise scales them in place. With two channels the buffer
// must be interleaved, and both channels get the same gain.
std::string WriteClip(const std::filesystem::path& file, Buffer samples, int channels, double rmsDb) {
    Normalise(samples, rmsDb, kPeakDb);
    engine::Status status = WriteWav(file, samples, channels);
    // A status that tests true means success; the error text is read only in the other case.
    return status ? "" : status.error();
}

}  // namespace

const std::vector<SoundClip>& EffectClips() { return kClips; }

std::vector<std::function<std::string()>> SoundJobs(const std::filesystem::path& dir) {
    std::vector<std::function<std::string()>> jobs;
    const std::filesystem::path sounds = dir / "Sounds";
    // The music is written as two channels and aimed 2 dB below the effects' target. Its name
    // contains a folder, so the file lands in a subfolder of Sounds.
    jobs.push_back([sounds] { return WriteClip(sounds / (kMusicName + ".wav"), MusicLoop(), 2, -18); });
    for (const SoundClip& clip : kClips) {
        // Holding a reference to the clip is sound because kClips lives as long as the program.
        // The folder path is a local variable, so each job carries its own copy.
        jobs.push_back([&clip, sounds] { return WriteClip(sounds / (clip.name + ".wav"), clip.make(), 1, kEffectRmsDb); });
    }
    return jobs;
}

}  // namespace artgen
