/*
 * Checks how the player's progress is kept on disk: the exact bytes written, what is read back,
 * and what becomes of a damaged or half-written file. Each file test works in a temporary folder
 * of its own, where it plants bytes, lets GameData::Open read, replace or create the store, and
 * then looks at the store and at what lies beside it. Expected files are mostly built with
 * GameData::EncodeFile, so its framing is checked on its own against literal bytes. The failure
 * tests kill a forked child and cap the process's file size, which ties them to POSIX systems.
 */
#include "board/game_data.h"
#include "engine/io/file_util.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace board {
namespace {

namespace fs = std::filesystem;

// The length is given because the literal's first byte is zero: built from the pointer alone, the
// string would be empty.
const std::string kHeader(
    "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00", 22);
// Has the keys in the order the store writes them, as one test compares the text byte for byte.
// Other tests edit it by searching or by position: the opening brace, the quoted key and the colon
// take 15 characters, so the coins 120 start at offset 15.
const std::string kExample =
    R"({"player_coin":120,"opened_level":3,"single_breaker":0,"row_breaker":1,"column_breaker":0,)"
    R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
    R"("level_statistics":[{"level_number":1,"level_score":5400,"level_star":3},)"
    R"({"level_number":2,"level_score":2100,"level_star":1}]})";

class GameDataFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pemmora-gamedata-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X characters, so it needs a buffer it
        // may change. The name is kept only once the folder exists.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Must be the name GameData::Open uses inside the folder, since tests both plant and read the
    // store through this path.
    fs::path File() const { return folder / "cookie.dat"; }
    // A missing file reads as an empty string, just like an empty one.
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Write(const fs::path& path, const std::string& bytes) const {
        // Replaces what was there. The stream is a temporary, closed at the end of the statement,
        // so the bytes are in the file before the next line opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Matched by its beginning because the rest of the name differs from copy to copy. The
            // folder is listed in no fixed order, so callers rely on the number found, or on the
            // only one.
            if (entry.path().filename().string().starts_with("cookie.dat.damaged-"))
                found.push_back(entry.path());
        }
        return found;
    }

    std::vector<fs::path> TempFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (engine::IsTempFileOf(entry.path(), File())) found.push_back(entry.path());
        }
        return found;
    }

    fs::path folder;
};

// Caps the size of files this process writes, for as long as it lives; writes past it fail.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit is lowered. By default, writing past the limit raises
    // SIGXFSZ and ends the process; ignored, the write fails with an error that the code under
    // test can handle.
    explicit FileSizeLimit(rlim_t bytes) : oldSignal(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit capped = old;
        // Only the soft limit goes down. The hard one stays, which is what lets the destructor
        // raise the limit again without special rights.
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    // Undoes the steps in reverse: the signal stays ignored until the limit is lifted.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    // A copy would restore the limit and the signal a second time, possibly in the middle of
    // another's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old{};
    void (*oldSignal)(int);
};

// The text length is stored seven bits to a byte, lowest first, with the high bit set while more
// follow. 300 is 2 * 128 + 44, so it becomes 0x80 + 44 = 0xAC and then 0x02. The cases sit at the
// edges: 127 still fits one byte, 128 needs two and 16384 needs three.
TEST(GameDataRecord, HeaderLengthPrefixAndEndByte) {
    const struct {
        std::size_t length;
        std::string prefix;
    } cases[] = {{0, std::string(1, '\0')},
                 {127, "\x7F"},
                 {128, std::string("\x80\x01", 2)},
                 {300, "\xAC\x02"},
                 {16384, std::string("\x80\x80\x01", 3)}};
    for (const auto& c : cases) {
        const std::string json(c.length, ' ');
        const std::string bytes = GameData::EncodeFile(json);
        // Header, prefix, text and one end byte: for 300 characters 22 + 2 + 300 + 1 = 325.
        ASSERT_EQ(bytes.size(), 22 + c.prefix.size() + c.length + 1) << c.length;
        EXPECT_EQ(bytes.substr(0, 22), kHeader);
        EXPECT_EQ(bytes.substr(22, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.back(), '\x0B');
    }
}

// A missing file is a first start and not damage: Open writes the defaults at once and sets no
// copy aside.
TEST_F(GameDataFile, FirstStartWritesTheDefaults) {
    const GameData store = GameData::Open(folder);
    EXPECT_EQ(store.openedLevel, 1);
    const std::string bytes = Read(File());
    const std::string json =
        R"({"player_coin":0,"opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":0,)"
        R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
        R"("level_statistics":[]})";
    EXPECT_EQ(bytes, GameData::EncodeFile(json));
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(GameDataFile, ReadsTheExampleAndWritesItBackByteForByte) {
    Write(File(), GameData::EncodeFile(kExample));
    GameData store = GameData::Open(folder);
    EXPECT_EQ(store.GetPlayerCoin(), 120);
    EXPECT_EQ(store.GetOpendedLevel(), 3);
    EXPECT_EQ(store.GetRowBreaker(), 1);
    EXPECT_EQ(store.GetLevelScore(1), 5400);
    EXPECT_EQ(store.GetLevelStar(2), 1);
    // A level without a record has 0 stars.
    EXPECT_EQ(store.GetLevelStar(9), 0);
    // PrepareGameData gives the JSON text alone, and SaveGameData adds the framing around it.
    EXPECT_EQ(store.PrepareGameData(), kExample);
    ASSERT_TRUE(store.SaveGameData(store.PrepareGameData()));
    EXPECT_EQ(Read(File()), GameData::EncodeFile(kExample));
}

// The eight stocks get the different values 1 to 8, so a setter that wrote into another's field
// would show. The checks go through a second store, which knows only what reached the disk.
TEST_F(GameDataFile, EverySetterRewritesTheFile) {
    GameData store = GameData::Open(folder);
    store.SavePlayerCoin(75);
    store.SaveOpendedLevel(4);
    store.SaveSingleBreaker(1);
    store.SaveRowBreaker(2);
    store.SaveColumnBreaker(3);
    store.SaveRainbowBreaker(4);
    store.SaveOvenBreaker(5);
    store.SaveBeginFiveMoves(6);
    store.SaveBeginRainbow(7);
    store.SaveBeginBombBreaker(8);
    const GameData reread = GameData::Open(folder);
    EXPECT_EQ(reread.playerCoin, 75);
    EXPECT_EQ(reread.openedLevel, 4);
    EXPECT_EQ(reread.singleBreaker, 1);
    EXPECT_EQ(reread.rowBreaker, 2);
    EXPECT_EQ(reread.columnBreaker, 3);
    EXPECT_EQ(reread.rainbowBreaker, 4);
    EXPECT_EQ(reread.ovenBreaker, 5);
    EXPECT_EQ(reread.beginFiveMoves, 6);
    EXPECT_EQ(reread.beginRainbow, 7);
    EXPECT_EQ(reread.beginBombBreaker, 8);
    EXPECT_TRUE(TempFiles().empty());
}

// Score and stars each keep their own best, even from different games: 5000 with 2 stars and then
// 4000 with 3 leave 5000 and 3. Playing level 5 again updates its record, so two levels make two
// records.
TEST_F(GameDataFile, BestScoreAndStarsAreKeptApart) {
    GameData store = GameData::Open(folder);
    store.SaveLevelStatistics(5, 5000, 2);
    store.SaveLevelStatistics(5, 4000, 3);
    store.SaveLevelStatistics(6, 100, 1);
    const GameData reread = GameData::Open(folder);
    ASSERT_EQ(reread.levelStatistics.size(), 2u);
    EXPECT_EQ(reread.GetLevelScore(5), 5000);
    EXPECT_EQ(reread.GetLevelStar(5), 3);
    EXPECT_EQ(reread.GetLevelScore(6), 100);
}

TEST_F(GameDataFile, LenientValuesAsStoredByOlderVersions) {
    // Numbers stored as text and an opened level of 0 are read and corrected, to 42 and 1 here,
    // and must not send the file to the damaged copies.
    const std::string json =
        R"({"player_coin":"42","opened_level":0,"single_breaker":0,"row_breaker":0,"column_breaker":0,)"
        R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
        R"("level_statistics":[{"level_star":2,"level_number":"3","level_score":900},)"
        R"({"level_number":3,"level_score":9999,"level_star":3}]})";
    Write(File(), GameData::EncodeFile(json));
    GameData store = GameData::Open(folder);
    EXPECT_EQ(store.playerCoin, 42);
    EXPECT_EQ(store.openedLevel, 1);
    EXPECT_EQ(store.GetLevelScore(3), 900);  // the first record of a level counts
    EXPECT_EQ(store.levelStatistics[0].entries.front().first, "level_star");  // order kept
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(GameDataFile, DamagedFileIsKeptAsideAndTheGameStartsFresh) {
    const std::string good = GameData::EncodeFile(kExample);
    std::string wrongHeader = good;
    wrongHeader[9] = '\x02';
    std::string wrongLength = good;
    // Byte 22 is the first after the header and holds the low bits of the length, so adding one
    // announces one character more than the text has.
    wrongLength[22] = static_cast<char>(wrongLength[22] + 1);
    std::string noEnd = good;
    noEnd.back() = '\x0C';
    const std::string typed = R"({"player_coin":1.5,"opened_level":1})";
    // Edits a copy of the example at the first place where `from` occurs. `from` has to be in it:
    // otherwise find returns npos and replace throws.
    const auto changed = [](const std::string& from, const std::string& to) {
        std::string json = kExample;
        return GameData::EncodeFile(json.replace(json.find(from), from.size(), to));
    };
    // The damage goes from the outside in: first the framing, then the JSON text, then values of
    // the wrong kind or out of range. An opened level of 102 is refused, while the next test
    // accepts 101. The deeply nested case holds 100000 lists inside one another, which the reader
    // must turn down without running out of stack.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"wrong header", wrongHeader},
        {"wrong length", wrongLength},
        {"no end record", noEnd},
        {"trailing bytes", good + "x"},
        {"endless length", kHeader + std::string(8, '\xFF')},
        {"bad JSON", GameData::EncodeFile("{\"player_coin\":")},
        {"not UTF-8", GameData::EncodeFile("{\"player_coin\":\"\xC3\x28\"}")},
        {"JSON list", GameData::EncodeFile("[1,2]")},
        {"missing key", GameData::EncodeFile(R"({"player_coin":1})")},
        {"float coins", GameData::EncodeFile(typed)},
        {"text coins", GameData::EncodeFile(std::string(kExample).replace(15, 3, "\"abc\""))},
        {"huge coins", GameData::EncodeFile(std::string(kExample).replace(15, 3, "99999999999"))},
        {"record not an object", GameData::EncodeFile(std::string(kExample).replace(
                                     kExample.find("[{"), kExample.size() - kExample.find("[{") - 1, "[5]"))},
        {"digits then letters", changed("\"player_coin\":120", "\"player_coin\":\"12abc\"")},
        {"negative coins", changed("\"player_coin\":120", "\"player_coin\":-1")},
        {"negative stock", changed("\"begin_rainbow\":0", "\"begin_rainbow\":-3")},
        {"opened level far past the pack", changed("\"opened_level\":3", "\"opened_level\":2147483647")},
        {"opened level two past the pack", changed("\"opened_level\":3", "\"opened_level\":102")},
        {"four stars", changed("\"level_star\":3", "\"level_star\":4")},
        {"negative stars", changed("\"level_star\":3", "\"level_star\":-1")},
        {"negative score", changed("\"level_score\":5400", "\"level_score\":-5400")},
        {"level 0", changed("\"level_number\":1,", "\"level_number\":0,")},
        {"nested deep",
         changed("\"level_statistics\":[", "\"deep\":" + std::string(100000, '[') + std::string(100000, ']') +
                                               ",\"level_statistics\":[")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that exactly one damaged copy can be expected below.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(File(), c.bytes);
        const GameData store = GameData::Open(folder);
        EXPECT_EQ(store.playerCoin, 0);
        EXPECT_EQ(store.openedLevel, 1);
        const auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Read(copies[0]), c.bytes);             // nothing of the player's file is lost
        EXPECT_TRUE(GameData::ParseFile(Read(File())));  // a fresh, valid store replaced it
    }
}

// The store of the game as shipped, whose last level is 100.
TEST_F(GameDataFile, EveryNumberAtTheEdgeOfItsRangeIsRead) {
    const struct {
        const char* what;
        std::string from, to;
        // A pointer to member, so that one loop can check a different field in each case.
        int GameData::*field;
        int expected;
    } cases[] = {
        {"no coins", "\"player_coin\":120", "\"player_coin\":0", &GameData::playerCoin, 0},
        {"the last level open", "\"opened_level\":3", "\"opened_level\":100", &GameData::openedLevel, 100},
        {"past the last level by one", "\"opened_level\":3", "\"opened_level\":101", &GameData::openedLevel,
         101},
        {"opened level 0 reads as 1", "\"opened_level\":3", "\"opened_level\":0", &GameData::openedLevel, 1},
        {"negative opened level reads as 1", "\"opened_level\":3", "\"opened_level\":-7",
         &GameData::openedLevel, 1},
        {"coins as text", "\"player_coin\":120", "\"player_coin\":\"12\"", &GameData::playerCoin, 12},
        {"a full purse", "\"player_coin\":120", "\"player_coin\":2147483647", &GameData::playerCoin,
         2147483647},
    };
    for (const auto& c : cases) {
        std::string json = kExample;
        json.replace(json.find(c.from), c.from.size(), c.to);
        // The folder is not emptied between cases. A file wrongly taken as damaged would leave a
        // copy that also fails the cases after it.
        Write(File(), GameData::EncodeFile(json));
        const GameData store = GameData::Open(folder);
        EXPECT_EQ(store.*c.field, c.expected) << c.what;
        EXPECT_TRUE(DamagedCopies().empty()) << c.what;
    }
    std::string noStars = kExample;
    // The searched text is 14 characters long and is first found in level 1's record, the one read
    // below.
    noStars.replace(noStars.find("\"level_star\":3"), 14, "\"level_star\":0");
    Write(File(), GameData::EncodeFile(noStars));
    EXPECT_EQ(GameData::Open(folder).GetLevelStar(1), 0);
    EXPECT_TRUE(DamagedCopies().empty());
}

// The first Open has already put a fresh store in place of the garbage, so the second garbage is
// new damage. The two copies need different names, or the later would overwrite the earlier and
// leave one.
TEST_F(GameDataFile, SecondDamageInTheSameSecondKeepsBothCopies) {
    Write(File(), "garbage one");
    (void)GameData::Open(folder);
    Write(File(), "garbage two");
    (void)GameData::Open(folder);
    EXPECT_EQ(DamagedCopies().size(), 2u);
}

// A save that died before its rename leaves a partial temporary file and the old store intact.
TEST_F(GameDataFile, InterruptedSaveLeavesTheOldFileReadable) {
    Write(File(), GameData::EncodeFile(kExample));
    // 40 bytes are the 22 of the header, two of the length and the first 16 characters of text, so
    // the file stops in the middle of the JSON.
    const std::string partial = GameData::EncodeFile(kExample).substr(0, 40);
    ASSERT_TRUE(engine::WriteTempFileBeside(File(), partial).ok());
    ASSERT_EQ(TempFiles().size(), 1u);
    // Opening must read the real store, ignore the partial one and clear it away.
    GameData store = GameData::Open(folder);
    EXPECT_EQ(store.playerCoin, 120);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_TRUE(TempFiles().empty()) << "the leftover is removed at start";

    store.SavePlayerCoin(130);
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(GameData::Open(folder).playerCoin, 130);
}

// A process killed at any moment while saving leaves a store that reads back whole.
TEST_F(GameDataFile, KilledWhileSavingLeavesAReadableStore) {
    (void)GameData::Open(folder);
    // The kill comes 2 ms after the fork in round 0 and 1.5 ms later in each round, up to 18.5 ms
    // in round 11, so that it lands at different points of a save.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameData store = GameData::Open(folder);
            // The loop has no end, so the child never returns into the test runner; only the kill
            // stops it. The parent waits for its exit before reading, so nothing is still writing.
            for (int coin = 1;; ++coin) store.SavePlayerCoin(coin);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Parses the bytes directly, because Open would replace a broken store with a fresh one
        // and hide the failure.
        auto store = GameData::ParseFile(Read(File()));
        ASSERT_TRUE(store) << "round " << round << ": " << store.error();
        EXPECT_TRUE(DamagedCopies().empty());
    }
}

TEST_F(GameDataFile, FailedSaveKeepsTheOldFile) {
    Write(File(), GameData::EncodeFile(kExample));
    GameData store = GameData::Open(folder);
    {
        // Held only for the one save inside these braces, so that the checks after it run without
        // the cap.
        const FileSizeLimit limit(1);  // the temporary file cannot be written whole
        EXPECT_FALSE(store.SaveGameData("{}"));
    }
    // The save failed while writing its temporary file, so the real one was never touched, and the
    // partial file was removed as well.
    EXPECT_EQ(Read(File()), GameData::EncodeFile(kExample));
    EXPECT_TRUE(TempFiles().empty());
}

// A store built without Open has no path: its setters change the fields in memory and nothing
// else.
TEST(GameDataMemory, InMemoryStoreWritesNothing) {
    GameData store;
    store.SavePlayerCoin(10);
    EXPECT_TRUE(store.File().empty());
    // Position 1 is right after the opening brace, so the coins are the first key and carry the
    // new value.
    EXPECT_EQ(store.PrepareGameData().find("\"player_coin\":10"), 1u);
}

}  // namespace
}  // namespace board
