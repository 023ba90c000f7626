target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CourseBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level1Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level2Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level3Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level4Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level5Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level6Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level7Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level8Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level9Ground.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Level10Ground.cpp)
target_link_libraries(haulix_game PUBLIC engine_physics engine_audio engine_storage engine_core)
