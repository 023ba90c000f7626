// SPDX-License-Identifier: MIT
#pragma once
// The editor's files: a course saved as its course file, replaced whole (a kill mid-write
// leaves the old file or the new, never a mix), and read back into a layout.

#include "game/editor/Layout.h"

#include <string>
#include <string_view>

namespace editor {

// "" when saved; otherwise why, and the file on disk is as it was.
std::string saveCourse(const std::string& path, const Layout& layout);
Opened openCourse(const std::string& path);
Opened openCourseText(std::string_view text);

// A stock course file with its first piece taken as ground made from its profile, so that its
// loading bay can start a course of the player's.
course::CourseRead readStockStart(std::string_view text);

}  // namespace editor
