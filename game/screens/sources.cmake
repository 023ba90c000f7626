# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameOver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelScreens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pause.cpp
)
target_link_libraries(haulix_game PUBLIC engine_text)
