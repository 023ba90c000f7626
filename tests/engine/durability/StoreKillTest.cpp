// SPDX-License-Identifier: MIT
// The store under SIGKILL, many times over: a child rewrites a store of many keys, one key per
// write, announcing each write before and after it; the parent kills it at a random moment.
// The file left behind must read cleanly and equal, key for key, the state after the last
// finished write or after the one in flight. Nothing else is acceptable. And a win's two writes
// (its best-run file, then its records) under SIGKILL the same way.
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/level/LevelData.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

constexpr int kKeys = 64;
constexpr int kRounds = 1000;

std::string keyName(int i) { return "level " + std::to_string(i % kKeys) + (i % 3 ? "" : "%\n"); }

// The whole store after write number `n` (writes are numbered from 1; state 0 is the seed).
// Write n sets key (n mod kKeys) to n, so every key's value tells which write made it.
std::map<std::string, std::int64_t> stateAfter(std::int64_t n) {
    std::map<std::string, std::int64_t> state;
    for (int k = 0; k < kKeys; ++k) {
        // The latest write to key k that is not after n, or the seed value -k.
        std::int64_t latest = n - ((n - k) % kKeys + kKeys) % kKeys;
        state[keyName(k)] = latest >= 1 ? latest : -k;
    }
    return state;
}

int gLogLines = 0;
void countLine(engine::log::Level, const std::string&) { ++gLogLines; }

struct Message {
    std::int64_t write;
    bool finished;
};

// The writes a killed child had announced as started and as finished (`before` when none).
struct Announced {
    std::int64_t lastFinished = 0;
    std::int64_t lastStarted = 0;
};

// Forks a child that runs `writer` on the write end of a pipe (it never returns), waits for its
// first announcement, kills it with SIGKILL a few milliseconds later, somewhere in its next
// writes, and reads what it announced.
void killMidWrite(const std::function<void(int pipeOut)>& writer, std::mt19937& random, std::int64_t before, int round,
                  Announced& out) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        writer(fds[1]);
        ::_exit(3);
    }
    ::close(fds[1]);
    Message m{};
    ASSERT_EQ(::read(fds[0], &m, sizeof m), static_cast<ssize_t>(sizeof m)) << "round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ": child ended by itself";
    out = {before, before};
    do {
        (m.finished ? out.lastFinished : out.lastStarted) = m.write;
    } while (::read(fds[0], &m, sizeof m) == sizeof m);
    ::close(fds[0]);
}

[[noreturn]] void runWriter(const std::string& dir, int pipeOut, std::int64_t firstWrite) {
    engine::log::setSink(nullptr);
    UserDefault store(dir);
    for (std::int64_t n = firstWrite;; ++n) {
        Message m{n, false};
        if (::write(pipeOut, &m, sizeof m) != sizeof m) ::_exit(3);
        store.setIntegerForKey(keyName(static_cast<int>(n % kKeys)), n);
        m.finished = true;
        if (::write(pipeOut, &m, sizeof m) != sizeof m) ::_exit(3);
    }
}

TEST(StoreKillTest, EveryKillLeavesTheOldOrTheNewStore) {
    const fs::path dir = fs::temp_directory_path() / ("haulix_store_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        UserDefault seed(dir.string());
        for (int k = 0; k < kKeys; ++k) seed.setIntegerForKey(keyName(k), -k);
    }
    ASSERT_EQ(UserDefault(dir.string()).getInteger64ForKey(keyName(5)), -5);

    std::mt19937 random(20261223);
    std::int64_t onDisk = 0;  // the write the file holds
    int inFlight = 0, between = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        // The first announcement means the child has opened the store; the kill comes somewhere
        // in the next few writes (each is a few fsyncs long).
        Announced a;
        killMidWrite([&](int out) { runWriter(dir.string(), out, onDisk + 1); }, random, onDisk, round, a);
        if (HasFatalFailure()) return;
        const std::int64_t lastFinished = a.lastFinished, lastStarted = a.lastStarted;
        const bool midWrite = lastStarted > lastFinished;
        (midWrite ? inFlight : between)++;

        gLogLines = 0;
        engine::log::setSink(countLine);
        UserDefault check(dir.string());
        engine::log::setSink(nullptr);
        ASSERT_EQ(gLogLines, 0) << "round " << round << ": the file did not read cleanly";
        std::map<std::string, std::int64_t> found;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_TRUE(check.hasKey(keyName(k))) << "round " << round << " key " << k;
            found[keyName(k)] = check.getInteger64ForKey(keyName(k));
        }
        if (found == stateAfter(lastFinished)) {
            onDisk = lastFinished;
        } else if (midWrite && found == stateAfter(lastStarted)) {
            onDisk = lastStarted;
        } else {
            FAIL() << "round " << round << ": the store holds neither write " << lastFinished << " nor write "
                   << lastStarted;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("writes", std::to_string(onDisk));
    RecordProperty("killedMidWrite", inFlight);
    RecordProperty("killedBetweenWrites", between);
    RecordProperty("seconds", std::to_string(seconds));
    // Kills that only ever land between writes would prove nothing about the write path.
    EXPECT_GT(inFlight, kRounds / 10) << "too few kills landed inside a write";
    EXPECT_GT(onDisk, kRounds / 4) << "children should get writes done in most rounds";

    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A course of three loads whose every win is stored under "1".
LevelData killedCourse() {
    LevelData level;
    level.records = "1";
    level.loadCount = 3;
    level.medals = {100, 1000, 10000};
    return level;
}

// A win in `seconds`, its track marked by them so that the file tells which win it holds.
BestRun winIn(int seconds) {
    std::istringstream text("0 accelerate\n" + std::to_string(seconds) + " none\n");
    std::string error;
    return BestRun{"1", seconds, seconds % 4, *InputScript::parse(text, error)};
}

std::vector<std::string> namesWith(const fs::path& dir, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) out.push_back(name);
    }
    return out;
}

// A child wins the course again and again, each win a second faster, announcing each before and
// after it; the parent kills it at a random moment, as often inside a win's two writes as not.
// Whatever the moment, once the next start has cleaned up and reconciled, the stored run is whole,
// its time is the best time, the records are that win's, and no temporary file is left.
TEST(StoreKillTest, AKillBetweenAWinsTwoWritesIsMadeGoodAtTheNextStart) {
    constexpr int kKillRounds = 300;
    constexpr int kSlowest = 1000000;
    const fs::path dir = fs::temp_directory_path() / ("haulix_win_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const LevelData level = killedCourse();
    {
        UserDefault seed(dir.string());
        BestRuns::recordWin(seed, level, winIn(kSlowest));
    }

    std::mt19937 random(20270104);
    int best = kSlowest;  // the win the pair holds
    int outOfStep = 0, temporaries = 0;
    for (int round = 0; round < kKillRounds; ++round) {
        Announced a;
        killMidWrite(
            [&](int out) {
                engine::log::setSink(nullptr);
                UserDefault store(dir.string());
                for (int seconds = best - 1;; --seconds) {
                    Message m{seconds, false};
                    if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
                    BestRuns::recordWin(store, level, winIn(seconds));
                    m.finished = true;
                    if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
                }
            },
            random, best, round, a);
        if (HasFatalFailure()) return;
        const std::int64_t lastFinished = a.lastFinished, lastStarted = a.lastStarted;

        gLogLines = 0;
        engine::log::setSink(countLine);
        UserDefault store(dir.string());
        // What the kill left, before the start puts it right.
        const auto left = BestRunFile::loadWhole(store, level.records);
        ASSERT_TRUE(left) << "round " << round << ": the run file is not whole";
        if (left->seconds != BestRuns::stored(store, level.records).seconds) ++outOfStep;
        if (!namesWith(dir, ".tmp").empty()) ++temporaries;

        BestRunFile::removeAbandonedTemporaries(store);
        BestRuns::reconcile(store, level);
        engine::log::setSink(nullptr);
        ASSERT_EQ(gLogLines, 0) << "round " << round;
        const auto run = BestRunFile::loadWhole(store, level.records);
        ASSERT_TRUE(run);
        const BestRuns::Record r = BestRuns::stored(UserDefault(dir.string()), level.records);
        ASSERT_EQ(r.seconds, run->seconds) << "round " << round << ": the records and the run disagree";
        ASSERT_TRUE(run->seconds == lastFinished || (lastStarted < lastFinished && run->seconds == lastStarted))
            << "round " << round << ": holds " << run->seconds << ", the last win finished was " << lastFinished;
        ASSERT_EQ(BestRunFile::format(*run), BestRunFile::format(winIn(run->seconds))) << "round " << round;
        ASSERT_EQ(r.medal, BestRuns::medalFor(level, r.seconds, r.loads)) << "round " << round;
        ASSERT_TRUE(namesWith(dir, ".tmp").empty()) << "round " << round << ": " << namesWith(dir, ".tmp").front();
        ASSERT_TRUE(namesWith(dir, ".corrupt-").empty()) << "round " << round;
        best = run->seconds;
    }
    RecordProperty("wins", std::to_string(kSlowest - best));
    RecordProperty("killedBetweenTheWrites", outOfStep);
    RecordProperty("temporaryFilesLeft", temporaries);
    // Kills that never part the two writes would prove nothing about their order.
    EXPECT_GT(outOfStep, kKillRounds / 20) << "too few kills landed between a win's two writes";
    EXPECT_GT(kSlowest - best, kKillRounds / 4) << "children should finish wins in most rounds";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
