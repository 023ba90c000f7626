// SPDX-License-Identifier: MIT
#include "engine/core/Action.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

// Drives node changes through a start, step, done and stop cycle that counts whole frames instead
// of summing time. Timed actions turn their frame count into a progress value and pass it to
// update, which the moves and callbacks implement. Sequence and RepeatForever own retained inner
// actions and run the same cycle on them, while Follow recomputes its runner's position on each
// step. A null target_ marks an action as stopped, so code that runs after a callback tests it
// before going on.
void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }

// --- FiniteTimeAction ------------------------------------------------------------------------

void FiniteTimeAction::setDuration(float seconds) {
    duration_ = std::max(0.f, seconds);
    frames_ = Scheduler::framesForInterval(duration_);
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstStepDone_ = false;
}

// Progress comes from the count of steps, not from dt. A 4-frame action passes 0.25, 0.5, 0.75 and
// then 1 to update, and further steps change nothing.
void FiniteTimeAction::step(float) {
    firstStepDone_ = true;
    if (frames_ == 0) {
        update(1.f);
        return;
    }
    if (elapsed_ >= frames_) return;
    ++elapsed_;
    update(elapsed_ == frames_ ? 1.f : static_cast<float>(elapsed_) / static_cast<float>(frames_));
}

// An instant action has 0 >= 0 from the start, so without firstStepDone_ it would count as done
// before its update had run.
bool FiniteTimeAction::isDone() const { return firstStepDone_ && elapsed_ >= frames_; }

// --- MoveBy / MoveTo ---------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    setDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Positions are computed from start_, which shifts by whatever others moved the node since the
// last update. With a delta of 100 over 4 frames from 0, the first step gives 25; if something
// else then adds 10, start_ becomes 10 and the next step gives 60, so the move ends at 110.
void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others meanwhile (another action, the game) are kept, not undone.
    start_ += target_->getPosition() - previous_;
    const Vec2 p = t >= 1.f ? start_ + delta_ : start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveBy* MoveBy::reverse() const { return MoveBy::create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

// The zero delta is a placeholder, as the distance is unknown until the action has a target.
bool MoveTo::init(float duration, const Vec2& position) {
    MoveBy::init(duration, Vec2());
    end_ = position;
    return true;
}

// Measured on every start, so a repeated or sequenced move sets out from where the node is then:
// from 20 to an end of 100 the delta is 80. Shifts made by others during the move also shift where
// it ends.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

// --- DelayTime / CallFunc ------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

bool DelayTime::init(float duration) {
    setDuration(duration);
    return true;
}

CallFunc* CallFunc::create(std::function<void()> fn) { return createAutoreleased<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createAutoreleased<CallFuncN>(std::move(fn)); }

bool CallFuncN::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}

// --- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::createWithVector(std::vector<FiniteTimeAction*> actions) {
    return createAutoreleased<Sequence>(std::move(actions));
}

// Sums frames rather than seconds, so the total matches what the steps really take: 30 and 45
// frames give 75, or 1.25 s. On a null entry it fails, and the destructor releases those already
// retained.
bool Sequence::init(std::vector<FiniteTimeAction*> actions) {
    int frames = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) return false;
        a->retain();
        actions_.push_back(a);
        frames += a->getDurationFrames();
    }
    frames_ = frames;
    duration_ = static_cast<float>(frames) / 60.f;
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

// Inner actions are not started here but when their turn comes, so that a move reads the position
// its predecessor left.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    index_ = 0;
    currentStarted_ = false;
}

void Sequence::step(float dt) {
    firstStepDone_ = true;
    // Keep the sequence alive if a CallFunc stops it (removes its node's actions).
    RefPtr<Sequence> keep(this);
    bool frameUsed = false;
    // A callback that stops this sequence clears target_, which ends the loop before another
    // action starts.
    while (index_ < actions_.size() && target_) {
        FiniteTimeAction* a = actions_[index_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // Only one timed action may step per frame. With a 2-frame move, a callback and another
        // 2-frame move, frame 2 ends the first move, runs the callback and starts the second move,
        // whose first step waits for frame 3. The whole takes 4 frames, as summed in init.
        if (a->getDurationFrames() > 0) {
            if (frameUsed) break;
            frameUsed = true;
        }
        a->step(dt);
        if (!a->isDone()) break;
        a->stop();
        ++index_;
        currentStarted_ = false;
    }
}

bool Sequence::isDone() const { return firstStepDone_ && index_ >= actions_.size(); }

// Only an inner action that has started and not yet finished needs stopping.
void Sequence::stop() {
    if (index_ < actions_.size() && currentStarted_) actions_[index_]->stop();
    FiniteTimeAction::stop();
}

// --- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    // The inner step may run a callback that removes this action, and members are still read after
    // it.
    RefPtr<RepeatForever> keep(this);
    inner_->step(dt);
    // Restart at most once per frame, so an instant-only body cannot spin forever.
    if (inner_->isDone() && target_) {
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// --- Follow ------------------------------------------------------------------------------------

Follow* Follow::create(Node* followed, const Rect& boundary) { return createAutoreleased<Follow>(followed, boundary); }

bool Follow::init(Node* followed, const Rect& boundary) {
    if (!followed) return false;
    followed_ = followed;
    followed_->retain();
    boundary_ = boundary;
    return true;
}

Follow::~Follow() {
    if (followed_) followed_->release();
}

void Follow::step(float) {
    if (!target_ || !followed_) return;
    Node* runner = target_;
    // Where the followed node sits in the runner's content space.
    Vec2 p = followed_->getPosition();
    // The position is already in the parent's space, so the walk starts there and ends below the
    // runner.
    for (Node* n = followed_->getParent(); n && n != runner; n = n->getParent())
        p = n->getNodeToParentTransform().apply(p);

    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    Vec2 centre(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    // setPosition works in the parent's space, so the centre must be converted to it.
    if (Node* parent = runner->getParent()) centre = parent->convertToNodeSpace(centre);

    const float sx = runner->getScaleX();
    const float sy = runner->getScaleY();
    Vec2 anchorOffset;
    if (!runner->isIgnoreAnchorPointForPosition()) anchorOffset = runner->getAnchorPointInPoints();
    // A content point p shows at pos + (p - anchor) * scale; this solves for the pos that puts it
    // at the centre. With centre 240, p 1000, no anchor offset and scale 1, pos is -760.
    Vec2 pos(centre.x - (p.x - anchorOffset.x) * sx, centre.y - (p.y - anchorOffset.y) * sy);

    if (boundary_.size.width > 0.f || boundary_.size.height > 0.f) {
        // Keep the visible window inside the boundary (a boundary narrower than the view pins its
        // centre).
        const float halfW = visible.width * 0.5f, halfH = visible.height * 0.5f;
        auto clampAxis = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
        // At minX the boundary's right edge meets the view's right edge, and at maxX the left
        // edges meet. For a view 480 wide centred on 240 and a boundary from 0 to 1200, the range
        // is -720 to 0, so -760 becomes -720.
        const float minX = centre.x + halfW - (boundary_.getMaxX() - anchorOffset.x) * sx;
        const float maxX = centre.x - halfW - (boundary_.getMinX() - anchorOffset.x) * sx;
        const float minY = centre.y + halfH - (boundary_.getMaxY() - anchorOffset.y) * sy;
        const float maxY = centre.y - halfH - (boundary_.getMinY() - anchorOffset.y) * sy;
        // An axis the boundary has no extent on is not bounded.
        if (boundary_.size.width > 0.f) pos.x = clampAxis(pos.x, minX, maxX);
        if (boundary_.size.height > 0.f) pos.y = clampAxis(pos.y, minY, maxY);
    }
    runner->setPosition(pos);
}

// followed_ stays set after a successful init, so following lasts until the action is removed.
bool Follow::isDone() const { return followed_ == nullptr; }

void Follow::stop() { Action::stop(); }

}  // namespace engine
