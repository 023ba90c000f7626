// The course files as the list of levels.
#include "game/level/Levels.h"

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "game/cargo/CargoKind.h"
#include "game/courses/CourseFile.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

const course::KnownNames kNames{
    [](std::string_view name) { return truck_specs::byName(name).has_value(); },
    [](std::string_view name) { return findCargoKind(name) != nullptr; },
};

// The folder of the stock courses: "courses" in the first asset folder that has one.
std::filesystem::path stockFolder() {
    for (const std::string& root : engine::FileUtils::getInstance().getSearchPaths()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(root) / "courses";
        if (std::filesystem::is_directory(folder, ec)) return folder;
    }
    return {};
}

std::string& stockFault() {
    static std::string fault;
    return fault;
}

std::deque<LevelEntry> stockCourses() {
    std::deque<LevelEntry> levels;
    const std::filesystem::path folder = stockFolder();
    if (folder.empty()) return levels;
    for (int n = 1;; ++n) {
        const std::filesystem::path file = folder / ("level" + std::to_string(n) + ".json");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) break;
        CourseLoad load = loadCourseFile(file.string());
        if (!load.entry) {
            stockFault() = load.error;
            break;
        }
        levels.push_back(std::move(*load.entry));
        levels.back().level.level = levels.back().course.level = n;
    }
    return levels;
}

// A deque, so a level added later leaves the records the built scenes hold where they are.
std::deque<LevelEntry>& registry() {
    static std::deque<LevelEntry> levels = stockCourses();
    return levels;
}

}  // namespace

CourseLoad loadCourseText(std::string_view text, const std::string& file) {
    CourseLoad out;
    const std::string name = std::filesystem::path(file).filename().string();
    course::CourseRead read = course::readCourse(text, kNames);
    if (!read.file) {
        out.error = "course " + name + ": " + read.error.text();
        return out;
    }
    LevelEntry entry;
    entry.level = std::move(read.file->level);
    entry.course = std::move(read.file->course);
    entry.title = std::move(read.file->title);
    entry.truck = *truck_specs::byName(read.file->truck);
    entry.cargo = findCargoKind(read.file->cargo);
    entry.file = file;
    out.entry = std::move(entry);
    return out;
}

CourseLoad loadCourseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "course " + path + ": cannot be read"};
    // Never more than the bound and one byte: enough to tell the file is too big.
    std::string text(course::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return loadCourseText(text, path);
}

int levelCount() { return static_cast<int>(registry().size()); }

const std::string& damagedStockCourse() {
    registry();
    return stockFault();
}

const LevelEntry& levelEntry(int level) {
    if (registry().empty()) {
        static const LevelEntry none;
        return none;
    }
    return registry()[static_cast<std::size_t>(std::clamp(level, 1, levelCount()) - 1)];
}

void registerLevel(LevelEntry entry) {
    entry.level.level = entry.course.level = levelCount() + 1;
    registry().push_back(std::move(entry));
}

int nextLevel(int level) { return level >= 1 && level < levelCount() ? level + 1 : 0; }

const LevelData& levelData(int level) { return levelEntry(level).level; }
