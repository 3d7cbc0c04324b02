#pragma once
// The simulation's report: the table for the terminal, the CSV for tools and the PNG plot of
// the win rates against the declared curve.
#include "curve.h"
#include "simulation.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace levels {

// The obstacle a level is about, for the table and the plot's colours: the first target
// that is not a cookie or a special piece; "plain" when there is none.
std::string MainObstacle(const board::LevelLoader& level);

struct ReportRow {
    LevelSummary summary;
    std::string obstacle;
    std::array<board::TARGET_TYPE, 4> targets{};
    const Band* band = nullptr;  // none when the curve has no band for the level
};

std::vector<ReportRow> ReportRows(const std::vector<LevelSummary>& summaries,
                                  const std::map<int, board::LevelLoader>& descriptions, const Curve* curve);

void PrintTable(std::ostream& out, const std::vector<ReportRow>& rows);
engine::Status WriteCsv(const std::filesystem::path& file, const std::vector<ReportRow>& rows);
// The win rate of each level with its interval, coloured by obstacle, the band behind it;
// `title` above it and, smaller, `subtitle` (the command that made it).
engine::Status WritePlot(const std::filesystem::path& file, const std::vector<ReportRow>& rows,
                         const std::string& title, const std::string& subtitle = "");
// Lets go of the font caches the plot's text filled (cairo's and fontconfig's), once the run
// draws nothing more, so that a leak check at exit finds nothing.
void ReleasePlotFonts();

}  // namespace levels
