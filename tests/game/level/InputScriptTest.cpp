// SPDX-License-Identifier: MIT
#include "game/records/InputScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Lets the tests write scripts as literals. On a bad line the result is empty and `error` holds
// the message.
std::optional<InputScript> parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return InputScript::parse(in, error);
}
}  // namespace

TEST(InputScript, PedalsHoldFromTheirFrameOn) {
    std::string error;
    // Mixes what the parser has to accept: a comment, a blank line, a carriage return before the
    // newline, and two lines for frame 25.
    auto script = parse("# warm up\n0 none\n\n10 accelerate\r\n25 both\n25 reverse\n40 none\n", error);
    ASSERT_TRUE(script) << error;
    struct Case {
        std::uint64_t frame;
        const char* pedals;
    };
    // A line holds until the next one: 10 to 24 accelerate, 25 to 39 reverse. Of the two lines for
    // frame 25 the later wins, and the last line holds without end.
    for (const Case c : {Case{0, "none"}, Case{9, "none"}, Case{10, "accelerate"}, Case{24, "accelerate"},
                         Case{25, "reverse"}, Case{39, "reverse"}, Case{40, "none"}, Case{100000, "none"}}) {
        EXPECT_STREQ(pedalsName(script->pedalsAt(c.frame)), c.pedals) << c.frame;
    }
    // Both lines for frame 25 are kept as entries; the comment and the blank line are not.
    EXPECT_EQ(script->entries().size(), 5u);
}

TEST(InputScript, NothingIsPressedBeforeTheFirstLine) {
    std::string error;
    auto script = parse("30 accelerate\n", error);
    ASSERT_TRUE(script);
    EXPECT_STREQ(pedalsName(script->pedalsAt(29)), "none");
}

TEST(InputScript, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case c :
         {Case{"0 accelerate\nten both\n", "line 2: bad frame 'ten'"},
          Case{"0 accelerate\n5 brake\n", "line 2: bad pedals 'brake'"}, Case{"\n\n7\n", "line 3: missing pedals"},
          Case{"1 none extra\n", "line 1: unexpected 'extra'"}, Case{"-1 none\n", "line 1: bad frame '-1'"},
          Case{"20 none\n10 both\n", "line 2: frame 10 comes before frame 20"}}) {
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.text;
        // Searching from position 0 only makes this a prefix test, so more text may follow the
        // expected part.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(InputScript, NamesRoundTrip) {
    for (const char* name : {"none", "accelerate", "reverse", "both"}) {
        auto pedals = pedalsFromName(name);
        ASSERT_TRUE(pedals);
        EXPECT_STREQ(pedalsName(*pedals), name);
    }
    // Names are matched with their case.
    EXPECT_FALSE(pedalsFromName("Accelerate"));
}
