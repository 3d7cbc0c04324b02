#pragma once
// Tunable values of the reward backend, read from a JSON file. The fields of the first
// release must be named in it; every later field is optional and takes its default.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace pemmora::server {

struct EcpmRules {
    double pointsPerEcpm = 1.0;  // points credited per unit of reported eCPM
    int64_t minEcpm = 0;         // reports outside [minEcpm, maxEcpm] are refused
    int64_t maxEcpm = 10000;
    int64_t dailyPointCap = 5000;            // points one account may earn per day
    int64_t minIntervalSeconds = 10;         // between two credited reports of one account
    int64_t dayStartUtcOffsetMinutes = 480;  // the day turns at midnight UTC+8
    int64_t maxPointsPerReport = 100;        // one report credits at most this
    // App ids of the ad networks the game shows ads of; a report of another is refused.
    std::vector<std::string> appIds = {"5184736", "1203947561"};
};

// Signed reward receipts of the ad networks (Ed25519).
struct AdReceiptRules {
    bool required = false;  // credit only reports that carry a valid receipt
    std::string publicKey;  // Base64 of the raw 32-byte public key
    int64_t maxAgeSeconds = 300;
};

struct ServerConfig {
    int threads = 4;                   // event-loop threads (at most one per core is used)
    int64_t maxBodyBytes = 16 * 1024;  // larger request bodies are refused unread
    int dbConnections = 8;             // database workers, one connection each
    int64_t sqliteBusyTimeoutMs = 5000;
    int64_t sessionTtlSeconds = 30 * 24 * 3600;
    bool accessLog = true;           // one line per request on stderr
    std::string sysAdvSwitch = "0";  // "0" = ads on
    std::string sysLogSwitch = "1";  // "0" = on-screen log on
    EcpmRules ecpm;
    int64_t pointsPerYuan = 100;  // exchange rate; amounts must convert to whole cents

    int maxConnections = 10000;
    int maxConnectionsPerAddress = 128;
    int64_t headerTimeoutMs = 10'000;  // first byte to the end of the headers
    int64_t bodyTimeoutMs = 10'000;    // end of the headers to the end of the body
    int64_t idleTimeoutMs = 60'000;    // a kept-alive connection between requests
    int64_t maxQueuedRequests = 1024;  // waiting for a database worker; beyond: 503
    // Proxies (nginx) whose X-Real-IP names the client; exempt from the per-address limit.
    std::vector<std::string> trustedProxies;
    int64_t accountsPerAddress = 20;            // accounts created from one address …
    int64_t accountWindowSeconds = 3600;        // … within this time; 0 = no limit
    int64_t secretRecoverySeconds = 7 * 86400;  // a login without the installation secret
                                                // re-keys the account after this wait
    bool acceptUntokenedRequests = false;       // serve requests without a session token by userId
    AdReceiptRules adReceipt;
};

// Reads a configuration file's text. Unknown fields and ill-typed values are refused, so a
// misspelt name never silently falls back to a default.
engine::Result<ServerConfig> ParseServerConfig(std::string_view text);

// The defaults written as a configuration file, a starting point for deployments.
std::string DefaultServerConfigText();

}  // namespace pemmora::server
