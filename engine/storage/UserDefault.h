// SPDX-License-Identifier: MIT
#pragma once
// The persistent key/value store for progress and preferences.
//
// Storage: one text file, "settings.txt", in the storage directory:
//
//     haulix-settings 1
//     bool isSoundEnable true
//     int sessionTime 3
//     end 2
//
// Line 1 names the format; then one line per key: type ("bool" or "int"), the key
// (percent-escaped: '%', space, tab, CR and LF), the value ("true"/"false" or a decimal
// 64-bit integer); the last line counts the entries, so a cut-off file is recognised.
//
// Every write goes through to disk at once (temporary file in the same directory, fsync,
// rename over the old file, fsync the directory), so a process killed at any moment
// leaves the old or the new file whole. Reads are served from memory.
//
// Two processes may share the directory (two copies of the game): each write holds a lock on
// "settings.txt.lock" (flock), reads the file again and merges it with this process's values
// before replacing it. A key only one side changed since this process last read or wrote the
// file takes that side's value; a key both changed takes the one the merge rule picks (see
// setMergeRule). A key is never dropped by a merge.
//
// A file that was read and found damaged is kept aside as "settings.txt.corrupt-<time>",
// never deleted; every line of it that still reads cleanly is kept and written to a fresh
// file, a line that does not is dropped. The damaged file leaves its place only once the fresh
// one is written (the aside name is a second link to it, or a copy), so a write that fails (a
// full disk) leaves it to be read again at the next start. A file that cannot be read at all
// (permissions, a directory in its place) is left alone and the store works in memory for the
// run. When the directory cannot be created or written, the store logs once and keeps working
// in memory. All calls are thread-safe.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "settings.txt";
    // Held (flock) by every write of a store in the directory; never removed.
    static constexpr const char* kLockFileName = "settings.txt.lock";

    // Which value a key keeps when this process and another both changed it since this process
    // last read the file.
    enum class Merge {
        Mine,         // this process's (a preference)
        FalseWins,    // false over true (an opened lock stays open)
        SmallerWins,  // the smaller number (a best time)
        LargerWins,   // the larger number (a count, a medal)
    };
    using MergeRule = std::function<Merge(const std::string& key)>;
    // Process-wide: the owner of the keys registers one rule for all of them at start. Without
    // one (or for keys it answers Mine for) this process's value wins. The rule runs while a
    // store writes and must not call a store.
    static void setMergeRule(MergeRule rule);

    // The process-wide store, opened on first use in the storage directory. The object
    // lives until the process ends, so holding the reference is safe.
    static UserDefault& getInstance();
    // Chooses the directory of the shared store. If the shared store is already open it
    // reopens on the new directory (its in-memory values are replaced by that file's).
    static void setStorageDirectory(const std::string& directory);
    static std::string getStorageDirectory();
    // $XDG_DATA_HOME/haulix, else $HOME/.local/share/haulix ("" when neither is set).
    static std::string defaultStorageDirectory();

    // A store of its own on `directory` (created if missing); "" keeps it in memory only.
    explicit UserDefault(const std::string& directory);
    // A store that is never written to disk, on purpose (no warning about it).
    static std::unique_ptr<UserDefault> scratch();

    // While one is alive, getInstance() answers `standIn`: whatever is built then keeps its
    // settings apart from the player's (a second simulation run beside the game).
    class ScopedInstance {
    public:
        explicit ScopedInstance(UserDefault& standIn);
        ~ScopedInstance();
        ScopedInstance(const ScopedInstance&) = delete;
        ScopedInstance& operator=(const ScopedInstance&) = delete;

    private:
        UserDefault* previous_;
    };
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // A missing key gives `defaultValue`. Booleans and integers read as each other
    // (non-zero is true).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::int64_t getInteger64ForKey(const std::string& key, std::int64_t defaultValue = 0) const;
    bool hasKey(const std::string& key) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, std::int64_t value);
    // Writes are already durable; flush retries a write that failed earlier.
    void flush();

    // True when the last write reached the disk (false for an in-memory store).
    bool isPersistent() const;
    // The full path of the file ("" for an in-memory store).
    std::string filePath() const;

    // Observes every write and flush, in order, e.g. to check a seeding order in tests.
    // The value is "true"/"false" or the integer's text; a flush reports key "" value "".
    enum class Event { WriteBool, WriteInteger, Flush };
    using Observer = std::function<void(Event, const std::string& key, const std::string& value)>;
    void setObserver(Observer observer);

private:
    using Entry = std::variant<bool, std::int64_t>;
    UserDefault() = default;

    struct Parsed {
        std::map<std::string, Entry> values;  // every line that reads cleanly
        std::size_t dropped = 0;              // lines that did not
        bool ok = true;                       // the whole file was well-formed
    };
    static Parsed parse(const std::string& text);

    using Values = std::map<std::string, Entry>;
    // A file read whole, cut at the size cap, missing, or out of reach (errno set).
    enum class Read { Missing, Whole, Cut, Failed };
    static Read readAll(const std::string& path, std::string& text);

    void open(const std::string& directory);
    void load();
    void leaveUnread(const std::string& why);
    std::string asideName() const;
    bool moveAside(const std::string& why, std::size_t kept, std::size_t dropped);
    // The name of a file beside the store holding `text` byte for byte, made if there is none;
    // "" when none can be made.
    std::string keepAside(const std::string& text, bool& made);
    void mergeFrom(const Values& disk);
    // Takes the directory's lock for writeLocked().
    bool writeFile();
    // Reads the file again, merges it in and replaces it; the caller holds the lock.
    bool writeLocked();
    void store(const std::string& key, Entry value, Event event, const std::string& text);

    mutable std::mutex mutex_;
    std::string directory_;
    std::string path_;
    Values values_;
    // The file's entries as this process last read or wrote them: what another process changed
    // since differs from it.
    Values base_;
    bool dirty_ = false;
    bool persistent_ = false;
    bool warnedWrite_ = false;
    Observer observer_;
};

}  // namespace engine
