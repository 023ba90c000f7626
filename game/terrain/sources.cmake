# SPDX-License-Identifier: MIT
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TerrainGround.cpp)
target_link_libraries(haulix_game PUBLIC haulix_terrain_core engine_physics engine_core)
