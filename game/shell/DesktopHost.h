// SPDX-License-Identifier: MIT
#pragma once
// The host of the desktop and browser builds: web addresses instead of the store's own dialogs,
// the clipboard for sharing, the rating popup's texts from the translation catalogues, and no advertising.

#include <string>

#include "game/shell/HostBridge.h"

namespace engine {
class UserDefault;
}

class DesktopHost : public HostBridge {
public:
    struct Addresses {
        std::string storePage;   // rate; empty: the shipped page
        std::string socialPage;  // social page; empty: the shipped page
        std::string sharePage;   // ends the share line; empty: the line names no address
    };
    // The addresses set when the game was built (HAULIX_STORE_URL, HAULIX_SOCIAL_URL,
    // HAULIX_SHARE_URL); empty unless given.
    static Addresses builtInAddresses();
    // Shipped with the game: where it lives and how to rate it, for a build that names no store
    // or social page.
    static constexpr const char* kRateAndFollowPage = "rate-and-follow.html";

    DesktopHost() : addresses_(builtInAddresses()) {}
    explicit DesktopHost(Addresses addresses) : addresses_(std::move(addresses)) {}

    Result rateGame() override;
    Result openFacebook() override;
    // shareText of the stored progress, on the clipboard.
    Result shareGame() override;
    std::string getLocalizedString(const std::string& key) override;
    void startStatic() override;
    void showAds() override;
    // The first of the player's languages (text::environmentLanguages; in the browser build the
    // browser's languages) that has a catalogue, else "en".
    std::string languageCode() override;
    // The browser through SDL, which hands the address to the desktop's opener as one argument:
    // no command line is ever built from it.
    Result openUrl(const std::string& url) override;

    // The line a share copies: the game's name, the levels open and the medals won as `store`
    // holds them, and `address` when there is one.
    static std::string shareText(const engine::UserDefault& store, const std::string& address);

    // The rating popup's text for `key` from the catalogue of the key's language: "" for a key
    // of no popup text or of a language without a catalogue.
    static std::string builtInString(const std::string& key);
    static bool hasLanguage(const std::string& code);

protected:
    // False when the clipboard refused it.
    virtual bool copyToClipboard(const std::string& text);

private:
    // The address, else the shipped page.
    Result openOrShipped(const std::string& url);

    Addresses addresses_;
};
