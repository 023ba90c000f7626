# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseWriter.cpp)
target_link_libraries(haulix_game PRIVATE nlohmann_json::nlohmann_json)
target_link_libraries(haulix_game PUBLIC engine_physics engine_audio engine_storage engine_core)
