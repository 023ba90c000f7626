// SPDX-License-Identifier: MIT
#include "game/shell/RecordingHost.h"

std::string RecordingHost::getLocalizedString(const std::string& key) {
    record("getLocalizedString", key);
    // Looked up with find, since operator[] would add an empty entry for each unset key asked for.
    auto it = strings_.find(key);
    return it == strings_.end() ? "" : it->second;
}

std::string RecordingHost::languageCode() {
    record("languageCode");
    return language_;
}

std::vector<std::string> RecordingHost::callNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls_) names.push_back(c.name);
    return names;
}

int RecordingHost::count(const std::string& name) const {
    int n = 0;
    // Adds 1 for a matching name and 0 otherwise, whatever the argument was.
    for (const Call& c : calls_) n += c.name == name;
    return n;
}

HostBridge::Result RecordingHost::answered(const char* name, const std::string& argument) {
    record(name, argument);
    auto it = results_.find(name);
    if (it != results_.end()) return it->second;
    // One side must be a std::string: == on two char pointers would compare addresses, not text.
    return std::string(name) == "shareGame" ? Result::Copied : Result::Shown;
}
