// SPDX-License-Identifier: MIT
// Damaged asset and store files: every loader must answer with its documented failure (empty
// result, false, the shape cache's std::out_of_range, a store moved aside) and never crash,
// hang or leave half-read state behind. Each case is labelled; rerun a seed to replay it.
#include "Corruptor.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Catalogue.h"
#include "game/records/BestRunFile.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shapes/ShapeCheck.h"
#include "game/terrain/TerrainMesh.h"
#include "game/terrain/TerrainShapes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#include <sanitizer/common_interface_defs.h>
#endif

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using corruption::Case;
using engine::Value;

// Loads valid seed files, damages them with the generators from Corruptor.h and hands the result
// to one loader at a time, from property lists and shapes to settings, terrain and translations.
// Loaders that open files read from a scratch folder the fixture makes per test; the others take
// the bytes directly. What a loader accepts is put to use by simulating, drawing, writing back or
// looking up, so that a bad value has a chance to show. The director and the shape, frame and
// texture caches are shared by the whole process, so fixtures and loops empty them and drain the
// autorelease pool.
const fs::path kSeeds = fs::path(HAULIX_TEST_SOURCE_DIR) / "tests/engine/corruption/seeds";
const fs::path kParticleSources = fs::path(HAULIX_TEST_SOURCE_DIR) / "assets-src/particles";

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparisons in the
// settings test rely on. A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line lets a loader open it. Earlier content is truncated, which lets a loop
// reuse one file name.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

#if defined(__SANITIZE_ADDRESS__)
#define HAULIX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in a nested #if because a preprocessor without __has_feature cannot parse
// the call, even behind a defined() check on the same line.
#define HAULIX_SANITIZED 1
#endif
#endif

// Thousands of damaged files make thousands of log lines; only test failures should show.
// Sanitizer reports still reach the real stderr.
class QuietStderr {
public:
    // Keeps a duplicate of descriptor 2 so the destructor can put it back. gtest prints its
    // failures on stdout, so they stay visible while this object lives.
    QuietStderr() : saved_(::dup(2)) {
        // Text already buffered belongs to the real stderr and must leave before descriptor 2 is
        // pointed elsewhere.
        std::fflush(stderr);
#ifdef HAULIX_SANITIZED
        // Must come before descriptor 2 is replaced in effect: from here sanitizer reports go to
        // the saved duplicate and not into /dev/null.
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::uintptr_t>(saved_)));
#endif
        // After dup2 descriptor 2 refers to /dev/null by itself, so the descriptor opened here can
        // be closed at once without undoing the redirect.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStderr() {
        // Flushed while descriptor 2 still points at /dev/null; restoring first would let the
        // leftover buffered text out on the real stderr.
        std::fflush(stderr);
        ::dup2(saved_, 2);
#ifdef HAULIX_SANITIZED
        // Reports go back to descriptor 2 before saved_ is closed, otherwise the sanitizer would
        // be left writing to a closed descriptor.
        __sanitizer_set_report_fd(reinterpret_cast<void*>(std::uintptr_t{2}));
#endif
        ::close(saved_);
    }
    // A copy would share saved_, and the second destructor would then restore from and close a
    // descriptor that the first had already closed.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    // Owned duplicate of the original stderr, open from constructor to destructor.
    int saved_;
};

// Reads every value through every accessor, as callers do with whatever a file holds.
std::size_t touchAll(const Value& value, int depth = 0) {
    // Counts this value itself, so a dictionary holding two integers gives 3. The accessors are
    // called whatever the type is, which also runs the conversions between unlike types.
    std::size_t nodes = 1;
    (void)value.asBool();
    (void)value.asInt64();
    (void)value.asUnsignedBits();
    (void)value.asFloat();
    (void)value.asString();
    // Both container accessors are called on scalars too, so they have to give something iterable
    // for a value that is neither an array nor a dictionary.
    for (const Value& child : value.asValueVector()) nodes += touchAll(child, depth + 1);
    for (const auto& [key, child] : value.asValueMap()) nodes += touchAll(child, depth + 1);
    return nodes;
}

// Joins the two kinds of damage: broken bytes, which often no longer parse, and well-formed lists
// with wrong content, which get past the parser and reach the loader's own checks. A valueCases of
// 0 leaves the second kind out.
std::vector<Case> byteAndValueCases(const std::string& seedText, std::uint64_t seed, int valueCases,
                                    const corruption::Budget& budget = {}) {
    std::vector<Case> cases = corruption::corruptionsOf(seedText, seed, budget);
    if (valueCases > 0) {
        // The text is parsed here with the reader under test, so the seed has to be a valid
        // property list for the value mutations to mean anything.
        const Value root = engine::FileUtils::getValueFromData(seedText);
        // The xor gives the second generator a different seed, so that both do not draw the same
        // sequence of random numbers.
        for (Case& c : corruption::valueMutationsOf(root, seed ^ 0x5a5a, valueCases)) cases.push_back(std::move(c));
    }
    return cases;
}

// A per-test scratch folder that holds the damaged files.
class CorruptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run in parallel processes out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("haulix_corruption_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left, since stray files
        // would change what the loaders find.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // folder does not turn a passing test into a failed one.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Valid from SetUp to TearDown; derived fixtures must call the base SetUp before they use it.
    fs::path dir;
};

// --- property lists --------------------------------------------------------------------------------

TEST_F(CorruptionTest, PlistReaderSurvivesEveryDamage) {
    const fs::path seeds[] = {kSeeds / "plist-types.plist", kSeeds / "shapes.plist", kSeeds / "sheet-format3.plist",
                              kParticleSources / "snow.plist"};
    std::size_t total = 0;
    for (std::size_t s = 0; s < std::size(seeds); ++s) {
        const std::string text = readFile(seeds[s]);
        // Checked before any damage, because a seed that is already refused would make the checks
        // on damaged versions pass without proving anything.
        ASSERT_FALSE(engine::FileUtils::getValueMapFromData(text).empty()) << seeds[s] << " is a valid seed";
        // Byte offset of the closing tag. Cuts shorter than this have lost the tag completely.
        const std::size_t end = text.rfind("</plist>");
        ASSERT_NE(end, std::string::npos);
        // Built after the seed checks and destroyed at the end of this pass, so stderr is silent
        // just while the damaged cases run.
        QuietStderr quiet;
        // Adding the index to the seed gives the four files different damage while keeping each
        // one repeatable.
        for (const Case& c : byteAndValueCases(text, 1000 + s, 200)) {
            const Value value = engine::FileUtils::getValueFromData(c.bytes, c.label);
            // Parsing without a crash is not enough; reading the tree also shows values that were
            // stored half built.
            touchAll(value);
            // The same bytes go through the second entry point, so the two readers can be compared
            // on one case.
            const engine::ValueMap map = engine::FileUtils::getValueMapFromData(c.bytes, c.label);
            // A document cut before its closing tag is incomplete, whatever it held so far.
            if (c.label.rfind("cut@", 0) == 0 && c.bytes.size() < end) {
                ASSERT_TRUE(value.isNull()) << seeds[s].filename() << " " << c.label;
                ASSERT_TRUE(map.empty()) << seeds[s].filename() << " " << c.label;
            }
            // A map can come only from a top-level dictionary. A document whose root became an
            // array or a string has to give an empty map and not part of its content.
            if (value.getType() != Value::Type::Dictionary) {
                ASSERT_TRUE(map.empty()) << seeds[s].filename() << " " << c.label;
            }
            ++total;
        }
    }
    // Goes into gtest's report as a property, so a drop in the number of cases can be noticed.
    RecordProperty("cases", std::to_string(total));
}

// Builds a dictionary with one key, "top", holding depth nested containers around the integer 7.
// The pairs 255/256 pin the limit exactly, and 200000 levels would exhaust the stack of a reader
// that recursed without a bound.
TEST_F(CorruptionTest, PlistNestingIsBoundedNotRecursedWithoutEnd) {
    struct Row {
        int depth;
        bool readable;
    };
    // Depth counts the containers inside the top-level one.
    const Row rows[] = {{1, true}, {200, true}, {255, true}, {256, false}, {5000, false}, {200000, false}};
    QuietStderr quiet;
    for (const Row& row : rows) {
        // Arrays and dictionaries are tried separately, so a limit that counted just one of them
        // would be noticed.
        for (const char* kind : {"array", "dict"}) {
            const bool dict = std::string(kind) == "dict";
            const std::string open = dict ? "<dict><key>k</key>" : "<array>";
            const std::string close = dict ? "</dict>" : "</array>";
            const std::string text = "<plist><dict><key>top</key>" + corruption::detail::repeat(open, row.depth) +
                                     "<integer>7</integer>" + corruption::detail::repeat(close, row.depth) +
                                     "</dict></plist>";
            const engine::ValueMap map = engine::FileUtils::getValueMapFromData(text);
            // Too deep a document is refused as a whole: the map is empty, not cut off at the
            // limit.
            ASSERT_EQ(!map.empty(), row.readable) << kind << " nested " << row.depth;
            if (!row.readable) continue;
            // The innermost value survives the whole descent.
            const Value* at = &map.at("top");
            // "top" is already the first nested container, so depth - 1 steps reach the innermost
            // one. With depth 1 the loop does not run and at stays on that container; the line
            // after it takes the 7 out.
            for (int d = 1; d < row.depth; ++d) at = dict ? &at->asValueMap().at("k") : &at->asValueVector().at(0);
            const Value& last = dict ? at->asValueMap().at("k") : at->asValueVector().at(0);
            EXPECT_EQ(last.asInt(), 7) << kind << " nested " << row.depth;
        }
    }
}

// Wraps each element in a minimal document and checks its 64-bit and double readings. Integers too
// long for 64 bits saturate, while a real outside the 64-bit range, an infinity or NaN reads as
// integer 0.
TEST_F(CorruptionTest, PlistHugeAndOddNumbersReadWithoutOverflow) {
    struct Row {
        const char* element;
        // Not a clamp for reals: 1e19 lies above the largest 64-bit integer, about 9.22e18, and is
        // expected to give 0. The tiny 1e-320 gives 0 by plain truncation.
        std::int64_t asInt64;
        double asDouble;  // NaN: expect NaN
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Row rows[] = {
        {"<integer>99999999999999999999999</integer>", -1, -1.0},  // all 64 bits set
        {"<integer>-99999999999999999999</integer>", std::numeric_limits<std::int64_t>::min(),
         -9.223372036854775808e18},
        {"<integer>4294967295</integer>", 4294967295LL, 4294967295.0},
        {"<integer> -42</integer>", -42, -42.0},
        {"<real>1e309</real>", 0, inf},
        {"<real>-1e309</real>", 0, -inf},
        {"<real>nan</real>", 0, nan},
        {"<real>1e19</real>", 0, 1e19},
        {"<real>-9.3e18</real>", 0, -9.3e18},
        {"<integer>1e999</integer>", 0, inf},
        {"<real>1e-320</real>", 0, 1e-320},
        {"<string>1e999</string>", 0, inf},
        {"<string>-nan</string>", 0, nan},
    };
    for (const Row& row : rows) {
        const std::string text = std::string("<plist><dict><key>n</key>") + row.element + "</dict></plist>";
        // If the document were refused, at() would throw on the empty map and gtest would report
        // the test as failed. The value is copied out because the map is a temporary.
        const Value value = engine::FileUtils::getValueMapFromData(text).at("n");
        EXPECT_EQ(value.asInt64(), row.asInt64) << row.element;
        // NaN compares unequal to itself, so an equality check could not confirm it.
        if (std::isnan(row.asDouble))
            EXPECT_TRUE(std::isnan(value.asDouble())) << row.element;
        else
            EXPECT_EQ(value.asDouble(), row.asDouble) << row.element;
        (void)value.asInt();
        (void)value.asFloat();
        // Whatever the number is, infinity and NaN included, it must also have a text form.
        EXPECT_FALSE(value.asString().empty()) << row.element;
    }
}

// --- shape files ---------------------------------------------------------------------------------------

class ShapeCorruptionTest : public CorruptionTest {
protected:
    void SetUp() override {
        // The base goes first since it creates dir. The director is then reset and its scale set
        // to 1, so settings from an earlier test cannot change the sizes of the shapes.
        CorruptionTest::SetUp();
        auto& director = engine::Director::getInstance();
        director.reset();
        director.setContentScaleFactor(1.f);
    }
    void TearDown() override {
        // The cache outlives the fixture; definitions left in it would be found by the next test.
        // The scratch folder goes last.
        PhysicsShapeCache::getInstance()->removeAllShapes();
        engine::AutoreleasePool::drain();
        CorruptionTest::TearDown();
    }
};

// Every body a damaged file still defines must build and simulate without poisoning the world.
void simulateBodies(PhysicsShapeCache& cache, const std::string& label) {
    // The RefPtr keeps the scene alive until the function returns, and the layer and nodes hang
    // below it.
    engine::RefPtr<engine::Scene> scene(engine::Scene::createWithPhysics());
    engine::Node* layer = engine::Node::create();
    scene->addChild(layer);
    // The scene is entered before bodies are attached and left again at the end, so the stepping
    // runs on an active scene.
    scene->onEnter();
    std::vector<engine::Node*> nodes;
    for (const auto& [name, def] : cache.definitionsByName) {
        engine::Node* node = engine::Node::create();
        // Nodes are set 90 units apart in a row, at x = 0, 90, 180 and so on, so that bodies do
        // not all start on the same spot.
        node->setPosition({static_cast<float>(nodes.size()) * 90.f, 100.f});
        layer->addChild(node);
        // A failed ASSERT returns from this helper alone; the caller has to look at
        // HasFatalFailure() to stop as well.
        ASSERT_TRUE(cache.setBodyOnSprite(name, node)) << label << " body " << name;
        nodes.push_back(node);
    }
    // Ten steps, a sixth of a second, let a non-finite mass or vertex spread into positions before
    // these are checked.
    for (int frame = 0; frame < 10; ++frame) scene->getPhysicsWorld()->step(1.f / 60.f);
    for (engine::Node* node : nodes) {
        const engine::Vec2 at = node->getPosition();
        // One NaN is enough to fail: isfinite rejects NaN and both infinities.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(node->getRotation()))
            << label << ": a body left the simulation at (" << at.x << ", " << at.y << ")";
    }
    scene->onExit();
}

// Beside failing only in its own ways, the cache agrees with the start-up check: what the check
// passes loads whole, and no load that returns defines a body the check would refuse.
TEST_F(ShapeCorruptionTest, ShapeCacheFailsOnlyInItsOwnWays) {
    for (const char* seed : {"shapes.plist", "shapes-truck.plist"}) {
        SCOPED_TRACE(seed);
        const std::string text = readFile(kSeeds / seed);
        PhysicsShapeCache& cache = *PhysicsShapeCache::getInstance();
        const fs::path file = dir / "damaged.plist";
        writeFile(file, text);
        // The seed has to pass the check, load and simulate first; otherwise the agreement tested
        // below would start from a broken example.
        ASSERT_EQ(shapeFileProblem(engine::FileUtils::getValueMapFromData(text)), "");
        ASSERT_TRUE(cache.addShapesWithFile(file.string(), 1.f));
        // Both seed files define two bodies.
        ASSERT_EQ(cache.definitionsByName.size(), 2u);
        simulateBodies(cache, "seed");
        // Emptied so that the first damaged case does not see the seed's definitions.
        cache.removeAllShapes();

        // The first three count how the load ended and exclude one another. checkRefused is
        // counted separately from the start-up check and overlaps with them.
        int loaded = 0, refused = 0, missingKey = 0, checkRefused = 0;
        QuietStderr quiet;
        for (const Case& c : byteAndValueCases(text, 77, 600)) {
            writeFile(file, c.bytes);
            bool whole = false, threw = false;
            // Three endings are allowed: true for a whole load, false for a refusal, and
            // std::out_of_range. Another standard exception fails the test and names its type.
            try {
                whole = cache.addShapesWithFile(file.string(), 1.f);
                (whole ? loaded : refused)++;
            } catch (const std::out_of_range&) {
                threw = true;
                ++missingKey;  // the cache's contract for a missing required key
            } catch (const std::exception& e) {
                FAIL() << c.label << ": unexpected " << typeid(e).name() << ": " << e.what();
            }
            // The start-up check gets the same bytes through its own parse, independent of what
            // the cache made of them.
            const engine::ValueMap root = engine::FileUtils::getValueMapFromData(c.bytes);
            const std::string problem = shapeFileProblem(root);
            if (problem.empty()) {
                ASSERT_TRUE(whole) << c.label << ": the start-up check passes what the cache refuses";
                // Loading whole means that no body was dropped silently: the cache must list as
                // many for this file as the document has under "bodies".
                ASSERT_EQ(cache.definitionsByFile.at(file.string()).size(), root.at("bodies").asValueMap().size())
                    << c.label;
            } else {
                ++checkRefused;
            }
            // After an exception the definitions are not held to the check, yet simulateBodies
            // below still builds whatever the cache contains.
            if (!threw) {
                for (const auto& [name, def] : cache.definitionsByName) {
                    ASSERT_EQ(shapeBodyProblem(*def), "") << c.label << ": the cache defined " << name;
                }
            }
            simulateBodies(cache, c.label);
            // Without this a fatal failure inside simulateBodies would be followed by the
            // remaining cases.
            if (HasFatalFailure()) return;
            // Each case must start with an empty cache, or definitions of an earlier file would be
            // checked and simulated under this label. The drain frees the nodes released along the
            // way.
            cache.removeAllShapes();
            engine::AutoreleasePool::drain();
        }
        RecordProperty(std::string(seed) + " loaded", loaded);
        RecordProperty(std::string(seed) + " refused", refused);
        RecordProperty(std::string(seed) + " missingKey", missingKey);
        // The damage must reach all three outcomes, and values the check refuses, or the cases
        // exercise too little.
        EXPECT_GT(loaded, 0);
        EXPECT_GT(refused, 0);
        EXPECT_GT(missingKey, 0);
        // A load that throws has also been refused by the check, or the assertion on whole would
        // have failed. Strictly greater therefore means the check refused at least one file that
        // did not throw.
        EXPECT_GT(checkRefused, missingKey);
    }
}

// --- particle files -------------------------------------------------------------------------------

class ParticleCorruptionTest : public CorruptionTest {
protected:
    void SetUp() override {
        CorruptionTest::SetUp();
        auto& d = engine::Director::getInstance();
        d.reset();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a view.
        ASSERT_TRUE(d.createHeadlessView(240, 160));
        d.setDesignResolutionSize(240, 160);
        d.setContentScaleFactor(1.f);
        // With the scratch folder as the search path, tests can name "effect.plist" or
        // "sheet.plist" without a directory.
        engine::FileUtils::getInstance().setSearchPaths({dir.string()});
        scene = engine::Scene::create();
        d.runWithScene(scene);
        // One frame is drawn up front so the scene is running before a test adds nodes to it.
        d.renderFrame();
    }
    void TearDown() override {
        // The director is reset while the view still exists; the shared textures and the folder
        // follow.
        engine::Director::getInstance().reset();
        engine::Director::getInstance().destroyView();
        engine::TextureCache::getInstance().removeAllTextures();
        CorruptionTest::TearDown();
    }
    // Set in SetUp and not released by the fixture. Tests add nodes to it and must take them off
    // again after each case.
    engine::Scene* scene = nullptr;
};

TEST_F(ParticleCorruptionTest, ParticleFilesGiveWorkingSystems) {
    const fs::path seeds[] = {kSeeds / "particle-embedded.plist", kParticleSources / "explosion1.plist",
                              kParticleSources / "snow.plist"};
    // Fewer byte-level cases than the default, as each one here also costs twelve updates and a
    // rendered frame.
    corruption::Budget budget;
    budget.flips = 100;
    budget.inserts = 60;
    budget.deletes = 60;
    std::size_t total = 0;
    for (std::size_t s = 0; s < std::size(seeds); ++s) {
        const std::string text = readFile(seeds[s]);
        QuietStderr quiet;
        for (const Case& c : byteAndValueCases(text, 300 + s, 150, budget)) {
            const fs::path file = dir / "effect.plist";
            writeFile(file, c.bytes);
            engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create("effect.plist");
            // A particle system is expected even for unreadable input, so callers need no null
            // check for a damaged file.
            ASSERT_NE(system, nullptr) << seeds[s].filename() << " " << c.label
                                       << ": a damaged file is an empty system";
            ASSERT_GE(system->getTotalParticles(), 0);
            // The same cap of 100000 that HugeParticleCountsClampInsteadOfWrapping tests with
            // exact numbers.
            ASSERT_LE(system->getTotalParticles(), 100000) << c.label;
            scene->addChild(system);
            // Twelve frames at 1/60 s, a fifth of a second, give emission, movement and expiry a
            // chance to run with damaged settings.
            for (int frame = 0; frame < 12; ++frame) {
                system->update(1.f / 60.f);
                // The live count must stay within the total after each update, not just at the
                // end.
                ASSERT_LE(system->getParticleCount(), system->getTotalParticles()) << c.label;
                ASSERT_GE(system->getParticleCount(), 0) << c.label;
            }
            engine::Director::getInstance().renderFrame();
            // The system leaves the scene and the pool is drained before the next case, so systems
            // do not add up over the run or get drawn again.
            system->removeFromParentAndCleanup(true);
            engine::AutoreleasePool::drain();
            ++total;
        }
    }
    RecordProperty("cases", std::to_string(total));
}

namespace {
// Global because the log sink is the free function keepWarning, which has no state of its own.
// Clear it before installing the sink.
std::vector<std::string> g_warnings;
void keepWarning(engine::log::Level level, const std::string& line) {
    if (level == engine::log::Level::Warning) g_warnings.push_back(line);
}
}  // namespace

// A particle count past what an int holds clamps like any other large count; it never wraps.
TEST_F(ParticleCorruptionTest, HugeParticleCountsClampInsteadOfWrapping) {
    const std::string text = readFile(kSeeds / "particle-embedded.plist");
    const std::string key = "<key>maxParticles</key><real>40</real>";
    // The replacement below depends on this exact text; if it were absent, find would give npos
    // and replace would throw.
    ASSERT_NE(text.find(key), std::string::npos);
    struct Case {
        const char* written;
        int total;
        const char* warned;  // "" for no warning
    };
    // 4294967336 is 2^32 + 40, so keeping the low 32 bits would give 40, the seed's own count, and
    // look correct. Likewise 2147483648 would wrap to a negative count and -2147483649 to a large
    // positive one, where 0 is expected.
    for (const Case c :
         {Case{"<integer>150000</integer>", 100000, "150000"},
          Case{"<integer>2147483647</integer>", 100000, "2147483647"},
          Case{"<integer>2147483648</integer>", 100000, "2147483648"}, Case{"<real>1e10</real>", 100000, "10000000000"},
          Case{"<integer>-2147483649</integer>", 0, ""}, Case{"<integer>4294967336</integer>", 100000, "4294967336"}}) {
        std::string bytes = text;
        bytes.replace(bytes.find(key), key.size(), std::string("<key>maxParticles</key>") + c.written);
        writeFile(dir / "effect.plist", bytes);
        g_warnings.clear();
        // The sink is installed around create() alone and removed before the first assertion,
        // since a failing ASSERT would leave the test with keepWarning still in place.
        engine::log::setSink(keepWarning);
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create("effect.plist");
        engine::log::setSink(nullptr);
        ASSERT_NE(system, nullptr) << c.written;
        EXPECT_EQ(system->getTotalParticles(), c.total) << c.written;
        if (*c.warned) {
            ASSERT_EQ(g_warnings.size(), 1u) << c.written;
            // The space in front and the word behind make the whole number match, so 150000 is not
            // found inside a longer one such as 1150000.
            EXPECT_NE(g_warnings[0].find(std::string(" ") + c.warned + " particles"), std::string::npos)
                << g_warnings[0];
        } else {
            EXPECT_TRUE(g_warnings.empty()) << c.written;
        }
        // The system was not added to the scene, so draining the pool here keeps unused ones from
        // piling up.
        engine::AutoreleasePool::drain();
    }
}

// --- sprite sheets ------------------------------------------------------------------------------

TEST_F(ParticleCorruptionTest, SpriteSheetsLoadWholeFramesOrNothing) {
    // The image stays intact for all cases; just the sheet description is damaged.
    fs::copy_file(kSeeds / "sheet.png", dir / "sheet.png");
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    std::size_t total = 0, accepted = 0;
    for (const char* seedName : {"sheet-format2.plist", "sheet-format3.plist"}) {
        const std::string text = readFile(kSeeds / seedName);
        frames.removeSpriteFrames();
        writeFile(dir / "sheet.plist", text);
        ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist")) << seedName;
        // The two seed formats do not have to share frame names, so banner.png stands in when
        // puff_02.png is not there.
        ASSERT_NE(frames.getSpriteFrameByName("puff_02.png") ? frames.getSpriteFrameByName("puff_02.png")
                                                             : frames.getSpriteFrameByName("banner.png"),
                  nullptr);
        QuietStderr quiet;
        for (const Case& c : byteAndValueCases(text, std::hash<std::string>{}(seedName), 300)) {
            // Frames are removed before each load, so a frame found afterwards must come from this
            // case.
            frames.removeSpriteFrames();
            writeFile(dir / "sheet.plist", c.bytes);
            const bool ok = frames.addSpriteFramesWithFile("sheet.plist");
            accepted += ok;
            for (const char* name : {"puff_01.png", "puff_02.png", "flag.png", "banner.png", "leaf.png"}) {
                engine::SpriteFrame* frame = frames.getSpriteFrameByName(name);
                // Damage may rename or drop a frame, so a missing one is no failure.
                if (!frame) continue;
                // Loading is all or nothing: once the call returns false, not one frame of the
                // sheet may be in the cache.
                ASSERT_TRUE(ok) << c.label << ": a refused sheet added frame " << name;
                ASSERT_NE(frame->getTexture(), nullptr) << c.label;
                engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
                ASSERT_NE(sprite, nullptr) << c.label << " " << name;
                sprite->setPosition({60.f, 60.f});
                scene->addChild(sprite);
            }
            // Drawing uses the frame's rectangle and texture, so odd sizes and offsets get as far
            // as the renderer.
            engine::Director::getInstance().renderFrame();
            scene->removeAllChildrenWithCleanup(true);
            engine::AutoreleasePool::drain();
            ++total;
        }
    }
    frames.removeSpriteFrames();
    RecordProperty("cases", std::to_string(total));
    // If every sheet were refused, the checks on frames would not have run at all.
    EXPECT_GT(accepted, 0u);
}

// --- the settings store --------------------------------------------------------------------------

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    // Looks at names directly in dir, without subfolders; the order of the result is unspecified,
    // so callers use its size or its single element.
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

// Every entry kept from a damaged store is one of its lines read as written: nothing is guessed.
TEST_F(CorruptionTest, DamagedStoreIsKeptAsideAndOnlyCleanEntriesKept) {
    const std::string text = readFile(kSeeds / "settings.txt");
    const fs::path file = dir / engine::UserDefault::kFileName;
    writeFile(file, text);
    {
        // This store lives in its own block, so it is gone before the loop starts to delete and
        // rewrite the folder.
        engine::UserDefault seed(dir.string());
        // The value does not fit in 32 bits and the key contains a space, so the seed covers both
        // the wide read and the escaped name.
        ASSERT_EQ(seed.getInteger64ForKey("big key", 0), -5000000000LL);
        ASSERT_TRUE(seed.getBoolForKey("isSoundEnable", false));
    }
    // The seed's keys and how each is written, so a kept value can be traced to a whole line.
    struct Key {
        const char* name;
        // The name as it stands in the file, where the space of "big key" is written as %20.
        const char* written;
        // Selects the getter and the word that starts the line, "bool" or "int".
        bool isBool;
    };
    const Key keys[] = {{"isLockLevel2", "isLockLevel2", true},
                        {"isSoundEnable", "isSoundEnable", true},
                        {"sessionTime", "sessionTime", false},
                        {"big key", "big%20key", false}};
    corruption::Budget budget;
    budget.swaps = 0;  // no tags in this format
    std::size_t total = 0, kept = 0, recovered = 0;
    QuietStderr quiet;
    for (const Case& c : corruption::corruptionsOf(text, 4242, budget)) {
        // A new folder for each case, because files moved aside by an earlier case would be
        // counted for this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(file, c.bytes);
        // Reading the damaged file, and moving it aside if need be, happens in this constructor.
        engine::UserDefault store(dir.string());
        const auto aside = filesStartingWith(dir, std::string(engine::UserDefault::kFileName) + ".corrupt-");
        // No file moved aside is how the test recognises that the store accepted the input.
        if (aside.empty()) {
            // Accepted: the file is untouched and its values read back after a rewrite.
            ASSERT_EQ(readFile(file), c.bytes) << c.label;
            ++kept;
        } else {
            ASSERT_EQ(aside.size(), 1u) << c.label;
            ASSERT_EQ(readFile(aside[0]), c.bytes) << c.label << ": the damaged file is kept byte for byte";
            bool any = false;
            for (const Key& k : keys) {
                if (!store.hasKey(k.name)) continue;
                any = true;
                // Rebuilds the line the value must have come from, for example "int big%20key
                // -5000000000".
                const std::string value = k.isBool ? (store.getBoolForKey(k.name, false) ? "true" : "false")
                                                   : std::to_string(store.getInteger64ForKey(k.name, 0));
                const std::string line = std::string(k.isBool ? "bool " : "int ") + k.written + " " + value + "\n";
                // The newline put in front lets the first line match too, and with one at both
                // ends only whole lines count: a kept value 12 is not excused by a line that says
                // 123.
                ASSERT_NE(("\n" + c.bytes).find("\n" + line), std::string::npos)
                    << c.label << ": " << k.name << " = " << value << " is no whole line of the damaged file";
            }
            if (any) {
                ASSERT_TRUE(fs::exists(file)) << c.label << ": kept entries go to a fresh file at once";
            }
            // Keys the damage renamed are kept too, but only as lines the damaged file holds.
            if (fs::exists(file)) {
                std::istringstream fresh(readFile(file));
                for (std::string line; std::getline(fresh, line);) {
                    // Skips the lines that are not entries, which the store writes around them.
                    if (line.rfind("bool ", 0) != 0 && line.rfind("int ", 0) != 0) continue;
                    ASSERT_NE(("\n" + c.bytes).find("\n" + line + "\n"), std::string::npos)
                        << c.label << ": '" << line << "' is no whole line of the damaged file";
                }
                // Counts damaged stores that gave back enough for a fresh file to be written.
                ++recovered;
            }
        }
        // Every cut that loses more than the final newline loses the end line or its count.
        if (c.label.rfind("cut@", 0) == 0 && c.bytes.size() + 1 < text.size()) {
            ASSERT_EQ(aside.size(), 1u) << c.label << " was accepted";
        }
        // Whatever happened, the store keeps working and writes a file it reads back.
        store.setIntegerForKey("sessionTime", 99);
        // A second store reads the folder while the first still exists, so the new value must
        // already be in the file.
        engine::UserDefault again(dir.string());
        ASSERT_EQ(again.getIntegerForKey("sessionTime", 0), 99) << c.label;
        // The count must not have grown: one more would mean the store's own output was treated as
        // damaged.
        ASSERT_EQ(filesStartingWith(dir, std::string(engine::UserDefault::kFileName) + ".corrupt-").size(),
                  aside.size())
            << c.label << ": the rewritten file must read back cleanly";
        ++total;
    }
    EXPECT_GT(recovered, 0u) << "no damaged store gave back anything";
    RecordProperty("cases", std::to_string(total));
    RecordProperty("accepted", std::to_string(kept));
    RecordProperty("recovered", std::to_string(recovered));
}

}  // namespace

// --- best runs -------------------------------------------------------------------------------------

TEST_F(CorruptionTest, DamagedBestRunIsRefusedOrReadsBackAsItSays) {
    const std::string text = readFile(kSeeds / "bestRun3.txt");
    std::string error;
    ASSERT_TRUE(BestRunFile::parse(text, "3", error)) << error;
    corruption::Budget budget;
    budget.swaps = 0;  // no tags in this format
    std::size_t accepted = 0, total = 0;
    for (const Case& c : corruption::corruptionsOf(text, 77, budget)) {
        ++total;
        // Cleared so that a reason left by an earlier case cannot pass for this one's.
        error.clear();
        const auto run = BestRunFile::parse(c.bytes, "3", error);
        // Stricter than for the settings: here losing even the last byte has to be noticed.
        if (c.label.rfind("cut@", 0) == 0) {
            ASSERT_FALSE(run) << c.label << " was accepted";
        }
        if (!run) {
            ASSERT_FALSE(error.empty()) << c.label << ": refused without a reason";
            continue;
        }
        // Accepted: it says what it holds, so writing it again gives a file read the same way.
        ++accepted;
        // Formats the accepted run and parses it again, which shows that the result is complete
        // and can be written, not just that the parser returned something.
        const auto again = BestRunFile::parse(BestRunFile::format(*run), "3", error);
        ASSERT_TRUE(again) << c.label << ": " << error;
        // Compared exactly, so format must not round the time.
        ASSERT_EQ(again->seconds, run->seconds) << c.label;
        ASSERT_EQ(again->loads, run->loads) << c.label;
        ASSERT_EQ(again->track.entries().size(), run->track.entries().size()) << c.label;
        // Looks the pedals up by frame, as well as comparing the number of entries, so the new
        // track has to answer the same at each recorded change.
        for (const auto& e : run->track.entries())
            ASSERT_EQ(again->track.pedalsAt(e.frame), e.pedals) << c.label << " frame " << e.frame;
    }
    EXPECT_LT(accepted, total / 2) << "most damage must be seen";
}

TEST_F(CorruptionTest, DamagedTerrainProfileIsRefusedWithAReasonOrMakesWholeGround) {
    const std::string text = readFile(kSeeds / "terrain-profile.json");
    ASSERT_TRUE(terrain::readProfileText(text, "seed").profile);
    corruption::Budget budget;
    budget.swaps = 0;  // no tags in JSON
    budget.nests = 0;
    std::size_t made = 0, total = 0;
    for (const Case& c : corruption::corruptionsOf(text, 91, budget)) {
        ++total;
        // There are two places to refuse: the text may not read as a profile, or a readable
        // profile may not give a valid piece. Both must give a reason.
        terrain::ProfileRead read = terrain::readProfileText(c.bytes, c.label);
        if (!read.profile) {
            ASSERT_FALSE(read.error.empty()) << c.label << ": refused without a reason";
            continue;
        }
        // The profile is moved into the piece, so read.profile must not be used after this line.
        terrain::PieceMake piece = terrain::Piece::make(std::move(*read.profile));
        if (!piece.piece) {
            ASSERT_FALSE(piece.error.empty()) << c.label << ": refused without a reason";
            continue;
        }
        // Accepted: a whole piece, every slice and triangle of it finite and wound one way.
        ++made;
        // An accepted piece must also be exportable as a shape file.
        ASSERT_TRUE(terrain::shapeFileText({&*piece.piece}).text) << c.label;
        for (const auto& slice : piece.piece->slices())
            for (const auto& p : slice) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.label;
        const terrain::Mesh mesh = terrain::groundMesh(*piece.piece);
        // The vertices form a plain triangle list, three per triangle with no index.
        for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
            const auto& a = mesh.vertices[i];
            const auto& b = mesh.vertices[i + 1];
            const auto& d = mesh.vertices[i + 2];
            // Twice the signed area: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1. Triangles wound
            // the other way come out negative and flat ones zero, and both fail.
            ASSERT_GT((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y), 0) << c.label;
        }
    }
    EXPECT_LT(made, total) << "some damage must be seen";
}

// --- translation catalogues ------------------------------------------------------------------------

TEST_F(CorruptionTest, DamagedCatalogueIsRefusedWithAReasonOrFindsWhatItRead) {
    // Uses the project's German catalogue itself as the seed, so it is checked to parse first and
    // its edits change the cases.
    const std::string text = readFile(fs::path(HAULIX_TEST_SOURCE_DIR) / "assets-src/locale/de.po");
    ASSERT_TRUE(engine::text::Catalogue::parse(text));
    corruption::Budget budget;
    budget.swaps = 0;  // no tags in this format
    budget.nests = 0;
    std::size_t accepted = 0, total = 0;
    for (const Case& c : corruption::corruptionsOf(text, 53, budget)) {
        ++total;
        std::string error;
        const auto catalogue = engine::text::Catalogue::parse(c.bytes, &error);
        if (!catalogue) {
            ASSERT_FALSE(error.empty()) << c.label << ": refused without a reason";
            continue;
        }
        ++accepted;
        for (const auto& entry : catalogue->entries()) {
            const std::string* found = catalogue->find(entry.id, entry.context);
            // Fuzzy and untranslated entries stay in the list but must not be found, so a lookup
            // cannot return an unconfirmed or empty text.
            if (entry.fuzzy || entry.text.empty()) {
                ASSERT_EQ(found, nullptr) << c.label << ": " << entry.id;
            } else {
                ASSERT_NE(found, nullptr) << c.label << ": " << entry.id;
                // Since this holds for each usable entry, two with the same id and context but
                // different texts would fail: find can return just one of them.
                ASSERT_EQ(*found, entry.text) << c.label;
            }
        }
    }
    EXPECT_LT(accepted, total) << "some damage must be seen";
}
