// SPDX-License-Identifier: MIT
// The course files as the list of levels.
#include "game/level/CourseList.h"

#include "engine/files/FileUtils.h"
#include "game/cargo/CargoKind.h"
#include "game/courses/CourseFile.h"
#include "game/hazards/Kinds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

// Lookups into the game's own tables, handed to readCourse so that the course reader can refuse a
// name without knowing those tables.
const course::KnownNames& gameNames() {
    static const course::KnownNames names{
        [](std::string_view name) { return truck_specs::byName(name).has_value(); },
        [](std::string_view name) { return findCargoKind(name) != nullptr; },
        &hazards::find,
    };
    return names;
}

namespace {

// The folder of the stock courses: "courses" in the first asset folder that has one.
std::filesystem::path stockFolder() {
    // The error_code form makes a root that cannot be examined count as having no folder instead
    // of throwing. With no match the path is empty and stockCourses lists nothing.
    for (const std::string& root : engine::FileUtils::getInstance().getSearchPaths()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(root) / "courses";
        if (std::filesystem::is_directory(folder, ec)) return folder;
    }
    return {};
}

// Level n sits at index n - 1, and the stock levels come before the player's. Entries are only
// ever appended, so a number once given stays good.
struct CourseList {
    // A deque, so a level added later leaves the records the built scenes hold where they are.
    std::deque<LevelEntry> levels;
    int stock = 0;
    std::string stockFault;  // why the stock courses stopped short, or ""
    std::vector<DamagedCourse> damaged;
    std::vector<std::string> playerFolders;  // already listed

    // The entry takes the next number.
    int append(LevelEntry entry) {
        // Taken before the push: with three levels listed the new one is number 4.
        const int number = static_cast<int>(levels.size()) + 1;
        entry.level.level = entry.course.level = number;
        if (entry.level.origin == CourseOrigin::Stock) {
            // Stock records go by number; a player's entry arrives with its records name already
            // set by addPlayerCourse.
            entry.level.records = std::to_string(number);
            ++stock;
        }
        levels.push_back(std::move(entry));
        return number;
    }
};

// Reads upwards from level1.json until a number is missing, so with files 1, 2 and 4 only two
// levels are listed. A missing file is the normal end; one that does not load also leaves its
// error in stockFault.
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
    // Filled once, on first use, so the asset search paths must be set before anything asks for a
    // level. Nothing stockCourses calls may call registry(), as re-entering a static's
    // initialisation is undefined.
    static CourseList list = stockCourses();
    return list;
}

}  // namespace

CourseLoad loadCourseText(std::string_view text, const std::string& file) {
    CourseLoad out;
    const std::string name = std::filesystem::path(file).filename().string();
    course::CourseRead read = course::readCourse(text, gameNames());
    if (!read.file) {
        out.error = "course " + name + ": " + read.error.text();
        return out;
    }
    LevelEntry entry;
    entry.level = std::move(read.file->level);
    entry.course = std::move(read.file->course);
    // The dereference relies on readCourse having refused any truck name that gameNames does not
    // know.
    entry.truck = *truck_specs::byName(read.file->truck);
    entry.cargo = findCargoKind(read.file->cargo);
    entry.file = file;
    out.entry = std::move(entry);
    return out;
}

std::optional<std::string> readCourseText(const std::string& path) {
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is turned away
    // first.
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Never more than the bound and one byte: enough to tell the file is too big.
    std::string text(course::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early; gcount tells how much arrived. An empty
    // file gives an empty text, not nullopt.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

CourseLoad loadCourseFile(const std::string& path) {
    std::optional<std::string> text = readCourseText(path);
    if (!text) return {std::nullopt, "course " + path + ": cannot be read", ""};
    CourseLoad load = loadCourseText(*text, path);
    // Moved only after loadCourseText is done with its view of it, and kept even when the course
    // did not load.
    load.text = std::move(*text);
    return load;
}

std::string playerRecords(std::string_view text) {
    // FNV-1a: stable across builds and machines, which std::hash is not.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast a byte such as 0xE9 would be sign-extended where char is signed, and
        // the same file would get different names on different machines.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminator; the zero padding keeps every name the same length.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("course-") + digits;
}

// The records name doubles as the identity: a copy under another file name gets the number already
// listed and its entry is dropped, while a course edited by one byte counts as new.
int addPlayerCourse(LevelEntry entry, std::string_view text) {
    CourseList& list = registry();
    entry.level.origin = CourseOrigin::Player;
    entry.level.records = playerRecords(text);
    for (const LevelEntry& listed : list.levels)
        if (listed.level.records == entry.level.records) return listed.level.level;
    return list.append(std::move(entry));
}

void loadPlayerCourses(const std::string& folder, const CourseProblem& problem) {
    CourseList& list = registry();
    if (folder.empty() ||
        std::find(list.playerFolders.begin(), list.playerFolders.end(), folder) != list.playerFolders.end())
        return;
    // Noted before reading, so a folder that could not be read is not tried again either.
    list.playerFolders.push_back(folder);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Stepping with increment(ec) rather than a range-for keeps a missing or failing folder from
    // throwing; the files found so far are still used.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified, so sorting before the cut makes the names decide which files
    // stay within the limit.
    std::sort(files.begin(), files.end());
    if (files.size() > static_cast<std::size_t>(kMaxPlayerCourses)) files.resize(kMaxPlayerCourses);
    for (const std::filesystem::path& file : files) {
        const std::optional<std::string> text = readCourseText(file.string());
        const std::string name = "course " + file.filename().string() + ": ";
        CourseLoad load = text ? loadCourseText(*text, file.string())
                               : CourseLoad{std::nullopt, name + "cannot be read", ""};
        // A course naming a picture or body that is not there could never be played right.
        if (load.entry && problem)
            if (const std::string missing = problem(*load.entry); !missing.empty())
                load = {std::nullopt, name + missing, ""};
        // An entry exists only if the text was read, which is what allows *text here.
        if (load.entry)
            addPlayerCourse(std::move(*load.entry), *text);
        else
            list.damaged.push_back({file.string(), load.error});
    }
}

const std::vector<DamagedCourse>& damagedPlayerCourses() { return registry().damaged; }

int levelCount() { return static_cast<int>(registry().levels.size()); }

int stockLevelCount() { return registry().stock; }

const std::string& damagedStockCourse() { return registry().stockFault; }

const LevelEntry& levelEntry(int level) {
    // Must come before the clamp, whose upper bound of 0 would lie below its lower bound of 1,
    // which is undefined. With 12 levels, 0 gives level 1 and 99 gives level 12.
    if (registry().levels.empty()) {
        static const LevelEntry none;
        return none;
    }
    return registry().levels[static_cast<std::size_t>(std::clamp(level, 1, levelCount()) - 1)];
}

bool registerLevel(LevelEntry entry) {
    CourseList& list = registry();
    // The two counts differ as soon as a player's course is listed: 10 stock levels and one of the
    // player's give 10 against 11.
    if (list.stock != levelCount()) return false;
    entry.level.origin = CourseOrigin::Stock;
    list.append(std::move(entry));
    return true;
}

// With 10 stock levels, 9 leads to 10, while 10 and a player's level 11 both give 0.
int nextLevel(int level) { return level >= 1 && level < stockLevelCount() ? level + 1 : 0; }

const LevelData& levelData(int level) { return levelEntry(level).level; }

int levelFromSceneTag(int tag) {
    const int level = tag - LevelData::kSceneTagOffset;
    // Checked against the whole list, so the player's levels are recognised too. With an offset of
    // 7, tag 10 is level 3 and tag 7 gives 0.
    return level >= 1 && level <= levelCount() ? level : 0;
}
