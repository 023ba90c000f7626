# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PhysicsShapeCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShapeCheck.cpp)
target_link_libraries(haulix_game PUBLIC engine_physics engine_files engine_core)
