target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Home.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RatingPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Start.cpp
)
target_link_libraries(haulix_game PUBLIC engine_core engine_audio engine_storage)

# The maker's privacy-policy page, opened by the start screen's link: a setting of the build.
set(HAULIX_PRIVACY_URL "https://haulix.example/privacy-policy" CACHE STRING "Privacy-policy web address")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Start.cpp PROPERTIES
    COMPILE_DEFINITIONS "HAULIX_PRIVACY_URL=\"${HAULIX_PRIVACY_URL}\"")
