#pragma once
// Writes pictures, tileset images and sounds to disk, spread over worker threads.
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "picture.h"

namespace artgen {

// A new surface with `picture` drawn at time t, scaled by `scale`; the caller destroys it.
cairo_surface_t* Render(const Picture& picture, double t, double scale = 1.0);
// Writes `surface` as a straight-alpha RGBA PNG, creating folders as needed.
engine::Status WritePng(cairo_surface_t* surface, const std::filesystem::path& file);

// Runs jobs on `threads` workers; each job returns "" or an error text. Reports the first error.
engine::Status RunParallel(const std::vector<std::function<std::string()>>& jobs, int threads);

// Every picture of `catalogue` under `dir`: <path>.png, and for animations <path>_<n>.png
// and <path>.json.
std::vector<std::function<std::string()>> PictureJobs(const Catalogue& catalogue, const std::filesystem::path& dir);

// One 96 × 96 picture per level tile name, for the level editor's tileset.
std::vector<std::function<std::string()>> TilesetJobs(const std::filesystem::path& dir);
// Tile names of the level format that have a tileset picture.
std::vector<std::string> TilesetWords();

// Every sound effect and the music loop under `dir`/Sounds.
std::vector<std::function<std::string()>> SoundJobs(const std::filesystem::path& dir);

// One sheet with every picture of `catalogue` and its name, plus test layouts of tiles.
engine::Status WriteContactSheet(const Catalogue& catalogue, const std::filesystem::path& file);

// The screenshots "<screen>--<size>.png" in `folder` on one sheet: a row per screen, a
// column per size, both in name order.
engine::Status WriteScreenSheet(const std::filesystem::path& folder, const std::filesystem::path& file);

// The markdown table of every picture (path, size, what it shows) for the art docs.
std::string CatalogueTable(const Catalogue& catalogue);

}  // namespace artgen
