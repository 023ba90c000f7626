#pragma once
// The host of the desktop build: web addresses instead of store and share dialogs, a
// built-in string table for the rating popup, and no advertising.

#include <string>

#include "game/shell/HostBridge.h"

class DesktopHost : public HostBridge {
  public:
    // Pages opened in the browser; an empty address makes the call only log, and hides its
    // button.
    struct Addresses {
        std::string storePage;
        std::string socialPage;
        std::string sharePage;
    };
    // The addresses set when the game was built (HAULIX_STORE_URL, HAULIX_SOCIAL_URL,
    // HAULIX_SHARE_URL); empty unless given.
    static Addresses builtInAddresses();

    DesktopHost() : addresses_(builtInAddresses()) {}
    explicit DesktopHost(Addresses addresses) : addresses_(std::move(addresses)) {}

    void rateGame() override;
    void openFacebook() override;
    void shareGame() override;
    std::string getLocalizedString(const std::string& key) override;
    void startStatic() override;
    void showAds() override;
    // The first preferred language (SDL_GetPreferredLocales) that the string table covers,
    // else "en".
    std::string languageCode() override;
    // The browser through SDL, which hands the address to the desktop's opener as one argument:
    // no command line is ever built from it.
    void openUrl(const std::string& url) override;
    bool canRate() override { return !addresses_.storePage.empty(); }
    bool canOpenSocialPage() override { return !addresses_.socialPage.empty(); }
    bool canShare() override { return !addresses_.sharePage.empty(); }

    const Addresses& addresses() const { return addresses_; }

    // The built-in table: "" for a key it does not hold.
    static std::string builtInString(const std::string& key);
    static bool hasLanguage(const std::string& code);

  private:
    void open(const std::string& url, const char* what);

    Addresses addresses_;
};
