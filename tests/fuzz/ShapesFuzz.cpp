// SPDX-License-Identifier: MIT
// Any bytes as a shape file: bodies that build and simulate, false, or std::out_of_range for a
// missing required key (the cache's contract). Any other exception escapes and is reported.
#include "FuzzSupport.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = (fuzz::scratch() / "shapes.plist").string();
    fuzz::writeFile(file, data, size);
    PhysicsShapeCache& cache = *PhysicsShapeCache::getInstance();
    // Only a missing required key may throw. The run goes on afterwards, so whatever definitions
    // the cache holds by then are still built and simulated.
    try {
        cache.addShapesWithFile(file, 1.f);
    } catch (const std::out_of_range&) {
    }
    {
        // The inner block drops the scene reference before the shapes are removed and the pool is
        // drained.
        engine::RefPtr<engine::Scene> scene(engine::Scene::createWithPhysics());
        engine::Node* layer = engine::Node::create();
        scene->addChild(layer);
        // The director does not run this scene, so entering and leaving it are called by hand
        // around the steps.
        scene->onEnter();
        for (const auto& [name, def] : cache.definitionsByName) {
            engine::Node* node = engine::Node::create();
            node->setPosition({0.f, 100.f});
            layer->addChild(node);
            // The name comes from the cache itself, so failing to build its body is an error.
            if (!cache.setBodyOnSprite(name, node)) std::abort();
        }
        for (int frame = 0; frame < 5; ++frame) scene->getPhysicsWorld()->step(1.f / 60.f);
        for (engine::Node* node : layer->getChildren()) {
            // A NaN or infinite position means the file's numbers broke the simulation.
            if (!std::isfinite(node->getPosition().x) || !std::isfinite(node->getPosition().y)) std::abort();
        }
        scene->onExit();
    }
    // The cache is shared between inputs and must be emptied, or the next one would also build
    // these bodies.
    cache.removeAllShapes();
    engine::AutoreleasePool::drain();
    return 0;
}
