/*
 * Runs the key-value store on a real file in a temporary folder and checks what is still there
 * after it is opened again. Several tests write in an inner scope, let the store be destroyed,
 * then reopen the same path through OpenStore, which also collects log lines in the fixture. Two
 * tests write in a forked child that ends by SIGKILL, so the store gets no chance to tidy up
 * before the parent reads the file. The others cover absent keys, a damaged file, a path that
 * cannot be opened and an explicit Save.
 */
#include "engine/io/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>

#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    // The log callback writes to the fixture's `logLines`, so the store must not outlive the
    // fixture. A failed open records a test failure and returns null.
    std::unique_ptr<KeyValueStore> OpenStore() {
        auto store = KeyValueStore::Open(file, [this](const std::string& line) { logLines.push_back(line); });
        EXPECT_TRUE(store.ok()) << store.error();
        return store ? std::move(store).value() : nullptr;
    }

    // Runs `body` in a child process and returns how it ended: its exit code, or 128 + signal.
    static int RunInChild(const std::function<void()>& body) {
        pid_t child = fork();
        if (child == 0) {
            body();
            // _exit skips destructors and exit handlers. Returning instead would let the child
            // carry on with the test run, and its copy of `dir` would delete the folder that the
            // parent still uses.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // SIGKILL is 9, so a killed child gives 137, well clear of the small exit codes that the
        // bodies use.
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    testing::TempDir dir;
    // `dir` is declared first because this initializer reads its path. The `data` folder is not
    // created here, so Open has to make it.
    std::filesystem::path file = dir.Path() / "data" / "prefs.db";
    std::vector<std::string> logLines;
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirKindAcrossReopen) {
    {
        auto store = OpenStore();
        store->SetInt("int", -7);
        store->SetFloat("float", 0.1f);
        store->SetString("text", "彩钻");
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("int"), -7);
    // The comparison is exact, so 0.1f must come back without any loss of precision.
    EXPECT_EQ(store->GetFloat("float"), 0.1f);
    EXPECT_EQ(store->GetString("text"), "彩钻");

    // Another kind's getter sees the default, as if the key were absent.
    EXPECT_EQ(store->GetString("int", "def"), "def");
    EXPECT_EQ(store->GetFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(store->GetInt("float", 9), 9);
    EXPECT_EQ(store->GetInt("text", 9), 9);
    EXPECT_TRUE(store->HasKey("int"));
    EXPECT_TRUE(store->HasKey("text"));
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefault) {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 5), 5);
    EXPECT_EQ(store->GetFloat("missing"), 0.f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "x"), "x");
}

TEST_F(KeyValueStoreTest, StoringAnotherKindReplacesTheValue) {
    {
        auto store = OpenStore();
        store->SetString("key", "text");
        store->SetInt("key", 3);
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("key"), 3);
    // A key holds one value of one kind: the int took the place of the string, so the string
    // getter falls back to its default.
    EXPECT_EQ(store->GetString("key", "gone"), "gone");
}

TEST_F(KeyValueStoreTest, UnusualKeysAndValuesRoundTrip) {
    // The explicit length 3 keeps the NUL and the "b"; built from the bare literal, the string
    // would end after "a".
    const std::string withNul("a\0b", 3);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"", "empty key"}, {"'; DROP TABLE kv; --", "quote in key"}, {"empty value", ""},
        {"nul", withNul},  {"long", std::string(100000, 'x')},
    };
    const std::vector<std::pair<std::string, float>> floats = {
        {"max", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"negative zero", -0.f},
    };
    {
        auto store = OpenStore();
        for (const auto& [key, value] : texts) store->SetString(key, value);
        for (const auto& [key, value] : floats) store->SetFloat(key, value);
        store->SetInt("int min", std::numeric_limits<int>::min());
    }
    auto store = OpenStore();
    for (const auto& [key, value] : texts) EXPECT_EQ(store->GetString(key, "absent"), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(store->GetFloat(key, 1), value) << key;
    // -0.f == 0.f is true, so the loop above cannot notice a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(store->GetFloat("negative zero", 1)));
    EXPECT_EQ(store->GetInt("int min"), std::numeric_limits<int>::min());
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLast) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->DeleteKey("a");
        EXPECT_FALSE(store->HasKey("a"));
        // Deleting a key that was not stored is allowed and leaves `b` alone, as the next scope
        // checks.
        store->DeleteKey("never there");
    }
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        // DeleteAll empties the store but leaves it usable: `after`, set on the same open store,
        // must survive the reopen.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        store->SetInt("after", 4);
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(KeyValueStoreTest, ValueSurvivesAProcessKilledRightAfterTheSet) {
    // The temporary store is destroyed at the end of this statement, so no open store is carried
    // across the fork.
    OpenStore()->SetInt("before", 1);
    int ended = RunInChild([&] {
        auto store = KeyValueStore::Open(file);
        // A gtest failure in the child would not reach the parent, so problems are reported as
        // exit codes, which the ASSERT on `ended` shows.
        if (!store) _exit(2);
        (*store)->SetInt("life", 4);
        (*store)->SetString("exit", "2024-05-01");
        // SIGKILL cannot be caught, so neither the store's destructor nor an exit handler can
        // write the values late.
        kill(getpid(), SIGKILL);
    });
    ASSERT_EQ(ended, 128 + SIGKILL);
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("before"), 1);
    EXPECT_EQ(store->GetInt("life"), 4);
    EXPECT_EQ(store->GetString("exit"), "2024-05-01");
}

TEST_F(KeyValueStoreTest, FailedWritesAreLoggedKeptAndRetried) {
    OpenStore();
    // The child cannot grow files past 64 KiB, as on a full disk.
    int ended = RunInChild([&] {
        std::vector<std::string> lines;
        auto opened = KeyValueStore::Open(file, [&](const std::string& line) { lines.push_back(line); });
        if (!opened) _exit(2);
        auto& store = *opened;
        // A write past the limit raises SIGXFSZ, which kills the process by default. With the
        // signal ignored, the write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        // The first value is the soft limit, which is what takes effect. The hard limit stays
        // unlimited so that the child may raise the soft one again below.
        rlimit limit{64 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        // 1 << 20 is 1 MiB, sixteen times the 64 KiB limit, so the write must fail while the value
        // stays readable from memory.
        store->SetString("big", std::string(1 << 20, 'b'));
        if (lines.size() != 1 || lines[0].find("changes kept in memory") == std::string::npos) _exit(3);
        if (store->GetString("big").size() != 1 << 20) _exit(4);
        if (store->Save()) _exit(5);

        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        // This set triggers the retry: the pending `big` is written along with `small`, and both
        // must survive the kill.
        store->SetInt("small", 1);
        if (lines.size() != 2 || lines[1].find("works again") == std::string::npos) _exit(6);
        kill(getpid(), SIGKILL);
    });
    ASSERT_EQ(ended, 128 + SIGKILL);
    auto store = OpenStore();
    EXPECT_EQ(store->GetString("big").size(), 1u << 20);
    EXPECT_EQ(store->GetInt("small"), 1);
}

TEST_F(KeyValueStoreTest, DamagedFileIsKeptAsideAndReplaced) {
    std::filesystem::create_directories(file.parent_path());
    const std::string garbage(4096, '\x5a');
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the store opens the file.
    std::ofstream(file, std::ios::binary) << garbage;

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("fresh", 1);
    // One line in total: the set on the replacement store must not log anything more.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("kept it as"));

    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with("prefs.db.damaged-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);

    // The first store is closed before the same path is opened again, to show that the replacement
    // file keeps its data.
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("fresh"), 1);
}

TEST_F(KeyValueStoreTest, OpenFailsClearlyWhenNoStoreCanBeMade) {
    // A folder now sits where the file should be. Unlike a damaged file, it must be left in place
    // and reported as an error.
    std::filesystem::create_directories(file);
    auto store = KeyValueStore::Open(file);
    ASSERT_FALSE(store.ok());
    EXPECT_THAT(store.error(), HasSubstr("folder"));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(KeyValueStoreTest, SaveFoldsTheJournalIntoTheFile) {
    auto store = OpenStore();
    store->SetString("key", "value");
    ASSERT_TRUE(store->Save().ok());
    // A copy of the main file alone (no journal) already holds the value.
    auto copy = dir.Path() / "copy.db";
    // The store is still open, so the copy shows what Save wrote, not what closing the store might
    // add.
    std::filesystem::copy_file(file, copy);
    auto reopened = KeyValueStore::Open(copy);
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ((*reopened)->GetString("key"), "value");
}

}  // namespace
}  // namespace engine
