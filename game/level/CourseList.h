// SPDX-License-Identifier: MIT
#pragma once
// The levels in play order. A level is one course file: the stock ones from the asset folder's
// "courses" (level1.json, level2.json, … in number order), then the player's own (from the data
// folder's "courses", or named on the command line). The count, the scene tags, the unlock chain,
// the home strip, the result screen's Next, the command line's range and the start-up check all
// read this list; the unlock chain and the command line's --level take the stock ones only.

#include "game/courses/CourseData.h"
#include "game/courses/CourseFile.h"
#include "game/level/LevelData.h"
#include "game/vehicles/TruckSpec.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CargoKind;

struct LevelEntry {
    LevelData level;
    course::CourseData course;
    TruckSpec truck;
    const CargoKind* cargo = nullptr;
    std::string file;  // where it was read from
};

// The number of levels; they are numbered 1 … levelCount(). The stock courses are read from the
// asset folder the first time the list is asked for; a damaged one ends the list there, as the
// numbers after it would be other levels.
int levelCount();
// The stock ones: 1 … stockLevelCount(); the player's own follow them.
int stockLevelCount();
// The fault of the stock course that ended the list ("course level3.json: line 10: unknown truck
// 'lorry'"), or "" when every one read: a damaged install.
const std::string& damagedStockCourse();
// Level 1 … levelCount(); out-of-range numbers are clamped (an empty list gives an empty entry).
const LevelEntry& levelEntry(int level);
// Appends a stock level after the last one, as a levelN.json would; its records get the number
// levelCount() + 1. False once a player's course is listed: the stock ones come first.
bool registerLevel(LevelEntry entry);
// Appends a player's course (its origin and records set from `text`, the file's content) and
// returns its number; a course of the same content already listed keeps its number.
int addPlayerCourse(LevelEntry entry, std::string_view text);

// A player's course file that could not be listed, and why ("course hill.json: line 4: …").
struct DamagedCourse {
    std::string file;
    std::string error;
};
// Lists the player's courses: every "*.json" in `folder` in name order (up to kMaxPlayerCourses),
// those that read and whose files `problem` finds nothing wrong with after the stock ones, the
// others as damaged. Once per folder.
inline constexpr int kMaxPlayerCourses = 100;
inline constexpr const char* kPlayerCourseFolder = "courses";  // in the data folder
using CourseProblem = std::function<std::string(const LevelEntry& entry)>;
void loadPlayerCourses(const std::string& folder, const CourseProblem& problem);
const std::vector<DamagedCourse>& damagedPlayerCourses();
// A course file's text as a level entry, or the fault ("line 4: unknown truck 'lorry'").
struct CourseLoad {
    std::optional<LevelEntry> entry;
    std::string error;
    std::string text;  // loadCourseFile: what it read, which a player's course's records are named by
};
CourseLoad loadCourseText(std::string_view text, const std::string& file);
// The trucks, loads and hazards a course file may name in this game.
const course::KnownNames& gameNames();
CourseLoad loadCourseFile(const std::string& path);
// The file's text as loadCourseFile reads it (no more than the size bound and one byte), or
// nullopt when it cannot be read.
std::optional<std::string> readCourseText(const std::string& path);
// "course-" and 16 hex digits of the text's hash: a player's course's record name.
std::string playerRecords(std::string_view text);
// The stock level after `level`, or 0 after the last one and after a player's course.
int nextLevel(int level);
// The level a level scene's tag names (tag N + 7), or 0 for any other tag.
int levelFromSceneTag(int tag);
