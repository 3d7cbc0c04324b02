/*
 * Answers each operation with an envelope, whatever goes wrong. The player operations parse the
 * body and pass a lambda to AsPlayer, which leases a connection, opens a transaction, checks the
 * session and commits an accepted write. Login handles its own transaction because no session
 * exists yet, and Switches only reads the configuration. Amounts are kept as integer cents and
 * hundredths of a point and converted for the answer. Operations that move points or money read
 * the account row with the ForUpdate suffix, check it, then write account and ledger in that same
 * transaction.
 */
#include "server/reward_service.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "server/payee_rules.h"
#include "server/requests.h"
#include "server/session_token.h"

namespace pemmora::server {
namespace {

using nlohmann::json;

// Scale of the stored money columns: 1234 is 12.34 yuan.
constexpr int64_t kCentsPerYuan = 100;
// Scale of the stored points columns: 1234 is 12.34 points.
constexpr int64_t kHundredthsPerPoint = 100;

// Sets the HTTP status to 400 too, unlike refusals by an economy rule, which keep the default 200.
Envelope BadRequest(const std::string& problem) {
    return Refusal(kBadRequest, problem, 400);
}

// Storage failures are logged here and shown to the player as a plain "try later".
Envelope ServerError(const std::string& problem) {
    std::cerr << "pemmora-server: storage error: " << problem << '\n';
    return Refusal(kServerError, "服务器繁忙，请稍后再试", 500);
}

// Without an argument the data stays null and Body leaves the member out.
Envelope Accepted(json data = nullptr) {
    Envelope answer;
    answer.data = std::move(data);
    return answer;
}

// The one row of an account (which exists: its session was checked).
engine::Result<SqlRow> AccountRow(Connection& db, const std::string& sql, int64_t userId) {
    auto rows = db.Query(sql, {userId});
    if (!rows) return engine::Fail(rows.error());
    if (rows->empty()) return engine::Fail("account " + std::to_string(userId) + " is missing");
    return std::move(rows->front());
}

double Points(int64_t hundredths) {
    return static_cast<double>(hundredths) / kHundredthsPerPoint;
}
double Yuan(int64_t cents) {
    return static_cast<double>(cents) / kCentsPerYuan;
}

std::string YuanText(int64_t cents) {
    char text[32];
    // The two-digit padding keeps 1205 cents as "12.05"; without it the text would be "12.5".
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

// Gives UTC, with the milliseconds cut off; the configured day offset plays no part here. gmtime_r
// fills a local struct, so concurrent requests do not share a buffer as they would with gmtime.
std::string DateTimeText(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

std::string Envelope::Body() const {
    json body = {{"msg", msg}, {"code", code}};
    if (!data.is_null()) body["data"] = data;
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw
    // while the answer is being written.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

Envelope Refusal(int code, std::string msg, int httpStatus) {
    Envelope answer;
    answer.code = code;
    answer.msg = std::move(msg);
    answer.httpStatus = httpStatus;
    return answer;
}

// The pool is held by reference and must outlive the service; the configuration and the clock are
// the service's own.
RewardService::RewardService(ConnectionPool& pool, ServerConfig config, Clock clock)
    : pool(pool), config(std::move(config)), clock(std::move(clock)) {}

// Numbers the days since 1970 with midnight moved by the configured offset. With an offset of 480
// minutes, 57600000 ms gives 57600 + 28800 = 86400 and so day 1, while one second earlier is still
// day 0. The negative branch rounds down: -1 second is day -1, where plain division would say 0.
int64_t RewardService::Today(int64_t nowMs) const {
    const int64_t local = nowMs / 1000 + config.ecpm.dayStartUtcOffsetMinutes * 60;
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

std::optional<Envelope> RewardService::Authorize(Connection& connection, std::string_view authorization,
                                                 int64_t userId) {
    const std::string_view token = BearerToken(authorization);
    if (token.empty()) return Refusal(kUnauthorized, "登录已失效，请重新登录");
    // Sessions are stored under the hash of their token, so the presented token is hashed the same
    // way before the lookup.
    auto rows = connection.Query("SELECT user_id, created_ms FROM sessions WHERE token_hash = ?",
                                 {HashSessionToken(token)});
    if (!rows) return ServerError(rows.error());
    // The emptiness test guards the reads of the first row. The session must belong to `userId`
    // and be younger than the limit, counted from its creation; at exactly the limit it has
    // expired. Unknown, foreign and expired tokens get the same answer.
    const bool live = !rows->empty() && rows->front().Int(0) == userId &&
                      clock() - rows->front().Int(1) < config.sessionTtlSeconds * 1000;
    if (!live) return Refusal(kUnauthorized, "登录已失效，请重新登录");
    return std::nullopt;
}

Envelope RewardService::Switches() const {
    return Accepted({{"sysAdvSwitch", config.sysAdvSwitch}, {"sysLogSwitch", config.sysLogSwitch}});
}

// Signs in by device id, creating the account on first use. The insert, the read back and the
// session change share one transaction, so a failure on the way commits neither a new account nor
// the loss of the old session.
Envelope RewardService::Login(std::string_view body) {
    auto request = ParseLoginRequest(body);
    if (!request) return BadRequest(request.error());
    if (request->deviceId.empty()) return Refusal(kRefused, "设备标识不能为空");
    // Made before a connection is leased, so a failure here costs no database work.
    auto token = NewSessionToken();
    if (!token) return ServerError(token.error());

    const int64_t now = clock();
    auto lease = pool.Acquire();
    Transaction transaction(*lease, true);
    if (!transaction.Started()) return ServerError(transaction.Started().error());
    // With DO NOTHING a known device keeps its row, and two simultaneous first logins end up with
    // one account. The SELECT that follows finds the row in either case. The stored invite code is
    // not overwritten, so the answer reports that one and not the code just sent.
    auto inserted = lease->Query(
        "INSERT INTO accounts (device_id, from_invite_code, created_ms, last_login_ms) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (device_id) DO NOTHING",
        {request->deviceId, request->fromInviteCode, now, now});
    if (!inserted) return ServerError(inserted.error());
    auto rows = lease->Query(
        "SELECT user_id, from_invite_code, alipay_account, alipay_name, created_ms FROM accounts"
        " WHERE device_id = ?",
        {request->deviceId});
    if (!rows || rows->empty()) return ServerError(rows ? "account vanished" : rows.error());
    const SqlRow& account = rows->front();
    const int64_t userId = account.Int(0);
    // One live session per account: a new login ends the previous one.
    if (auto done = ExecuteAll(*lease,
                               {
                                   {"UPDATE accounts SET last_login_ms = ? WHERE user_id = ?", {now, userId}},
                                   {"DELETE FROM sessions WHERE user_id = ?", {userId}},
                                   {"INSERT INTO sessions (token_hash, user_id, created_ms) VALUES (?, ?, ?)",
                                    {HashSessionToken(*token), userId, now}},
                               });
        !done) {
        return ServerError(done.error());
    }
    // Committed before the answer is built, so the player does not receive a token whose session
    // was not stored.
    if (auto committed = transaction.Commit(); !committed) return ServerError(committed.error());

    // The token itself goes out only here; the table holds its hash. `lastLoginTime` uses `now`
    // because the row was read before last_login_ms was updated.
    Envelope answer = Accepted({
        {"userId", userId},
        {"deviceId", request->deviceId},
        {"fromInviteCode", account.Text(1)},
        {"alipayAccount", account.Text(2)},
        {"alipayName", account.Text(3)},
        {"createTime", DateTimeText(account.Int(4))},
        {"lastLoginTime", DateTimeText(now)},
        {"token", *token},
    });
    answer.userId = userId;
    return answer;
}

// The session check runs on the same connection and in the same transaction as the work. `work`
// must use the connection it is given and must not commit. A read-only call ends without a commit.
Envelope RewardService::AsPlayer(int64_t userId, std::string_view authorization, bool write,
                                 const std::function<Envelope(Connection&)>& work) {
    auto lease = pool.Acquire();
    Transaction transaction(*lease, write);
    if (!transaction.Started()) return ServerError(transaction.Started().error());
    Envelope answer;
    if (auto refused = Authorize(*lease, authorization, userId)) {
        answer = *refused;
    } else {
        answer = work(*lease);
        if (write && answer.code == kAccepted) {
            // If the commit fails, the accepted answer is replaced, so success is not reported for
            // changes that were not kept.
            if (auto committed = transaction.Commit(); !committed) answer = ServerError(committed.error());
        }
    }
    // Set for refusals as well, where it is the id the request claimed and not a confirmed one.
    answer.userId = userId;
    return answer;
}

Envelope RewardService::Balance(std::string_view body, std::string_view authorization) {
    auto request = ParseBalanceRequest(body);
    if (!request) return BadRequest(request.error());
    return AsPlayer(request->userId, authorization, false, [&](Connection& db) {
        auto account = AccountRow(
            db,
            "SELECT points, money, total_money, alipay_account, alipay_name FROM accounts WHERE user_id = ?",
            request->userId);
        if (!account) return ServerError(account.error());
        // `money` goes out as a number but `totalMoney` as text with two decimals: 1205 cents
        // appear as 12.05 and "12.05".
        return Accepted({
            {"userId", request->userId},
            {"currentPoint", Points(account->Int(0))},
            {"money", Yuan(account->Int(1))},
            {"totalMoney", YuanText(account->Int(2))},
            {"alipayAccount", account->Text(3)},
            {"alipayName", account->Text(4)},
        });
    });
}

// Credits points for a reported ecpm. The checks run from cheap to costly: the value range, then
// the interval since the last credit, then what is left of the daily cap.
Envelope RewardService::ReportEcpm(std::string_view body, std::string_view authorization) {
    auto request = ParseEcpmRequest(body);
    if (!request) return BadRequest(request.error());
    const EcpmRules& rules = config.ecpm;
    // Read once, so that the interval test, the day number and the stored timestamps all agree.
    const int64_t now = clock();
    return AsPlayer(request->userId, authorization, true, [&](Connection& db) {
        if (request->ecpm < rules.minEcpm || request->ecpm > rules.maxEcpm) {
            return Refusal(kRefused, "广告收益数据异常，本次不计彩钻");
        }
        // On a database with row locks, a second report for the same account waits here until the
        // first has ended. Otherwise both could read the same daily count and together exceed the
        // cap.
        auto account = AccountRow(db,
                                  "SELECT points, credit_day, credit_day_points, last_credit_ms FROM accounts"
                                  " WHERE user_id = ?" +
                                      std::string(db.ForUpdate()),
                                  request->userId);
        if (!account) return ServerError(account.error());
        // A null last_credit_ms means no credit yet, so there is no interval to keep. An elapsed
        // time exactly equal to the minimum passes.
        if (!account->IsNull(3) && now - account->Int(3) < rules.minIntervalSeconds * 1000) {
            return Refusal(kRefused, "操作过于频繁，请稍后再试");
        }
        const int64_t today = Today(now);
        // A count stored for another day is taken as zero, so the daily cap resets without any
        // scheduled job.
        const int64_t earnedToday = account->Int(1) == today ? account->Int(2) : 0;
        const int64_t leftToday = rules.dailyPointCap * kHundredthsPerPoint - earnedToday;
        if (leftToday <= 0) return Refusal(kRefused, "今日彩钻已达上限，请明天再来");
        // Rounded to the nearest hundredth of a point. An ecpm of 123 at 0.5 points each gives
        // 6150, which is 61.5 points.
        const auto earned = static_cast<int64_t>(
            std::llround(static_cast<double>(request->ecpm) * rules.pointsPerEcpm * kHundredthsPerPoint));
        // The last credit of a day is cut, not refused: with a cap of 500 points and 49950
        // hundredths earned, 50 are left, so 120 earned brings only 50.
        const int64_t credit = std::min(earned, leftToday);
        const int64_t total = account->Int(0) + credit;
        const std::string detail =
            json{{"appId", request->appId}, {"transId", request->transId}, {"ecpm", request->ecpm}}.dump();
        // The ledger records the credit after the cut, so its entry matches what was added to the
        // account.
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

Envelope RewardService::Exchange(std::string_view body, std::string_view authorization) {
    auto request = ParseExchangeRequest(body);
    if (!request) return BadRequest(request.error());
    const int64_t now = clock();
    return AsPlayer(request->userId, authorization, true, [&](Connection& db) {
        // Only amounts that turn into whole cents are exchanged, so no value is lost on the way.
        const int64_t scaled = request->point * kCentsPerYuan;
        if (request->point <= 0 || scaled % config.pointsPerYuan != 0)
            return Refusal(kRefused, "兑换数量不合法");
        const int64_t pointsTaken = request->point * kHundredthsPerPoint;
        const int64_t cents = scaled / config.pointsPerYuan;
        auto account =
            AccountRow(db, "SELECT points FROM accounts WHERE user_id = ?" + std::string(db.ForUpdate()),
                       request->userId);
        if (!account) return ServerError(account.error());
        // Compared in hundredths and on the locked row, so the balance cannot fall between this
        // test and the subtraction below.
        if (account->Int(0) < pointsTaken) return Refusal(kRefused, "彩钻不足");
        // `money` and `total_money` rise together here, but a withdrawal lowers only `money`,
        // which leaves `total_money` as the sum of all exchanges.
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

Envelope RewardService::SavePayee(std::string_view body, std::string_view authorization) {
    auto request = ParseSavePayeeRequest(body);
    if (!request) return BadRequest(request.error());
    return AsPlayer(request->userId, authorization, true, [&](Connection& db) {
        // Runs inside the work, so a caller without a valid session gets the session refusal and
        // not a payee message. Members sent as null arrive as "" and are refused here.
        if (auto valid = CheckPayee(request->alipayAccount, request->alipayName); !valid) {
            return Refusal(kRefused, valid.error());
        }
        // Needs no locking read first, because the new values do not depend on the old ones.
        auto done = db.Query("UPDATE accounts SET alipay_account = ?, alipay_name = ? WHERE user_id = ?",
                             {request->alipayAccount, request->alipayName, request->userId});
        if (!done) return ServerError(done.error());
        // Puts the number 1 into "data", unlike Exchange and Withdraw, which answer without that
        // member.
        return Accepted(1);
    });
}

// Records a withdrawal of the whole balance as a pending order and empties the account; no payment
// is made here.
Envelope RewardService::Withdraw(std::string_view body, std::string_view authorization) {
    auto request = ParseWithdrawRequest(body);
    if (!request) return BadRequest(request.error());
    const int64_t now = clock();
    return AsPlayer(request->userId, authorization, true, [&](Connection& db) {
        auto account =
            AccountRow(db,
                       "SELECT money, alipay_account, alipay_name FROM accounts WHERE user_id = ?" +
                           std::string(db.ForUpdate()),
                       request->userId);
        if (!account) return ServerError(account.error());
        const int64_t balance = account->Int(0);
        if (balance <= 0) return Refusal(kRefused, "余额不足");
        if (account->Text(1).empty() || account->Text(2).empty())
            return Refusal(kRefused, "请先填写收款账号");
        // The game always withdraws the whole balance; another amount means its view is stale.
        if (std::llround(request->money * kCentsPerYuan) != balance) {
            return Refusal(kRefused, "提现金额与余额不符，请刷新后重试");
        }
        // The payee is copied into the order, so a later SavePayee does not redirect one that is
        // already pending. RETURNING supplies the order id for the ledger entry, which is why this
        // insert comes first.
        auto order = db.Query(
            "INSERT INTO withdrawals (user_id, money, alipay_account, alipay_name, state, created_ms)"
            " VALUES (?, ?, ?, ?, 'pending', ?) RETURNING order_id",
            {request->userId, balance, account->Text(1), account->Text(2), now});
        if (!order || order->empty()) return ServerError(order ? "no order id" : order.error());
        // Subtracts exactly the locked balance, which leaves zero. If either statement fails, the
        // answer is not an accepted one, so AsPlayer does not commit the order inserted above.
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
