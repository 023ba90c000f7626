// SPDX-License-Identifier: MIT
#pragma once
// One language's translations, read from a gettext catalogue (.po) as translators write it.
// Entries marked fuzzy and those left untranslated are not translations yet: lookups skip them,
// but entries() lists them, for the checks that every text has been translated.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::text {

class Catalogue {
public:
    struct Entry {
        std::string context;  // msgctxt, "" when none
        std::string id;       // the English text
        std::string text;     // its translation, "" when not yet translated
        bool fuzzy = false;
        std::vector<std::string> flags;  // from "#," lines: "c-format", "fuzzy", ...
    };

    // Reads a catalogue's text; nullopt when it is not one, with `error` naming the line.
    static std::optional<Catalogue> parse(std::string_view po, std::string* error = nullptr);

    // The translation of `id` (in `context`), or null when there is none.
    const std::string* find(std::string_view id, std::string_view context = {}) const;
    // Every entry but the header, in file order.
    const std::vector<Entry>& entries() const { return entries_; }
    // The header's value for `field` ("Language"), or "".
    std::string header(std::string_view field) const;

private:
    std::vector<Entry> entries_;
    std::string header_;
    std::unordered_map<std::string, std::size_t> index_;  // key -> entries_ position
};

}  // namespace engine::text
