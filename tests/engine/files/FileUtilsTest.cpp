// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// Tests how names are looked up in an ordered list of folders, and how files found that way are
// read as text, bytes or plists. Each test gets a fresh temporary tree with two search folders and
// one file outside both. The FileUtils instance and the log sink outlive a test, so the fixture
// sets them up before it and resets them after. Failed reads are judged by the lines captured here
// as well as by the empty result.
std::vector<std::string> gLines;
void captureLine(engine::log::Level, const std::string& line) { gLines.push_back(line); }

// The stream is a temporary that closes at the end of its statement, so the text can be read back
// as soon as this returns.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time in separate
        // folders.
        root_ = fs::temp_directory_path() /
                ("haulix_files_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        writeFile(root_ / "first/a.txt", "first a");
        // The same name as in the first folder but with other text, so the content read tells
        // which folder won.
        writeFile(root_ / "second/a.txt", "second a");
        writeFile(root_ / "second/b.txt", "second b");
        writeFile(root_ / "second/fonts/arial.ttf", "font");
        writeFile(root_ / "secret.txt", "outside");
        fs::create_directories(root_ / "first/dir.txt");
        // One folder is given without a trailing slash and one with it; the full paths expected
        // later have a single slash either way.
        FileUtils::getInstance().setSearchPaths({(root_ / "first").string(), (root_ / "second").string() + "/"});
        // The vector is global, so lines from an earlier test would otherwise be counted in this
        // one.
        gLines.clear();
        engine::log::setSink(captureLine);
    }
    void TearDown() override {
        engine::log::setSink(nullptr);
        FileUtils::getInstance().setSearchPaths({});
        fs::remove_all(root_);
    }
    fs::path root_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathOrderAndSubfolders) {
    FileUtils& files = FileUtils::getInstance();
    EXPECT_EQ(files.getStringFromFile("a.txt"), "first a");
    EXPECT_EQ(files.getStringFromFile("b.txt"), "second b");
    EXPECT_EQ(files.fullPathForFilename("fonts/arial.ttf"), (root_ / "second/fonts/arial.ttf").string());
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files.fullPathForFilename("dir.txt"), "");  // a folder is not a file
    EXPECT_FALSE(files.isFileExist("missing.txt"));

    // A file removed after lookup is not served from the cache.
    fs::remove(root_ / "first/a.txt");
    // The same name was read from the first folder above, so this lookup has to notice the removal
    // and move on to the second.
    EXPECT_EQ(files.getStringFromFile("a.txt"), "second a");

    files.setSearchPaths({(root_ / "second").string()});
    files.addSearchPath((root_ / "first").string());
    // Two, not four: setSearchPaths replaces the fixture's folders and addSearchPath adds to the
    // new list.
    EXPECT_EQ(files.getSearchPaths().size(), 2u);
    EXPECT_EQ(files.getStringFromFile("b.txt"), "second b");
}

TEST_F(FileUtilsTest, AbsolutePathsAndEscapes) {
    FileUtils& files = FileUtils::getInstance();
    std::string secret = (root_ / "secret.txt").string();
    // An absolute path is taken as it is, even though this file lies outside both search folders.
    EXPECT_EQ(files.fullPathForFilename(secret), secret);
    EXPECT_EQ(files.getStringFromFile(secret), "outside");
    // The first two names would reach the existing secret.txt if joined to a search folder, so an
    // empty result means refusal, not a missing file.
    for (const char* name : {"../secret.txt", "fonts/../../secret.txt", ".."}) {
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
    }
    // Names that merely contain dots are fine.
    writeFile(root_ / "first/..hidden..", "dots");
    EXPECT_EQ(files.getStringFromFile("..hidden.."), "dots");
}

// A root given relative to the working folder (`--assets build/assets`) still resolves a name
// once: the path it gives is found again by a loader that takes names, from any folder.
TEST_F(FileUtilsTest, RelativeRootsResolveOnce) {
    FileUtils& files = FileUtils::getInstance();
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, and the relative roots below have meaning
    // only while it is root_.
    fs::current_path(root_);
    files.setSearchPaths({"second"});
    files.addSearchPath("first");
    const std::string path = files.fullPathForFilename("b.txt");
    const std::string again = files.getStringFromFile(path);
    // Restored before the checks, since a failed ASSERT leaves the test early and TearDown deletes
    // root_.
    fs::current_path(before);
    EXPECT_EQ(path, (root_ / "second/b.txt").string());
    EXPECT_EQ(again, "second b");
    ASSERT_EQ(files.getSearchPaths().size(), 2u);
    EXPECT_EQ(files.getSearchPaths()[1], (root_ / "first").string());
}

TEST_F(FileUtilsTest, BytesAndMissingFiles) {
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it at once.
    writeFile(root_ / "first/bin.dat", std::string("\0\x01\xff", 3));
    std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile("bin.dat");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 255}));

    gLines.clear();
    EXPECT_TRUE(FileUtils::getInstance().getDataFromFile("nothing.dat").empty());
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_NE(gLines[0].find("nothing.dat"), std::string::npos);
}

TEST_F(FileUtilsTest, PlistFilesThroughTheSearchPath) {
    writeFile(root_ / "second/shape.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>n</key>"
                                            "<integer>3</integer></dict></plist>");
    writeFile(root_ / "second/empty.plist", "");
    writeFile(root_ / "second/broken.plist", "<plist><dict>");
    FileUtils& files = FileUtils::getInstance();
    EXPECT_EQ(files.getValueMapFromFile("shape.plist").at("n").asInt(), 3);
    for (const char* name : {"empty.plist", "broken.plist", "absent.plist"}) {
        // Cleared for each name, so the count of one below belongs to this file alone.
        gLines.clear();
        EXPECT_TRUE(files.getValueMapFromFile(name).empty()) << name;
        ASSERT_EQ(gLines.size(), 1u) << name;
        EXPECT_NE(gLines[0].find(name), std::string::npos) << gLines[0];
    }
}
