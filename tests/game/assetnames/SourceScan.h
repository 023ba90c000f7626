// SPDX-License-Identifier: MIT
#pragma once
// Reads C++ source text the way a careful grep would: comments dropped, string literals found
// with their surroundings, so the asset test can see every file and body name the code asks for.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace assetscan {

struct Literal {
    std::string text;       // unescaped contents
    std::size_t begin = 0;  // offset of the opening quote
    std::size_t end = 0;    // offset just past the closing quote
    int line = 1;
};

struct Source {
    std::string where;  // "game/x.cpp", for messages
    std::string code;   // comments replaced by spaces; same offsets and lines as the file
    std::vector<Literal> literals;
};

Source parseSource(std::string_view text, std::string where);
// Every .h and .cpp under the given folders, sorted by path; `where` is relative to `root`.
std::vector<Source> readSources(const std::filesystem::path& root, const std::vector<std::string>& folders);

// A name and the first place that asks for it.
using Names = std::map<std::string, std::string>;

struct Scan {
    Names assets;  // file names in the asset directory ("a.png", "fonts/arial.ttf")
    Names bodies;  // body names a shape file must define
    // Places that build a name the scanner cannot spell out; each is a failure, so no name
    // slips past the check.
    std::vector<std::string> unexpanded;
};

// Extensions the game's assets carry, case-sensitive as the files are named.
const std::vector<std::string>& assetExtensions();
bool hasAssetExtension(const std::string& name);

// Asset names from literals, with run-time names expanded over every level (1 … levelCount()):
//   "level" + std::to_string(n) + "Button.png",  "tile%d.png",  and "level%d-%d.png" (level and
//   piece: the first piece of each level).
// Body names: literal arguments of calls whose function mentions "Body", arguments given for a
// parameter named after a body, literals assigned to a variable or field named after a body,
// brace initialisers of structs with a body field, and the images of terrain records (struct
// Piece: the course names each piece's body after its image).
Scan scan(const std::vector<Source>& sources);

}  // namespace assetscan
