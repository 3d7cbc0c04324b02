// The pemmora-server program: its first line, its options, its configuration errors and
// the operator commands.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ad_receipt.h"
#include "server/database.h"
#include "server/server.h"
#include "tests/server/test_postgresql.h"

namespace {

namespace fs = std::filesystem;

// Runs the built server program as a separate process and judges it by its exit code, output,
// files and HTTP answers. RunToEnd suits commands that finish by themselves, while ServingProgram
// forks a child that serves on a free port, learns that port from the first line printed and ends
// the child with SIGTERM. ServerProgramTest gives a test its own directory and removes it
// afterwards. OperatorCommandTest adds a server inside the test process, so that the admin, audit
// and backup commands meet a database in use, on SQLite and on PostgreSQL.
struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the program to its end (for options that make it stop at once).
ProgramRun RunToEnd(const std::string& arguments) {
    ProgramRun run;
    // The command goes through a shell, which splits and unquotes `arguments`, so texts with
    // spaces or characters such as & need quotes. 2>&1 joins both streams, which lets callers look
    // for errors in `output`.
    FILE* pipe = popen((std::string(PEMMORA_SERVER_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t read;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), read);
    // Reading to the end of the pipe comes first: a program with more output than the pipe holds
    // would block, and pclose would wait for it forever.
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code and is given -1, so a crash cannot pass for one
    // of the codes 0, 1 or 2 that tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A configuration text with one value replaced.
std::string Edited(std::string config, const std::string& from, const std::string& to) {
    const auto at = config.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A text that is not found fails the test through the line above but comes back unchanged,
    // because replace at npos would throw.
    return at == std::string::npos ? config : config.replace(at, from.size(), to);
}

class ServerProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // directories.
        directory =
            fs::temp_directory_path() / ("pemmora-program-test-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name of a parameterised test contains a slash, as in ".../sqlite", so the path can
        // be two levels deep and both must be created.
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path WriteFile(const std::string& name, const std::string& text) const {
        const fs::path path = directory / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a program is started on it.
        std::ofstream(path) << text;
        return path;
    }

    fs::path directory;
};

// The program serving in a child process until Stop; stderr goes to `errors`, or with an empty
// path into a pipe that nobody reads (its reading end closed at once). With `descriptors`, the
// child may hold no more open files than that.
class ServingProgram {
  public:
    ServingProgram(const std::string& database, const fs::path& errors, rlim_t descriptors = 0) {
        // `out` brings the child's stdout to this process, and `unread` serves as the stderr that
        // nobody reads.
        int out[2], unread[2];
        // Leaves port 0 and child -1, which tests see as a program that did not start and Stop as
        // nothing to end.
        if (pipe(out) != 0 || pipe(unread) != 0) return;
        child = fork();
        if (child == 0) {
            // Under this mask a file created with the usual mode 0666 ends up as 0644, so files
            // found with mode 0600 were narrowed by the program itself.
            umask(022);  // what a service usually gets
            if (descriptors > 0) {
                // Setting the hard limit as well keeps the child from raising the soft one again;
                // the limit survives execl.
                const rlimit limit{descriptors, descriptors};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            dup2(out[1], STDOUT_FILENO);
            const int err =
                errors.empty() ? unread[1] : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            close(out[0]);
            // If the child kept this end, the pipe would still have a reader and writing to stderr
            // would succeed instead of failing.
            close(unread[0]);
            // Port 0 lets the system choose a free port, so tests can run side by side. The cast
            // is needed because the end of a variable argument list must be passed as a pointer.
            execl(PEMMORA_SERVER_PROGRAM, PEMMORA_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--db",
                  database.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl failed. _exit skips the exit handlers and the buffered
            // output that the child copied from the test process.
            _exit(127);
        }
        // While this process held a writing end, the read below would never see the end of the
        // pipe, and a child that died without printing would hang the test.
        close(out[1]);
        close(unread[0]);
        close(unread[1]);
        // Reading up to the newline doubles as the wait for the server to be ready: the
        // constructor returns once the first line is there or the child has closed its stdout.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
        close(out[0]);
        if (firstLine.rfind("listening on 127.0.0.1:", 0) == 0) port = std::stoi(firstLine.substr(23));
    }
    // Ends the child even when a failed ASSERT leaves the test early. After an explicit Stop this
    // does nothing.
    ~ServingProgram() { (void)Stop(); }

    // Ends it with SIGTERM; whether it then exited with 0.
    bool Stop() {
        // Must come before kill: with -1 as its target, kill would signal every process this user
        // is allowed to signal.
        if (child <= 0) return false;
        kill(child, SIGTERM);
        int status = 0;
        // Waits without a time limit and collects the child, so a server that ignores SIGTERM
        // hangs the test here.
        waitpid(child, &status, 0);
        // Marks the child as gone, so a second Stop cannot signal a process that has since been
        // given the same id.
        child = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Processor time it has used so far, user and system.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The second field is the program's name in parentheses and may itself contain spaces or
        // parentheses, so counting starts behind the last one. The 2 skips ") " and lands on field
        // 3.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        // `i` follows the numbering of the proc manual, which starts at 1, hence the start at 3.
        // User time is field 14 and system time field 15.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stol(field);  // utime and stime
        // Both times are in clock ticks: at 100 ticks a second, 25 ticks make 0.25 seconds.
        return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    std::string firstLine;
    int port = 0;

  private:
    pid_t child = -1;
};

std::string Switches(int port) {
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get("/api/global/config/advSwitch");
    // "no answer" stands for a failed connection as well as for any status but 200. It contains
    // none of the field names tests search for, so their find fails and the text is printed.
    return answer && answer->status == 200 ? answer->body : "no answer";
}

TEST_F(ServerProgramTest, PrintsTheBoundAddressFirstAndServes) {
    ServingProgram program("sqlite:" + (directory / "program.db").string(), directory / "stderr.log");
    ASSERT_EQ(program.firstLine.rfind("listening on 127.0.0.1:", 0), 0u) << program.firstLine;
    EXPECT_GT(program.port, 0);
    EXPECT_NE(Switches(program.port).find("\"sysAdvSwitch\":\"0\""), std::string::npos);
    // SQLite in write-ahead mode keeps recent changes in the -wal file, so that file needs the
    // same protection as the database. The check comes before Stop, because SQLite normally
    // removes both side files when the last connection closes.
    for (const char* file : {"program.db", "program.db-wal", "program.db-shm"}) {
        struct stat info {};
        ASSERT_EQ(stat((directory / file).c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file << " holds payees";
    }
    EXPECT_TRUE(program.Stop()) << "stops cleanly on SIGTERM";
}

// Its log is read through a pipe (systemd, a logger); when the reader goes, the server serves on.
TEST_F(ServerProgramTest, ALogReaderThatWentAwayDoesNotEndTheServer) {
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process that has not
    // arranged otherwise.
    ServingProgram program("sqlite:" + (directory / "program.db").string(), "");
    ASSERT_GT(program.port, 0) << program.firstLine;
    // More than one request, since the first answer may leave before its log line is written; a
    // server that died of that write would miss a later request.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Switches(program.port).find("sysAdvSwitch"), std::string::npos) << i;
    EXPECT_TRUE(program.Stop());
}

// With every descriptor taken, new connections wait in the listen queue and each accept fails
// at once: the server must neither retry at full speed nor stop taking them once some are free.
TEST_F(ServerProgramTest, RunningOutOfDescriptorsNeitherSpinsNorStopsAccepting) {
    const fs::path errors = directory / "stderr.log";
    // 96 descriptors against the 120 connections opened below, so the server runs out however few
    // it needs for itself.
    ServingProgram program("sqlite:" + (directory / "program.db").string(), errors, 96);
    ASSERT_GT(program.port, 0) << program.firstLine;
    // A connection served and closed first: the undefined-behaviour sanitizer checks the type of
    // what a closed connection reports once, through a pipe of its own, which it could not open
    // with every descriptor taken (and would then report a fault that is not there).
    EXPECT_NE(Switches(program.port).find("sysAdvSwitch"), std::string::npos);
    // Gives the server time to close its side of that first connection before descriptors become
    // scarce.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<int> held;
    for (int i = 0; i < 120; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(program.port))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Succeeds even for connections the server cannot accept, because the kernel completes the
        // handshake for those in the listen queue.
        ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        held.push_back(socket);
    }
    // Lets the server take what it can first, so the measurement covers only the time in which
    // accept keeps failing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double before = program.CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A thread retrying without a pause would use close to a full second here, while a server that
    // waits between attempts uses next to nothing. 0.25 leaves room for a loaded machine.
    EXPECT_LT(program.CpuSeconds() - before, 0.25) << "processor seconds in one second, all connections idle";

    for (const int socket : held) close(socket);
    EXPECT_NE(Switches(program.port).find("sysAdvSwitch"), std::string::npos) << "serves again";
    EXPECT_TRUE(program.Stop());
    // Read after Stop, when the process has ended and nothing more can be added to its log.
    std::ifstream log(errors);
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_THAT(text, ::testing::HasSubstr("cannot accept connections: Too many open files\n"));
}

TEST_F(ServerProgramTest, RefusesBadOptionsAndConfigurationsClearly) {
    // The text comes from the program under test, so the edits below work on the defaults of this
    // very build.
    const ProgramRun defaults = RunToEnd("--print-default-config");
    ASSERT_EQ(defaults.exitCode, 0);
    const std::string illTyped =
        Edited(defaults.output, "\"pointsPerYuan\": 100", "\"pointsPerYuan\": \"many\"");

    // Every row must make the program stop by itself. Port 99999 is above the largest port, 65535,
    // and the "missing-folder" row fails because SQLite creates a missing file but not a missing
    // folder. The receipts row turns the requirement on while the default key is still empty, so
    // the fault lies in the combination of two fields.
    const struct {
        std::string arguments;
        std::string mentions;
    } cases[] = {
        {"--listen 127.0.0.1", "HOST:PORT"},
        {"--listen 127.0.0.1:99999", "bad port"},
        {"--db mysql://x", "sqlite:PATH or postgresql"},
        {"--db sqlite:" + (directory / "missing-folder" / "x.db").string(), "cannot open"},
        {"--config " + (directory / "absent.json").string(), "cannot read config file"},
        {"--config " + WriteFile("typed.json", illTyped).string(), "\"pointsPerYuan\" must be an integer"},
        {"--config " + WriteFile("partial.json", R"({"threads": 4})").string(), "is missing"},
        {"--config " + WriteFile("receipts.json", Edited(defaults.output, R"("requireAdReceipt": false)",
                                                         R"("requireAdReceipt": true)"))
                           .string(),
         "\"adReceiptPublicKey\" must be Base64"},
        {"--config " +
             WriteFile("untyped.json", Edited(defaults.output, R"("acceptUntokenedRequests": false)",
                                              R"("acceptUntokenedRequests": "yes")"))
                 .string(),
         "\"acceptUntokenedRequests\" must be true or false"},
        {"--frobnicate 1", "unknown option"},
    };
    for (const auto& c : cases) {
        // The added --listen keeps a row from trying a fixed port. In the two rows that test
        // --listen itself, the bad value must be refused although a good one follows it.
        const ProgramRun run = RunToEnd(c.arguments + " --listen 127.0.0.1:0");
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// --- Operator commands, on the database of a running server --------------------------------

using nlohmann::json;

// Takes the directory and WriteFile from ServerProgramTest and the kind of database from the
// parameter. The server is started in the test process, while commands open the same database from
// processes of their own.
class OperatorCommandTest : public ServerProgramTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        // Has to run first, since it creates the directory that the SQLite path below lies in.
        ServerProgramTest::SetUp();
        if (GetParam() == "sqlite") {
            database = "sqlite:" + (directory / "backend.db").string();
        } else {
            database = pemmora::server::testing::TestPostgresUrl();
            // Returns from SetUp with `server` still null; the test body is then skipped, but
            // TearDown still runs.
            if (database.empty()) GTEST_SKIP() << pemmora::server::testing::kNoTestPostgres;
        }
        pemmora::server::ServerOptions options;
        options.database = database;
        options.config.accessLog = false;
        options.config.threads = 1;
        options.config.dbConnections = 2;  // the test PostgreSQL has 100 connections for all tests
        // No clock is passed in here, so with an interval a player who reports twice would have to
        // wait in real time.
        options.config.ecpm.minIntervalSeconds = 0;
        options.config.accountsPerAddress = 100000;
        auto started = pemmora::server::Server::Start(options);
        ASSERT_TRUE(started.ok()) << started.error();
        server = std::move(*started);
    }

    ProgramRun Run(const std::string& arguments) const {
        // The quotes keep the shell from acting on the ? and & that a PostgreSQL URL can contain.
        return RunToEnd(arguments + " --db '" + database + "'");
    }

    json Post(const std::string& path, const json& body, const std::string& token = "",
              const std::string& secret = "") const {
        httplib::Client client("127.0.0.1", server->Port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        if (!secret.empty()) headers.emplace("X-Installation-Secret", secret);
        auto answer = client.Post(path, headers, body.dump(), "application/json");
        // A failed connection gives a null value, whose "code" does not equal the 0 that callers
        // compare it with.
        return answer ? json::parse(answer->body, nullptr, false) : json();
    }

    // A player who earned, exchanged and asked for the withdrawal of 0.50 yuan; its order id.
    int64_t PlayerWithPendingWithdrawal(int64_t& userId) {
        // A random device id makes each call create a new account, also in a PostgreSQL database
        // that keeps accounts from earlier runs.
        const json login = Post("/api/app/user/base/createAccount",
                                {{"deviceId", "operator-test-" + std::to_string(std::random_device{}()) +
                                                  std::to_string(std::random_device{}())},
                                 {"fromInviteCode", ""}});
        userId = login["data"]["userId"];
        const std::string token = login["data"]["token"];
        // The configuration leaves the app ids at their defaults, so the first of those is one the
        // server accepts. An eCPM of 50 credits 50.00 points under the default rules.
        EXPECT_EQ(Post("/api/user/adn/detail/callback",
                       {{"appId", pemmora::server::EcpmRules{}.appIds.front()},
                        {"transId", 13},
                        {"ecpm", 50},
                        {"userId", userId}},
                       token)["code"],
                  0);
        // At the default of 100 points per yuan, 50 points become 0.50 yuan, exactly what is
        // withdrawn below, so the account ends at zero.
        EXPECT_EQ(Post("/api/user/account/pointToMoney", {{"point", 50}, {"userId", userId}}, token)["code"],
                  0);
        EXPECT_EQ(Post("/api/app/user/base/update",
                       {{"userId", userId}, {"alipayAccount", "13812345678"}, {"alipayName", "张三"}},
                       token)["code"],
                  0);
        EXPECT_EQ(
            Post("/api/user/order/withdrawDeposit", {{"userId", userId}, {"money", 0.5f}}, token)["code"], 0);
        auto pool = pemmora::server::OpenDatabase(database, {.connections = 1});
        // The account is new and has made one withdrawal, so the first row is the right one. The
        // id is read through a separate connection to the database and not from the HTTP answer.
        auto rows = (*pool)->Acquire()->Query("SELECT order_id FROM withdrawals WHERE user_id = ?", {userId});
        return rows && !rows->empty() ? rows->front().Int(0) : 0;
    }

    void TearDown() override {
        // Cleaning up here also covers a test that an ASSERT ended early. The check is needed
        // because calling an empty std::function throws.
        if (dropSchema) dropSchema();
        ServerProgramTest::TearDown();
    }

    std::string database;
    std::unique_ptr<pemmora::server::Server> server;
    std::function<void()> dropSchema;  // for a PostgreSQL schema a test made
};

TEST_P(OperatorCommandTest, PayRefuseAndLedgerWhileTheServerRuns) {
    int64_t paidUser = 0, refusedUser = 0;
    const int64_t paid = PlayerWithPendingWithdrawal(paidUser);
    const int64_t refused = PlayerWithPendingWithdrawal(refusedUser);
    const std::string paidId = std::to_string(paid), refusedId = std::to_string(refused);

    const ProgramRun pending = Run("admin withdrawals");
    EXPECT_EQ(pending.exitCode, 0) << pending.output;
    EXPECT_NE(pending.output.find(paidId + " user=" + std::to_string(paidUser) + " money=0.50 "),
              std::string::npos)
        << pending.output;
    EXPECT_NE(pending.output.find("account=13812345678 name=张三\n"), std::string::npos)
        << "the name to pay, as it reads";

    // Commands inherit the environment of the test run, and a run started through sudo would
    // otherwise add a name to the ledger that the check on the paid user does not expect.
    unsetenv("SUDO_USER");
    const ProgramRun pay = Run("admin pay " + paidId + " --by alice --reason '银行已转账'");
    EXPECT_EQ(pay.exitCode, 0) << pay.output;
    EXPECT_NE(
        pay.output.find(" paid user=" + std::to_string(paidUser) + " money=0.50 by=alice reason=银行已转账"),
        std::string::npos)
        << pay.output;
    setenv("SUDO_USER", "op-bob", 1);  // as sudo leaves it for the service's account
    EXPECT_EQ(Run("admin refuse " + refusedId + " --by bob --reason 'payee unknown'").exitCode, 0);
    unsetenv("SUDO_USER");
    // Exit code 1 means that a well-formed command could not be carried out, 2 that the command
    // itself was wrong. The row without --by names a withdrawal that is already settled and still
    // expects 2, so the options are checked before the database is asked. Once paid, a withdrawal
    // can be neither paid again nor refused.
    const struct {
        std::string arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {"admin pay " + paidId + " --by alice --reason again", 1,
         "withdrawal " + paidId + " is already paid"},
        {"admin refuse " + paidId + " --by alice --reason again", 1,
         "withdrawal " + paidId + " is already paid"},
        {"admin pay 999999999 --by alice --reason x", 1, "no withdrawal 999999999"},
        {"admin ledger 999999999", 1, "no account 999999999"},
        {"admin pay " + refusedId, 2, "admin pay needs --by NAME and --reason TEXT"},
        {"admin pay abc --by a --reason b", 2, "'abc' is not an id"},
        {"admin pay --by a --reason b", 2, "admin pay takes one withdrawal ID"},
        {"admin frobnicate", 2, "unknown admin command 'frobnicate'"},
        {"admin", 2, "admin needs a command"},
        {"audit extra", 2, "audit takes no argument"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.output.find("pemmora-server: " + c.says), std::string::npos)
            << c.arguments << run.output;
    }
    const std::string stillPending = Run("admin withdrawals").output;
    for (const std::string& id : {paidId, refusedId})
        EXPECT_EQ(stillPending.find(id + " user="), std::string::npos) << "settled: " << id;

    // The refusal put the money back through the ledger, with who and why.
    const ProgramRun ledger = Run("admin ledger " + std::to_string(refusedUser));
    EXPECT_EQ(ledger.exitCode, 0);
    // The four entries add up to the account's balance: points 50 - 50 = 0, and money 0.50 - 0.50
    // + 0.50 = 0.50 after the refund.
    for (const char* part : {" ecpm points=50.00 money=0.00", " exchange points=-50.00 money=0.50",
                             " withdrawal points=0.00 money=-0.50", " refund points=0.00 money=0.50",
                             R"("by":"bob")", R"("reason":"payee unknown")"}) {
        EXPECT_NE(ledger.output.find(part), std::string::npos) << part << "\n" << ledger.output;
    }
    // A payout moves nothing in the ledger, because the money left the account with the withdrawal
    // entry; it records who paid and why.
    EXPECT_NE(Run("admin ledger " + std::to_string(paidUser))
                  .output.find(R"(payout points=0.00 money=0.00 {"by":"alice")"),
              std::string::npos);
    // Besides the name given with --by, the account that ran the command on this machine, and
    // whom sudo ran it for.
    const passwd* me = getpwuid(geteuid());
    // A user id without an entry in the user database, as can happen in a container, is expected
    // as "uid" and its number.
    const std::string systemUser = me ? me->pw_name : "uid " + std::to_string(geteuid());
    EXPECT_THAT(ledger.output,
                ::testing::HasSubstr(R"("systemUser":")" + systemUser + " (sudo from op-bob)\"}"));
    // The quote and brace directly behind the name show that no sudo part was added for a command
    // run without SUDO_USER.
    EXPECT_THAT(Run("admin ledger " + std::to_string(paidUser)).output,
                ::testing::HasSubstr(R"("systemUser":")" + systemUser + "\"}"));
    // A PostgreSQL database is shared with tests that run meanwhile; a SQLite file is this test's.
    if (GetParam() == "sqlite") {
        EXPECT_EQ(Run("audit").exitCode, 0);
    }
}

// A mistyped --db must not look like a database without pending withdrawals.
TEST_F(ServerProgramTest, OperatorCommandsRefuseASqliteFileThatIsNotThere) {
    const fs::path missing = directory / "missing.db";
    const std::string copy = (directory / "copy.db").string();
    for (const std::string& command :
         std::vector<std::string>{"admin withdrawals", "admin ledger 1", "audit", "backup " + copy}) {
        const ProgramRun run = RunToEnd(command + " --db sqlite:" + missing.string());
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_NE(run.output.find("no database " + missing.string()), std::string::npos)
            << command << run.output;
        // SQLite by default creates a file that is missing when it is opened, so the error message
        // alone would not prove that nothing was left behind.
        EXPECT_FALSE(fs::exists(missing)) << command;
    }
}

// A --db that names another database (another schema, the game's prefs.db) is refused and left
// as it was, instead of being given the server's tables and listing nothing.
TEST_P(OperatorCommandTest, ADatabaseThatIsNotTheServersIsLeftAsItWas) {
    std::string other;
    if (GetParam() == "sqlite") {
        const fs::path file = directory / "prefs.db";
        auto connection = pemmora::server::OpenSqlite(file.string(), 0);
        ASSERT_TRUE(connection.ok() && (*connection)->Query("CREATE TABLE prefs (key TEXT)").ok());
        other = "sqlite:" + file.string();
    } else {
        // The random name keeps runs that share the PostgreSQL database from meeting in one
        // schema.
        const std::string schema = "pemmora_operator_test_" + std::to_string(std::random_device{}());
        auto pool = pemmora::server::OpenDatabase(database, {.connections = 1});
        ASSERT_TRUE(pool.ok() && (*pool)->Acquire()->Query("CREATE SCHEMA " + schema).ok());
        // Passes a search_path to each connection made with this URL, so unqualified table names
        // resolve in the empty schema. %3D is an encoded "=", which inside a value must not be
        // read as a separator.
        other = database + (database.find('?') == std::string::npos ? "?" : "&") +
                "options=-csearch_path%3D" + schema;
        // std::function needs a callable that can be copied, so the pool moves into a shared_ptr.
        // This keeps its connection open until TearDown drops the schema.
        dropSchema = [pool = std::shared_ptr(std::move(*pool)), schema] {
            (void)pool->Acquire()->Query("DROP SCHEMA " + schema + " CASCADE");
        };
    }
    for (const std::string& command : {"admin withdrawals", "admin ledger 1", "audit"}) {
        const ProgramRun run = RunToEnd(command + " --db '" + other + "'");
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_THAT(run.output, ::testing::HasSubstr("no accounts in this database")) << command;
    }
    // createSchema must be off here, or this check could itself create the tables it is meant to
    // find absent.
    auto pool = pemmora::server::OpenDatabase(other, {.connections = 1, .createSchema = false});
    ASSERT_TRUE(pool.ok()) << pool.error();
    auto served = (*pool)->Acquire()->HasColumn("accounts", "user_id");
    ASSERT_TRUE(served.ok());
    EXPECT_FALSE(*served) << "no tables were made in it";
}

TEST_P(OperatorCommandTest, AuditListsEveryMismatch) {
    int64_t userId = 0;
    (void)PlayerWithPendingWithdrawal(userId);
    // The audit covers the whole database, and a shared PostgreSQL may hold another test's
    // mismatch at this moment, so a clean result can be expected only of this test's own file.
    if (GetParam() == "sqlite") {
        ASSERT_EQ(Run("audit").exitCode, 0);
    }
    auto pool = pemmora::server::OpenDatabase(database, {.connections = 1});
    // Changes the balance without a ledger entry. Points are stored in hundredths, so adding 7
    // shows up as 0.07 against a ledger sum of 0.00.
    ASSERT_TRUE((*pool)
                    ->Acquire()
                    ->Query("UPDATE accounts SET points = points + 7 WHERE user_id = ?", {userId})
                    .ok());
    const ProgramRun audit = Run("audit");
    EXPECT_EQ(audit.exitCode, 1);
    EXPECT_NE(audit.output.find("mismatch user=" + std::to_string(userId) + " points=0.07 ledger=0.00"),
              std::string::npos)
        << audit.output;
    // Takes the change back, so a shared database does not keep the mismatch. The checks above are
    // EXPECTs, and so this runs even when one of them fails.
    ASSERT_TRUE((*pool)
                    ->Acquire()
                    ->Query("UPDATE accounts SET points = points - 7 WHERE user_id = ?", {userId})
                    .ok());
}

TEST_P(OperatorCommandTest, BackupCopiesALiveSqliteDatabaseOnce) {
    const std::string copy = (directory / "copy.db").string();
    const ProgramRun backup = Run("backup " + copy);
    // For PostgreSQL the command declines and points to pg_dump, and nothing further applies.
    if (GetParam() != "sqlite") {
        EXPECT_EQ(backup.exitCode, 1);
        EXPECT_NE(backup.output.find("pg_dump"), std::string::npos);
        return;
    }
    int64_t userId = 0;
    ASSERT_EQ(backup.exitCode, 0) << backup.output;
    (void)PlayerWithPendingWithdrawal(userId);
    EXPECT_EQ(Run("backup " + copy).exitCode, 1) << "never over an existing file";
    // Nor through a link left at the name, which would put the payees where it points.
    const fs::path elsewhere = directory / "elsewhere.db", link = directory / "link.db";
    // The link points to a file that does not exist. A check that follows links would find nothing
    // there and let the copy be written to the target.
    fs::create_symlink(elsewhere, link);
    const ProgramRun linked = Run("backup " + link.string());
    EXPECT_EQ(linked.exitCode, 1);
    EXPECT_THAT(linked.output, ::testing::HasSubstr(link.string() + " exists already"));
    EXPECT_FALSE(fs::exists(elsewhere));
    const std::string second = (directory / "second.db").string();
    // The player was added after the first copy, so this second one must contain the withdrawal.
    // Recent rows may still lie in the -wal file, so a copy of the main file alone could miss
    // them.
    ASSERT_EQ(Run("backup " + second).exitCode, 0);
    struct stat info {};
    ASSERT_EQ(stat(second.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << "the copy holds payees";
    // Calls RunToEnd directly, because Run would add the live database instead of the copy.
    const ProgramRun ledger = RunToEnd("admin ledger " + std::to_string(userId) + " --db sqlite:" + second);
    EXPECT_NE(ledger.output.find(" withdrawal "), std::string::npos) << ledger.output;
}

// The names replace the default numbering, so tests end in /sqlite or /postgresql. SetUp treats
// any value other than "sqlite" as PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Storage, OperatorCommandTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& storage) { return storage.param; });

TEST_F(ServerProgramTest, KeygenWritesAKeyPairOnce) {
    const ProgramRun keygen = RunToEnd("keygen " + directory.string());
    ASSERT_EQ(keygen.exitCode, 0) << keygen.output;
    EXPECT_EQ(keygen.output.rfind("adReceiptPublicKey ", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat((directory / "ad-receipt-private.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_TRUE(fs::exists(directory / "ad-receipt-public.key"));
    // A second run must not replace the pair, since receipts signed with the old private key would
    // no longer verify. The files are read back after this, which also shows that the refused run
    // left them intact.
    EXPECT_EQ(RunToEnd("keygen " + directory.string()).exitCode, 1);
    EXPECT_EQ(RunToEnd("keygen").exitCode, 2);

    // The files read back as the printed key, and what their private key signs verifies.
    auto keys = pemmora::server::ReadAdReceiptKeyFiles(directory);
    ASSERT_TRUE(keys.ok()) << keys.error();
    // Compares the whole output, so the command may print nothing besides this one line, which
    // scripts can then rely on.
    EXPECT_EQ(keygen.output, "adReceiptPublicKey " + keys->publicKey + "\n");
    auto receipt = pemmora::server::SignAdReceipt({7, "5184736", 12, "r1", 1'700'000'000}, keys->privateKey);
    ASSERT_TRUE(receipt.ok());
    // Verifies with the key decoded from its Base64 text, the form in which the command prints it.
    auto verified =
        pemmora::server::VerifyAdReceipt(*receipt, *pemmora::server::DecodeAdReceiptKey(keys->publicKey));
    ASSERT_TRUE(verified.ok()) << verified.error();
    EXPECT_EQ(verified->userId, 7);
}

TEST_F(ServerProgramTest, DamagedKeyFilesAreRefusedWithTheirName) {
    ASSERT_EQ(RunToEnd("keygen " + directory.string()).exitCode, 0);
    // A well-formed key of the right length, so the last row can be refused only by checking that
    // the two halves belong together.
    auto other = pemmora::server::NewAdReceiptKeyPair();
    ASSERT_TRUE(other.ok());
    const struct {
        const char* name;
        const char* file;
        std::string text;  // "" removes the file
        const char* error;
    } cases[] = {
        {"garbage", "ad-receipt-private.key", "not a key\n",
         "ad-receipt-private.key: not Base64 of 32 bytes"},
        {"missing", "ad-receipt-public.key", "", "cannot read"},
        {"another pair's", "ad-receipt-public.key", other->publicKey + "\n", "is not the public key of"},
    };
    for (const auto& c : cases) {
        // Adds the row's name to each failure in this round, as the checks below do not print it
        // themselves.
        SCOPED_TRACE(c.name);
        const fs::path kept = directory / "kept";
        // Starts from an empty folder and two good files in each round, so that one file is
        // damaged and nothing carries over from the row before.
        fs::remove_all(kept);
        fs::create_directory(kept);
        for (const char* file : {"ad-receipt-private.key", "ad-receipt-public.key"})
            fs::copy_file(directory / file, kept / file);
        if (c.text.empty())
            fs::remove(kept / c.file);
        else
            std::ofstream(kept / c.file) << c.text;
        auto read = pemmora::server::ReadAdReceiptKeyFiles(kept);
        ASSERT_FALSE(read.ok());
        EXPECT_THAT(read.error(), ::testing::HasSubstr(c.error));
    }
}

}  // namespace
