// SPDX-License-Identifier: MIT
#include "game/ghost/Ghost.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/UserDefault.h"
#include "game/level/LevelScene.h"
#include "game/scenery/RuningHills.h"
#include "game/scenery/SnowLayer.h"
#include "game/shell/StoredSettings.h"

#include <vector>

using namespace engine;

namespace {

// Draws nodes of another tree (the ghost's truck) as if they were its own children.
class GhostView : public Node {
public:
    static GhostView* create(LevelScene* ghost) {
        auto* view = createAutoreleased<GhostView>();
        if (view) view->ghost_ = ghost;
        return view;
    }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override {
        if (!isVisible() || !ghost_ || !ghost_->getCourse()) return;
        const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
        for (Node* part : ghost_->getCourse()->truckParts()) part->visit(renderer, toWorld);
    }

private:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    GhostView() = default;
    LevelScene* ghost_ = nullptr;
};

}  // namespace

std::unique_ptr<Ghost> Ghost::build(const BestRun& run, const std::function<Scene*()>& makeLevel, Scene* beside) {
    if (!beside) return nullptr;
    std::unique_ptr<Ghost> ghost(new Ghost());
    ghost->settings_ = UserDefault::scratch();
    ghost->settings_->setBoolForKey(StoredSettings::kIsSoundEnable, false);
    // Its steps and actions run apart from the player's, so that its world can step while the
    // player's frame runs.
    Director::UseTimeline onItsOwn(ghost->timeline_);
    {
        // Everything the course, truck and hazards read from the store they read now.
        UserDefault::ScopedInstance apart(*ghost->settings_);
        ghost->scene_ = makeLevel();
    }
    ghost->level_ = LevelScene::fromScene(ghost->scene_.get());
    if (!ghost->level_ || !ghost->level_->getCourse()) return nullptr;
    ghost->level_->becomeGhost(run);
    // What only shows costs the ghost nothing: no snow, hills or exhaust of its own.
    LevelScene& level = *ghost->level_;
    if (level.hills) level.hills->removeFromParent();
    level.hills = nullptr;
    std::vector<Node*> shownOnly;
    for (Node* child : level.getChildren())
        if (dynamic_cast<SnowLayer*>(child)) shownOnly.push_back(child);
    for (Node* part : level.getCourse()->truckParts())
        for (Node* child : part->getChildren())
            if (dynamic_cast<ParticleSystem*>(child)) shownOnly.push_back(child);
    for (Node* node : shownOnly) node->removeFromParent();
    // Its bodies enter its own world, as a scene the director shows would.
    ghost->scene_->onEnter();
    beside->addCompanion(ghost->scene_.get(), ghost->timeline_);
    ghost->beside_ = beside;

    const std::vector<Node*> truck = ghost->level_->getCourse()->truckParts();
    for (Node* part : truck) {
        part->setOpacity(kOpacity);
        part->setColor(Color3B(190, 225, 255));
    }
    // Drawn while its world steps ahead on the worker: they move on this thread, between steps.
    if (PhysicsWorld* world = ghost->scene_->getPhysicsWorld()) world->keepNodesApart(truck);
    ghost->view_ = GhostView::create(ghost->level_);
    return ghost;
}

Ghost::~Ghost() {
    if (beside_) beside_->removeCompanion(scene_.get());
    Director::UseTimeline onItsOwn(timeline_);
    if (scene_) {
        if (scene_->isRunning()) scene_->onExit();
        scene_->cleanup();
    }
    if (view_) view_->removeFromParent();
    scene_ = nullptr;
}
