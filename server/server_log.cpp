/*
 * Builds log lines and hands each one to the sink. Access, Security and Note escape the texts they
 * are given and pass the finished line to Write, which adds the line feed and calls the sink, by
 * default WriteToStderr. The access flag silences Access alone.
 */
#include "server/server_log.h"

#include <unistd.h>

#include <cstdio>

namespace pemmora::server {

std::string EscapeForLog(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Without the cast a byte from 0x80 up could be negative where char is signed, and so
        // would be its index into kDigits. A line feed comes out as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            escaped += c;
        } else {
            escaped += "\\x";
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 0xF];
        }
    }
    return escaped;
}

void ServerLog::Access(std::string_view method, std::string_view target, int status, double milliseconds,
                       int64_t userId) {
    if (!access) return;
    char tail[64];
    std::snprintf(tail, sizeof tail, " %d %.2fms user=%lld", status, milliseconds,
                  static_cast<long long>(userId));
    Write(EscapeForLog(method) + " " + EscapeForLog(target) + tail);
}

void ServerLog::Security(std::string_view reason,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::string line = "security " + EscapeForLog(reason);
    for (const auto& [key, value] : fields) {
        line += ' ';
        line += key;
        line += '=';
        line += EscapeForLog(value);
    }
    Write(line);
}

void ServerLog::Note(std::string_view text) {
    Write(EscapeForLog(text));
}

void ServerLog::WriteToStderr(const std::string& line) {
    size_t written = 0;
    // One write may take only part of the line, so the loop goes on from the first unwritten byte;
    // an error drops the rest.
    while (written < line.size()) {
        const ssize_t done = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (done <= 0) return;
        written += static_cast<size_t>(done);
    }
}

void ServerLog::Write(std::string line) {
    line += '\n';
    sink(line);
}

}  // namespace pemmora::server
