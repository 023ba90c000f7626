// The store under SIGKILL, many times over: a child rewrites a store of many keys, one key per
// write, announcing each write before and after it; the parent kills it at a random moment.
// The file left behind must read cleanly and equal, key for key, the state after the last
// finished write or after the one in flight. Nothing else is acceptable.
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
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
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(dir.string(), fds[1], onDisk + 1);
        }
        ::close(fds[1]);
        // The first announcement means the child has opened the store; kill somewhere in the
        // next few writes (each is a few fsyncs long).
        Message m{};
        ASSERT_EQ(::read(fds[0], &m, sizeof m), static_cast<ssize_t>(sizeof m)) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ": child ended by itself";

        std::int64_t lastFinished = onDisk, lastStarted = onDisk;
        do {
            (m.finished ? lastFinished : lastStarted) = m.write;
        } while (::read(fds[0], &m, sizeof m) == sizeof m);
        ::close(fds[0]);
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

}  // namespace
