// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/GeometryText.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

namespace {

// Feeds property-list XML from memory to FileUtils::getValueMapFromData and checks the Value tree
// that comes back, then tests the text-to-geometry parsers and Value's own conversions. The
// fixture sends log output into gLines, the state its tests share: good input is expected to leave
// it empty, and refused input to add exactly one line. wrap() supplies the XML header around a
// body, and read() parses the result. The geometry and Value tests use no fixture, so they don't
// look at the log.
std::vector<std::string> gLines;
void captureLine(engine::log::Level, const std::string& line) { gLines.push_back(line); }

class PlistTest : public ::testing::Test {
protected:
    // The lines go before the sink is installed, so a count taken in a test covers that test
    // alone.
    void SetUp() override {
        gLines.clear();
        engine::log::setSink(captureLine);
    }
    // Takes captureLine out again, so tests that run without this fixture don't add to gLines.
    void TearDown() override { engine::log::setSink(nullptr); }
};

// The body is pasted in as raw XML, so a caller has to escape markup itself. Only the doctype's
// public identifier varies; the system identifier stays the same.
std::string wrap(const std::string& body, const std::string& doctype = "-//Apple//DTD PLIST 1.0//EN") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"" + doctype +
           "\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" + body + "</plist>\n";
}

ValueMap read(const std::string& body) { return FileUtils::getValueMapFromData(wrap(body)); }

}  // namespace

TEST_F(PlistTest, ReadsEveryElementKind) {
    ValueMap m = read("<dict><key>s</key><string>hello</string><key>i</key><integer>-42</integer>"
                      "<key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>"
                      "<key>d</key><date>2020-01-02T03:04:05Z</date><key>b</key><data>aGk=</data>"
                      "<key>a</key><array><string>x</string><array><string>{1,2}</string></array></array>"
                      "<key>n</key><dict><key>k</key><integer>7</integer></dict></dict>");
    EXPECT_EQ(m["s"].asString(), "hello");
    EXPECT_EQ(m["i"].asInt(), -42);
    EXPECT_DOUBLE_EQ(m["r"].asDouble(), 2.5);
    EXPECT_TRUE(m["t"].asBool());
    EXPECT_FALSE(m["f"].asBool());
    EXPECT_EQ(m["d"].getType(), Value::Type::Date);
    EXPECT_EQ(m["d"].asString(), "2020-01-02T03:04:05Z");
    EXPECT_EQ(m["b"].getType(), Value::Type::Data);
    // "aGk=" holds the six-bit values 26, 6 and 36. Joined, they give the bytes 0x68 and 0x69,
    // which are "hi"; the "=" marks the missing third byte.
    EXPECT_EQ(m["b"].asData(), "hi");
    ASSERT_EQ(m["a"].asValueVector().size(), 2u);
    // Braced geometry text inside a string element stays plain text. Turning it into a point is a
    // separate step, tested further down.
    EXPECT_EQ(m["a"].asValueVector()[1].asValueVector()[0].asString(), "{1,2}");
    EXPECT_EQ(m["n"].asValueMap().at("k").asInt(), 7);
    EXPECT_TRUE(gLines.empty());
}

// Each row: a dictionary body, the key to read, and what the caller asks for.
struct Tolerance {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::string body;
    std::string key;
    // Text that is no number is expected to read as 0, which is why the plain string rows carry 0
    // here.
    double number;     // asDouble()
    // Left empty, the text check is skipped, so such a row says nothing about what asString()
    // returns.
    std::string text;  // asString(), when set
};

class PlistTolerance : public PlistTest, public ::testing::WithParamInterface<Tolerance> {};

TEST_P(PlistTolerance, ReadsWhatToolsWrite) {
    const Tolerance& row = GetParam();
    ValueMap m = read(row.body);
    // Presence is settled first, because rows that expect 0 could otherwise be satisfied by a key
    // that was never read.
    ASSERT_TRUE(m.count(row.key)) << row.name;
    EXPECT_DOUBLE_EQ(m[row.key].asDouble(), row.number) << row.name;
    if (!row.text.empty()) {
        EXPECT_EQ(m[row.key].asString(), row.text) << row.name;
    }
    EXPECT_TRUE(gLines.empty()) << row.name << ": " << (gLines.empty() ? "" : gLines[0]);
}

// In the entities row, &#65; is decimal and &#x42; is hexadecimal (66), so they give "A" and "B".
// The space_kept row keeps the blanks of a string, whereas signed_spaced_integer ignores blanks
// around a number. The lambda turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlistTolerance,
    ::testing::Values(
        Tolerance{"count_as_real", "<dict><key>k</key><real>206</real></dict>", "k", 206, "206"},
        Tolerance{"real_in_integer", "<dict><key>k</key><integer>3.5</integer></dict>", "k", 3.5, ""},
        Tolerance{"signed_spaced_integer", "<dict><key>k</key><integer>  +12\n</integer></dict>", "k", 12, "12"},
        Tolerance{"exponent", "<dict><key>k</key><real>1e+06</real></dict>", "k", 1e6, ""},
        Tolerance{"empty_string", "<dict><key>k</key><string/></dict>", "k", 0, ""},
        Tolerance{"space_kept", "<dict><key>k</key><string> a b </string></dict>", "k", 0, " a b "},
        Tolerance{"entities", "<dict><key>k</key><string>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;</string></dict>", "k", 0,
                  "<>&'\"AB"},
        Tolerance{"cdata", "<dict><key>k</key><string><![CDATA[<raw>]]></string></dict>", "k", 0, "<raw>"},
        Tolerance{"comments", "<dict><!-- a --><key>k</key><!-- b --><integer>5</integer><!-- c --></dict>", "k", 5,
                  "5"},
        Tolerance{"repeated_key_overwrites",
                  "<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>", "k", 2, "2"},
        Tolerance{"crlf", "<dict>\r\n<key>k</key>\r\n<integer>9</integer>\r\n</dict>", "k", 9, "9"},
        Tolerance{"string_number", "<dict><key>k</key><string>0.25</string></dict>", "k", 0.25, "0.25"}),
    [](const ::testing::TestParamInfo<Tolerance>& info) { return std::string(info.param.name); });

TEST_F(PlistTest, SixtyFourBitMaskKeepsLowBits) {
    ValueMap m = read("<dict><key>mask</key><integer>4294967295</integer>"
                      "<key>all</key><integer>18446744073709551615</integer>"
                      "<key>big</key><integer>-9000000000</integer></dict>");
    // 4294967295 is 2^32 - 1, too large for a signed 32-bit integer, so it has to be kept in 64
    // bits.
    EXPECT_EQ(m["mask"].asInt64(), 4294967295LL);
    EXPECT_EQ(m["mask"].asUnsignedBits(), 0xffffffffu);
    // 2^64 - 1 is beyond even a signed 64-bit integer, yet its low 32 bits are all ones and must
    // survive for use as a mask.
    EXPECT_EQ(m["all"].asUnsignedBits(), 0xffffffffu);
    EXPECT_EQ(m["big"].asInt64(), -9000000000LL);
}

TEST_F(PlistTest, BooleansInEveryDisguise) {
    ValueMap m = read("<dict><key>a</key><integer>1</integer><key>b</key><integer>0</integer>"
                      "<key>c</key><string>true</string><key>d</key><string>1</string>"
                      "<key>e</key><real>0.0</real><key>f</key><string>false</string></dict>");
    EXPECT_TRUE(m["a"].asBool());
    EXPECT_FALSE(m["b"].asBool());
    EXPECT_TRUE(m["c"].asBool());
    // The text "1" counts as true just as "true" does, so flags written as strings work in both
    // spellings.
    EXPECT_TRUE(m["d"].asBool());
    EXPECT_FALSE(m["e"].asBool());
    EXPECT_FALSE(m["f"].asBool());
    EXPECT_EQ(Value(true).asInt(), 1);
}

TEST_F(PlistTest, NanAndInfinity) {
    ValueMap m = read("<dict><key>n</key><real>nan</real><key>i</key><real>-inf</real>"
                      "<key>j</key><real>+infinity</real></dict>");
    // NaN compares unequal even to itself, so it needs isnan; infinities can be compared directly.
    EXPECT_TRUE(std::isnan(m["n"].asDouble()));
    EXPECT_EQ(m["i"].asDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(m["j"].asDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(m["n"].asInt(), 0);  // no undefined cast
}

TEST_F(PlistTest, EmptyContainersAndBothDoctypes) {
    std::string body = "<dict><key>d</key><dict/><key>a</key><array/></dict>";
    for (const char* doctype : {"-//Apple//DTD PLIST 1.0//EN", "-//Apple Computer//DTD PLIST 1.0//EN"}) {
        ValueMap m = FileUtils::getValueMapFromData(wrap(body, doctype));
        // Empty elements must still produce entries, so both keys count.
        ASSERT_EQ(m.size(), 2u) << doctype;
        EXPECT_EQ(m["d"].getType(), Value::Type::Dictionary);
        EXPECT_TRUE(m["d"].asValueMap().empty());
        EXPECT_EQ(m["a"].getType(), Value::Type::Array);
    }
    EXPECT_TRUE(FileUtils::getValueMapFromData(wrap("<dict/>")).empty());
    // An empty top-level dictionary and a refused document both give an empty map. The silent log
    // is what shows that the parse succeeded.
    EXPECT_TRUE(gLines.empty());
}

TEST_F(PlistTest, Base64DataWithWhitespace) {
    // Without the whitespace this is SGVs bG8s IHdv cmxk: four groups of four characters, three
    // bytes each, twelve bytes in all. The breaks fall between groups and mix tabs, spaces, LF and
    // CRLF.
    ValueMap m = read("<dict><key>b</key><data>\n\tSGVs\n  bG8s\r\n IHdv cmxk\n</data></dict>");
    EXPECT_EQ(m["b"].asData(), "Hello, world");
}

// Each bad input gives an empty map and exactly one log line naming the source.
TEST_F(PlistTest, BadInputsGiveEmptyMapAndOneLine) {
    struct Bad {
        const char* text;
        const char* needle;
    };
    // The escape \x02 ends where it should only because "g" is not a hexadecimal digit; a
    // following letter from a to f would become part of it.
    const Bad cases[] = {
        {"", "empty"},
        {"   \n", "empty"},
        {"bplist00\x01\x02garbage", "binary property lists are not supported"},
        {"<plist><dict><key>a</key>", "malformed"},
        {"<notplist/>", "plist"},
        {"<plist version=\"1.0\"><array><string>x</string></array></plist>", "dictionary"},
        {"<plist version=\"1.0\"></plist>", "no object"},
        {"just words", "malformed"},
    };
    for (const Bad& bad : cases) {
        // Emptied for each case, since the count below is expected to be one per input.
        gLines.clear();
        EXPECT_TRUE(FileUtils::getValueMapFromData(bad.text, "thing.plist").empty()) << bad.text;
        // Stops the test on a wrong count, because the next checks read gLines[0].
        ASSERT_EQ(gLines.size(), 1u) << bad.text;
        EXPECT_NE(gLines[0].find("thing.plist"), std::string::npos) << gLines[0];
        EXPECT_NE(gLines[0].find(bad.needle), std::string::npos) << gLines[0];
    }
}

TEST_F(PlistTest, DeepNestingIsRefusedNotACrash) {
    std::string body;
    for (int i = 0; i < 5000; ++i) body += "<array>";
    for (int i = 0; i < 5000; ++i) body += "</array>";
    // One value nested too deeply costs the whole document: even the outer dictionary comes back
    // empty.
    EXPECT_TRUE(read("<dict><key>k</key>" + body + "</dict>").empty());
    EXPECT_EQ(gLines.size(), 1u);
}

TEST(GeometryText, PointsAndRects) {
    struct PointRow {
        const char* text;
        float x, y;
        bool reads;  // whether readPoint tells it from malformed text
    };
    // Malformed rows expect 0, 0 from pointFromString, the same answer as the valid "{0,0}". The
    // last column therefore holds what only readPoint can report.
    const PointRow points[] = {
        {"{1,2}", 1, 2, true},
        {"{ 0.505,0.507 }", 0.505f, 0.507f, true},
        {"{-3.5, 1e2}", -3.5f, 100, true},
        {"{0,0}", 0, 0, true},
        {"{1,2", 0, 0, false},
        {"1,2", 0, 0, false},
        {"{a,b}", 0, 0, false},
        {"{1}", 0, 0, false},
        {"", 0, 0, false},
        {"{1,2}x", 0, 0, false},
    };
    for (const PointRow& row : points) {
        engine::Vec2 p = engine::pointFromString(row.text);
        EXPECT_FLOAT_EQ(p.x, row.x) << row.text;
        EXPECT_FLOAT_EQ(p.y, row.y) << row.text;
        const std::optional<engine::Vec2> read = engine::readPoint(row.text);
        ASSERT_EQ(read.has_value(), row.reads) << row.text;
        if (read) {
            EXPECT_EQ(*read, p) << row.text;
        }
    }
    engine::Rect r = engine::rectFromString("{{23, 21}, {18, 18.5}}");
    EXPECT_FLOAT_EQ(r.origin.x, 23);
    EXPECT_FLOAT_EQ(r.origin.y, 21);
    EXPECT_FLOAT_EQ(r.size.width, 18);
    EXPECT_FLOAT_EQ(r.size.height, 18.5f);
    // These break the shape in turn: a size with one number, no inner braces, no comma between the
    // pairs, and no closing brace.
    for (const char* bad : {"{{1,2},{3}}", "{1,2,3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4}"}) {
        engine::Rect z = engine::rectFromString(bad);
        // The numbers in the bad texts are all positive, so a partly filled rectangle could not
        // cancel out to zero.
        EXPECT_EQ(z.origin.x + z.origin.y + z.size.width + z.size.height, 0.f) << bad;
    }
}

TEST(ValueTest, ConversionsBetweenKinds) {
    EXPECT_EQ(Value(2.75).asInt(), 2);
    // Conversion cuts towards zero; rounding down would give -3.
    EXPECT_EQ(Value(-2.75).asInt(), -2);
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    // 1e300 lies far outside the 64-bit range, where a plain C++ cast is undefined, so the
    // expected answer is 0.
    EXPECT_EQ(Value(1e300).asInt64(), 0);
    EXPECT_EQ(Value("12").asInt(), 12);
    // Text goes through its numeric value and is then cut, 2.5 to 2, rather than being refused as
    // an integer.
    EXPECT_EQ(Value("2.5").asInt(), 2);
    EXPECT_DOUBLE_EQ(Value("2.5").asDouble(), 2.5);
    EXPECT_EQ(Value(false).asString(), "false");
    EXPECT_TRUE(Value().asString().empty());
    EXPECT_TRUE(Value(3).asValueMap().empty());

    // The accessor hands out a reference into v, so the entry written through it is still there on
    // the next call.
    Value v(7);
    v.asValueMap()["k"] = Value("x");  // a number becomes a dictionary
    EXPECT_EQ(v.getType(), Value::Type::Dictionary);
    EXPECT_EQ(v.asValueMap().at("k").asString(), "x");
}
