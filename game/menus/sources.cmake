target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Home.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RatingPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Start.cpp
)
target_link_libraries(haulix_game PUBLIC engine_core engine_audio engine_storage)
