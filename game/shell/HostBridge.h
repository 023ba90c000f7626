// SPDX-License-Identifier: MIT
#pragma once
// The calls the game makes into its host: store rating, social page, sharing, localized
// strings for the rating popup, and advertising. On Android they reach static Java methods;
// on the desktop a DesktopHost answers them; tests install a RecordingHost.
//
// Every call is made on the game thread and returns at once; getLocalizedString answers
// synchronously ("" when the host has no such text).

#include <memory>
#include <string>

class HostBridge {
public:
    // What came of a call that hands the player to something outside the game, for the screen
    // that made it to tell the player (Toast::noteFor).
    enum class Result {
        Shown,      // a page or a dialog took it over
        Copied,     // the share line is on the clipboard
        NoBrowser,  // no web browser could be started
        NoPage,     // the page to open is missing from the game's files
        NotCopied,  // the clipboard refused the share line
    };

    virtual ~HostBridge() = default;

    // Opens the store page to rate the game ("com/bramvel/Haulix/Extra" rateGame).
    virtual Result rateGame() = 0;
    // Opens the game's social page (Extra openFacebook).
    virtual Result openFacebook() = 0;
    // Shares a line about the game: a share dialog, or the clipboard (Extra shareGame).
    virtual Result shareGame() = 0;
    // The host's text for `key` (e.g. "noThanks_en"), or "" (Extra getLocalizedString).
    virtual std::string getLocalizedString(const std::string& key) = 0;
    // Starts the host's advertising ("com/bramvel/Haulix/Haulix" startStatic).
    virtual void startStatic() = 0;
    // Shows an advertisement (Haulix showAds).
    virtual void showAds() = 0;

    // The device's language code as the platform reports it ("en", "de").
    virtual std::string languageCode() = 0;
    // Opens a web address in the browser (the privacy-policy link).
    virtual Result openUrl(const std::string& url) = 0;

    // The process-wide host. Until one is set it is the platform's own: the JNI host on
    // Android, a DesktopHost with the build's addresses elsewhere.
    static HostBridge& current();
    // Replaces the process-wide host; null restores the platform's own.
    static void setCurrent(std::unique_ptr<HostBridge> host);
};
