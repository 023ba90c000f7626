/*
 * Stands in for the phone host on a desktop: the rate, social and share requests become web pages
 * opened through SDL, and the advertising calls only write a debug line. The three page requests
 * go through open, which stops at an empty address, and then through openUrl. The popup texts come
 * from one constant table, and languageCode picks only languages that table covers, so the code it
 * returns can be joined to a prefix to form a key.
 */
#include "game/shell/DesktopHost.h"

#include <SDL.h>

#include <cctype>
#include <map>

#include "engine/core/Log.h"

namespace {

// The rating popup's texts, keyed as the popup asks: prefix + language code.
const std::map<std::string, std::string>& table() {
    // Built on the first call and kept for the rest of the program, so references to it stay
    // valid. A new language needs all four keys, because hasLanguage looks at "msg_" alone and the
    // other lookups would give "".
    static const std::map<std::string, std::string> strings = {
        {"msg_en", "Enjoying Haulix? Please take a moment to rate it. Thanks for your support!"},
        {"rate_en", "Rate"},
        {"remindMeLater_en", "Later"},
        {"noThanks_en", "No thanks"},

        {"msg_de", "Gefällt dir Haulix? Nimm dir bitte einen Moment Zeit, um es zu bewerten. "
                   "Danke für deine Unterstützung!"},
        {"rate_de", "Bewerten"},
        {"remindMeLater_de", "Später"},
        {"noThanks_de", "Nein danke"},

        {"msg_fr", "Vous aimez Haulix ? Prenez un instant pour le noter. Merci de votre soutien !"},
        {"rate_fr", "Noter"},
        {"remindMeLater_fr", "Plus tard"},
        {"noThanks_fr", "Non merci"},

        {"msg_es", "¿Te gusta Haulix? Tómate un momento para valorarlo. ¡Gracias por tu apoyo!"},
        {"rate_es", "Valorar"},
        {"remindMeLater_es", "Más tarde"},
        {"noThanks_es", "No, gracias"},

        {"msg_it", "Ti piace Haulix? Dedica un momento a valutarlo. Grazie per il tuo supporto!"},
        {"rate_it", "Valuta"},
        {"remindMeLater_it", "Più tardi"},
        {"noThanks_it", "No, grazie"},

        {"msg_pt", "Está gostando de Haulix? Reserve um momento para avaliá-lo. "
                   "Obrigado pelo seu apoio!"},
        {"rate_pt", "Avaliar"},
        {"remindMeLater_pt", "Mais tarde"},
        {"noThanks_pt", "Não, obrigado"},
    };
    return strings;
}

} // namespace

DesktopHost::Addresses DesktopHost::builtInAddresses() {
    // The order must match the fields of Addresses: store, social, share.
    return {HAULIX_STORE_URL, HAULIX_SOCIAL_URL, HAULIX_SHARE_URL};
}

std::string DesktopHost::builtInString(const std::string& key) {
    auto it = table().find(key);
    return it == table().end() ? "" : it->second;
}

bool DesktopHost::hasLanguage(const std::string& code) {
    return table().count("msg_" + code) != 0;
}

void DesktopHost::open(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::log::info(std::string(what) + ": no web address is set on the desktop");
        return;
    }
    openUrl(url);
}

void DesktopHost::rateGame() {
    open(addresses_.storePage, "rate the game");
}

void DesktopHost::openFacebook() {
    open(addresses_.socialPage, "social page");
}

void DesktopHost::shareGame() {
    open(addresses_.sharePage, "share the game");
}

std::string DesktopHost::getLocalizedString(const std::string& key) {
    return builtInString(key);
}

void DesktopHost::startStatic() {
    engine::log::debug("advertising: none on the desktop");
}

void DesktopHost::showAds() {
    engine::log::debug("advertisement: none on the desktop");
}

std::string DesktopHost::languageCode() {
    std::string chosen = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. The list is in order of
        // preference, so the first match wins: with "nl", "de", "fr" the answer is "de", as the
        // table has no Dutch.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = l->language;
            // Table keys are in lower case. The cast to unsigned char is needed because tolower is
            // undefined for negative values.
            for (char& c : code)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (hasLanguage(code)) {
                chosen = code;
                break;
            }
        }
        // The list belongs to the caller and is released here; chosen holds its own copy of the
        // code.
        SDL_free(locales);
    }
    return chosen;
}

void DesktopHost::openUrl(const std::string& url) {
    // SDL returns 0 on success. A failure is only logged, so the caller does not learn of it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log::warning("cannot open " + url + " (" + SDL_GetError() + ")");
    }
}
