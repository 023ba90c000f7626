// SPDX-License-Identifier: MIT
#include "engine/text/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

using engine::text::Catalogue;

// Parses PO text into a catalogue and checks both outcomes: a well-formed sample is queried
// through header, find and entries, and a table of broken texts must be refused with exact
// messages. Lookup goes by text and context together, so two entries for "Next" can stand side by
// side. find returns null when there is no usable translation, while entries also keeps fuzzy and
// untranslated ones.
TEST(Catalogue, ReadsEntriesAsTranslatorsAndToolsWriteThem) {
    // In a raw string the backslashes reach the parser as written, so it has to decode \n from two
    // characters; in the table below the same escapes are already real characters.
    const char* po = R"(# German.
msgid ""
msgstr ""
"Language: de\n"
"Content-Type: text/plain; charset=UTF-8\n"

#. a note for the translator
#, c-format
msgid "Fallen Load: %i"
msgstr "Ladung verloren: %i"

msgid ""
"A long text "
"on two lines"
msgstr ""
"Ein langer Text "
"auf zwei Zeilen"

msgid "Say \"hi\"\tand\\or\nwave"
msgstr "Sag \"hallo\"\tund\\oder\nwinke"

msgctxt "button"
msgid "Next"
msgstr "Weiter"

msgid "Next"
msgstr "Nächstes"

#, fuzzy
msgid "Replay"
msgstr "Wiederholung"

msgid "Watch"
msgstr ""

#~ msgid "Gone"
#~ msgstr "Weg"
)";
    std::string error;
    const auto catalogue = Catalogue::parse(po, &error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->header("Language"), "de");
    EXPECT_EQ(catalogue->header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(catalogue->header("Lang"), "");

    const struct {
        const char* context;
        const char* id;
        const char* text;  // null: no translation
    } rows[] = {
        {"", "Fallen Load: %i", "Ladung verloren: %i"},
        {"", "A long text on two lines", "Ein langer Text auf zwei Zeilen"},
        {"", "Say \"hi\"\tand\\or\nwave", "Sag \"hallo\"\tund\\oder\nwinke"},
        {"button", "Next", "Weiter"},
        {"", "Next", "Nächstes"},
        {"", "Replay", nullptr},  // fuzzy: a guess, not a translation
        {"", "Watch", nullptr},   // untranslated
        {"", "Gone", nullptr},    // obsolete
        {"", "", nullptr},        // the header is no text
        {"menu", "Next", nullptr},
    };
    for (const auto& row : rows) {
        const std::string* found = catalogue->find(row.id, row.context);
        if (row.text) {
            ASSERT_NE(found, nullptr) << row.id;
            EXPECT_EQ(*found, row.text) << row.id;
        } else {
            EXPECT_EQ(found, nullptr) << row.id;
        }
    }
    // Of the nine blocks, the header and the obsolete one are dropped; Replay and Watch count
    // although find gives null for them. Order follows the text, so index 5 is Replay.
    ASSERT_EQ(catalogue->entries().size(), 7u);
    EXPECT_EQ(catalogue->entries()[0].flags, std::vector<std::string>{"c-format"});
    EXPECT_TRUE(catalogue->entries()[5].fuzzy);
    EXPECT_EQ(catalogue->entries()[5].text, "Wiederholung");
}

// The reported line is where the trouble shows: an id cut off by another msgid is reported at the
// second msgid, a duplicate at the msgstr that completes the second entry.
TEST(Catalogue, RefusesWhatIsNoCatalogueNamingTheLine) {
    const struct {
        const char* po;
        const char* error;
    } rows[] = {
        {"msgid \"a\"\n", "line 1: msgid without msgstr"},
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"\"\n", "line 2: msgid without msgstr"},
        {"msgstr \"a\"\n", "line 1: msgstr without msgid"},
        {"\"a\"\n", "line 1: a string outside an entry"},
        {"msgid \"a\nmsgstr \"b\"\n", "line 1: a malformed string"},
        {"msgid \"a\\q\"\nmsgstr \"b\"\n", "line 1: a malformed string"},
        {"msgid \"a\" \"b\"\nmsgstr \"b\"\n", "line 1: a malformed string"},
        {"msgid \"a\"\nmsgstr \"b\\\"\n", "line 2: a malformed string"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"a\"\nmsgstr \"c\"\n", "line 4: a text listed twice"},
        {"msgid \"\"\nmsgstr \"x\"\nmsgid \"\"\nmsgstr \"y\"\n", "line 4: a text listed twice"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", "line 2: unknown keyword 'msgid_plural'"},
        {"msgid \"a\"\nmsgctxt \"c\"\nmsgstr \"b\"\n", "line 2: msgctxt after msgid"},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(Catalogue::parse(row.po, &error)) << row.po;
        EXPECT_EQ(error, row.error) << row.po;
    }
    // Empty input is a valid catalogue, and the error pointer may be left out.
    EXPECT_TRUE(Catalogue::parse(""));
}
