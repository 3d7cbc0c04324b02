/*
 * Turns the words of a command line into a filled options struct, or into an error naming the word
 * that did not fit. Parsing stops at the first bad argument, so a caller gets either a complete
 * set of options or one message. The list of levels goes through its own parser, and the numbers
 * in both go through one strict helper that leaves range checks to its callers.
 */
#include "sim_options.h"

#include <algorithm>
#include <charconv>

namespace levels {
namespace {

// The whole text must be a number: "12x", an empty text and a value too large for an int give
// nullopt. A minus sign is accepted, so callers test the lower bound themselves.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

engine::Result<std::vector<int>> ParseLevelList(std::string_view text) {
    std::vector<int> levels;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // After the last item the rest becomes empty and ends the loop, so "1,2," reads like
        // "1,2", while the empty item in "1,,2" fails in Number.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t dash = item.find('-');
        const auto from = Number(item.substr(0, dash));
        // A single level is a range that ends where it starts: "7" gives 7 to 7. In "5-" the part
        // after the dash is empty and is refused.
        const auto to = dash == std::string_view::npos ? from : Number(item.substr(dash + 1));
        if (!from || !to || *from < 1 || *to < *from)
            return engine::Fail("not a level or a range of levels: '" + std::string(item) + "'");
        // Overlaps keep the first position: "3-5,4,1" gives 3, 4, 5, 1.
        for (int level = *from; level <= *to; ++level)
            if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
    }
    if (levels.empty()) return engine::Fail("no levels listed");
    return levels;
}

engine::Result<SimulateOptions> ParseSimulateOptions(const std::vector<std::string>& arguments) {
    SimulateOptions options;
    bool listed = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "--check" || argument == "--hash") {
            (argument == "--check" ? options.check : options.hash) = true;
            continue;
        }
        if (argument.rfind("--", 0) != 0) {
            if (listed) return engine::Fail("one list of levels only: '" + argument + "'");
            auto levels = ParseLevelList(argument);
            if (!levels) return engine::Fail(levels.error());
            options.levels = std::move(*levels);
            listed = true;
            continue;
        }
        // The flags without a value have been dealt with above, so what reaches this point must be
        // followed by one.
        if (k + 1 == arguments.size()) return engine::Fail(argument + " needs a value");
        // Stepping k here keeps the loop from reading the value as an argument of its own.
        const std::string& value = arguments[++k];
        if (argument == "--seeds" || argument == "--jobs") {
            const auto number = Number(value);
            if (!number || *number < 1)
                return engine::Fail(argument + " needs a positive number, not '" + value + "'");
            (argument == "--seeds" ? options.seeds : options.jobs) = *number;
        } else if (argument == "--first-seed") {
            const auto number = Number(value);
            if (!number || *number < 0)
                return engine::Fail("--first-seed needs a number, not '" + value + "'");
            options.firstSeed = *number;
        } else if (argument == "--bot") {
            const auto kind = board::BotNamed(value);
            if (!kind) return engine::Fail("no bot named '" + value + "' (hint, random, goal)");
            options.bot = *kind;
        } else if (argument == "--clock") {
            if (value != "fast" && value != "stepped")
                return engine::Fail("--clock is fast or stepped, not '" + value + "'");
            options.clock = value == "fast" ? engine::ClockMode::FAST : engine::ClockMode::STEPPED;
        } else if (argument == "--csv") {
            options.csv = value;
        } else if (argument == "--plot") {
            options.plot = value;
        } else if (argument == "--curve") {
            options.curve = value;
        } else {
            return engine::Fail("unknown option " + argument);
        }
    }
    return options;
}

}  // namespace levels
