// SPDX-License-Identifier: MIT
#pragma once
// The texts a player reads, in the player's language. Code writes the English text and wraps it:
//     label->setString(text::tr("Resume"));
// and the template (assets-src/locale/haulix.pot) lists it for the translators. The language's
// catalogue is read from the asset folder's "locale/<code>.po"; a text it lacks, or a language
// without a catalogue, stays English.
//
// Texts the game's own records spell out (files, reports, log lines, settings keys) are never
// wrapped: they read the same in every language.

#include <string>
#include <vector>

#include "engine/text/Catalogue.h"

namespace engine::text {

inline constexpr const char* kSourceLanguage = "en";
inline constexpr const char* kLocaleFolder = "locale";

// The asset name of a language's catalogue: "locale/de.po".
std::string catalogueFile(const std::string& language);
// Whether `language` can be shown: English, or a language whose catalogue is among the assets.
bool hasLanguage(const std::string& language);
// The catalogue of `language`, read once and kept; an empty one for English or a language
// whose catalogue is missing or unreadable (one log line says which).
const Catalogue& catalogueOf(const std::string& language);

// The player's languages as a POSIX system names them, first choice first, as language codes
// ("de" for de_AT.UTF-8@euro): the list in LANGUAGE, then the first set of LC_ALL, LC_MESSAGES
// and LANG. As gettext does, a locale set to C or POSIX asks for the program's own texts, and
// LANGUAGE is not read then.
std::vector<std::string> environmentLanguages();

// Makes `language` the one tr() answers in ("en" for the English texts).
void useLanguage(const std::string& language);
const std::string& language();

// `english` in the language in use (`english` itself when untranslated).
const char* tr(const char* english);
// Marks a text for the template where it is written down, to be translated where it is shown.
constexpr const char* marked(const char* english) { return english; }

}  // namespace engine::text
