#pragma once
// The reward backend's base address (scheme, host, port), checked once where it enters:
// the configuration file, PEMMORA_BACKEND or --backend.
#include <string>

#include "engine/result.h"
#include "services/platform/network_probe.h"

namespace pemmora {

struct BackendAddress {
    std::string baseUrl;  // "http://host:port", no trailing slash
    ProbeTarget host;     // host and port (explicit, or 80 / 443 by scheme)
};

// Accepts http:// and https:// with a host, an optional port and an optional "/".
engine::Result<BackendAddress> ParseBackendAddress(const std::string& text);

}  // namespace pemmora
