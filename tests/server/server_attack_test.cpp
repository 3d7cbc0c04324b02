// The server as a hostile player meets it: stolen device ids, modified clients, forged logs,
// slow and idle connections, several servers racing on one database.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "server/ad_receipt.h"
#include "tests/server/server_fixture.h"

namespace pemmora::server::testing {
namespace {

// Deriving from the fixture brings in its helpers and server but not its tests, which GoogleTest
// keeps with the suite they were declared for.
class ServerAttackTest : public ServerApiTest {
  protected:
    // The base body is a report the server accepts, worth 50 points. `update` replaces or adds the
    // keys in `extra`, so a case states only what differs.
    Answer Report(const Player& player, const json& extra) const {
        json body = {{"appId", "5001121"}, {"transId", 13}, {"ecpm", 100}, {"userId", player.userId}};
        body.update(extra);
        return Post(kEcpm, body.dump(), player.token);
    }
    // Gives the player `cents` of money through the ledger, as credits and an exchange would.
    void GiveMoney(const Player& player, int64_t cents) const {
        // Works on the database directly, beside the running server, and so is not bound by the
        // daily cap. The balance and its ledger row change in one transaction; without the row
        // ExpectLedgerMatches would fail later. A failed ASSERT leaves this helper only, not the
        // test that called it.
        auto pool = OpenDatabase(database, {.connections = 1});
        ASSERT_TRUE(pool.ok());
        auto db = (*pool)->Acquire();
        Transaction transaction(*db, true);
        ASSERT_TRUE(
            ExecuteAll(*db,
                       {{"UPDATE accounts SET money = money + ? WHERE user_id = ?", {cents, player.userId}},
                        {"INSERT INTO ledger (user_id, kind, points_delta, money_delta, detail, created_ms)"
                         " VALUES (?, 'exchange', 0, ?, '{}', 0)",
                         {player.userId, cents}}})
                .ok());
        ASSERT_TRUE(transaction.Commit().ok());
    }
};

// Separates knowing a device id from proving the installation. An unproven login may read the
// balance, but it can neither change the payee nor withdraw, and it must not disturb the owner's
// session.
TEST_P(ServerAttackTest, ADeviceIdAloneCannotTakeThePlayersMoney) {
    Player owner = NewPlayer();
    ASSERT_EQ(owner.secret.size(), 64u);
    ASSERT_EQ(SavePayee(owner, "13812345678", "张三").code(), 0);
    GiveMoney(owner, 500);

    // Whoever knows the device id gets a session that earns and reads, with the payee hidden.
    for (const std::string& secret : {std::string(), RandomHex(64)}) {
        // The first round sends no secret and the second a wrong one. Both reach the owner's
        // account, and they leave the two different log lines checked below.
        const Player thief = Login(owner.deviceId, secret);
        EXPECT_EQ(thief.userId, owner.userId);
        EXPECT_EQ(thief.secret, secret) << "no secret is handed to an unproven login";
        // The mask keeps the first three and last four digits of the account and the first
        // character of the name.
        EXPECT_EQ(Balance(thief)["alipayAccount"], "138****5678");
        EXPECT_EQ(Balance(thief)["alipayName"], "张*");
        EXPECT_EQ(SavePayee(thief, "13900000000", "李四").code(), 1);
        // 5.0 yuan is exactly the 500 cents given above and a payee is saved, so neither the
        // amount nor a missing payee can explain the refusal.
        EXPECT_EQ(Withdraw(thief, 5.0).code(), 1);
        EXPECT_EQ(Withdraw(thief, 5.0).msg(),
                  "为保护账户安全，请在常用设备上修改收款账号或提现，或等待安全期结束");
    }
    EXPECT_TRUE(Logged("security login-without-secret user=" + std::to_string(owner.userId)));
    EXPECT_TRUE(Logged("security wrong-installation-secret"));
    EXPECT_TRUE(Logged("security unproven-installation"));

    // The owner was not signed out and still withdraws to the payee it saved.
    EXPECT_EQ(Balance(owner)["alipayAccount"], "13812345678");
    // Unlike a proven login, the unproven ones left this token valid. The order must carry the
    // owner's name, not the one the thief tried to save.
    ASSERT_EQ(Withdraw(owner, 5.0).code(), 0);
    EXPECT_EQ(Select("SELECT alipay_name FROM withdrawals WHERE user_id = ?", {owner.userId})[0].Text(0),
              "张三");
    ExpectLedgerMatches(owner);
}

// The first login without the secret starts a wait of seven days. Further tries do not restart it,
// which is why day 7 succeeds although day 6 was tried too.
TEST_P(ServerAttackTest, ALostSecretIsRecoveredAfterTheWaitUnlessTheOwnerShowsUp) {
    const Player owner = NewPlayer();
    const auto reinstall = [&] { return Login(owner.deviceId); };
    EXPECT_TRUE(reinstall().secret.empty());
    now += 6 * kDayMs;
    EXPECT_TRUE(reinstall().secret.empty()) << "still within the wait";
    now += kDayMs;
    const Player recovered = reinstall();
    EXPECT_EQ(recovered.secret.size(), 64u) << "the wait is over: a new secret";
    EXPECT_EQ(SavePayee(recovered, "13812345678", "张三").code(), 0);
    // Issuing a new secret ends the sessions opened under the old one; otherwise two installations
    // could both act as the proven one.
    EXPECT_EQ(Post(kBalance, {{"userId", owner.userId}}, owner).code(), 401) << "the old installation is out";
    EXPECT_TRUE(Logged("security installation-rekeyed"));

    // A login with the secret during the wait cancels it.
    const Player other = NewPlayer();
    EXPECT_TRUE(Login(other.deviceId).secret.empty());
    now += 3 * kDayMs;
    (void)Relogin(other);
    // Eight days have passed since the first try without a secret, more than the wait. The login
    // on day 3 cancelled that wait, so this try begins a new one and gets nothing.
    now += 5 * kDayMs;
    const Player thief = Login(other.deviceId);
    EXPECT_TRUE(thief.secret.empty()) << "the wait started again at the thief's next try";
    EXPECT_EQ(SavePayee(thief, "13812345678", "李四").code(), 1);
}

// Our game chooses its secret before its first login: an answer lost on the way (a dropped
// connection, the game closed meanwhile) still leaves the installation able to prove itself.
TEST_P(ServerAttackTest, ASecretTheInstallationChoseSurvivesALostLoginAnswer) {
    const std::string deviceId = RandomHex(32), chosen = RandomHex(64);
    EXPECT_EQ(Login(deviceId, chosen).secret, chosen) << "nothing handed out: the game has it";
    // Stands for the retry after a lost answer: the token of the first login is not used, and the
    // secret alone makes the second login a proven one.
    EXPECT_EQ(SavePayee(Login(deviceId, chosen), "13812345678", "张三").code(), 0);

    // A choice never replaces the account's secret; after the wait it becomes the new one.
    const Player other = Login(deviceId, RandomHex(64));
    EXPECT_EQ(SavePayee(other, "13900000000", "李四").code(), 1);
    now += 7 * kDayMs;
    EXPECT_EQ(SavePayee(Login(deviceId, other.secret), "13900000000", "李四").code(), 0);
    // The account has one valid secret at a time. Once the second has taken over, the first counts
    // as wrong, although it created the account.
    EXPECT_EQ(SavePayee(Login(deviceId, chosen), "13812345678", "张三").code(), 1) << "rekeyed";

    // A choice too short to be safe is not taken: the login is handed a secret instead.
    const Player weak = Login(RandomHex(32), "short-secret");
    EXPECT_EQ(weak.secret.size(), 64u);
    // Logging in again with the secret that was handed out shows that the server kept that one and
    // not the short one it was offered.
    EXPECT_EQ(SavePayee(Login(weak.deviceId, weak.secret), "13812345678", "张三").code(), 0);
}

TEST_P(ServerAttackTest, AccountsOlderThanTheSecretReceiveItAtTheirNextLogin) {
    Player old = NewPlayer();
    // Select also runs statements that change rows. A NULL hash together with an untrusted session
    // reproduces an account made before secrets existed.
    Select("UPDATE accounts SET secret_hash = NULL WHERE user_id = ?", {old.userId});
    Select("UPDATE sessions SET trusted = 0 WHERE user_id = ?", {old.userId});
    EXPECT_EQ(SavePayee(old, "13812345678", "张三").code(), 1)
        << "a session from before the upgrade is unproven";
    // With no hash stored there is nothing to prove, so this login receives a secret at once,
    // without the seven-day wait, and its session may save a payee.
    const Player upgraded = Login(old.deviceId);
    ASSERT_EQ(upgraded.secret.size(), 64u);
    EXPECT_NE(upgraded.secret, old.secret);
    EXPECT_EQ(SavePayee(upgraded, "13812345678", "张三").code(), 0);
}

TEST_P(ServerAttackTest, UntokenedRequestsAreServedByUserIdOnlyWhenSwitchedOn) {
    Player player = NewPlayer();
    GiveMoney(player, 120);
    // Has the right user id and device but an empty token, like a client that sends none.
    const Player untokened{player.userId, "", player.deviceId, ""};
    EXPECT_EQ(Post(kBalance, {{"userId", player.userId}}, untokened).code(), 401);

    ServerConfig config = TestConfig();
    config.acceptUntokenedRequests = true;
    // The new server runs on the same database, so the player and the 120 cents from above are
    // still there.
    StartServer(config);
    EXPECT_DOUBLE_EQ(Balance(untokened)["money"].get<double>(), 1.2);
    // Credits points only, so the money stays at 1.2 and the withdrawal below still matches the
    // balance.
    EXPECT_EQ(Ecpm(untokened, 100).code(), 0);
    ASSERT_EQ(SavePayee(untokened, "13812345678", "张三").code(), 0);
    ASSERT_EQ(Withdraw(untokened, 1.2).code(), 0);
    EXPECT_EQ(Post(kBalance, {{"userId", 99999999}}, untokened).msg(), "账号不存在");
    // A token that is sent is still checked.
    const Player forged{player.userId, RandomHex(64), player.deviceId, ""};
    EXPECT_EQ(Post(kBalance, {{"userId", player.userId}}, forged).code(), 401);
    ExpectLedgerMatches(player);
}

TEST_P(ServerAttackTest, ReportsAreBoundedByAppTransactionAndPerReportCap) {
    ServerConfig config = TestConfig();
    config.ecpm.maxPointsPerReport = 30;
    // With no interval, the reports below can follow each other without moving the clock, and a
    // refusal cannot be due to frequency.
    config.ecpm.minIntervalSeconds = 0;
    StartServer(config);
    Player player = NewPlayer();
    const struct {
        json extra;
        int code;
    } cases[] = {
        {{{"appId", "9999999"}}, 1},
        {{{"appId", nullptr}}, 1},
        {{{"transId", 14}}, 1},
        {{{"ecpm", 1000}}, 0},  // 500 points asked, 30 credited
        {{{"appId", "1200000001"}, {"ecpm", 20}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Report(player, c.extra).code(), c.code) << c.extra;
    // The third refusal aside, two reports count: 1000 cut from 500 to 30 points, and an eCPM of
    // 20 from the second accepted app for 10 more.
    EXPECT_DOUBLE_EQ(Balance(player)["currentPoint"].get<double>(), 40);
    EXPECT_TRUE(Logged("security unknown-app-id"));
    EXPECT_TRUE(Logged("security unknown-trans-id"));
    ExpectLedgerMatches(player);
}

TEST_P(ServerAttackTest, AccountCreationIsLimitedPerAddressAndDeviceIdsMustBeSane) {
    ServerConfig config = TestConfig();
    config.accountsPerAddress = 3;
    config.accountWindowSeconds = 3600;
    config.trustedProxies = {"127.0.0.1"};  // so the test can speak for other addresses
    StartServer(config);
    const auto create = [&](const std::string& device, const std::string& address) {
        httplib::Headers headers{{"X-Real-IP", address}};
        return Post(kLogin, json{{"deviceId", device}, {"fromInviteCode", ""}}.dump(), "", headers);
    };
    // Addresses of this run only: a PostgreSQL database keeps the accounts of earlier runs.
    const std::string address = "fd00::" + RandomHex(4) + ":" + RandomHex(4);
    const std::string neighbour = address + "1";
    std::vector<std::string> devices;
    // The device ids are kept so that one of them can log in again once the limit is reached.
    // Limiting creations must not lock out accounts that already exist.
    for (int i = 0; i < 3; ++i) devices.push_back(RandomHex(32));
    for (const auto& device : devices) EXPECT_EQ(create(device, address).code(), 0);
    EXPECT_EQ(create(RandomHex(32), address).msg(), "注册过于频繁，请稍后再试");
    EXPECT_EQ(create(devices[0], address).code(), 0) << "existing accounts still log in";
    EXPECT_EQ(create(RandomHex(32), neighbour).code(), 0) << "another address";
    EXPECT_TRUE(Logged("security account-creation-limit user=0 address=" + address));
    // One second more than the window of 3600 seconds, so the three creations above no longer
    // count against the address.
    now += 3601'000;
    EXPECT_EQ(create(RandomHex(32), address).code(), 0) << "the window moved on";

    // Creations racing from one address, on two servers, get no further than the limit.
    auto second = Started(config);
    ASSERT_NE(second, nullptr);
    const std::string racer = address + "2";
    std::atomic<int> created = 0;
    std::vector<std::thread> racing;
    for (int i = 0; i < 24; ++i) {
        racing.emplace_back([&, i] {
            httplib::Headers headers{{"X-Real-IP", racer}};
            const json body = {{"deviceId", RandomHex(32)}, {"fromInviteCode", ""}};
            // Odd requests go to the second server and even ones to the fixture's own, which a
            // null pointer selects. The comparison adds 1 for a created account and 0 otherwise.
            created += Post(kLogin, body.dump(), "", headers, i % 2 ? second.get() : nullptr).code() == 0;
        });
    }
    for (auto& thread : racing) thread.join();
    EXPECT_EQ(created, 3);

    // A server listening on "::" sees the proxy 127.0.0.1 as ::ffff:127.0.0.1: still trusted.
    // (Where the machine has no IPv6 it cannot listen there, and there is nothing to check.)
    auto dualStack = Server::Start({.host = "::", .database = database, .config = config});
    if (dualStack.ok()) {
        const std::string behind = address + "3";
        httplib::Headers headers{{"X-Real-IP", behind}};
        const Answer login = Post(kLogin, json{{"deviceId", RandomHex(32)}, {"fromInviteCode", ""}}.dump(),
                                  "", headers, dualStack->get());
        ASSERT_EQ(login.code(), 0);
        // The stored address shows which one the server believed. Had the mapped form not been
        // recognised as the proxy, the header would be ignored and the account filed under the
        // proxy's address.
        EXPECT_EQ(Select("SELECT created_address FROM accounts WHERE user_id = ?",
                         {login.body["data"]["userId"].get<int64_t>()})[0]
                      .Text(0),
                  behind);
    }

    // Blanks only, an embedded NUL, too short, too long, a tab and non-ASCII text. The NUL entry
    // gives its length of 9 explicitly, since a string built from the bare literal would end after
    // "abc".
    const std::string bad[] = {"        ",      std::string("abc\0defgh", 9), "short", std::string(129, 'a'),
                               "tab\tinside12", "日本語のデバイスID"};
    for (const auto& device : bad) {
        Answer answer = create(device, address);
        EXPECT_EQ(answer.code(), 1) << device;
        EXPECT_EQ(answer.msg(), "设备标识不合法") << device;
    }
    // Three from the first window and one from the second. The repeated login added none, and the
    // neighbour, racing and dual-stack creations used other addresses.
    EXPECT_EQ(Select("SELECT COUNT(*) FROM accounts WHERE created_address = ?", {address})[0].Int(0), 4)
        << "only the accepted four";
}

TEST_P(ServerAttackTest, WithdrawalOfLargeBalancesWithinOneFloatStep) {
    Player player = NewPlayer();
    ASSERT_EQ(SavePayee(player, "13812345678", "张三").code(), 0);
    GiveMoney(player, 13107201);  // 131072.01 yuan: a float step is 1.56 cents there
    // 72.01 yuan away from the balance, far beyond what float rounding explains, so this must
    // still be refused.
    EXPECT_EQ(Withdraw(player, 131000).code(), 1);
    // As a 32-bit float the amount becomes 131072.015625, which rounds to 131072.02 and not to the
    // balance. The server has to accept a difference within one float step, while the order below
    // must record the exact 13107201 cents.
    const Answer paid = Withdraw(player, 131072.01);
    ASSERT_EQ(paid.code(), 0) << paid.body;
    EXPECT_EQ(Select("SELECT money FROM withdrawals WHERE user_id = ?", {player.userId})[0].Int(0), 13107201);
    ExpectLedgerMatches(player);
}

TEST_P(ServerAttackTest, TheLogCannotBeForgedAndTellsRefusalsApart) {
    Player me = NewPlayer();
    Player other = NewPlayer();
    // The name hides the character U+202E, which reverses how the text after it is displayed. The
    // same name without it is accepted next.
    ASSERT_EQ(SavePayee(me, "13812345678",
                        "王\xe2\x80\xae"
                        "五")
                  .code(),
              1)
        << "a bidirectional override";
    ASSERT_EQ(SavePayee(me, "13812345678", "王五").code(), 0);
    // Two refusals that look alike to the client, both 401, but are told apart in the log: a real
    // token used for another account, and a token nobody has.
    EXPECT_EQ(Post(kBalance, {{"userId", other.userId}}, me).code(), 401);
    EXPECT_EQ(Post(kBalance, {{"userId", me.userId}}, Player{me.userId, RandomHex(64)}).code(), 401);
    // A bare client sends the raw paths. %0A is an encoded line break followed by text shaped like
    // a log line, and \x1b begins a terminal control sequence; if either were logged as decoded,
    // it would act on the log's reader.
    httplib::Client client("127.0.0.1", server->Port());
    (void)client.Get("/api/x%0AGET%20/api/fake%20200%200.1ms%20user=1");
    (void)client.Post("/api/user/account/queryPointAndMoney\x1b[2J", "{}", "application/json");

    const std::vector<std::string> lines = Log();
    int crossAccount = 0;
    // A line break may stand only at the end, and each byte before it must be printable ASCII. The
    // cast matters where char is signed: bytes from 0x80 up would otherwise be negative.
    for (const std::string& line : lines) {
        ASSERT_EQ(line.back(), '\n');
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            ASSERT_GE(static_cast<unsigned char>(line[i]), 0x20) << line;
            ASSERT_LT(static_cast<unsigned char>(line[i]), 0x7F) << line;
        }
        for (const std::string& secret : {me.token, other.token, me.secret, std::string("王五")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Adds 1 for a matching line. The prefix names both the token's owner and the claimed
        // account, and the single mismatched request above must leave exactly one such line.
        crossAccount += line.starts_with("security cross-account user=" + std::to_string(me.userId) +
                                         " claimed=" + std::to_string(other.userId));
        EXPECT_FALSE(line.starts_with("GET /api/fake")) << line;
    }
    EXPECT_EQ(crossAccount, 1);
    EXPECT_TRUE(Logged("security unknown-token"));
}

// Two servers on one database, the players' requests split between them.
TEST_P(ServerAttackTest, TwoServersOnOneDatabaseRaceWithdrawalsAndExchangesExactlyOnce) {
    auto second = Started(TestConfig());
    ASSERT_NE(second, nullptr);
    std::vector<Player> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(NewPlayer());
        ASSERT_EQ(SavePayee(players.back(), "13812345678", "张三").code(), 0);
        Earn(players.back(), 800);  // 400 points
    }
    constexpr int kRequestsEach = 24;
    std::vector<std::thread> threads;
    std::atomic<int> withdrawn = 0, exchanged = 0;
    for (size_t p = 0; p < players.size(); ++p) {
        for (int i = 0; i < kRequestsEach; ++i) {
            // `p` and `i` are captured by value because the loops change them while the threads
            // run. The list of players is complete by now, so the references into it stay valid.
            threads.emplace_back([&, p, i] {
                const Server* to = i % 2 ? second.get() : server.get();
                const Player& player = players[p];
                const Answer exchange = Post(
                    kExchange, json{{"point", 100}, {"userId", player.userId}}.dump(), player.token, {}, to);
                exchanged += exchange.code() == 0;
                // Other threads may exchange or withdraw between this read and the withdrawal
                // below. The amount is then out of date and the withdrawal is refused, which is
                // expected here.
                const json balance =
                    Post(kBalance, json{{"userId", player.userId}}.dump(), player.token, {}, to).body["data"];
                // Without balance data there is no amount to send, so the thread stops; the totals
                // below do not depend on how many threads got this far.
                if (!balance.is_object()) return;
                const Answer withdrawal =
                    Post(kWithdraw,
                         json{{"userId", player.userId},
                              {"money", static_cast<float>(balance["money"].get<double>())}}
                             .dump(),
                         player.token, {}, to);
                withdrawn += withdrawal.code() == 0;
            });
        }
    }
    for (auto& thread : threads) thread.join();
    // Each exchange takes 100 of a player's 400 points, so 4 of the 24 tries succeed, 16 over the
    // four players.
    EXPECT_EQ(exchanged, 4 * static_cast<int>(players.size())) << "400 points make exactly four exchanges";
    int orders = 0;
    for (const Player& player : players) {
        ExpectLedgerMatches(player);
        EXPECT_DOUBLE_EQ(Balance(player)["currentPoint"].get<double>(), 0);
        const SqlRows paid = Select(
            "SELECT COALESCE(SUM(money), 0), COUNT(*) FROM withdrawals WHERE user_id = ?", {player.userId});
        const SqlRows withdrawnLedger = Select(
            "SELECT COALESCE(-SUM(money_delta), 0) FROM ledger WHERE user_id = ? AND kind = 'withdrawal'",
            {player.userId});
        EXPECT_EQ(paid[0].Int(0), withdrawnLedger[0].Int(0));
        // Four exchanges of 10 cents make 40. How they split into orders depends on the timing, so
        // the test adds what was paid to what is left. llround undoes the small error of turning
        // yuan back into cents.
        EXPECT_EQ(paid[0].Int(0) + std::llround(Balance(player)["money"].get<double>() * 100), 40)
            << "every cent exchanged is withdrawn once or still there";
        orders += static_cast<int>(paid[0].Int(1));
    }
    // Ties the answers to the database: each withdrawal reported as successful has one order, and
    // no order exists that was not reported.
    EXPECT_EQ(withdrawn, orders);
}

// --- Signed ad receipts -------------------------------------------------------------------

TEST_P(ServerAttackTest, OnlyValidFreshUnusedReceiptsOfThisPlayerAreCredited) {
    auto keys = NewAdReceiptKeyPair();
    auto otherKeys = NewAdReceiptKeyPair();
    ASSERT_TRUE(keys.ok() && otherKeys.ok());
    ServerConfig config = TestConfig();
    config.ecpm.minIntervalSeconds = 0;
    config.adReceipt = {.required = true, .publicKey = keys->publicKey, .maxAgeSeconds = 300};
    StartServer(config);
    Player player = NewPlayer();
    Player other = NewPlayer();
    // The clock is not moved in this test, so receipts signed for this second stay fresh and just
    // the one dated 301 seconds back exceeds the limit of 300.
    const int64_t nowSeconds = now / 1000;
    const auto receipt = [&](AdReceipt values, const std::string& key) {
        auto text = SignAdReceipt(values, key);
        EXPECT_TRUE(text.ok());
        return text ? *text : "";
    };
    // User, app and eCPM agree with the body that Report sends, so this receipt passes unless a
    // case changes something. The random value sets it apart from other receipts.
    const AdReceipt fair{player.userId, "5001121", 100, RandomHex(32), nowSeconds};
    const std::string valid = receipt(fair, keys->privateKey);
    std::string tampered = valid;
    // Flips one bit in a character before the dot, leaving the signature after it as it was.
    tampered[tampered.find('.') - 2] ^= 1;

    // The order matters. `valid` is first sent with an eCPM of 900 and refused, then credited, so
    // a refusal must not use the receipt up. The same text once more is the replay.
    const struct {
        const char* what;
        json extra;
        const char* msg;  // null: credited
    } cases[] = {
        {"no receipt", json::object(), "缺少广告凭证，本次不计彩钻"},
        {"not a receipt", {{"adReceipt", "hello"}}, "广告凭证无效，本次不计彩钻"},
        {"signed by another key",
         {{"adReceipt", receipt(fair, otherKeys->privateKey)}},
         "广告凭证无效，本次不计彩钻"},
        {"tampered payload", {{"adReceipt", tampered}}, "广告凭证无效，本次不计彩钻"},
        {"for another user",
         {{"adReceipt",
           receipt({other.userId, "5001121", 100, RandomHex(32), nowSeconds}, keys->privateKey)}},
         "广告凭证与账号不符，本次不计彩钻"},
        {"another eCPM", {{"adReceipt", valid}, {"ecpm", 900}}, "广告凭证与上报不符，本次不计彩钻"},
        {"stale",
         {{"adReceipt",
           receipt({player.userId, "5001121", 100, RandomHex(32), nowSeconds - 301}, keys->privateKey)}},
         "广告凭证已过期，本次不计彩钻"},
        {"valid", {{"adReceipt", valid}}, nullptr},
        {"replayed", {{"adReceipt", valid}}, "广告凭证已使用，本次不计彩钻"},
    };
    for (const auto& c : cases) {
        const Answer answer = Report(player, c.extra);
        if (c.msg == nullptr) {
            EXPECT_EQ(answer.code(), 0) << c.what << answer.body;
        } else {
            EXPECT_EQ(answer.msg(), c.msg) << c.what;
        }
    }
    // Nine reports, one credit: 50 points for the eCPM of 100.
    EXPECT_DOUBLE_EQ(Balance(player)["currentPoint"].get<double>(), 50);
    EXPECT_TRUE(Logged("security replayed-ad-receipt"));
    ExpectLedgerMatches(player);
}

// --- Connections ----------------------------------------------------------------------------

// The connection layer is the same on every storage: these run on SQLite only.
class ServerConnectionTest : public ServerAttackTest {};

// A TCP connection to the server from `source` (127.0.0.2 and up are loopback too).
int ConnectFrom(const std::string& source, int port) {
    // Binding to `source` before connecting fixes the address the server sees. The port stays 0,
    // so the system picks a free one. The caller owns the descriptor; on failure it is closed here
    // and -1 is returned.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{.sin_family = AF_INET};
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server closed the connection (reading gives end of file or an error) within `ms`.
bool ClosedWithin(int fd, int ms) {
    // A timeout means the connection is still open. A descriptor of -1 is ignored by poll and so
    // looks open too, which is why the tests check Connected before they count.
    pollfd ready{.fd = fd, .events = POLLIN};
    if (::poll(&ready, 1, ms) <= 0) return false;
    char byte;
    // An end of file gives 0 and a reset gives -1. If the server sent data instead, one byte of it
    // is consumed and the connection counts as open.
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// How long a wait for the server to act may last: a sound server acts at once (the waits
// return then), so only a broken one runs into it, and no busy machine does.
constexpr int kServerActsMs = 30000;

// 1,000 connections from ten addresses (127.0.0.2 to .11): half never send a byte, half send
// a header line every 100 ms and never finish. Closed when it goes.
class SlowCrowd {
  public:
    static constexpr int kSize = 1000;

    explicit SlowCrowd(int port) {
        for (int i = 0; i < kSize; ++i)
            fds.push_back(ConnectFrom("127.0.0." + std::to_string(2 + i / 100), port));
        dripper = std::thread([this] {
            // Odd positions send a request line and then drip headers; even ones stay silent.
            // MSG_NOSIGNAL turns a write to a connection the server has closed into an error,
            // where SIGPIPE would end the test program.
            for (size_t i = 1; i < fds.size(); i += 2)
                (void)::send(fds[i], "POST /api/x HTTP/1.1\r\n", 22, MSG_NOSIGNAL);
            while (dripping) {
                for (size_t i = 1; i < fds.size(); i += 2)
                    (void)::send(fds[i], "X-A: b\r\n", 8, MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~SlowCrowd() {
        // The thread must have stopped before the descriptors are closed. Their numbers could
        // otherwise be reused while it is still writing, and a joinable thread that is destroyed
        // ends the program.
        dripping = false;
        dripper.join();
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptors a second time.
    SlowCrowd(const SlowCrowd&) = delete;
    SlowCrowd& operator=(const SlowCrowd&) = delete;

    int Connected() const {
        return static_cast<int>(std::count_if(fds.begin(), fds.end(), [](int fd) { return fd >= 0; }));
    }
    // Those the server has not closed, looked at now.
    int StillOpen() const {
        return static_cast<int>(
            std::count_if(fds.begin(), fds.end(), [](int fd) { return !ClosedWithin(fd, 0); }));
    }
    // Those the server closes, each waited for up to `ms`.
    int EndedWithin(int ms) const {
        // Connections are waited for one after another, but the server closes them in the
        // meantime, so later ones are usually found closed at once.
        return static_cast<int>(
            std::count_if(fds.begin(), fds.end(), [ms](int fd) { return ClosedWithin(fd, ms); }));
    }

  private:
    std::vector<int> fds;
    std::atomic<bool> dripping = true;
    std::thread dripper;
};

// Served while they hang: the deadlines lie beyond the test, so every slow connection is
// still open when the player's last answer has come, however slowly the machine runs.
TEST_P(ServerConnectionTest, AThousandSlowConnectionsDoNotStopOtherPlayers) {
    ServerConfig config = TestConfig();
    // Exactly the number the crowd opens from one address, so the limit itself turns none of them
    // away.
    config.maxConnectionsPerAddress = 100;
    config.headerTimeoutMs = 600000;
    config.idleTimeoutMs = 600000;
    StartServer(config);
    const Player player = NewPlayer();
    SlowCrowd crowd(server->Port());
    ASSERT_EQ(crowd.Connected(), SlowCrowd::kSize);

    for (int i = 0; i < 40; ++i) {
        const Answer answer = Post(kBalance, {{"userId", player.userId}}, player);
        ASSERT_EQ(answer.status, 200) << answer.body;
        ASSERT_EQ(answer.code(), 0);
    }
    EXPECT_EQ(crowd.StillOpen(), SlowCrowd::kSize) << "answers do not wait for the slow connections to go";
}

TEST_P(ServerConnectionTest, AThousandSlowConnectionsEndAtTheirDeadlines) {
    ServerConfig config = TestConfig();
    config.maxConnectionsPerAddress = 100;
    // Must run from the start of the request and not from the last byte: half the crowd sends a
    // line every 100 ms and would otherwise stay connected for good. The idle limit below handles
    // the silent half.
    config.headerTimeoutMs = 1500;
    config.idleTimeoutMs = 1500;
    StartServer(config);
    SlowCrowd crowd(server->Port());
    ASSERT_EQ(crowd.Connected(), SlowCrowd::kSize);

    EXPECT_EQ(crowd.EndedWithin(kServerActsMs), SlowCrowd::kSize)
        << "the header and idle deadlines end every one";
    // Waits for the line, since the client can see the close before the log is written.
    EXPECT_TRUE(LoggedSoon("security slow-headers address=127.0.0.3"));
}

TEST_P(ServerConnectionTest, ConnectionLimitsPerAddressAndSlowBodiesAreRefused) {
    ServerConfig config = TestConfig();
    config.maxConnectionsPerAddress = 5;
    config.bodyTimeoutMs = 300;
    StartServer(config);
    std::vector<int> open;
    for (int i = 0; i < 5; ++i) open.push_back(ConnectFrom("127.0.0.20", server->Port()));
    // The connect itself can succeed because the system completes it before the server looks at
    // the address. The refusal then shows as a close.
    const int over = ConnectFrom("127.0.0.20", server->Port());
    EXPECT_TRUE(ClosedWithin(over, kServerActsMs)) << "the sixth connection of one address";
    const int elsewhere = ConnectFrom("127.0.0.21", server->Port());
    // A different address has its own allowance, so this connection stays open while the first
    // address is full.
    EXPECT_FALSE(ClosedWithin(elsewhere, 100));

    // Announces 40 bytes of body and sends one. The headers are complete, so it is the 300 ms body
    // deadline that has to end the wait for the other 39.
    const std::string head =
        "POST /api/user/account/queryPointAndMoney HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n\r\n{";
    ASSERT_EQ(::send(elsewhere, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    EXPECT_TRUE(ClosedWithin(elsewhere, kServerActsMs)) << "the body never came";
    for (int fd : open) ::close(fd);
    ::close(over);
    ::close(elsewhere);
    EXPECT_TRUE(LoggedSoon("security address-connection-limit address=127.0.0.20"));
    EXPECT_TRUE(LoggedSoon("security slow-body address=127.0.0.21"));
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerAttackTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& storage) { return storage.param; });
// A separate suite lets the connection tests leave out PostgreSQL, while the suite they derive
// from runs on both.
INSTANTIATE_TEST_SUITE_P(Storage, ServerConnectionTest, ::testing::Values("sqlite"),
                         [](const auto& storage) { return storage.param; });

}  // namespace
}  // namespace pemmora::server::testing
