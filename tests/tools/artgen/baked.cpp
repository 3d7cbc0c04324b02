/*
 * Bakes chosen pictures into a temporary folder and inspects the PNG files that come out. A test
 * picks pictures with Select, passes jobs for them to RunJobs and reads the files back.
 * ReadPngInfo looks at the header bytes alone, while the pixel checks decode the whole image
 * through cairo.
 */
#include "baked.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "bake.h"
#include "draw.h"

namespace artgen::test {

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("artgen_test_" + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void RunJobs(const std::vector<std::function<std::string()>>& jobs) {
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is asked
    // for.
    engine::Status status = RunParallel(jobs, int(std::max(1u, std::thread::hardware_concurrency())));
    ASSERT_TRUE(status.ok()) << status.error();
}

Catalogue Select(const std::function<bool(const Picture&)>& keep) {
    Catalogue out;
    for (Picture& p : FullCatalogue()) {
        if (keep(p)) out.push_back(std::move(p));
    }
    return out;
}

PngInfo ReadPngInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Covers the signature and the start of the IHDR chunk: type at 12, width at 16, height at 20,
    // bit depth at 24, colour type at 25. A shorter file fails the read and stays invalid.
    unsigned char b[26] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    PngInfo info;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature, signature + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") {
        return info;
    }
    auto be32 = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
    info.valid = true;
    info.width = be32(16);
    info.height = be32(20);
    info.bitDepth = b[24];
    info.colourType = b[25];
    return info;
}

bool HasVisiblePixels(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    bool visible = false;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s), w = cairo_image_surface_get_width(s);
        for (int y = 0; y < cairo_image_surface_get_height(s) && !visible; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            // The top byte of a pixel is its alpha; values up to 8 of 255 count as invisible.
            for (int x = 0; x < w && !visible; ++x) visible = (row[x] >> 24) > 8;
        }
    }
    cairo_surface_destroy(s);
    return visible;
}

int VisiblePixelsInColumn(const std::filesystem::path& file, int x) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    int visible = -1;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s), w = cairo_image_surface_get_width(s);
        // In a picture 40 px wide, -1 becomes 39. A column outside the picture gives 0, whereas -1
        // is kept for a file that cannot be read.
        const int column = x < 0 ? w + x : x;
        visible = 0;
        for (int y = 0; y < cairo_image_surface_get_height(s) && column >= 0 && column < w; ++y)
            visible += (reinterpret_cast<const uint32_t*>(data + y * stride)[column] >> 24) > 8;
    }
    cairo_surface_destroy(s);
    return visible;
}

namespace {

// Frees the font caches once every test of the program has run.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { ReleaseFontCaches(); }
};
// Initialised before main, so the environment is registered in time; gtest owns and deletes it.
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace artgen::test
