// The pemmora-server program: its first line, its options and its configuration errors.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    // A normal exit gives 0 to 255, so -1 marks a run that did not end that way.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the program to its end (for options that make it stop at once).
ProgramRun RunToEnd(const std::string& arguments) {
    ProgramRun run;
    // The shell splits the arguments at spaces, so paths passed in must not contain any. popen
    // captures stdout alone, hence the redirection that brings error messages into the same
    // output.
    FILE* pipe = popen((std::string(PEMMORA_SERVER_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t read;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), read);
    // Called after the output has been read to its end: closing earlier could break the pipe while
    // the program is still writing. pclose also waits for the exit and returns a wait status,
    // which has to be unpacked.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ServerProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files.
        directory =
            fs::temp_directory_path() / ("pemmora-program-test-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path WriteFile(const std::string& name, const std::string& text) const {
        const fs::path path = directory / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a program is started on it.
        std::ofstream(path) << text;
        return path;
    }

    fs::path directory;
};

TEST_F(ServerProgramTest, PrintsTheBoundAddressFirstAndServes) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string db = "sqlite:" + (directory / "program.db").string();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Port 0 lets the system pick a free port, which is why the test must learn the real one
        // from the first line.
        execl(PEMMORA_SERVER_PROGRAM, PEMMORA_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--db", db.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if exec fails. _exit leaves without running the exit handlers and buffers
        // the child copied from the test process.
        _exit(127);
    }
    // While the parent holds a write end, the read below would not see end of file if the child
    // died early, and the test would hang.
    close(out[1]);
    std::string line;
    // Waiting for the newline doubles as the wait for start-up, so no sleep is needed before the
    // request.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);

    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    const int port = std::stoi(line.substr(line.rfind(':') + 1));
    EXPECT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get("/api/global/config/advSwitch");
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->body.find("\"sysAdvSwitch\":\"0\""), std::string::npos) << answer->body;
    EXPECT_TRUE(fs::exists(directory / "program.db"));

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit with 0 shows the program handled the signal; the default action would have
    // ended it as killed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stops cleanly on SIGTERM";
}

TEST_F(ServerProgramTest, RefusesBadOptionsAndConfigurationsClearly) {
    const ProgramRun defaults = RunToEnd("--print-default-config");
    ASSERT_EQ(defaults.exitCode, 0);
    std::string illTyped = defaults.output;
    // 20 is the length of the replaced snippet, "pointsPerYuan": 100 with its quotes, and must
    // follow if that default changes.
    illTyped.replace(illTyped.find("\"pointsPerYuan\": 100"), 20, "\"pointsPerYuan\": \"many\"");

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
        {"--frobnicate 1", "unknown option"},
    };
    for (const auto& c : cases) {
        // The valid address comes last, so a bad --listen must be refused even when a good one
        // follows it. A case wrongly accepted would start serving, and RunToEnd would wait for it
        // without end.
        const ProgramRun run = RunToEnd(c.arguments + " --listen 127.0.0.1:0");
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
