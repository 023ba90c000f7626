// SPDX-License-Identifier: MIT
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

// Writes new contents under a temporary name and renames it over the target, and sweeps up the
// temporaries that ended processes left behind. Both halves rest on one naming scheme, this mark
// followed by a decimal pid: the writer appends it, and the sweep parses it back to ask whether
// that process still runs. Changing the scheme on one side means changing it on the other.
constexpr const char* kTemporaryMark = ".tmp";

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part: of 10 bytes it may accept 4, and the loop goes on with the
        // other 6.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const std::string& text) {
    const std::string tmp = path + kTemporaryMark + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, text) && ::fsync(fd) == 0;
        // close() stands first so that the descriptor is released even when writing failed.
        ok = (::close(fd) == 0) && ok;
    }
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (ok) {
        // Without this the rename itself may be lost on power failure.
        std::string directory = std::filesystem::path(path).parent_path().string();
        if (directory.empty()) directory = ".";
        int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failure from here on leaves the result true, as the new file is already in place.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!ok) {
        // unlink may change errno, which the caller reads for the reason.
        const int error = errno;
        ::unlink(tmp.c_str());
        errno = error;
    }
    return ok;
}

void removeAbandonedTemporaries(const std::string& directory,
                                const std::function<bool(const std::string& name)>& owns) {
    namespace fs = std::filesystem;
    const std::string mark = kTemporaryMark;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        const std::string file = entry.path().filename().string();
        // The last mark counts, as a name may hold one itself: "a.tmp.tmp12" gives "a.tmp" and 12.
        const std::size_t at = file.rfind(mark);
        if (at == std::string::npos || at == 0) continue;
        const std::string digits = file.substr(at + mark.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!owns(file.substr(0, at))) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // Another user's live process answers EPERM: it may be writing still.
        const bool running = pid > 0 && pid != ::getpid() &&
                             (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (running) continue;
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
    }
}

}  // namespace engine
