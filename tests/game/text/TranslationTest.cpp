// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"
#include "support/LocaleEnv.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Translate.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/input/InputMap.h"
#include "game/menus/Help.h"
#include "game/menus/RatingPopup.h"
#include "game/screens/GameOver.h"
#include "game/screens/Pause.h"
#include "game/shell/DesktopHost.h"
#include "game/shell/GameFont.h"
#include "game/shell/StoredSettings.h"
#include "game/level/Levels.h"
#include "game/records/BestRuns.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the game's translations at two levels. The Catalogues tests read the .po files straight
// from the source tree and compare them with the template, looking at texts, arguments and the
// glyphs of two fonts. The TranslationTest cases set LANG instead, let DesktopHost turn it into a
// language code for text::useLanguage, then build screens or ask for texts and read the wording
// back. The chosen language is state shared by everything under text, so each of those tests picks
// it before it builds or reads anything.
const fs::path kLocaleSources = fs::path(HAULIX_TEST_SOURCE_DIR) / "assets-src" / "locale";

// A file that doesn't parse is reported with EXPECT, since ASSERT can't be used in a function that
// returns a value. The caller then gets an empty catalogue and goes on; for the template, the
// ASSERT on its entries stops the test.
text::Catalogue readCatalogue(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string po((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto catalogue = text::Catalogue::parse(po, &error);
    EXPECT_TRUE(catalogue) << file << ": " << error;
    return catalogue ? std::move(*catalogue) : text::Catalogue{};
}

// The arguments a text hands to printf, in order, and its {named} ones, sorted.
std::vector<std::string> placeholders(const std::string& s) {
    // Takes in flags, width, precision, length and conversion, so "%5.2f" is one argument and "%%"
    // counts as well. The whole match is kept, so a changed width or type makes two lists differ.
    static const std::regex printf("%[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|z)?[diouxXeEfgGcsp%]");
    static const std::regex named("\\{[A-Za-z_][A-Za-z0-9_]*\\}");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), printf); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), named); it != std::sregex_iterator(); ++it)
        names.push_back(it->str());
    // Named arguments are found by name, so a translation may reorder them, and sorting hides that
    // difference. The printf ones keep their order because printf takes its arguments by position.
    std::sort(names.begin(), names.end());
    found.insert(found.end(), names.begin(), names.end());
    return found;
}

// The item's normal image must have a Label as its first child; the casts don't check it.
std::string captionOf(MenuItemSprite* item) {
    return static_cast<Label*>(item->getNormalImage()->getChildren().front())->getString();
}

// Keeps the order of the menu's children, so a comparison covers order as well as wording.
std::vector<std::string> captionsOf(Menu* menu) {
    std::vector<std::string> out;
    for (Node* child : menu->getChildren()) out.push_back(captionOf(static_cast<MenuItemSprite*>(child)));
    return out;
}

}  // namespace

TEST(Catalogues, EveryLanguageTranslatesEveryTextOfTheTemplateWithItsArguments) {
    const text::Catalogue templ = readCatalogue(kLocaleSources / "haulix.pot");
    ASSERT_FALSE(templ.entries().empty());
    std::vector<std::string> languages;
    for (const auto& file : fs::directory_iterator(kLocaleSources))
        if (file.path().extension() == ".po") languages.push_back(file.path().stem().string());
    // directory_iterator gives no fixed order, so the list is sorted before it is compared. Adding
    // a .po file means extending the list below.
    std::sort(languages.begin(), languages.end());
    // German, and the languages the rating popup always spoke.
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "es", "fr", "it", "pt"}));

    for (const std::string& language : languages) {
        const text::Catalogue catalogue = readCatalogue(kLocaleSources / (language + ".po"));
        EXPECT_EQ(catalogue.header("Language"), language);
        EXPECT_EQ(catalogue.header("Content-Type"), "text/plain; charset=UTF-8") << language;
        for (const auto& entry : templ.entries()) {
            const std::string* text = catalogue.find(entry.id, entry.context);
            if (!text) {
                ADD_FAILURE() << language << ": no translation of \"" << entry.id << "\"";
                // Going on to the next entry lets one run list every missing translation.
                continue;
            }
            // The entry's id is the English text itself, so it is the model for the arguments.
            EXPECT_EQ(placeholders(*text), placeholders(entry.id)) << language << ": \"" << *text << "\"";
        }
        // The other direction: a text dropped or reworded in the template leaves its old
        // translation behind. Id and context must both match.
        for (const auto& entry : catalogue.entries()) {
            const bool listed = std::any_of(templ.entries().begin(), templ.entries().end(), [&](const auto& t) {
                return t.id == entry.id && t.context == entry.context;
            });
            EXPECT_TRUE(listed) << language << ": \"" << entry.id << "\" is no longer a text of the game";
        }
    }
}

TEST(Catalogues, PlaceholdersAreToldApart) {
    EXPECT_EQ(placeholders("Fallen Load: %i"), std::vector<std::string>{"%i"});
    EXPECT_NE(placeholders("Ladung: %s"), placeholders("Fallen Load: %i"));
    // In "100 % sicher" the space reads as a flag and the s as the conversion, giving "% s", while
    // the English text gives "%%".
    EXPECT_NE(placeholders("100 % sicher"), placeholders("100 %% sure"));
    EXPECT_EQ(placeholders("{level} in {time}"), placeholders("{time} für {level}"));
    EXPECT_NE(placeholders("{level}"), placeholders("{levels}"));
}

// The code points of a UTF-8 text; a malformed byte reads as U+FFFD, which no font of ours has.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte tell how many bytes follow: 110 means one, 1110 two,
        // 11110 three. A continuation byte in this place gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the string counts as malformed too. Only one byte is
        // skipped, so decoding resumes at the very next one.
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For "ü", bytes C3 BC, extra is 1: C3 &
        // 1F is 3, and 3 << 6 | 3C gives U+00FC.
        std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

TEST(Catalogues, BothFontsDrawEveryCharacterOfEveryTranslation) {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    for (const char* name : {kGameFont, "fonts/arial.ttf"}) {
        TTF_Font* font = TTF_OpenFont(FileUtils::getInstance().fullPathForFilename(name).c_str(), 20);
        ASSERT_NE(font, nullptr) << name << ": " << TTF_GetError();
        for (const auto& file : fs::directory_iterator(kLocaleSources)) {
            if (file.path().extension() != ".po") continue;
            const text::Catalogue catalogue = readCatalogue(file.path());
            for (const auto& entry : catalogue.entries()) {
                for (std::uint32_t c : codePoints(entry.text)) {
                    // A line break is not drawn, so a font needs no glyph for it.
                    if (c == '\n') continue;
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                        << name << " has no U+" << std::hex << c << " for " << file.path().filename() << ": \""
                        << entry.text << "\"";
                }
            }
        }
        TTF_CloseFont(font);
    }
}

class TranslationTest : public GameFixture {
protected:
    // Goes through the environment and the desktop host, so the tests also cover the step from
    // "de_DE.UTF-8" to "de".
    void useThePlayersLanguage(const char* lang) {
        setenv("LANG", lang, 1);
        text::useLanguage(DesktopHost().languageCode());
    }
    LocaleEnv env_;
};

TEST_F(TranslationTest, GermanLocaleShowsTheScreensInGerman) {
    useThePlayersLanguage("de_DE.UTF-8");
    EXPECT_EQ(text::language(), "de");

    startScene()->setTag(10);
    Layer* level = Layer::create();
    scene()->addChild(level);
    Pause::pauseGame(nullptr);
    auto* pause = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->titleLabel->getString(), "-Pause-");
    EXPECT_EQ(captionsOf(pause->menu), (std::vector<std::string>{"Menü", "Nochmal", "Fortsetzen"}));

    GameOver* lost = GameOver::show(GameOver::kLost, 30, 2);
    EXPECT_EQ(lost->titleLabel->getString(), "Verloren");
    EXPECT_EQ(lost->detailLabel->getString(), "Ladung verloren: 2");
    GameOver* won = GameOver::show(GameOver::kCompleted, 30, 5);
    EXPECT_EQ(won->detailLabel->getString(), "Ladung geliefert: 5");
    EXPECT_EQ(captionsOf(won->menu), (std::vector<std::string>{"Menü", "Weiter"}));
}

TEST_F(TranslationTest, TheRatingPopupSpeaksTheCataloguesLanguage) {
    useThePlayersLanguage("fr_FR.UTF-8");
    HostBridge::setCurrent(std::make_unique<DesktopHost>());
    startScene();
    RatingPopup* popup = RatingPopup::addRatingPopup();
    scene()->addChild(popup, 2);
    std::vector<std::string> labels;
    for (Node* child : popup->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label->getString());
        // The button captions sit inside the Menu and not among the popup's own children, so they
        // are collected separately.
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            const auto captions = captionsOf(menu);
            labels.insert(labels.end(), captions.begin(), captions.end());
        }
    }
    // Sorting makes the check independent of the order in which the popup adds its children.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"Non merci", "Noter", "Plus tard",
                                                "Vous aimez Haulix ? Prenez un instant pour le noter. "
                                                "Merci de votre soutien !"}));
}

TEST_F(TranslationTest, UnknownLanguagesAndMissingTextsStayEnglish) {
    for (const char* lang : {"ja_JP.UTF-8", "C", "", "xx"}) {
        useThePlayersLanguage(lang);
        EXPECT_EQ(text::language(), "en") << lang;
        EXPECT_STREQ(text::tr("Resume"), "Resume") << lang;
    }
    // A language whose catalogue is missing, damaged or incomplete.
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets / text::kLocaleFolder);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // useLanguage looks for it.
    std::ofstream(assets / "locale" / "zz.po") << "msgid \"Resume\"\nmsgstr \"Zzz\"\n";
    // This msgstr has no closing quote, which makes zy the damaged catalogue.
    std::ofstream(assets / "locale" / "zy.po") << "msgid \"Resume\"\nmsgstr \"Zzz\n";
    FileUtils::getInstance().setSearchPaths({assets.string(), assetDir()});
    text::useLanguage("zz");
    EXPECT_STREQ(text::tr("Resume"), "Zzz");
    // zz holds a single text, so another one falls back to its English id.
    EXPECT_STREQ(text::tr("Replay"), "Replay");
    text::useLanguage("zy");
    // zz was active just before, so this also shows that a failed load doesn't leave its "Zzz" in
    // use.
    EXPECT_STREQ(text::tr("Resume"), "Resume");
    text::useLanguage("zx");
    EXPECT_STREQ(text::tr("Resume"), "Resume");
    // Seen from the locale folder, this path leads to the zz.po written above, so the refusal
    // comes from the form of the name and not from a missing file.
    EXPECT_FALSE(text::hasLanguage("../locale/zz"));
    // FileUtils is one shared instance, so the search paths are put back for whatever runs next.
    FileUtils::getInstance().setSearchPaths({assetDir()});
}

TEST_F(TranslationTest, TheHelpScreenAndItsKeysAreTranslated) {
    useThePlayersLanguage("es_ES.UTF-8");
    startScene();
    Node* help = Help::create();
    scene()->addChild(help);
    std::vector<std::string> texts;
    for (Node* child : help->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) texts.push_back(label->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Instrucciones"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "*-Niveles variados. "), texts.end());
    // The key list is read straight from input::lines(), and the substring match leaves its other
    // lines free to change.
    const std::string keys = input::lines();
    EXPECT_NE(keys.find("Acelerar:  Derecha / D    mando: gatillo derecho / botón A"), std::string::npos) << keys;
}

TEST_F(TranslationTest, TheShareLineIsWrittenInThePlayersLanguage) {
    useThePlayersLanguage("de_DE.UTF-8");
    StoredSettings::checkIsItFirstTime(settings());
    // Taken from the game, so adding levels doesn't break the expected text.
    const std::string total = std::to_string(stockLevelCount());
    EXPECT_EQ(DesktopHost::shareText(settings(), ""),
              "Ich fahre in Haulix Ladungen über die Hügel: 1 von " + total + " Levels offen, noch keine Medaillen.");
    BestRuns::recordWin(settings(), levelData(1), 20, 1);
    // The recorded win and this cleared lock flag together move the line from 1 to 2 open levels
    // and from the wording without medals to a count with one gold.
    settings().setBoolForKey(StoredSettings::lockLevelKey(2), false);
    EXPECT_EQ(DesktopHost::shareText(settings(), "https://share.example/haulix"),
              "Ich fahre in Haulix Ladungen über die Hügel: 2 von " + total +
                  " Levels offen, 1 Gold-, 0 Silber- und 0 Bronzemedaillen. https://share.example/haulix");
}
