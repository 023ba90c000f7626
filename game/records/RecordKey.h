// SPDX-License-Identifier: MIT
#pragma once
// The name a course's records are stored under, from a prefix and the course's record name:
// a stock level keeps the plain number ("bestTime3", "bestRun3.txt") its players' files already
// hold; a player's course gets a dot before its name ("bestTime.course-…").

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

inline bool isStockRecords(std::string_view records) {
    return !records.empty() &&
           std::all_of(records.begin(), records.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

inline std::string recordKey(std::string_view prefix, std::string_view records) {
    std::string key(prefix);
    if (!isStockRecords(records)) key += '.';
    key += records;
    return key;
}

// The record name recordKey(prefix, …) made `key` from, or nullopt when it was not made so.
inline std::optional<std::string> recordsOfKey(std::string_view prefix, std::string_view key) {
    if (!key.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = key.substr(prefix.size());
    if (isStockRecords(rest)) return std::string(rest);
    if (rest.size() > 1 && rest.front() == '.' && !isStockRecords(rest.substr(1))) return std::string(rest.substr(1));
    return std::nullopt;
}
