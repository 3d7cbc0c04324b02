/*
 * Checks file reading, atomic replacement and folder privacy in a real temporary folder held by
 * the fixture. A write first fills a temp file beside the target and then renames it over the
 * target, so the tests stop between the two steps, look for leftovers and compare permission bits.
 * Calls return a result that is either ok or carries an error text naming the file.
 */
#include "engine/io/file_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class FileUtilTest : public ::testing::Test {
  protected:
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    testing::TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::filesystem::path file = dir.Path() / "cookie.dat";
};

TEST_F(FileUtilTest, WriteThenReadGivesTheSameBytes) {
    // The explicit length, 4 + 1 + 1 + 5 = 11, keeps what follows the zero byte; without it the
    // string would end after 'head'.
    const std::string bytes("head\0\xff tail", 11);
    ASSERT_TRUE(WriteFileAtomically(file, bytes).ok());
    ASSERT_TRUE(WriteFileAtomically(file, bytes + "more").ok());
    auto read = ReadFile(file);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, bytes + "more");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"cookie.dat"}) << "a temp file was left behind";
}

TEST_F(FileUtilTest, CrashBeforeTheRenameLeavesTheOldFileIntact) {
    ASSERT_TRUE(WriteFileAtomically(file, "old").ok());
    auto temp = WriteTempFileBeside(file, "new contents");  // and then the process dies
    ASSERT_TRUE(temp.ok());
    // A rename can replace the target in one step only within one file system, which sharing the
    // folder ensures.
    EXPECT_EQ(temp->parent_path(), file.parent_path());
    EXPECT_EQ(*ReadFile(file), "old");

    // The next write still works and the stale temp file does not get in its way.
    ASSERT_TRUE(WriteFileAtomically(file, "newer").ok());
    EXPECT_EQ(*ReadFile(file), "newer");
}

TEST_F(FileUtilTest, LeftoverTempFilesOfTheTargetAreRemoved) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(WriteFileAtomically(file, "old").ok());
    auto leftover = WriteTempFileBeside(file, "half");  // a write killed before its rename
    ASSERT_TRUE(leftover.ok());
    auto othersLeftover = WriteTempFileBeside(dir.Path() / "other.dat", "kept");
    ASSERT_TRUE(othersLeftover.ok());
    fs::create_directory(dir.Path() / ".cookie.dat.tmp-folder");

    EXPECT_TRUE(IsTempFileOf(*leftover, file));
    // Four near misses: the target itself, a name without the leading dot, another target's temp
    // file, and the right name in the wrong folder.
    for (const fs::path& notOne : {file, dir.Path() / "cookie.dat.tmp", *othersLeftover,
                                   dir.Path() / "elsewhere" / leftover->filename()})
        EXPECT_FALSE(IsTempFileOf(notOne, file)) << notOne;

    RemoveLeftoverTempFiles(file);
    EXPECT_FALSE(fs::exists(*leftover));
    EXPECT_TRUE(fs::exists(*othersLeftover)) << "another file's write";
    EXPECT_TRUE(fs::is_directory(dir.Path() / ".cookie.dat.tmp-folder")) << "only regular files go";
    EXPECT_EQ(*ReadFile(file), "old");
}

TEST_F(FileUtilTest, APrivateFolderAndItsFilesAreTheOwnersOnly) {
    namespace fs = std::filesystem;
    const fs::path folder = dir.Path() / "data";
    ASSERT_TRUE(MakePrivateFolder(folder).ok()) << "created when absent";
    std::ofstream(folder / "prefs.db") << "x";
    // Opened up so that the second MakePrivateFolder call has to tighten a folder and a file that
    // already exist: the folder goes from 0777 to 0700 and prefs.db from 0604 to 0600.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "prefs.db",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(WriteFileAtomically(folder / "cookie.dat", "y").ok());
    ASSERT_TRUE(MakePrivateFolder(folder).ok());
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    for (const char* file : {"prefs.db", "cookie.dat"})
        EXPECT_EQ(fs::status(folder / file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << file;
}

TEST_F(FileUtilTest, ErrorsNameTheFile) {
    auto missing = ReadFile(dir.Path() / "absent.dat");
    ASSERT_FALSE(missing.ok());
    EXPECT_THAT(missing.error(), HasSubstr("absent.dat"));

    EXPECT_FALSE(ReadFile(dir.Path()).ok()) << "a folder read as a file";

    auto noFolder = WriteFileAtomically(dir.Path() / "no" / "such" / "file", "x");
    ASSERT_FALSE(noFolder.ok());
    EXPECT_THAT(noFolder.error(), HasSubstr("file"));

    std::filesystem::create_directories(dir.Path() / "taken");
    // Gives the folder contents, so the check below can tell whether the failed write disturbed
    // them.
    std::filesystem::create_directories(dir.Path() / "taken" / "inside");
    EXPECT_FALSE(WriteFileAtomically(dir.Path() / "taken", "x").ok()) << "replaced a folder";
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken" / "inside"));
    // Failed writes must clean up their temp files too.
    for (const auto& name : FolderEntries()) EXPECT_THAT(name, ::testing::Not(HasSubstr(".tmp-")));
}

}  // namespace
}  // namespace engine
