#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace engine {

// Replaces `path` with `bytes` so that after a crash at any moment the file holds either the
// old or the new contents, never a mix: temp file in the same folder, fsync, rename over the
// target, fsync of the folder.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The two halves of WriteFileAtomically. The first writes and syncs a temp file beside
// `target` and returns its path; the second renames it over `target` and syncs the folder.
Result<std::filesystem::path> WriteTempFileBeside(const std::filesystem::path& target,
                                                  std::string_view bytes);
Status ReplaceWithTempFile(const std::filesystem::path& temp, const std::filesystem::path& target);

// Whether `candidate` is one of the temp files WriteTempFileBeside makes for `target`.
bool IsTempFileOf(const std::filesystem::path& candidate, const std::filesystem::path& target);

// Removes the temp files that writes of `target` killed before their rename left beside it;
// `target` itself still holds what was written before. Only for when nothing else is writing
// `target`, such as when a program opens its own data at start.
void RemoveLeftoverTempFiles(const std::filesystem::path& target);

Result<std::string> ReadFile(const std::filesystem::path& path);

// Makes a folder private to its owner: creates it when absent, then the folder 0700 and every
// file directly in it 0600 (files made later by the atomic writes above are 0600 already).
Status MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace engine
