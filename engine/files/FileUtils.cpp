// SPDX-License-Identifier: MIT
#include "engine/files/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Resolves asset names to paths and reads whole files, with one mutex guarding the search roots,
// the cache of resolved names and the observer. The readers all go through readWhole, which
// resolves the name by fullPathForFilename before opening it. Changing the roots empties the
// cache, since a cached path may no longer be the first match. The error_code overload here makes
// a failed file query answer false instead of throwing.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Compares whole components between slashes, so "a/../b" is refused while "a..b" and ".../b" pass.
bool climbsOut(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

namespace {
// A resolved path is handed on to loaders that resolve names again (sounds, a particle system's
// picture); one under a relative root would be looked for under the root twice.
std::string absoluteRoot(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error || path.empty() ? path : absolute.string();
}
}  // namespace

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    // Done before taking the lock, which then covers only the swap of the list and the cache
    // reset.
    for (std::string& path : paths) path = absoluteRoot(path);
    std::lock_guard lock(mutex_);
    searchPaths_ = std::move(paths);
    resolved_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    const std::string absolute = absoluteRoot(path);
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(absolute);
    resolved_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::setLookupObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(mutex_);
    lookupObserver_ = std::move(observer);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(mutex_);
        observer = lookupObserver_;
    }
    // Called on a copy with the mutex released: the mutex is not recursive, so an observer that
    // calls back into this object would otherwise deadlock.
    if (observer) observer(name);
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    if (climbsOut(name)) {
        log::warning("refusing asset name that leaves its folder: " + name);
        return "";
    }
    std::lock_guard lock(mutex_);
    // A cached hit skips the walk over the roots. Only successes are cached, so a name that was
    // missing is searched for again on each call and is found once its file appears.
    if (auto hit = resolved_.find(name); hit != resolved_.end()) {
        // A file may have been removed since (tests do that); look again if so.
        if (isRegularFile(hit->second)) return hit->second;
        resolved_.erase(hit);
    }
    if (searchPaths_.empty()) {
        // The name is returned as given, still relative, and is not cached.
        return isRegularFile(name) ? name : "";
    }
    for (const std::string& dir : searchPaths_) {
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) {
            resolved_[name] = candidate;
            return candidate;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log::error("file not found: " + name);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error("cannot open file: " + path);
        return false;
    }
    std::ostringstream buffer;
    // Inserting an empty file sets the fail bit on buffer, not on in, so an empty file still
    // counts as read.
    buffer << in.rdbuf();
    if (in.bad()) {
        log::error("cannot read file: " + path);
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string bytes;
    if (!readWhole(name, bytes)) return {};
    return {bytes.begin(), bytes.end()};
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result can be ignored because readWhole writes to text only on success, leaving it empty
    // otherwise.
    readWhole(name, text);
    return text;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    std::string text;
    if (!readWhole(name, text)) return {};
    return getValueMapFromData(text, name);
}

}  // namespace engine
