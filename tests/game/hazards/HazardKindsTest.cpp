// SPDX-License-Identifier: MIT
// The list of hazard kinds as the course reader, the start-up check and the course use it: each
// kind is found by the name course files use, names every file it loads, and builds its hazard.
#include "support/GameFixture.h"

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "game/hazards/Kinds.h"
#include "game/shell/AssetCheck.h"

#include <set>
#include <string>

using namespace engine;

// At the game's content scale, as the obstacle tests beside it: shape files keep the scale of
// their first load for the whole program.
class HazardKindsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
    }
};

TEST_F(HazardKindsTest, EveryKindIsFoundByItsNameAndNothingElseIs) {
    std::set<std::string> names;
    for (const hazards::Kind* kind : hazards::all()) {
        EXPECT_TRUE(names.insert(kind->name).second) << "two kinds called " << kind->name;
        EXPECT_EQ(hazards::find(kind->name), kind) << kind->name;
        EXPECT_NE(kind->listFiles, nullptr) << kind->name;
        EXPECT_NE(kind->make, nullptr) << kind->name;
    }
    // The stock courses' names stay what they were.
    for (const char* name :
         {"charge", "plank", "bulb", "cubicStone", "triangleStone", "mineSwitch", "bridge", "springBoard"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const char* name : {"", "Charge", "charges", "spring", "springboard", "bridge "})
        EXPECT_EQ(hazards::find(name), nullptr) << "'" << name << "'";
}

TEST_F(HazardKindsTest, EveryKindNamesFilesTheStartUpCheckFinds) {
    for (const hazards::Kind* kind : hazards::all()) {
        SCOPED_TRACE(kind->name);
        AssetList files;
        kind->listFiles(files);
        EXPECT_FALSE(files.files.empty());
        EXPECT_FALSE(files.bodies.empty()) << "every hazard is a body";
        EXPECT_EQ(findAssetProblem(files), "");
    }
}

// On a flat road in a running world, one record of each kind adds bodies to the course.
TEST_F(HazardKindsTest, EveryKindBuildsItsHazardFromARecord) {
    for (const hazards::Kind* kind : hazards::all()) {
        SCOPED_TRACE(kind->name);
        Node* course = startPhysicsScene();
        PhysicsBody* road = PhysicsBody::create();
        road->addShape(PhysicsShapeBox::create(Size(2000, 40)));
        road->setDynamic(false);
        Node* ground = Node::create();
        ground->setPosition(240, 80);
        ground->setPhysicsBody(road);
        course->addChild(ground);
        const std::size_t before = course->getChildrenCount();

        hazards::Site site;
        site.course = course;
        site.world = kind->built == hazards::Built::WithCourse ? nullptr : world();
        site.at = {200, 110};
        site.end = {330, 110};
        site.withTruck = kind->built == hazards::Built::WithTruck;
        site.roadAt = [](float x) { return x > -760.f && x < 1240.f ? std::optional<float>(100.f) : std::nullopt; };
        kind->make()->build(site);
        ASSERT_GT(course->getChildrenCount(), before);
        for (std::size_t i = before; i < course->getChildrenCount(); ++i)
            EXPECT_NE(course->getChildren()[i]->getPhysicsBody(), nullptr) << "child " << i;
        stepFrames(30);
    }
}
