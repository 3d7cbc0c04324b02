/*
 * Runs an HTTP server on its own thread and passes each GET or POST through one handler, which
 * records the request and asks the current answer function for the reply. The test thread swaps
 * that function and reads the records while the server is running, so both sides share them under
 * one mutex. Destruction wakes delayed replies before stopping the server and joining its thread.
 */
#pragma once
// A stand-in backend on 127.0.0.1 that answers every path the way a test tells it to:
// slowly, with an error status, an empty body or garbage.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pemmora::testing {

class FakeBackend {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};  // cut short when the backend goes
    };

    FakeBackend() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                std::lock_guard lock(mutex);
                ++requests;
                lastPath = request.path;
                lastAuthorization = request.get_header_value("Authorization");
                // The answer function runs with the mutex held, so it must not call Answer,
                // Requests or LastAuthorization, which would lock the same mutex again.
                reply = answer(request.path);
            }
            if (reply.delay.count() > 0) {
                std::unique_lock lock(mutex);
                // Waiting releases the mutex, so other requests and the test thread carry on
                // during the delay.
                closing.wait_for(lock, reply.delay, [this] { return isClosing; });
            }
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
        };
        server.Get(".*", handler);
        server.Post(".*", handler);
        // Binding happens before the thread starts, so Url is valid as soon as the constructor
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~FakeBackend() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so a handler about to wait can't miss it and sit out its full
            // delay.
            isClosing = true;
        }
        closing.notify_all();
        server.stop();
        thread.join();
    }
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    void Answer(std::function<Reply(const std::string& path)> reply) {
        std::lock_guard lock(mutex);
        answer = std::move(reply);
    }
    void AnswerAll(Reply reply) {
        Answer([reply](const std::string&) { return reply; });
    }
    int Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::string LastAuthorization() {
        std::lock_guard lock(mutex);
        return lastAuthorization;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;

  private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable closing;
    bool isClosing = false;
    // Until a test sets an answer, each request gets status 200 with an empty body.
    std::function<Reply(const std::string&)> answer = [](const std::string&) { return Reply{}; };
    int requests = 0;
    std::string lastPath, lastAuthorization;
};

}  // namespace pemmora::testing
