#pragma once
// The seven operations of the reward backend, independent of HTTP: each takes the request
// body (and the Authorization header where a session is needed) and gives the answer envelope.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/database.h"
#include "server/server_config.h"

namespace pemmora::server {

// Envelope codes besides 0 = accepted.
enum AnswerCode : int {
    kAccepted = 0,
    kRefused = 1,         // a rule of the economy said no; msg tells the player why
    kUnauthorized = 401,  // no session, or a session of another account
    kBadRequest = 400,    // the body is not a valid request; nothing was done
    kTooLarge = 413,
    kServerError = 500,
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

class RewardService {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds since 1970, UTC

    RewardService(ConnectionPool& pool, ServerConfig config, Clock clock);

    Envelope Switches() const;
    Envelope Login(std::string_view body);
    Envelope Balance(std::string_view body, std::string_view authorization);
    Envelope ReportEcpm(std::string_view body, std::string_view authorization);
    Envelope Exchange(std::string_view body, std::string_view authorization);
    Envelope SavePayee(std::string_view body, std::string_view authorization);
    Envelope Withdraw(std::string_view body, std::string_view authorization);

  private:
    // Runs `work` in a transaction for the signed-in owner of `userId`; a write transaction is
    // committed only when the work accepts, so a refusal leaves nothing behind.
    Envelope AsPlayer(int64_t userId, std::string_view authorization, bool write,
                      const std::function<Envelope(Connection&)>& work);
    // A refusal when the bearer token is not a live session of `userId`.
    std::optional<Envelope> Authorize(Connection& connection, std::string_view authorization, int64_t userId);
    int64_t Today(int64_t nowMs) const;

    ConnectionPool& pool;
    ServerConfig config;
    Clock clock;
};

}  // namespace pemmora::server
