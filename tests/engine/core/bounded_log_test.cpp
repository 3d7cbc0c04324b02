// Logs of long runs keep their latest entries and count what they let go.
#include "engine/audio.h"
#include "engine/bounded_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// With room for three, the numbers 1 to 7 go in and 5, 6, 7 stay, so dropped() is 7 - 3 = 4.
// Reading backwards gives the same three entries, newest first.
TEST(BoundedLog, KeepsTheLatestEntriesInOrderAndCountsTheRest) {
    BoundedLog<int> log(3);
    // Two entries in a log of three: nothing has been let go yet.
    for (int n = 1; n <= 2; ++n) log.push_back(n);
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.dropped(), 0u);
    for (int n = 3; n <= 7; ++n) log.push_back(n);
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(std::vector<int>(log.rbegin(), log.rend()), (std::vector<int>{7, 6, 5}));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], 5);
    EXPECT_EQ(log.back(), 7);
    EXPECT_EQ(log.dropped(), 4u);
    // Clearing starts the count of dropped entries afresh too, not just the entries.
    log.clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.dropped(), 0u);
}

TEST(BoundedLog, TheRecordingAudioBackendStaysWithinItsCapacity) {
    RecordingAudioBackend audio;
    // Three times the capacity and five more, so two capacities and five entries must be let go.
    const std::size_t played = RecordingAudioBackend::kKeptEntries * 3 + 5;
    for (std::size_t n = 0; n < played; ++n) audio.PlayEffect("Sounds/" + std::to_string(n), 1);
    EXPECT_EQ(audio.log.size(), RecordingAudioBackend::kKeptEntries);
    EXPECT_EQ(audio.log.dropped(), played - RecordingAudioBackend::kKeptEntries);
    EXPECT_EQ(audio.log.back().path, "Sounds/" + std::to_string(played - 1));
}

}  // namespace
}  // namespace engine
