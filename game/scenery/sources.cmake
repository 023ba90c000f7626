# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RuningHills.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SnowLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TraficSign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpritesForShow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Foot.cpp
)
target_link_libraries(haulix_game PUBLIC engine_particles engine_core)
