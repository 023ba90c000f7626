/*
 * Tests the replaceable process-wide host behind HostBridge::current() and the DesktopHost it
 * falls back to. The first test installs a recording host and compares its call list. The others
 * use DesktopHost directly and observe it through returned strings, captured log lines or an
 * overridden openUrl(). The current host, the log sink and the locale variables outlive a test, so
 * each test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/shell/DesktopHost.h"
#include "game/shell/RecordingHost.h"

namespace {

// Global because captureLine is a plain function with no state of its own. Lines stay here from
// one test to the next, so a test clears it before installing the sink.
std::vector<std::string> gLines;
void captureLine(engine::log::Level, const std::string& line) {
    gLines.push_back(line);
}

// Restores the locale variables SDL reads.
class LocaleEnv {
  public:
    LocaleEnv() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // nullopt keeps "was unset" apart from "was set but empty", so the destructor can
            // restore either.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    ~LocaleEnv() {
        // saved_[i] belongs to kNames[i] because the constructor pushes exactly one entry per
        // name, in order.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

  private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

} // namespace

TEST(HostBridge, CurrentHostCanBeReplacedAndRestored) {
    auto recording = std::make_unique<RecordingHost>();
    // Taken before the move, which leaves recording null. It must not be used after
    // setCurrent(nullptr) below.
    RecordingHost* host = recording.get();
    recording->setString("msg_en", "Rate us");
    HostBridge::setCurrent(std::move(recording));

    HostBridge::current().rateGame();
    HostBridge::current().shareGame();
    EXPECT_EQ(HostBridge::current().getLocalizedString("msg_en"), "Rate us");
    // An unknown key gives an empty string, and the lookup is still recorded, as the msg_xx entry
    // below shows.
    EXPECT_EQ(HostBridge::current().getLocalizedString("msg_xx"), "");
    HostBridge::current().openFacebook();
    HostBridge::current().startStatic();
    HostBridge::current().showAds();
    HostBridge::current().openUrl("https://example.org/privacy");

    const std::vector<RecordingHost::Call> expected = {{"rateGame", ""},
                                                       {"shareGame", ""},
                                                       {"getLocalizedString", "msg_en"},
                                                       {"getLocalizedString", "msg_xx"},
                                                       {"openFacebook", ""},
                                                       {"startStatic", ""},
                                                       {"showAds", ""},
                                                       {"openUrl", "https://example.org/privacy"}};
    EXPECT_EQ(host->calls(), expected);
    EXPECT_EQ(host->count("getLocalizedString"), 2);

    // Null brings back the desktop host rather than leaving none, so later tests can still call
    // current().
    HostBridge::setCurrent(nullptr);
    EXPECT_EQ(dynamic_cast<RecordingHost*>(&HostBridge::current()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopHost*>(&HostBridge::current()), nullptr);
}

TEST(DesktopHost, StringTableCoversEveryPrefixOfEveryLanguage) {
    EXPECT_EQ(DesktopHost::builtInString("rate_en"), "Rate");
    EXPECT_EQ(DesktopHost::builtInString("remindMeLater_en"), "Later");
    EXPECT_EQ(DesktopHost::builtInString("noThanks_en"), "No thanks");
    EXPECT_NE(DesktopHost::builtInString("msg_en").find("rate"), std::string::npos);
    // Keys must match exactly: a missing language, an unknown one, other letter case or a trailing
    // space each finds nothing.
    for (const char* unknown : {"", "msg_", "msg_xx", "MSG_EN", "rate_en "}) {
        EXPECT_EQ(DesktopHost::builtInString(unknown), "") << unknown;
    }
    int languages = 0;
    for (const char* code : {"en", "de", "fr", "es", "it", "pt"}) {
        ASSERT_TRUE(DesktopHost::hasLanguage(code)) << code;
        ++languages;
        for (const char* prefix : {"msg_", "rate_", "remindMeLater_", "noThanks_"}) {
            EXPECT_FALSE(DesktopHost::builtInString(std::string(prefix) + code).empty()) << prefix << code;
        }
    }
    EXPECT_GE(languages, 4);
}

TEST(DesktopHost, LanguageFromPreferredLocalesElseEnglish) {
    LocaleEnv env;
    DesktopHost host;
    const struct {
        const char* lang;
        const char* code;
    } rows[] = {{"de_DE.UTF-8", "de"}, {"fr_CA", "fr"}, {"ja_JP.UTF-8", "en"}, {"C", "en"}, {"", "en"}};
    // One host serves all the rows, so languageCode() has to read the locale on each call and not
    // keep it from construction. Region and encoding are dropped: "de_DE.UTF-8" gives "de".
    for (const auto& row : rows) {
        setenv("LANG", row.lang, 1);
        EXPECT_EQ(host.languageCode(), row.code) << row.lang;
    }
    // A later preference the table knows is taken over an earlier one it does not.
    setenv("LANGUAGE", "ja:es", 1);
    // LANG is still "" from the last row, so "es" can only come from LANGUAGE.
    EXPECT_EQ(host.languageCode(), "es");
}

TEST(DesktopHost, CallsWithoutAddressesOnlyLog) {
    gLines.clear();
    engine::log::setSink(captureLine);
    DesktopHost host;
    host.rateGame();
    host.openFacebook();
    host.shareGame();
    host.startStatic();
    host.showAds();
    // Removed before the ASSERT below, which would leave the test early and keep the sink
    // installed.
    engine::log::setSink(nullptr);
    ASSERT_EQ(gLines.size(), 5u);
    EXPECT_NE(gLines[0].find("rate"), std::string::npos);
    EXPECT_NE(gLines[1].find("social"), std::string::npos);
    EXPECT_NE(gLines[2].find("share"), std::string::npos);
}

TEST(DesktopHost, ConfiguredAddressesOpenInTheBrowser) {
    // Catches the browser call instead of starting one.
    struct Catching : DesktopHost {
        using DesktopHost::DesktopHost;
        // rateGame() and openFacebook() reach this override through the virtual call, so their
        // addresses land in opened.
        void openUrl(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    };
    Catching host(DesktopHost::Addresses{"https://store.example/haulix", "https://social.example", ""});
    gLines.clear();
    engine::log::setSink(captureLine);
    host.rateGame();
    host.openFacebook();
    host.shareGame(); // no address: logs only
    engine::log::setSink(nullptr);
    EXPECT_EQ(host.opened,
              (std::vector<std::string>{"https://store.example/haulix", "https://social.example"}));
    // The one line comes from shareGame(); the two calls with an address log nothing themselves.
    EXPECT_EQ(gLines.size(), 1u);
}
