/*
 * Writes, reads and protects whole files through POSIX calls, reporting failures as results with
 * the system's error text. An atomic write goes through a temp file beside the target, which is
 * synced and then renamed over it. The temp name pattern is shared by the writer and by the
 * cleanup that later recognises leftovers, so both must change together.
 */
#include "engine/io/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Reads errno, so call it before any other call that could change it.
Error SystemError(const std::string& what, const std::filesystem::path& path) {
    return Fail(what + " " + path.string() + ": " + std::strerror(errno));
}

// write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the remaining
// 6. A signal's interruption is retried.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A bare name such as "save.json" has an empty parent path, which could not be opened as a folder;
// "." stands in.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

constexpr std::string_view kTempSuffix = "XXXXXX";  // filled in by mkstemp

// Temp files are hidden and named after their target: `.name.tmp-` and six random characters.
std::string TempFilePrefixOf(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

}  // namespace

Result<std::filesystem::path> WriteTempFileBeside(const std::filesystem::path& target,
                                                  std::string_view bytes) {
    // For "data/save.json" this gives "data/.save.json.tmp-XXXXXX". Staying in the target's folder
    // keeps the later rename within one file system.
    std::string pattern = (FolderOf(target) / (TempFilePrefixOf(target) + std::string(kTempSuffix))).string();
    // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return SystemError("cannot create a temp file beside", target);
    std::filesystem::path temp(name.data());
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close may change errno; the cause of a failed write or sync is kept for the message.
    int savedErrno = errno;
    // close stands first so that it runs even when `ok` is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = savedErrno;
        Error error = SystemError("cannot write", temp);
        ::unlink(temp.c_str());
        return error;
    }
    return temp;
}

// Takes over `temp`: it either becomes the target or is unlinked when the rename fails.
Status ReplaceWithTempFile(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Error error = SystemError("cannot replace", target);
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself lives in the folder; sync it so the new name survives a power loss.
    std::filesystem::path folder = FolderOf(target);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the target already holds the new contents; an error means only that the rename
    // may not survive a power loss.
    if (dir < 0) return SystemError("cannot open folder", folder);
    bool synced = ::fsync(dir) == 0;
    ::close(dir);
    if (!synced) return SystemError("cannot sync folder", folder);
    return Ok{};
}

// Compares folders as path text, without resolving links. For "save.json" the prefix
// ".save.json.tmp-" has 15 characters, so a match has exactly 21.
bool IsTempFileOf(const std::filesystem::path& candidate, const std::filesystem::path& target) {
    const std::string name = candidate.filename().string();
    const std::string prefix = TempFilePrefixOf(target);
    return FolderOf(candidate) == FolderOf(target) && name.size() == prefix.size() + kTempSuffix.size() &&
           name.starts_with(prefix);
}

void RemoveLeftoverTempFiles(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // If the folder cannot be opened, `ec` takes the error and the loop has no entries.
    for (const auto& entry : fs::directory_iterator(FolderOf(target), ec)) {
        // A folder or link of that name is not ours to delete.
        if (IsTempFileOf(entry.path(), target) && fs::is_regular_file(fs::symlink_status(entry.path(), ec)))
            fs::remove(entry.path(), ec);
    }
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    auto temp = WriteTempFileBeside(path, bytes);
    if (!temp) return Fail(temp.error());
    return ReplaceWithTempFile(*temp, path);
}

Status MakePrivateFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Replacing the mode drops group and other access, and closing the folder first keeps other
    // users out while its files are changed.
    if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return Fail("cannot make " + folder.string() + " private: " + ec.message());
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Subfolders are skipped, so their contents keep their modes.
        if (!entry.is_regular_file(ec)) continue;
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
        if (ec) return Fail("cannot make " + entry.path().string() + " private: " + ec.message());
    }
    if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
    return Ok{};
}

Result<std::string> ReadFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open", path);
    std::string contents;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before close, which could change errno.
            Error error = SystemError("cannot read", path);
            ::close(fd);
            return error;
        }
        // Zero bytes means end of file, so an empty file yields an empty string rather than an
        // error.
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return contents;
}

}  // namespace engine
