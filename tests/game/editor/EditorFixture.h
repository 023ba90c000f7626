// SPDX-License-Identifier: MIT
#pragma once
// A new course started from a stock level's loading, and a scratch folder to save it in.
#include "game/editor/CourseStore.h"
#include "game/editor/History.h"
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace editor_test {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline course::CourseFile stockStart(int level) {
    // EXPECT, not ASSERT, because ASSERT returns without a value and this helper has to return
    // one. A failed read is recorded and an empty course handed on.
    const course::CourseRead read = editor::readStockStart(readText(levelEntry(level).file));
    EXPECT_TRUE(read.file) << read.error.text();
    return read.file ? *read.file : course::CourseFile{};
}

inline editor::Layout newCourse(int level = 1) {
    const editor::Opened start = editor::startFrom(stockStart(level));
    EXPECT_TRUE(start.layout) << start.error;
    return start.layout ? *start.layout : editor::Layout{};
}

inline editor::Thing thing(editor::ThingKind kind, double x, double endX = 0, int count = 1, std::string image = {},
                           float scale = 1.f, int z = 2) {
    return {kind, x, endX, count, std::move(image), scale, z};
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("haulix-editor-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left. Nothing here creates the
        // folder again, so saving has to make it.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload doesn't throw, so trouble in cleaning up can't fail a test.
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / "courses" / name).string(); }
    std::filesystem::path dir_;
};

}  // namespace editor_test
