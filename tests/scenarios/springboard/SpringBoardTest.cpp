// SPDX-License-Identifier: MIT
// A spring board in the road of level 1's course, read through the course reader and played
// headless: the start-up check finds its files, it lies on the road, and the truck that meets it
// is thrown upward, which the same drive without it is not. A name the list lacks is refused.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/courses/Course.h"
#include "game/input/Controls.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shapes/Collision.h"
#include "game/shell/AssetCheck.h"
#include "game/vehicles/TruckAssembly.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

using namespace engine;

namespace {

constexpr const char* kHazards = "\"hazards\": [";
// On P1's rise from the loading bay, before the charge's plank: the first thing the truck meets.
constexpr const char* kBoard = R"({"kind": "springBoard", "at": {"on": "P1", "x": 0.47, "y": 0.3}})";

std::string stockText(int level) {
    std::ifstream in(levelEntry(level).file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level 1's course file with `record` first in its hazards, on a line of its own.
std::string withHazard(const std::string& record) {
    std::string text = stockText(1);
    const auto at = text.find(kHazards);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.insert(at + std::string(kHazards).size(), "\n    " + record + ",");
    return text;
}

int lineOfRecord(const std::string& text) {
    return 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(text.find(kHazards)), '\n'));
}

// Level 1, then the same course with the board, once for the whole program.
int boardLevel() {
    static const int level = [] {
        CourseLoad load = loadCourseText(withHazard(kBoard), "springBoard.json");
        EXPECT_TRUE(load.entry) << load.error;
        if (!load.entry) return 0;
        registerLevel(std::move(*load.entry));
        return levelCount();
    }();
    return level;
}

Sprite* boardOf(Course& course) {
    for (Node* child : course.getChildren())
        if (auto* body = child->getPhysicsBody(); body && body->getCategoryBitmask() == collision::kCategorySpringBoard)
            return static_cast<Sprite*>(child);
    return nullptr;
}

// The chassis' highest point and fastest climb while its centre crosses [from, to].
struct Crossing {
    float highest = -1e9f;
    float fastestClimb = -1e9f;
    float wheelClimb = -1e9f;
    bool crossed = false;
};

class SpringBoardTest : public GameFixture {
protected:
    LevelScene* start(int level) {
        // The scene before goes at once, not with the next frame.
        Director::getInstance().reset();
        Director::getInstance().runWithScene(createLevelScene(level));
        return LevelScene::fromScene(Director::getInstance().getRunningScene());
    }

    Crossing drive(int level, float from, float to) {
        Crossing out;
        LevelScene* scene = start(level);
        EXPECT_NE(scene, nullptr);
        if (!scene) return out;
        std::string error;
        const auto script = InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level1.txt", error);
        EXPECT_TRUE(script) << error;
        if (!script) return out;
        out.crossed = updateUntil(60 * 30, [&] {
            const Pedals p = script->pedalsAt(frame());
            scene->getControls()->setPedals(p.accelerate, p.reverse);
            TruckAssembly* truck = scene->getCourse()->truckAssembly();
            if (!truck) return false;
            const Vec2 at = truck->bodySprite->getPosition();
            if (at.x >= from && at.x <= to) {
                out.highest = std::max(out.highest, at.y);
                out.fastestClimb = std::max(out.fastestClimb, truck->bodySprite->getPhysicsBody()->getVelocity().y);
                for (Sprite* wheel : truck->wheelSprites)
                    out.wheelClimb = std::max(out.wheelClimb, wheel->getPhysicsBody()->getVelocity().y);
            }
            return at.x > to;
        });
        return out;
    }
};

}  // namespace

TEST_F(SpringBoardTest, TheCourseReaderTakesItAndTheStartUpCheckFindsItsFiles) {
    const int level = boardLevel();
    ASSERT_GT(level, 0);
    const course::CourseData& data = levelEntry(level).course;
    ASSERT_EQ(data.hazards.size(), levelEntry(1).course.hazards.size() + 1);
    EXPECT_STREQ(data.hazards[0].kind->name, "springBoard");
    EXPECT_FALSE(data.hazards[0].withTruck) << "it lies there from the start";
    const AssetList assets = levelAssets(level);
    for (const char* file : {"springBoard.png", "springBoardPhysics.plist", "orangeDrop.wav"})
        EXPECT_TRUE(assets.hasFile(file)) << file;
    EXPECT_TRUE(assets.hasBody("springBoard"));
    EXPECT_EQ(findAssetProblem(assets), "");
}

TEST_F(SpringBoardTest, ItLiesFixedOnTheRoad) {
    LevelScene* scene = start(boardLevel());
    ASSERT_NE(scene, nullptr);
    auto* course = dynamic_cast<Course*>(scene->getCourse()->layer());
    ASSERT_NE(course, nullptr);
    Sprite* board = boardOf(*course);
    ASSERT_NE(board, nullptr);
    const Vec2 placed = board->getPosition();
    const auto road = course->roadAt(placed.x);
    ASSERT_TRUE(road);
    EXPECT_NEAR(placed.y, *road, 0.01f) << "its foot is on the road";
    EXPECT_FALSE(board->getPhysicsBody()->isDynamic());
    EXPECT_EQ(board->getPhysicsBody()->getContactTestBitmask(), collision::kContactHazard);
    stepFrames(120);
    EXPECT_EQ(board->getPosition(), placed) << "nothing moves it";
}

// Over the same stretch of road with the same pedals, the chassis climbs far faster and rises
// higher with the board in the road than without it; the board's sound goes with the throw.
TEST_F(SpringBoardTest, ATruckThatMeetsItIsThrownUpward) {
    const int level = boardLevel();
    float boardX = 0.f;
    {
        LevelScene* scene = start(level);
        ASSERT_NE(scene, nullptr);
        Sprite* board = boardOf(*dynamic_cast<Course*>(scene->getCourse()->layer()));
        ASSERT_NE(board, nullptr);
        boardX = board->getPositionX();
    }
    // From a wheelbase before the board until the chassis is well past it.
    const float from = boardX - 100.f, to = boardX + 150.f;
    const Crossing plain = drive(1, from, to);
    ASSERT_TRUE(plain.crossed);
    EXPECT_EQ(audio().playCount("orangeDrop.wav"), 0);
    const Crossing thrown = drive(level, from, to);
    ASSERT_TRUE(thrown.crossed) << "the truck got past the board";
    EXPECT_GT(audio().playCount("orangeDrop.wav"), 0) << "the board sounds when it throws";
    EXPECT_GT(thrown.wheelClimb, plain.wheelClimb + 60.f) << "a wheel was thrown up";
    EXPECT_GT(thrown.fastestClimb, plain.fastestClimb + 20.f) << "and the chassis with it";
    EXPECT_GT(thrown.highest, plain.highest + 10.f) << "it rose above the road it had";
}

TEST_F(SpringBoardTest, ANameTheListLacksIsStillRefused) {
    struct Case {
        const char* what;
        std::string record;
        const char* says;
    };
    const Case cases[] = {
        {"a name in the wrong case", R"({"kind": "springboard", "at": {"window": [0.5, 0.3]}})",
         "unknown hazard 'springboard'"},
        {"no name at all", R"({"at": {"window": [0.5, 0.3]}})", "unknown hazard ''"},
        {"a board laid with the truck", R"({"kind": "springBoard", "withTruck": true, "at": {"window": [0.5, 0.3]}})",
         "a springBoard is built with the course"},
    };
    for (const Case& c : cases) {
        const std::string text = withHazard(c.record);
        const CourseLoad load = loadCourseText(text, "springBoard.json");
        EXPECT_FALSE(load.entry) << c.what;
        EXPECT_NE(load.error.find(c.says), std::string::npos) << c.what << ": " << load.error;
        EXPECT_NE(load.error.find("line " + std::to_string(lineOfRecord(text)) + ":"), std::string::npos)
            << c.what << ": " << load.error;
    }
}
