#include "engine/io/http_client.h"

#include <curl/curl.h>

#include "engine/result.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

namespace engine {

namespace {

constexpr int kMaxRedirects = 32;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7f have where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A null byte must be caught by the c <= ' ' test first, as strchr would otherwise match it
// against the end of the list. The colon is refused too, so a name cannot run into the separator
// that Configure adds.
bool IsToken(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c >= 0x7f || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
    return true;
}

// Methods are case-sensitive, and Configure compares them with "GET", "POST" and "HEAD" exactly,
// so "get" is refused here rather than sent as a custom method.
bool IsUpperToken(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsHeaderValue(const std::string& text) {
    // The explicit length 3 keeps the null byte in the set. A line break would end the header
    // early, and a null would cut it short once it is passed as a C string.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Where a URL leads: scheme, host and port (the scheme's default when none is given), in
// lower case. Nothing when it cannot be parsed.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> OriginOf(const std::string& text) {
    CURLU* url = curl_url();
    char* parts[3] = {};
    bool parsed = url && curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
                  curl_url_get(url, CURLUPART_SCHEME, &parts[0], 0) == CURLUE_OK;
    // Schemes other than http and https may lack a host or a default port; they are refused
    // by their scheme.
    if (parsed) {
        curl_url_get(url, CURLUPART_HOST, &parts[1], 0);
        curl_url_get(url, CURLUPART_PORT, &parts[2], CURLU_DEFAULT_PORT);
    }
    std::optional<Origin> origin;
    if (parsed) origin = Origin{Lower(parts[0]), Lower(parts[1] ? parts[1] : ""), parts[2] ? parts[2] : ""};
    for (char* part : parts) curl_free(part);
    curl_url_cleanup(url);
    return origin;
}

// Checks what the request asks for before anything is sent; empty when it may go out.
std::string RequestProblem(const HttpRequest& request) {
    if (!IsUpperToken(request.method)) return "Invalid method \"" + request.method + "\"";
    auto origin = OriginOf(request.url);
    if (!origin) return "Malformed URL";
    if (origin->scheme != "http" && origin->scheme != "https") return "Unsupported protocol";
    for (const auto& [name, value] : request.headers)
        if (!IsToken(name) || !IsHeaderValue(value)) return "Invalid header \"" + name + "\"";
    return {};
}

// The request a redirect answer (`status`, leading to the absolute URL `target`) continues
// with, as browsers do: 303, and 301 or 302 after a POST, go on as a GET without the body.
// None of the caller's headers go to another origin: they may hold credentials meant only for
// the first. A redirect from https to http is refused, so nothing sent over TLS goes on in the
// clear.
Result<HttpRequest> RedirectedRequest(const HttpRequest& from, long status, const std::string& target) {
    auto origin = OriginOf(from.url);
    auto next = OriginOf(target);
    if (!origin || !next) return Fail("Malformed URL");
    if (origin->scheme == "https" && next->scheme == "http")
        return Fail("Redirect from https to http refused");
    HttpRequest request = from;
    request.url = target;
    if ((status == 303 && from.method != "HEAD") ||
        ((status == 301 || status == 302) && from.method == "POST")) {
        request.method = "GET";
        request.body.clear();
    }
    if (*next != *origin) request.headers.clear();
    return request;
}

HttpResponse Failure(HttpResult result, std::string error) {
    HttpResponse response;
    response.result = result;
    response.error = std::move(error);
    return response;
}

// The result class and error text of a finished transfer that did not end with an answer.
HttpResponse TransportFailure(CURLcode code, const char* detail) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return Failure(HttpResult::CONNECTION_ERROR, "Cannot connect to destination host");
        case CURLE_OPERATION_TIMEDOUT:
            return Failure(HttpResult::CONNECTION_ERROR, "Request timeout");
        case CURLE_COULDNT_RESOLVE_HOST:
            return Failure(HttpResult::CONNECTION_ERROR, "Cannot resolve destination host");
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Failure(HttpResult::CONNECTION_ERROR, "Cannot resolve proxy");
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return Failure(HttpResult::CONNECTION_ERROR, "Unable to complete SSL connection");
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failure(HttpResult::CONNECTION_ERROR, "Unsupported protocol");
        case CURLE_URL_MALFORMAT:
            return Failure(HttpResult::CONNECTION_ERROR, "Malformed URL");
        case CURLE_GOT_NOTHING:
            return Failure(HttpResult::CONNECTION_ERROR, "Received no data in response");
        case CURLE_RECV_ERROR:
            return Failure(HttpResult::CONNECTION_ERROR, "Failed to receive data");
        case CURLE_SEND_ERROR:
            return Failure(HttpResult::CONNECTION_ERROR, "Failed to transmit data");
        case CURLE_WRITE_ERROR:
        case CURLE_OUT_OF_MEMORY:
            return Failure(HttpResult::DATA_PROCESSING_ERROR, "Cannot store the answer");
        default: {
            std::string error = curl_easy_strerror(code);
            if (detail && *detail) error += std::string(": ") + detail;
            return Failure(HttpResult::CONNECTION_ERROR, error);
        }
    }
}

// Runs the process-wide libcurl setup a single time, however many clients are created and on
// whichever threads.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;  // what the current hop asks: redirects change it
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    int redirects = 0;
    const std::string* trustedCertificates = nullptr;  // PEM, the client's; empty: none besides the system's
    Completion onDone;
    CURLM* multi = nullptr;  // set while the handle is attached to it
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string statusLine;  // last "HTTP/..." line seen; redirects and 100 Continue replace it
    HttpResponse response;
    char errorDetail[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;  // the answer went past request.maxAnswerBytes

    ~Transfer() { Release(); }
    // The handle leaves the multi handle before it is cleaned up, and the header list goes last
    // because the handle refers to it. Clearing each pointer makes a second call harmless: Finish
    // releases first and the destructor does so again. The response is kept for delivery.
    void Release() {
        if (multi) curl_multi_remove_handle(multi, easy);
        multi = nullptr;
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headers);
        headers = nullptr;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t limit = transfer.request.maxAnswerBytes;
        if (limit > 0 && transfer.response.text.size() + size * count > limit) {
            transfer.tooLarge = true;
            return 0;  // fails the transfer with a write error
        }
        try {
            transfer.response.text.append(data, size * count);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return size * count;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
                line.pop_back();
            static_cast<Transfer*>(self)->statusLine = std::move(line);
        }
        return size * count;
    }

    // Sets up the easy handle; false when libcurl refuses an option.
    bool Configure() {
        easy = curl_easy_init();
        if (!easy) return false;
        const HttpRequest& r = request;
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorDetail) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeLeftMs()) == CURLE_OK;
        if (ok && !trustedCertificates->empty()) {
            curl_blob pem{const_cast<char*>(trustedCertificates->data()), trustedCertificates->size(),
                          CURL_BLOB_COPY};
            ok = curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &pem) == CURLE_OK;
        }
        // A body (or a POST without one) goes out raw, exactly as given.
        if (ok && (!r.body.empty() || r.method == "POST"))
            ok = curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                  static_cast<curl_off_t>(r.body.size())) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data()) == CURLE_OK;
        if (ok && r.method == "HEAD")
            ok = curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
        else if (ok && r.method != "POST" && (r.method != "GET" || !r.body.empty()))
            ok = curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str()) == CURLE_OK;

        // The body goes out exactly as given: no form content type unless the caller sets one,
        // and no waiting for "100 Continue" before larger bodies ("Name:" drops a header).
        auto callerSets = [&](const char* header) {
            return std::any_of(r.headers.begin(), r.headers.end(),
                               [&](const auto& h) { return Lower(h.first) == Lower(header); });
        };
        auto add = [&](const std::string& line) {
            curl_slist* grown = curl_slist_append(headers, line.c_str());
            if (grown) headers = grown;
            return grown != nullptr;
        };
        for (const char* header : {"Content-Type", "Expect"})
            if (ok && !callerSets(header)) ok = add(std::string(header) + ":");
        // "Name;" is libcurl's way of sending a header with an empty value.
        for (const auto& [name, value] : r.headers)
            if (ok) ok = add(value.empty() ? name + ";" : name + ": " + value);
        return ok && (!headers || curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK);
    }

    // What remains of the request's time for the whole exchange, redirects included; 0 = no
    // limit, so a limit that has run out leaves 1 ms.
    long TimeLeftMs() const {
        if (request.timeoutSeconds <= 0) return 0;
        auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        return std::max<long>(1, request.timeoutSeconds * 1000L - static_cast<long>(spent.count()));
    }

    // The absolute URL a finished hop's answer redirects to; nothing when it is the answer.
    std::optional<std::string> RedirectTarget() const {
        long status = 0;
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (status < 300 || status > 399 || !location) return std::nullopt;
        return std::string(location);
    }

    HttpResponse Outcome(CURLcode code) {
        HttpResponse out;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (tooLarge) {
            out = Failure(HttpResult::DATA_PROCESSING_ERROR,
                          "Answer longer than " + std::to_string(request.maxAnswerBytes) + " bytes");
        } else if (code != CURLE_OK) {
            out = TransportFailure(code, errorDetail);
        } else if (status >= 400) {
            out.result = HttpResult::PROTOCOL_ERROR;
            out.error = statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
        } else {
            out.result = HttpResult::SUCCESS;
        }
        out.statusCode = status;
        if (!tooLarge) out.text = std::move(response.text);
        return out;
    }
};

HttpClient::HttpClient(std::string trustedCertificates)
    : trustedCertificates(std::move(trustedCertificates)) {
    InitCurlOnce();
    multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    transfers.clear();  // detaches every handle before the multi handle goes
    curl_multi_cleanup(multi);
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Completion onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId++;
    transfer->request = std::move(request);
    transfer->onDone = std::move(onDone);
    transfer->trustedCertificates = &trustedCertificates;
    Transfer& t = *transfer;
    transfers.emplace(t.id, std::move(transfer));
    Start(t);
    return t.id;
}

void HttpClient::Start(Transfer& t) {
    if (std::string problem = RequestProblem(t.request); !problem.empty())
        Finish(t, Failure(HttpResult::CONNECTION_ERROR, problem));
    else if (!multi || !t.Configure() || curl_multi_add_handle(multi, t.easy) != CURLM_OK)
        Finish(t, Failure(HttpResult::CONNECTION_ERROR, "Cannot start the request"));
    else
        t.multi = multi;
}

void HttpClient::Redirect(Transfer& t, const std::string& target) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    auto refused = [&](std::string error) {
        HttpResponse response = Failure(HttpResult::PROTOCOL_ERROR, std::move(error));
        response.statusCode = status;
        Finish(t, std::move(response));
    };
    if (++t.redirects > kMaxRedirects) return refused("Redirect limit exceeded");
    auto next = RedirectedRequest(t.request, status, target);
    if (!next) return refused(next.error());
    t.Release();
    t.request = std::move(*next);
    t.statusLine.clear();
    t.response = {};
    Start(t);
}

// Frees the libcurl side at once but leaves the entry in the map, holding the response until Poll
// delivers it.
void HttpClient::Finish(Transfer& transfer, HttpResponse response) {
    transfer.response = std::move(response);
    transfer.Release();
    finished.push_back(transfer.id);
}

void HttpClient::Poll() {
    if (multi) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            CURLcode code = message->data.result;
            if (auto target = code == CURLE_OK ? transfer->RedirectTarget() : std::nullopt)
                Redirect(*transfer, *target);
            else
                Finish(*transfer, transfer->Outcome(code));
        }
    }
    // Completions queued by Sends inside these completions wait for the next Poll, so a
    // completion that keeps re-sending cannot hold the frame.
    for (size_t due = finished.size(); due > 0 && !finished.empty(); --due) {
        RequestId id = finished.front();
        finished.pop_front();
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;  // cancelled after finishing
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers.erase(it);
        if (transfer->onDone) transfer->onDone(transfer->response);
    }
}

// Destroying the transfer detaches its handle, and its completion will not run. If it had already
// finished, its id stays queued and Poll skips it; an unknown id does nothing.
void HttpClient::Cancel(RequestId id) {
    transfers.erase(id);
}

bool HttpClient::Idle() const {
    // Finished requests still awaiting delivery count as busy. Inside the last completion this is
    // already true, as its entry is gone by then.
    return transfers.empty();
}

}  // namespace engine
