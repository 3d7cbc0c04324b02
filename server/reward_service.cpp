/*
 * Runs the player's side of the reward backend: login, balance, ad reports, exchange, payee and
 * withdrawal, each taking a JSON body and giving an Envelope. Login creates the account on first
 * contact and issues the session token that the other calls present. The writing calls after it go
 * through AsPlayer, which checks the session, runs their work and commits in one transaction, and
 * only for an accepted answer. Balance reads without a transaction but shares CheckSession and
 * Untokened. Amounts are whole hundredths inside, and each change of points or money is written
 * together with its ledger row.
 */
#include "server/reward_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "server/payee_rules.h"
#include "server/requests.h"
#include "server/session_token.h"
#include "server/text_forms.h"

namespace pemmora::server {
namespace {

using nlohmann::json;

constexpr int64_t kCentsPerYuan = 100;
// Points are stored in hundredths and money in cents, so sums are exact; 12.5 points is 1250.
constexpr int64_t kHundredthsPerPoint = 100;
constexpr int64_t kReportTransId = 13;
constexpr const char* kAnswerTime = "%Y-%m-%d %H:%M:%S";  // the game sends this on every eCPM report

constexpr const char* kSessionEnded = "登录已失效，请重新登录";
constexpr const char* kUntrustedDevice = "为保护账户安全，请在常用设备上修改收款账号或提现，或等待安全期结束";

Envelope BadRequest(const std::string& problem) {
    return Refusal(kBadRequest, problem, 400);
}

Envelope Accepted(json data = nullptr) {
    Envelope answer;
    answer.data = std::move(data);
    return answer;
}

double Points(int64_t hundredths) {
    return static_cast<double>(hundredths) / kHundredthsPerPoint;
}
double Yuan(int64_t cents) {
    return static_cast<double>(cents) / kCentsPerYuan;
}

// A withdrawal names the whole balance as the game's 32-bit float holds it; any value within
// one float step of the balance is that balance (above 131072 yuan a step exceeds a cent).
bool IsWholeBalance(double money, int64_t cents) {
    // At 12.34 yuan the float step is about a millionth, so the half cent decides: 12.34 passes,
    // 12.35 does not. At 200000.01 the float is 200000.015625, off by 0.005625; half a cent would
    // refuse it, the step of 0.015625 lets it through.
    const double exact = static_cast<double>(cents) / kCentsPerYuan;
    const auto nearest = static_cast<float>(exact);
    const double step =
        static_cast<double>(std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity())) -
        std::fabs(static_cast<double>(nearest));
    return std::fabs(money - exact) <= std::max(step, 0.005);
}

// What an unproven session may see of the payee: enough to recognise it, not to copy it.
std::string MaskedAccount(const std::string& account) {
    // Three leading and four trailing characters stay visible, which would be all of a text of
    // seven, so texts under eight are hidden whole. 13912345678 shows as 139****5678.
    if (account.size() < 8) return account.empty() ? "" : "****";
    return account.substr(0, 3) + "****" + account.substr(account.size() - 4);
}
std::string MaskedName(const std::string& name) {
    if (name.empty()) return "";
    // Steps over the continuation bytes of the first character so it is not cut in half: a
    // three-byte character gives first = 3.
    size_t first = 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) ++first;
    return name.substr(0, first) + "*";
}

}  // namespace

// Either the access granted or the finished refusal. Ask Refused first, since Granted throws when
// a refusal is held. A default-constructed one holds an Access, so callers assign it before
// asking.
struct RewardService::Authorization {
    std::variant<Access, Envelope> result;
    const Envelope* Refused() const { return std::get_if<Envelope>(&result); }
    Access Granted() const { return std::get<Access>(result); }
};

std::string Envelope::Body() const {
    json body = {{"msg", msg}, {"code", code}};
    if (!data.is_null()) body["data"] = data;
    // The replace handler puts U+FFFD for invalid UTF-8, where dump would otherwise throw, so
    // badly encoded text cannot prevent an answer.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

Envelope Refusal(int code, std::string msg, int httpStatus) {
    Envelope answer;
    answer.code = code;
    answer.msg = std::move(msg);
    answer.httpStatus = httpStatus;
    return answer;
}

RewardService::RewardService(ConnectionPool& pool, ServerConfig config, Clock clock, ServerLog& log)
    : pool(pool), config(std::move(config)), clock(std::move(clock)), log(log) {
    // Reads the member through this->, because the parameter of the same name has been moved from.
    // A key that does not decode leaves receiptKey empty, which CheckReceipt reports once a
    // receipt has to be verified.
    if (auto key = DecodeAdReceiptKey(this->config.adReceipt.publicKey)) receiptKey = *key;
}

void RewardService::Security(std::string_view reason, const Caller& caller, int64_t userId) {
    const std::string user = std::to_string(userId);
    log.Security(reason, {{"user", user}, {"address", caller.address}, {"path", caller.path}});
}

// Storage failures are logged here and shown to the player as a plain "try later".
Envelope RewardService::ServerError(const std::string& problem) {
    log.Note("storage error: " + problem);
    return Refusal(kServerError, "服务器繁忙，请稍后再试", 500);
}

int64_t RewardService::Today(int64_t nowMs) const {
    // Day number at the configured UTC offset, rounded down. With an offset of 480 minutes, 57600
    // s UTC plus 28800 gives 86400, the start of day 1. Below zero plain division would round up:
    // -1 must give day -1, not 0.
    const int64_t local = nowMs / 1000 + config.ecpm.dayStartUtcOffsetMinutes * 60;
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

RewardService::Authorization RewardService::Untokened(const Caller& caller, int64_t userId) {
    // A header that is present but yields no bearer token is refused even with the switch on.
    // Access granted here counts as trusted, so SavePayee and Withdraw accept it as well.
    if (config.acceptUntokenedRequests && caller.authorization.empty()) return {Access{.trusted = true}};
    Security("no-token", caller, userId);
    return {Refusal(kUnauthorized, kSessionEnded)};
}

// Reads the session by position: 0 user_id, 1 created_ms, 2 trusted, so the queries of AsPlayer
// and Balance must start with these columns. The player sees one text for the three refusals, and
// the log tells them apart.
RewardService::Authorization RewardService::CheckSession(const SqlRow* session, const Caller& caller,
                                                         int64_t userId) {
    if (session == nullptr) {
        Security("unknown-token", caller, userId);
        return {Refusal(kUnauthorized, kSessionEnded)};
    }
    if (session->Int(0) != userId) {
        log.Security("cross-account", {{"user", std::to_string(session->Int(0))},
                                       {"claimed", std::to_string(userId)},
                                       {"address", caller.address},
                                       {"path", caller.path}});
        return {Refusal(kUnauthorized, kSessionEnded)};
    }
    // Age counts from the login, and use does not extend it. With a lifetime of 60 s, a session
    // created at 1000 ms works at 60999 and has ended at 61000.
    if (clock() - session->Int(1) >= config.sessionTtlSeconds * 1000) {
        Security("expired-session", caller, userId);
        return {Refusal(kUnauthorized, kSessionEnded)};
    }
    return {Access{.trusted = session->Int(2) != 0}};
}

Envelope RewardService::RefuseUntrusted(const Caller& caller, int64_t userId) {
    Security("unproven-installation", caller, userId);
    // kRefused rather than kUnauthorized, because the session itself is valid and still serves the
    // calls that need no trust.
    return Refusal(kRefused, kUntrustedDevice);
}

Envelope RewardService::Switches() const {
    return Accepted({{"sysAdvSwitch", config.sysAdvSwitch}, {"sysLogSwitch", config.sysLogSwitch}});
}

Envelope RewardService::Login(std::string_view body, const Caller& caller) {
    auto request = ParseLoginRequest(body);
    if (!request) return BadRequest(request.error());
    if (request->deviceId.empty()) return Refusal(kRefused, "设备标识不能为空");
    if (!ValidDeviceId(request->deviceId)) {
        Security("invalid-device-id", caller, 0);
        return Refusal(kRefused, "设备标识不合法");
    }
    auto token = NewSessionToken();
    if (!token) return ServerError(token.error());

    const int64_t now = clock();
    auto lease = pool.Acquire();
    Connection& db = *lease;
    Transaction transaction(db, true);
    if (!transaction.Started()) return ServerError(transaction.Started().error());
    const std::string accountColumns =
        "SELECT user_id, from_invite_code, alipay_account, alipay_name, created_ms, secret_hash,"
        " recovery_started_ms FROM accounts WHERE device_id = ?";
    auto rows = db.Query(accountColumns, {request->deviceId});
    if (!rows) return ServerError(rows.error());
    if (rows->empty()) {
        if (config.accountWindowSeconds > 0) {
            // Creations from one address count one after the other, also on several servers.
            if (auto locked = db.LockKey("accounts-from:" + std::string(caller.address)); !locked)
                return ServerError(locked.error());
            auto recent =
                db.Query("SELECT COUNT(*) FROM accounts WHERE created_address = ? AND created_ms > ?",
                         {std::string(caller.address), now - config.accountWindowSeconds * 1000});
            if (!recent) return ServerError(recent.error());
            // The count excludes the account about to be made: with a limit of 3, the fourth
            // creation in the window finds 3 and is refused.
            if (recent->front().Int(0) >= config.accountsPerAddress) {
                Security("account-creation-limit", caller, 0);
                return Refusal(kRefused, "注册过于频繁，请稍后再试");
            }
        }
        // Two first logins of one device can both find no row. The loser's insert then does
        // nothing, and the query after it reads the winner's account. The invite code is stored on
        // creation, and the update further down leaves it alone.
        auto inserted = db.Query(
            "INSERT INTO accounts (device_id, from_invite_code, created_ms, last_login_ms, created_address)"
            " VALUES (?, ?, ?, ?, ?) ON CONFLICT (device_id) DO NOTHING",
            {request->deviceId, request->fromInviteCode, now, now, std::string(caller.address)});
        if (!inserted) return ServerError(inserted.error());
        rows = db.Query(accountColumns, {request->deviceId});
        if (!rows || rows->empty()) return ServerError(rows ? "account vanished" : rows.error());
    }
    const SqlRow& account = rows->front();
    const int64_t userId = account.Int(0);

    // The installation secret: given to an account that has none (new, or older than the
    // secret), proven by the installation that holds it, and given anew to a login without
    // it only once the recovery wait has passed with no proof in between. Our game chooses
    // its secret before its first login and sends it along, so an answer lost on the way
    // loses nothing; for a login that brings none, one is issued in the answer.
    bool newSecret = false;
    std::optional<std::string> issued;
    // Starts as the stored hash, so an unproven login writes the old value back.
    std::string secretHash = account.Text(5);
    SqlValue recoveryStarted = nullptr;
    bool trusted = true;
    if (account.IsNull(5)) {
        newSecret = true;
    } else if (caller.installationSecret.empty() ||
               HashSessionToken(caller.installationSecret) != secretHash) {
        const bool waiting = !account.IsNull(6);
        // Example with a wait of 3600 s: an unproven login at 10:00 stores 10:00, one at 10:30
        // keeps that start, and one at 11:00 gets a new secret. A proven login at 10:45 would have
        // cleared the start, and the wait would begin again.
        if (waiting && now - account.Int(6) >= config.secretRecoverySeconds * 1000) {
            Security("installation-rekeyed", caller, userId);
            newSecret = true;
        } else {
            Security(caller.installationSecret.empty() ? "login-without-secret" : "wrong-installation-secret",
                     caller, userId);
            trusted = false;
            // Keeps the first start. Taking now each time would push the end of the wait back with
            // every try.
            recoveryStarted = waiting ? account.Int(6) : now;
        }
    }
    // A secret the client chose is adopted only when a new one is due and it is well formed; else
    // the server makes one. The database gets just the hash, so this answer is the one chance to
    // hand an issued secret over.
    if (newSecret && ValidChosenSecret(caller.installationSecret)) {
        secretHash = HashSessionToken(caller.installationSecret);
    } else if (newSecret) {
        auto secret = NewSessionToken();
        if (!secret) return ServerError(secret.error());
        issued = *secret;
        secretHash = HashSessionToken(*secret);
    }
    // A proven login ends every earlier session; an unproven one only the unproven ones, so
    // whoever knows a device id cannot sign its owner out.
    const char* endSessions = trusted ? "DELETE FROM sessions WHERE user_id = ?"
                                      : "DELETE FROM sessions WHERE user_id = ? AND trusted = 0";
    // The old sessions go before the new one comes in; in the other order the DELETE would take
    // the new row too.
    if (auto done = ExecuteAll(
            db,
            {
                {"UPDATE accounts SET last_login_ms = ?, secret_hash = ?, recovery_started_ms = ?"
                 " WHERE user_id = ?",
                 {now, secretHash, recoveryStarted, userId}},
                {endSessions, {userId}},
                {"INSERT INTO sessions (token_hash, user_id, created_ms, trusted) VALUES (?, ?, ?, ?)",
                 {HashSessionToken(*token), userId, now, int64_t{trusted}}},
            });
        !done) {
        return ServerError(done.error());
    }
    // Commit comes before the answer is built, so no token or secret is handed out that was not
    // stored.
    if (auto committed = transaction.Commit(); !committed) return ServerError(committed.error());

    json data = {
        {"userId", userId},
        {"deviceId", request->deviceId},
        {"fromInviteCode", account.Text(1)},
        {"alipayAccount", trusted ? account.Text(2) : MaskedAccount(account.Text(2))},
        {"alipayName", trusted ? account.Text(3) : MaskedName(account.Text(3))},
        {"createTime", UtcText(account.Int(4), kAnswerTime)},
        {"lastLoginTime", UtcText(now, kAnswerTime)},
        {"token", *token},
    };
    if (issued) data["installationSecret"] = *issued;
    Envelope answer = Accepted(std::move(data));
    answer.userId = userId;
    return answer;
}

// Session check, work and commit share one transaction. An answer other than kAccepted is not
// committed, so work may refuse after it has written: in ReportEcpm a receipt recorded by
// CheckReceipt is not used up if the daily cap then refuses. work must not commit itself.
Envelope RewardService::AsPlayer(int64_t userId, const Caller& caller, bool write,
                                 const std::function<Envelope(Connection&, Access)>& work) {
    auto lease = pool.Acquire();
    Connection& db = *lease;
    Transaction transaction(db, write);
    if (!transaction.Started()) return ServerError(transaction.Started().error());
    Envelope answer;
    const std::string_view token = BearerToken(caller.authorization);
    Authorization authorization;
    if (token.empty()) {
        authorization = Untokened(caller, userId);
    } else {
        auto rows = db.Query("SELECT user_id, created_ms, trusted FROM sessions WHERE token_hash = ?",
                             {HashSessionToken(token)});
        if (!rows) return ServerError(rows.error());
        authorization = CheckSession(rows->empty() ? nullptr : &rows->front(), caller, userId);
    }
    if (const Envelope* refused = authorization.Refused()) {
        answer = *refused;
    } else {
        answer = work(db, authorization.Granted());
        if (write && answer.code == kAccepted) {
            // A failed commit replaces the accepted answer, or the player would be told of a
            // credit that does not exist.
            if (auto committed = transaction.Commit(); !committed) answer = ServerError(committed.error());
        }
    }
    answer.userId = userId;
    return answer;
}

namespace {

// The one row of an account; an unknown user id (possible without a session) is refused.
engine::Result<std::optional<SqlRow>> AccountRow(Connection& db, const std::string& sql, int64_t userId) {
    // Three outcomes: a storage failure, an empty optional for no such account, or the row.
    // Callers test account first and *account second.
    auto rows = db.Query(sql, {userId});
    if (!rows) return engine::Fail(rows.error());
    if (rows->empty()) return std::optional<SqlRow>();
    return std::optional<SqlRow>(std::move(rows->front()));
}

Envelope NoAccount() {
    return Refusal(kRefused, "账号不存在");
}

}  // namespace

// The balance is read with one statement (session and account together), no transaction.
Envelope RewardService::Balance(std::string_view body, const Caller& caller) {
    auto request = ParseBalanceRequest(body);
    if (!request) return BadRequest(request.error());
    auto lease = pool.Acquire();
    const std::string_view token = BearerToken(caller.authorization);
    Authorization authorization;
    SqlRows rows;
    if (token.empty()) {
        authorization = Untokened(caller, request->userId);
        if (!authorization.Refused()) {
            // The literals 0 and 1 fill the places of created_ms and trusted, so that points to
            // alipay_name sit at 3 to 7 in both queries.
            auto found = lease->Query(
                "SELECT user_id, 0, 1, points, money, total_money, alipay_account, alipay_name FROM accounts"
                " WHERE user_id = ?",
                {request->userId});
            if (!found) return ServerError(found.error());
            rows = std::move(*found);
        }
    } else {
        auto found = lease->Query(
            "SELECT s.user_id, s.created_ms, s.trusted, a.points, a.money, a.total_money, a.alipay_account,"
            " a.alipay_name FROM sessions s JOIN accounts a ON a.user_id = s.user_id WHERE s.token_hash = ?",
            {HashSessionToken(token)});
        if (!found) return ServerError(found.error());
        rows = std::move(*found);
        authorization = CheckSession(rows.empty() ? nullptr : &rows.front(), caller, request->userId);
    }
    Envelope answer;
    if (const Envelope* refused = authorization.Refused()) {
        answer = *refused;
    } else if (rows.empty()) {
        // Reached without a token only: with one, an empty result has already become a refusal in
        // CheckSession.
        answer = NoAccount();
    } else {
        const SqlRow& account = rows.front();
        const bool trusted = authorization.Granted().trusted;
        answer = Accepted({
            {"userId", request->userId},
            {"currentPoint", Points(account.Int(3))},
            {"money", Yuan(account.Int(4))},
            {"totalMoney", HundredthsText(account.Int(5))},
            {"alipayAccount", trusted ? account.Text(6) : MaskedAccount(account.Text(6))},
            {"alipayName", trusted ? account.Text(7) : MaskedName(account.Text(7))},
        });
    }
    answer.userId = request->userId;
    return answer;
}

// Gives nullopt when the receipt may be credited. The insert stands last, so a receipt that fails
// a check is not marked as used. db must be in the transaction that credits the points, or a
// receipt could be spent without a credit.
std::optional<Envelope> RewardService::CheckReceipt(Connection& db, const EcpmRequest& request,
                                                    const Caller& caller, int64_t nowMs) {
    if (request.adReceipt.empty()) return Refusal(kRefused, "缺少广告凭证，本次不计彩钻");
    if (!receiptKey) return ServerError("requireAdReceipt is on but adReceiptPublicKey is not a key");
    auto receipt = VerifyAdReceipt(request.adReceipt, *receiptKey);
    const auto refuse = [&](const char* reason, const char* message) {
        Security(reason, caller, request.userId);
        return Refusal(kRefused, message);
    };
    if (!receipt) return refuse("bad-ad-receipt", "广告凭证无效，本次不计彩钻");
    if (receipt->userId != request.userId)
        return refuse("ad-receipt-of-another-user", "广告凭证与账号不符，本次不计彩钻");
    if (receipt->appId != request.appId || receipt->ecpm != request.ecpm)
        return refuse("ad-receipt-mismatch", "广告凭证与上报不符，本次不计彩钻");
    // Measured in both directions: with a limit of 300 s, a receipt dated 301 s ahead is refused
    // like one 301 s old.
    if (std::llabs(nowMs / 1000 - receipt->time) > config.adReceipt.maxAgeSeconds)
        return refuse("stale-ad-receipt", "广告凭证已过期，本次不计彩钻");
    // RETURNING gives a row only if this insert stored the id. A used id conflicts, yields no row
    // and is refused, also when two requests bring the same receipt at once.
    auto stored = db.Query(
        "INSERT INTO ad_receipts (receipt_id, user_id, created_ms) VALUES (?, ?, ?)"
        " ON CONFLICT (receipt_id) DO NOTHING RETURNING receipt_id",
        {receipt->receiptId, request.userId, nowMs});
    if (!stored) return ServerError(stored.error());
    if (stored->empty()) return refuse("replayed-ad-receipt", "广告凭证已使用，本次不计彩钻");
    return std::nullopt;
}

Envelope RewardService::ReportEcpm(std::string_view body, const Caller& caller) {
    auto request = ParseEcpmRequest(body);
    if (!request) return BadRequest(request.error());
    const EcpmRules& rules = config.ecpm;
    const int64_t now = clock();
    return AsPlayer(request->userId, caller, true, [&](Connection& db, Access) {
        const bool knownApp =
            std::find(rules.appIds.begin(), rules.appIds.end(), request->appId) != rules.appIds.end();
        if (!knownApp || request->transId != kReportTransId) {
            Security(knownApp ? "unknown-trans-id" : "unknown-app-id", caller, request->userId);
            return Refusal(kRefused, "广告数据异常，本次不计彩钻");
        }
        if (request->ecpm < rules.minEcpm || request->ecpm > rules.maxEcpm) {
            Security("ecpm-out-of-range", caller, request->userId);
            return Refusal(kRefused, "广告收益数据异常，本次不计彩钻");
        }
        if (config.adReceipt.required) {
            if (auto refused = CheckReceipt(db, *request, caller, now)) return *refused;
        }
        // On PostgreSQL ForUpdate locks the row until the transaction ends. The UPDATE below
        // writes absolute totals, so without the lock two reports could read the same points and
        // one credit would be lost.
        auto account = AccountRow(db,
                                  "SELECT points, credit_day, credit_day_points, last_credit_ms FROM accounts"
                                  " WHERE user_id = ?" +
                                      std::string(db.ForUpdate()),
                                  request->userId);
        if (!account) return ServerError(account.error());
        if (!*account) return NoAccount();
        const SqlRow& row = **account;
        // NULL means no credit yet. A refusal leaves last_credit_ms as it was, so the interval
        // runs from the last credited report.
        if (!row.IsNull(3) && now - row.Int(3) < rules.minIntervalSeconds * 1000) {
            return Refusal(kRefused, "操作过于频繁，请稍后再试");
        }
        const int64_t today = Today(now);
        // credit_day_points counts for credit_day alone; on another day it reads as 0, so nothing
        // has to reset it at midnight.
        const int64_t earnedToday = row.Int(1) == today ? row.Int(2) : 0;
        const int64_t leftToday = rules.dailyPointCap * kHundredthsPerPoint - earnedToday;
        if (leftToday <= 0) return Refusal(kRefused, "今日彩钻已达上限，请明天再来");
        const auto earned = static_cast<int64_t>(
            std::llround(static_cast<double>(request->ecpm) * rules.pointsPerEcpm * kHundredthsPerPoint));
        // Say ecpm 250 at 0.1 points each: 25 points, 2500 hundredths. With 90 of 100 daily points
        // earned, 1000 are left, and a limit of 20 per report allows 2000; the credit is the
        // smallest, 1000, or 10 points.
        const int64_t credit = std::min({earned, leftToday, rules.maxPointsPerReport * kHundredthsPerPoint});
        const int64_t total = row.Int(0) + credit;
        const std::string detail =
            json{{"appId", request->appId}, {"transId", request->transId}, {"ecpm", request->ecpm}}.dump();
        auto done = ExecuteAll(
            db,
            {
                {"UPDATE accounts SET points = ?, credit_day = ?, credit_day_points = ?, last_credit_ms = ?"
                 " WHERE user_id = ?",
                 {total, today, earnedToday + credit, now, request->userId}},
                {"INSERT INTO ledger (user_id, kind, points_delta, money_delta, detail, created_ms)"
                 " VALUES (?, 'ecpm', ?, 0, ?, ?)",
                 {request->userId, credit, detail, now}},
            });
        if (!done) return ServerError(done.error());
        return Accepted(
            {{"userId", request->userId}, {"selfPoint", Points(credit)}, {"totalPoint", Points(total)}});
    });
}

Envelope RewardService::Exchange(std::string_view body, const Caller& caller) {
    auto request = ParseExchangeRequest(body);
    if (!request) return BadRequest(request.error());
    const int64_t now = clock();
    return AsPlayer(request->userId, caller, true, [&](Connection& db, Access) {
        // Only amounts that turn into whole cents are exchanged, so no value is lost on the way.
        const int64_t scaled = request->point * kCentsPerYuan;
        // With 1000 points per yuan, 30 points scale to 3000 and give 3 cents, while 15 scale to
        // 1500, leave 500 and are refused. point fits in 32 bits, so the products stay within
        // int64_t.
        if (request->point <= 0 || scaled % config.pointsPerYuan != 0)
            return Refusal(kRefused, "兑换数量不合法");
        const int64_t pointsTaken = request->point * kHundredthsPerPoint;
        const int64_t cents = scaled / config.pointsPerYuan;
        auto account =
            AccountRow(db, "SELECT points FROM accounts WHERE user_id = ?" + std::string(db.ForUpdate()),
                       request->userId);
        if (!account) return ServerError(account.error());
        if (!*account) return NoAccount();
        if ((*account)->Int(0) < pointsTaken) return Refusal(kRefused, "彩钻不足");
        // total_money grows with money here, but Withdraw lowers money alone, so it keeps what has
        // been exchanged.
        auto done = ExecuteAll(
            db,
            {
                {"UPDATE accounts SET points = points - ?, money = money + ?, total_money = total_money + ?"
                 " WHERE user_id = ?",
                 {pointsTaken, cents, cents, request->userId}},
                {"INSERT INTO ledger (user_id, kind, points_delta, money_delta, detail, created_ms)"
                 " VALUES (?, 'exchange', ?, ?, ?, ?)",
                 {request->userId, -pointsTaken, cents, json{{"point", request->point}}.dump(), now}},
            });
        if (!done) return ServerError(done.error());
        return Accepted();
    });
}

Envelope RewardService::SavePayee(std::string_view body, const Caller& caller) {
    auto request = ParseSavePayeeRequest(body);
    if (!request) return BadRequest(request.error());
    return AsPlayer(request->userId, caller, true, [&](Connection& db, Access access) {
        if (!access.trusted) return RefuseUntrusted(caller, request->userId);
        if (auto valid = CheckPayee(request->alipayAccount, request->alipayName); !valid) {
            return Refusal(kRefused, valid.error());
        }
        // RETURNING tells a missing account from a saved one: if no row comes back, nothing was
        // updated.
        auto done = db.Query(
            "UPDATE accounts SET alipay_account = ?, alipay_name = ? WHERE user_id = ?"
            " RETURNING user_id",
            {request->alipayAccount, request->alipayName, request->userId});
        if (!done) return ServerError(done.error());
        if (done->empty()) return NoAccount();
        return Accepted(1);
    });
}

Envelope RewardService::Withdraw(std::string_view body, const Caller& caller) {
    auto request = ParseWithdrawRequest(body);
    if (!request) return BadRequest(request.error());
    const int64_t now = clock();
    return AsPlayer(request->userId, caller, true, [&](Connection& db, Access access) {
        if (!access.trusted) return RefuseUntrusted(caller, request->userId);
        auto account =
            AccountRow(db,
                       "SELECT money, alipay_account, alipay_name FROM accounts WHERE user_id = ?" +
                           std::string(db.ForUpdate()),
                       request->userId);
        if (!account) return ServerError(account.error());
        if (!*account) return NoAccount();
        const SqlRow& row = **account;
        const int64_t balance = row.Int(0);
        if (balance <= 0) return Refusal(kRefused, "余额不足");
        if (row.Text(1).empty() || row.Text(2).empty()) return Refusal(kRefused, "请先填写收款账号");
        // The game always withdraws the whole balance; another amount means its view is stale.
        if (!IsWholeBalance(request->money, balance)) {
            return Refusal(kRefused, "提现金额与余额不符，请刷新后重试");
        }
        // The order takes the balance read under the lock, not the float from the request, which
        // serves for comparison alone. It keeps its own copy of the payee, so a later SavePayee
        // does not change it.
        auto order = db.Query(
            "INSERT INTO withdrawals (user_id, money, alipay_account, alipay_name, state, created_ms)"
            " VALUES (?, ?, ?, ?, 'pending', ?) RETURNING order_id",
            {request->userId, balance, row.Text(1), row.Text(2), now});
        if (!order || order->empty()) return ServerError(order ? "no order id" : order.error());
        // Takes off exactly the balance read, leaving 0. The ledger detail needs the order id,
        // hence the order is inserted first; AsPlayer commits the three changes together.
        auto done = ExecuteAll(
            db, {
                    {"UPDATE accounts SET money = money - ? WHERE user_id = ?", {balance, request->userId}},
                    {"INSERT INTO ledger (user_id, kind, points_delta, money_delta, detail, created_ms)"
                     " VALUES (?, 'withdrawal', 0, ?, ?, ?)",
                     {request->userId, -balance, json{{"orderId", order->front().Int(0)}}.dump(), now}},
                });
        if (!done) return ServerError(done.error());
        return Accepted();
    });
}

}  // namespace pemmora::server
