# SPDX-License-Identifier: MIT
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Home.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeysScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RatingPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Start.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Toast.cpp
)
target_link_libraries(haulix_game PUBLIC engine_core engine_audio engine_storage engine_text)

# A web address for the start screen's privacy link; empty (the default) opens the page that
# ships with the game. A new name, so a build folder that cached the old placeholder address does
# not keep it.
set(HAULIX_PRIVACY_PAGE_URL "" CACHE STRING "Privacy-policy web address (empty: the page shipped with the game)")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Start.cpp PROPERTIES
    COMPILE_DEFINITIONS "HAULIX_PRIVACY_PAGE_URL=\"${HAULIX_PRIVACY_PAGE_URL}\"")
