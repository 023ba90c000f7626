# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Ghost.cpp
)
