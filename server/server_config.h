#pragma once
// Tunable values of the reward backend, read from a JSON file (every field named in it).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace pemmora::server {

struct EcpmRules {
    double pointsPerEcpm = 1.0;  // points credited per unit of reported eCPM
    int64_t minEcpm = 0;         // reports outside [minEcpm, maxEcpm] are refused
    int64_t maxEcpm = 10000;
    int64_t dailyPointCap = 5000;            // points one account may earn per day
    int64_t minIntervalSeconds = 10;         // between two credited reports of one account
    int64_t dayStartUtcOffsetMinutes = 480;  // the day turns at midnight UTC+8
};

struct ServerConfig {
    int threads = 96;                  // HTTP worker threads; a keep-alive connection holds one
    int64_t maxBodyBytes = 16 * 1024;  // larger request bodies are refused unread
    int dbConnections = 16;
    int64_t sqliteBusyTimeoutMs = 5000;
    int64_t sessionTtlSeconds = 30 * 24 * 3600;
    bool accessLog = true;           // one line per request on stderr
    std::string sysAdvSwitch = "0";  // "0" = ads on
    std::string sysLogSwitch = "1";  // "0" = on-screen log on
    EcpmRules ecpm;
    int64_t pointsPerYuan = 100;  // exchange rate; amounts must convert to whole cents
};

// Reads a configuration file's text. Every field must be present with its type; unknown
// fields are refused too, so a misspelt name never silently falls back to a default.
engine::Result<ServerConfig> ParseServerConfig(std::string_view text);

// The defaults written as a configuration file, a starting point for deployments.
std::string DefaultServerConfigText();

}  // namespace pemmora::server
