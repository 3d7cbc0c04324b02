#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new content:
// write a temporary file beside it, flush it to disk, rename it over the file, flush the folder.
#include "engine/result.h"

#include <filesystem>
#include <string_view>

namespace board {

// The temporary file a replacement writes first; a leftover one is a save that never finished.
std::filesystem::path TemporaryFileOf(const std::filesystem::path& file);

// Removes the temporary file a save killed before its rename left behind; the file itself
// still holds what was saved before.
void RemoveUnfinishedSave(const std::filesystem::path& file);

engine::Status WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace board
