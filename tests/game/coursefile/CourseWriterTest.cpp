// SPDX-License-Identifier: MIT
// A course written out reads back to the same records, for every stock course and for ground
// made at load, and the text it writes is a fixed point: writing what was read changes nothing.
#include "game/courses/CourseWriter.h"
#include "game/courses/CourseFile.h"
#include "game/hazards/Kinds.h"
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const course::KnownNames kAnyNames{[](std::string_view) { return true; }, [](std::string_view) { return true; },
                                   &hazards::find};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectRoundTrip(const std::string& text, const std::string& what) {
    SCOPED_TRACE(what);
    const course::CourseRead first = course::readCourse(text, kAnyNames);
    ASSERT_TRUE(first.file) << first.error.text();
    const std::string written = course::writeCourse(*first.file);
    const course::CourseRead again = course::readCourse(written, kAnyNames);
    ASSERT_TRUE(again.file) << again.error.text() << "\n" << written;
    EXPECT_TRUE(*again.file == *first.file) << written;
    EXPECT_EQ(course::writeCourse(*again.file), written);
}

}  // namespace

TEST(CourseWriterTest, EveryStockCourseAndMadeGroundReadBackTheSame) {
    ASSERT_GE(stockLevelCount(), 10);
    for (int level = 1; level <= stockLevelCount(); ++level)
        expectRoundTrip(readText(levelEntry(level).file), levelEntry(level).file);
    expectRoundTrip(readText(HAULIX_MADE_GROUND), "made ground");
}

// The records hold floats; the text must say each in its shortest form and still mean it exactly.
TEST(CourseWriterTest, FactorsAreWrittenShortAndExact) {
    const course::CourseRead read = course::readCourse(readText(HAULIX_MADE_GROUND), kAnyNames);
    ASSERT_TRUE(read.file) << read.error.text();
    course::CourseFile f = *read.file;
    f.course.terminalY = 0.2f;
    f.course.cameraLead = 1.f / 3.f;
    f.course.hazards.at(0).at = course::window(0.1f, 0.7f);
    const std::string written = course::writeCourse(f);
    EXPECT_NE(written.find("\"terminalY\": 0.2\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"window\": [0.1, 0.7]"), std::string::npos) << written;
    const course::CourseRead back = course::readCourse(written, kAnyNames);
    ASSERT_TRUE(back.file) << back.error.text();
    EXPECT_EQ(back.file->course.cameraLead, 1.f / 3.f);
    EXPECT_TRUE(*back.file == f);
}
