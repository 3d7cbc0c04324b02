#pragma once
// The backend's log on stderr: one access line per request and one security line per refusal
// that matters (authentication, cross-account attempts, limits), each with its reason.
// Everything that came from outside is escaped, so no request can write a line of its own;
// tokens, secrets and payee texts are never passed here.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace pemmora::server {

// Control characters, backslash and every byte beyond ASCII as \xNN (so no line break, no
// terminal escape and no bidirectional override reaches the log).
std::string EscapeForLog(std::string_view text);

class ServerLog {
  public:
    // Takes one whole line (with its line feed); called from many threads at once.
    using Sink = std::function<void(const std::string& line)>;
    // Writes each line with one write(2) on stderr, so lines of threads never interleave.
    static void WriteToStderr(const std::string& line);

    // `access`: write the per-request lines (security lines are always written).
    explicit ServerLog(bool access, Sink sink = WriteToStderr) : access(access), sink(std::move(sink)) {}

    void Access(std::string_view method, std::string_view target, int status, double milliseconds,
                int64_t userId);
    // "security REASON key=value …"; the values are escaped.
    void Security(std::string_view reason,
                  std::initializer_list<std::pair<std::string_view, std::string_view>> fields);
    // A line for operators and storage failures.
    void Note(std::string_view text);

  private:
    void Write(std::string line);

    const bool access;
    Sink sink;
};

}  // namespace pemmora::server
