# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingHint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SwitchBoard.cpp
)
target_link_libraries(haulix_game PUBLIC engine_text)
