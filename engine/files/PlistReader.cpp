// SPDX-License-Identifier: MIT
// The XML property-list reader behind FileUtils::getValueFromData.
#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than any asset needs; guards the recursion against hostile files.
constexpr int kMaxDepth = 256;

// Builds a tree of Values from property-list XML. The entry point rejects binary and blank text,
// lets pugixml parse the rest, then hands the first element under <plist> to parseNode, which
// recurses through arrays and, with parseDict, through dictionaries. A shared failed flag carries
// the too-deep condition back up, and the whole tree is then dropped. This helper joins all direct
// text and CDATA children, so a comment in the middle of a string does not cut it short.
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::string trimmed(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    std::size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

Value parseReal(const std::string& raw) {
    std::string text = trimmed(raw);
    return Value(std::strtod(text.c_str(), nullptr));
}

Value parseInteger(const std::string& raw) {
    // A string from elementText keeps its outer whitespace as content; numbers and dates are
    // trimmed first.
    std::string text = trimmed(raw);
    if (text.find_first_of(".eEnN") != std::string::npos) {
        // Tools write reals into <integer> too; keep the value rather than truncating it.
        return parseReal(text);
    }
    // strtoll sets errno only on failure, so a stale ERANGE from earlier code would otherwise look
    // like an overflow.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // 18446744073709551615 overflows strtoll, is read again as unsigned and is stored as -1, the
    // same 64 bits. A value too negative skips this branch and keeps the INT64_MIN that strtoll
    // returned.
    if (errno == ERANGE && !text.empty() && text[0] != '-') {
        // Above INT64_MAX (e.g. an all-ones 64-bit mask): keep the bit pattern.
        errno = 0;
        unsigned long long bits = std::strtoull(text.c_str(), nullptr, 10);
        // strtoull already returns the maximum on overflow; this states it outright.
        if (errno == ERANGE) bits = std::numeric_limits<unsigned long long>::max();
        return Value(static_cast<std::int64_t>(bits));
    }
    return Value(static_cast<std::int64_t>(value));
}

Value parseNode(const pugi::xml_node& node, int depth, const std::string& source, bool& failed);

// Pairs each key with the next element that is not a key. Of two keys in a row the later one wins,
// and a key with no value after it adds no entry.
ValueMap parseDict(const pugi::xml_node& node, int depth, const std::string& source, bool& failed) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child : node.children()) {
        // Comments and stray text between elements are skipped, so they cannot separate a key from
        // its value.
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            key = elementText(child);
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;  // a value with no key names nothing
        // Assignment, not insert: a repeated key overwrites, as the format says.
        map[key] = parseNode(child, depth + 1, source, failed);
        // Each key serves one value; a second value straight after it is skipped.
        haveKey = false;
    }
    return map;
}

Value parseNode(const pugi::xml_node& node, int depth, const std::string& source, bool& failed) {
    // The top object has depth 0, so depth 256 is still read and 257 sets the flag. Parsing goes
    // on with the siblings, and getValueFromData rejects the result at the end.
    if (depth > kMaxDepth) {
        failed = true;
        return {};
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return Value(parseDict(node, depth, source, failed));
    if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                items.push_back(parseNode(child, depth + 1, source, failed));
            }
        }
        return Value(std::move(items));
    }
    if (std::strcmp(name, "string") == 0) return Value(elementText(node));
    if (std::strcmp(name, "integer") == 0) return parseInteger(elementText(node));
    if (std::strcmp(name, "real") == 0) return parseReal(elementText(node));
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    if (std::strcmp(name, "date") == 0) return Value(trimmed(elementText(node)), Value::Type::Date);
    if (std::strcmp(name, "data") == 0) {
        auto bytes = base64Decode(elementText(node));
        // Bad base64 costs only this element: it becomes empty Data with a warning, and failed
        // stays untouched so the rest of the file is kept.
        if (!bytes) {
            log::warning(source + ": a <data> element is not valid base64; read as empty");
            return Value(std::string(), Value::Type::Data);
        }
        return Value(std::move(*bytes), Value::Type::Data);
    }
    // An unknown element gives a null Value, which still takes its place in an array or under its
    // key.
    return {};
}

}  // namespace

Value FileUtils::getValueFromData(std::string_view text, const std::string& sourceName) {
    if (text.size() >= 6 && text.substr(0, 6) == "bplist") {
        log::error(sourceName + ": binary property lists are not supported");
        return {};
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        log::error(sourceName + ": property list is empty");
        return {};
    }
    pugi::xml_document document;
    // Whitespace-only text is kept when it is an element's only content: "<string> </string>"
    // stays a space. DOCTYPE is read as a node and never resolved, so no DTD is fetched.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!result) {
        log::error(sourceName + ": malformed property list (" + result.description() + " at byte " +
                   std::to_string(result.offset) + ")");
        return {};
    }
    pugi::xml_node root = document.child("plist");
    if (!root) {
        log::error(sourceName + ": no <plist> element");
        return {};
    }
    pugi::xml_node object;
    // Only the first element counts; any further ones under <plist> are ignored.
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element) {
            object = child;
            break;
        }
    }
    if (!object) {
        log::error(sourceName + ": property list holds no object");
        return {};
    }
    bool failed = false;
    Value value = parseNode(object, 0, sourceName, failed);
    // A partial tree is never returned, so a caller cannot mistake a cut-off file for a complete
    // one.
    if (failed) {
        log::error(sourceName + ": property list is nested too deeply");
        return {};
    }
    return value;
}

ValueMap FileUtils::getValueMapFromData(std::string_view text, const std::string& sourceName) {
    Value value = getValueFromData(text, sourceName);
    // Returns without logging, as the failure paths in getValueFromData log their own reason and a
    // second line would repeat it.
    if (value.isNull()) return {};
    if (value.getType() != Value::Type::Dictionary) {
        log::error(sourceName + ": property list does not hold a dictionary");
        return {};
    }
    // The value is a local about to be destroyed, so its map is moved out rather than copied.
    return std::move(value.asValueMap());
}

}  // namespace engine
