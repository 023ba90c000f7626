// SPDX-License-Identifier: MIT
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/files/Codec.h"
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

// Spawns, moves and draws textured particles described by a property list or a ParticleConfig.
// applyConfig() turns the settings into a fixed pool, an emission rate, a blend mode and a
// texture; update() then emits, ages and steps particles, and draw() writes two triangles for each
// live one. Live particles occupy the first particleCount_ slots of pool_, a rule that emission,
// removal and drawing rely on. Variation comes from one seeded sequence per system, so the order
// of the random draws is part of the result. Updates are scheduled in onEnter() and unscheduled in
// onExit().
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
// A file asking for more is broken; the pool is allocated up front.
constexpr int kMaxPoolSize = 100000;

// The fallback covers a missing key only; a key holding text that is no number goes through
// Value's conversion and gives 0.
float readFloat(const ValueMap& dict, const char* key, float fallback = 0.f) {
    const auto it = dict.find(key);
    return it == dict.end() ? fallback : it->second.asFloat();
}

int readInt(const ValueMap& dict, const char* key, int fallback = 0) {
    const auto it = dict.find(key);
    return it == dict.end() ? fallback : it->second.asInt();
}

// The prefix "startColor" reads startColorRed, startColorGreen and so on. A missing channel is 0,
// so a colour without its Alpha key is fully transparent unless variance raises it.
Color4F readColor(const ValueMap& dict, const std::string& prefix) {
    return {readFloat(dict, (prefix + "Red").c_str()), readFloat(dict, (prefix + "Green").c_str()),
            readFloat(dict, (prefix + "Blue").c_str()), readFloat(dict, (prefix + "Alpha").c_str())};
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Keeps the trailing slash so loadTexture() can append a name directly: "fx/snow.plist" gives
// "fx/". A path without a slash gives empty text, which skips the lookup beside the file.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Systems made in the same order get the same seeds, so runs repeat; two systems made side by
// side (the snow layer's pair) still differ.
std::uint64_t nextDefaultSeed() {
    static std::uint64_t created = 0;
    return 0x5eed0000u + ++created;
}

// Images made here rather than loaded by name: shared by every system (explosions make new
// systems each time) and kept for the program's life, like the texture cache's own.
struct GeneratedImages {
    RefPtr<Texture> roundDot;
    std::unordered_map<std::string, RefPtr<Texture>> embedded;  // by their base64 text
};
GeneratedImages& generatedImages() {
    // Allocated once and never deleted, so the textures are not released during static destruction
    // at exit.
    static auto* images = new GeneratedImages();
    return *images;
}

// A soft white disc for files that name no usable image.
Texture* createRoundDot() {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The half-pixel offset samples pixel centres and maps them to -1..1: column 0 gives
            // -0.96875 and column 31 gives 0.96875, so the dot is symmetric.
            const float dx = (x + 0.5f) / kSize * 2.f - 1.f;
            const float dy = (y + 0.5f) / kSize * 2.f - 1.f;
            // Corners lie further than 1 from the centre; capping the distance there makes their
            // alpha exactly 0 instead of letting the curve run on past the rim.
            const float d = std::min(1.f, std::sqrt(dx * dx + dy * dy));
            const float a = (1.f - d) * (1.f - d) * (3.f - 2.f * (1.f - d));  // smooth fall-off
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(clamp01(a) * 255.f));
        }
    }
    return Texture::createFromRGBA(kSize, kSize, pixels.data(), "particle-round-dot");
}

}  // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& d) {
    ParticleConfig c;
    // Read whole: 2147483648 must not wrap to 0, nor 1e10 print as 1410065408.
    const auto asked = d.find("maxParticles");
    const std::int64_t particles = asked == d.end() ? 0 : asked->second.asInt64();
    if (particles > kMaxPoolSize)
        log::warning("particle system asks for " + std::to_string(particles) + " particles; using " +
                     std::to_string(kMaxPoolSize));
    // The clamp runs on 64 bits before the cast: 2147483648 becomes 100000, and a negative count
    // becomes 0, which gives an empty system.
    c.maxParticles = static_cast<int>(std::clamp<std::int64_t>(particles, 0, kMaxPoolSize));
    c.duration = readFloat(d, "duration");
    // emitterType wins when both keys are present. Only 1 selects radius mode; a missing key or
    // another number means gravity mode.
    const int type = d.count("emitterType") ? readInt(d, "emitterType") : readInt(d, "particleType");
    c.emitterMode = type == 1 ? EmitterMode::Radius : EmitterMode::Gravity;

    c.angle = readFloat(d, "angle");
    c.angleVariance = readFloat(d, "angleVariance");
    c.life = readFloat(d, "particleLifespan");
    c.lifeVariance = readFloat(d, "particleLifespanVariance");

    c.startColor = readColor(d, "startColor");
    c.startColorVariance = readColor(d, "startColorVariance");
    c.finishColor = readColor(d, "finishColor");
    c.finishColorVariance = readColor(d, "finishColorVariance");

    c.startSize = readFloat(d, "startParticleSize");
    c.startSizeVariance = readFloat(d, "startParticleSizeVariance");
    c.finishSize = readFloat(d, "finishParticleSize");
    c.finishSizeVariance = readFloat(d, "finishParticleSizeVariance");

    c.rotationStart = readFloat(d, "rotationStart");
    c.rotationStartVariance = readFloat(d, "rotationStartVariance");
    c.rotationEnd = readFloat(d, "rotationEnd");
    c.rotationEndVariance = readFloat(d, "rotationEndVariance");

    c.sourcePosition = {readFloat(d, "sourcePositionx"), readFloat(d, "sourcePositiony")};
    c.sourcePositionVariance = {readFloat(d, "sourcePositionVariancex"), readFloat(d, "sourcePositionVariancey")};

    c.gravity = {readFloat(d, "gravityx"), readFloat(d, "gravityy")};
    c.speed = readFloat(d, "speed");
    c.speedVariance = readFloat(d, "speedVariance");
    c.radialAcceleration = readFloat(d, "radialAcceleration");
    c.radialAccelVariance = readFloat(d, "radialAccelVariance");
    c.tangentialAcceleration = readFloat(d, "tangentialAcceleration");
    c.tangentialAccelVariance = readFloat(d, "tangentialAccelVariance");
    // Read only when present, so a file without the key keeps the default that ParticleConfig
    // gives it.
    if (const auto it = d.find("rotationIsDir"); it != d.end()) c.rotationIsDir = it->second.asBool();

    c.maxRadius = readFloat(d, "maxRadius");
    c.maxRadiusVariance = readFloat(d, "maxRadiusVariance");
    c.minRadius = readFloat(d, "minRadius");
    c.minRadiusVariance = readFloat(d, "minRadiusVariance");
    c.rotatePerSecond = readFloat(d, "rotatePerSecond");
    c.rotatePerSecondVariance = readFloat(d, "rotatePerSecondVariance");

    const bool hasSource = d.count("blendFuncSource") != 0;
    const bool hasDestination = d.count("blendFuncDestination") != 0;
    // One blend key is enough to take this branch, and the other then reads as 0, which is
    // GL_ZERO. The defaults below apply only when both are missing.
    if (hasSource || hasDestination) {
        c.blendFuncSource = readInt(d, "blendFuncSource");
        c.blendFuncDestination = readInt(d, "blendFuncDestination");
    } else {
        const auto additive = d.find("blendAdditive");
        // GL_SRC_ALPHA, paired below with GL_ONE for additive blending or with
        // GL_ONE_MINUS_SRC_ALPHA (771) for ordinary transparency.
        c.blendFuncSource = 770;
        c.blendFuncDestination = additive != d.end() && additive->second.asBool() ? 1 : 771;
    }
    c.yCoordFlipped = readInt(d, "yCoordFlipped", 1) == -1 ? -1 : 1;
    // Kept within 0 to 2 because applyConfig() casts the number straight to PositionType.
    c.positionType = std::clamp(readInt(d, "positionType"), 0, 2);

    if (const auto it = d.find("textureFileName"); it != d.end()) c.textureFileName = it->second.asString();
    if (const auto it = d.find("textureImageData"); it != d.end()) c.textureImageData = it->second.asString();
    return c;
}

// --- construction ----------------------------------------------------------------------------

ParticleSystem::ParticleSystem() : seed_(nextDefaultSeed()), randomState_(seed_) {}

ParticleSystem::~ParticleSystem() = default;

namespace {

// Takes over the new system: deletes it when its init failed, otherwise autoreleases it, so a
// caller that keeps the result has to retain it. The template lets the quad class return its own
// type.
template <class T>
T* finishCreate(T* system, bool initialised) {
    if (!initialised) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dict, const std::string& directory) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithDictionary(dict, directory));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& directory) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithConfig(config, directory));
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    return finishCreate(system, system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::createWithDictionary(const ValueMap& dict, const std::string& directory) {
    auto* system = new ParticleSystemQuad();
    return finishCreate(system, system->initWithDictionary(dict, directory));
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    config_ = ParticleConfig{};
    applyConfig("");
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plistFile);
    if (path.empty()) {
        log::warning("particle file \"" + plistFile + "\" not found; the system stays empty");
        // A missing file still leads to a usable node built from the default config, so create()
        // returns null only when Node::init() fails.
        return init();
    }
    // A damaged file is logged by the reader and reads as an empty dictionary: an empty system.
    return initWithDictionary(files.getValueMapFromFile(path), directoryOf(path));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& directory) {
    return initWithConfig(ParticleConfig::fromValueMap(dict), directory);
}

// The other init paths with settings end here. The config is stored before applyConfig() runs,
// since that reads config_ and not the argument.
bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& directory) {
    if (!Node::init()) return false;
    config_ = config;
    applyConfig(directory);
    return true;
}

void ParticleSystem::applyConfig(const std::string& directory) {
    if (config_.maxParticles > kMaxPoolSize) {
        log::warning("particle system asks for " + std::to_string(config_.maxParticles) + " particles; using " +
                     std::to_string(kMaxPoolSize));
    }
    // Has to come before the emission rate, which is derived from the pool's size after clamping.
    setTotalParticles(std::clamp(config_.maxParticles, 0, kMaxPoolSize));
    // The rate that just keeps the pool full: 100 particles living 2 seconds give 50 a second. A
    // life of zero or less gives rate 0, and update() then emits nothing.
    emissionRate_ = config_.life > 0.f ? static_cast<float>(pool_.size()) / config_.life : 0.f;
    positionType_ = static_cast<PositionType>(config_.positionType);
    blendMode_ = blendModeFromGL(config_.blendFuncSource, config_.blendFuncDestination);
    // The source position moves the node itself, so emitParticle() adds only the variance around
    // the origin.
    setPosition(config_.sourcePosition);
    setContentSize(Size());
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    // An empty pool never draws, so no image is looked up for it and no warning is logged.
    if (!pool_.empty()) loadTexture(directory);
}

// Tries the named image beside the particle file, then through the search paths, then the embedded
// data, and last the round dot. Each success sets the texture and returns, so reaching the next
// step means the one before gave nothing.
void ParticleSystem::loadTexture(const std::string& directory) {
    FileUtils& files = FileUtils::getInstance();
    const std::string& name = config_.textureFileName;
    if (!name.empty()) {
        std::string path;
        if (!directory.empty() && name.front() != '/' && files.isFileExist(directory + name)) path = directory + name;
        if (path.empty()) path = files.fullPathForFilename(name);
        if (!path.empty()) {
            if (Texture* texture = TextureCache::getInstance().addImage(path)) {
                setTexture(texture);
                return;
            }
        }
    }
    GeneratedImages& images = generatedImages();
    if (!config_.textureImageData.empty()) {
        // Looked up by the whole base64 text before decoding, so a repeated effect skips both the
        // decoding and a second texture.
        if (const auto it = images.embedded.find(config_.textureImageData); it != images.embedded.end()) {
            setTexture(it->second.get());
            return;
        }
        std::optional<std::string> bytes = base64Decode(config_.textureImageData);
        // The embedded image may be gzipped or plain; only data recognised as gzip is inflated. A
        // failed inflate leaves bytes empty and leads to the warning below.
        if (bytes && isGzip(*bytes)) bytes = gzipInflate(*bytes);
        if (bytes && !bytes->empty()) {
            const std::string imageName = name.empty() ? std::string("particle-embedded-image") : name;
            if (Texture* texture = Texture::createFromEncodedImage(bytes->data(), bytes->size(), imageName)) {
                images.embedded[config_.textureImageData] = texture;
                setTexture(texture);
                return;
            }
        } else {
            log::warning("particle image \"" + name + "\": the embedded image data is damaged");
        }
    } else if (!name.empty()) {
        log::warning("particle image \"" + name + "\" not found; drawing round dots");
    }
    // Built on first need and then shared, so later systems without a usable image reuse the same
    // texture.
    if (!images.roundDot) images.roundDot = createRoundDot();
    setTexture(images.roundDot.get());
}

void ParticleSystem::setTexture(Texture* texture) { texture_ = RefPtr<Texture>(texture); }

// Drops all live particles, because the pool is refilled with blank ones. The vertex buffer gets
// six entries per slot here, which is what lets draw() write without growing or checking it.
void ParticleSystem::setTotalParticles(int count) {
    count = std::max(0, count);
    pool_.assign(static_cast<std::size_t>(count), Particle{});
    vertices_.assign(static_cast<std::size_t>(count) * 6, TexturedVertex{});
    particleCount_ = 0;
}

void ParticleSystem::setSeed(std::uint64_t seed) {
    seed_ = seed;
    // Restarts the sequence at once; particles already alive keep the values they drew.
    randomState_ = seed;
}

// splitmix64: tiny, fast, and the same sequence on every platform.
float ParticleSystem::random11() {
    std::uint64_t z = (randomState_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly and map to -1 up to but not including 1: 0 gives -1,
    // 8388608 gives 0 and 16777215 gives about 0.9999999.
    return static_cast<float>(z >> 40) * (2.f / 16777216.f) - 1.f;
}

// --- life cycle ------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    // Resetting the count is enough to clear the system: old entries stay in the pool and are
    // overwritten as new particles take their slots.
    particleCount_ = 0;
}

void ParticleSystem::stopSystem() {
    // Ends emission only. Live particles keep moving and ageing in update() until their time runs
    // out.
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Updates run only between onEnter() and onExit(), so a system outside the running scene
    // stands still and keeps its particles.
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// --- simulation ------------------------------------------------------------------------------

void ParticleSystem::emitParticle(Particle& p, const AffineTransform& birthFrame) {
    // Each random11() call advances the shared sequence. Adding, removing or reordering a draw in
    // this method changes the particles that follow for the same seed.
    const ParticleConfig& c = config_;
    p.birthFrame = birthFrame;
    p.timeToLive = std::max(0.f, c.life + c.lifeVariance * random11());
    // Divisor for the per-second rates below; the floor prevents a division by zero. A particle
    // whose timeToLive is 0 is removed later in the same update(), before it is drawn.
    const float life = std::max(p.timeToLive, 1e-6f);

    // Braces evaluate their elements left to right, so x draws before y on every compiler.
    p.position = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};

    const auto colour = [&](const Color4F& base, const Color4F& variance) {
        // One statement per channel fixes the order of the draws; as arguments of a single
        // constructor call they could be evaluated in any order.
        const float r = clamp01(base.r + variance.r * random11());
        const float g = clamp01(base.g + variance.g * random11());
        const float b = clamp01(base.b + variance.b * random11());
        const float a = clamp01(base.a + variance.a * random11());
        return Color4F(r, g, b, a);
    };
    const Color4F start = colour(c.startColor, c.startColorVariance);
    const Color4F end = colour(c.finishColor, c.finishColorVariance);
    p.color = start;
    // Change per second: red going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.f, c.startSize + c.startSizeVariance * random11());
    // This marker value means the size stays constant. It also skips the end size's random draw,
    // so the sequence is one draw shorter than with a real finish size.
    if (c.finishSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, c.finishSize + c.finishSizeVariance * random11());
        p.deltaSize = (endSize - p.size) / life;
    }

    const float startSpin = c.rotationStart + c.rotationStartVariance * random11();
    const float endSpin = c.rotationEnd + c.rotationEndVariance * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (c.angle + c.angleVariance * random11()) * kDegToRad;
    if (c.emitterMode == ParticleConfig::EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVariance * random11();
        // Angles run counter-clockwise from the x axis: 90 degrees at speed 60 gives about (0,
        // 60), straight up.
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * random11();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * random11();
        // Replaces the drawn start spin. The minus sign turns atan2's counter-clockwise angle into
        // the clockwise rotation that draw() expects: heading straight up gives -90 degrees.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
    } else {
        const float startRadius = c.maxRadius + c.maxRadiusVariance * random11();
        const float endRadius = c.minRadius + c.minRadiusVariance * random11();
        p.radius = startRadius;
        // The test is on the configured minRadius, before variance. The end radius has been drawn
        // by then either way, so the marker does not shift the random sequence.
        p.deltaRadius = c.minRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.f : (endRadius - startRadius) / life;
        p.angle = angle;
        p.radiansPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegToRad;
        // Replaces the offset drawn from the source variance. With both signs negative, angle 0
        // places the particle to the left of the centre, at (-radius, 0).
        p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) {
    if (config_.emitterMode == ParticleConfig::EmitterMode::Gravity) {
        Vec2 radial;
        const float distance = p.position.length();
        // At the exact centre there is no outward direction; radial stays zero, which avoids
        // dividing by zero and leaves gravity as the only pull.
        if (distance > 0.f) radial = p.position / distance;
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1), so a
        // positive tangential acceleration drives particles counter-clockwise.
        const Vec2 tangential(-radial.y, radial.x);
        // Velocity is updated before position, so the new speed counts in the same step: from rest
        // under gravity -100, a step of 0.1 gives velocity -10 and a move of -1.
        p.velocity += (radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity) * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    // Rounding may carry a channel slightly outside 0 to 1 here; draw() clamps it before use.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    if (config_.emitterMode == ParticleConfig::EmitterMode::Gravity && config_.rotationIsDir) {
        p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
    } else {
        p.rotation += p.deltaRotation * dt;
    }
}

void ParticleSystem::update(float dt) {
    const int total = static_cast<int>(pool_.size());
    if (active_ && emissionRate_ > 0.f) {
        // Time is not saved up while the pool is full. Otherwise the slots freed later would all
        // be refilled in one burst.
        if (particleCount_ < total) emitCounter_ += dt;
        // The epsilon keeps sums of 1/60 that land a hair below a whole particle from losing it.
        const double due = std::floor(emitCounter_ * emissionRate_ + 1e-6);
        // Limited to the free slots while still a double, so a large due count cannot overflow the
        // int.
        const int emit = static_cast<int>(std::min<double>(total - particleCount_, due));
        if (emit > 0) {
            // Particles emitted in one step share this frame. For the remaining position type it
            // stays at its default, and draw() does not read it.
            AffineTransform birthFrame;
            if (positionType_ == PositionType::Free)
                birthFrame = getNodeToWorldTransform();
            else if (positionType_ == PositionType::Relative)
                birthFrame = getNodeToParentTransform();
            for (int i = 0; i < emit; ++i) emitParticle(pool_[static_cast<std::size_t>(particleCount_++)], birthFrame);
            // Keeps the unspent fraction: at 50 a second, 0.05 seconds is 2.5 particles, so 2 are
            // emitted and 0.01 seconds remain. The max covers the epsilon above, which can emit a
            // particle slightly early and would leave a negative remainder.
            emitCounter_ = std::max(0.0, emitCounter_ - emit / static_cast<double>(emissionRate_));
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the step that passes the duration still emits its share.
        if (config_.duration != DURATION_INFINITY && elapsed_ > config_.duration) stopSystem();
    }

    // The index advances only past a survivor. After a removal the same slot holds a particle from
    // the end that has not been aged yet, so it must be handled before moving on. Particles
    // emitted above are aged in this step too.
    for (int i = 0; i < particleCount_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            stepParticle(p, dt);
            ++i;
        } else {
            // Swap-remove keeps the live particles packed at the front of the pool.
            --particleCount_;
            if (i != particleCount_) p = pool_[static_cast<std::size_t>(particleCount_)];
        }
    }

    if (!active_ && particleCount_ == 0 && autoRemoveOnFinish_) {
        // Has to stay the last thing update() does: leaving the parent may release the final
        // reference, after which no member may be touched.
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// --- drawing ---------------------------------------------------------------------------------

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Stored before the base visit because draw() receives only the node's own transform, while
    // Relative particles need the parent's.
    parentToWorld_ = parentToWorld;
    Node::visit(renderer, parentToWorld);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particleCount_ == 0) return;
    // The node's colour and opacity multiply each particle's colour at draw time, so changing them
    // also affects particles already alive.
    const Color3B& tint = getColor();
    const float tr = tint.r / 255.f, tg = tint.g / 255.f, tb = tint.b / 255.f, ta = getOpacity() / 255.f;
    // v runs down the image; a flipped file stores its image upside down.
    const float vBottom = config_.yCoordFlipped == -1 ? 0.f : 1.f;
    const float vTop = 1.f - vBottom;
    // A (1, 1-src_alpha) file expects premultiplied source colour: fade the tint with its alpha.
    const bool premultiplied = blendMode_ == BlendMode::Premultiplied;

    // Six vertices are written per live particle, and particleCount_ never exceeds the pool's
    // size, so the writes stay within the buffer sized by setTotalParticles().
    TexturedVertex* out = vertices_.data();
    for (int i = 0; i < particleCount_; ++i) {
        const Particle& p = pool_[static_cast<std::size_t>(i)];
        // By default particles move with the node. Free ones keep the world frame of their birth,
        // so a moving emitter leaves a trail; Relative ones keep their birth frame under the
        // parent and follow the parent's movement but not the node's.
        AffineTransform toWorld = nodeToWorld;
        if (positionType_ == PositionType::Free)
            toWorld = p.birthFrame;
        else if (positionType_ == PositionType::Relative)
            toWorld = parentToWorld_ * p.birthFrame;

        const float half = p.size * 0.5f;
        const float radians = p.rotation * kDegToRad;  // clockwise
        // Both already include the half size, so right and up reach from the centre to an edge:
        // size 10 at 90 degrees gives right (0, -5) and up (5, 0).
        const float cs = std::cos(radians) * half, sn = std::sin(radians) * half;
        // Corner offsets of a square of side `size`, rotated clockwise (y up).
        const Vec2 right(cs, -sn), up(sn, cs);
        // Bottom left, bottom right, top right, top left before rotation. The uv array below must
        // keep the same order.
        const Vec2 corners[4] = {p.position - right - up, p.position + right - up, p.position + right + up,
                                 p.position - right + up};
        const float alpha = clamp01(p.color.a) * ta;
        // With ordinary blending the GPU multiplies by alpha, so colour stays unscaled.
        // Premultiplied blending does not: white at alpha 0.5 must be sent as 0.5 grey or it would
        // not fade.
        const float rgbScale = premultiplied ? alpha : 1.f;
        const Color4F colour(clamp01(p.color.r) * tr * rgbScale, clamp01(p.color.g) * tg * rgbScale,
                             clamp01(p.color.b) * tb * rgbScale, alpha);
        TexturedVertex quad[4];
        const Vec2 uv[4] = {{0.f, vBottom}, {1.f, vBottom}, {1.f, vTop}, {0.f, vTop}};
        // Corners are moved to world space here, because particles of one system can each have a
        // different frame. The quad is then written as triangles 0-1-2 and 0-2-3, which share a
        // diagonal.
        for (int k = 0; k < 4; ++k) quad[k] = {toWorld.apply(corners[k]), uv[k], colour};
        *out++ = quad[0];
        *out++ = quad[1];
        *out++ = quad[2];
        *out++ = quad[0];
        *out++ = quad[2];
        *out++ = quad[3];
    }
    // One call draws the whole system. Only the live part of the buffer is passed, since entries
    // after it are left from earlier frames.
    renderer.drawTriangles(texture_.get(), vertices_.data(), particleCount_ * 6, blendMode_);
}

}  // namespace engine
