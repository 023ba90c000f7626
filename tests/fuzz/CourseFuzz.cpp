// SPDX-License-Identifier: MIT
// Any bytes into the course file reader: a course or a reason with a line inside the text, never
// a crash.
#include "game/courses/CourseFile.h"
#include "game/hazards/Hazard.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Any short name is a kind here, built either way: the reader's every path stays open.
    const course::KnownNames names{
        [](std::string_view name) { return name == "kamas"; }, [](std::string_view name) { return name == "stone"; },
        [](std::string_view name) -> const hazards::Kind* {
            static const hazards::Kind kAny{"any", hazards::Built::Either, false, nullptr, nullptr, nullptr};
            static const hazards::Kind kWithEnd{"end", hazards::Built::Either, true, nullptr, nullptr, nullptr};
            if (name.empty() || name.size() > 16) return nullptr;
            return name.front() == 'b' ? &kWithEnd : &kAny;
        }};
    const course::CourseRead read = course::readCourse(text, names);
    if (read.file) return 0;
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (read.error.message.empty() || read.error.line < 0 || read.error.line > lines) std::abort();
    return 0;
}
