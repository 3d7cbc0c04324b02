#pragma once
// Bakes art into a temporary folder for the tests and reads back what was written.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture.h"

namespace artgen::test {

// A fresh folder under the system's temporary folder, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Runs the jobs on every core; fails the current test on the first error.
void RunJobs(const std::vector<std::function<std::string()>>& jobs);

// The pictures of the full catalogue for which `keep` holds.
Catalogue Select(const std::function<bool(const Picture&)>& keep);

struct PngInfo {
    bool valid = false;  // PNG signature and IHDR chunk present
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
};
PngInfo ReadPngInfo(const std::filesystem::path& file);
// Whether any pixel of the PNG is at least slightly opaque.
bool HasVisiblePixels(const std::filesystem::path& file);
// How many pixels of column x (negative: from the right, -1 the last) are at least slightly
// opaque; -1 when the file is no picture.
int VisiblePixelsInColumn(const std::filesystem::path& file, int x);

std::string ReadText(const std::filesystem::path& file);

}  // namespace artgen::test
