// SPDX-License-Identifier: MIT
// A save killed at any moment: a child saves two courses in turn over one file until it is
// killed; what is left must open as one of the two, whole.
#include "EditorFixture.h"

#include "game/editor/Edits.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

using namespace editor;
using editor_test::EditorTest;
using editor_test::newCourse;
using editor_test::thing;

namespace {
constexpr int kRounds = 40;
}  // namespace

TEST_F(EditorTest, AKilledSaveLeavesTheOldCourseOrTheNewWhole) {
    History h(newCourse());
    ASSERT_EQ(h.apply(extendRoad(900)), "");
    const Layout a = h.layout();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(h.apply(extendRoad(900)), "");
    ASSERT_EQ(h.apply(place(thing(ThingKind::Sign, 300, 0, 1, "go.png"))), "");
    const Layout b = h.layout();
    const std::string file = path("kill.json");
    ASSERT_EQ(saveCourse(file, a), "");

    std::mt19937 random(29);
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) saveCourse(file, n % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        const Opened left = openCourse(file);
        ASSERT_TRUE(left.layout) << "round " << round << ": " << left.error;
        EXPECT_TRUE(*left.layout == a || *left.layout == b) << "round " << round;
    }
}
