// SPDX-License-Identifier: MIT
#include "engine/text/Catalogue.h"

#include <cstddef>

namespace engine::text {

namespace {

// gettext joins a context and an id with EOT in its own lookups; no text contains it.
constexpr char kContextSeparator = '\x04';

// Without a context the id is its own key. With one, "Open" under "menu" gets a different key from
// plain "Open", so the two can have separate translations. parse() stores under these keys and
// find() looks them up, so both must build them here.
std::string keyOf(std::string_view context, std::string_view id) {
    if (context.empty()) return std::string(id);
    std::string key(context);
    key += kContextSeparator;
    key += id;
    return key;
}

// A carriage return is dropped at the end, so a file with CRLF line ends reads like one with LF.
// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quoted C string, the whole of `s`; false when it is not one.
bool unquote(std::string_view s, std::string& out) {
    // The length test keeps a lone quote from passing as both the opening and the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    s = s.substr(1, s.size() - 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A bare quote inside means the string ended early, as in "a" "b" on one line.
        if (c == '"') return false;
        if (c != '\\') {
            // Characters are added to what `out` already holds, which is how parse() joins
            // continuation lines into one string.
            out += c;
            continue;
        }
        // In "abc\" the last quote was taken as the closing one, so the backslash has nothing left
        // to escape.
        if (++i == s.size()) return false;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

// Works line by line. Keywords choose the field of `entry` being filled, and `open` points at it
// so that quoted lines below can extend it. An entry is stored when the next one starts or the
// text ends, since its msgstr may run over several lines. One bad line gives up the whole
// catalogue.
std::optional<Catalogue> Catalogue::parse(std::string_view po, std::string* error) {
    Catalogue catalogue;
    Entry entry;
    bool haveId = false, haveText = false, headerSeen = false;
    std::string* open = nullptr;  // the string a continuation line extends
    int lineNumber = 0;

    const auto fail = [&](const std::string& why) -> std::optional<Catalogue> {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    // Ends the entry read so far; false for a second header or a repeated id.
    const auto finish = [&]() -> bool {
        if (haveId) {
            if (entry.id.empty() && entry.context.empty()) {
                // A flag is kept because a header with an empty text would leave header_ looking
                // unset.
                if (headerSeen) return false;
                headerSeen = true;
                catalogue.header_ = entry.text;
            } else {
                const std::string key = keyOf(entry.context, entry.id);
                if (catalogue.index_.count(key)) return false;
                // The size before the push is the position the entry is about to take. A position
                // stays right when the vector grows, where a pointer would not.
                catalogue.index_.emplace(key, catalogue.entries_.size());
                catalogue.entries_.push_back(std::move(entry));
            }
        }
        entry = Entry{};
        haveId = haveText = false;
        // `open` pointed into the entry just ended; clearing it makes a stray quoted line an error
        // instead of adding to the next entry.
        open = nullptr;
        return true;
    };

    std::size_t start = 0;
    while (start < po.size()) {
        std::size_t end = po.find('\n', start);
        if (end == std::string_view::npos) end = po.size();
        const std::string_view line = trim(po.substr(start, end - start));
        start = end + 1;
        ++lineNumber;

        // A blank line does not end an entry: a quoted line after it still extends the open
        // string.
        if (line.empty()) continue;
        if (line[0] == '#') {
            // A comment after a finished entry starts the next one.
            if (haveText && !finish()) return fail("a text listed twice");
            // "#, fuzzy, c-format" gives the flags "fuzzy" and "c-format" and sets `fuzzy`. Other
            // comments, including obsolete "#~" entries, are skipped.
            if (line.size() > 1 && line[1] == ',') {
                std::string_view rest = line.substr(2);
                while (!rest.empty()) {
                    const std::size_t comma = rest.find(',');
                    const std::string_view flag = trim(rest.substr(0, comma));
                    if (!flag.empty()) entry.flags.emplace_back(flag);
                    if (flag == "fuzzy") entry.fuzzy = true;
                    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                }
            }
            continue;
        }
        if (line[0] == '"') {
            if (!open) return fail("a string outside an entry");
            if (!unquote(line, *open)) return fail("a malformed string");
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        // A keyword with nothing after it gets an empty value, which unquote() then refuses;
        // substr() with npos would throw.
        const std::string_view value = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
        if (keyword == "msgctxt") {
            if (haveText && !finish()) return fail("a text listed twice");
            if (haveId) return fail("msgctxt after msgid");
            open = &entry.context;
        } else if (keyword == "msgid") {
            if (haveText && !finish()) return fail("a text listed twice");
            if (haveId) return fail("msgid without msgstr");
            haveId = true;
            open = &entry.id;
        } else if (keyword == "msgstr") {
            if (!haveId || haveText) return fail("msgstr without msgid");
            haveText = true;
            open = &entry.text;
        } else {
            // Plural forms (msgid_plural, msgstr[n]) included: no text of ours needs them.
            return fail("unknown keyword '" + std::string(keyword) + "'");
        }
        if (!unquote(value, *open)) return fail("a malformed string");
    }
    if (haveId && !haveText) return fail("msgid without msgstr");
    // The last entry has no successor to end it, so it is stored here.
    if (!finish()) return fail("a text listed twice");
    return catalogue;
}

// The pointer leads into entries_, so it is good for as long as the catalogue is neither changed
// nor destroyed.
const std::string* Catalogue::find(std::string_view id, std::string_view context) const {
    const auto it = index_.find(keyOf(context, id));
    if (it == index_.end()) return nullptr;
    const Entry& entry = entries_[it->second];
    return entry.fuzzy || entry.text.empty() ? nullptr : &entry.text;
}

std::string Catalogue::header(std::string_view field) const {
    std::string_view rest = header_;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The colon must follow the name directly, so "Language" does not match a "Language-Team:"
        // line. The size test comes first to keep that index in range.
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':')
            return std::string(trim(line.substr(field.size() + 1)));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return "";
}

}  // namespace engine::text
