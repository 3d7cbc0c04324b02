#pragma once
// The desktop's network check: a non-blocking TCP connect to one host and port (by default
// the backend's own), polled from the frame loop. It never sends data.
#include <string>

#include "engine/result.h"

namespace pemmora {

struct ProbeTarget {
    std::string host;
    int port = 0;
};

// "host:port" or "[v6 address]:port".
engine::Result<ProbeTarget> ParseProbeTarget(const std::string& text);

class NetworkProbe {
  public:
    enum class State { PENDING, UP, DOWN };

    explicit NetworkProbe(ProbeTarget target) : target(std::move(target)) {}
    ~NetworkProbe();
    NetworkProbe(const NetworkProbe&) = delete;
    NetworkProbe& operator=(const NetworkProbe&) = delete;

    // Starts a connect attempt (ending any earlier one). A host name is resolved here.
    void Start();
    // Where the attempt stands; never blocks. UP and DOWN end the attempt.
    State Poll();

  private:
    void Close();
    ProbeTarget target;
    int socketFd = -1;
    State state = State::DOWN;
};

}  // namespace pemmora
