/*
 * Writes a buffer of samples as a 44-byte RIFF header followed by 16-bit values. The two helpers
 * put out the low byte first whatever the machine's own byte order, as WAV requires. The sizes
 * come from the buffer up front, so the header never has to be patched afterwards.
 */
#include "wav.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace artgen {
namespace {

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    out.write(b, 4);
}

}  // namespace

engine::Status WriteWav(const std::filesystem::path& file, const Buffer& interleaved, int channels) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    if (!out) return engine::Fail("cannot write " + file.string());
    const uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 36 more header bytes plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, uint16_t(channels));
    Put32(out, kSampleRate);
    Put32(out, uint32_t(kSampleRate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (double s : interleaved) {
        double clamped = std::max(-1.0, std::min(1.0, s));
        // Both ends scale to 32767, so -1 becomes -32767, stored as the bytes 01 80.
        Put16(out, uint16_t(int16_t(std::lround(clamped * 32767))));
    }
    if (!out) return engine::Fail("cannot write " + file.string());
    return engine::Ok{};
}

}  // namespace artgen
