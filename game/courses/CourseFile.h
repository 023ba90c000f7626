// SPDX-License-Identifier: MIT
#pragma once
// A course file: everything one level is, as JSON text (its reference: COURSES.md). Reading one
// either gives the level's records or one message naming the line at fault; a damaged file never
// gets as far as building anything.

#include "game/courses/CourseData.h"
#include "game/level/LevelData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace course {

inline constexpr int kFormatVersion = 1;
// Far above any course a person draws; a file past it is not read at all.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;

struct CourseFile {
    std::string truck;  // a truck record's name
    std::string cargo;  // a cargo kind's name
    std::vector<std::string> notes;
    LevelData level;
    CourseData course;
    bool operator==(const CourseFile&) const = default;
};

struct ReadError {
    std::string message;
    int line = 0;  // 1-based; 0 when the fault is the file as a whole

    // "line 12: unknown truck 'lorry'".
    std::string text() const;
};

struct CourseRead {
    std::optional<CourseFile> file;
    ReadError error;  // when file is empty
};

// The names a course may use; the reader refuses any other.
struct KnownNames {
    bool (*truck)(std::string_view name) = nullptr;
    bool (*cargo)(std::string_view name) = nullptr;
    // The hazard kind of that name, or nullptr.
    const hazards::Kind* (*hazard)(std::string_view name) = nullptr;
};

CourseRead readCourse(std::string_view text, const KnownNames& names);

}  // namespace course
