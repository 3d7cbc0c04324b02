// The economy's rules through the real server: login, sessions, credits, exchange, payee,
// withdrawal, and the ledger behind them.
#include "tests/server/server_fixture.h"

namespace pemmora::server::testing {
namespace {

// No session token goes with this request, so the switches must be readable before login. The
// switch values are strings, "0" and "1", while `code` is a number; a comparison with numbers
// would fail here.
TEST_P(ServerApiTest, SwitchesComeFromTheConfiguration) {
    httplib::Client client("127.0.0.1", server->Port());
    auto result = client.Get(kSwitches);
    ASSERT_TRUE(result);
    const json body = json::parse(result->body);
    EXPECT_EQ(body["code"], 0);
    EXPECT_EQ(body["data"]["sysAdvSwitch"], "0");
    EXPECT_EQ(body["data"]["sysLogSwitch"], "1");
}

// The first login creates the account and hands out a token and a secret. The second shows that
// secret and must land on the same user id with a fresh token.
TEST_P(ServerApiTest, LoginBindsOneAccountToADevice) {
    const std::string device = RandomHex(32);
    Answer first = Post(kLogin, json{{"deviceId", device}, {"fromInviteCode", ""}}.dump());
    ASSERT_EQ(first.code(), 0) << first.body;
    const json& data = first.body["data"];
    EXPECT_FALSE(data.contains("loginPwd")) << "no password ever leaves the server";
    EXPECT_EQ(data["deviceId"], device);
    EXPECT_TRUE(data["createTime"].is_string());
    const std::string token = data["token"];
    EXPECT_EQ(token.size(), 64u);
    const std::string secret = data["installationSecret"];
    EXPECT_EQ(secret.size(), 64u);

    // Showing the secret makes this a proven login, which replaces the session before it. That is
    // why one row is left for the user below although two logins succeeded.
    const Player again = Login(device, secret);
    EXPECT_EQ(again.secret, secret) << "a proven login keeps its secret";
    EXPECT_EQ(again.userId, data["userId"].get<int64_t>());
    EXPECT_NE(again.token, token);
    EXPECT_NE(NewPlayer().userId, again.userId);

    // Only a hash of the token is stored.
    EXPECT_TRUE(Select("SELECT 1 FROM sessions WHERE token_hash = ?", {again.token}).empty());
    EXPECT_EQ(Select("SELECT COUNT(*) FROM sessions WHERE user_id = ?", {again.userId})[0].Int(0), 1);

    EXPECT_EQ(Post(kLogin, json{{"deviceId", ""}, {"fromInviteCode", ""}}.dump()).code(), 1);
}

TEST_P(ServerApiTest, SessionsGuardEveryAccountOperation) {
    Player me = NewPlayer();
    Player other = NewPlayer();
    Earn(other, 100);
    const json otherBefore = Balance(other);

    // The second row is the subtle one: the token is real but belongs to a different player, so
    // looking it up is not enough. The server has to compare its owner with the `userId` in the
    // body.
    const struct {
        const char* what;
        std::string token;
        int64_t userId;
    } refused[] = {
        {"no token", "", me.userId},
        {"my token, another player's userId", me.token, other.userId},
        {"made-up token", RandomHex(64), me.userId},
    };
    for (const auto& c : refused) {
        for (const char* path : {kBalance, kEcpm, kExchange, kSavePayee, kWithdraw}) {
            // One body carries fields for all five paths, such as `point` for the exchange and
            // `money` for the withdrawal, so an absent field cannot be the reason for a refusal.
            const json body = {{"userId", c.userId},   {"appId", "1"}, {"transId", 13},
                               {"ecpm", 100},          {"point", 10},  {"alipayAccount", "13812345678"},
                               {"alipayName", "张三"}, {"money", 0.5}};
            Answer answer = Post(path, body.dump(), c.token);
            // A refused session travels as HTTP 200 with 401 in the body's `code`. Malformed and
            // oversized bodies differ: they change the HTTP status itself.
            EXPECT_EQ(answer.status, 200) << c.what << " " << path;
            EXPECT_EQ(answer.code(), 401) << c.what << " " << path;
            EXPECT_EQ(answer.msg(), "登录已失效，请重新登录");
        }
    }
    EXPECT_EQ(Balance(other), otherBefore);

    // A new login ends the old session; sessions expire.
    const Player relogged = Relogin(me);
    EXPECT_EQ(Post(kBalance, {{"userId", me.userId}}, me).code(), 401);
    EXPECT_EQ(Post(kBalance, {{"userId", me.userId}}, relogged).code(), 0);
    // `now` is the clock that the tests move by hand. At exactly 30 days after the login the
    // session already counts as expired.
    now += 30 * kDayMs;
    EXPECT_EQ(Post(kBalance, {{"userId", me.userId}}, relogged).code(), 401);
}

TEST_P(ServerApiTest, EcpmReportCreditsPointsWithinTheRules) {
    Player player = NewPlayer();
    Answer first = Ecpm(player, 101);  // 0.5 point per eCPM: 50.5 points
    ASSERT_EQ(first.code(), 0) << first.body;
    EXPECT_DOUBLE_EQ(first.body["data"]["selfPoint"].get<double>(), 50.5);
    EXPECT_DOUBLE_EQ(first.body["data"]["totalPoint"].get<double>(), 50.5);

    // Too soon after the last credit.
    now += 9'000;
    Answer soon = Ecpm(player, 100);
    EXPECT_EQ(soon.code(), 1);
    EXPECT_EQ(soon.msg(), "操作过于频繁，请稍后再试");
    // This makes 10 seconds since the first credit, and the interval is met at exactly that point.
    // The refused try at 9 seconds must not restart it, or this report would fail too.
    now += 1'000;
    EXPECT_EQ(Ecpm(player, 100).code(), 0);

    // Out of the configured range: refused, nothing credited, the interval clock not reset.
    now += 10'000;
    // Zero, one above the upper bound, and a negative value. 1000 itself passes below at the same
    // `now`, which is how the test sees that the bound is inclusive and that refusals leave the
    // interval alone.
    for (int ecpm : {0, 1001, -5}) {
        Answer answer = Ecpm(player, ecpm);
        EXPECT_EQ(answer.code(), 1) << ecpm;
        EXPECT_EQ(answer.msg(), "广告收益数据异常，本次不计彩钻");
    }
    EXPECT_EQ(Ecpm(player, 1000).code(), 0);
    // The credits were 50.5 and 50, so 100.5 points were owned. 1000 asks for 500, but the daily
    // cap of 400 leaves 299.5.
    EXPECT_DOUBLE_EQ(Balance(player)["currentPoint"].get<double>(), 400) << "the last 500 clipped to the cap";
    ExpectLedgerMatches(player);
}

TEST_P(ServerApiTest, DailyCapClipsThenRefusesUntilTheNextDay) {
    Player player = NewPlayer();
    Earn(player, 600);  // 300 points
    Answer clipped = Ecpm(player, 600);
    ASSERT_EQ(clipped.code(), 0);
    EXPECT_DOUBLE_EQ(clipped.body["data"]["selfPoint"].get<double>(), 100) << "only what is left of the cap";
    EXPECT_DOUBLE_EQ(clipped.body["data"]["totalPoint"].get<double>(), 400);
    // Eleven seconds are more than the 10-second interval, so the refusal below comes from the cap
    // and not from reporting too soon.
    now += 11'000;
    Answer capped = Ecpm(player, 10);
    EXPECT_EQ(capped.code(), 1);
    EXPECT_EQ(capped.msg(), "今日彩钻已达上限，请明天再来");

    now += kDayMs;
    Answer nextDay = Ecpm(player, 10);
    EXPECT_EQ(nextDay.code(), 0);
    // The new day restarts the cap but not the total: 400 kept plus 5 for an eCPM of 10.
    EXPECT_DOUBLE_EQ(nextDay.body["data"]["totalPoint"].get<double>(), 405);
    ExpectLedgerMatches(player);
}

TEST_P(ServerApiTest, ExchangeTurnsOwnedPointsIntoMoney) {
    Player player = NewPlayer();
    Earn(player, 600);  // 300 points
    // Ten points make one cent, so 250 points become 0.25 yuan and 50 of the 300 remain.
    ASSERT_EQ(Post(kExchange, {{"point", 250}, {"userId", player.userId}}, player).code(), 0);
    json balance = Balance(player);
    EXPECT_DOUBLE_EQ(balance["currentPoint"].get<double>(), 50);
    EXPECT_DOUBLE_EQ(balance["money"].get<double>(), 0.25);
    EXPECT_EQ(balance["totalMoney"], "0.25");

    // 60 is more than the 50 points left. 0 and -10 are not positive. 15 is owned, but would be
    // one and a half cents, so it is refused as an amount and not as a shortage.
    const struct {
        int point;
        const char* msg;
    } refused[] = {{60, "彩钻不足"}, {0, "兑换数量不合法"}, {-10, "兑换数量不合法"}, {15, "兑换数量不合法"}};
    for (const auto& c : refused) {
        Answer answer = Post(kExchange, {{"point", c.point}, {"userId", player.userId}}, player);
        EXPECT_EQ(answer.code(), 1) << c.point;
        EXPECT_EQ(answer.msg(), c.msg) << c.point;
    }
    EXPECT_EQ(Balance(player), balance);
    ExpectLedgerMatches(player);
}

TEST_P(ServerApiTest, SavePayeeValidatesLikeTheScreen) {
    Player player = NewPlayer();
    // Each row breaks one rule: no account, no name, ten digits instead of eleven, and eleven
    // digits with a prefix that is not accepted. The exact message shows which rule answered.
    const struct {
        const char* account;
        const char* name;
        const char* msg;
    } refused[] = {{"", "张三", "收款账号不能为空"},
                   {"13812345678", "", "真实姓名不能为空"},
                   {"1381234567", "张三", "收款账号长度不够"},
                   {"12812345678", "张三", "收款账号不合法"}};
    for (const auto& c : refused) {
        Answer answer = SavePayee(player, c.account, c.name);
        EXPECT_EQ(answer.code(), 1) << c.account;
        EXPECT_EQ(answer.msg(), c.msg);
    }
    // Looked at before the valid payee is saved, which would overwrite whatever a refused call had
    // stored.
    EXPECT_EQ(Balance(player)["alipayAccount"], "");

    ASSERT_EQ(SavePayee(player, "13812345678", "张三").code(), 0);
    json balance = Balance(player);
    EXPECT_EQ(balance["alipayAccount"], "13812345678");
    EXPECT_EQ(balance["alipayName"], "张三");
}

// The refusals come in a fixed order: an empty balance first, then a missing payee, then an amount
// that differs from the balance. Each step of the test removes one reason to reach the next.
TEST_P(ServerApiTest, WithdrawalTakesTheWholeBalanceOnce) {
    Player player = NewPlayer();
    EXPECT_EQ(Withdraw(player, 0).msg(), "余额不足");
    Earn(player, 780);                                                                          // 390 points
    ASSERT_EQ(Post(kExchange, {{"point", 390}, {"userId", player.userId}}, player).code(), 0);  // 0.39 yuan
    EXPECT_EQ(Withdraw(player, 0.39).msg(), "请先填写收款账号");
    ASSERT_EQ(SavePayee(player, "13812345678", "张三").code(), 0);
    EXPECT_EQ(Withdraw(player, 0.2).msg(), "提现金额与余额不符，请刷新后重试");

    // 0.39 has no exact 32-bit value, so the server cannot demand equality with its own figure; it
    // has to allow for the rounding.
    Answer paid = Withdraw(player, 0.39);  // sent as a 32-bit float, as the game does
    ASSERT_EQ(paid.code(), 0) << paid.body;
    EXPECT_DOUBLE_EQ(Balance(player)["money"].get<double>(), 0);
    EXPECT_EQ(Withdraw(player, 0.39).msg(), "余额不足");
    const SqlRows orders =
        Select("SELECT money, alipay_account, state FROM withdrawals WHERE user_id = ?", {player.userId});
    ASSERT_EQ(orders.size(), 1u);
    // Orders hold whole cents: 390 points became 39.
    EXPECT_EQ(orders[0].Int(0), 39);
    EXPECT_EQ(orders[0].Text(1), "13812345678");
    ExpectLedgerMatches(player);
}

TEST_P(ServerApiTest, RacingWithdrawalsMakeExactlyOneOrder) {
    Player player = NewPlayer();
    Earn(player, 800);
    ASSERT_EQ(Post(kExchange, {{"point", 400}, {"userId", player.userId}}, player).code(), 0);
    ASSERT_EQ(SavePayee(player, "13812345678", "张三").code(), 0);

    constexpr int kRequests = 100;
    // Starts at a value that is neither 0 nor 1, so a slot left unwritten makes the two counts
    // below fall short of 100.
    std::vector<int> codes(kRequests, -2);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i) {
        // Each thread writes its own element, so no lock is needed. `i` is captured by value
        // because the loop goes on changing it.
        threads.emplace_back([&, i] { codes[static_cast<size_t>(i)] = Withdraw(player, 0.4).code(); });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1);
    // The 99 losers must get an ordinary refusal. A storage error with some other code would fail
    // here even if just one order was made.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), kRequests - 1);
    EXPECT_EQ(Select("SELECT COUNT(*) FROM withdrawals WHERE user_id = ?", {player.userId})[0].Int(0), 1);
    ExpectLedgerMatches(player);
}

TEST_P(ServerApiTest, BadBodiesAreRefusedWithoutSideEffects) {
    Player player = NewPlayer();
    Earn(player, 200);
    const json before = Balance(player);
    // Spaces before the closing brace are legal JSON, so the padded bodies can be refused for
    // their size alone.
    const std::string padding(2000, ' ');
    // The 400 rows are a number sent as text, a missing closing brace, a fractional eCPM, an
    // account sent as a number, and JSON that is not an object.
    const struct {
        const char* path;
        std::string body;
        int status;
    } cases[] = {
        {kExchange, R"({"point":"50","userId":)" + std::to_string(player.userId) + "}", 400},
        {kExchange, R"({"point":50,"userId":)" + std::to_string(player.userId), 400},
        {kEcpm, R"({"appId":"1","transId":13,"ecpm":1.5,"userId":)" + std::to_string(player.userId) + "}",
         400},
        {kSavePayee,
         R"({"userId":)" + std::to_string(player.userId) +
             R"(,"alipayAccount":13812345678,"alipayName":"张三"})",
         400},
        {kWithdraw, "null", 400},
        {kSavePayee,  // valid, but over the body limit
         R"({"userId":)" + std::to_string(player.userId) +
             R"(,"alipayAccount":"13812345678","alipayName":"张三")" + padding + "}",
         413},
        {kLogin, R"({"deviceId":"fresh-device-)" + RandomHex(8) + R"(","fromInviteCode":"")" + padding + "}",
         413},
    };
    for (const auto& c : cases) {
        Answer answer = Post(c.path, c.body, player.token);
        EXPECT_EQ(answer.status, c.status) << c.path << " " << c.body.substr(0, 80);
        EXPECT_NE(answer.code(), 0);
        EXPECT_FALSE(answer.msg().empty());
    }
    EXPECT_EQ(Balance(player), before);
    // The oversized login used this prefix for its device id, so a row here would mean that the
    // account was created before the size was checked.
    EXPECT_TRUE(Select("SELECT 1 FROM accounts WHERE device_id LIKE 'fresh-device-%'", {}).empty());
    ExpectLedgerMatches(player);
}

TEST_P(ServerApiTest, RandomisedRunKeepsLedgerAndBalancesTogether) {
    // The fixed seed gives the same numbers on each run. Answers are ignored on purpose: many
    // steps are refused, and what counts is that the books agree at the end.
    std::mt19937 random(20261223);
    std::vector<Player> players = {NewPlayer(), NewPlayer(), NewPlayer()};
    for (int step = 0; step < 150; ++step) {
        const Player& player = players[random() % players.size()];
        switch (random() % 5) {
            case 0:
            case 1:
                (void)Ecpm(player, static_cast<int>(random() % 1200));
                break;
            // Amounts run from -100 to 1890 in tens, so some are negative, zero or more than is
            // owned. The cast comes before the subtraction because unsigned arithmetic would wrap
            // below zero.
            case 2:
                (void)Post(
                    kExchange,
                    {{"point", static_cast<int>(random() % 200) * 10 - 100}, {"userId", player.userId}},
                    player);
                break;
            case 3:
                (void)SavePayee(player, random() % 4 ? "13812345678" : "1231", "李四");
                break;
            case 4: {
                // Two times in three the amount is the real balance; otherwise it is 0.07, which
                // usually does not match.
                const double shown = random() % 3 ? Balance(player)["money"].get<double>() : 0.07;
                (void)Withdraw(player, shown);
                break;
            }
        }
        // Steps of up to 20 seconds fall on both sides of the 10-second interval, and about one in
        // 40 adds a day, which reopens the cap.
        now += static_cast<int64_t>(random() % 20'000) + (random() % 40 == 0 ? kDayMs : 0);
    }
    for (const Player& player : players) {
        ExpectLedgerMatches(player);
        // Withdrawals are negative in the ledger, hence the minus sign in the second query. SUM
        // over no rows is NULL, which COALESCE turns into 0 for a player who never withdrew.
        const SqlRows paid =
            Select("SELECT COALESCE(SUM(money), 0) FROM withdrawals WHERE user_id = ?", {player.userId});
        const SqlRows withdrawn = Select(
            "SELECT COALESCE(-SUM(money_delta), 0) FROM ledger WHERE user_id = ? AND kind = 'withdrawal'",
            {player.userId});
        EXPECT_EQ(paid[0].Int(0), withdrawn[0].Int(0));
    }
}

// Two deployments in one PostgreSQL database, each in a schema of its own (search_path): a
// complete schema next door does not stand for the missing one. (PostgreSQL only: the
// parameter names the storage, so ctest gives it the database.)
class PostgresSchemaTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PostgresSchemaTest, EachSchemaOfOneDatabaseGetsTablesOfItsOwn) {
    const std::string url = TestPostgresUrl();
    if (url.empty()) GTEST_SKIP() << kNoTestPostgres;
    auto next = OpenDatabase(url, {.connections = 1});  // the default schema, complete
    ASSERT_TRUE(next.ok()) << next.error();
    const std::string schema = "pemmora_schema_test_" + RandomHex(8);
    ASSERT_TRUE((*next)->Acquire()->Query("CREATE SCHEMA " + schema).ok());
    // The equals sign inside the option is written %3D because it is part of a URL parameter's
    // value. The separator depends on whether the URL already has parameters.
    const std::string own =
        url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    {
        // Opening the database is what creates the tables. The enclosing block ends this pool
        // before the schema is dropped.
        auto pool = OpenDatabase(own, {.connections = 1});
        ASSERT_TRUE(pool.ok()) << pool.error();
        auto counted = (*pool)->Acquire()->Query("SELECT COUNT(*) FROM accounts");
        EXPECT_TRUE(counted.ok()) << counted.error();
        // Asked through the other connection and by schema name, because an index of the same name
        // exists in the default schema and must not be mistaken for this one.
        auto found = (*next)->Acquire()->Query(
            "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = ? AND indexname = 'accounts_by_address'",
            {schema});
        ASSERT_TRUE(found.ok()) << found.error();
        EXPECT_EQ(found->front().Int(0), 1);
    }
    EXPECT_TRUE((*next)->Acquire()->Query("DROP SCHEMA " + schema + " CASCADE").ok());
}

// The parameter picks the storage, so each test above runs once on SQLite and once on PostgreSQL;
// the lambda puts the storage's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Storage, ServerApiTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& storage) { return storage.param; });
INSTANTIATE_TEST_SUITE_P(Storage, PostgresSchemaTest, ::testing::Values("postgresql"),
                         [](const auto& storage) { return storage.param; });

}  // namespace
}  // namespace pemmora::server::testing
