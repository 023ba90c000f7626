# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BestRunFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BestRuns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputScript.cpp
)
