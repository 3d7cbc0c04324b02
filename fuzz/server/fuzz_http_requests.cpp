// Feeds arbitrary bytes to the server's HTTP request reading (request line, headers, body
// framing and limits) and to what is done with a request before any handler runs: the path,
// the bearer token of the Authorization header, and the escaping of the access log line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/http_server.h"
#include "server/server_log.h"
#include "server/session_token.h"

using namespace pemmora::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const HttpLimits limits{.maxBodyBytes = 1024, .maxHeaderBytes = 2048};
    const ParsedRequest parsed = ParseHttpRequest(bytes, limits);
    if (!parsed.request) return 0;
    const HttpRequest& request = *parsed.request;
    (void)EscapeForLog(request.method);
    (void)EscapeForLog(request.target);
    (void)request.Path();
    (void)request.Header("X-Real-IP");
    const std::string_view token = BearerToken(request.Header("Authorization"));
    if (!token.empty()) (void)HashSessionToken(token);
    // The header on its own too, whatever the request around it.
    (void)BearerToken(bytes);
    return 0;
}
