// SPDX-License-Identifier: MIT
#pragma once
// The stock pieces' surface profiles, as the stock course files hold them: every piece with both
// its picture and its "terrain", named by the picture, in course order.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct StockProfile {
    std::string name;  // the picture's name without ".png"
    nlohmann::json record;
};

inline std::vector<StockProfile> stockProfiles() {
    std::vector<std::filesystem::path> courses;
    for (const auto& entry : std::filesystem::directory_iterator(HAULIX_TEST_SOURCE_DIR "/assets-src/courses"))
        if (entry.path().extension() == ".json") courses.push_back(entry.path());
    std::sort(courses.begin(), courses.end());
    std::vector<StockProfile> out;
    for (const auto& path : courses) {
        std::ifstream in(path);
        const nlohmann::json course = nlohmann::json::parse(in);
        for (const auto& piece : course["ground"]["pieces"]) {
            if (!piece.contains("terrain") || !piece.contains("image")) continue;
            std::string name = piece["image"].get<std::string>();
            name.resize(name.size() - 4);
            nlohmann::json record = piece["terrain"];
            record["name"] = name;
            out.push_back({name, record});
        }
    }
    return out;
}

inline nlohmann::json stockRecord(const std::string& name) {
    for (StockProfile& p : stockProfiles())
        if (p.name == name) return p.record;
    return {};
}
