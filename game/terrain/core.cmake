# SPDX-License-Identifier: MIT
# The terrain maker's core: profiles, sampling, slices, shape files and pictures, on nothing but
# the C++ library and nlohmann-json, so the build-time tool can be built for the machine that
# builds (also when the game itself is cross-built).
if(NOT TARGET haulix_terrain_core)
    set(_terrain_dir ${CMAKE_CURRENT_LIST_DIR})
    add_library(haulix_terrain_core STATIC
        ${_terrain_dir}/TerrainFormat.cpp
        ${_terrain_dir}/TerrainMesh.cpp
        ${_terrain_dir}/TerrainPicture.cpp
        ${_terrain_dir}/TerrainPiece.cpp
        ${_terrain_dir}/TerrainProfile.cpp
        ${_terrain_dir}/TerrainRandom.cpp
        ${_terrain_dir}/TerrainShapes.cpp
        ${_terrain_dir}/TerrainTheme.cpp)
    get_filename_component(_terrain_root ${_terrain_dir}/../.. ABSOLUTE)
    target_include_directories(haulix_terrain_core PUBLIC ${_terrain_root})
    target_link_libraries(haulix_terrain_core PUBLIC nlohmann_json::nlohmann_json)
    target_compile_features(haulix_terrain_core PUBLIC cxx_std_20)
    target_compile_options(haulix_terrain_core PRIVATE -Wall -Wextra
        # A fused multiply-add would round differently from the pieces' first makers.
        -ffp-contract=off)
endif()
