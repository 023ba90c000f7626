target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StoredSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AndroidHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssetCheck.cpp
)
target_link_libraries(haulix_game PUBLIC engine_storage engine_log SDL2::SDL2)
