// SPDX-License-Identifier: MIT
// Cutting a title to a number of characters never splits one.
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using engine::text::utf8Length;
using engine::text::utf8Prefix;

TEST(Utf8Test, CountsAndCutsWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t length;
        std::size_t cut;
        std::string prefix;
    };
    const Case cases[] = {
        {"", 0, 3, ""},
        {"Haulix", 6, 4, "Haul"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         5, 3, "Gr\xc3\xbc"},                                                        // Grüße
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 3, 2, "\xe6\x97\xa5\xe6\x9c\xac"},  // three CJK characters
        {"\xf0\x9f\x9a\x9a!", 2, 1, "\xf0\x9f\x9a\x9a"},                             // a four-byte character
        {"short", 5, 0, ""},
        {"ab", 2, 5, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8Prefix(c.text, c.cut), c.prefix) << c.text;
    }
}
