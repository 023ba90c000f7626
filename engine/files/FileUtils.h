// SPDX-License-Identifier: MIT
#pragma once
// Asset lookup through an ordered search path, whole-file reads and property-list loading.
// Every call is safe from any thread; a bad or missing file is logged once per call and
// answered with an empty result, never an exception.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/files/Codec.h"
#include "engine/files/GeometryText.h"
#include "engine/files/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Directories searched in order for relative names. An empty list searches the
    // current directory.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    std::vector<std::string> getSearchPaths() const;

    // The first existing regular file for `name` ("a.png", "fonts/arial.ttf"), or "".
    // An absolute name is checked as it is. A name with a ".." component is refused, so
    // no name can reach outside its search root.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Called with every name looked up, as asked (relative or absolute), before the lookup; for
    // tests that check a list of needed files against what the game really opens.
    void setLookupObserver(std::function<void(const std::string&)> observer);

    // Whole file contents; empty (and one log line) when the file is missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The top-level dictionary of an XML property list; empty (and one log line naming
    // the file) when the file is missing, empty, malformed, binary or not a dictionary.
    ValueMap getValueMapFromFile(const std::string& name) const;
    // `sourceName` only names the text in log lines.
    static ValueMap getValueMapFromData(std::string_view text, const std::string& sourceName = "<data>");
    // The top-level object of any kind (None on failure).
    static Value getValueFromData(std::string_view text, const std::string& sourceName = "<data>");

private:
    FileUtils() = default;
    bool readWhole(const std::string& name, std::string& out) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    mutable std::unordered_map<std::string, std::string> resolved_;
    std::function<void(const std::string&)> lookupObserver_;
};

}  // namespace engine
