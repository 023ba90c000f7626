// SPDX-License-Identifier: MIT
#include "game/shell/AssetCheck.h"

#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Texture.h"
#include "game/shapes/ShapeCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>

using namespace engine;

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The size test comes first, so data that ends before the text does gives false instead of a read
// past the end.
bool startsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// The caller must have made sure that at + 3 lies inside the data. Bytes 24 08 00 00 (hex) give
// 0x0824, which is 2084.
std::uint32_t littleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A key that is absent and one whose value is not a string both give "", so callers need a single
// test for "no name".
std::string textOf(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() == Value::Type::String ? it->second.asString() : std::string();
}

// The pictures a particle system or sprite sheet loads, by the names its loader resolves.
std::vector<std::string> picturesOf(const ValueMap& root, const std::string& name) {
    if (root.count("frames")) {
        std::string picture;
        if (const auto meta = root.find("metadata");
            meta != root.end() && meta->second.getType() == Value::Type::Dictionary) {
            picture = textOf(meta->second.asValueMap(), "textureFileName");
            if (picture.empty()) picture = textOf(meta->second.asValueMap(), "realTextureFileName");
        }
        // A sheet that names no picture falls back to its own name with the last extension
        // swapped: "ui/cars.plist" gives "ui/cars.png".
        return {picture.empty() ? name.substr(0, name.rfind('.')) + ".png" : picture};
    }
    if (root.count("maxParticles")) {
        const std::string picture = textOf(root, "textureFileName");
        if (!picture.empty()) return {picture};
    }
    return {};
}

// What one check gathers: the bodies the shape files define, and the sound decoder, opened for
// the first sound.
struct Check {
    std::set<std::string> bodies;
    std::optional<SoundDecoder> sounds;

    std::string soundProblem(const std::vector<std::uint8_t>& bytes) {
        if (!sounds) {
            sounds.emplace();
            if (!sounds->decodes()) log::warning("asset check: sounds are not decoded (" + sounds->openError() + ")");
        }
        return sounds->problem(bytes);
    }
};

std::string fileProblem(const std::string& name, Check& check, bool keep);

// A property list as the loader that reads it sees it: a shape file, a particle system whose
// picture is there, or a sprite sheet whose picture is there. The check gains a shape file's bodies.
std::string plistProblem(const std::string& name, Check& check, bool keep) {
    const ValueMap root = FileUtils::getInstance().getValueMapFromFile(name);
    if (root.empty()) return "not a readable property list";
    if (const auto it = root.find("bodies"); it != root.end()) {
        if (it->second.getType() != Value::Type::Dictionary) return "a shape file without bodies";
        for (const auto& [body, definition] : it->second.asValueMap()) check.bodies.insert(body);
        return shapeFileProblem(root);
    }
    const bool sheet = root.count("frames") != 0;
    if (!sheet && !root.count("maxParticles")) return "not a shape file, particle system or sprite sheet";
    // A particle system may carry its picture inside instead.
    if (!sheet && !textOf(root, "textureImageData").empty()) return "";
    const std::vector<std::string> pictures = picturesOf(root, name);
    if (pictures.empty()) return "a particle system that names no picture";
    for (const std::string& picture : pictures) {
        const std::string problem = fileProblem(picture, check, keep);
        if (!problem.empty())
            return std::string(sheet ? "a sprite sheet" : "a particle system") + " whose picture " + picture + " is " +
                   problem;
    }
    return "";
}

// Whether the picture at `path` decodes; kept in the cache the screens use when `keep`.
bool readablePicture(const std::string& name, const std::string& path, bool keep) {
    TextureCache& cache = TextureCache::getInstance();
    // A picture not to be kept is test-read from its path, unless the cache already holds it under
    // this name.
    if (keep || cache.contains(name)) return cache.addImage(name) != nullptr;
    return Texture::isReadableImage(path);
}

// Why the asset cannot be used, or "" when it can.
std::string fileProblem(const std::string& name, Check& check, bool keep) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty() || !files.isFileExist(name)) return "missing";
    const std::vector<std::uint8_t> bytes = files.getDataFromFile(name);
    if (bytes.empty()) return "empty";
    if (endsWith(name, ".png")) {
        // A picture cut short may still decode in part; a whole one ends with its end chunk.
        static const std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        if (bytes.size() < sizeof kEnd ||
            std::memcmp(bytes.data() + bytes.size() - sizeof kEnd, kEnd, sizeof kEnd) != 0)
            return "cut short (no PNG end chunk)";
        // Its size first: a picture too large for a texture is refused before its pixels take memory.
        std::uint32_t width = 0, height = 0;
        if (!Texture::pngSize(bytes.data(), bytes.size(), width, height)) return "not a PNG picture (no header)";
        if (const std::string tooLarge = Texture::sizeProblem(width, height); !tooLarge.empty()) return tooLarge;
        return readablePicture(name, path, keep) ? "" : "not a readable image";
    } else if (endsWith(name, ".ttf") || endsWith(name, ".TTF")) {
        const bool sfnt = bytes.size() > 12 && ((bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0) ||
                                                startsWith(bytes, 0, "OTTO") || startsWith(bytes, 0, "true"));
        if (!sfnt) return "not a TrueType font";
        return Label::fontProblem(path);
    } else if (endsWith(name, ".plist")) {
        return plistProblem(name, check, keep);
    } else if (endsWith(name, ".wav")) {
        if (bytes.size() < 44 || !startsWith(bytes, 0, "RIFF") || !startsWith(bytes, 8, "WAVE"))
            return "not a WAV file";
        if (std::uint64_t{littleEndian32(bytes, 4)} + 8 > bytes.size())
            return "cut short (shorter than its RIFF header says)";
        return check.soundProblem(bytes);
    } else if (endsWith(name, ".mp3")) {
        const bool frame = bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
        if (!frame && !startsWith(bytes, 0, "ID3")) return "not an MP3 file";
        return check.soundProblem(bytes);
    }
    return "";
}

}  // namespace

std::vector<std::string> picturesNamedBy(const std::string& plist) {
    return picturesOf(FileUtils::getInstance().getValueMapFromFile(plist), plist);
}

namespace {

// A file found whole once is not read and decoded again while it stays the same file: the player's
// courses share most of their files with the stock levels and with each other.
struct Checked {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool kept = false;  // its picture was put in the texture cache too
    // Spelt out: the browser's older C++ library compares neither strings nor file times with <=>.
    bool operator<(const Checked& o) const {
        return std::tie(path, size, written, kept) < std::tie(o.path, o.size, o.written, o.kept);
    }
};

std::optional<Checked> identity(const std::string& name, bool keep) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    std::error_code ec;
    if (path.empty()) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return Checked{path, size, written, keep};
}

// Each whole file with the bodies it defines.
std::map<Checked, std::set<std::string>>& wholeFiles() {
    static std::map<Checked, std::set<std::string>> files;
    return files;
}

}  // namespace

std::string findAssetProblem(const AssetList& needed) {
    Check check;
    for (const std::string& name : needed.files) {
        const bool keep = std::find(needed.checkOnly.begin(), needed.checkOnly.end(), name) == needed.checkOnly.end();
        const std::optional<Checked> id = identity(name, keep);
        if (const auto known = id ? wholeFiles().find(*id) : wholeFiles().end(); known != wholeFiles().end()) {
            check.bodies.insert(known->second.begin(), known->second.end());
            continue;
        }
        const std::set<std::string> before = check.bodies;
        const std::string problem = fileProblem(name, check, keep);
        if (!problem.empty()) return "asset '" + name + "' is " + problem;
        if (id) {
            std::set<std::string>& defines = wholeFiles()[*id];
            std::set_difference(check.bodies.begin(), check.bodies.end(), before.begin(), before.end(),
                                std::inserter(defines, defines.end()));
        }
    }
    for (const AssetList::Body& body : needed.bodies) {
        if (check.bodies.count(body.name)) continue;
        if (body.shapeFile.empty()) return "no shape file defines the body '" + body.name + "'";
        return "asset '" + body.shapeFile + "' defines no body '" + body.name + "'";
    }
    return "";
}
