// SPDX-License-Identifier: MIT
#include "game/shell/DesktopHost.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "game/records/BestRuns.h"
#include "game/level/Levels.h"
#include "game/shell/ShippedPage.h"
#include "game/shell/StoredSettings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <fstream>
#include <iterator>
#endif

namespace text = engine::text;

namespace {

// The rating popup asks for its texts by a key of its own and the language's code
// ("rate_de"); they are these English texts in that language's catalogue.
struct PopupText {
    // The key up to and including its underscore; whatever follows is taken whole as the language
    // code.
    const char* prefix;
    const char* english;
};
// The search stops at the first prefix that matches, so no prefix here may be the beginning of
// another.
const PopupText kPopupTexts[] = {
    {"msg_", text::marked("Enjoying Haulix? Please take a moment to rate it. Thanks for your support!")},
    {"rate_", text::marked("Rate")},
    {"remindMeLater_", text::marked("Later")},
    {"noThanks_", text::marked("No thanks")},
};

}  // namespace

DesktopHost::Addresses DesktopHost::builtInAddresses() {
    // Filled by position, so the order must stay that of the fields in Addresses: store, social,
    // share.
    return {HAULIX_STORE_URL, HAULIX_SOCIAL_URL, HAULIX_SHARE_URL};
}

// Splits the key at a known prefix and looks the English text up in the catalogue of the remaining
// code. For "rate_de" the prefix "rate_" matches, the code is "de", and the German catalogue is
// searched for "Rate".
std::string DesktopHost::builtInString(const std::string& key) {
    for (const PopupText& entry : kPopupTexts) {
        const std::string prefix = entry.prefix;
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string code = key.substr(prefix.size());
        if (!hasLanguage(code)) return "";
        const std::string* found = text::catalogueOf(code).find(entry.english);
        // A catalogue that lacks this one text yields the English words, so a half-finished
        // translation still labels the popup's buttons.
        return found ? *found : entry.english;
    }
    return "";
}

bool DesktopHost::hasLanguage(const std::string& code) { return text::hasLanguage(code); }

// A configured address wins; the shipped page is looked up only when there is none. NoPage
// therefore means that neither exists, while a failure to open either one comes back from openUrl.
HostBridge::Result DesktopHost::openOrShipped(const std::string& url) {
    if (!url.empty()) return openUrl(url);
    const std::string page = shipped_page::address(kRateAndFollowPage);
    if (page.empty()) {
        engine::log::warning(std::string("the page shipped with the game is missing: ") + kRateAndFollowPage);
        return Result::NoPage;
    }
    return openUrl(page);
}

HostBridge::Result DesktopHost::rateGame() { return openOrShipped(addresses_.storePage); }

HostBridge::Result DesktopHost::openFacebook() { return openOrShipped(addresses_.socialPage); }

HostBridge::Result DesktopHost::shareGame() {
    return copyToClipboard(shareText(engine::UserDefault::getInstance(), addresses_.sharePage)) ? Result::Copied
                                                                                                : Result::NotCopied;
}

std::string DesktopHost::shareText(const engine::UserDefault& store, const std::string& address) {
    int open = 0;
    // Indexed by the enum's value, so Gold must remain the highest Medal; one added after it would
    // be counted past the end of the array.
    int medals[static_cast<int>(Medal::Gold) + 1] = {};  // by Medal
    // Levels are numbered from 1. The store holds "locked", so the flag is negated and the
    // resulting bool adds 0 or 1: with level 2 locked and level 3 unlocked, the first three levels
    // give open = 2.
    for (int level = 1; level <= stockLevelCount(); ++level) {
        // Level 1 is never locked, whatever the file says.
        open += level == 1 ||
                !store.getBoolForKey(StoredSettings::lockLevelKey(level), StoredSettings::lockLevelDefault(level));
        ++medals[static_cast<int>(BestRuns::stored(store, levelData(level).records).medal)];
    }
    const int gold = medals[static_cast<int>(Medal::Gold)];
    const int silver = medals[static_cast<int>(Medal::Silver)];
    const int bronze = medals[static_cast<int>(Medal::Bronze)];
    char levels[200], won[200];
    // The translated text is itself the format string, so each catalogue must keep both %d in this
    // order: open levels, then the total. A translation too long for the buffer is cut at 199
    // bytes instead of overrunning it.
    std::snprintf(levels, sizeof levels, text::tr("I'm hauling loads over the hills in Haulix: %d of %d levels open, "),
                  open, stockLevelCount());
    if (gold + silver + bronze == 0) {
        std::snprintf(won, sizeof won, "%s", text::tr("no medals yet."));
    } else {
        // Same rule for translators: three %d, in the order gold, silver, bronze.
        std::snprintf(won, sizeof won, text::tr("%d gold, %d silver and %d bronze medals."), gold, silver, bronze);
    }
    std::string line = std::string(levels) + won;
    if (!address.empty()) line += " " + address;
    return line;
}

std::string DesktopHost::getLocalizedString(const std::string& key) { return builtInString(key); }

void DesktopHost::startStatic() { engine::log::debug("advertising: none on the desktop"); }

void DesktopHost::showAds() { engine::log::debug("advertisement: none on the desktop"); }

std::string DesktopHost::languageCode() {
    std::vector<std::string> preferred;
#ifdef __EMSCRIPTEN__
    // The browser's languages (navigator.languages).
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. Only the language part is read,
        // so a browser set to pt-BR asks for "pt".
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = l->language;
            // Lower case makes the code comparable with the catalogues' codes; the cast to
            // unsigned char is needed because tolower is undefined for negative values.
            for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            preferred.push_back(code);
        }
        // The codes were copied into strings above, so the list can be released here; SDL leaves
        // that to the caller.
        SDL_free(locales);
    }
#else
    preferred = text::environmentLanguages();
#endif
    // The list is in order of preference, so the first language with a catalogue wins even if
    // later ones have one too.
    for (const std::string& code : preferred)
        if (hasLanguage(code)) return code;
    return text::kSourceLanguage;
}

#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define HAULIX_OPENS_WITH_XDG 1
namespace {
constexpr const char* kOpener = "xdg-open";
// SDL hands the address to the desktop's opener from a process it does not wait for, so a
// missing opener would read as success.
bool openerOnPath() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    // Walks the PATH entry by entry. For "/usr/bin::/bin" it tries /usr/bin/xdg-open, then
    // ./xdg-open, since an empty entry means the current directory, then /bin/xdg-open. The last
    // entry has no colon after it, which ends the loop.
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        const std::string file = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + kOpener;
        if (access(file.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}
}  // namespace
#endif

#ifdef __EMSCRIPTEN__
// The page's clipboard; the write finishes later, so only a missing clipboard fails here.
EM_JS(int, haulix_copy_to_clipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) { console.warn("clipboard: " + e); });
    return 1;
});
// A page among the packed assets has no address a browser can reach: it opens as a copy.
EM_JS(int, haulix_open_page_copy, (const char* html), {
    const page = new Blob([UTF8ToString(html)], {
        type:
            "text/html"
    });
    return window.open(URL.createObjectURL(page), "_blank") ? 1 : 0;
});
#endif

bool DesktopHost::copyToClipboard(const std::string& text) {
#ifdef __EMSCRIPTEN__
    return haulix_copy_to_clipboard(text.c_str()) != 0;
#else
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log::warning(std::string("cannot copy to the clipboard (") + SDL_GetError() + ")");
        return false;
    }
    return true;
#endif
}

HostBridge::Result DesktopHost::openUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    constexpr const char* kFileScheme = "file://";
    if (url.rfind(kFileScheme, 0) == 0) {
        std::ifstream in(url.substr(std::string(kFileScheme).size()), std::ios::binary);
        const std::string html((std::istreambuf_iterator<char>(in)), {});
        // A file that cannot be opened also reads as empty, so this one test covers both cases.
        if (html.empty()) return Result::NoPage;
        // window.open gives null when the browser blocks the new tab, which is reported as
        // NoBrowser.
        return haulix_open_page_copy(html.c_str()) ? Result::Shown : Result::NoBrowser;
    }
#endif
#ifdef HAULIX_OPENS_WITH_XDG
    if (!openerOnPath()) {
        engine::log::warning("cannot open " + url + ": no " + kOpener + " on the PATH");
        return Result::NoBrowser;
    }
#endif
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log::warning("cannot open " + url + " (" + SDL_GetError() + ")");
        return Result::NoBrowser;
    }
    // Shown means that the address was handed over, not that the page has loaded.
    return Result::Shown;
}
