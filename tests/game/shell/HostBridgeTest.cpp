// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/records/BestRuns.h"
#include "game/level/Levels.h"
#include "game/shell/DesktopHost.h"
#include "game/shell/RecordingHost.h"
#include "game/shell/ShippedPage.h"
#include "game/shell/StoredSettings.h"
#include "support/CatchingHost.h"
#include "support/LocaleEnv.h"
#include "support/GameFixture.h"


TEST(HostBridge, CurrentHostCanBeReplacedAndRestored) {
    auto recording = std::make_unique<RecordingHost>();
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. It
    // serves to read the log while the bridge owns the host.
    RecordingHost* host = recording.get();
    recording->setString("msg_en", "Rate us");
    HostBridge::setCurrent(std::move(recording));

    HostBridge::current().rateGame();
    HostBridge::current().shareGame();
    EXPECT_EQ(HostBridge::current().getLocalizedString("msg_en"), "Rate us");
    EXPECT_EQ(HostBridge::current().getLocalizedString("msg_xx"), "");
    HostBridge::current().openFacebook();
    HostBridge::current().startStatic();
    HostBridge::current().showAds();
    HostBridge::current().openUrl("https://example.org/privacy");

    // The calls are compared in order and with their arguments. The lookup of "msg_xx" belongs in
    // the list although it found nothing, which is why the count below is 2.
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

    // Passing null puts a desktop host back in place. The recording host was owned by the bridge,
    // so host must not be used from here on, and its checks come before this line.
    HostBridge::setCurrent(nullptr);
    EXPECT_EQ(dynamic_cast<RecordingHost*>(&HostBridge::current()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopHost*>(&HostBridge::current()), nullptr);
}

TEST(DesktopHost, StringTableCoversEveryPrefixOfEveryLanguage) {
    EXPECT_EQ(DesktopHost::builtInString("rate_en"), "Rate");
    EXPECT_EQ(DesktopHost::builtInString("remindMeLater_en"), "Later");
    EXPECT_EQ(DesktopHost::builtInString("noThanks_en"), "No thanks");
    EXPECT_NE(DesktopHost::builtInString("msg_en").find("rate"), std::string::npos);
    // Keys must match exactly: a prefix without a language, an unknown language, other letter case
    // and a trailing space each give an empty string, not a near match or English.
    for (const char* unknown : {"", "msg_", "msg_xx", "MSG_EN", "rate_en "}) {
        EXPECT_EQ(DesktopHost::builtInString(unknown), "") << unknown;
    }
    int languages = 0;
    for (const char* code : {"en", "de", "fr", "es", "it", "pt"}) {
        ASSERT_TRUE(DesktopHost::hasLanguage(code)) << code;
        ++languages;
        // Each language needs all four prefixes. A language added with one text missing would give
        // an empty string for it, and this loop catches that for the codes listed.
        for (const char* prefix : {"msg_", "rate_", "remindMeLater_", "noThanks_"}) {
            EXPECT_FALSE(DesktopHost::builtInString(std::string(prefix) + code).empty()) << prefix << code;
        }
    }
    EXPECT_GE(languages, 4);
}

TEST(DesktopHost, LanguageFromTheLocaleVariablesElseEnglish) {
    DesktopHost host;
    // Null and "" are different inputs: null leaves the variable unset, while "" sets it to
    // nothing, and an empty LC_ALL lets LC_MESSAGES decide. The region, encoding and modifier are
    // ignored, so "de_AT.UTF-8@euro" gives "de". A language without texts, such as "ja" alone in
    // LANGUAGE, falls through to LANG.
    const struct {
        const char* language;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; null: unset
        const char* all;
        const char* messages;
        const char* lang;
        const char* code;
    } rows[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, nullptr, "fr_CA", "fr"},
        {nullptr, nullptr, nullptr, "de_AT.UTF-8@euro", "de"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
        // LC_ALL over LC_MESSAGES over LANG.
        {nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8", "it"},
        {nullptr, "pt_BR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "pt"},
        {nullptr, "", "it_IT.UTF-8", "de_DE.UTF-8", "it"},
        // LANGUAGE over them all; a later entry it has is taken over an earlier one it lacks.
        {"ja:es", nullptr, nullptr, "de_DE.UTF-8", "es"},
        {"ja:es", nullptr, nullptr, nullptr, "es"},
        {"ja", nullptr, nullptr, "de_DE.UTF-8", "de"},
        {"fr_FR:de", "it_IT.UTF-8", nullptr, nullptr, "fr"},
        // A locale set to C asks for the program's own texts, whatever LANGUAGE says.
        {"de", "C", nullptr, "fr_FR.UTF-8", "en"},
        {"de", nullptr, nullptr, "POSIX", "en"},
    };
    for (const auto& row : rows) {
        // Made anew for every row. A null column sets nothing below, so the row depends on the
        // variable being unset at this point and not left over from the row before.
        LocaleEnv env;
        const std::pair<const char*, const char*> values[] = {{"LANGUAGE", row.language},
                                                              {"LC_ALL", row.all},
                                                              {"LC_MESSAGES", row.messages},
                                                              {"LANG", row.lang}};
        for (const auto& [name, value] : values)
            if (value) setenv(name, value, 1);
        EXPECT_EQ(host.languageCode(), row.code)
            << (row.language ? row.language : "-") << " " << (row.all ? row.all : "-") << " "
            << (row.messages ? row.messages : "-") << " " << (row.lang ? row.lang : "-");
    }
}

class DesktopHostTest : public GameFixture {};

TEST_F(DesktopHostTest, RateAndSocialOpenTheBuildsAddressesElseTheShippedPage) {
    const std::string shipped = shipped_page::address(DesktopHost::kRateAndFollowPage);
    ASSERT_EQ(shipped.rfind("file:///", 0), 0u) << shipped;
    std::ifstream in(shipped.substr(std::string("file://").size()));
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(html.find("How to rate it"), std::string::npos);
    EXPECT_NE(html.find("Where the game lives"), std::string::npos);

    // Each address falls back to the shipped page by itself: setting the store page does not
    // change what the social button opens. The last row also sets a share address, which neither
    // of the two calls may use.
    const struct {
        DesktopHost::Addresses addresses;
        std::vector<std::string> opened;  // by rateGame, then openFacebook
    } cases[] = {
        {{}, {shipped, shipped}},
        {{"https://store.example/haulix", "", ""}, {"https://store.example/haulix", shipped}},
        {{"", "https://social.example", "https://share.example"}, {shipped, "https://social.example"}},
    };
    for (const auto& c : cases) {
        // A new host per case starts with an empty list, so opened holds just the two calls below,
        // in order.
        CatchingHost host(c.addresses);
        EXPECT_EQ(host.rateGame(), HostBridge::Result::Shown);
        EXPECT_EQ(host.openFacebook(), HostBridge::Result::Shown);
        EXPECT_EQ(host.opened, c.opened) << c.addresses.storePage << c.addresses.socialPage;
        EXPECT_TRUE(host.copied.empty());
    }
}

TEST_F(DesktopHostTest, FailuresComeBackToTheCaller) {
    // The browser and the clipboard both refuse here, and each action must hand back its own
    // reason instead of reporting success.
    CatchingHost host{DesktopHost::Addresses{}};
    host.browserAnswer = HostBridge::Result::NoBrowser;
    host.clipboardTakesIt = false;
    EXPECT_EQ(host.rateGame(), HostBridge::Result::NoBrowser);
    EXPECT_EQ(host.openFacebook(), HostBridge::Result::NoBrowser);
    EXPECT_EQ(host.shareGame(), HostBridge::Result::NotCopied);

    // Assets without the page: nothing to open, and the browser is not asked.
    engine::FileUtils::getInstance().setSearchPaths({dataDir.string()});
    // Drops whatever the earlier calls recorded, so the check for an empty list concerns only the
    // next rateGame. NoPage has to be decided before the browser is asked, even though this
    // browser would answer NoBrowser.
    host.opened.clear();
    EXPECT_EQ(host.rateGame(), HostBridge::Result::NoPage);
    EXPECT_TRUE(host.opened.empty());
}

// The desktop's opener is looked up on the PATH: a stand-in that notes its argument, then none.
TEST_F(DesktopHostTest, TheOpenerOnThePathGetsTheAddressAndNoOpenerMeansNoBrowser) {
    const std::filesystem::path bin = dataDir / "bin";
    const std::filesystem::path got = dataDir / "opened.txt";
    std::filesystem::create_directories(bin);
    // The script writes to a ".part" file and then renames it, so opened.txt appears with its
    // content complete, which matters because the wait below tests only that it exists. mv is
    // called by its full path since the PATH set for the test does not lead to it.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << got.string() << ".part'\n/bin/mv '"
                                    << got.string() << ".part' '" << got.string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = path ? path : "";
    // PATH is put back before the result is returned, so a failed expectation cannot leave the
    // rest of the process with the test's search path.
    auto openWith = [&](const std::string& searched) {
        setenv("PATH", searched.c_str(), 1);
        // The '&' and '?' would be taken apart or expanded if the address passed through a shell
        // unquoted. It must arrive as one unchanged argument.
        const HostBridge::Result result = DesktopHost().openUrl("https://example.org/haulix?a=1&b=2");
        setenv("PATH", saved.c_str(), 1);
        return result;
    };
    // The missing directory comes first, so the lookup has to go on past an entry that does not
    // exist.
    EXPECT_EQ(openWith("/nonexistent:" + bin.string()), HostBridge::Result::Shown);
    // The stand-in runs in a process nobody waits for.
    for (int i = 0; i < 200 && !std::filesystem::exists(got); ++i) SDL_Delay(10);
    // The wait ends after at most 200 rounds of 10 ms, about two seconds. If the script never ran,
    // the stream does not open and the text is empty, so the comparison fails instead of the test
    // hanging.
    std::ifstream in(got);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "https://example.org/haulix?a=1&b=2");

    // This directory is not created, so there is no opener to find.
    EXPECT_EQ(openWith((dataDir / "empty").string()), HostBridge::Result::NoBrowser);
}

// Each case adds to the progress of the one before.
TEST_F(DesktopHostTest, ShareLineNamesTheGameTheProgressAndTheSharePage) {
    struct Win {
        int level, seconds, loads;
    };
    const std::string total = std::to_string(levelCount());
    // The first level is open from the start, so unlocking 2 and 3 makes 3 open. The win on level
    // 4, at 500 seconds, earns no medal: the open count rises to 4 while the medals stay at one of
    // each.
    const struct {
        std::vector<int> unlocked;  // levels after the first
        std::vector<Win> wins;
        std::string address;
        std::vector<std::string> parts;
    } cases[] = {
        {{}, {}, "", {"Haulix", "1 of " + total + " levels open", "no medals yet."}},
        {{2, 3},
         {{1, 20, 1}, {2, 45, 4}, {3, 80, 8}},
         "",
         {"3 of " + total + " levels open", "1 gold, 1 silver and 1 bronze medals."}},
        {{4},
         {{4, 500, 8}},
         "https://share.example/haulix",
         {"4 of " + total, "1 gold, 1 silver and 1 bronze medals. https://share.example/haulix"}},
    };
    // Called once before the loop, not per case, since the cases build on each other's settings.
    StoredSettings::checkIsItFirstTime(settings());
    for (const auto& c : cases) {
        for (int level : c.unlocked) settings().setBoolForKey(StoredSettings::lockLevelKey(level), false);
        for (const Win& w : c.wins) BestRuns::recordWin(settings(), levelData(w.level), w.seconds, w.loads);
        const std::string line = DesktopHost::shareText(settings(), c.address);
        for (const std::string& part : c.parts) EXPECT_NE(line.find(part), std::string::npos) << line << " / " << part;
        // The address, when there is one, must be the very end of the line with no full stop after
        // it, which could otherwise be taken as part of the link.
        EXPECT_EQ(line.back(), c.address.empty() ? '.' : c.address.back()) << line;

        CatchingHost host(DesktopHost::Addresses{"", "", c.address});
        EXPECT_EQ(host.shareGame(), HostBridge::Result::Copied);
        // The copied text must equal the line from shareText exactly and be copied once, which
        // ties the button to the wording tested above.
        EXPECT_EQ(host.copied, std::vector<std::string>{line});
        EXPECT_TRUE(host.opened.empty());
    }
}

// The real clipboard, where SDL's video driver keeps one (the offscreen driver keeps its own).
TEST_F(DesktopHostTest, ShareReachesTheClipboard) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    DesktopHost host{DesktopHost::Addresses{}};
    const HostBridge::Result result = host.shareGame();
    char* text = SDL_GetClipboardText();
    // The buffer from SDL must be given back with SDL_free, so the text is copied out first, and a
    // null result counts as empty. The clipboard is read while the video subsystem is still
    // running, because it belongs to that subsystem.
    const std::string copied = text ? text : "";
    SDL_free(text);
    // Balances the SDL_InitSubSystem call above. It comes before the checks, which need only the
    // saved result and the copied string.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(result, HostBridge::Result::Copied);
    EXPECT_EQ(copied, DesktopHost::shareText(settings(), ""));
}
