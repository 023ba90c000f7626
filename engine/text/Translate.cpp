// SPDX-License-Identifier: MIT
#include "engine/text/Translate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine::text {

namespace {

// Keeps the catalogues read so far and the language in use, and answers tr() from them.
// environmentLanguages() and hasLanguage() help a caller choose a code; useLanguage() then loads
// its catalogue through catalogueOf() and points `current` at it. Until that first call `current`
// is null and texts stay English. The state is shared by the whole process and has no lock.
struct State {
    std::map<std::string, Catalogue> loaded;  // by language
    std::string language = kSourceLanguage;
    const Catalogue* current = nullptr;
};

State& state() {
    static State s;
    return s;
}

// "de_AT.UTF-8@euro" -> "de"; "" for what names no language.
std::string languageOf(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // tolower() is undefined for negative values, which a plain char can hold, hence the cast.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string catalogueFile(const std::string& language) { return std::string(kLocaleFolder) + "/" + language + ".po"; }

std::vector<std::string> environmentLanguages() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (!locale.empty()) break;
    }
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
    std::vector<std::string> out;
    const auto add = [&out](const std::string& code) {
        // A repeated code keeps its first place: LANGUAGE "de_AT:de:fr" with LANG "fr_FR" gives
        // "de", "fr".
        if (!code.empty() && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    };
    const std::string list = variable("LANGUAGE");
    std::size_t start = 0;
    while (start <= list.size()) {
        // When no colon is left, min() turns npos into the end of the list, so the last code is
        // read and the loop then stops.
        const std::size_t colon = std::min(list.find(':', start), list.size());
        add(languageOf(list.substr(start, colon - start)));
        start = colon + 1;
    }
    add(languageOf(locale));
    return out;
}

bool hasLanguage(const std::string& language) {
    if (language == kSourceLanguage) return true;
    // A code is a plain word; anything else would name some other file.
    if (language.empty()) return false;
    for (char c : language)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return FileUtils::getInstance().isFileExist(catalogueFile(language));
}

const Catalogue& catalogueOf(const std::string& language) {
    State& s = state();
    if (auto it = s.loaded.find(language); it != s.loaded.end()) return it->second;
    Catalogue catalogue;
    if (language != kSourceLanguage && hasLanguage(language)) {
        const std::string file = catalogueFile(language);
        std::string error;
        if (auto read = Catalogue::parse(FileUtils::getInstance().getStringFromFile(file), &error)) {
            catalogue = std::move(*read);
        } else {
            log::warning("catalogue " + file + " cannot be read (" + error + "); its texts stay English");
        }
    }
    // An empty catalogue is stored too, so a failed file is not read or logged again. Map nodes do
    // not move, which keeps `current` and earlier references valid as languages are added.
    return s.loaded.emplace(language, std::move(catalogue)).first->second;
}

void useLanguage(const std::string& language) {
    State& s = state();
    s.current = &catalogueOf(language);
    s.language = language;
}

const std::string& language() { return state().language; }

// The lookup passes no context, so an entry with a msgctxt is not found here.
const char* tr(const char* english) {
    const Catalogue* current = state().current;
    const std::string* found = current ? current->find(english) : nullptr;
    return found ? found->c_str() : english;
}

}  // namespace engine::text
