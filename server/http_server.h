#pragma once
// An event-driven HTTP/1.1 server: a few event-loop threads read and write every connection,
// so a connection that is slow or idle costs a socket and a buffer, never a thread. Complete
// requests run on a fixed pool of workers, where they may wait (for a database lock); a
// request that only reads and never waits is answered on its event loop at once, saving the
// two thread hand-offs that would cost more than the request.
// Boost.Asio/Beast stays inside http_server.cpp; this header is all the rest of the code sees.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace pemmora::server {

struct HttpRequest {
    std::string method;  // "GET", "POST", …
    std::string target;  // as sent, not decoded: "/api/x?y=1"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string peerAddress;  // the connection's remote address, "127.0.0.1"

    // The path part of the target (before any '?').
    std::string_view Path() const;
    // The value of a header (names compare without case); empty when absent.
    std::string_view Header(std::string_view name) const;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

struct HttpLimits {
    int eventThreads = 4;                         // event loops reading and writing connections
    int workers = 16;                             // threads that run complete requests
    size_t maxBodyBytes = 16 * 1024;              // larger bodies are refused (413) without being read
    size_t maxHeaderBytes = 8 * 1024;             // request line and headers together
    int maxConnections = 10000;                   // open connections in all
    int maxConnectionsPerAddress = 128;           // open connections from one remote address
    int64_t headerTimeoutMs = 10'000;             // from a request's first byte to the end of its headers
    int64_t bodyTimeoutMs = 10'000;               // from the end of the headers to the end of the body
    int64_t idleTimeoutMs = 60'000;               // a keep-alive connection waiting for its next request
    int64_t writeTimeoutMs = 10'000;              // writing one answer
    size_t maxQueuedRequests = 1024;              // complete requests waiting for a worker; beyond: 503
    std::vector<std::string> unlimitedAddresses;  // exempt from the per-address limit (proxies)
};

// Why the server itself ended a connection or answered without asking the handler.
enum class HttpRefusal {
    CONNECTION_LIMIT,
    ADDRESS_LIMIT,
    HEADER_TIMEOUT,
    BODY_TIMEOUT,
    BODY_TOO_LARGE,
    MALFORMED,
    OVERLOADED,
};
const char* RefusalName(HttpRefusal refusal);

struct HttpHandlers {
    // Runs on a worker; may block (database work). On an event loop for `readsOnly` requests.
    std::function<HttpAnswer(const HttpRequest&)> handle;
    // Requests whose handling never waits (no lock, no long work); none when empty.
    std::function<bool(const HttpRequest&)> readsOnly;
    // The answer for a refusal the server sends itself (413, 400, 503); runs on an event loop.
    std::function<HttpAnswer(int status)> refusalAnswer;
    // Told of every refusal and of every connection ended for its deadline.
    std::function<void(HttpRefusal, std::string_view peerAddress)> refused;
    // Told once when accepting connections starts failing (out of file descriptors), with why.
    std::function<void(std::string_view problem)> acceptFailing;
};

class HttpServer {
  public:
    static engine::Result<std::unique_ptr<HttpServer>> Start(const std::string& host, int port,
                                                             HttpLimits limits, HttpHandlers handlers);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const;
    // Stops accepting, lets the workers finish the requests they have and the answers be
    // written (bounded by the write time-out), then closes every connection. Idempotent.
    void Stop();

    struct State;

  private:
    explicit HttpServer(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

// Reads one whole request from `bytes` with the same parser settings the server uses: the
// request or the refusal a connection would get (BODY_TOO_LARGE or MALFORMED).
struct ParsedRequest {
    std::optional<HttpRequest> request;
    std::optional<HttpRefusal> refusal;  // set when request is not
};
ParsedRequest ParseHttpRequest(std::string_view bytes, const HttpLimits& limits);

}  // namespace pemmora::server
