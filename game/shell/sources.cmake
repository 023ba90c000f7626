# SPDX-License-Identifier: MIT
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
    ${CMAKE_CURRENT_LIST_DIR}/ShippedPage.cpp
)
target_link_libraries(haulix_game PUBLIC engine_storage engine_log engine_files engine_text SDL2::SDL2)

# The desktop's rate, social and share pages: settings of the build, empty unless a packager
# gives them. Without a store or social page those buttons open the page shipped with the game;
# the share line names the share page when there is one.
set(HAULIX_STORE_URL "" CACHE STRING "Store page the rate buttons open (empty: the page shipped with the game)")
set(HAULIX_SOCIAL_URL "" CACHE STRING "Social page the home screen opens (empty: the page shipped with the game)")
set(HAULIX_SHARE_URL "" CACHE STRING "Address the copied share line ends with (empty: none)")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp PROPERTIES
    COMPILE_DEFINITIONS "HAULIX_STORE_URL=\"${HAULIX_STORE_URL}\";HAULIX_SOCIAL_URL=\"${HAULIX_SOCIAL_URL}\";HAULIX_SHARE_URL=\"${HAULIX_SHARE_URL}\"")
