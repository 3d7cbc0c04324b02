/*
 * Drives HttpClient against real servers on the loopback address and checks the result kind,
 * status, error text and body of finished exchanges. Send takes a request and returns an id, Poll
 * runs the completions on the calling thread, and Cancel or the client's destruction drops a
 * request without calling back. The servers run on threads of their own and can echo what they
 * received, so the answer tells which method, headers and body survived a redirect. Bounded waits
 * keep a request that never finishes from blocking the run.
 */
#include "engine/io/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1, made afresh: what a local https server shows.
class TestCertificate {
  public:
    TestCertificate() : key(EVP_EC_gen("P-256")), cert(X509_new()) {
        // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago to an hour ahead, so a small difference between clocks does not
        // reject it.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        // Clients match an IP address against the subject alternative names, so the common name
        // alone would not do for an https URL with 127.0.0.1.
        X509_EXTENSION* address =
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(cert, address, -1);
        // X509_add_ext stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(address);
        // Signing comes last, because the signature covers the fields and extensions set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    std::string Pem() const {
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, cert);
        char* data = nullptr;
        const long size = BIO_get_mem_data(out, &data);
        // The bytes belong to the BIO, so they are copied out before it is freed.
        std::string pem(data, static_cast<size_t>(size));
        BIO_free(out);
        return pem;
    }

    // Owned here and released by the destructor; public so that TestServer can pass them to its
    // TLS server.
    EVP_PKEY* key;
    X509* cert;
};

// A local HTTP server on an ephemeral port of 127.0.0.1, run on its own thread; over TLS when
// given a certificate.
class TestServer {
  public:
    explicit TestServer(const TestCertificate* tls = nullptr)
        : server(tls ? std::make_unique<httplib::SSLServer>(tls->cert, tls->key)
                     : std::make_unique<httplib::Server>()),
          scheme(tls ? "https" : "http") {
        // Answers method|Content-Type|X-Test|body, where a missing header leaves its place empty:
        // a bare GET gives 'GET|||'.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                                req.get_header_value("X-Test") + "|" + req.body,
                            "text/plain");
        };
        server->Get("/echo", echo);
        server->Post("/echo", echo);
        // /redirect?code=307&to=URL answers with that status, leading to URL.
        auto redirect = [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.get_param_value("code"));
            res.set_header("Location", req.get_param_value("to"));
        };
        server->Get("/redirect", redirect);
        server->Get("/loop",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server->Post("/redirect", redirect);
        server->Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"code":500})", "application/json");
        });
        server->Get("/empty", [](const httplib::Request&, httplib::Response&) {});
        // Holds the answer back until the server is being destroyed, or for 20 seconds at most, so
        // a request with a short time-out runs into it first.
        server->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, 20s, [this] { return isReleased; });
            res.set_content("late", "text/plain");
        });
        port = server->bind_to_any_port("127.0.0.1");
        // The port is already bound, so Url can name it from here on. The loop below waits until
        // the server is running, so the constructor does not return before requests can be served,
        // and stop finds a running server to end.
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~TestServer() {
        {
            // Set under the lock, so a handler cannot check the flag, miss the change and then
            // sleep through the notification.
            std::lock_guard lock(mutex);
            isReleased = true;
        }
        released.notify_all();
        // Comes after the release: a handler still waiting in /slow would otherwise hold up the
        // shutdown for as long as 20 seconds.
        server->stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    // A URL of this server that redirects with `code` to `target`.
    std::string RedirectUrl(int code, const std::string& target) const {
        // Encoding keeps the target's own '?' and '&' from being read as parts of this query.
        // Redirects can therefore nest, with each hop decoding one layer.
        return Url("/redirect?code=" + std::to_string(code) +
                   "&to=" + httplib::detail::encode_query_param(target));
    }

  private:
    std::unique_ptr<httplib::Server> server;
    std::string scheme;
    int port = 0;
    // Started in the constructor's body, when the mutex and condition variable declared after it
    // already exist.
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
};

// A port of 127.0.0.1 that refuses connections: bound, never listening.
class ClosedPort {
  public:
    ClosedPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which asks the system for a free one; getsockname then tells which it
        // chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    // Holding the socket until here keeps another process from taking the port and answering on
    // it.
    ~ClosedPort() { close(fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  private:
    int fd;
    int port;
};

class HttpClientTest : public ::testing::Test {
  protected:
    // Polls like a frame loop until every request is done.
    void PollUntilIdle() {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!client.Idle() && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(1ms);
        }
        // ASSERT leaves this helper but not the test that called it, which goes on with whatever
        // it has.
        ASSERT_TRUE(client.Idle()) << "requests still in flight";
    }

    // Sends `request` and returns its response once done.
    HttpResponse Exchange(HttpRequest request) {
        std::optional<HttpResponse> response;
        client.Send(std::move(request), [&](const HttpResponse& r) { response = r; });
        // Completions belong to Poll, so a caller can finish setting up its own state after Send
        // returns, even for a request that fails at once.
        EXPECT_FALSE(response) << "completion ran inside Send";
        PollUntilIdle();
        return response.value_or(HttpResponse{});
    }

    TestServer server;
    TestServer other;   // another port of the same host: another origin
    HttpClient client;  // goes first, so no server waits for its kept-alive connections
};

TEST_F(HttpClientTest, PostSendsRawBodyAndHeaders) {
    std::thread::id completedOn;
    HttpResponse response;
    client.Send({.method = "POST",
                 .url = server.Url("/echo"),
                 .body = R"({"userId":"u1"})",
                 .headers = {{"Content-Type", "application/json"}, {"X-Test", "yes"}},
                 .timeoutSeconds = 10},
                [&](const HttpResponse& r) {
                    // Poll is called on the test's thread, so a different id here would mean that
                    // a worker thread had run the completion.
                    completedOn = std::this_thread::get_id();
                    response = r;
                });
    PollUntilIdle();
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(response.result, HttpResult::SUCCESS);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.text, R"(POST|application/json|yes|{"userId":"u1"})");
    EXPECT_EQ(response.error, "");
}

TEST_F(HttpClientTest, GetReturnsTheAnswerText) {
    HttpResponse response = Exchange({.url = server.Url("/echo")});
    EXPECT_EQ(response.result, HttpResult::SUCCESS);
    EXPECT_EQ(response.text, "GET|||");
}

TEST_F(HttpClientTest, OutcomesOfFailedAndOddExchanges) {
    ClosedPort closed;
    struct Case {
        std::string name;
        HttpRequest request;
        HttpResult result;
        long statusCode;
        std::string error;
        std::string text;
    };
    // CONNECTION_ERROR comes with status 0 and no text, even when a redirect was answered first;
    // the other failures keep the status they received. The body {"code":500} is 12 bytes, so a
    // limit of 11 gives DATA_PROCESSING_ERROR without text, while 12 lets it through. A space in
    // the method or a line break in a header would change the shape of the request, so both are
    // refused with an error that names them.
    const std::vector<Case> cases = {
        {"server error keeps status and body",
         {.url = server.Url("/fail")},
         HttpResult::PROTOCOL_ERROR,
         500,
         "HTTP/1.1 500 Internal Server Error",
         R"({"code":500})"},
        {"empty body is a success", {.url = server.Url("/empty")}, HttpResult::SUCCESS, 200, "", ""},
        {"not found",
         {.url = server.Url("/nowhere")},
         HttpResult::PROTOCOL_ERROR,
         404,
         "HTTP/1.1 404 Not Found",
         ""},
        {"refused",
         {.url = closed.Url()},
         HttpResult::CONNECTION_ERROR,
         0,
         "Cannot connect to destination host",
         ""},
        {"time-out",
         {.url = server.Url("/slow"), .timeoutSeconds = 1},
         HttpResult::CONNECTION_ERROR,
         0,
         "Request timeout",
         ""},
        {"other scheme",
         {.url = "file:///etc/passwd"},
         HttpResult::CONNECTION_ERROR,
         0,
         "Unsupported protocol",
         ""},
        {"not a URL", {.url = "http://"}, HttpResult::CONNECTION_ERROR, 0, "Malformed URL", ""},
        {"answer longer than allowed is not read on",
         {.url = server.Url("/fail"), .maxAnswerBytes = 11},
         HttpResult::DATA_PROCESSING_ERROR,
         500,
         "Answer longer than 11 bytes",
         ""},
        {"answer exactly as long as allowed",
         {.url = server.Url("/fail"), .maxAnswerBytes = 12},
         HttpResult::PROTOCOL_ERROR,
         500,
         "HTTP/1.1 500 Internal Server Error",
         R"({"code":500})"},
        {"endless redirects",
         {.url = server.Url("/loop")},
         HttpResult::PROTOCOL_ERROR,
         302,
         "Redirect limit exceeded",
         ""},
        {"redirect to another scheme",
         {.url = server.RedirectUrl(302, "file:///etc/passwd")},
         HttpResult::CONNECTION_ERROR,
         0,
         "Unsupported protocol",
         ""},
        {"the time-out holds after a redirect",
         {.url = server.RedirectUrl(302, server.Url("/slow")), .timeoutSeconds = 1},
         HttpResult::CONNECTION_ERROR,
         0,
         "Request timeout",
         ""},
        {"line break in a header",
         {.url = server.Url("/echo"), .headers = {{"X-Test", "a\r\nX-Injected: 1"}}},
         HttpResult::CONNECTION_ERROR,
         0,
         "Invalid header \"X-Test\"",
         ""},
        {"bad method",
         {.method = "GET /x", .url = server.Url("/echo")},
         HttpResult::CONNECTION_ERROR,
         0,
         "Invalid method \"GET /x\"",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response = Exchange(c.request);
        EXPECT_EQ(response.result, c.result);
        EXPECT_EQ(response.statusCode, c.statusCode);
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.text, c.text);
    }
}

TEST_F(HttpClientTest, RedirectsTakeTheCallersHeadersOnlyToTheSameOrigin) {
    struct Case {
        std::string name;
        int code;
        std::string method;
        std::string target;
        std::string text;  // what the server at the end saw: method|Content-Type|X-Test|body
    };
    // 307 and 308 repeat the method and body, while 303, and 302 after a POST, turn into a GET
    // without a body. In the last case the request goes from server to other and back to server:
    // the headers are dropped at the first change of origin and do not return, hence 'GET|||'.
    const std::vector<Case> cases = {
        {"same origin keeps the headers", 302, "GET", server.Url("/echo"), "GET|text/plain|yes|"},
        {"relative location", 302, "GET", "/echo", "GET|text/plain|yes|"},
        {"307 keeps method and body", 307, "POST", server.Url("/echo"), "POST|text/plain|yes|b"},
        {"303 goes on as a GET", 303, "POST", server.Url("/echo"), "GET|text/plain|yes|"},
        {"a POST's 302 goes on as a GET", 302, "POST", server.Url("/echo"), "GET|text/plain|yes|"},
        {"other port gets none of them", 302, "GET", other.Url("/echo"), "GET|||"},
        {"other port, 308 keeps the body only", 308, "POST", other.Url("/echo"), "POST|||b"},
        {"back to the first after another origin", 302, "GET", other.RedirectUrl(302, server.Url("/echo")),
         "GET|||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response = Exchange({.method = c.method,
                                          .url = server.RedirectUrl(c.code, c.target),
                                          .body = c.method == "POST" ? "b" : "",
                                          .headers = {{"Content-Type", "text/plain"}, {"X-Test", "yes"}},
                                          .timeoutSeconds = 10});
        EXPECT_EQ(response.result, HttpResult::SUCCESS) << response.error;
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.text, c.text);
    }
}

TEST(HttpClientTlsTest, RedirectsFromHttpsNeverGoOnInTheClear) {
    TestCertificate certificate;
    TestServer secure(&certificate);
    TestServer plain;
    // Given the certificate to trust, since no public authority has signed it.
    HttpClient client(certificate.Pem());
    struct Case {
        std::string name;
        std::string url;
        HttpResult result;
        long statusCode;
        std::string error;
        std::string text;
    };
    // An https answer that leads to http ends the exchange with an error and its 302 kept, and the
    // plain server's echo does not come back. The other direction is followed, but the change of
    // scheme makes it another origin, so X-Test is dropped.
    const std::vector<Case> cases = {
        {"https itself", secure.Url("/echo"), HttpResult::SUCCESS, 200, "", "GET||yes|"},
        {"https to https", secure.RedirectUrl(302, secure.Url("/echo")), HttpResult::SUCCESS, 200, "",
         "GET||yes|"},
        {"https to http", secure.RedirectUrl(302, plain.Url("/echo")), HttpResult::PROTOCOL_ERROR, 302,
         "Redirect from https to http refused", ""},
        {"http to https is another origin", plain.RedirectUrl(307, secure.Url("/echo")), HttpResult::SUCCESS,
         200, "", "GET|||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HttpResponse> response;
        client.Send({.url = c.url, .headers = {{"X-Test", "yes"}}, .timeoutSeconds = 10},
                    [&](const HttpResponse& r) { response = r; });
        // Waits for the response and not for Idle, with the same 20-second bound as the fixture,
        // which this test does not use.
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!response && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(response);
        EXPECT_EQ(response->result, c.result);
        EXPECT_EQ(response->statusCode, c.statusCode);
        EXPECT_EQ(response->error, c.error);
        EXPECT_EQ(response->text, c.text);
    }
}

TEST_F(HttpClientTest, CompletionCanSendTheNextRequest) {
    std::vector<std::string> answers;
    client.Send({.method = "POST", .url = server.Url("/echo"), .body = "first"}, [&](const HttpResponse& r) {
        answers.push_back(r.text);
        // Sent from inside Poll. The client is busy again before that Poll returns, so
        // PollUntilIdle goes on until the second answer too.
        client.Send({.method = "POST", .url = server.Url("/echo"), .body = "second"},
                    [&](const HttpResponse& next) { answers.push_back(next.text); });
    });
    PollUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"POST|||first", "POST|||second"}));
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    bool completed = false;
    auto slow = client.Send({.url = server.Url("/slow")}, [&](const HttpResponse&) { completed = true; });
    client.Poll();
    client.Cancel(slow);
    EXPECT_TRUE(client.Idle());
    // A full exchange after the cancel gives a late completion further polls in which to show
    // itself.
    HttpResponse other = Exchange({.url = server.Url("/echo")});
    EXPECT_EQ(other.result, HttpResult::SUCCESS);
    EXPECT_FALSE(completed);
}

TEST_F(HttpClientTest, CancelFromAnEarlierCompletionOfTheSamePoll) {
    // Both fail at once and finish in the same Poll; the first cancels the second.
    HttpClient::RequestId second = 0;
    int completions = 0;
    // The lambda holds second by reference, since its id is known only once the other Send has
    // returned. Completions wait for Poll, so the id is set in time.
    client.Send({.url = "ftp://x/"}, [&](const HttpResponse&) {
        ++completions;
        client.Cancel(second);
    });
    second = client.Send({.url = "ftp://y/"}, [&](const HttpResponse&) { ++completions; });
    PollUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST(HttpClientLifetimeTest, DestroyingTheClientWithRequestsInFlightIsClean) {
    TestServer server;
    // Declared outside the block so that it outlives the client and the callbacks that refer to
    // it.
    bool completed = false;
    {
        // Destroyed at the end of the block while the server, declared outside it, is still up and
        // holding back the answer to /slow.
        HttpClient client;
        client.Send({.url = server.Url("/slow")}, [&](const HttpResponse&) { completed = true; });
        client.Poll();
        // One under way, one not yet started, one finished but not yet delivered.
        client.Send({.url = server.Url("/echo")}, [&](const HttpResponse&) { completed = true; });
        client.Send({.url = "ftp://x/"}, [&](const HttpResponse&) { completed = true; });
    }
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace engine
