#pragma once
// The real server on 127.0.0.1 with an ephemeral port, on SQLite and on PostgreSQL, spoken to
// over HTTP as the game speaks to it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/database.h"
#include "server/server.h"
#include "tests/server/test_postgresql.h"

namespace pemmora::server::testing {

using nlohmann::json;

constexpr const char* kLogin = "/api/app/user/base/createAccount";
constexpr const char* kSwitches = "/api/global/config/advSwitch";
constexpr const char* kBalance = "/api/user/account/queryPointAndMoney";
constexpr const char* kEcpm = "/api/user/adn/detail/callback";
constexpr const char* kExchange = "/api/user/account/pointToMoney";
constexpr const char* kSavePayee = "/api/app/user/base/update";
constexpr const char* kWithdraw = "/api/user/order/withdrawDeposit";
constexpr int64_t kDayMs = 24 * 3600 * 1000;

struct Answer {
    int status = 0;  // HTTP status, -1 when the exchange failed
    json body;
    int code() const { return body.is_object() ? body.value("code", -1) : -1; }
    std::string msg() const { return body.is_object() ? body.value("msg", "") : ""; }
};

struct Player {
    int64_t userId = 0;
    std::string token;
    std::string deviceId;
    std::string secret;  // the installation secret this installation holds
};

inline std::string RandomHex(size_t length) {
    static std::mt19937_64 engine(std::random_device{}());
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::string text;
    for (size_t i = 0; i < length; ++i) text += "0123456789abcdef"[engine() % 16];
    return text;
}

inline ServerConfig TestConfig() {
    ServerConfig config;
    // Few connections: test servers share one PostgreSQL with its limit of 100 connections.
    config.threads = 2;
    config.dbConnections = 4;
    config.accessLog = false;
    config.sysAdvSwitch = "0";
    config.sysLogSwitch = "1";
    config.ecpm = {.pointsPerEcpm = 0.5,
                   .minEcpm = 1,
                   .maxEcpm = 1000,
                   .dailyPointCap = 400,
                   .minIntervalSeconds = 10,
                   .dayStartUtcOffsetMinutes = 480};
    config.pointsPerYuan = 1000;  // 10 points = 1 cent
    config.ecpm.appIds = {"5001121", "1200000001"};
    config.ecpm.maxPointsPerReport = 1000;
    config.maxBodyBytes = 1024;
    config.sessionTtlSeconds = 30 * 24 * 3600;
    config.accountsPerAddress = 100000;
    config.secretRecoverySeconds = 7 * 86400;
    return config;
}

class ServerApiTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            directory = std::filesystem::temp_directory_path() / ("pemmora-server-test-" + RandomHex(12));
            std::filesystem::create_directories(directory);
            database = "sqlite:" + (directory / "backend.db").string();
        } else {
            database = TestPostgresUrl();
            if (database.empty()) GTEST_SKIP() << kNoTestPostgres;
        }
        StartServer(TestConfig());
    }

    void TearDown() override {
        server.reset();
        if (!directory.empty()) std::filesystem::remove_all(directory);
    }

    std::unique_ptr<Server> Started(ServerConfig config) {
        ServerOptions options;
        options.database = database;
        options.config = std::move(config);
        options.clock = [this] { return now.load(); };
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        };
        auto started = Server::Start(std::move(options));
        EXPECT_TRUE(started.ok()) << started.error();
        return started ? std::move(*started) : nullptr;
    }
    void StartServer(ServerConfig config) {
        server.reset();
        server = Started(std::move(config));
        ASSERT_NE(server, nullptr);
    }

    Answer Post(const std::string& path, const std::string& body, const std::string& token = "",
                httplib::Headers headers = {}, const Server* to = nullptr) const {
        httplib::Client client("127.0.0.1", (to ? to : server.get())->Port());
        // A loaded machine may answer slowly; only a server that never answers fails here.
        client.set_read_timeout(std::chrono::seconds(60));
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto result = client.Post(path.c_str(), headers, body, "application/json");
        if (!result) return {-1, {{"transport", httplib::to_string(result.error())}}};
        return {result->status, json::parse(result->body, nullptr, false)};
    }
    Answer Post(const std::string& path, const json& body, const Player& player) const {
        return Post(path, body.dump(), player.token);
    }

    // Logs in as an installation holding `secret` ("" for none); the player keeps the secret
    // the answer hands out, or the one it had.
    Player Login(const std::string& deviceId, const std::string& secret = "",
                 const std::string& address = "") const {
        httplib::Headers headers;
        if (!secret.empty()) headers.emplace("X-Installation-Secret", secret);
        if (!address.empty()) headers.emplace("X-Real-IP", address);
        Answer answer =
            Post(kLogin, json{{"deviceId", deviceId}, {"fromInviteCode", ""}}.dump(), "", headers);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        if (answer.code() != 0) return {};
        const json& data = answer.body["data"];
        return {data["userId"].get<int64_t>(), data["token"].get<std::string>(), deviceId,
                data.value("installationSecret", secret)};
    }
    Player NewPlayer() const { return Login(RandomHex(32)); }
    Player Relogin(const Player& player) const { return Login(player.deviceId, player.secret); }

    std::vector<std::string> Log() const {
        std::lock_guard lock(logMutex);
        return logLines;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : Log())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // For lines the server writes on its own threads after the client saw the effect.
    // Waits up to 30 s: it returns as soon as the line is there, however busy the machine.
    bool LoggedSoon(const std::string& part) const {
        for (int i = 0; i < 3000 && !Logged(part); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Logged(part);
    }

    json Balance(const Player& player) const {
        Answer answer = Post(kBalance, {{"userId", player.userId}}, player);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        return answer.body["data"];
    }
    Answer Ecpm(const Player& player, int ecpm) const {
        return Post(kEcpm, {{"appId", "5001121"}, {"transId", 13}, {"ecpm", ecpm}, {"userId", player.userId}},
                    player);
    }
    // Credits half the eCPM in points and moves the clock past the minimum interval.
    void Earn(const Player& player, int ecpm) {
        ASSERT_EQ(Ecpm(player, ecpm).code(), 0);
        now += 11'000;
    }
    Answer SavePayee(const Player& player, const std::string& account, const std::string& name) const {
        return Post(kSavePayee, {{"userId", player.userId}, {"alipayAccount", account}, {"alipayName", name}},
                    player);
    }
    Answer Withdraw(const Player& player, double money) const {
        return Post(kWithdraw, {{"userId", player.userId}, {"money", static_cast<float>(money)}}, player);
    }

    // Rows of the database the server uses, for checks HTTP cannot show.
    SqlRows Select(const std::string& sql, const std::vector<SqlValue>& params) const {
        auto pool = OpenDatabase(database, {.connections = 1});
        EXPECT_TRUE(pool.ok()) << (pool ? "" : pool.error());
        if (!pool) return {};
        auto rows = (*pool)->Acquire()->Query(sql, params);
        EXPECT_TRUE(rows.ok()) << (rows ? "" : rows.error());
        return rows ? *rows : SqlRows{};
    }

    // The ledger of an account sums to its balances, and no balance is negative.
    void ExpectLedgerMatches(const Player& player) const {
        const SqlRows sums = Select(
            "SELECT COALESCE(SUM(points_delta), 0), COALESCE(SUM(money_delta), 0) FROM ledger WHERE user_id "
            "= ?",
            {player.userId});
        const SqlRows balances =
            Select("SELECT points, money FROM accounts WHERE user_id = ?", {player.userId});
        ASSERT_EQ(sums.size(), 1u);
        ASSERT_EQ(balances.size(), 1u);
        EXPECT_EQ(sums[0].Int(0), balances[0].Int(0)) << "points of user " << player.userId;
        EXPECT_EQ(sums[0].Int(1), balances[0].Int(1)) << "money of user " << player.userId;
        EXPECT_GE(balances[0].Int(0), 0);
        EXPECT_GE(balances[0].Int(1), 0);
    }

    std::filesystem::path directory;
    std::string database;
    std::atomic<int64_t> now{1'800'000'000'000};  // a fixed day, moved by hand
    mutable std::mutex logMutex;
    std::vector<std::string> logLines;
    std::unique_ptr<Server> server;
};

}  // namespace pemmora::server::testing
