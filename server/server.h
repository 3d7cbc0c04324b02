#pragma once
// The reward backend as an object: binds, serves on its own threads until Stop().
// The game starts one on 127.0.0.1 with an ephemeral port when no backend is configured.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/result.h"
#include "server/server_config.h"

namespace pemmora::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string database = "sqlite:pemmora-server.db";
    ServerConfig config;
    std::function<int64_t()> clock;  // milliseconds since 1970 (UTC); the system clock when empty
    // Receives every log line (access, security, storage errors); stderr when empty.
    std::function<void(const std::string& line)> log;
};

class Server {
  public:
    static engine::Result<std::unique_ptr<Server>> Start(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int Port() const;
    const std::string& Host() const;
    // Stops accepting, finishes the requests in progress and joins the threads. Idempotent.
    void Stop();

    struct State;

  private:
    explicit Server(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace pemmora::server
