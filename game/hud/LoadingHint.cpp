// SPDX-License-Identifier: MIT
#include "game/hud/LoadingHint.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/text/Translate.h"
#include "game/level/LevelCourse.h"
#include "game/shapes/Collision.h"
#include "game/shell/GameFont.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr int kGoFrames = 60;  // how long "GO!" stays, growing and fading

}  // namespace

void LoadingHint::attach(Node* hud, LevelCourse* course) {
    course_ = course;
    if (!hud) return;
    // A dark copy behind keeps the word readable over sky and clouds alike.
    for (int i = 0; i < 2; ++i) {
        Label* label = Label::createWithTTF(text::tr("LOADING"), kGameFont, 24);
        if (!label) return;
        label->setColor(i == 0 ? Color3B(70, 35, 10) : Color3B(255, 214, 64));
        hud->addChild(label, 12);
        labels_[i] = label;
    }
    place(Director::getInstance().getVisibleRect());
}

void LoadingHint::place(const Rect& visible) {
    const Vec2 at(visible.getMidX(), visible.origin.y + 0.72f * visible.size.height);
    if (labels_[0]) labels_[0]->setPosition(at + Vec2(1.5f, -1.5f));
    if (labels_[1]) labels_[1]->setPosition(at);
}

bool LoadingHint::loadAtRest() const {
    Node* layer = course_ ? course_->layer() : nullptr;
    if (!layer) return true;
    // The truck still bobs on its springs under a fresh load; what matters is the load on the bed,
    // and a towed bed pitches on its hitch apart from the tractor.
    const Node* bed = course_->loadBed();
    const PhysicsBody* truck = bed ? bed->getPhysicsBody() : nullptr;
    const float truckSpin = truck ? truck->getAngularVelocity() : 0.f;
    for (Node* child : layer->getChildren()) {
        if (child->getTag() != collision::kTagOnBoard) continue;
        const PhysicsBody* body = child->getPhysicsBody();
        if (!body) continue;
        // Where the load sits, a pitching bed moves with its spin too.
        const Vec2 bedVelocity = truck ? truck->getVelocityAt(body->getPosition()) : Vec2();
        if ((body->getVelocity() - bedVelocity).length() >= kRestSpeed ||
            std::fabs(body->getAngularVelocity() - truckSpin) >= kRestSpin)
            return false;
    }
    return true;
}

void LoadingHint::showGo() {
    log::debug("go at frame " + std::to_string(sinceLoad_) + " after the drop");
    for (Label* label : labels_)
        if (label) label->setString(text::tr("GO!"));
}

void LoadingHint::step() {
    if (!loaded_) return;
    ++sinceLoad_;
    // Watched on after a "GO!" the wait forced, until the load does rest: what settledAt reports.
    if (settledAt_ < 0 && sinceLoad_ <= kWatchFrames) {
        calm_ = loadAtRest() ? calm_ + 1 : 0;
        if (calm_ >= kCalmFrames) {
            settledAt_ = sinceLoad_ - kCalmFrames;
            log::debug("load at rest from frame " + std::to_string(settledAt_) + " after the drop");
        }
    }
    if (!go_) {
        if ((sinceLoad_ >= kMinFrames && settledAt_ >= 0) || sinceLoad_ >= kMaxFrames) {
            go_ = true;
            showGo();
        }
        return;
    }
    if (sinceGo_ <= kGoFrames) {
        const float t = static_cast<float>(sinceGo_) / kGoFrames;
        for (Label* label : labels_) {
            if (!label) continue;
            label->setScale(1.f + 0.6f * t);
            label->setOpacity(static_cast<std::uint8_t>(std::lround(255.f * (1.f - t))));
            label->setVisible(sinceGo_ < kGoFrames);
        }
    }
    ++sinceGo_;
}
