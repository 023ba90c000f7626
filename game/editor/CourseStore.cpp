// SPDX-License-Identifier: MIT
#include "game/editor/CourseStore.h"

#include "engine/storage/AtomicFile.h"
#include "game/courses/CourseWriter.h"
#include "game/level/CourseList.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace editor {

// Carries courses between the editor's layouts and course files. Saving goes from layout to course
// to text and ends in one atomic replace; opening runs the other way through readCourse and
// fromCourse. Refusals come back as text, and a course that cannot be built or is too large is
// refused before the disk is touched.
std::string saveCourse(const std::string& path, const Layout& layout) {
    const Built built = toCourse(layout);
    if (!built.file) return built.error;
    const std::string text = course::writeCourse(*built.file);
    if (text.size() > course::kMaxFileBytes) return "the course is larger than a course file may be";
    // A folder that cannot be made is not reported here: the write below then fails, and its
    // reason is returned.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!engine::replaceFileAtomically(path, text)) return path + ": " + std::strerror(errno);
    return {};
}

Opened openCourseText(std::string_view text) {
    const course::CourseRead read = course::readCourse(text, gameNames());
    if (!read.file) return {std::nullopt, read.error.text()};
    return fromCourse(*read.file);
}

Opened openCourse(const std::string& path) {
    const std::optional<std::string> text = readCourseText(path);
    if (!text) return {std::nullopt, path + ": cannot be read"};
    return openCourseText(*text);
}

course::CourseRead readStockStart(std::string_view text) {
    // With exceptions off, broken JSON gives a discarded value, which is no object and so ends in
    // the refusal below.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
    auto* pieces = root.is_object() && root.contains("ground") && root["ground"].is_object() &&
                           root["ground"].contains("pieces") && root["ground"]["pieces"].is_array() &&
                           !root["ground"]["pieces"].empty()
                       ? &root["ground"]["pieces"]
                       : nullptr;
    // Dropping the picture and shape file leaves the terrain profile to describe the piece.
    if (pieces && (*pieces)[0].is_object() && (*pieces)[0].contains("terrain")) {
        (*pieces)[0].erase("image");
        (*pieces)[0].erase("shapeFile");
        return course::readCourse(root.dump(), gameNames());
    }
    course::CourseRead refused;
    refused.error = {"its first piece has no profile to start from", 0};
    return refused;
}

}  // namespace editor
