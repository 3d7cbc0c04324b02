/*
 * Serves HTTP/1.1 with Boost.Asio and Beast, splitting the work between single-threaded event
 * loops, which do the socket I/O, and a pool of workers, which run the blocking handlers. Accept
 * gives new sockets to the loops in turn, Admit counts them by remote address, and a Session then
 * repeats read, dispatch and write until its connection ends. A worker only computes an answer and
 * posts it back to the session's loop. All of them share State, whose stopping flag and answersDue
 * count let Stop wait for pending answers before it ends the loops.
 */
#include "server/http_server.h"

#include <sys/resource.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <strings.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace pemmora::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Parser = http::request_parser<http::string_body>;
using Milliseconds = std::chrono::milliseconds;

// How long accepting waits after a failure before it tries again.
constexpr Milliseconds kAcceptPause(50);

// Used by live sessions and by ParseHttpRequest, so both refuse the same sizes.
void ConfigureParser(Parser& parser, const HttpLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    parser.body_limit(static_cast<std::uint64_t>(limits.maxBodyBytes));
}

// Taken by value so the body can be moved out. The other parts are views into the message and are
// copied to outlive it; a repeated header keeps its separate entries.
HttpRequest ToRequest(http::request<http::string_body> message, std::string peerAddress) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    request.peerAddress = std::move(peerAddress);
    return request;
}

// Complete requests wait here for one of a fixed number of threads. A worker out of work
// spins a little before it sleeps: under load the next request comes within microseconds, and
// waking a sleeping thread for each one would cost more than the request itself.
class WorkerPool {
  public:
    WorkerPool(int count, size_t maxQueued) : maxQueued(maxQueued) {
        for (int i = 0; i < count; ++i) threads.emplace_back([this] { Run(); });
    }
    ~WorkerPool() { Stop(); }

    // False when the queue is full or the pool is stopping; the job is then not run.
    bool TryPost(std::function<void()> job) {
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            if (stopping || jobs.size() >= maxQueued) return false;
            jobs.push_back(std::move(job));
            queued.store(jobs.size(), std::memory_order_release);
            // Read under the same lock a worker holds from finding the queue empty until it waits,
            // so no wake-up is lost. At zero the workers are busy or spinning and will find the
            // job themselves.
            wake = sleeping > 0;
        }
        if (wake) ready.notify_one();
        return true;
    }

    // Runs the jobs already queued, then joins the threads.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        ready.notify_all();
        for (auto& thread : threads)
            if (thread.joinable()) thread.join();
    }

  private:
    static constexpr auto kSpin = std::chrono::microseconds(50);

    void Run() {
        for (;;) {
            const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
            // Only a hint, read without the lock: another worker may take the job first, so the
            // queue is checked again under the lock.
            while (queued.load(std::memory_order_acquire) == 0 &&
                   std::chrono::steady_clock::now() < spinUntil) {
                std::this_thread::yield();
            }
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                if (jobs.empty() && !stopping) {
                    ++sleeping;
                    ready.wait(lock, [this] { return stopping || !jobs.empty(); });
                    --sleeping;
                }
                // Empty here means stopping, as the wait ends only for a job or a stop. Testing
                // the queue and not the flag is what lets Stop drain it.
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                queued.store(jobs.size(), std::memory_order_release);
            }
            job();
        }
    }

    const size_t maxQueued;
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> jobs;
    std::atomic<size_t> queued = 0;  // jobs.size(), readable without the lock
    int sleeping = 0;                // workers waiting on `ready`
    bool stopping = false;
    std::vector<std::thread> threads;
};

// Counts open connections, in all and per remote address.
class Admission {
  public:
    explicit Admission(const HttpLimits& limits) : limits(limits) {}

    // Either counts the connection or returns the limit that refused it, counting nothing. With
    // 128 allowed per address, the 128th finds 127 and enters; the 129th finds 128 and is refused.
    // Exempt addresses still count towards the total.
    std::optional<HttpRefusal> Enter(const std::string& address) {
        std::lock_guard lock(mutex);
        if (total >= limits.maxConnections) return HttpRefusal::CONNECTION_LIMIT;
        int& fromAddress = perAddress[address];
        if (fromAddress >= limits.maxConnectionsPerAddress && !Unlimited(address)) {
            // The lookup above added a zero entry for a new address; it is removed so the map
            // holds only addresses with open connections.
            if (fromAddress == 0) perAddress.erase(address);
            return HttpRefusal::ADDRESS_LIMIT;
        }
        ++fromAddress;
        ++total;
        return std::nullopt;
    }

    // Must run once for each successful Enter; the Session destructor does this. Erasing at zero
    // keeps the map from growing with every address seen.
    void Leave(const std::string& address) {
        std::lock_guard lock(mutex);
        --total;
        if (auto found = perAddress.find(address); found != perAddress.end() && --found->second <= 0)
            perAddress.erase(found);
    }

  private:
    bool Unlimited(const std::string& address) const {
        for (const auto& exempt : limits.unlimitedAddresses)
            if (exempt == address) return true;
        return false;
    }

    const HttpLimits& limits;
    std::mutex mutex;
    std::unordered_map<std::string, int> perAddress;
    int total = 0;
};

}  // namespace

struct HttpServer::State {
    HttpLimits limits;
    HttpHandlers handlers;
    // One single-threaded loop per event thread; a connection lives on one loop, so its
    // handlers never run concurrently and need no strand.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    // Without a guard, run() returns when a loop has no work, so a loop without connections would
    // end its thread.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    std::vector<std::thread> loopThreads;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<asio::steady_timer> acceptPause;  // on the acceptor's loop, like Accept
    bool acceptFailed = false;                        // the last accept failed (told once)
    // Used only in Accept, first before the threads start and then on the acceptor's loop, so it
    // needs no lock.
    size_t nextLoop = 0;
    std::unique_ptr<WorkerPool> workers;
    // Holds a reference to limits, so it sees the values Start assigns after State is built.
    Admission admission{limits};
    std::atomic<bool> stopping = false;
    std::atomic<int> answersDue = 0;  // requests taken by a worker whose answer is not yet written
    bool stopped = false;
    int port = 0;

    void Accept();
    void Admit(tcp::socket socket);
};

namespace {

// Carries one connection through its requests. Each pending callback or queued job holds a shared
// pointer to the session, which keeps it alive between steps. A callback that returns without
// starting another step lets the last pointer go: the socket closes and the admission slot is
// given back.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, HttpServer::State& server, std::string address)
        : stream(std::move(socket)), server(server), address(std::move(address)) {}
    ~Session() { server.admission.Leave(address); }

    void Start() { WaitForRequest(true); }

  private:
    const HttpLimits& Limits() const { return server.limits; }

    void Refused(HttpRefusal why) {
        if (server.handlers.refused) server.handlers.refused(why, address);
    }

    // A fresh connection must send its request within the header deadline; a kept-alive one
    // may wait for its next request up to the idle time-out, silently closed after it.
    void WaitForRequest(bool fresh) {
        // A parser serves one message; the buffer stays, as it may hold bytes of the next.
        parser.emplace();
        ConfigureParser(*parser, Limits());
        // A client may send its next request before reading the last answer. Waiting for more
        // bytes here could then wait for ones that never come.
        if (buffer.size() > 0) return ReadHeader();
        stream.expires_after(Milliseconds(fresh ? Limits().headerTimeoutMs : Limits().idleTimeoutMs));
        stream.async_read_some(buffer.prepare(4096),
                               [self = shared_from_this(), fresh](beast::error_code ec, size_t read) {
                                   if (ec == beast::error::timeout && fresh)
                                       self->Refused(HttpRefusal::HEADER_TIMEOUT);
                                   if (ec) return;
                                   self->buffer.commit(read);
                                   self->ReadHeader();
                               });
    }

    void ReadHeader() {
        // The deadline starts afresh at the request's first bytes: by default a kept-alive
        // connection may idle for 60 s and then has 10 s for its headers.
        stream.expires_after(Milliseconds(Limits().headerTimeoutMs));
        http::async_read_header(stream, buffer, *parser,
                                [self = shared_from_this()](beast::error_code ec, size_t) {
                                    if (ec) return self->ReadFailed(ec, HttpRefusal::HEADER_TIMEOUT);
                                    self->ReadBody();
                                });
    }

    void ReadBody() {
        if (parser->is_done()) return Dispatch();
        stream.expires_after(Milliseconds(Limits().bodyTimeoutMs));
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->ReadFailed(ec, HttpRefusal::BODY_TIMEOUT);
            self->Dispatch();
        });
    }

    // Sorts failed reads into three kinds. A missed deadline is reported and the connection
    // dropped without an answer; a client that left, or a cancelled operation, ends it silently;
    // the rest is answered, with 413 for an oversized body and 400 otherwise, oversized headers
    // included.
    void ReadFailed(beast::error_code ec, HttpRefusal timeout) {
        if (ec == beast::error::timeout) return Refused(timeout);
        if (ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted) {
            return;
        }
        const bool tooLarge = ec == http::error::body_limit;
        Refuse(tooLarge ? 413 : 400, tooLarge ? HttpRefusal::BODY_TOO_LARGE : HttpRefusal::MALFORMED);
    }

    void Refuse(int status, HttpRefusal why) {
        Refused(why);
        // Never kept alive: after a failed parse, the start of the next request in the stream is
        // unknown.
        Write(server.handlers.refusalAnswer(status), false);
    }

    void Dispatch() {
        stream.expires_never();
        // Must be read before release() moves the message out of the parser.
        const bool keepAlive = parser->keep_alive();
        auto request = std::make_shared<HttpRequest>(ToRequest(parser->release(), address));
        // Counted before the handover, so Stop cannot see zero while a finished answer is still on
        // its way from the worker to the loop.
        ++server.answersDue;
        if (server.handlers.readsOnly && server.handlers.readsOnly(*request)) {
            return Write(server.handlers.handle(*request), keepAlive, true);
        }
        auto self = shared_from_this();
        const bool queued = server.workers->TryPost([self, request, keepAlive] {
            HttpAnswer answer = self->server.handlers.handle(*request);
            // The stream and the response belong to the session's loop; writing from the worker
            // would race with that loop's handlers and timers.
            asio::post(self->stream.get_executor(), [self, answer = std::move(answer), keepAlive]() mutable {
                self->Write(std::move(answer), keepAlive, true);
            });
        });
        if (!queued) {
            // No worker took the request, so its count is undone. It was read whole, so the
            // connection can stay open after the 503, unlike after a 400 or 413.
            --server.answersDue;
            Refused(HttpRefusal::OVERLOADED);
            Write(server.handlers.refusalAnswer(503), keepAlive);
        }
    }

    // `due`: the answer of a request a worker took, counted in answersDue until written.
    void Write(HttpAnswer answer, bool keepAlive, bool due = false) {
        response = {};
        response.version(11);
        response.result(static_cast<unsigned>(answer.status));
        response.set(http::field::content_type, answer.contentType);
        response.body() = std::move(answer.body);
        response.keep_alive(keepAlive && !server.stopping);
        response.prepare_payload();
        stream.expires_after(Milliseconds(Limits().writeTimeoutMs));
        http::async_write(stream, response, [self = shared_from_this(), due](beast::error_code ec, size_t) {
            // Comes before the error check, or a failed write would keep Stop waiting until its
            // deadline.
            if (due) --self->server.answersDue;
            if (ec) return;
            if (self->response.keep_alive()) return self->WaitForRequest(false);
            self->Linger();
        });
    }

    // Closing with unread bytes would reset the connection and could lose the answer just
    // written (a refused oversized body): stop sending, then drain briefly before closing.
    void Linger() {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole drain, not for each read, so a client that trickles bytes is cut
        // off after 2 s at most.
        stream.expires_after(Milliseconds(std::min<int64_t>(Limits().writeTimeoutMs, 2000)));
        Drain();
    }
    // Discards up to 4096 bytes per read until the client closes, the deadline passes or 1 << 20 =
    // 1048576 bytes have come, which takes at least 256 reads.
    void Drain() {
        buffer.clear();
        stream.async_read_some(buffer.prepare(4096),
                               [self = shared_from_this()](beast::error_code ec, size_t read) {
                                   self->drained += read;
                                   if (!ec && self->drained < kMaxDrainedBytes) self->Drain();
                               });
    }
    static constexpr size_t kMaxDrainedBytes = 1 << 20;

    beast::tcp_stream stream;
    HttpServer::State& server;
    const std::string address;
    beast::flat_buffer buffer;
    std::optional<Parser> parser;
    // A member because async_write reads from it until its callback runs.
    http::response<http::string_body> response;
    size_t drained = 0;
};

// Each open connection holds a descriptor: allow as many as the hard limit lets us.
void RaiseDescriptorLimit() {
    rlimit limit{};
    // Raising the soft limit up to the hard one needs no privilege: a soft 1024 under a hard 4096
    // becomes 4096.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        (void)setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

void HttpServer::State::Accept() {
    // With four loops, connections go to 0, 1, 2, 3 and then 0 again. The socket is bound to the
    // chosen loop, but this callback runs on the acceptor's.
    asio::io_context& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || stopping) return;
        if (!ec) {
            acceptFailed = false;
            Admit(std::move(socket));
            return Accept();
        }
        // Out of descriptors, the connection stays in the backlog and the next accept would
        // fail at once: trying again without a pause would spin a loop at full speed.
        if (!acceptFailed && handlers.acceptFailing)
            handlers.acceptFailing("cannot accept connections: " + ec.message());
        acceptFailed = true;
        acceptPause->expires_after(kAcceptPause);
        acceptPause->async_wait([this](beast::error_code waited) {
            if (!waited && !stopping) Accept();
        });
    });
}

void HttpServer::State::Admit(tcp::socket socket) {
    beast::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    // The client may have gone already; the socket then closes uncounted as it leaves scope.
    if (ec) return;
    auto ip = remote.address();
    // A listener on "::" sees IPv4 clients as ::ffff:a.b.c.d; they are a.b.c.d, as everywhere.
    if (ip.is_v6() && ip.to_v6().is_v4_mapped())
        ip = asio::ip::make_address_v4(asio::ip::v4_mapped, ip.to_v6());
    std::string address = ip.to_string();
    if (auto refusal = admission.Enter(address)) {
        if (handlers.refused) handlers.refused(*refusal, address);
        return;  // the socket closes here
    }
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<Session>(std::move(socket), *this, std::move(address))->Start();
}

const char* RefusalName(HttpRefusal refusal) {
    switch (refusal) {
        case HttpRefusal::CONNECTION_LIMIT:
            return "connection-limit";
        case HttpRefusal::ADDRESS_LIMIT:
            return "address-connection-limit";
        case HttpRefusal::HEADER_TIMEOUT:
            return "slow-headers";
        case HttpRefusal::BODY_TIMEOUT:
            return "slow-body";
        case HttpRefusal::BODY_TOO_LARGE:
            return "body-too-large";
        case HttpRefusal::MALFORMED:
            return "malformed-request";
        case HttpRefusal::OVERLOADED:
            return "overloaded";
    }
    return "refused";
}

std::string_view HttpRequest::Path() const {
    // For "/api/x?y=1" find gives 6, so the path is "/api/x"; without a '?' it gives npos and the
    // whole target is kept.
    const std::string_view whole = target;
    return whole.substr(0, whole.find('?'));
}

std::string_view HttpRequest::Header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        // The length test stops a longer field with the same beginning from matching. When a
        // header is repeated, the first one wins.
        if (field.size() == name.size() && strncasecmp(field.data(), name.data(), name.size()) == 0)
            return value;
    }
    return {};
}

// Feeds the parser from memory. Bytes that end before the request does give MALFORMED; bytes after
// a complete request are ignored.
ParsedRequest ParseHttpRequest(std::string_view bytes, const HttpLimits& limits) {
    Parser parser;
    ConfigureParser(parser, limits);
    parser.eager(true);
    beast::error_code ec;
    size_t used = 0;
    while (!ec && !parser.is_done() && used < bytes.size()) {
        used += parser.put(asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        if (ec == http::error::need_more) break;
    }
    if (ec == http::error::body_limit) return {std::nullopt, HttpRefusal::BODY_TOO_LARGE};
    if (!parser.is_done()) return {std::nullopt, HttpRefusal::MALFORMED};
    return {ToRequest(parser.release(), "127.0.0.1"), std::nullopt};
}

HttpServer::HttpServer(std::unique_ptr<State> state) : state(std::move(state)) {}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Port() const {
    return state->port;
}

engine::Result<std::unique_ptr<HttpServer>> HttpServer::Start(const std::string& host, int port,
                                                              HttpLimits limits, HttpHandlers handlers) {
    RaiseDescriptorLimit();
    auto state = std::make_unique<State>();
    state->limits = std::move(limits);
    state->handlers = std::move(handlers);
    const int loops = std::max(1, state->limits.eventThreads);
    for (int i = 0; i < loops; ++i) {
        state->loops.push_back(std::make_unique<asio::io_context>(1));
        state->keepRunning.push_back(asio::make_work_guard(*state->loops.back()));
    }

    beast::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (ec) return engine::Fail("cannot listen on " + host + ": not an IP address");
    state->acceptor = std::make_unique<tcp::acceptor>(*state->loops.front());
    state->acceptPause = std::make_unique<asio::steady_timer>(*state->loops.front());
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    state->acceptor->open(endpoint.protocol(), ec);
    // Each step runs only if the earlier ones succeeded, so ec keeps the first failure.
    // reuse_address lets a restarted server bind while old connections are in TIME_WAIT.
    if (!ec) state->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) state->acceptor->bind(endpoint, ec);
    if (!ec) state->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return engine::Fail("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
    // Asked back from the socket because port 0 makes the system choose one.
    state->port = state->acceptor->local_endpoint().port();

    // Created before the first accept because Dispatch posts to it; the loops start last, once
    // State is complete.
    state->workers =
        std::make_unique<WorkerPool>(std::max(1, state->limits.workers), state->limits.maxQueuedRequests);
    state->Accept();
    for (auto& loop : state->loops) {
        state->loopThreads.emplace_back([&context = *loop] { context.run(); });
    }
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(state)));
}

void HttpServer::Stop() {
    if (state->stopped) return;
    state->stopped = true;
    state->stopping = true;
    // An acceptor must not be used from two threads at once, so its own loop closes it, which also
    // cancels the pending accept.
    asio::post(*state->loops.front(), [acceptor = state->acceptor.get()] {
        beast::error_code ignored;
        acceptor->close(ignored);
    });
    // The loops must still be running here, as the workers finish their queue and post answers
    // that only a loop writes.
    state->workers->Stop();
    // Bounds the wait, 10 s by default, so a client that will not read its answer cannot hold up
    // the stop.
    const auto deadline = std::chrono::steady_clock::now() + Milliseconds(state->limits.writeTimeoutMs);
    while (state->answersDue > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(Milliseconds(1));
    // Makes run() return even with operations pending; after the joins no loop thread can touch
    // State.
    for (auto& loop : state->loops) loop->stop();
    for (auto& thread : state->loopThreads) thread.join();
    // Connections go with their loops, while the admission count they leave still exists.
    state->acceptor.reset();
    // The timer and the guards refer to the loops, so they go first.
    state->acceptPause.reset();
    state->keepRunning.clear();
    state->loops.clear();
}

}  // namespace pemmora::server
