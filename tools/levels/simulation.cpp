/*
 * Plays each requested level with each seed, in this process or in forked workers, and condenses
 * the results into a hash or into statistics per level. The index of a request ties the work
 * together: the result of request k lands in slot k whichever process played it, so the order does
 * not depend on the number of workers. Workers send raw results through one pipe each, and the
 * parent polls the pipes until they all close. The hash and the summaries then read the finished
 * list in that order.
 */
#include "simulation.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace levels {
namespace {

// Parent and worker are the same program after a fork, so the layout matches on both ends. A
// pointer or a string in PlayResult would mean nothing in the other process.
static_assert(std::is_trivially_copyable_v<PlayResult>, "a play's result goes through a pipe as bytes");

// Seeds run fastest: with two levels and seeds 10 to 12, index 4 is the second level with seed 11.
std::vector<PlayRequest> Requests(const SimulationSetup& setup) {
    std::vector<PlayRequest> requests;
    for (const int level : setup.levels)
        for (int seed = setup.firstSeed; seed < setup.firstSeed + setup.seeds; ++seed)
            requests.push_back({level, seed, setup.bot, setup.clock});
    return requests;
}

// A write to a pipe may take only part of the data or be interrupted by a signal, so it goes on
// from where it stopped until all is out.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A worker process: plays requests w, w + workers, w + 2 × workers … in turn.
struct Worker {
    pid_t pid = -1;
    // The parent's read end of the pipe; -1 once the worker has finished and been reaped.
    int fd = -1;
    std::size_t next = 0;  // the request whose result comes next
    // Bytes received that do not yet make up a whole result.
    std::vector<char> pending;
};

}  // namespace

engine::Result<std::vector<PlayResult>> Simulate(const SimulationSetup& setup,
                                                 const std::map<int, board::LevelLoader>& descriptions,
                                                 const board::Configure& settings, const Progress& progress) {
    const std::vector<PlayRequest> requests = Requests(setup);
    // Checked before any process starts, since the lookup with at() in `play` would throw for a
    // missing level.
    for (const int level : setup.levels)
        if (!descriptions.contains(level))
            return engine::Fail("no description of level " + std::to_string(level));
    std::vector<PlayResult> results(requests.size());
    const auto play = [&](std::size_t k) {
        return PlayLevel(descriptions.at(requests[k].level), settings, requests[k]);
    };
    const std::size_t total = requests.size();
    // Never more workers than plays and never fewer than one: 8 jobs for 3 plays give 3, and a job
    // count of 0 gives 1. Without any plays the upper bound is still 1, as clamp needs it to be no
    // less than the lower.
    const auto workerCount = static_cast<std::size_t>(std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(setup.jobs, 1)), 1, std::max<std::size_t>(total, 1)));
    if (workerCount == 1) {
        for (std::size_t k = 0; k < total; ++k) {
            results[k] = play(k);
            if (progress) progress(k + 1, total);
        }
        return results;
    }

    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<Worker> workers(workerCount);
    for (std::size_t w = 0; w < workerCount; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return engine::Fail(std::string("pipe: ") + std::strerror(errno));
        const pid_t pid = fork();
        if (pid < 0) return engine::Fail(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            close(fds[0]);
            // Read ends inherited from earlier workers would otherwise stay open here, and those
            // workers could not notice that the parent had gone.
            for (std::size_t earlier = 0; earlier < w; ++earlier) close(workers[earlier].fd);
            // Striding spreads the seeds of one level over the workers, so a slow level does not
            // fall to a single one. With 3 workers and 8 plays, worker 1 takes 1, 4 and 7.
            for (std::size_t k = w; k < total; k += workerCount) {
                const PlayResult result = play(k);
                if (!WriteAll(fds[1], &result, sizeof result)) _exit(2);
            }
            // _exit skips the exit handlers and stream buffers copied from the parent, which must
            // run and flush there only.
            _exit(0);
        }
        // While the parent held a write end, the pipe would never report its end and the loop
        // below would wait forever.
        close(fds[1]);
        workers[w] = {pid, fds[0], w, {}};
    }

    std::size_t done = 0;
    std::string failure;
    std::vector<pollfd> polled;
    while (true) {
        // Rebuilt on each turn, as finished workers drop out; an empty list means that all are
        // done.
        polled.clear();
        for (const Worker& worker : workers)
            if (worker.fd >= 0) polled.push_back({worker.fd, POLLIN, 0});
        if (polled.empty()) break;
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return engine::Fail(std::string("poll: ") + std::strerror(errno));
        }
        for (Worker& worker : workers) {
            if (worker.fd < 0) continue;
            // Matched by descriptor, because the position in `polled` shifts once a worker has
            // been left out.
            const auto ready = std::find_if(polled.begin(), polled.end(),
                                            [&](const pollfd& p) { return p.fd == worker.fd; });
            // Any event counts, a hang-up too: the read then returns the remaining bytes or
            // reports the end.
            if (ready == polled.end() || ready->revents == 0) continue;
            char buffer[64 * sizeof(PlayResult)];
            const ssize_t got = read(worker.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            // The end of the pipe and a read error both finish the worker; waitpid collects its
            // status and leaves no zombie behind.
            if (got <= 0) {
                close(worker.fd);
                worker.fd = -1;
                int status = 0;
                waitpid(worker.pid, &status, 0);
                const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                // A worker is complete when its next index has passed the end: with 3 workers and
                // 8 plays, worker 1 goes 1, 4, 7, 10. Stopping at 7 means play 7 is missing. Only
                // the first failure is kept, while the other workers are still read to their end.
                if ((!clean || worker.next < total) && failure.empty()) {
                    // A worker that sent all its results but ended badly has `next` past the list;
                    // the minimum keeps the index valid.
                    const PlayRequest& stopped = requests[std::min(worker.next, total - 1)];
                    failure =
                        "a worker died playing level " + std::to_string(stopped.level) + " with seed " +
                        std::to_string(stopped.seedIndex) +
                        (WIFSIGNALED(status) ? std::string(" (") + strsignal(WTERMSIG(status)) + ")" : "");
                }
                continue;
            }
            worker.pending.insert(worker.pending.end(), buffer, buffer + got);
            std::size_t used = 0;
            // Takes out the whole results and leaves the rest for the next read: with results of
            // 100 bytes, 250 pending bytes yield two and keep 50. memcpy is used because the bytes
            // need not be aligned for a PlayResult.
            for (; worker.pending.size() - used >= sizeof(PlayResult); used += sizeof(PlayResult)) {
                std::memcpy(&results[worker.next], worker.pending.data() + used, sizeof(PlayResult));
                // Results arrive in the order the worker plays them, so the index follows from the
                // stride and need not be sent.
                worker.next += workerCount;
                ++done;
                if (progress) progress(done, total);
            }
            worker.pending.erase(worker.pending.begin(),
                                 worker.pending.begin() + static_cast<std::ptrdiff_t>(used));
        }
    }
    if (!failure.empty()) return engine::Fail(failure);
    return results;
}

std::uint64_t PlaysHash(const std::vector<PlayResult>& plays) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the decided fields
    // Takes the value byte by byte from the lowest, so the hash does not depend on the machine's
    // byte order. Mixing field by field also keeps padding bytes out.
    const auto mix = [&](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte)
            hash = (hash ^ ((value >> (8 * byte)) & 0xff)) * 1099511628211ull;
    };
    for (const PlayResult& play : plays) {
        // The order and number of the values are part of the hash: adding or moving a field
        // changes the result for the same games.
        for (const std::int64_t value :
             {std::int64_t{play.level}, std::int64_t{play.seedIndex}, std::int64_t{play.ended},
              std::int64_t{play.won}, std::int64_t{play.stars}, std::int64_t{play.score},
              std::int64_t{play.movesUsed}, std::int64_t{play.movesLeft}})
            mix(static_cast<std::uint64_t>(value));
        for (const int left : play.targetsLeft) mix(static_cast<std::uint64_t>(left));
        mix(play.finalBoard);
    }
    return hash;
}

// Unlike p ± z·σ, the interval does not shrink to a point when all plays are won: 10 of 10 gives
// about 0.72 to 1. Without plays nothing is known, hence 0 to 1.
Interval WinInterval(int wins, int plays) {
    if (plays <= 0) return {0, 1};
    constexpr double z = 1.959964;
    const double n = plays, p = wins / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // Rounding can push an end slightly past 0 or 1, so both are cut there.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// `sorted` must be in ascending order. Of 5 values, share 0.5 gives ceil(2.5) = 3, the third, and
// 0.9 gives the fifth; share 0 is raised to rank 1, the smallest.
int Percentile(const std::vector<int>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto rank =
        static_cast<std::size_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Works in two passes: the first uses the rate and mean fields as running sums, the second divides
// them. Until then they hold counts and totals.
std::vector<LevelSummary> Summarise(const std::vector<PlayResult>& plays) {
    std::vector<LevelSummary> summaries;
    std::map<int, std::size_t> index;
    std::map<int, std::array<int, 4>> openCounts;
    for (const PlayResult& play : plays) {
        // Keeps positions rather than pointers, since a push_back may move the summaries.
        const auto [found, added] = index.try_emplace(play.level, summaries.size());
        if (added) summaries.push_back({.level = play.level});
        LevelSummary& s = summaries[found->second];
        s.plays += 1;
        s.hung += play.ended ? 0 : 1;
        s.msPerPlay += play.milliseconds;
        if (play.won) {
            s.wins += 1;
            // The clamp keeps an odd star count from indexing outside the four slots.
            s.starRate[static_cast<std::size_t>(std::clamp(play.stars, 0, 3))] += 1;
            s.movesLeftMean += play.movesLeft;
            s.winningScores.push_back(play.score);
        } else {
            // Whatever was not won counts as a loss here, including a play that did not end.
            for (std::size_t n = 0; n < 4; ++n) openCounts[play.level][n] += play.targetsLeft[n] > 0 ? 1 : 0;
        }
    }
    for (LevelSummary& s : summaries) {
        const int losses = s.plays - s.wins;
        s.winRate = s.plays ? static_cast<double>(s.wins) / s.plays : 0;
        s.interval = WinInterval(s.wins, s.plays);
        // Divided by all plays, not by wins, so the four shares add up to the win rate: 3 two-star
        // wins in 20 plays give 0.15.
        for (double& rate : s.starRate) rate = s.plays ? rate / s.plays : 0;
        s.movesLeftMean = s.wins ? s.movesLeftMean / s.wins : 0;
        s.msPerPlay = s.plays ? s.msPerPlay / s.plays : 0;
        // Percentile picks by position and needs this order.
        std::sort(s.winningScores.begin(), s.winningScores.end());
        // The base is the losses: open in 6 of 8 gives 0.75, and a level without losses gets 0.
        for (std::size_t n = 0; n < 4; ++n)
            s.openOnLoss[n] = losses ? static_cast<double>(openCounts[s.level][n]) / losses : 0;
    }
    return summaries;
}

}  // namespace levels
