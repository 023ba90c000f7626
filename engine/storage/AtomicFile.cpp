/*
 * Replaces a file by writing a temporary one beside it, flushing it to disk and renaming it over
 * the target, so readers see the old or the new content, not a mixture. The order matters: a
 * rename before fsync() could expose incomplete data after a crash.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace engine {

namespace {

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write() may accept only part of the data, so the loop goes on from there.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool replaceFileAtomically(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, text) && ::fsync(fd) == 0;
        // Closes even after a failed write, and counts a close error as failure.
        ok = (::close(fd) == 0) && ok;
    }
    if (ok)
        ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (ok) {
        // Without this the rename itself may be lost on power failure.
        std::string directory = std::filesystem::path(path).parent_path().string();
        if (directory.empty())
            directory = ".";
        int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!ok) {
        // Saved because unlink() may overwrite the errno callers see.
        const int error = errno;
        ::unlink(tmp.c_str());
        errno = error;
    }
    return ok;
}

} // namespace engine
