# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Checks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Edits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/History.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MyCourses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuestionBoard.cpp)
