/*
 * Joins the HTTP layer to the reward operations. Start assembles a State in dependency order, from
 * the log and the connection pool to the service and finally the listener, whose handlers hold a
 * plain pointer to that State. A request runs through Handle, which times it and catches
 * exceptions, and Route, which picks the operation by path and method; the resulting envelope is
 * logged and turned into an HTTP answer. Server owns the State and stops the listener before
 * letting it go.
 */
#include "server/server.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "server/database.h"
#include "server/http_server.h"
#include "server/reward_service.h"
#include "server/server_log.h"

namespace pemmora::server {
namespace {

// These two paths have names because Route and the readsOnly handler both compare against them and
// must agree.
constexpr std::string_view kSwitchesPath = "/api/global/config/advSwitch";
constexpr std::string_view kBalancePath = "/api/user/account/queryPointAndMoney";

int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

HttpAnswer ToAnswer(const Envelope& envelope) {
    return {.status = envelope.httpStatus, .body = envelope.Body()};
}

// A threads value of 16 on a machine with 4 cores gives 4 event threads; a hardware_concurrency of
// 0, meaning unknown, counts as one core. The workers follow dbConnections instead, so raising
// that setting adds workers as well as connections.
HttpLimits LimitsOf(const ServerConfig& config) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return {.eventThreads = std::min(config.threads, cores),
            .workers = config.dbConnections,
            .maxBodyBytes = static_cast<size_t>(config.maxBodyBytes),
            .maxConnections = config.maxConnections,
            .maxConnectionsPerAddress = config.maxConnectionsPerAddress,
            .headerTimeoutMs = config.headerTimeoutMs,
            .bodyTimeoutMs = config.bodyTimeoutMs,
            .idleTimeoutMs = config.idleTimeoutMs,
            .maxQueuedRequests = static_cast<size_t>(config.maxQueuedRequests),
            .unlimitedAddresses = config.trustedProxies};
}

}  // namespace

// The member order matters: destruction runs backwards, so the listener goes before the service,
// and the service before the pool and the log it holds references to.
struct Server::State {
    ServerOptions options;
    std::unique_ptr<ServerLog> log;
    std::unique_ptr<ConnectionPool> pool;
    std::unique_ptr<RewardService> service;
    std::unique_ptr<HttpServer> http;

    // The client's address: the connection's, or the one a trusted proxy names.
    std::string_view ClientAddress(const HttpRequest& request) const {
        const auto& proxies = options.config.trustedProxies;
        // Compares as text, which suits addresses the configuration reader has rewritten in
        // canonical form. The header of any other peer is ignored, since a client can put what it
        // likes in it.
        if (std::find(proxies.begin(), proxies.end(), request.peerAddress) != proxies.end()) {
            if (const std::string_view forwarded = request.Header("X-Real-IP"); !forwarded.empty())
                return forwarded;
        }
        return request.peerAddress;
    }

    // A known path with the wrong method gives 405 and an unknown path 404, both without calling
    // the service.
    Envelope Route(const HttpRequest& request) {
        using Operation = Envelope (RewardService::*)(std::string_view, const Caller&);
        static constexpr std::pair<std::string_view, Operation> kPosts[] = {
            {"/api/app/user/base/createAccount", &RewardService::Login},
            {kBalancePath, &RewardService::Balance},
            {"/api/user/adn/detail/callback", &RewardService::ReportEcpm},
            {"/api/user/account/pointToMoney", &RewardService::Exchange},
            {"/api/app/user/base/update", &RewardService::SavePayee},
            {"/api/user/order/withdrawDeposit", &RewardService::Withdraw},
        };
        const std::string_view path = request.Path();
        if (path == kSwitchesPath) {
            if (request.method == "GET") return service->Switches();
            return Refusal(405, "请求方法不支持", 405);
        }
        for (const auto& [known, operation] : kPosts) {
            if (path != known) continue;
            if (request.method != "POST") return Refusal(405, "请求方法不支持", 405);
            // Holds views rather than copies, so it is good only for the length of this call.
            const Caller caller{.authorization = request.Header("Authorization"),
                                .installationSecret = request.Header(kInstallationSecretHeader),
                                .address = ClientAddress(request),
                                .path = path};
            return (service.get()->*operation)(request.body, caller);
        }
        return Refusal(404, "接口不存在", 404);
    }

    // A std::exception thrown by an operation ends here as a 500 answer; its text goes to the log,
    // and the client gets a general message.
    HttpAnswer Handle(const HttpRequest& request) {
        const auto start = std::chrono::steady_clock::now();
        Envelope answer;
        try {
            answer = Route(request);
        } catch (const std::exception& error) {
            log->Note(std::string("request failed: ") + error.what());
            answer = Refusal(kServerError, "服务器繁忙，请稍后再试", 500);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        log->Access(request.method, request.target, answer.httpStatus, ms, answer.userId);
        return ToAnswer(answer);
    }
};

Server::Server(std::unique_ptr<State> state) : state(std::move(state)) {}

// Stop uses the listener pointer without a check, which holds because Start constructs a Server
// only after the listener has started.
Server::~Server() {
    Stop();
}

int Server::Port() const {
    return state->http->Port();
}
const std::string& Server::Host() const {
    return state->options.host;
}

void Server::Stop() {
    state->http->Stop();
}

engine::Result<std::unique_ptr<Server>> Server::Start(ServerOptions options) {
    auto state = std::make_unique<State>();
    state->options = std::move(options);
    const ServerConfig& config = state->options.config;
    if (!state->options.clock) state->options.clock = SystemClockMs;
    state->log = state->options.log ? std::make_unique<ServerLog>(config.accessLog, state->options.log)
                                    : std::make_unique<ServerLog>(config.accessLog);

    // One connection per worker, and on SQLite per event loop too (which reads balances
    // itself): a request never waits for a connection.
    const HttpLimits limits = LimitsOf(config);
    const bool local = IsSqlite(state->options.database);
    // With 8 workers and 4 event threads this asks for 12 connections on SQLite and 8 on
    // PostgreSQL.
    auto pool = OpenDatabase(state->options.database,
                             {.connections = limits.workers + (local ? limits.eventThreads : 0),
                              .sqliteBusyTimeoutMs = config.sqliteBusyTimeoutMs});
    if (!pool) return engine::Fail(pool.error());
    state->pool = std::move(*pool);
    state->service = std::make_unique<RewardService>(*state->pool, config, state->options.clock, *state->log);

    // Stays valid when the unique_ptr moves into the Server, because the State itself keeps its
    // address.
    State* raw = state.get();
    HttpHandlers handlers{
        .handle = [raw](const HttpRequest& request) { return raw->Handle(request); },
        // The switches never touch the database; reading a balance from a local SQLite file is one
        // statement of microseconds that no writer holds up (WAL readers). On PostgreSQL every
        // statement is a round trip, which the workers wait for instead.
        .readsOnly =
            [local](const HttpRequest& request) {
                // The path alone decides. A balance request with the wrong method is also let
                // through here, and Route answers it with 405 without touching the database.
                const std::string_view path = request.Path();
                return path == kSwitchesPath || (local && path == kBalancePath);
            },
        .refusalAnswer =
            [](int status) {
                const char* message = status == 413   ? "请求内容过大"
                                      : status == 503 ? "服务器繁忙，请稍后再试"
                                                      : "请求无效";
                return ToAnswer(Refusal(status, message, status));
            },
        .refused =
            [raw](HttpRefusal why, std::string_view address) {
                raw->log->Security(RefusalName(why), {{"address", address}});
            },
        .acceptFailing = [raw](std::string_view problem) { raw->log->Note(problem); },
    };
    // Comes last because requests may arrive as soon as it listens, and by then the log, pool and
    // service must be in place. Handle does not use the http member, which is still null until the
    // assignment below.
    auto http = HttpServer::Start(state->options.host, state->options.port, limits, std::move(handlers));
    if (!http) return engine::Fail(http.error());
    state->http = std::move(*http);
    return std::unique_ptr<Server>(new Server(std::move(state)));
}

}  // namespace pemmora::server
