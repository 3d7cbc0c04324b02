#pragma once
// The seven operations of the reward backend, independent of HTTP: each takes the request
// body and what the transport knows of the caller, and gives the answer envelope.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/ad_receipt.h"
#include "server/database.h"
#include "server/requests.h"
#include "server/server_config.h"
#include "server/server_log.h"

namespace pemmora::server {

// Envelope codes besides 0 = accepted.
enum AnswerCode : int {
    kAccepted = 0,
    kRefused = 1,         // a rule of the economy said no; msg tells the player why
    kUnauthorized = 401,  // no session, or a session of another account
    kBadRequest = 400,    // the body is not a valid request; nothing was done
    kTooLarge = 413,
    kServerError = 500,
    kBusy = 503,
};

struct Envelope {
    int code = kAccepted;
    std::string msg = "操作成功";
    nlohmann::json data;  // null: no "data" member
    int httpStatus = 200;
    int64_t userId = 0;  // for the access log

    std::string Body() const;
};

Envelope Refusal(int code, std::string msg, int httpStatus = 200);

// The request header that carries the installation secret on login.
constexpr const char* kInstallationSecretHeader = "X-Installation-Secret";

// What the transport knows of the caller besides the body.
struct Caller {
    std::string_view authorization;       // the Authorization header, "" when absent
    std::string_view installationSecret;  // the installation secret header, "" when absent
    std::string_view address;             // the client's address
    std::string_view path;                // for security lines
};

class RewardService {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds since 1970, UTC

    RewardService(ConnectionPool& pool, ServerConfig config, Clock clock, ServerLog& log);

    Envelope Switches() const;
    Envelope Login(std::string_view body, const Caller& caller);
    Envelope Balance(std::string_view body, const Caller& caller);
    Envelope ReportEcpm(std::string_view body, const Caller& caller);
    Envelope Exchange(std::string_view body, const Caller& caller);
    Envelope SavePayee(std::string_view body, const Caller& caller);
    Envelope Withdraw(std::string_view body, const Caller& caller);

  private:
    // Who may act on an account: a session proven by the installation secret (or the
    // untokened mode) may change the payee and withdraw; a session without it may not.
    struct Access {
        bool trusted = false;
    };
    struct Authorization;  // an Access or the refusal to answer

    // Runs `work` in a transaction for the signed-in owner of `userId`; a write transaction is
    // committed only when the work accepts, so a refusal leaves nothing behind.
    Envelope AsPlayer(int64_t userId, const Caller& caller, bool write,
                      const std::function<Envelope(Connection&, Access)>& work);
    // Checks a session row (user_id, created_ms, trusted; none when the token is unknown).
    Authorization CheckSession(const SqlRow* session, const Caller& caller, int64_t userId);
    Authorization Untokened(const Caller& caller, int64_t userId);
    std::optional<Envelope> CheckReceipt(Connection& db, const EcpmRequest& request, const Caller& caller,
                                         int64_t nowMs);
    Envelope RefuseUntrusted(const Caller& caller, int64_t userId);
    void Security(std::string_view reason, const Caller& caller, int64_t userId);
    Envelope ServerError(const std::string& problem);
    int64_t Today(int64_t nowMs) const;

    ConnectionPool& pool;
    ServerConfig config;
    Clock clock;
    ServerLog& log;
    std::optional<AdReceiptKey> receiptKey;
};

}  // namespace pemmora::server
