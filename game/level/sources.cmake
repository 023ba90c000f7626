# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CourseList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Levels.cpp
)
target_link_libraries(haulix_game PUBLIC engine_core engine_audio engine_physics engine_storage engine_log)
