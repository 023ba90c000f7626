#pragma once
// The calls the game makes into its host: store rating, social page, sharing, localized
// strings for the rating popup, and advertising. On Android they reach static Java methods;
// on the desktop a DesktopHost answers them; tests install a RecordingHost.
//
// Every call is made on the game thread and returns at once, except getLocalizedString,
// which answers synchronously ("" when the host has no such text).

#include <memory>
#include <string>

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    // Opens the store page to rate the game ("com/bramvel/Haulix/Extra" rateGame).
    virtual void rateGame() = 0;
    // Opens the game's social page (Extra openFacebook).
    virtual void openFacebook() = 0;
    // Opens a share dialog (Extra shareGame).
    virtual void shareGame() = 0;
    // The host's text for `key` (e.g. "noThanks_en"), or "" (Extra getLocalizedString).
    virtual std::string getLocalizedString(const std::string& key) = 0;
    // Starts the host's advertising ("com/bramvel/Haulix/Haulix" startStatic).
    virtual void startStatic() = 0;
    // Shows an advertisement (Haulix showAds).
    virtual void showAds() = 0;

    // The device's language code as the platform reports it ("en", "de").
    virtual std::string languageCode() = 0;
    // Opens a web address in the browser (the privacy-policy link).
    virtual void openUrl(const std::string& url) = 0;

    // Whether rateGame, openFacebook and shareGame lead anywhere; a screen hides a button that
    // would not.
    virtual bool canRate() { return true; }
    virtual bool canOpenSocialPage() { return true; }
    virtual bool canShare() { return true; }

    // The process-wide host. Until one is set it is the platform's own: the JNI host on
    // Android, a DesktopHost without addresses elsewhere.
    static HostBridge& current();
    // Replaces the process-wide host; null restores the platform's own.
    static void setCurrent(std::unique_ptr<HostBridge> host);
};
