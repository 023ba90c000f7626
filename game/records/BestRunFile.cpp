// SPDX-License-Identifier: MIT
#include "game/records/BestRunFile.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/UserDefault.h"
#include "game/records/RecordKey.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// Keeps the winning pedal track of a course in a text file and takes it back only when it is
// whole. save writes what format produces through an atomic replacement. The loading methods go
// through read, which checks existence and size before parse checks the header, the result line,
// the track and the end count. load and loadWhole differ only in whether a damaged file is logged.
// format and parse must change together, since parse accepts just the wording that format writes.
constexpr const char* kHeader = "# haulix best run 1";
constexpr const char* kNamePrefix = "bestRun";
constexpr std::string_view kNameSuffix = ".txt";
// A track longer than an hour of play is not one of ours.
constexpr std::size_t kMaxBytes = 4u << 20;

}  // namespace

std::string BestRunFile::path(const engine::UserDefault& store, const std::string& records) {
    const std::string settings = store.filePath();
    // Callers treat the empty path as no file: read finds nothing and save returns false without
    // logging.
    if (settings.empty() || records.empty()) return "";
    return (std::filesystem::path(settings).parent_path() /
            (recordKey(kNamePrefix, records) + std::string(kNameSuffix)))
        .string();
}

std::string BestRunFile::format(const BestRun& run) {
    std::string text = std::string(kHeader) + "\n";
    // The leading # makes this line a comment to InputScript::parse, which is why the file also
    // plays as a plain script.
    text += std::string(isStockRecords(run.records) ? "# level " : "# course ") + run.records + " won " +
            std::to_string(run.seconds) + " s " + std::to_string(run.loads) + " loads\n";
    for (const InputScript::Entry& e : run.track.entries())
        text += std::to_string(e.frame) + " " + pedalsName(e.pedals) + "\n";
    text += "# end " + std::to_string(run.track.entries().size()) + "\n";
    return text;
}

std::optional<BestRun> BestRunFile::parse(const std::string& text, const std::string& records, std::string& error) {
    std::istringstream lines(text);
    std::string header, result;
    if (!std::getline(lines, header) || header != kHeader) {
        error = "no header";
        return std::nullopt;
    }
    BestRun run;
    {
        std::getline(lines, result);
        std::istringstream f(result);
        std::string hash, levelWord, won, s, loadsWord, extra;
        f >> hash >> levelWord >> run.records >> won >> run.seconds >> s >> run.loads >> loadsWord;
        // Chosen from the name found in the file, by the same test format uses, so a stock name
        // labelled "course" is refused.
        const char* named = isStockRecords(run.records) ? "level" : "course";
        if (!f || hash != "#" || levelWord != named || won != "won" || s != "s" || loadsWord != "loads" ||
            (f >> extra) || run.seconds < 0 || run.loads < 0) {
            error = "bad result line";
            return std::nullopt;
        }
        // Refuses a file copied or renamed from another course, whose track would not belong to
        // this one.
        if (run.records != records) {
            error = "holds " + levelWord + " " + run.records;
            return std::nullopt;
        }
    }
    // The end line must be the last line and count what came before it.
    const std::size_t endAt = text.rfind("\n# end ", text.size() >= 2 ? text.size() - 2 : 0);
    if (endAt == std::string::npos || text.back() != '\n') {
        error = "cut short (no end line)";
        return std::nullopt;
    }
    // Keeps the newline that ends the last entry and leaves out the end line. The header and
    // result lines are still in the text, but the script parser skips them as comments.
    std::istringstream body(text.substr(0, endAt + 1));
    auto track = InputScript::parse(body, error);
    if (!track) return std::nullopt;
    // Skips the 7 characters of "\n# end " and drops the final newline: for "\n# end 2\n", 9
    // characters long, the length is 9 - 8 = 1, giving "2". Anything after the end line would land
    // in count and fail the comparison. The newline check above keeps the subtraction from
    // wrapping.
    const std::string count = text.substr(endAt + 7, text.size() - endAt - 8);
    if (count != std::to_string(track->entries().size())) {
        error = "end line counts " + count + " entries, the file holds " + std::to_string(track->entries().size());
        return std::nullopt;
    }
    run.track = std::move(*track);
    return run;
}

namespace {

// Nullopt with `error` empty when there is no file, set when the file is damaged.
std::optional<BestRun> read(const std::string& file, const std::string& records, std::string& error) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
    // file_size returns the largest possible value on failure, so an unreadable size is reported
    // as too large as well.
    if (std::filesystem::file_size(file, ec) > kMaxBytes || ec) {
        error = "too large";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file sets the fail bit on text instead and
    // is refused by parse for its missing header.
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    return BestRunFile::parse(text.str(), records, error);
}

}  // namespace

std::optional<BestRun> BestRunFile::load(const engine::UserDefault& store, const std::string& records) {
    const std::string file = path(store, records);
    std::string error;
    auto run = read(file, records, error);
    // An empty error means there was no file, which is normal for a course not yet won and is not
    // logged.
    if (!run && !error.empty()) engine::log::warning("best run: " + file + " ignored: " + error);
    return run;
}

std::optional<BestRun> BestRunFile::loadWhole(const engine::UserDefault& store, const std::string& records) {
    std::string error;
    return read(path(store, records), records, error);
}

bool BestRunFile::isWhole(const engine::UserDefault& store, const std::string& records) {
    return loadWhole(store, records).has_value();
}

bool BestRunFile::save(const engine::UserDefault& store, const BestRun& run) {
    const std::string file = path(store, run.records);
    if (file.empty()) return false;
    if (engine::replaceFileAtomically(file, format(run))) return true;
    engine::log::warning("best run: cannot write " + file + " (" + std::strerror(errno) + ")");
    return false;
}

bool BestRunFile::isFileName(const std::string& name) {
    const std::string_view view(name);
    // The suffix test must come first: without it the length subtraction could wrap on a short
    // name.
    return view.ends_with(kNameSuffix) &&
           recordsOfKey(kNamePrefix, view.substr(0, view.size() - kNameSuffix.size())).has_value();
}

void BestRunFile::removeAbandonedTemporaries(const engine::UserDefault& store) {
    const std::string settings = store.filePath();
    if (settings.empty()) return;
    engine::removeAbandonedTemporaries(std::filesystem::path(settings).parent_path().string(), &isFileName);
}
