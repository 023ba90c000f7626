# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingHint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SwitchBoard.cpp
)
