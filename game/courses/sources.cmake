target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CourseBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level1Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level2Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level3Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level4Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level5Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level6Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level7Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level8Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level9Course.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level10Course.cpp)
target_link_libraries(haulix_game PUBLIC engine_physics engine_audio engine_storage engine_core)
