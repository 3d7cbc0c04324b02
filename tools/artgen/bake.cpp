/*
 * Turns a catalogue of pictures into PNG files, with a small JSON file beside each animation, and
 * into a Markdown table. PictureJobs only builds a list of independent jobs; RunParallel carries
 * them out on threads, and each picture job renders a surface, writes it and frees it. Errors
 * travel as text from the jobs, where an empty string means success, and become a Status at the
 * end.
 */
#include "bake.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>

namespace artgen {

// The caller owns the surface and must destroy it. Drawing stays in the picture's own units
// whatever the scale. If cairo cannot create the surface it returns one in an error state, which
// WritePng then reports.
cairo_surface_t* Render(const Picture& picture, double t, double scale) {
    int w = int(std::lround(picture.width * scale)), h = int(std::lround(picture.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    picture.draw(cr, t);
    cairo_destroy(cr);
    return surface;
}

engine::Status WritePng(cairo_surface_t* surface, const std::filesystem::path& file) {
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return engine::Fail("cannot create " + file.parent_path().string() + ": " + ec.message());
    // cairo un-premultiplies on the way out, so the file holds straight alpha. Written beside
    // and renamed, so a game or tool reading the folder meanwhile never sees half a picture.
    const std::filesystem::path partial = file.string() + ".partial";
    cairo_status_t status = cairo_surface_write_to_png(surface, partial.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::filesystem::remove(partial, ec);
        return engine::Fail("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    }
    // The partial file lies in the same folder, so the rename stays on one file system and
    // replaces an older picture in one step.
    std::filesystem::rename(partial, file, ec);
    if (ec) return engine::Fail("cannot write " + file.string() + ": " + ec.message());
    return engine::Ok{};
}

// Runs every job even after one has failed and returns the first error recorded. Jobs must report
// failure by their text, since an exception leaving a thread ends the program.
engine::Status RunParallel(const std::vector<std::function<std::string()>>& jobs, int threads) {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::string firstError;
    auto worker = [&] {
        // The atomic increment hands each index to one worker only.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error = jobs[i]();
            if (!error.empty()) {
                std::lock_guard lock(mutex);
                if (firstError.empty()) firstError = error;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < std::max(1, threads); ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // No lock is needed here: all workers have been joined.
    if (!firstError.empty()) return engine::Fail(firstError);
    return engine::Ok{};
}

namespace {

std::string WriteRendered(const Picture& picture, double t, double scale, const std::filesystem::path& file) {
    cairo_surface_t* surface = Render(picture, t, scale);
    engine::Status status = WritePng(surface, file);
    cairo_surface_destroy(surface);
    return status ? "" : status.error();
}

}  // namespace

// The jobs refer to the pictures in the catalogue, so it must stay alive and unchanged until they
// have run.
std::vector<std::function<std::string()>> PictureJobs(const Catalogue& catalogue, const std::filesystem::path& dir) {
    std::vector<std::function<std::string()>> jobs;
    for (const Picture& picture : catalogue) {
        const std::filesystem::path base = dir / picture.path;
        jobs.push_back([&picture, base] {
            return WriteRendered(picture, picture.stillTime, 1.0, base.string() + ".png");
        });
        for (int n = 0; n < picture.frames; ++n) {
            // A loop stops short of 1, which would repeat its first frame: four frames give 0,
            // 0.25, 0.5, 0.75. Otherwise the last frame lands on 1: five frames step by 0.25. The
            // max avoids dividing by zero for a single frame.
            double t = picture.loop ? n / double(picture.frames) : n / double(std::max(1, picture.frames - 1));
            jobs.push_back([&picture, base, n, t] {
                return WriteRendered(picture, t, 1.0, base.string() + "_" + std::to_string(n) + ".png");
            });
        }
        if (picture.frames > 0) {
            jobs.push_back([&picture, base] {
                std::error_code ec;
                // This job may run before any PNG of the picture has created the folder. A failure
                // here shows up when the stream is tested below.
                std::filesystem::create_directories(base.parent_path(), ec);
                std::ofstream json(base.string() + ".json");
                json << "{\"frames\": " << picture.frames << ", \"fps\": " << picture.fps << "}\n";
                return json ? std::string() : "cannot write " + base.string() + ".json";
            });
        }
    }
    return jobs;
}

std::string CatalogueTable(const Catalogue& catalogue) {
    std::string table = "| Path | Size (px) | Shows |\n|---|---|---|\n";
    for (const Picture& p : catalogue) {
        std::string size = std::to_string(p.width) + " × " + std::to_string(p.height);
        if (p.frames > 0) {
            size += ", " + std::to_string(p.frames) + " frames at " + std::to_string(p.fps) + " fps" +
                    (p.loop ? " (loop)" : "");
        }
        table += "| `" + p.path + "` | " + size + " | " + p.note + " |\n";
    }
    return table;
}

}  // namespace artgen
