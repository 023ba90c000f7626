target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BestRunFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BestRuns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameOver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ghost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputScript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Levels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pause.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoadingHint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SwitchBoard.cpp
)
target_link_libraries(haulix_game PUBLIC engine_core engine_audio engine_physics engine_storage engine_log)
