/*
 * Runs the HTTP front of the reward backend. Start opens the database, builds the service on it,
 * registers handlers and routes, binds, and hands the accept loop to a listener thread. A routed
 * request goes through the pre-routing handler to a lambda that calls the service, and Send turns
 * the resulting Envelope into the response. The access log, when on, picks up the start time and
 * user id that these steps left in thread-local variables. Stop ends the loop and joins the
 * listener; the destructor calls it too.
 */
#include "server/server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/database.h"
#include "server/reward_service.h"

namespace pemmora::server {
namespace {

// Per-request bookkeeping for the access log; httplib serves a request on one thread.
thread_local std::chrono::steady_clock::time_point requestStart;
// Set by Send and cleared before routing, so the id of an earlier request on the same worker does
// not appear in a later log line.
thread_local int64_t requestUserId = 0;

// Wall-clock time, because stored times count from 1970. Request durations use steady_clock
// instead, which clock adjustments do not move.
int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Send(httplib::Response& res, const Envelope& answer) {
    res.status = answer.httpStatus;
    res.set_content(answer.Body(), "application/json; charset=utf-8");
    requestUserId = answer.userId;
}

// One line per request, without secrets: no token, no body.
void LogRequest(const httplib::Request& req, const httplib::Response& res) {
    const auto zero = std::chrono::steady_clock::time_point{};
    double ms = -1;
    // The zero time means the pre-routing handler did not run, as for a request that fails before
    // routing; such a line shows -1.00ms.
    if (requestStart != zero) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                 .count();
    }
    std::fprintf(stderr, "%s %s %d %.2fms user=%lld\n", req.method.c_str(), req.path.c_str(), res.status, ms,
                 static_cast<long long>(requestUserId));
    requestStart = zero;
    requestUserId = 0;
}

}  // namespace

// Lives on the heap at a fixed address, so the config reference, the service reference in the
// routes and the listener's raw pointer stay valid when ownership moves into Server. Members are
// destroyed in reverse order, so http goes before the service its routes use, and the service
// before the pool it was built on.
struct Server::State {
    ServerOptions options;
    std::unique_ptr<ConnectionPool> pool;
    std::unique_ptr<RewardService> service;
    httplib::Server http;
    std::thread listener;
    // Written by the listener thread and read by Start, hence atomic. It ends the wait in Start
    // when the loop quits before it was seen running.
    std::atomic<bool> listenEnded = false;
    int port = 0;
};

Server::Server(std::unique_ptr<State> state) : state(std::move(state)) {}

Server::~Server() {
    Stop();
}

int Server::Port() const {
    return state->port;
}
const std::string& Server::Host() const {
    return state->options.host;
}

void Server::Stop() {
    // After the first call the thread is joined and no longer joinable, which makes later calls
    // return here.
    if (!state->listener.joinable()) return;
    state->http.stop();
    state->listener.join();
}

engine::Result<std::unique_ptr<Server>> Server::Start(ServerOptions options) {
    auto state = std::make_unique<State>();
    state->options = std::move(options);
    const ServerConfig& config = state->options.config;
    if (!state->options.clock) state->options.clock = SystemClockMs;

    auto pool = OpenDatabase(state->options.database, {.connections = config.dbConnections,
                                                       .sqliteBusyTimeoutMs = config.sqliteBusyTimeoutMs});
    if (!pool) return engine::Fail(pool.error());
    state->pool = std::move(*pool);
    state->service = std::make_unique<RewardService>(*state->pool, config, state->options.clock);

    httplib::Server& http = state->http;
    const int threads = config.threads;
    // httplib takes ownership of the returned queue and deletes it.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_payload_max_length(static_cast<size_t>(config.maxBodyBytes));
    http.set_keep_alive_max_count(100000);
    http.set_tcp_nodelay(true);
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        requestUserId = 0;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Answers that no route made (unknown path, body too large, broken request) get an envelope too.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also calls this for error statuses set by a route. Those answers already carry
        // an envelope, which must not be overwritten.
        if (!res.body.empty()) return;
        const int status = res.status;
        const char* message = status == 413 ? "请求内容过大" : status == 404 ? "接口不存在" : "请求无效";
        Send(res, Refusal(status, message, status));
    });
    // The client gets a fixed text, not the message of the exception.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Send(res, Refusal(kServerError, "服务器繁忙，请稍后再试", 500));
    });
    if (config.accessLog) http.set_logger(LogRequest);

    RewardService& service = *state->service;
    http.Get("/api/global/config/advSwitch",
             [&service](const httplib::Request&, httplib::Response& res) { Send(res, service.Switches()); });
    http.Post("/api/app/user/base/createAccount",
              [&service](const httplib::Request& req, httplib::Response& res) {
                  Send(res, service.Login(req.body));
              });
    using Operation = Envelope (RewardService::*)(std::string_view, std::string_view);
    const std::pair<const char*, Operation> sessionRoutes[] = {
        {"/api/user/account/queryPointAndMoney", &RewardService::Balance},
        {"/api/user/adn/detail/callback", &RewardService::ReportEcpm},
        {"/api/user/account/pointToMoney", &RewardService::Exchange},
        {"/api/app/user/base/update", &RewardService::SavePayee},
        {"/api/user/order/withdrawDeposit", &RewardService::Withdraw},
    };
    for (const auto& [path, operation] : sessionRoutes) {
        // The init capture copies the member pointer, because the route outlives the local table
        // it comes from.
        http.Post(path,
                  [&service, operation = operation](const httplib::Request& req, httplib::Response& res) {
                      Send(res, (service.*operation)(req.body, req.get_header_value("Authorization")));
                  });
    }

    // httplib listens with a backlog of 5, which drops connections when many clients arrive
    // at once; the listening socket is widened right after the bind.
    int listening = -1;
    // Setting this callback replaces httplib's own, so the default options are applied by hand. It
    // runs during the bind below, while the captured local still exists.
    http.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    const std::string& host = state->options.host;
    // Both ways of binding end in one convention: the real port, or -1 on failure. With port 0 the
    // system's choice is stored, which is what Port() reports.
    state->port = state->options.port == 0
                      ? http.bind_to_any_port(host)
                      : (http.bind_to_port(host, state->options.port) ? state->options.port : -1);
    // The order matters: after a failed bind the port test short-circuits, so listen is not
    // called. Calling listen again on a listening socket updates its backlog.
    if (state->port <= 0 || ::listen(listening, SOMAXCONN) != 0) {
        return engine::Fail("cannot listen on " + host + ":" + std::to_string(state->options.port));
    }
    State* raw = state.get();
    state->listener = std::thread([raw] {
        raw->http.listen_after_bind();
        raw->listenEnded = true;
    });
    // Stop() only reaches a running loop, so Start returns once the loop runs.
    while (!http.is_running() && !state->listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The thread must be joined before State is destroyed, since destroying a joinable std::thread
    // terminates the program.
    if (!http.is_running()) {
        state->listener.join();
        return engine::Fail("the HTTP loop on " + host + " did not start");
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Server>(new Server(std::move(state)));
}

}  // namespace pemmora::server
