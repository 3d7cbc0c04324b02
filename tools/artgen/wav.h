#pragma once
// 16-bit PCM WAV files.
#include <filesystem>

#include "engine/result.h"
#include "synth.h"

namespace artgen {

// Writes interleaved samples in [-1, 1] (`channels` of them per frame) at 44.1 kHz.
engine::Status WriteWav(const std::filesystem::path& file, const Buffer& interleaved, int channels);

}  // namespace artgen
