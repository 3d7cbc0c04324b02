// pemmora-server: the reward backend as a program.
//   pemmora-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://…] [--config FILE]
// Prints "listening on HOST:PORT" as its first line, serves until SIGINT or SIGTERM.
// The operator commands (admin, audit, backup, keygen) are in server/admin.h.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "server/admin.h"
#include "server/database.h"
#include "server/server.h"

namespace {

using pemmora::server::ServerOptions;

const char kUsage[] =
    "usage: pemmora-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...] [--config FILE]\n"
    "       pemmora-server --print-default-config\n"
    "       pemmora-server admin withdrawals|pay ID|refuse ID|reset-secret USER_ID|ledger USER_ID [--db "
    "URL]\n"
    "                      [--by NAME --reason TEXT]\n"
    "       pemmora-server audit [--db URL]\n"
    "       pemmora-server backup FILE [--db URL]\n"
    "       pemmora-server keygen DIR\n";

// Takes the whole file as text and leaves the format to the parser. `options.config` is replaced
// only after a successful parse, and as a whole, so a second --config does not merge with the
// first.
engine::Status ReadConfigFile(const std::string& path, ServerOptions& options) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return engine::Fail("cannot read config file " + path);
    std::stringstream text;
    text << file.rdbuf();
    auto config = pemmora::server::ParseServerConfig(text.str());
    if (!config) return engine::Fail(path + ": " + config.error());
    options.config = std::move(*config);
    return engine::Ok{};
}

engine::Status ParseListen(const std::string& value, ServerOptions& options) {
    // The last colon splits the value, so a host that itself contains colons keeps them. ":8080"
    // is refused because its host would be empty.
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) return engine::Fail("--listen expects HOST:PORT");
    const std::string port = value.substr(colon + 1);
    // The order matters: std::stoi runs last, on one to five digits, so it can neither throw nor
    // overflow. "80a" stops at the digit test, "99999" converts and fails the range test, and "0"
    // passes.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535) {
        return engine::Fail("--listen: bad port \"" + port + "\"");
    }
    options.host = value.substr(0, colon);
    options.port = std::stoi(port);
    return engine::Ok{};
}

engine::Status ParseArguments(int argc, char** argv, ServerOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // The value is demanded before the name is looked at, so an unknown option at the end is
        // reported as lacking a value. Options apply in order, and a repeated one overrides the
        // earlier.
        if (i + 1 >= argc) return engine::Fail(option + " needs a value");
        const std::string value = argv[++i];
        engine::Status parsed = engine::Ok{};
        if (option == "--listen") {
            parsed = ParseListen(value, options);
        } else if (option == "--db") {
            options.database = value;
        } else if (option == "--config") {
            parsed = ReadConfigFile(value, options);
        } else {
            return engine::Fail("unknown option " + option);
        }
        if (!parsed) return parsed;
    }
    return engine::Ok{};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--print-default-config") {
        std::cout << pemmora::server::DefaultServerConfigText();
        return 0;
    }
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc >= 2 && pemmora::server::IsOperatorCommand(argv[1])) {
        return pemmora::server::RunOperatorCommand({argv + 1, argv + argc}, std::cout, std::cerr);
    }
    pemmora::server::ConfigureSqliteForServing();
    ServerOptions options;
    options.port = 8080;
    if (auto parsed = ParseArguments(argc, argv, options); !parsed) {
        std::cerr << "pemmora-server: " << parsed.error() << '\n' << kUsage;
        return 2;
    }

    // A log reader that has gone (stderr a pipe nobody reads any more) must not end the server:
    // writing to it fails instead, and the lines are lost.
    std::signal(SIGPIPE, SIG_IGN);
    // The serving threads inherit a mask without the stop signals; the main thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto server = pemmora::server::Server::Start(options);
    if (!server) {
        std::cerr << "pemmora-server: " << server.error() << '\n';
        return 1;
    }
    std::printf("listening on %s:%d\n", (*server)->Host().c_str(), (*server)->Port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    (*server)->Stop();
    return 0;
}
