/*
 * Checks whether a host and port can be reached by opening a TCP connection and dropping it once
 * the outcome is known. ParseProbeTarget turns text into a target, Start begins the attempt, and
 * repeated Poll calls move it from PENDING to UP or DOWN. Once Start returns, a socket is held
 * only while the state is PENDING.
 */
#include "services/platform/network_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace pemmora {

engine::Result<ProbeTarget> ParseProbeTarget(const std::string& text) {
    std::string host, port;
    if (!text.empty() && text.front() == '[') {
        // "[::1]:443" has its bracket at 4, giving host "::1" and port "443".
        auto close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return engine::Fail("network probe \"" + text + "\": expected [address]:port");
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        auto colon = text.rfind(':');
        // A second colon means an address without brackets, where the port could not be told
        // apart.
        if (colon == std::string::npos || text.find(':') != colon)
            return engine::Fail("network probe \"" + text + "\": expected host:port");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    int number = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The number must use up the whole port text, so "80x" fails, as do 0 and 65536.
    if (host.empty() || port.empty() || ec != std::errc() || end != port.data() + port.size() || number < 1 ||
        number > 65535)
        return engine::Fail("network probe \"" + text + "\": expected host:port with a port from 1 to 65535");
    return ProbeTarget{host, number};
}

NetworkProbe::~NetworkProbe() {
    Close();
}

// Resetting to -1 makes a repeated call harmless.
void NetworkProbe::Close() {
    if (socketFd >= 0) ::close(socketFd);
    socketFd = -1;
}

void NetworkProbe::Start() {
    Close();
    // Set first, so that each early exit below reports DOWN.
    state = State::DOWN;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(target.port);
    // The lookup blocks the caller until the resolver answers.
    if (getaddrinfo(target.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return;
    socketFd =
        ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (socketFd >= 0) {
        int rc = ::connect(socketFd, found->ai_addr, found->ai_addrlen);
        if (rc == 0)
            state = State::UP;
        else if (errno == EINPROGRESS)
            state = State::PENDING;
    }
    // The address list must live until connect has read it.
    freeaddrinfo(found);
    if (state != State::PENDING) Close();
}

NetworkProbe::State NetworkProbe::Poll() {
    if (state != State::PENDING) return state;
    pollfd p{socketFd, POLLOUT, 0};
    // A zero timeout returns at once; 0 means the connect has not finished.
    if (::poll(&p, 1, 0) == 0) return state;
    int error = 0;
    socklen_t length = sizeof error;
    // Writable only means finished: SO_ERROR tells how, with 0 for connected and, say,
    // ECONNREFUSED for refused.
    if (getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    state = error == 0 ? State::UP : State::DOWN;
    Close();
    return state;
}

}  // namespace pemmora
