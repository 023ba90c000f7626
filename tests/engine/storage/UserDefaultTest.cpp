// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

std::vector<std::string> gLines;
void captureLine(engine::log::Level, const std::string& line) { gLines.push_back(line); }

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("haulix_store_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        gLines.clear();
        engine::log::setSink(captureLine);
    }
    void TearDown() override {
        engine::log::setSink(nullptr);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::vector<fs::path> filesNamed(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        }
        return out;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(UserDefaultTest, RoundTripAcrossInstancesAndDefaults) {
    {
        UserDefault store(dir_.string());  // creates the missing directory
        EXPECT_TRUE(store.getBoolForKey("isSoundEnable", true));
        EXPECT_FALSE(store.getBoolForKey("isSoundEnable", false));
        EXPECT_EQ(store.getIntegerForKey("sessionTime", 7), 7);
        store.setBoolForKey("isSoundEnable", false);
        store.setBoolForKey("isLockLevel2", true);
        store.setIntegerForKey("sessionTime", 5);
        store.setIntegerForKey("big", 5000000000LL);
        store.setIntegerForKey("odd key\n%", -3);
        store.setIntegerForKey("sessionTime", 6);  // overwrite
        EXPECT_TRUE(store.isPersistent());
    }
    UserDefault again(dir_.string());
    EXPECT_FALSE(again.getBoolForKey("isSoundEnable", true));
    EXPECT_TRUE(again.getBoolForKey("isLockLevel2", false));
    EXPECT_EQ(again.getIntegerForKey("sessionTime", 0), 6);
    EXPECT_EQ(again.getInteger64ForKey("big", 0), 5000000000LL);
    EXPECT_EQ(again.getIntegerForKey("odd key\n%", 0), -3);
    EXPECT_EQ(again.getIntegerForKey("missing", 42), 42);
    // Types read as each other.
    EXPECT_EQ(again.getIntegerForKey("isLockLevel2", 9), 1);
    EXPECT_TRUE(again.getBoolForKey("sessionTime", false));
    EXPECT_TRUE(gLines.empty());

    std::string text = readText(dir_ / UserDefault::kFileName);
    EXPECT_EQ(text.rfind("haulix-settings 1\n", 0), 0u) << text;
    EXPECT_NE(text.find("int sessionTime 6\n"), std::string::npos) << text;
    EXPECT_NE(text.find("end 5\n"), std::string::npos) << text;
    EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".tmp").empty());
}

// A damaged file is kept aside byte for byte; every line that still reads cleanly survives into
// a fresh file, a line that does not is dropped, and one log line gives both counts.
TEST_F(UserDefaultTest, DamagedFilesAreKeptAsideAndEveryCleanEntryRecovered) {
    const std::string good = "haulix-settings 1\nbool a true\nend 1\n";
    {
        fs::create_directories(dir_);
        std::ofstream(dir_ / UserDefault::kFileName) << good;
        UserDefault store(dir_.string());
        EXPECT_TRUE(store.getBoolForKey("a", false)) << "the good file must parse";
    }
    struct Case {
        std::string text;
        std::vector<std::string> kept;  // keys that read back
        const char* counts;
        const char* says = "";  // more the line must say
    };
    std::string junk = "haulix-settings 1\n";
    for (int i = 0; i < 5000; ++i) junk += "bool junk" + std::to_string(10000 + i) + " true\n";
    junk += "end 5000\n";
    const std::string huge = "haulix-settings 1\nbool a true\nbool " + std::string(2 << 20, 'x') +
                             " true\nbool b true\nend 3\n";
    const Case cases[] = {
        // Thousands of keys no game writes are not carried forward and rewritten on every save.
        {junk, {"junk10000"}, "4096 entries kept, 904 dropped"},
        // Past the bound nothing is read, and the line says so rather than counting it.
        {huge, {"a"}, "1 entry kept, 1 dropped", "the rest is unread"},
        {"", {}, "0 entries kept, 0 dropped"},
        {"garbage\x01\x02", {}, "0 entries kept, 0 dropped"},
        {"haulix-settings 1\nbool a true\n", {"a"}, "1 entry kept, 0 dropped"},         // no end line
        {"haulix-settings 1\nbool a true\nend 2\n", {"a"}, "1 entry kept, 0 dropped"},  // count disagrees
        {"haulix-settings 1\nbool a maybe\nend 1\n", {}, "0 entries kept, 1 dropped"},
        {"haulix-settings 1\nint a 12x\nend 1\n", {}, "0 entries kept, 1 dropped"},
        {"haulix-settings 1\nint a 99999999999999999999\nend 1\n", {}, "0 entries kept, 1 dropped"},
        {"haulix-settings 1\nbool a true\nend 1\nbool b true\n", {"a"}, "1 entry kept, 1 dropped"},
        {"haulix-settings 2\nbool a true\nend 1\n", {}, "0 entries kept, 2 dropped"},
        // One bad line among good ones costs that line only.
        {"haulix-settings 1\nbool isLockLevel2 false\nbool isSoundEnable fals\nint sessionTime 4\nend 3\n",
         {"isLockLevel2", "sessionTime"},
         "2 entries kept, 1 dropped"},
        // Nothing the writer would not write: a padded number, a needless escape.
        {"haulix-settings 1\nint a 007\nbool %62 true\nend 2\n", {}, "0 entries kept, 2 dropped"},
        // Cut inside the last line: "12" may have been "1234", so it is not guessed.
        {"haulix-settings 1\nbool a true\nint n 12", {"a"}, "1 entry kept, 1 dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / UserDefault::kFileName, std::ios::binary) << c.text;
        gLines.clear();
        UserDefault store(dir_.string());
        for (const char* key : {"a", "b", "n", "isLockLevel2", "isSoundEnable", "sessionTime"}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
            EXPECT_EQ(store.hasKey(key), kept) << key;
        }
        if (store.hasKey("isLockLevel2")) {
            EXPECT_FALSE(store.getBoolForKey("isLockLevel2", true));
        }
        if (store.hasKey("sessionTime")) {
            EXPECT_EQ(store.getIntegerForKey("sessionTime", 0), 4);
        }
        ASSERT_EQ(gLines.size(), 1u);
        EXPECT_NE(gLines[0].find(c.counts), std::string::npos) << gLines[0].substr(0, 300);
        EXPECT_NE(gLines[0].find(c.says), std::string::npos) << gLines[0].substr(0, 300);
        auto aside = filesNamed(std::string(UserDefault::kFileName) + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), c.text);

        // What was kept is on disk already, in a file that reads back without complaint.
        gLines.clear();
        UserDefault reopened(dir_.string());
        EXPECT_EQ(fs::exists(dir_ / UserDefault::kFileName), !c.kept.empty());
        for (const std::string& key : c.kept) EXPECT_TRUE(reopened.hasKey(key)) << key;
        EXPECT_TRUE(gLines.empty());

        // The store works on and writes a fresh file.
        store.setBoolForKey("b", true);
        EXPECT_TRUE(UserDefault(dir_.string()).getBoolForKey("b", false));
    }
}

// Saved again by an editor with Windows line ends or a byte-order mark, the file is the same file:
// every entry reads, nothing is moved aside, and the next write is the game's own form again.
TEST_F(UserDefaultTest, LineEndsAndAByteOrderMarkAnEditorAddsChangeNothing) {
    const std::string lf = "haulix-settings 1\nbool isLockLevel2 false\nint sessionTime 4\nend 2\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& text : {crlf, bom + lf, bom + crlf}) {
        SCOPED_TRACE(text);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / UserDefault::kFileName, std::ios::binary) << text;
        gLines.clear();
        UserDefault store(dir_.string());
        EXPECT_FALSE(store.getBoolForKey("isLockLevel2", true));
        EXPECT_EQ(store.getIntegerForKey("sessionTime", 0), 4);
        EXPECT_TRUE(gLines.empty()) << gLines.front();
        EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".corrupt-").empty());
        store.setBoolForKey("isSoundEnable", false);
        EXPECT_EQ(readText(dir_ / UserDefault::kFileName).find('\r'), std::string::npos);
        EXPECT_EQ(UserDefault(dir_.string()).getIntegerForKey("sessionTime", 0), 4);
    }
}

// A file the game cannot read may be whole and only out of reach (left owned by another user):
// it is neither moved nor overwritten, and the run keeps its changes in memory, saying so once.
TEST_F(UserDefaultTest, UnreadableFileIsLeftAloneAndTheRunPlaysInMemory) {
    const std::string text = "haulix-settings 1\nbool isLockLevel2 false\nend 1\n";
    fs::create_directories(dir_);
    const fs::path file = dir_ / UserDefault::kFileName;
    std::ofstream(file) << text;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const bool root = ::geteuid() == 0;
    if (!root) fs::permissions(file, fs::perms::none);
    // The player owns the directory, so moving or replacing the file would succeed.
    if (root) {
        ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    }

    // In a child, so that root can become a user who may not read the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(20);
        gLines.clear();
        UserDefault store(dir_.string());
        if (!store.getBoolForKey("isLockLevel2", true)) ::_exit(21);  // it was read after all
        store.setBoolForKey("isLockLevel3", false);
        store.setIntegerForKey("sessionTime", 2);
        store.flush();
        if (store.getBoolForKey("isLockLevel3", true) || store.getIntegerForKey("sessionTime", 0) != 2) ::_exit(22);
        if (store.isPersistent()) ::_exit(23);
        if (gLines.size() != 1 || gLines[0].find("cannot be read") == std::string::npos ||
            gLines[0].find("memory") == std::string::npos)
            ::_exit(24);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "20 no user to become, 21 read, 22 lost a change, 23 claims to "
                                         "persist, 24 did not say so once";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readText(file), text) << "the file was overwritten";
    EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".corrupt-").empty()) << "the file was moved";
}

// Something else in the file's place is said to be what it is and left there.
TEST_F(UserDefaultTest, DirectoryInPlaceOfTheFileIsNamedAndLeft) {
    fs::create_directories(dir_ / UserDefault::kFileName);
    UserDefault store(dir_.string());
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_NE(gLines[0].find("is a directory"), std::string::npos) << gLines[0];
    EXPECT_EQ(gLines[0].find("empty"), std::string::npos) << gLines[0];
    store.setBoolForKey("a", true);
    EXPECT_TRUE(store.getBoolForKey("a", false));
    EXPECT_TRUE(fs::is_directory(dir_ / UserDefault::kFileName));
    EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".corrupt-").empty());
    EXPECT_EQ(gLines.size(), 1u) << "said once";
}

TEST_F(UserDefaultTest, TwoDamagedFilesInOneSecondBothKept) {
    fs::create_directories(dir_);
    for (const char* text : {"first junk", "second junk"}) {
        std::ofstream(dir_ / UserDefault::kFileName) << text;
        UserDefault store(dir_.string());
    }
    auto aside = filesNamed(std::string(UserDefault::kFileName) + ".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::string both = readText(aside[0]) + readText(aside[1]);
    EXPECT_NE(both.find("first junk"), std::string::npos);
    EXPECT_NE(both.find("second junk"), std::string::npos);
}

TEST_F(UserDefaultTest, UnwritablePlacesKeepWorkingInMemory) {
    // A regular file where the directory should be: it can never be created.
    fs::create_directories(dir_);
    std::ofstream(dir_ / "blocker") << "x";
    UserDefault store((dir_ / "blocker" / "haulix").string());
    EXPECT_EQ(gLines.size(), 1u);
    store.setIntegerForKey("sessionTime", 3);
    store.setIntegerForKey("sessionTime", 4);
    store.flush();
    EXPECT_EQ(store.getIntegerForKey("sessionTime", 0), 4);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(gLines.size(), 1u) << "logged once, not on every write";

    if (::geteuid() != 0) {  // root writes through any permission bits
        fs::create_directories(dir_ / "ro");
        fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        gLines.clear();
        UserDefault readOnly((dir_ / "ro").string());
        readOnly.setBoolForKey("a", true);
        readOnly.setBoolForKey("b", true);
        EXPECT_TRUE(readOnly.getBoolForKey("a", false));
        EXPECT_EQ(gLines.size(), 1u);
    }
}

TEST_F(UserDefaultTest, SharedInstanceFollowsTheStorageDirectory) {
    UserDefault::setStorageDirectory(dir_.string());
    // Game objects keep this reference for their lifetime; it must survive a move.
    UserDefault& shared = UserDefault::getInstance();
    shared.setIntegerForKey("sessionTime", 11);
    UserDefault::setStorageDirectory((dir_ / "other").string());
    EXPECT_EQ(&UserDefault::getInstance(), &shared);
    EXPECT_EQ(shared.getIntegerForKey("sessionTime", 0), 0);
    shared.setIntegerForKey("sessionTime", 2);
    UserDefault::setStorageDirectory(dir_.string());
    EXPECT_EQ(shared.getIntegerForKey("sessionTime", 0), 11);
    EXPECT_EQ(shared.filePath(), (dir_ / UserDefault::kFileName).string());
    EXPECT_EQ(UserDefault((dir_ / "other").string()).getIntegerForKey("sessionTime", 0), 2);
}

TEST(UserDefaultPlaces, DefaultDirectoryFollowsXdg) {
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(UserDefault::defaultStorageDirectory(), "/somewhere/data/haulix");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/player", 1);
    EXPECT_EQ(UserDefault::defaultStorageDirectory(), std::string(std::getenv("HOME")) + "/.local/share/haulix");
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// A child writes in a loop and is killed at random moments. Whatever the moment, the file
// must parse and hold the values of the last finished write or of the one in flight.
// Each round the child writes "a" = n, reports n through a pipe, then writes "b" = n, so a
// whole file always has a == b or a == b + 1, and a is the last reported n or one more.
TEST_F(UserDefaultTest, SurvivesSigkillAtAnyMoment) {
    fs::create_directories(dir_);
    {
        UserDefault seed(dir_.string());
        for (int level = 1; level <= 10; ++level) {
            seed.setBoolForKey("isLockLevel" + std::to_string(level), level > 1);
        }
    }
    std::mt19937 random(12345);
    std::int64_t lastReported = 0;
    int kills = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            engine::log::setSink(nullptr);
            UserDefault store(dir_.string());
            std::int64_t n = store.getInteger64ForKey("a", 0);
            store.setIntegerForKey("b", n);  // finish the round the last child was killed in
            if (::write(pipeFds[1], &n, sizeof n) != sizeof n) ::_exit(3);  // ready
            for (;;) {
                ++n;
                store.setIntegerForKey("a", n);
                if (::write(pipeFds[1], &n, sizeof n) != sizeof n) ::_exit(3);
                store.setIntegerForKey("b", n);
            }
        }
        ::close(pipeFds[1]);
        // Kill only once the child is writing, so the moments fall among the writes.
        std::int64_t n = 0;
        ASSERT_EQ(::read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        lastReported = n;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
        while (::read(pipeFds[0], &n, sizeof n) == sizeof n) lastReported = n;
        ::close(pipeFds[0]);

        gLines.clear();
        UserDefault check(dir_.string());
        ASSERT_TRUE(gLines.empty()) << "round " << round << ": " << gLines[0];
        std::int64_t a = check.getInteger64ForKey("a", 0);
        std::int64_t b = check.getInteger64ForKey("b", 0);
        ASSERT_TRUE(a == lastReported || a == lastReported + 1)
            << "round " << round << ": a=" << a << " reported=" << lastReported;
        ASSERT_TRUE(a == b || a == b + 1) << "round " << round << ": a=" << a << " b=" << b;
        ASSERT_FALSE(check.getBoolForKey("isLockLevel1", true));
        ASSERT_TRUE(check.getBoolForKey("isLockLevel10", false));
        lastReported = a;  // the next child continues from what is on disk
    }
    EXPECT_EQ(kills, 200);
    RecordProperty("writes", std::to_string(lastReported));
    // Guards against a test that only ever kills children before their first write; kept
    // low because writes slow down a lot on a loaded machine or under sanitizers.
    EXPECT_GT(lastReported, 50) << "children should have managed many writes";
    EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".corrupt-").empty());
}

TEST_F(UserDefaultTest, ObserverSeesWritesAndFlushesInOrder) {
    UserDefault store(dir_.string());
    std::vector<std::string> log;
    store.setObserver([&](UserDefault::Event e, const std::string& key, const std::string& value) {
        const char* kind = e == UserDefault::Event::WriteBool      ? "bool"
                           : e == UserDefault::Event::WriteInteger ? "int"
                                                                   : "flush";
        log.push_back(std::string(kind) + " " + key + " " + value);
    });
    store.setBoolForKey("x", true);
    store.setIntegerForKey("y", 2);
    store.flush();
    EXPECT_EQ(log, (std::vector<std::string>{"bool x true", "int y 2", "flush  "}));
}

namespace {

// The rule a game would register, by made-up key families.
UserDefault::Merge testRule(const std::string& key) {
    if (key.rfind("lock", 0) == 0) return UserDefault::Merge::FalseWins;
    if (key.rfind("best", 0) == 0) return UserDefault::Merge::SmallerWins;
    if (key.rfind("count", 0) == 0) return UserDefault::Merge::LargerWins;
    return UserDefault::Merge::Mine;
}

class MergeRuleScope {
public:
    MergeRuleScope() { UserDefault::setMergeRule(testRule); }
    ~MergeRuleScope() { UserDefault::setMergeRule(nullptr); }
};

void setEntry(UserDefault& store, const std::string& key, int value) {
    if (key.rfind("lock", 0) == 0)
        store.setBoolForKey(key, value != 0);
    else
        store.setIntegerForKey(key, value);
}

}  // namespace

// Two processes on one folder: this one opened the store, another changed it and ended, then this
// one writes from what it read at first. Nothing the other one did is undone unless both changed
// the same key, and then the key's rule decides. One round per key, so that each write meets a
// file this process has not seen.
TEST_F(UserDefaultTest, TwoProcessesOnOneFolderMergeEachKeyByItsRule) {
    MergeRuleScope rule;
    struct Row {
        const char* key;
        std::optional<int> base, mine, theirs;
        int merged;
    };
    const Row rows[] = {
        {"lockOpenedThere", 1, {}, 0, 0},
        {"lockOpenedHere", 1, 0, {}, 0},
        {"lockOpenedBoth", 1, 0, 0, 0},
        {"lockClosedHereAlone", 0, 1, {}, 1},  // nobody else changed it: this process's word
        {"lockNewBoth", {}, 1, 0, 0},
        {"lockNewThere", {}, {}, 0, 0},
        {"bestFasterThere", 99, 50, 31, 31},
        {"bestFasterHere", 99, 31, 50, 31},
        {"bestOnlyThere", {}, {}, 45, 45},
        {"bestNewBoth", {}, 45, 60, 45},
        {"countLargerThere", 3, 4, 5, 5},
        {"countLargerHere", 3, 6, 4, 6},
        {"prefChangedThere", 1, {}, 0, 0},  // a key this process left alone is not reset to its old view
        {"prefChangedBoth", 1, 2, 3, 2},
        {"prefNewHere", {}, 7, {}, 7},
    };
    constexpr const char* kUnrelated = "writtenHere";  // the write that meets the other's file
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            UserDefault seed(dir_.string());
            seed.setIntegerForKey("untouched", 1);
            if (r.base) setEntry(seed, r.key, *r.base);
        }
        UserDefault here(dir_.string());  // the window copy, opened before the other one writes

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::log::setSink(nullptr);
            UserDefault there(dir_.string());
            there.setIntegerForKey("writtenThere", 1);
            if (r.theirs) setEntry(there, r.key, *r.theirs);
            ::_exit(there.isPersistent() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        if (r.mine)
            setEntry(here, r.key, *r.mine);
        else
            here.setIntegerForKey(kUnrelated, 1);
        UserDefault after(dir_.string());
        EXPECT_EQ(after.getInteger64ForKey(r.key, -1), r.merged) << "on disk";
        EXPECT_EQ(here.getInteger64ForKey(r.key, -1), r.merged) << "in the writer's memory";
        for (const char* key : {"untouched", "writtenThere"}) EXPECT_EQ(after.getIntegerForKey(key, 0), 1) << key;
        EXPECT_TRUE(gLines.empty()) << gLines.front();
    }
}

// Two processes writing at the same moment: whenever either looks, every write it finished is in
// the file, so neither ever replaced the file with what it read before the other's write.
TEST_F(UserDefaultTest, TwoProcessesWritingAtOnceNeverUndoEachOther) {
    MergeRuleScope rule;
    constexpr int kWrites = 150;
    fs::create_directories(dir_);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::log::setSink(nullptr);
            ::close(go[1]);
            UserDefault store(dir_.string());
            char start = 0;
            if (::read(go[0], &start, 1) != 0) ::_exit(2);  // both start together once the parent closes its end
            for (int i = 0; i < kWrites; ++i) {
                store.setIntegerForKey(std::string(name) + "-" + std::to_string(i), i);
                if (!store.isPersistent()) ::_exit(3);
                if (i % 10 != 9) continue;
                UserDefault look(dir_.string());
                for (int j = 0; j <= i; ++j)
                    if (look.getIntegerForKey(std::string(name) + "-" + std::to_string(j), -1) != j) ::_exit(4);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3 a write failed, 4 a finished write went missing";
    }
    UserDefault after(dir_.string());
    for (const char* name : {"first", "second"})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(after.getIntegerForKey(std::string(name) + "-" + std::to_string(i), -1), i) << name << i;
    EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".tmp").empty());
}

// A damaged store on a full disk (here a file size limit, whose signal is ignored, so writes
// fail with EFBIG): the salvaged copy cannot be written, so the damaged file stays where the next
// start finds it, with one copy aside however often that happens, and nothing in it is lost.
TEST_F(UserDefaultTest, ADamagedStoreOnAFullDiskIsReadAgainAtTheNextStart) {
    const std::string damaged = "haulix-settings 1\nbool isLockLevel2 false\nbool isSoundEnable fals\n"
                                "int bestTime2 31\nend 3\n";
    fs::create_directories(dir_);
    std::ofstream(dir_ / UserDefault::kFileName, std::ios::binary) << damaged;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{8, 8};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) ::_exit(10);
        for (int start = 0; start < 2; ++start) {
            gLines.clear();
            UserDefault store(dir_.string());
            if (store.getBoolForKey("isLockLevel2", true) || store.getIntegerForKey("bestTime2", 0) != 31) ::_exit(11);
            store.setBoolForKey("isLockLevel3", false);
            if (store.isPersistent() || store.getBoolForKey("isLockLevel3", true)) ::_exit(12);
            if (gLines.size() != 2 || gLines[0].find("2 entries kept, 1 dropped") == std::string::npos ||
                gLines[1].find("cannot write") == std::string::npos)
                ::_exit(13);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10 no limit, 11 lost an entry, 12 claims to have written, 13 logs";
    EXPECT_EQ(readText(dir_ / UserDefault::kFileName), damaged) << "the damaged file left its place";
    auto aside = filesNamed(std::string(UserDefault::kFileName) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "one copy aside for two starts";
    EXPECT_EQ(readText(aside[0]), damaged);
    EXPECT_TRUE(filesNamed(std::string(UserDefault::kFileName) + ".tmp").empty());

    // With room again the next start writes the salvaged copy, and the aside copy stays alone.
    gLines.clear();
    {
        UserDefault store(dir_.string());
        EXPECT_FALSE(store.getBoolForKey("isLockLevel2", true));
        EXPECT_TRUE(store.isPersistent());
    }
    EXPECT_EQ(filesNamed(std::string(UserDefault::kFileName) + ".corrupt-").size(), 1u);
    EXPECT_EQ(readText(aside[0]), damaged);
    gLines.clear();
    UserDefault again(dir_.string());
    EXPECT_TRUE(gLines.empty()) << gLines.front();
    EXPECT_FALSE(again.getBoolForKey("isLockLevel2", true));
    EXPECT_EQ(again.getIntegerForKey("bestTime2", 0), 31);
}

// Damaged by something else while the game runs: the next write keeps it aside before replacing
// it, and carries over what still reads in it.
TEST_F(UserDefaultTest, AFileDamagedWhileTheGameRunsIsKeptAsideBeforeItIsReplaced) {
    UserDefault store(dir_.string());
    store.setBoolForKey("a", true);
    const std::string damaged = "haulix-settings 1\nbool a true\nint c 5\nint d 5x\nend 3\n";
    std::ofstream(dir_ / UserDefault::kFileName, std::ios::binary | std::ios::trunc) << damaged;
    store.setBoolForKey("b", true);
    auto aside = filesNamed(std::string(UserDefault::kFileName) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), damaged);
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_NE(gLines[0].find("2 entries kept, 1 dropped"), std::string::npos) << gLines[0];
    gLines.clear();
    UserDefault again(dir_.string());
    EXPECT_TRUE(gLines.empty());
    EXPECT_TRUE(again.getBoolForKey("a", false));
    EXPECT_TRUE(again.getBoolForKey("b", false));
    EXPECT_EQ(again.getIntegerForKey("c", 0), 5);
    EXPECT_FALSE(again.hasKey("d"));
}

// A copy stopped in the middle of a write keeps the folder locked: the next write waits a moment
// for it and then goes ahead, saying so, instead of freezing the game.
TEST_F(UserDefaultTest, AStuckLockDelaysAWriteButNeverStopsIt) {
    UserDefault store(dir_.string());
    store.setBoolForKey("a", true);
    const int held = ::open((dir_ / UserDefault::kLockFileName).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0) << "the first write made the lock file";
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    gLines.clear();
    const auto started = std::chrono::steady_clock::now();
    store.setBoolForKey("b", true);
    const auto waited = std::chrono::steady_clock::now() - started;
    ::close(held);
    EXPECT_GE(waited, std::chrono::seconds(1));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(UserDefault(dir_.string()).getBoolForKey("b", false));
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_NE(gLines[0].find("locked"), std::string::npos) << gLines[0];
}
