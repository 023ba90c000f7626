#pragma once
// Pairs a truck with a cargo for a level's entry. Include the truck's and the cargo's headers
// before using it; the course's members are compiled where it is used.

#include "game/courses/CourseImpl.h"
#include "game/level/LevelCourse.h"
#include "game/level/Levels.h"

template <class Truck, class Cargo>
CourseFactory truckAndCargo() {
    using Ground = Course<Truck, Cargo>;
    return {
        [](const course::CourseData& data) -> std::unique_ptr<LevelCourse> {
            Ground* ground = Ground::create(data);
            if (!ground) return nullptr;
            return std::make_unique<CourseAdapter<Ground>>(ground);
        },
        [](const course::CourseData& data, AssetList& out) { Ground::listFiles(data, out); },
    };
}
