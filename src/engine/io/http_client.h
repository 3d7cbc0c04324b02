#pragma once
// Asynchronous HTTP(S) client driven by the frame loop: Send starts a request, Poll (once per
// frame) advances every transfer without blocking and runs the completions of finished ones
// on the calling thread. Only http and https are spoken; TLS certificates are always checked
// against the system's CA bundle (and the certificates the client was given). Redirects are
// followed within the request's time; the caller's headers go only to the origin of the
// request's URL, and a redirect from https to http fails the exchange.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using CURLM = void;

namespace engine {

enum class HttpResult {
    IN_PROGRESS,
    SUCCESS,
    CONNECTION_ERROR,       // no answer: refused, unresolved host, TLS failure, time-out
    PROTOCOL_ERROR,         // an answer with status >= 400, or a broken HTTP exchange
    DATA_PROCESSING_ERROR,  // the answer could not be taken in (also: longer than allowed)
};

struct HttpRequest {
    std::string method = "GET";  // "GET", "POST", or another upper-case token
    std::string url;
    std::string body;  // sent raw when not empty
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = 0;     // whole exchange; 0 = none
    size_t maxAnswerBytes = 0;  // a longer answer body fails the exchange unread; 0 = no limit
};

struct HttpResponse {
    HttpResult result = HttpResult::IN_PROGRESS;
    long statusCode = 0;  // 0 when no answer arrived
    std::string text;     // the answer body, also for error statuses
    std::string error;    // empty on success: "Request timeout", "HTTP/1.1 500 Internal Server Error"
};

class HttpClient {
  public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    // `trustedCertificates` (PEM) are trusted besides the system's authorities: a backend's
    // own authority.
    explicit HttpClient(std::string trustedCertificates = {});
    ~HttpClient();  // abandons requests in flight; their completions never run
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. `onDone` runs exactly once from a later Poll, unless cancelled; a
    // request that cannot even start (bad URL or scheme, bad header) completes with an error.
    RequestId Send(HttpRequest request, Completion onDone);
    // Advances transfers and runs completions. Completions may Send and Cancel.
    void Poll();
    // Drops a request; its completion never runs. Unknown or finished ids are ignored.
    void Cancel(RequestId id);
    // No request in flight or waiting for its completion.
    bool Idle() const;

  private:
    struct Transfer;
    void Start(Transfer& transfer);
    void Redirect(Transfer& transfer, const std::string& target);
    void Finish(Transfer& transfer, HttpResponse response);

    std::string trustedCertificates;
    CURLM* multi;
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;
    std::deque<RequestId> finished;  // completions due, in order of finishing
};

}  // namespace engine
