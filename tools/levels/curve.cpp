/*
 * Reads the difficulty curve from JSON into a Curve and looks up a level's band in it. LoadCurve
 * reads the file whole and hands the text to ParseCurve, which checks the syntax, then the
 * percentiles, then each band, and stops at the first failure. LoadCurve then puts the path in
 * front of that message.
 */
#include "curve.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace levels {

// Null for a level without a band. The pointer aims into the map, so it must not outlive the
// curve.
const Band* Curve::BandOf(int level) const {
    const auto found = bands.find(level);
    return found == bands.end() ? nullptr : &found->second;
}

engine::Result<Curve> ParseCurve(const std::string& text) {
    // With exceptions off, bad syntax comes back as a discarded value; missing keys and wrong
    // types below still throw and are caught.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return engine::Fail("the curve is not a JSON object");
    Curve curve;
    try {
        curve.bot = root.value("bot", "goal");
        if (root.contains("stars")) {
            curve.twoStarPercentile = root["stars"].at("two").get<int>();
            curve.threeStarPercentile = root["stars"].at("three").get<int>();
        }
        // Without a "stars" object the defaults 50 and 85 are checked, and pass.
        if (!(0 < curve.twoStarPercentile && curve.twoStarPercentile < curve.threeStarPercentile &&
              curve.threeStarPercentile < 100))
            return engine::Fail("the star percentiles must rise within 1 … 99");
        for (const auto& entry : root.at("levels")) {
            const int level = entry.at("level").get<int>();
            Band band{entry.at("low").get<double>(), entry.at("high").get<double>(), entry.value("role", "")};
            if (!(0 <= band.low && band.low <= band.high && band.high <= 1))
                return engine::Fail("level " + std::to_string(level) +
                                    ": the band must lie in 0 … 1, low ≤ high");
            if (!curve.bands.emplace(level, std::move(band)).second)
                return engine::Fail("level " + std::to_string(level) + " has two bands");
        }
    } catch (const nlohmann::json::exception& error) {
        return engine::Fail(std::string("the curve is malformed: ") + error.what());
    }
    return curve;
}

engine::Result<Curve> LoadCurve(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Fail("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto curve = ParseCurve(text.str());
    if (!curve) return engine::Fail(file.string() + ": " + curve.error());
    return curve;
}

}  // namespace levels
