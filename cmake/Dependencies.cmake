# SPDX-License-Identifier: MIT
# System libraries, all from Debian packages (tools/setup.sh installs them).
find_package(SDL2 CONFIG REQUIRED)
# Debian's version files of the SDL2 add-ons are broken: ask for no version.
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
# A browser build links the libraries statically, whose packages name their targets -static.
foreach(lib SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
    if(NOT TARGET ${lib} AND TARGET ${lib}-static)
        add_library(${lib} ALIAS ${lib}-static)
    endif()
endforeach()
find_package(Threads REQUIRED)
# Optional: on X11 the window asks whether a window manager runs before it goes fullscreen.
if(NOT EMSCRIPTEN)
    find_package(X11 QUIET)
endif()

# Chipmunk ships no CMake or pkg-config file. It turns every body's angle into its rotation
# through sine and cosine, and calls the game's own (engine/math) for them: the browser build
# compiles it with their names defined (tools/web.sh); here Debian's static library is copied
# with its calls renamed, so the process's other libraries keep the C library's.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
if(EMSCRIPTEN)
    find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
    set(_chipmunk ${CHIPMUNK_LIBRARY})
else()
    find_library(CHIPMUNK_STATIC_LIBRARY libchipmunk.a REQUIRED)
    set(_chipmunk ${CMAKE_BINARY_DIR}/chipmunk/libchipmunk.a)
    set(_renames)
    foreach(name sin cos sincos)
        list(APPEND _renames --redefine-sym ${name}=haulix_${name})
    endforeach()
    add_custom_command(OUTPUT ${_chipmunk}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/chipmunk
        COMMAND ${CMAKE_OBJCOPY} ${_renames} ${CHIPMUNK_STATIC_LIBRARY} ${_chipmunk}
        DEPENDS ${CHIPMUNK_STATIC_LIBRARY}
        COMMENT "Chipmunk with the game's sine and cosine")
    add_custom_target(chipmunk_with_game_trig DEPENDS ${_chipmunk})
endif()
if(NOT TARGET Chipmunk::Chipmunk)
    add_library(Chipmunk::Chipmunk STATIC IMPORTED)
    set_target_properties(Chipmunk::Chipmunk PROPERTIES
        IMPORTED_LOCATION "${_chipmunk}"
        INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES engine_math)
    if(TARGET chipmunk_with_game_trig)
        add_dependencies(Chipmunk::Chipmunk chipmunk_with_game_trig)
    endif()
endif()

if(HAULIX_BUILD_TESTS)
    find_package(GTest CONFIG)
    if(NOT GTest_FOUND)
        find_package(GTest REQUIRED)
    endif()
endif()
find_package(benchmark CONFIG QUIET)
