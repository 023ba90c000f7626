// SPDX-License-Identifier: MIT
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/RecordingRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Steps particle systems by hand in sixtieths of a second and compares particle counts, motion,
// looks, drawn vertices and loaded settings with values worked out in advance. Tests start from
// stillParticle(), change a few fields, build the system with make() and advance it with step().
// Drawing goes to a RecordingRenderer or, in one test, through the director to a screenshot. File
// tests write plists and images into a TempDir, and the last suite loads the game's own assets.
// Systems are held in RefPtr, and the fixtures drain the autorelease pool after each test.
constexpr float kDt = 1.f / 60.f;

std::vector<std::string> gLogLines;
void captureLog(log::Level, const std::string& line) { gLogLines.push_back(line); }

// Average of a particle's drawn corners (6 vertices per particle, corners repeated).
Vec2 centreOf(const std::vector<TexturedVertex>& v, std::size_t particle) {
    // Averaging six vertices gives the true centre only because the two repeated corners lie
    // opposite each other, so they don't pull the mean to one side.
    Vec2 sum;
    for (std::size_t k = 0; k < 6; ++k) sum += v[particle * 6 + k].position;
    return sum / 6.f;
}

// A single still particle that lives long enough to watch: born on the first step.
ParticleConfig stillParticle() {
    // One particle over a life of 100 seconds makes a default rate of 0.01 per second. Tests that
    // need the birth on the first step therefore raise the rate with setEmissionRate().
    ParticleConfig c;
    c.maxParticles = 1;
    c.life = 100.f;
    c.duration = -1.f;
    c.startSize = c.finishSize = 2.f;
    c.startColor = c.finishColor = {1.f, 1.f, 1.f, 1.f};
    return c;
}

// Holds the created system for the test's lifetime (factories hand out auto-released objects).
RefPtr<ParticleSystem> make(const ParticleConfig& c) {
    RefPtr<ParticleSystem> s(ParticleSystem::createWithConfig(c));
    // A fixed seed makes random variation the same in each run. Tests about seeding call
    // createWithConfig directly instead.
    s->setSeed(7);
    return s;
}

void step(ParticleSystem& s, int frames) {
    for (int i = 0; i < frames; ++i) s.update(kDt);
}

// --- files for the loading tests --------------------------------------------------------------

class TempDir {
public:
    // Needs a running test, since the directory is named after it; two different tests therefore
    // don't share files.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("haulix-particles-" + std::string(info->test_suite_name()) + "-" + info->name());
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The temporary stream closes at the end of the statement, so the file is complete when a loader
// opens it next.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Entries are raw XML: alternating key and value elements for the top-level dictionary.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           entries + "</dict></plist>\n";
}

// An encoded PNG of the given size (SDL_image writes it to a file beside the test's plists).
std::string pngBytes(const TempDir& dir, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
    const std::string path = dir.file("scratch.png");
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The scratch image is removed, so the only images a loader can find beside the plist are
    // those the test wrote on purpose.
    std::filesystem::remove(path);
    return bytes;
}

std::string gzip(const std::string& bytes) {
    z_stream z{};
    // A window of 15 bits is zlib's largest, and adding 16 asks for a gzip header and trailer in
    // place of the zlib ones.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // without growing the buffer.
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    // The cast only satisfies zlib's pointer type; deflate reads the input and doesn't write to
    // it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Cuts the worst-case buffer to the bytes really written, which must be read from z before
    // deflateEnd releases the stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t k = 0; k < 3; ++k)
            chunk = (chunk << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        // A group of n bytes yields n + 1 characters and is filled up to four with "=". Two bytes
        // such as "hi" give "aGk" and one "="; a single byte gives two characters and "==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(chunk >> (18 - 6 * k)) & 63] : '=';
        // True after the 19th group of each run of 57 bytes, which makes lines of 76 characters.
        if (i % 57 == 54) out += '\n';  // editors wrap the data; the reader must skip whitespace
    }
    return out;
}

// Factories hand out auto-released objects; the pool is drained as a frame would end.
class ParticleTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::drain(); }
};

}  // namespace

// --- emission ---------------------------------------------------------------------------------

TEST_F(ParticleTest, Emission_CountFollowsMaxParticlesOverLifespan) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 100;
    c.life = 2.f;  // 50 particles per second
    // One particle is due every 0.02 s. Two frames last 0.033 s and give 1; six last 0.1 s and
    // give 5. The longest row covers 1.5 s, less than the two-second life, so no death disturbs
    // the counts.
    const struct {
        int frames;
        int expected;
    } cases[] = {{1, 0}, {2, 1}, {6, 5}, {30, 25}, {60, 50}, {90, 75}};
    for (const auto& k : cases) {
        // A new system for each row, so its emission clock starts at zero.
        auto s = make(c);
        EXPECT_FLOAT_EQ(s->getEmissionRate(), 50.f);
        step(*s, k.frames);
        EXPECT_EQ(s->getParticleCount(), k.expected) << "after " << k.frames << " frames";
    }
}

TEST_F(ParticleTest, Emission_FullPoolNeverOverflowsAndRefillsAsParticlesDie) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 10;
    c.life = 0.5f;
    auto s = make(c);
    // 600 per second is ten per frame, enough to fill the pool on the first step.
    s->setEmissionRate(600.f);  // far more than the pool holds
    int most = 0;
    // 200 frames are over three seconds, so the half-second lives end and are replaced several
    // times.
    for (int i = 0; i < 200; ++i) {
        s->update(kDt);
        most = std::max(most, s->getParticleCount());
        ASSERT_LE(s->getParticleCount(), 10);
    }
    EXPECT_EQ(most, 10);
    EXPECT_GE(s->getParticleCount(), 9) << "dead particles are replaced while the system is active";
}

TEST_F(ParticleTest, Emission_ZeroLifespanEmitsNothingAndDoesNotBreak) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 10;
    c.life = 0.f;
    auto s = make(c);
    // The rate is the pool size divided by the life, so a life of zero needs its own answer: 0,
    // not infinity.
    EXPECT_EQ(s->getEmissionRate(), 0.f);
    step(*s, 10);
    EXPECT_EQ(s->getParticleCount(), 0);
}

TEST_F(ParticleTest, Duration_EmissionStopsAndLivingParticlesFinish) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 100;
    c.life = 2.f;
    c.duration = 0.26f;  // ends during frame 16
    auto s = make(c);
    step(*s, 16);
    EXPECT_FALSE(s->isActive());
    const int emitted = s->getParticleCount();
    // Sixteen frames last 0.267 s, and at one particle per 0.02 s that makes 13 whole particles.
    EXPECT_EQ(emitted, 13);
    step(*s, 24);
    EXPECT_EQ(s->getParticleCount(), emitted) << "no emission after the duration, nobody dead yet";
    // Now 150 frames, or 2.5 s, have passed. The last birth came before 0.27 s, so the last death
    // falls before 2.27 s.
    step(*s, 110);
    EXPECT_EQ(s->getParticleCount(), 0) << "every particle lived out its two seconds";
    EXPECT_FALSE(s->isActive());
}

TEST_F(ParticleTest, Duration_EndlessSystemKeepsEmitting) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 100;
    c.life = 2.f;
    c.duration = ParticleSystem::DURATION_INFINITY;
    auto s = make(c);
    // Ten seconds are five full lives, so a system that stopped replacing its dead would be empty
    // by now.
    step(*s, 600);
    EXPECT_TRUE(s->isActive());
    EXPECT_GT(s->getParticleCount(), 90) << "dead particles are still being replaced after ten seconds";
}

TEST_F(ParticleTest, Duration_ResetRestartsEmissionAndEndsLivingParticles) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 100;
    c.life = 2.f;
    c.duration = 0.1f;
    auto s = make(c);
    // Half a second is well past the duration but short of the two-second life, so the system is
    // inactive while particles are still alive. The reset has to deal with both.
    step(*s, 30);
    ASSERT_FALSE(s->isActive());
    ASSERT_GT(s->getParticleCount(), 0);

    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0);
    step(*s, 6);
    EXPECT_EQ(s->getParticleCount(), 5) << "the emission clock starts again from zero";
    // Sixteen frames since the restart, 0.267 s, exceed the duration of 0.1 s again.
    step(*s, 10);
    EXPECT_FALSE(s->isActive()) << "and the duration counts again from the restart";
}

TEST_F(ParticleTest, Duration_ShorterDurationWithoutRestartStopsAtTheNextStep) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 100;
    c.life = 2.f;
    auto s = make(c);
    step(*s, 60);
    // One second has already passed, so the new duration is over the moment it is set; the system
    // notices at its next step.
    s->setDuration(0.01f);
    EXPECT_FLOAT_EQ(s->getDuration(), 0.01f);
    const int before = s->getParticleCount();
    s->update(kDt);
    EXPECT_FALSE(s->isActive());
    // A frame is worth 0.83 of a particle at this rate, so even with a fraction carried over, the
    // last step can add at most one.
    EXPECT_LE(s->getParticleCount(), before + 1);
}

// --- motion -----------------------------------------------------------------------------------

TEST_F(ParticleTest, Motion_GravityModeMatchesClosedForm) {
    ParticleConfig c = stillParticle();
    c.speed = 30.f;
    c.angle = 30.f;
    c.gravity = {5.f, -20.f};
    auto s = make(c);
    // Over 16 particles are due per frame, so the single slot fills on the first step, and the
    // particle is moved in that same step. That is why n counts all 90 steps.
    s->setEmissionRate(1000.f);
    const int n = 90;
    step(*s, n);
    ASSERT_EQ(s->getParticleCount(), 1);
    // Velocity steps first, then position: p_n = n·dt·v0 + g·dt²·n(n+1)/2.
    const float a = 30.f * 3.14159265f / 180.f;
    const Vec2 v0(30.f * std::cos(a), 30.f * std::sin(a));
    // The gravity factor is 90 · 91 / 2 / 3600 = 1.1375, slightly more than the 1.125 of
    // continuous motion. For y this gives 15 · 1.5 - 20 · 1.1375 = -0.25.
    const Vec2 expected = v0 * (n * kDt) + c.gravity * (kDt * kDt * n * (n + 1) / 2.f);
    EXPECT_NEAR(s->getParticle(0).position.x, expected.x, 1e-3f);
    EXPECT_NEAR(s->getParticle(0).position.y, expected.y, 1e-3f);
    EXPECT_NEAR(s->getParticle(0).velocity.x, v0.x + c.gravity.x * n * kDt, 1e-3f);
    EXPECT_NEAR(s->getParticle(0).velocity.y, v0.y + c.gravity.y * n * kDt, 1e-3f);
}

TEST_F(ParticleTest, Motion_SetGravityAppliesToLivingParticles) {
    ParticleConfig c = stillParticle();
    auto s = make(c);
    s->setEmissionRate(1000.f);
    // The particle has to be alive before gravity changes, or the test would only show that new
    // particles pick it up.
    s->update(kDt);
    s->setGravity({-1698.f, 0.f});
    EXPECT_EQ(s->getGravity(), Vec2(-1698.f, 0.f));
    step(*s, 10);
    // Ten steps add up to -1698 · 55 / 3600, about -26, so the limit leaves ample room.
    EXPECT_LT(s->getParticle(0).position.x, -10.f);
    EXPECT_FLOAT_EQ(s->getParticle(0).position.y, 0.f);
}

TEST_F(ParticleTest, Motion_RadialAndTangentialAccelerationDirections) {
    // Emitted along +x: radial acceleration acts along the line from the emitter, tangential at
    // right angles to it, counter-clockwise for positive values.
    // dx compares with where it would be without acceleration; tangential turns also shorten x.
    const struct {
        float radial, tangential;
        // Expected signs of the displacement, not amounts: 0 means no noticeable change.
        int dx, dy;
    } cases[] = {
        {200.f, 0.f, +1, 0},    // pushed away from the emitter
        {-200.f, 0.f, -1, 0},   // pulled back towards it
        {0.f, 200.f, -1, +1},   // turns left (up)
        {0.f, -200.f, -1, -1},  // turns right (down)
    };
    for (const auto& k : cases) {
        ParticleConfig c = stillParticle();
        c.speed = 50.f;
        c.radialAcceleration = k.radial;
        c.tangentialAcceleration = k.tangential;
        auto s = make(c);
        s->setEmissionRate(1000.f);
        step(*s, 30);
        const Vec2 p = s->getParticle(0).position;
        const float freeX = 50.f * 30 * kDt;
        // Changes of up to one unit count as none, so rounding can't be mistaken for a direction.
        const auto sign = [](float v) { return v > 1.f ? 1 : v < -1.f ? -1 : 0; };
        EXPECT_EQ(sign(p.x - freeX), k.dx) << k.radial << " " << k.tangential;
        EXPECT_EQ(sign(p.y), k.dy) << k.radial << " " << k.tangential;
    }
}

TEST_F(ParticleTest, Motion_RadiusModeCirclesAndShrinks) {
    const struct {
        // The second row passes a marker instead of a real radius; it asks for the starting radius
        // to be kept.
        float minRadius;
        float radiusAfterOneSecond;
    } cases[] = {
        {40.f, 70.f},                                               // 100 -> 40 over 2 s
        {ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS, 100.f},  // constant
    };
    for (const auto& k : cases) {
        ParticleConfig c = stillParticle();
        c.emitterMode = ParticleConfig::EmitterMode::Radius;
        c.life = 2.f;
        c.maxRadius = 100.f;
        c.minRadius = k.minRadius;
        c.rotatePerSecond = 90.f;
        auto s = make(c);
        // Birth on the first step makes 60 steps exactly one second of the particle's life, half
        // of the two seconds.
        s->setEmissionRate(1000.f);
        step(*s, 60);
        // Angle 0 + 90°/s · 1 s = 90°; position = (−cos a·r, −sin a·r).
        const Vec2 p = s->getParticle(0).position;
        EXPECT_NEAR(p.x, 0.f, 1e-2f);
        EXPECT_NEAR(p.y, -k.radiusAfterOneSecond, 1e-2f);
    }
}

TEST_F(ParticleTest, Look_ColourSizeAndSpinChangeLinearlyOverLife) {
    const struct {
        // A marker value in the second row keeps the starting size, so it stays 10 instead of
        // growing.
        float finishSize;
        float sizeAtHalfLife;
    } cases[] = {
        {30.f, 20.f},
        {ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, 10.f},
    };
    for (const auto& k : cases) {
        ParticleConfig c = stillParticle();
        c.life = 1.f;
        c.startColor = {1.f, 0.f, 0.f, 1.f};
        c.finishColor = {0.f, 0.f, 1.f, 0.f};
        c.startSize = 10.f;
        c.finishSize = k.finishSize;
        c.rotationStart = 0.f;
        c.rotationEnd = 90.f;
        auto s = make(c);
        s->setEmissionRate(1000.f);
        // Thirty steps are half of the one-second life, so the quantities should be halfway: size
        // (10 + 30) / 2 = 20 and rotation 45°.
        step(*s, 30);
        const auto& p = s->getParticle(0);
        EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
        EXPECT_NEAR(p.size, k.sizeAtHalfLife, 1e-3f);
        EXPECT_NEAR(p.rotation, 45.f, 1e-3f);
    }
}

TEST_F(ParticleTest, Look_ColoursAreClampedAfterVariance) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 200;
    c.life = 10.f;
    c.startColor = {0.9f, 0.1f, 0.5f, 0.9f};
    // Red can reach 0.9 + 0.5 = 1.4 and green 0.1 - 0.5 = -0.4, so clamping is needed at both
    // ends.
    c.startColorVariance = {0.5f, 0.5f, 0.f, 0.5f};
    c.finishColor = c.startColor;
    auto s = make(c);
    // 12000 per second is 200 per frame, so one step fills the pool.
    s->setEmissionRate(200.f * 60.f);
    s->update(kDt);
    ASSERT_EQ(s->getParticleCount(), 200);
    float highest = 0.f, lowest = 1.f;
    for (int i = 0; i < s->getParticleCount(); ++i) {
        const Color4F& col = s->getParticle(i).color;
        for (float v : {col.r, col.a}) {
            EXPECT_LE(v, 1.f + 1e-4f);
            highest = std::max(highest, v);
        }
        EXPECT_GE(col.g, -1e-4f);
        lowest = std::min(lowest, col.g);
    }
    // After one step of a ten-second life, a start clamped to 1 has moved only 1/600 of the way
    // towards 0.9, to about 0.9998. That still passes the limit, as 0.00017 does for green.
    EXPECT_GT(highest, 0.999f) << "some starts were clamped down to 1";
    EXPECT_LT(lowest, 0.001f) << "some starts were clamped up to 0";
}

TEST_F(ParticleTest, Random_SeedMakesRunsRepeatableAndSystemsDiffer) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 20;
    c.life = 1.f;
    c.speed = 40.f;
    c.speedVariance = 20.f;
    c.angleVariance = 180.f;
    // Half a second at 20 per second gives about ten particles. Comparing the vectors checks their
    // number and order as well as their positions.
    const auto run = [&](ParticleSystem& s) {
        step(s, 30);
        std::vector<float> xs;
        for (int i = 0; i < s.getParticleCount(); ++i) xs.push_back(s.getParticle(i).position.x);
        return xs;
    };
    auto a = make(c), b = make(c);
    // Both come from make() and so share its seed.
    EXPECT_EQ(run(*a), run(*b));
    // Created without make(), so each system keeps the seed it was given at creation.
    RefPtr<ParticleSystem> first(ParticleSystem::createWithConfig(c));
    RefPtr<ParticleSystem> second(ParticleSystem::createWithConfig(c));
    EXPECT_NE(first->getSeed(), second->getSeed()) << "side-by-side systems must not draw the same particles";
    EXPECT_NE(run(*first), run(*second));
}

// --- position types and drawing ------------------------------------------------------------

TEST_F(ParticleTest, PositionType_MovingEmitterAndParent) {
    // One still particle born with the emitter at (10, 0) in a parent at (100, 0), emitter scale 2.
    // Then the emitter moves to (50, 0) with scale 3 and the parent to (200, 0).
    const struct {
        ParticleSystem::PositionType type;
        Vec2 centre;
        // The drawn side is the particle size of 2 times an emitter scale: 2 at birth gives 4, and
        // the later scale of 3 gives 6.
        float side;
    } cases[] = {
        {ParticleSystem::PositionType::Free, {110.f, 0.f}, 4.f},      // stays where it was born
        {ParticleSystem::PositionType::Relative, {210.f, 0.f}, 4.f},  // follows the parent only
        {ParticleSystem::PositionType::Grouped, {250.f, 0.f}, 6.f},   // follows the emitter
    };
    for (const auto& k : cases) {
        RefPtr<Node> root(Node::create());
        Node* parent = Node::create();
        root->addChild(parent);
        parent->setPosition(100.f, 0.f);
        auto s = make(stillParticle());
        parent->addChild(s.get());
        s->setPositionType(k.type);
        s->setEmissionRate(1000.f);
        s->setPosition(10.f, 0.f);
        s->setScale(2.f);
        // Birth must happen here, before anything moves; otherwise the three types would start
        // from the final positions and look alike.
        s->update(kDt);

        s->setPosition(50.f, 0.f);
        s->setScale(3.f);
        parent->setPosition(200.f, 0.f);
        // The particle has no speed, so this step may not shift it; a difference in the drawing
        // comes from the position type alone.
        s->update(kDt);

        RecordingRenderer renderer;
        // Visiting from the root brings the parent's position into the vertices, which drawing the
        // system with an identity transform would leave out.
        root->visit(renderer, AffineTransform::identity());
        ASSERT_EQ(renderer.calls.size(), 1u);
        const auto& v = renderer.calls[0].vertices;
        ASSERT_EQ(v.size(), 6u);
        const Vec2 centre = centreOf(v, 0);
        EXPECT_NEAR(centre.x, k.centre.x, 1e-3f) << static_cast<int>(k.type);
        EXPECT_NEAR(centre.y, k.centre.y, 1e-3f) << static_cast<int>(k.type);
        // The first two vertices are the ends of one horizontal edge, so their distance in x is
        // the side of the quad.
        EXPECT_NEAR(v[1].position.x - v[0].position.x, k.side, 1e-3f) << static_cast<int>(k.type);
    }
}

TEST_F(ParticleTest, PositionType_NodeRotationAndScaleTurnTheMotion) {
    // The game rotates a smoke system by −60° (counter-clockwise) and scales it down.
    ParticleConfig c = stillParticle();
    c.speed = 100.f;
    // The emitter is placed before the first step and then left alone, so the three position types
    // have to agree.
    for (auto type : {ParticleSystem::PositionType::Relative, ParticleSystem::PositionType::Grouped,
                      ParticleSystem::PositionType::Free}) {
        RefPtr<Node> root(Node::create());
        auto s = make(c);
        root->addChild(s.get());
        s->setPositionType(type);
        s->setPosition(20.f, 30.f);
        // Node rotation counts clockwise as positive, so -60 turns counter-clockwise.
        s->setRotation(-60.f);
        s->setScale(0.5f);
        s->setEmissionRate(1000.f);
        step(*s, 60);

        RecordingRenderer renderer;
        root->visit(renderer, AffineTransform::identity());
        ASSERT_EQ(renderer.calls.size(), 1u);
        const Vec2 centre = centreOf(renderer.calls[0].vertices, 0);
        // 100 points in one second, halved by the scale, along 60° counter-clockwise from +x.
        EXPECT_NEAR(centre.x, 20.f + 50.f * 0.5f, 1e-2f);
        // 50 · 0.866 = 43.3 above the emitter, so the centre should be near (45, 73.3).
        EXPECT_NEAR(centre.y, 30.f + 50.f * std::sqrt(3.f) / 2.f, 1e-2f);
    }
}

TEST_F(ParticleTest, Drawing_OneBatchWithTextureBlendAndColour) {
    ParticleConfig c = stillParticle();
    c.maxParticles = 5;
    c.startColor = c.finishColor = {1.f, 0.5f, 0.25f, 0.8f};
    c.blendFuncSource = 770;
    c.blendFuncDestination = 1;
    c.yCoordFlipped = -1;
    auto s = make(c);
    // 300 per second is five per frame, so a single step fills the pool.
    s->setEmissionRate(5 * 60.f);
    s->setOpacity(128);
    s->update(kDt);
    ASSERT_EQ(s->getParticleCount(), 5);

    RecordingRenderer renderer;
    s->draw(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    const DrawCall& call = renderer.calls[0];
    EXPECT_EQ(call.vertices.size(), 30u);
    EXPECT_EQ(call.blend, BlendMode::Additive);
    ASSERT_NE(call.texture, nullptr) << "a file without an image still draws soft dots";
    EXPECT_EQ(call.texture, s->getTexture());
    // Node opacity multiplies alpha only: 0.8 · 128 / 255 is about 0.40. Green is still 0.5 in the
    // next check, so colour is not scaled by opacity or alpha.
    EXPECT_NEAR(call.vertices[0].color.a, 0.8f * 128.f / 255.f, 1e-4f);
    EXPECT_NEAR(call.vertices[0].color.g, 0.5f, 1e-4f);
    // Flipped files store the image upside down: the bottom-left corner samples the top row.
    EXPECT_FLOAT_EQ(call.vertices[0].texCoord.y, 0.f);

    RecordingRenderer none;
    // Never stepped, so no particle has been born and even an empty draw call would be wrong.
    RefPtr<ParticleSystem> empty(ParticleSystem::createWithConfig(stillParticle()));
    empty->draw(none, AffineTransform::identity());
    EXPECT_TRUE(none.calls.empty()) << "nothing alive, nothing drawn";
}

TEST_F(ParticleTest, LifeCycle_AutoRemoveOnFinishIsOffByDefault) {
    for (bool autoRemove : {false, true}) {
        RefPtr<Node> parent(Node::create());
        ParticleConfig c = stillParticle();
        c.maxParticles = 3;
        c.life = 0.1f;
        c.duration = 0.05f;
        // This reference keeps the system alive after it leaves its parent, so it can still be
        // examined.
        auto s = make(c);
        parent->addChild(s.get());
        EXPECT_FALSE(s->isAutoRemoveOnFinish());
        s->setAutoRemoveOnFinish(autoRemove);
        // Half a second covers the 0.05 s of emission and the 0.1 s of life that follow it, so the
        // system has truly finished.
        step(*s, 30);
        EXPECT_EQ(s->getParticleCount(), 0);
        // The parent must be gone exactly when removal was asked for.
        EXPECT_EQ(s->getParent() == nullptr, autoRemove);
    }
}

TEST_F(ParticleTest, LifeCycle_StepsOncePerLogicFrameAndFreezesWhilePaused) {
    Director& director = Director::getInstance();
    director.runWithScene(Scene::create());
    ParticleConfig c = stillParticle();
    c.maxParticles = 100;
    c.life = 2.f;  // 50 per second
    RefPtr<ParticleSystem> s(ParticleSystem::createWithConfig(c));
    director.getRunningScene()->addChild(s.get());

    // The director does the stepping here. Five particles after six frames match one step per
    // frame; two steps per frame would give ten.
    for (int i = 0; i < 6; ++i) director.stepFrame();
    EXPECT_EQ(s->getParticleCount(), 5);
    director.pause();
    for (int i = 0; i < 30; ++i) director.stepFrame();
    EXPECT_EQ(s->getParticleCount(), 5) << "a paused director freezes the system";
    director.resume();
    for (int i = 0; i < 6; ++i) director.stepFrame();
    // Twelve running frames are 0.2 s, hence ten particles. Had the 30 paused frames counted,
    // there would be far more.
    EXPECT_EQ(s->getParticleCount(), 10);

    s->removeFromParent();
    for (int i = 0; i < 6; ++i) director.stepFrame();
    EXPECT_EQ(s->getParticleCount(), 10) << "a removed system no longer steps";

    // A finished system may take itself out of the scene from inside its own scheduled step.
    ParticleConfig burst = stillParticle();
    burst.maxParticles = 5;
    burst.life = 0.1f;
    burst.duration = 0.05f;
    RefPtr<ParticleSystem> puff(ParticleSystem::createWithConfig(burst));
    puff->setAutoRemoveOnFinish(true);
    director.getRunningScene()->addChild(puff.get());
    for (int i = 0; i < 30; ++i) director.stepFrame();
    EXPECT_EQ(puff->getParent(), nullptr);
    // The first system was removed earlier, so an empty scene proves that the puff really left the
    // child list.
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 0u);
    // The director is shared by the whole program, so its scene must not carry over into the next
    // test.
    director.reset();
}

TEST_F(ParticleTest, Drawing_SoftDotsReachTheScreen) {
    // 480 x 320 frame = one pixel per design unit.
    Director& director = Director::getInstance();
    ASSERT_TRUE(director.createHeadlessView(480, 320));
    director.runWithScene(Scene::create());
    ParticleConfig c = stillParticle();
    c.startSize = c.finishSize = 60.f;
    c.startColor = c.finishColor = {1.f, 0.2f, 0.f, 1.f};
    c.positionType = 2;
    RefPtr<ParticleSystem> s(ParticleSystem::createWithConfig(c));
    s->setEmissionRate(1000.f);
    s->setPosition(240.f, 160.f);
    director.getRunningScene()->addChild(s.get());
    director.stepFrame();
    ASSERT_EQ(s->getParticleCount(), 1);

    TempDir dir;
    ASSERT_TRUE(director.saveScreenshot(dir.file("shot.png")));
    SDL_Surface* shot = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(shot, nullptr);
    // In this format the bytes lie in memory as red, green, blue, alpha on any machine, which the
    // pixel reader below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    // Image rows start at the top while the scene's y points up, so the row is flipped: y = 160 in
    // a picture 320 high reads row 159.
    const auto pixel = [&](int x, int yUp) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + (rgba->h - 1 - yUp) * rgba->pitch;
        return std::array<int, 3>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    // The dot is 60 wide, so its radius is 30: 28 pixels out is just inside the rim and 40 is
    // clearly beyond it. The colours are copied out before the surface is freed.
    const auto centre = pixel(240, 160), edge = pixel(240 + 28, 160), outside = pixel(240 + 40, 160);
    SDL_FreeSurface(rgba);
    EXPECT_GT(centre[0], 200);
    // A green of 0.2 is 51 of 255.
    EXPECT_NEAR(centre[1], 51, 12);
    EXPECT_LT(edge[0], centre[0] / 2) << "the dot fades towards its rim";
    EXPECT_EQ(outside, (std::array<int, 3>{0, 0, 0}));
    // Scene and view both belong to the shared director, so both are taken down for the tests that
    // follow.
    director.reset();
    director.destroyView();
}

// --- particle files ---------------------------------------------------------------------------

TEST_F(ParticleTest, File_KeysOfMixedTypesAndDefaults) {
    const ValueMap d = {
        {"maxParticles", Value(206.0)},  // counts written as reals
        {"emitterType", Value(1.0)},     // enums too
        {"particleLifespan", Value("2.5")}, {"finishParticleSize", Value(-1)}, {"sourcePositionx", Value(160.0)},
        {"sourcePositiony", Value(240.0)},  {"duration", Value(-1.0)},         {"blendAdditive", Value(true)},
        {"positionType", Value(2)},
    };
    RefPtr<ParticleSystem> s(ParticleSystem::createWithDictionary(d));
    EXPECT_EQ(s->getTotalParticles(), 206);
    EXPECT_EQ(s->getConfig().emitterMode, ParticleConfig::EmitterMode::Radius);
    // 206 particles over 2.5 s make 82.4 per second, so the life was read correctly from text.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 206.f / 2.5f);
    EXPECT_EQ(s->getConfig().finishSize, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_EQ(s->getPosition(), Vec2(160.f, 240.f)) << "the editor's emitter position is only a default";
    EXPECT_EQ(s->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(s->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(s->getConfig().yCoordFlipped, 1);
    EXPECT_TRUE(s->isActive());

    RefPtr<ParticleSystem> plain(ParticleSystem::createWithDictionary({{"maxParticles", Value(4)}}));
    EXPECT_EQ(plain->getBlendMode(), BlendMode::Alpha);
    EXPECT_EQ(plain->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_EQ(plain->getConfig().emitterMode, ParticleConfig::EmitterMode::Gravity);
    // Without a lifespan in the file the life is zero, and so is the rate.
    EXPECT_EQ(plain->getEmissionRate(), 0.f);

    // The mode may also be stored under the key particleType, with the same values.
    RefPtr<ParticleSystem> old(ParticleSystem::createWithDictionary({{"particleType", Value(1)}}));
    EXPECT_EQ(old->getConfig().emitterMode, ParticleConfig::EmitterMode::Radius);
}

TEST_F(ParticleTest, File_MissingFileGivesAnEmptyHarmlessSystemAndOneLogLine) {
    gLogLines.clear();
    log::setSink(&captureLog);
    RefPtr<ParticleSystem> s(ParticleSystem::create("no-such-particles.plist"));
    // The sink is put back before any assertion, since a failed ASSERT leaves the test at once and
    // would keep the capture installed.
    log::setSink(nullptr);
    // A missing file still gives a usable object, so callers can add it to a scene without a null
    // check.
    ASSERT_TRUE(s);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("no-such-particles.plist"), std::string::npos);

    RefPtr<Node> root(Node::create());
    root->addChild(s.get());
    // Even a restart and a change of gravity must not bring the empty system to life.
    s->resetSystem();
    s->setGravity({10.f, 0.f});
    step(*s, 60);
    EXPECT_EQ(s->getParticleCount(), 0);
    RecordingRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(ParticleTest, File_TextureBesideThePlistWinsOverEmbeddedData) {
    TempDir dir;
    // The two images differ in size, 3 x 5 here and 7 x 2 for the embedded one, so the texture's
    // dimensions reveal which was used.
    writeFile(dir.file("spark.png"), pngBytes(dir, 3, 5));
    // The layers are nested as the loader has to undo them: base64 outside, gzip within, PNG at
    // the core.
    const std::string embedded = base64(gzip(pngBytes(dir, 7, 2)));
    writeFile(dir.file("spark.plist"), plist("<key>maxParticles</key><real>4</real>\n"
                                             "<key>particleLifespan</key><real>1</real>\n"
                                             "<key>textureFileName</key><string>spark.png</string>\n"
                                             "<key>textureImageData</key><string>" +
                                             embedded + "</string>\n"));
    RefPtr<ParticleSystem> s(ParticleSystemQuad::create(dir.file("spark.plist")));
    ASSERT_TRUE(s);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(s->getTexture()->getPixelsHigh(), 5);
}

TEST_F(ParticleTest, File_EmbeddedGzipImageIsUsedWhenTheFileIsMissing) {
    TempDir dir;
    const std::string embedded = base64(gzip(pngBytes(dir, 7, 2)));
    // The named image is never written to the directory, so only the embedded one can supply a 7 x
    // 2 texture.
    writeFile(dir.file("fire.plist"), plist("<key>maxParticles</key><integer>4</integer>\n"
                                            "<key>particleLifespan</key><real>1</real>\n"
                                            "<key>textureFileName</key><string>not-shipped.png</string>\n"
                                            "<key>textureImageData</key><string>" +
                                            embedded + "</string>\n"));
    gLogLines.clear();
    log::setSink(&captureLog);
    RefPtr<ParticleSystem> s(ParticleSystemQuad::create(dir.file("fire.plist")));
    log::setSink(nullptr);
    ASSERT_TRUE(s);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 7);
    EXPECT_EQ(s->getTexture()->getPixelsHigh(), 2);
    EXPECT_TRUE(gLogLines.empty()) << "the embedded image is the file's own fallback, not an error";
}

TEST_F(ParticleTest, File_NoUsableImageFallsBackToARoundDot) {
    TempDir dir;
    const struct {
        const char* entries;
        // Silence is expected only when the plist names no image at all; naming one that can't be
        // had is worth a message.
        bool logs;
    } cases[] = {
        {"", false},
        {"<key>textureFileName</key><string>gone.png</string>\n", true},
        {"<key>textureFileName</key><string>gone.png</string>\n"
         "<key>textureImageData</key><string>@@not base64@@</string>\n",
         true},
    };
    for (const auto& k : cases) {
        writeFile(dir.file("dot.plist"),
                  plist(std::string("<key>maxParticles</key><integer>4</integer>\n") + k.entries));
        gLogLines.clear();
        log::setSink(&captureLog);
        RefPtr<ParticleSystem> s(ParticleSystem::create(dir.file("dot.plist")));
        log::setSink(nullptr);
        ASSERT_NE(s->getTexture(), nullptr) << k.entries;
        // The built-in dot is 32 pixels wide, which tells it apart from an image loaded from a
        // file.
        EXPECT_EQ(s->getTexture()->getPixelsWide(), 32) << k.entries;
        // The last row fails twice, with a missing file and unreadable data, yet must be reported
        // once.
        EXPECT_EQ(gLogLines.size(), k.logs ? 1u : 0u) << k.entries;
    }
}

// --- the game's own particle files ------------------------------------------------------------

class GameParticleFile : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { AutoreleasePool::drain(); }
};

TEST_P(GameParticleFile, LoadsItsImageAndEmits) {
    const std::string path = std::string(HAULIX_TEST_ASSET_DIR) + "/" + GetParam();
    // Checked on its own, so an absent asset is reported by its path and not as a loading error.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    gLogLines.clear();
    log::setSink(&captureLog);
    RefPtr<ParticleSystem> s(ParticleSystemQuad::create(path));
    log::setSink(nullptr);
    ASSERT_TRUE(s);
    // The message is evaluated only when the check fails, and then the list has a first line to
    // show.
    EXPECT_TRUE(gLogLines.empty()) << gLogLines.front();
    EXPECT_GT(s->getTotalParticles(), 0);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getName().find("particle-round-dot"), std::string::npos)
        << "the file's own image should be found beside it";

    s->resetSystem();
    int most = 0;
    for (int i = 0; i < 120; ++i) {
        // The peak is kept because a short burst may have died out before the two seconds are
        // over.
        s->update(kDt);
        most = std::max(most, s->getParticleCount());
        for (int k = 0; k < s->getParticleCount(); ++k) {
            const auto& p = s->getParticle(k);
            // Infinite or NaN values would point to a setting in the file that breaks the
            // arithmetic, such as a division by zero.
            ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.size));
        }
    }
    EXPECT_GT(most, 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, GameParticleFile,
                         ::testing::Values("millitryTruckSmoke.plist", "gilParticle.plist", "explosion1.plist",
                                           "explosion2.plist", "explosiveBulbFire.plist", "snow.plist"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // A dot isn't allowed in a test name, so "snow.plist" becomes "snow".
                             return name.substr(0, name.find('.'));
                         });
