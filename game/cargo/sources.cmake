# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CargoItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CargoKind.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Container.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WoodenBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Orange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ball.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IronBall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pumpkin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Stone.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TNT.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HighlyExplosiveTNT.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Explosion.cpp
)
target_link_libraries(haulix_game PUBLIC engine_physics engine_particles engine_audio engine_storage engine_core)
