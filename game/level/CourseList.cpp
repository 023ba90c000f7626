// The course files as the list of levels.
#include "game/level/Levels.h"

#include "engine/files/FileUtils.h"
#include "game/cargo/CargoKind.h"
#include "game/courses/CourseFile.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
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

struct CourseList {
    // A deque, so a level added later leaves the records the built scenes hold where they are.
    std::deque<LevelEntry> levels;
    std::string stockFault;  // why the stock courses stopped short, or ""

    // The entry takes the next number.
    void append(LevelEntry entry) {
        entry.level.level = entry.course.level = static_cast<int>(levels.size()) + 1;
        levels.push_back(std::move(entry));
    }
};

CourseList stockCourses() {
    CourseList list;
    const std::filesystem::path folder = stockFolder();
    if (folder.empty()) return list;
    for (int n = 1;; ++n) {
        const std::filesystem::path file = folder / ("level" + std::to_string(n) + ".json");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) break;
        CourseLoad load = loadCourseFile(file.string());
        if (!load.entry) {
            list.stockFault = load.error;
            break;
        }
        list.append(std::move(*load.entry));
    }
    return list;
}

CourseList& registry() {
    static CourseList list = stockCourses();
    return list;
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

int levelCount() { return static_cast<int>(registry().levels.size()); }

const std::string& damagedStockCourse() { return registry().stockFault; }

const LevelEntry& levelEntry(int level) {
    if (registry().levels.empty()) {
        static const LevelEntry none;
        return none;
    }
    return registry().levels[static_cast<std::size_t>(std::clamp(level, 1, levelCount()) - 1)];
}

void registerLevel(LevelEntry entry) { registry().append(std::move(entry)); }

int nextLevel(int level) { return level >= 1 && level < levelCount() ? level + 1 : 0; }

const LevelData& levelData(int level) { return levelEntry(level).level; }
