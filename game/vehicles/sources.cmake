# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TruckSpec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TruckAssembly.cpp
)
target_link_libraries(haulix_game PUBLIC engine_physics engine_particles engine_audio engine_storage engine_core)
