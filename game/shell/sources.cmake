target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StoredSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AndroidHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssetCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Layout.cpp
)
target_link_libraries(haulix_game PUBLIC engine_storage engine_log SDL2::SDL2)

# The desktop's rate, social and share pages: settings of the build, empty (buttons hidden) unless
# a packager gives them.
set(HAULIX_STORE_URL "" CACHE STRING "Store page the rate buttons open (empty hides them)")
set(HAULIX_SOCIAL_URL "" CACHE STRING "Social page the home screen opens (empty hides its button)")
set(HAULIX_SHARE_URL "" CACHE STRING "Share page the home screen opens (empty hides its button)")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp PROPERTIES
    COMPILE_DEFINITIONS "HAULIX_STORE_URL=\"${HAULIX_STORE_URL}\";HAULIX_SOCIAL_URL=\"${HAULIX_SOCIAL_URL}\";HAULIX_SHARE_URL=\"${HAULIX_SHARE_URL}\"")
