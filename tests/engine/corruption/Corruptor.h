// SPDX-License-Identifier: MIT
#pragma once
// Seeded damage to valid files: every case is reproducible from its label, which names the
// strategy and its index, so a failure can be replayed by running the same seed again.

#include "engine/files/Value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corruption {

// Turns a valid text or a parsed value into a list of damaged versions, each with a label. One
// path works on raw bytes: corruptionsOf runs its strategies in a fixed order over a single random
// generator. The other, valueMutationsOf, edits copies of a parsed tree and writes them out as
// well-formed property lists. Because a generator is shared within a call, repeating a case takes
// the same input, seed and budget, not the label alone; changing one count shifts the random cases
// after it.
struct Case {
    // Strategy and index, as in "flip#12". A cut carries its length instead, as in "cut@17", and a
    // nest adds its depth, as in "nest#3x256". Tests recognise cuts by the "cut@" prefix, so keep
    // it.
    std::string label;
    std::string bytes;
};

// How many random cases each random strategy makes; truncation is exhaustive by length class.
struct Budget {
    // Number of cases, not of bits: one case flips up to eight bits.
    int flips = 150;
    int inserts = 100;
    int deletes = 100;
    // Has an effect only where the text contains opening tags; formats without them set it to 0.
    int swaps = 60;
    // Likewise needs at least one digit in the text.
    int numbers = 60;
    // Kept low because a single case can add megabytes.
    int nests = 12;
};

namespace detail {

// Targets for renaming. The choice may fall on the element's present name, and the case then
// equals the undamaged text.
inline const char* const kElementNames[] = {"dict", "array", "key",  "string", "integer", "real",
                                            "true", "false", "date", "data",   "plist"};

// clang-format off
inline const char* const kOddNumbers[] = {
    "1e309",  "-1e309", "nan",  "-nan",  "inf", "-inf", "99999999999999999999999", "-9223372036854775809",
    "-9223372036854775808", "9223372036854775807", "4294967295", "4294967296", "2147483648",
    "-2147483649", "1e-320", "0x7fffffff", "1e38", "3.5e38", "-0", "", "+", "1e", "--1", "1.2.3"};

// Mixes markup, brace and line-based fragments, because the same list is used for all formats.
// "\0" is a C string of length zero and gets special treatment where it is picked.
inline const char* const kInsertions[] = {
    "<", ">", "&", "\"", "'", "\0", "\n", "\r", "{", "}", ",", "%", "\xff", "\x80", "\xc3", " ",
    "<dict>", "</dict>", "<array>", "</array>", "<key>", "</key>", "<string>", "<real>", "<true/>",
    "]]>", "<![CDATA[", "<!--", "-->", "&#0;", "&#xFFFFFFFF;", "&unknown;", "<?xml", "<!DOCTYPE x [",
    "{{", "}}", "{1e999,nan}", "%0", "%zz", "end ", "bool ", "int ", "\nend 0\n", "=", "bplist00"};
// clang-format on

inline std::size_t pick(std::mt19937_64& random, std::size_t n) {
    // Takes the remainder of the raw 64-bit output, which the standard fixes for this engine,
    // whereas the distributions may differ between standard libraries. For n = 0 it returns 0
    // without drawing a number.
    return n == 0 ? 0 : static_cast<std::size_t>(random() % n);
}

// Positions of '<' that open an element (not "</", "<?", "<!").
inline std::vector<std::size_t> openTags(const std::string& text) {
    std::vector<std::size_t> out;
    // The bound i + 1 keeps the look at the next character inside the text, so a '<' at the very
    // end is not counted.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<' && text[i + 1] != '/' && text[i + 1] != '?' && text[i + 1] != '!') out.push_back(i);
    }
    return out;
}

inline std::string tagName(const std::string& text, std::size_t lt) {
    // Stops at the first character that is no letter, digit or underscore: both "<plist version"
    // and "<true/>" give just the name. The cast matters because isalnum is undefined for negative
    // char values.
    std::size_t end = lt + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    return text.substr(lt + 1, end - lt - 1);
}

// Renames the element opened at `lt`, and (when `matched`) its closing tag, keeping the
// document well formed, so the reader sees a value of another type in the same place.
inline std::string renameElement(const std::string& text, std::size_t lt, const std::string& to, bool matched) {
    const std::string from = tagName(text, lt);
    // Damaged or odd text may have a '<' without a name after it; there is nothing to rename then.
    if (from.empty()) return text;
    std::string out = text;
    const std::size_t nameEnd = lt + 1 + from.size();
    const std::size_t gt = out.find('>', nameEnd);
    // A self-closing element such as <true/> has no closing tag to look for, and searching would
    // hit that of another element.
    const bool selfClosing = gt != std::string::npos && out[gt - 1] == '/';
    if (matched && !selfClosing) {
        // Walks forward counting openings and closings of the same name. In
        // <dict><dict></dict></dict> the inner opening raises depth to 2, so the first closing tag
        // is passed over and the second is renamed.
        int depth = 1;
        std::size_t at = nameEnd;
        const std::string open = "<" + from, close = "</" + from + ">";
        while (depth > 0) {
            const std::size_t nextOpen = out.find(open, at), nextClose = out.find(close, at);
            // Without a closing tag the loop ends here and just the opening tag gets the new name.
            if (nextClose == std::string::npos) break;
            if (nextOpen != std::string::npos && nextOpen < nextClose) {
                ++depth;
                at = nextOpen + open.size();
                continue;
            }
            if (--depth == 0) {
                // The + 2 skips "</".
                out.replace(nextClose + 2, from.size(), to);
                break;
            }
            at = nextClose + close.size();
        }
    }
    // Done after the closing tag: the new name may differ in length, and replacing the earlier
    // position first would make nextClose wrong.
    out.replace(lt + 1, from.size(), to);
    return out;
}

// Spans of characters that read as a number: digits with sign, point and exponent.
inline std::vector<std::pair<std::size_t, std::size_t>> numberSpans(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t start = i;
        // Takes a sign directly before the digits into the span, so "{-3,40}" gives "-3" and "40"
        // and a replacement does not leave a stray minus behind.
        if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) --start;
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
                                   text[i] == 'e' || text[i] == 'E')) {
            ++i;
        }
        // i already stands behind the number, so spans come out in order and do not overlap.
        out.emplace_back(start, i - start);
    }
    return out;
}

inline std::string repeat(std::string_view piece, int times) {
    std::string out;
    // Reserving matters at depths such as 100000, where the string would otherwise be regrown many
    // times.
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace detail

// Truncation lengths: every length up to 64 bytes, then 128 evenly spaced lengths, and the last
// few bytes, which hold the closing tags and end lines readers rely on.
inline std::vector<std::size_t> truncationLengths(std::size_t size) {
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n < size && n <= 64; ++n) out.push_back(n);
    // k stays below 128, so size * k / 128 is less than a nonzero size: for 1000 bytes the lengths
    // run from 7 to 992. The full text is therefore not listed as a cut.
    for (std::size_t k = 1; k < 128; ++k) out.push_back(size * k / 128);
    for (std::size_t back = 1; back <= 8 && back <= size; ++back) out.push_back(size - back);
    std::sort(out.begin(), out.end());
    // The three ranges overlap, completely so in a short file; unique needs the sorted order to
    // drop the duplicates and keep "cut@" labels distinct.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Every byte-level corruption of `text` the suite tries.
inline std::vector<Case> corruptionsOf(const std::string& text, std::uint64_t seed, const Budget& budget = {}) {
    using namespace detail;
    std::mt19937_64 random(seed);
    std::vector<Case> cases;
    const auto add = [&](std::string label, std::string bytes) {
        cases.push_back({std::move(label), std::move(bytes)});
    };

    for (int i = 0; i < budget.flips && !text.empty(); ++i) {
        std::string bytes = text;
        const int flips = 1 + static_cast<int>(pick(random, 8));
        // Each round flips one bit of one byte. Two rounds may hit the same bit and cancel out, so
        // a case can equal the original.
        for (int f = 0; f < flips; ++f) bytes[pick(random, bytes.size())] ^= static_cast<char>(1u << pick(random, 8));
        add("flip#" + std::to_string(i), std::move(bytes));
    }
    // Cuts draw no random numbers, so they are the same for each seed.
    for (std::size_t length : truncationLengths(text.size()))
        add("cut@" + std::to_string(length), text.substr(0, length));
    for (int i = 0; i < budget.inserts; ++i) {
        std::string bytes = text;
        const int pieces = 1 + static_cast<int>(pick(random, 4));
        for (int p = 0; p < pieces; ++p) {
            std::string piece;
            // About one case piece in four is 1 to 16 random bytes; the rest come from the list.
            if (random() % 4 == 0) {
                piece.assign(1 + pick(random, 16), '\0');
                for (char& c : piece) c = static_cast<char>(random());
            } else {
                const char* chosen = kInsertions[pick(random, std::size(kInsertions))];
                // The list entry "\0" looks empty when read as a C string, so it is turned into a
                // real zero byte here.
                piece = *chosen ? std::string(chosen) : std::string(1, '\0');
            }
            // The + 1 allows insertion after the last byte. bytes grows with each piece, so the
            // position is drawn from its current size.
            bytes.insert(pick(random, bytes.size() + 1), piece);
        }
        add("insert#" + std::to_string(i), std::move(bytes));
    }
    for (int i = 0; i < budget.deletes && !text.empty(); ++i) {
        std::string bytes = text;
        const std::size_t at = pick(random, bytes.size());
        // Removes 1 to 32 bytes; erase stops at the end of the text when fewer remain.
        bytes.erase(at, 1 + pick(random, 32));
        add("delete#" + std::to_string(i), std::move(bytes));
    }
    const std::vector<std::size_t> tags = openTags(text);
    for (int i = 0; i < budget.swaps && !tags.empty(); ++i) {
        const std::string to = kElementNames[pick(random, std::size(kElementNames))];
        // Two cases in three rename both tags and stay well formed; the rest leave the closing tag
        // as it was, which gives a mismatch.
        const bool matched = random() % 3 != 0;
        add("swap#" + std::to_string(i), renameElement(text, tags[pick(random, tags.size())], to, matched));
    }
    const auto numbers = numberSpans(text);
    for (int i = 0; i < budget.numbers && !numbers.empty(); ++i) {
        std::string bytes = text;
        const auto [at, length] = numbers[pick(random, numbers.size())];
        // The replacements include values just past the 32-bit, 64-bit, float and double limits,
        // as well as texts like "1e" and "--1" that are not numbers.
        bytes.replace(at, length, kOddNumbers[pick(random, std::size(kOddNumbers))]);
        add("number#" + std::to_string(i), std::move(bytes));
    }
    // 255 and 256 lie on either side of the nesting limit the property list tests expect. At
    // 100000 the dictionary form adds 25 bytes per level, 2.5 MB in total.
    static constexpr int kDepths[] = {100, 255, 256, 257, 1000, 100000};
    for (int i = 0; i < budget.nests; ++i) {
        const int depth = kDepths[pick(random, std::size(kDepths))];
        std::string bytes = text;
        std::string nest;
        switch (random() % 3) {
        case 0: nest = repeat("<array>", depth) + repeat("</array>", depth); break;
        case 1: nest = repeat("<dict><key>k</key>", depth) + repeat("</dict>", depth); break;
        default: nest = repeat("{", depth) + "1,2" + repeat("}", depth); break;
        }
        // The position is arbitrary, so the nest can land inside a tag or a number as well as
        // between elements.
        bytes.insert(pick(random, bytes.size() + 1), nest);
        add("nest#" + std::to_string(i) + "x" + std::to_string(depth), std::move(bytes));
    }
    return cases;
}

// --- well-formed damage: values of the wrong type, missing keys, odd sizes -----------------------

namespace detail {

// Lists the value and everything below it, parents before children, so out[0] is the root. The
// pointers go into the tree itself and are stale once a container in it is changed.
inline void collect(engine::Value& value, std::vector<engine::Value*>& out) {
    out.push_back(&value);
    if (value.getType() == engine::Value::Type::Dictionary) {
        for (auto& [key, child] : value.asValueMap()) collect(child, out);
    } else if (value.getType() == engine::Value::Type::Array) {
        for (auto& child : value.asValueVector()) collect(child, out);
    }
}

inline engine::Value oddValue(std::mt19937_64& random) {
    using engine::Value;
    // The choices are wrong types, limits and non-finite numbers. Strings such as
    // "{{1e39,-1e39},{1e39,1e39}}" still look like a rectangle, but 1e39 fits a double and not a
    // float.
    switch (random() % 14) {
    case 0: return Value("x");
    case 1: return Value(std::numeric_limits<std::int64_t>::max());
    case 2: return Value(std::int64_t{-1});
    case 3: return Value(std::numeric_limits<double>::quiet_NaN());
    case 4: return Value(std::numeric_limits<double>::infinity());
    case 5: return Value(-1e300);
    case 6: return Value(true);
    case 7: return Value(engine::ValueMap{});
    case 8: return Value(engine::ValueVector{});
    case 9: return Value("{nan,inf}");
    case 10: return Value("{{1e39,-1e39},{1e39,1e39}}");
    case 11: return Value(std::string(), Value::Type::Date);
    case 12: return Value(std::string("\x1f\x8b\x08garbage"), Value::Type::Data);
    default: return Value(std::int64_t{0});
    }
}

inline std::string escaped(const std::string& s) {
    std::string out;
    // Works character by character on the input, so the '&' of an entity it has just written is
    // not escaped again.
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

inline std::string base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits and writes them as four groups of six. A lone "A"
        // gives "QQ==": the missing bytes count as zero and show as padding. The unsigned casts
        // stop bytes from 0x80 up from being sign-extended over their neighbours.
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Appends to out and recurses into containers. A value of type None writes nothing, so inside a
// dictionary its key would stand without a value.
inline void write(const engine::Value& value, std::string& out) {
    using Type = engine::Value::Type;
    switch (value.getType()) {
    case Type::Dictionary:
        out += "<dict>";
        for (const auto& [key, child] : value.asValueMap()) {
            out += "<key>" + escaped(key) + "</key>";
            write(child, out);
        }
        out += "</dict>";
        break;
    case Type::Array:
        out += "<array>";
        for (const auto& child : value.asValueVector()) write(child, out);
        out += "</array>";
        break;
    case Type::String: out += "<string>" + escaped(value.asString()) + "</string>"; break;
    case Type::Integer: out += "<integer>" + value.asString() + "</integer>"; break;
    case Type::Real: {
        const double d = value.asDouble();
        // NaN and infinity are spelled out here because what printf writes for them varies, for
        // example in the sign of NaN.
        if (std::isnan(d))
            out += "<real>nan</real>";
        else if (std::isinf(d))
            out += d > 0 ? "<real>inf</real>" : "<real>-inf</real>";
        else {
            char buffer[40];
            // 17 significant digits are enough to read the same double back; the longest result,
            // about 24 characters, fits the buffer.
            std::snprintf(buffer, sizeof buffer, "%.17g", d);
            out += std::string("<real>") + buffer + "</real>";
        }
        break;
    }
    case Type::Boolean: out += value.asBool() ? "<true/>" : "<false/>"; break;
    case Type::Date: out += "<date>" + escaped(value.asString()) + "</date>"; break;
    case Type::Data: out += "<data>" + base64(value.asData()) + "</data>"; break;
    case Type::None: break;
    }
}

}  // namespace detail

// The XML property list of `value`, as a tool would write it.
inline std::string plistText(const engine::Value& value) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    detail::write(value, out);
    out += "</plist>\n";
    return out;
}

// Structural damage to a parsed file: one to three nodes replaced by a value of another type,
// keys dropped, arrays emptied or blown up. Written back as well-formed plists.
inline std::vector<Case> valueMutationsOf(const engine::Value& root, std::uint64_t seed, int count) {
    using namespace detail;
    std::mt19937_64 random(seed);
    std::vector<Case> cases;
    for (int i = 0; i < count; ++i) {
        // Each case starts from an untouched copy, so damage does not build up from one case to
        // the next.
        engine::Value copy = root;
        const int edits = 1 + static_cast<int>(pick(random, 3));
        for (int e = 0; e < edits; ++e) {
            // Collected again for each edit, since the one before may have erased or replaced
            // nodes that older pointers referred to.
            std::vector<engine::Value*> nodes;
            collect(copy, nodes);
            engine::Value& node = *nodes[pick(random, nodes.size())];
            const auto choice = random() % 4;
            // A choice that does not fit the node falls through to the last branch, so a scalar is
            // replaced whatever was drawn.
            if (choice == 0 && node.getType() == engine::Value::Type::Dictionary && !node.asValueMap().empty()) {
                auto& map = node.asValueMap();
                auto it = map.begin();
                std::advance(it, static_cast<long>(pick(random, map.size())));
                map.erase(it);
            } else if (choice == 1 && node.getType() == engine::Value::Type::Array && !node.asValueVector().empty()) {
                auto& items = node.asValueVector();
                // Copied, not referenced, because assign below overwrites the very array it comes
                // from.
                const engine::Value item = items[pick(random, items.size())];
                // Half of the time the array is emptied, otherwise it holds 1 to 2000 copies of
                // one item.
                const std::size_t copies = random() % 2 ? 0 : 1 + pick(random, 2000);
                items.assign(copies, item);
            } else if (&node != &copy) {
                node = oddValue(random);
            }
        }
        cases.push_back({"value#" + std::to_string(i), plistText(copy)});
    }
    return cases;
}

}  // namespace corruption
