/*
 * Saves bytes under a second name and renames that file over the target. Once the temporary file
 * is open, any failure up to the rename removes it and leaves the target as it was. Saves of one
 * file must not overlap, since they would share the temporary file.
 */
#include "board/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace board {
namespace {

engine::Error SystemError(const std::string& what, const std::filesystem::path& path) {
    return engine::Fail(what + " " + path.string() + ": " + std::strerror(errno));
}

// Opens, fsyncs and closes a folder so a rename inside it is on disk.
engine::Status SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open folder", folder);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) return SystemError("cannot flush folder", folder);
    return engine::Ok{};
}

}  // namespace

std::filesystem::path TemporaryFileOf(const std::filesystem::path& file) {
    auto temporary = file;
    // Appends to the whole name, 'a.json' giving 'a.json.tmp', in the same folder, as rename
    // cannot cross file systems.
    temporary += ".tmp";
    return temporary;
}

void RemoveUnfinishedSave(const std::filesystem::path& file) {
    const auto temporary = TemporaryFileOf(file);
    std::error_code error;
    // symlink_status does not follow links, so a link or a folder of that name is left alone.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, error)))
        std::filesystem::remove(temporary, error);
}

engine::Status WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const auto temporary = TemporaryFileOf(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return SystemError("cannot create", temporary);
    const auto fail = [&](const std::string& what) {
        // Built first, because close and unlink may overwrite errno.
        auto error = SystemError(what, temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One write may take only part: after 4096 of 10000 bytes, the next starts at 4096 with
        // 5904 left.
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        written += static_cast<std::size_t>(n);
    }
    // Must precede the rename, or a crash could leave the new name on content that never reached
    // the disk.
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return SystemError("cannot close", temporary);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        auto error = SystemError("cannot replace", file);
        ::unlink(temporary.c_str());
        return error;
    }
    // A bare file name has an empty parent path, which cannot be opened.
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // An error from here comes after the rename: the file already has the new content.
    return SyncFolder(folder);
}

}  // namespace board
