// SPDX-License-Identifier: MIT
#pragma once
// Actions change a node over fixed logic frames. Durations are in seconds and are counted in whole
// frames of 1/60 s, so an action of 1 s ends exactly on its 60th step and lands exactly on its
// target values. Factories return autoreleased actions; Node::runAction hands them to the
// director's ActionManager, which retains them until they finish or their node is cleaned up.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

class Node;

class Action : public Ref {
public:
    // Called once before the first step; a restarted action is started again.
    virtual void startWithTarget(Node* target);
    // One fixed frame.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a fixed number of frames (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    int getDurationFrames() const { return frames_; }
    float getDuration() const { return duration_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // t runs from 0 to 1 over the duration (1 on the last frame, exactly).
    virtual void update(float t) = 0;

protected:
    void setDuration(float seconds);
    float duration_ = 0.f;
    int frames_ = 0;
    int elapsed_ = 0;
    bool firstStepDone_ = false;
};

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* reverse() const;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
    void update(float) override {}
};

class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> fn_;
};

class CallFuncN : public FiniteTimeAction {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

// Runs its actions one after the other; instant actions run in the frame their turn comes.
class Sequence : public FiniteTimeAction {
public:
    template <class... A>
    static Sequence* create(A*... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(std::vector<FiniteTimeAction*> actions);
    bool init(std::vector<FiniteTimeAction*> actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float) override {}

private:
    std::vector<FiniteTimeAction*> actions_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    FiniteTimeAction* inner_ = nullptr;
};

// Moves the node that runs it (a layer used as a camera) so that the followed node stays at the
// centre of the visible area. With a non-empty boundary (in the runner's content space) the view
// never shows anything outside it, on each axis the boundary has an extent on (a boundary of
// zero height bounds only x).
class Follow : public Action {
public:
    static Follow* create(Node* followed, const Rect& boundary = Rect());
    bool init(Node* followed, const Rect& boundary);
    ~Follow() override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

private:
    Node* followed_ = nullptr;
    Rect boundary_;
};

}  // namespace engine
