/*
 * Joins each level's summary with its description and its declared band, and writes the joined
 * rows as a terminal table or as CSV. ReportRows builds the rows once, and both writers take them
 * in the order given, so they list the same levels alike. The verdict and the list of open targets
 * come from shared helpers, which keeps the two outputs in agreement. A row only points at its
 * band, so whatever owns the band must outlive the rows.
 */
#include "sim_report.h"

#include "engine/io/file_util.h"

#include <cstdio>
#include <sstream>

namespace levels {
namespace {

using board::TARGET_TYPE;

// The obstacle words are also the keys of the plot's colour table, so a change here needs the same
// change there. Without a default case, a compiler that warns about unhandled enumerators can
// point to a type added later.
std::string TargetWord(TARGET_TYPE type) {
    switch (type) {
        case TARGET_TYPE::COOKIE:
            return "cookie";
        case TARGET_TYPE::MARSHMALLOW:
            return "marshmallow";
        case TARGET_TYPE::WAFFLE:
            return "waffle";
        case TARGET_TYPE::COLLECTIBLE:
            return "collectible";
        case TARGET_TYPE::COLUMN_ROW_BREAKER:
            return "striped";
        case TARGET_TYPE::BOMB_BREAKER:
            return "bomb";
        case TARGET_TYPE::X_BREAKER:
            return "x";
        case TARGET_TYPE::CAGE:
            return "cage";
        case TARGET_TYPE::RAINBOW:
            return "rainbow";
        case TARGET_TYPE::GINGERBREAD:
            return "gingerbread";
        case TARGET_TYPE::CHOCOLATE:
            return "chocolate";
        case TARGET_TYPE::ROCK_CANDY:
            return "rock candy";
        case TARGET_TYPE::SCORE:
            return "score";
        case TARGET_TYPE::NONE:
            break;
    }
    return "";
}

// SCORE and NONE count as pieces too, so that MainObstacle passes over goals and slots that name
// no obstacle.
bool IsPieceTarget(TARGET_TYPE type) {
    return type == TARGET_TYPE::COOKIE || type == TARGET_TYPE::COLUMN_ROW_BREAKER ||
           type == TARGET_TYPE::BOMB_BREAKER || type == TARGET_TYPE::X_BREAKER ||
           type == TARGET_TYPE::RAINBOW || type == TARGET_TYPE::SCORE || type == TARGET_TYPE::NONE;
}

// snprintf cuts off what does not fit rather than writing past the buffer. 0.666 becomes "0.67".
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// "waffle 0.85 cookie 0.10": the targets the losses left open, by share of losses.
std::string OpenOnLoss(const ReportRow& row, const char* between) {
    // Entries are written with a colon and in slot order, not sorted by share: a waffle slot open
    // in 17 of 20 losses gives "waffle:0.85".
    std::string text;
    for (std::size_t n = 0; n < 4; ++n) {
        // A slot that no loss left open is dropped, so a level without losses gives an empty text.
        if (row.targets[n] == TARGET_TYPE::NONE || row.summary.openOnLoss[n] <= 0) continue;
        text += (text.empty() ? "" : between) + TargetWord(row.targets[n]) + ":" +
                Fixed(row.summary.openOnLoss[n]);
    }
    return text;
}

// For a band of 0.40 to 0.60, 35 wins in 100 plays miss it, but their interval of about 0.26 to
// 0.45 reaches into it: "near". Capitals mean that even the interval lies outside, and without a
// band the verdict is empty.
std::string Verdict(const ReportRow& row) {
    if (!row.band) return "";
    const LevelSummary& s = row.summary;
    if (row.band->Holds(s.winRate)) return "in";
    if (row.band->Overlaps(s.interval.low, s.interval.high)) return "near";
    // Holds has already failed here, so comparing with the lower edge is enough to tell the side.
    return s.winRate < row.band->low ? "LOW" : "HIGH";
}

}  // namespace

// Slot order decides between several obstacles: cookie, cage, waffle gives "cage".
std::string MainObstacle(const board::LevelLoader& level) {
    for (const TARGET_TYPE type :
         {level.target1Type, level.target2Type, level.target3Type, level.target4Type})
        if (!IsPieceTarget(type)) return TargetWord(type);
    return "plain";
}

// Gives one row per summary, in the same order. A level without a description keeps an empty
// obstacle, and a null `curve` leaves the rows without bands.
std::vector<ReportRow> ReportRows(const std::vector<LevelSummary>& summaries,
                                  const std::map<int, board::LevelLoader>& descriptions, const Curve* curve) {
    std::vector<ReportRow> rows;
    for (const LevelSummary& summary : summaries) {
        ReportRow row{.summary = summary};
        if (const auto found = descriptions.find(summary.level); found != descriptions.end()) {
            const board::LevelLoader& level = found->second;
            row.obstacle = MainObstacle(level);
            row.targets = {level.target1Type, level.target2Type, level.target3Type, level.target4Type};
        }
        row.band = curve ? curve->BandOf(summary.level) : nullptr;
        rows.push_back(std::move(row));
    }
    return rows;
}

void PrintTable(std::ostream& out, const std::vector<ReportRow>& rows) {
    char line[512];
    // The widths here and in the row format below must change together, or the headings drift off
    // their columns.
    std::snprintf(line, sizeof line, "%5s %-11s %5s %6s %15s %11s %-4s %5s %5s %5s %6s %7s %7s %7s  %s\n",
                  "level", "obstacle", "plays", "win%", "95% interval", "band", "", "1*", "2*", "3*", "left",
                  "p50", "p90", "ms", "open on loss");
    out << line;
    for (const ReportRow& row : rows) {
        const LevelSummary& s = row.summary;
        // Stays empty without a band; the row format then pads the column with blanks.
        char band[32] = "";
        if (row.band)
            std::snprintf(band, sizeof band, "%3.0f-%3.0f", row.band->low * 100, row.band->high * 100);
        char interval[32];
        std::snprintf(interval, sizeof interval, "[%5.1f, %5.1f]", s.interval.low * 100,
                      s.interval.high * 100);
        // The texts behind the c_str() calls are temporaries that live until this statement ends,
        // so they may be used inside the call but not kept. Percentile relies on winningScores
        // being sorted, which Summarise sees to.
        std::snprintf(line, sizeof line,
                      "%5d %-11s %5d %6.1f %15s %11s %-4s %5.2f %5.2f %5.2f %6.1f %7d %7d %7.2f  %s%s\n",
                      s.level, row.obstacle.c_str(), s.plays, s.winRate * 100, interval, band,
                      Verdict(row).c_str(), s.starRate[1], s.starRate[2], s.starRate[3], s.movesLeftMean,
                      Percentile(s.winningScores, 0.5), Percentile(s.winningScores, 0.9), s.msPerPlay,
                      OpenOnLoss(row, " ").c_str(),
                      s.hung ? (" HUNG " + std::to_string(s.hung)).c_str() : "");
        out << line;
    }
}

// Rates are written as fractions of 1, where the table shows percentages, and the share of wins
// without a star is included. The heading and the row format list the same columns and must be
// changed together.
engine::Status WriteCsv(const std::filesystem::path& file, const std::vector<ReportRow>& rows) {
    std::ostringstream out;
    out << "level,obstacle,plays,wins,win_rate,win_lo,win_hi,band_lo,band_hi,verdict,star0_rate,star1_rate,"
           "star2_rate,star3_rate,moves_left_mean,score_p50,score_p90,open_on_loss,hung,ms_per_play\n";
    for (const ReportRow& row : rows) {
        const LevelSummary& s = row.summary;
        char line[512];
        // Fields are not quoted, so none may contain a comma; that is why the open targets are
        // joined with ";". Without a band its two edges and the verdict are empty fields, which
        // keeps the later columns in place.
        std::snprintf(line, sizeof line,
                      "%d,%s,%d,%d,%.4f,%.4f,%.4f,%s,%s,%s,%.4f,%.4f,%.4f,%.4f,%.2f,%d,%d,%s,%d,%.3f\n",
                      s.level, row.obstacle.c_str(), s.plays, s.wins, s.winRate, s.interval.low,
                      s.interval.high, row.band ? Fixed(row.band->low).c_str() : "",
                      row.band ? Fixed(row.band->high).c_str() : "", Verdict(row).c_str(), s.starRate[0],
                      s.starRate[1], s.starRate[2], s.starRate[3], s.movesLeftMean,
                      Percentile(s.winningScores, 0.5), Percentile(s.winningScores, 0.9),
                      OpenOnLoss(row, ";").c_str(), s.hung, s.msPerPlay);
        out << line;
    }
    return engine::WriteFileAtomically(file, out.str());
}

}  // namespace levels
