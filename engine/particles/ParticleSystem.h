// SPDX-License-Identifier: MIT
#pragma once
// A particle emitter loaded from a Particle Designer property list and drawn as textured quads.
//
// The system is a node: its position is the emitter, its scale and rotation apply to the particles
// (how depends on the position type). It steps once per logic frame through the scheduler while
// it is running in a scene, so a paused director freezes it. Simulation units are the node's own
// content units (points in the particle file), angles in degrees; y points up.
//
// Each system owns a fixed pool of `maxParticles` particles, allocated once, and its own random
// generator, so two runs that create and step systems in the same order look the same.

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/files/Value.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Every value a particle file can set, with the defaults a missing key takes.
struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };

    int maxParticles = 0;
    float duration = 0.f;  // seconds of emission after a restart; -1 emits without end
    EmitterMode emitterMode = EmitterMode::Gravity;

    float angle = 0.f, angleVariance = 0.f;  // degrees, 0 = +x, counter-clockwise
    float life = 0.f, lifeVariance = 0.f;    // seconds

    Color4F startColor{0.f, 0.f, 0.f, 0.f}, startColorVariance{0.f, 0.f, 0.f, 0.f};
    Color4F finishColor{0.f, 0.f, 0.f, 0.f}, finishColorVariance{0.f, 0.f, 0.f, 0.f};

    float startSize = 0.f, startSizeVariance = 0.f;    // quad width, points
    float finishSize = 0.f, finishSizeVariance = 0.f;  // -1 keeps the start size

    float rotationStart = 0.f, rotationStartVariance = 0.f;  // spin, degrees clockwise
    float rotationEnd = 0.f, rotationEndVariance = 0.f;

    Vec2 sourcePosition;          // the editor's emitter position; becomes the node position
    Vec2 sourcePositionVariance;  // half-extent of the spawn box, points

    // Gravity mode (points/s, points/s²).
    Vec2 gravity;
    float speed = 0.f, speedVariance = 0.f;
    float radialAcceleration = 0.f, radialAccelVariance = 0.f;
    float tangentialAcceleration = 0.f, tangentialAccelVariance = 0.f;
    bool rotationIsDir = false;  // particles face their direction of motion

    // Radius mode: the radius runs from max (at birth) to min (at death; -1 keeps it constant).
    float maxRadius = 0.f, maxRadiusVariance = 0.f;
    float minRadius = 0.f, minRadiusVariance = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVariance = 0.f;  // degrees/s, counter-clockwise

    int blendFuncSource = 770;  // GL enums as written in the file
    int blendFuncDestination = 771;
    int yCoordFlipped = 1;  // -1: the image is stored upside down
    int positionType = 0;   // 0 free, 1 relative, 2 grouped

    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip'd image

    // Reads a particle file's dictionary; keys that are missing keep the defaults above.
    static ParticleConfig fromValueMap(const ValueMap& dict);
};

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;

    // Free: particles stay in world space where they were emitted (a moving emitter leaves a trail).
    // Relative: particles stay in the parent's space, so they follow the parent but not the
    //           emitter's own moves.
    // Grouped: particles move, rotate and scale with the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    // One live particle, in the emitter's own content units. `position` is relative to the emitter
    // as it stood when the particle was born (for grouped systems: relative to the emitter now).
    struct Particle {
        Vec2 position;
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;  // degrees clockwise
        float deltaRotation = 0.f;
        float timeToLive = 0.f;  // seconds left

        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;

        // Radius mode.
        float angle = 0.f;  // radians, counter-clockwise
        float radiansPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;  // per second

        // Free: the emitter's node-to-world transform at birth. Relative: its node-to-parent
        // transform at birth. Unused when grouped.
        AffineTransform birthFrame;
    };

    // A system from a particle file found through the asset search path. A missing or unreadable
    // file gives an empty system that draws nothing (and one log line), so callers need no check.
    static ParticleSystem* create(const std::string& plistFile);
    // A system from an already-read dictionary; `directory` is where `textureFileName` is looked
    // for first ("" = the search path only).
    static ParticleSystem* createWithDictionary(const ValueMap& dict, const std::string& directory = "");
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& directory = "");

    ~ParticleSystem() override;
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dict, const std::string& directory);
    bool initWithConfig(const ParticleConfig& config, const std::string& directory);

    // Starts emitting again from the beginning of the duration; particles still alive end now.
    void resetSystem();
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // True while emitting (until the duration has elapsed or stopSystem()).
    bool isActive() const { return active_; }
    int getParticleCount() const { return particleCount_; }
    // 0 <= index < getParticleCount().
    const Particle& getParticle(int index) const { return pool_[static_cast<std::size_t>(index)]; }
    // Pool size (the file's maxParticles). Changing it ends every living particle.
    int getTotalParticles() const { return static_cast<int>(pool_.size()); }
    void setTotalParticles(int count);

    // Seconds of emission after a restart; -1 = endless. Takes effect without a restart: a system
    // whose elapsed time already exceeds the new duration stops at its next step.
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    // Gravity mode acceleration, points/s², in the emitter's frame.
    void setGravity(const Vec2& gravity) { config_.gravity = gravity; }
    const Vec2& getGravity() const { return config_.gravity; }
    // Particles per second; set from maxParticles / life by the file (0 when life is 0).
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // When on, the system removes itself from its parent once inactive with no particle left.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Restarts the random sequence (the next particle is the first drawn from this seed).
    void setSeed(std::uint64_t seed);
    std::uint64_t getSeed() const { return seed_; }

    // Every value read from the file. Edits apply to particles born afterwards; the pool size,
    // emission rate, position type, blend and image are taken at creation (use their setters).
    const ParticleConfig& getConfig() const { return config_; }
    ParticleConfig& getConfig() { return config_; }

    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    BlendMode getBlendMode() const { return blendMode_; }
    // The system keeps a reference. nullptr draws flat quads.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }

    void onEnter() override;
    void onExit() override;
    // One simulation step of `dt` seconds (the scheduler calls it every logic frame).
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem();

private:
    void applyConfig(const std::string& directory);
    void loadTexture(const std::string& directory);
    void emitParticle(Particle& particle, const AffineTransform& birthFrame);
    void stepParticle(Particle& particle, float dt);
    float random11();

    ParticleConfig config_;
    std::vector<Particle> pool_;  // the first particleCount_ entries are alive
    int particleCount_ = 0;
    std::vector<TexturedVertex> vertices_;  // reused every draw

    float emissionRate_ = 0.f;
    double emitCounter_ = 0.0;  // seconds of emission not yet turned into particles
    double elapsed_ = 0.0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::Free;
    BlendMode blendMode_ = BlendMode::Alpha;
    RefPtr<Texture> texture_;
    AffineTransform parentToWorld_;

    std::uint64_t seed_ = 0;
    std::uint64_t randomState_ = 0;
};

// The quad-drawing particle system under the name the game uses.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithDictionary(const ValueMap& dict, const std::string& directory = "");

protected:
    ParticleSystemQuad() = default;
};

}  // namespace engine
