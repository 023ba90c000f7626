// SPDX-License-Identifier: MIT
// A level played through its winning script, looked at in several window shapes every third of a
// second: no control (pedals, dials, pause button, read-outs) lies over the road or the truck, none
// on the ground over a hazard in the view, and the view never reaches past the ground's left end. The view is changed under the running level, as a resize would, since the
// run is the same in every window.
#include "support/GameFixture.h"

#include "NodeBoxes.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "game/courses/Course.h"
#include "game/input/Controls.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/records/InputScript.h"
#include "game/scenery/RuningHills.h"
#include "game/scenery/SnowLayer.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Shape {
    int width, height;
};

const Shape kShapes[] = {{960, 640}, {1920, 1080}, {2560, 1080}, {3440, 1440}, {1800, 400}};

// A third of a second: no pit or hazard passes the dials unseen.
constexpr int kFramesBetweenLooks = 20;
// Where the road is sampled under a control, in design units.
constexpr float kRoadSampleStep = 2.f;

// Overlapping by more than rounding.
bool overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.25f;
    return a.getMinX() < b.getMaxX() - e && b.getMinX() < a.getMaxX() - e && a.getMinY() < b.getMaxY() - e &&
           b.getMinY() < a.getMaxY() - e;
}

std::string kindOf(const Node* n) {
    if (auto* label = dynamic_cast<const Label*>(n)) return "text '" + label->getString() + "'";
    if (dynamic_cast<const MenuItem*>(n)) return "button";
    if (dynamic_cast<const Sprite*>(n)) return "picture";
    return "node";
}

struct Control {
    std::string what;
    Rect box;
};

// Everything the level draws over its world: the level layer's pictures and texts outside the
// course, the backdrop, the hills and the snow; a button counts as a whole.
std::vector<Control> controlsOf(LevelScene* level, const Course* course) {
    std::vector<Control> found;
    std::function<void(Node*, const std::string&)> walk = [&](Node* n, const std::string& path) {
        if (!shown(n) || n == course || n == level->backdrop || n == level->hills || dynamic_cast<SnowLayer*>(n))
            return;
        const std::string name = path + "/" + kindOf(n);
        const Size s = n->getContentSize();
        if (dynamic_cast<MenuItem*>(n) || (n->getChildren().empty() && s.width > 0.f && s.height > 0.f)) {
            found.push_back({name, worldBox(n)});
            return;
        }
        for (Node* child : n->getChildren()) walk(child, name);
    };
    for (Node* child : level->getChildren()) walk(child, "");
    return found;
}

// The course's own parts that are not hazards: its ground pieces, crane and terminal, and the
// truck. What else has a body before the load drops is a hazard.
std::vector<RefPtr<Node>> hazardsOf(const Course* course) {
    std::set<const Node*> known(course->pieces.begin(), course->pieces.end());
    known.insert({course->crane, course->terminal, course->mirroredCrane});
    for (const Node* part : course->truckParts()) known.insert(part);
    std::vector<RefPtr<Node>> hazards;
    for (Node* child : course->getChildren())
        if (child->getPhysicsBody() && !known.count(child)) hazards.emplace_back(child);
    return hazards;
}

class PlayViewTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        Director::getInstance().destroyView();
        GameFixture::TearDown();
    }

    // Every control against the road and the truck, and those on the ground against the hazards in
    // the view, as the window now is.
    static void expectUncovered(LevelScene* level, Course* course, const std::vector<RefPtr<Node>>& hazards) {
        const Rect visible = Director::getInstance().getVisibleRect();
        // The view ends at the ground's left end rather than show the void beyond it.
        EXPECT_GE(course->convertToNodeSpace(visible.origin).x,
                  course->pieces.front()->getBoundingBox().getMinX() - 0.5f);
        const std::vector<Control> controls = controlsOf(level, course);
        ASSERT_GE(controls.size(), 5u) << "pedals, dials and the pause button";
        for (const Control& control : controls) {
            SCOPED_TRACE(control.what + " at " + describe(control.box));
            // The road's top line stays out of the control wherever the two share a column.
            std::optional<Vec2> crossing;
            for (float x = control.box.getMinX(); x <= control.box.getMaxX() && !crossing; x += kRoadSampleStep) {
                const Vec2 local = course->convertToNodeSpace(Vec2(x, 0.f));
                const auto road = course->roadAt(local.x);
                if (!road) continue;
                const float y = course->convertToWorldSpace(Vec2(local.x, *road)).y;
                if (y > control.box.getMinY() && y < control.box.getMaxY() && y >= visible.getMinY() &&
                    y <= visible.getMaxY())
                    crossing = Vec2(x, y);
            }
            EXPECT_FALSE(crossing) << "covers the road at (" << crossing->x << ", " << crossing->y << ")";
            for (const Node* part : course->truckParts())
                EXPECT_FALSE(overlap(control.box, worldBox(part)))
                    << "covers the truck at " << describe(worldBox(part));
            // The read-outs and the pause button along the top edge sit in the sky, where only
            // pieces thrown up by a blast pass behind them.
            if (control.box.getMidY() > visible.getMidY()) continue;
            for (const RefPtr<Node>& hazard : hazards) {
                if (!hazard->getParent() || !shown(hazard.get())) continue;  // gone off
                const Rect box = worldBox(hazard.get());
                if (!overlap(box, visible)) continue;
                EXPECT_FALSE(overlap(control.box, box)) << "covers a hazard at " << describe(box);
            }
        }
    }
};

}  // namespace

TEST_P(PlayViewTest, NoControlCoversTheRoadTheTruckOrAHazardInAnyWindowShape) {
    const int n = GetParam();
    std::string error;
    const auto script =
        InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(n) + ".txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(Director::getInstance().createHeadlessView(kShapes[0].width, kShapes[0].height));
    Director::getInstance().runWithScene(createLevelScene(n));
    LevelScene* level = LevelScene::fromScene(Director::getInstance().getRunningScene());
    ASSERT_NE(level, nullptr);
    auto* course = dynamic_cast<Course*>(level->getCourse());
    ASSERT_NE(course, nullptr);
    // The first frame takes the script's pedals too, as in the program: one frame off, and a run
    // is another run.
    const Pedals first = script->pedalsAt(frame());
    level->getControls()->setPedals(first.accelerate, first.reverse);
    stepFrames(1);
    const std::vector<RefPtr<Node>> hazards = hazardsOf(course);

    int looks = 0;
    const bool finished = updateUntil(60 * 60 * 10, [&] {
        const Pedals p = script->pedalsAt(frame());
        level->getControls()->setPedals(p.accelerate, p.reverse);
        if (level->result() != LevelScene::Result::None) return true;
        if (frame() % kFramesBetweenLooks == 0) {
            ++looks;
            for (const Shape& shape : kShapes) {
                SCOPED_TRACE("frame " + std::to_string(frame()) + " in " + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height));
                EXPECT_TRUE(Director::getInstance().createHeadlessView(shape.width, shape.height));
                expectUncovered(level, course, hazards);
            }
        }
        return ::testing::Test::HasFailure();
    });
    ASSERT_TRUE(finished) << "no result within ten minutes";
    EXPECT_EQ(level->result(), LevelScene::Result::Won) << "the script no longer wins; looked " << looks << " times";
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayViewTest, ::testing::Range(1, levelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });
