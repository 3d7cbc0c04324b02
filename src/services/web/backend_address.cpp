/*
 * Splits a backend address into scheme and remainder, refuses anything beyond host and port, and
 * lets ParseProbeTarget check those two. The result pairs the cleaned address with the parsed
 * target.
 */
#include "services/web/backend_address.h"

namespace pemmora {

engine::Result<BackendAddress> ParseBackendAddress(const std::string& text) {
    auto fail = [&](const std::string& why) {
        return engine::Fail("backend address \"" + text + "\": " + why);
    };
    std::string rest;
    int defaultPort = 0;
    if (text.starts_with("http://")) {
        rest = text.substr(7);
        defaultPort = 80;
    } else if (text.starts_with("https://")) {
        rest = text.substr(8);
        defaultPort = 443;
    } else {
        return fail("must start with http:// or https://");
    }
    // One closing slash is dropped, so a path starting with "/" can be appended directly.
    if (rest.ends_with("/")) rest.pop_back();
    if (rest.empty()) return fail("no host");
    if (rest.find_first_of("/?#@ ") != std::string::npos)
        return fail("only scheme, host and port are allowed");
    // A port is present when the last ':' is not inside an IPv6 literal's brackets.
    auto colon = rest.rfind(':');
    // "[::1]" has its last colon before the bracket and gets the default port, while "[::1]:8080"
    // keeps its own.
    bool hasPort = colon != std::string::npos && (rest.front() != '[' || colon > rest.find(']'));
    auto target = ParseProbeTarget(hasPort ? rest : rest + ":" + std::to_string(defaultPort));
    if (!target) return fail(target.error());
    std::string scheme = text.substr(0, text.find("://") + 3);
    // The default port goes only into the target; the address text stays as written.
    return BackendAddress{scheme + rest, *target};
}

}  // namespace pemmora
