# SPDX-License-Identifier: MIT
# A hazard kind is one file named in Kinds.inc; the list adds it to the build too.
set(_hazard_list ${CMAKE_CURRENT_LIST_DIR}/Kinds.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_hazard_list})
file(STRINGS ${_hazard_list} _hazard_lines REGEX "^HAZARD\\(")
set(_hazard_kinds)
foreach(line IN LISTS _hazard_lines)
    string(REGEX REPLACE "^HAZARD\\(([A-Za-z0-9_]+)\\).*$" "\\1" kind "${line}")
    list(APPEND _hazard_kinds ${CMAKE_CURRENT_LIST_DIR}/${kind}.cpp)
endforeach()
target_sources(haulix_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Kinds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Row.cpp
    ${_hazard_kinds})
