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

# Chipmunk ships no CMake or pkg-config file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
if(NOT TARGET Chipmunk::Chipmunk)
    add_library(Chipmunk::Chipmunk UNKNOWN IMPORTED)
    set_target_properties(Chipmunk::Chipmunk PROPERTIES
        IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}")
endif()

if(HAULIX_BUILD_TESTS)
    find_package(GTest CONFIG)
    if(NOT GTest_FOUND)
        find_package(GTest REQUIRED)
    endif()
endif()
find_package(benchmark CONFIG QUIET)
