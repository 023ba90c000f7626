// SPDX-License-Identifier: MIT
#pragma once
// The files a scene loads and the bodies its shape files must define. Each part of a level adds
// what its own loader reads, from the same names the loader uses, so the list cannot drift from
// what is loaded.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

struct AssetList {
    struct Body {
        std::string name;
        std::string shapeFile;  // "" when any of the listed shape files may define it
    };
    std::vector<std::string> files;  // asset names, in the order first added
    std::vector<Body> bodies;
    // Files checked but not kept loaded: the next level's pictures, decoded again when it comes.
    std::vector<std::string> checkOnly;

    void file(const std::string& name) {
        if (!name.empty() && !hasFile(name)) files.push_back(name);
    }
    void laterFile(const std::string& name) {
        if (name.empty() || hasFile(name)) return;
        files.push_back(name);
        checkOnly.push_back(name);
    }
    void add(std::initializer_list<const char*> names) {
        for (const char* name : names) file(name);
    }
    // A shape file and one body the loader asks it for.
    void body(const std::string& shapeFile, const std::string& name) {
        file(shapeFile);
        if (!name.empty() && !hasBody(name)) bodies.push_back({name, shapeFile});
    }
    void body(const std::string& name) { body("", name); }

    bool hasFile(const std::string& name) const { return std::find(files.begin(), files.end(), name) != files.end(); }
    bool hasBody(const std::string& name) const {
        return std::any_of(bodies.begin(), bodies.end(), [&](const Body& b) { return b.name == name; });
    }
};
