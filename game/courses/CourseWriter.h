// SPDX-License-Identifier: MIT
#pragma once
// A course as course-file text: what readCourse reads back to the same records. Every field is
// written out, defaults included, so a file says all it means.

#include "game/courses/CourseFile.h"

#include <string>

namespace course {

std::string writeCourse(const CourseFile& file);

}  // namespace course
