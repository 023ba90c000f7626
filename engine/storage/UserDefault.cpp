// SPDX-License-Identifier: MIT
#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "haulix-settings 1";
constexpr const char* kAsideMark = ".corrupt-";
// Seventeen keys take under 400 bytes; a file far larger is not one this game wrote.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// The game keeps a few hundred keys; more than this are junk that would be carried forward and
// rewritten on every save. Dropped, and counted as such.
constexpr std::size_t kMaxEntries = 4096;

std::mutex gSharedMutex;
UserDefault* gShared = nullptr;  // never deleted: game objects keep references to it
std::string gSharedDirectory;
bool gSharedDirectoryChosen = false;
UserDefault* gStandIn = nullptr;
// Apart from gSharedMutex: a store reads the rule while it writes, and setStorageDirectory
// writes (a salvaged file) while it holds gSharedMutex.
std::mutex gRuleMutex;
UserDefault::MergeRule gMergeRule;

UserDefault::MergeRule mergeRule() {
    std::lock_guard lock(gRuleMutex);
    return gMergeRule;
}

// A write holds the lock for a few milliseconds. One held far longer belongs to a process that
// was stopped mid-write; this one writes without it rather than freeze the game.
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(1);

// Held while a store reads, merges and replaces its file, so that two processes never both
// write what they read before the other's write. Closing the descriptor releases it, also when
// the process is killed.
class FolderLock {
public:
    explicit FolderLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        // A directory that takes no lock file takes no settings file either: the write fails.
        if (fd_ < 0) return;
        const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > giveUp) {
                log::warning("settings: " + path + " stays locked; writing without it");
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Separators inside a key would break the line format, and '%' is escaped too so that the result
// reads back one way only: "a b" becomes "a%20b" and "50%" becomes "50%25".
std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '%' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

bool unescapeKey(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        char hex[3] = {text[i + 1], text[i + 2], 0};
        char* end = nullptr;
        long value = std::strtol(hex, &end, 16);
        if (end != hex + 2) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

bool parseInt64(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
}

// Splits "a b c" on single spaces; the format never writes other separators.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t space = line.find(' ', start);
        out.push_back(line.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return out;
}

std::string countsText(std::size_t kept, std::size_t dropped) {
    return std::to_string(kept) + (kept == 1 ? " entry" : " entries") + " kept, " + std::to_string(dropped) +
           " dropped";
}

std::int64_t asNumber(const std::variant<bool, std::int64_t>& entry) {
    if (const bool* b = std::get_if<bool>(&entry)) return *b ? 1 : 0;
    return std::get<std::int64_t>(entry);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

}  // namespace

void UserDefault::setMergeRule(MergeRule rule) {
    std::lock_guard lock(gRuleMutex);
    gMergeRule = std::move(rule);
}

UserDefault& UserDefault::getInstance() {
    std::lock_guard lock(gSharedMutex);
    if (gStandIn) return *gStandIn;
    if (!gShared) {
        if (!gSharedDirectoryChosen) {
            gSharedDirectory = defaultStorageDirectory();
            gSharedDirectoryChosen = true;
        }
        gShared = new UserDefault(gSharedDirectory);
    }
    return *gShared;
}

void UserDefault::setStorageDirectory(const std::string& directory) {
    std::lock_guard lock(gSharedMutex);
    gSharedDirectory = directory;
    gSharedDirectoryChosen = true;
    if (gShared) gShared->open(directory);
}

// Works out the default without recording it, so asking does not settle the directory as
// getInstance() does.
std::string UserDefault::getStorageDirectory() {
    std::lock_guard lock(gSharedMutex);
    return gSharedDirectoryChosen ? gSharedDirectory : defaultStorageDirectory();
}

std::string UserDefault::defaultStorageDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/haulix";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/haulix";
    return "";
}

UserDefault::UserDefault(const std::string& directory) { open(directory); }

// Skips open(), so path_ stays empty and writeFile() returns before touching the disk.
std::unique_ptr<UserDefault> UserDefault::scratch() { return std::unique_ptr<UserDefault>(new UserDefault()); }

UserDefault::ScopedInstance::ScopedInstance(UserDefault& standIn) {
    std::lock_guard lock(gSharedMutex);
    previous_ = gStandIn;
    gStandIn = &standIn;
}

UserDefault::ScopedInstance::~ScopedInstance() {
    std::lock_guard lock(gSharedMutex);
    gStandIn = previous_;
}

void UserDefault::open(const std::string& directory) {
    std::lock_guard lock(mutex_);
    directory_ = directory;
    path_.clear();
    values_.clear();
    base_.clear();
    dirty_ = false;
    persistent_ = false;
    warnedWrite_ = false;
    if (directory_.empty()) {
        log::warning("settings: no storage directory; progress is kept in memory only");
        return;
    }
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (!fs::is_directory(directory_, ec)) {
        log::warning("settings: cannot create " + directory_ + "; progress is kept in memory only");
        return;
    }
    path_ = (fs::path(directory_) / kFileName).string();
    persistent_ = true;
    load();
}

void UserDefault::load() {
    const std::string fileName = kFileName;
    removeAbandonedTemporaries(directory_, [&](const std::string& name) { return name == fileName; });

    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        leaveUnread(std::string("cannot be examined (") + std::strerror(errno) + ")");
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        leaveUnread(S_ISDIR(info.st_mode) ? "is a directory, not a settings file" : "is not a regular file");
        return;
    }
    std::string text;
    const Read read = readAll(path_, text);
    if (read == Read::Missing) return;
    if (read == Read::Failed) {
        leaveUnread(std::string("cannot be read (") + std::strerror(errno) + ")");
        return;
    }

    Parsed parsed = parse(text);
    if (read == Read::Cut) {
        // Only the first part was read; the rest counts as damage.
        parsed.ok = false;
    }
    const std::size_t kept = parsed.values.size();
    values_ = parsed.values;
    base_ = std::move(parsed.values);
    if (parsed.ok) return;
    const std::string why = text.empty()        ? "is empty"
                            : read == Read::Cut ? "is larger than the " + std::to_string(kMaxFileBytes) +
                                                      " bytes a settings file may be (the rest is unread)"
                                                : "is damaged";
    // With nothing in it that reads, moving it aside loses nothing even if no fresh file follows.
    if (kept == 0) {
        moveAside(why, kept, parsed.dropped);
        return;
    }
    // The kept entries must outlive this run even if nothing is written before it ends, and the
    // damaged file must stay where the next start finds it until they are written.
    FolderLock lock((fs::path(directory_) / kLockFileName).string());
    bool made = false;
    const std::string aside = keepAside(text, made);
    if (aside.empty()) {
        log::error("settings: " + path_ + " " + why + " and cannot be kept aside (" + std::strerror(errno) +
                   "); left in place, " + countsText(kept, parsed.dropped));
        dirty_ = true;
        return;
    }
    log::error("settings: " + path_ + " " + why + "; kept as " + aside + ", " + countsText(kept, parsed.dropped));
    dirty_ = !writeLocked();
}

UserDefault::Read UserDefault::readAll(const std::string& path, std::string& text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
    char buffer[16384];
    Read result = Read::Whole;
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return Read::Failed;
        }
        if (n == 0) break;
        const std::size_t room = kMaxFileBytes - text.size();
        text.append(buffer, std::min(room, static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) > room) {
            result = Read::Cut;
            break;
        }
    }
    ::close(fd);
    return result;
}

UserDefault::Parsed UserDefault::parse(const std::string& text) {
    Parsed out;
    // An editor may save the file with a byte-order mark or Windows line ends; the entries are the
    // same, so they read the same.
    constexpr const char kByteOrderMark[] = "\xEF\xBB\xBF";
    std::size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    bool header = false;
    bool ended = false;
    std::int64_t endCount = -1;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            // Every line is written whole with its newline: a line without one was cut off, and
            // what is left of it may read as another value. Dropped, never guessed.
            out.ok = false;
            if (header) ++out.dropped;
            break;
        }
        std::string line = text.substr(start, newline - start);
        start = newline + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!header) {
            header = true;
            if (line != kHeader) {
                // Another format or none at all: nothing in it can be trusted.
                out.ok = false;
                out.dropped += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                                                                   text.end(), '\n'));
                return out;
            }
            continue;
        }
        if (ended) {
            out.ok = false;  // nothing may follow the end line
            ++out.dropped;
            continue;
        }
        std::vector<std::string> f = fields(line);
        if (f.size() == 2 && f[0] == "end") {
            ended = true;
            if (!parseInt64(f[1], endCount)) endCount = -1;
            continue;
        }
        // Only what the writer itself would write: "007" or "%41" may be a damaged "1007" or "%4A".
        std::string key;
        std::int64_t number = 0;
        const bool keyOk = f.size() == 3 && unescapeKey(f[1], key) && escapeKey(key) == f[1];
        if (keyOk && out.values.size() >= kMaxEntries && !out.values.count(key)) {
            out.ok = false;
            ++out.dropped;
        } else if (keyOk && f[0] == "bool" && (f[2] == "true" || f[2] == "false")) {
            out.values[key] = Entry(f[2] == "true");
        } else if (keyOk && f[0] == "int" && parseInt64(f[2], number) && std::to_string(number) == f[2]) {
            out.values[key] = Entry(number);
        } else {
            out.ok = false;
            ++out.dropped;
        }
    }
    if (!header || !ended || endCount != static_cast<std::int64_t>(out.values.size())) out.ok = false;
    return out;
}

void UserDefault::leaveUnread(const std::string& why) {
    // Not ours to move or replace: it may be whole and only out of reach (another user's file,
    // a permission mistake). Nothing is written to it for the rest of the run.
    log::error("settings: " + path_ + " " + why + "; left as it is, progress is kept in memory only");
    path_.clear();
    persistent_ = false;
}

std::string UserDefault::asideName() const {
    std::string aside = path_ + kAsideMark + timestamp();
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = path_ + kAsideMark + timestamp() + "-" + std::to_string(n);
    }
    return aside;
}

bool UserDefault::moveAside(const std::string& why, std::size_t kept, std::size_t dropped) {
    const std::string aside = asideName();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        log::error("settings: " + path_ + " " + why + " and cannot be moved aside (" + ec.message() + "); " +
                   countsText(kept, dropped));
        return false;
    }
    log::error("settings: " + path_ + " " + why + "; kept as " + aside + ", " + countsText(kept, dropped));
    return true;
}

std::string UserDefault::keepAside(const std::string& text, bool& made) {
    made = false;
    // A start whose fresh file could not be written kept it aside already: as a second name for
    // the same file, or as a copy.
    struct stat original {};
    const bool known = ::stat(path_.c_str(), &original) == 0;
    const std::string asidePrefix = std::string(kFileName) + kAsideMark;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        if (entry.path().filename().string().rfind(asidePrefix, 0) != 0) continue;
        const std::string name = entry.path().string();
        struct stat info {};
        if (::stat(name.c_str(), &info) != 0) continue;
        if (known && info.st_dev == original.st_dev && info.st_ino == original.st_ino) return name;
        std::string kept;
        if (static_cast<std::size_t>(info.st_size) == text.size() && readAll(name, kept) == Read::Whole && kept == text)
            return name;
    }
    const std::string aside = asideName();
    // A second name costs no space, so it works on a full disk; it must still hold what was read
    // (nothing replaced the file meanwhile).
    if (::link(path_.c_str(), aside.c_str()) == 0) {
        std::string linked;
        const Read read = readAll(aside, linked);
        if ((read == Read::Whole || read == Read::Cut) && linked == text) {
            made = true;
            return aside;
        }
        ::unlink(aside.c_str());
    }
    // Where links are not allowed, a copy.
    if (!replaceFileAtomically(aside, text)) return "";
    made = true;
    return aside;
}

void UserDefault::mergeFrom(const Values& disk) {
    const MergeRule rule = mergeRule();
    for (const auto& [key, theirs] : disk) {
        auto mine = values_.find(key);
        if (mine == values_.end()) {
            values_.emplace(key, theirs);
            continue;
        }
        if (mine->second == theirs) continue;
        const auto base = base_.find(key);
        const bool known = base != base_.end();
        if (known && base->second == theirs) continue;  // only this process changed it
        if (known && base->second == mine->second) {
            mine->second = theirs;  // only the other one did
            continue;
        }
        switch (rule ? rule(key) : Merge::Mine) {
        case Merge::FalseWins:
            if (asNumber(theirs) == 0) mine->second = theirs;
            break;
        case Merge::SmallerWins:
            if (asNumber(theirs) < asNumber(mine->second)) mine->second = theirs;
            break;
        case Merge::LargerWins:
            if (asNumber(theirs) > asNumber(mine->second)) mine->second = theirs;
            break;
        case Merge::Mine: break;
        }
    }
}

bool UserDefault::writeFile() {
    if (path_.empty()) return false;
    FolderLock lock((fs::path(directory_) / kLockFileName).string());
    return writeLocked();
}

bool UserDefault::writeLocked() {
    if (path_.empty()) return false;
    // Another process may have written since this one last read: its changes are merged in.
    std::string current;
    const Read read = readAll(path_, current);
    std::optional<Values> onDisk;
    bool ok = true;
    if (read == Read::Whole || read == Read::Cut) {
        Parsed parsed = parse(current);
        if (read == Read::Cut || !parsed.ok) {
            // Damaged since it was read (an editor, another program): kept before it is replaced.
            bool made = false;
            const std::string aside = keepAside(current, made);
            ok = !aside.empty();
            if (made)
                log::error("settings: " + path_ + " was damaged while the game ran; kept as " + aside + ", " +
                           countsText(parsed.values.size(), parsed.dropped));
        }
        if (ok) {
            mergeFrom(parsed.values);
            onDisk = std::move(parsed.values);
        }
    } else if (read == Read::Missing) {
        onDisk = Values{};
    }

    if (ok) {
        std::string text = std::string(kHeader) + "\n";
        for (const auto& [key, value] : values_) {
            if (const bool* b = std::get_if<bool>(&value)) {
                text += "bool " + escapeKey(key) + (*b ? " true\n" : " false\n");
            } else {
                text += "int " + escapeKey(key) + " " + std::to_string(std::get<std::int64_t>(value)) + "\n";
            }
        }
        text += "end " + std::to_string(values_.size()) + "\n";
        ok = replaceFileAtomically(path_, text);
    }
    if (ok) {
        base_ = values_;
    } else {
        int error = errno;
        if (onDisk) base_ = std::move(*onDisk);
        if (!warnedWrite_) {
            log::error("settings: cannot write " + path_ + " (" + std::strerror(error) +
                       "); keeping changes in memory");
            warnedWrite_ = true;
        }
    }
    persistent_ = ok;
#ifdef __EMSCRIPTEN__
    // A page's files live in memory until the page copies them to its lasting store.
    if (ok)
        EM_ASM({
            if (Module.persistData) Module.persistData();
        });
#endif
    return ok;
}

void UserDefault::store(const std::string& key, Entry value, Event event, const std::string& text) {
    Observer observer;
    {
        std::lock_guard lock(mutex_);
        values_[key] = value;
        dirty_ = !writeFile();
        observer = observer_;
    }
    if (observer) observer(event, key, text);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return std::get<std::int64_t>(it->second) != 0;
}

std::int64_t UserDefault::getInteger64ForKey(const std::string& key, std::int64_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return std::get<std::int64_t>(it->second);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    if (!hasKey(key)) return defaultValue;
    std::int64_t value = getInteger64ForKey(key, defaultValue);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool UserDefault::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Entry(value), Event::WriteBool, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, std::int64_t value) {
    store(key, Entry(value), Event::WriteInteger, std::to_string(value));
}

void UserDefault::flush() {
    Observer observer;
    {
        std::lock_guard lock(mutex_);
        if (dirty_) dirty_ = !writeFile();
        observer = observer_;
    }
    if (observer) observer(Event::Flush, "", "");
}

bool UserDefault::isPersistent() const {
    std::lock_guard lock(mutex_);
    return persistent_;
}

std::string UserDefault::filePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void UserDefault::setObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

}  // namespace engine
