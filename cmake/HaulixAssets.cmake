# SPDX-License-Identifier: MIT
# The asset pipeline: every asset the game names is generated or copied into
# ${HAULIX_ASSET_DIR} (build/assets) at build time. Each helper below registers its outputs;
# haulix_finish_assets() makes the `haulix_assets` target that builds them all.
set(HAULIX_ASSET_DIR ${CMAKE_BINARY_DIR}/assets CACHE INTERNAL "Generated assets")
file(MAKE_DIRECTORY ${HAULIX_ASSET_DIR})

find_program(RSVG_CONVERT rsvg-convert)
find_program(SOX sox)
find_program(LAME lame)

function(_haulix_register_asset output)
    set_property(GLOBAL APPEND PROPERTY HAULIX_ASSET_FILES ${output})
endfunction()

# A custom command's outputs can only be depended on from its own directory, so every call
# below wraps its outputs in a small target of that directory, which haulix_assets depends on.
function(_haulix_asset_group)
    string(MD5 id "${ARGN}")
    string(SUBSTRING ${id} 0 12 id)
    add_custom_target(haulix_assets_${id} DEPENDS ${ARGN})
    set_property(GLOBAL APPEND PROPERTY HAULIX_ASSET_GROUPS haulix_assets_${id})
    set_property(DIRECTORY APPEND PROPERTY HAULIX_FOLDER_ASSET_GROUPS haulix_assets_${id})
endfunction()

# haulix_asset_family(<target>): one target for every asset this folder's helpers declared, for
# the tests that need them. It waits on the helpers' own groups rather than listing their outputs
# again: two targets that list one command's output both run it, and in a parallel build the
# two copies of a file collide.
function(haulix_asset_family target)
    get_directory_property(groups HAULIX_FOLDER_ASSET_GROUPS)
    add_custom_target(${target})
    if(groups)
        add_dependencies(${target} ${groups})
    endif()
endfunction()

# haulix_svg_assets(<svg>...): each NAME.svg becomes NAME.png at the SVG's own pixel size.
function(haulix_svg_assets)
    if(NOT RSVG_CONVERT)
        message(FATAL_ERROR "rsvg-convert not found: run tools/setup.sh")
    endif()
    foreach(svg IN LISTS ARGN)
        get_filename_component(name ${svg} NAME_WE)
        get_filename_component(abs ${svg} ABSOLUTE)
        set(out ${HAULIX_ASSET_DIR}/${name}.png)
        add_custom_command(OUTPUT ${out}
            COMMAND ${RSVG_CONVERT} --format=png --output=${out} ${abs}
            DEPENDS ${abs}
            COMMENT "Rasterising ${name}.png" VERBATIM)
        _haulix_register_asset(${out})
        list(APPEND outs ${out})
    endforeach()
    _haulix_asset_group(${outs})
endfunction()

# haulix_copy_assets([DESTINATION subdir] <file>...): copied as they are.
function(haulix_copy_assets)
    cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
    set(dir ${HAULIX_ASSET_DIR})
    if(ARG_DESTINATION)
        set(dir ${HAULIX_ASSET_DIR}/${ARG_DESTINATION})
    endif()
    foreach(file IN LISTS ARG_UNPARSED_ARGUMENTS)
        get_filename_component(name ${file} NAME)
        get_filename_component(abs ${file} ABSOLUTE)
        set(out ${dir}/${name})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${CMAKE_COMMAND} -E copy ${abs} ${out}
            DEPENDS ${abs} VERBATIM)
        _haulix_register_asset(${out})
        list(APPEND outs ${out})
    endforeach()
    _haulix_asset_group(${outs})
endfunction()

# haulix_generated_assets(OUTPUTS <names relative to the asset dir>... COMMAND <cmd>...
#                         [THEN <cmd>...] DEPENDS <inputs>...): any other generator (sounds, shape
# files, terrain); THEN is a second command run after the first. In COMMAND and THEN,
# @ASSET_DIR@ stands for the asset directory.
function(haulix_generated_assets)
    cmake_parse_arguments(ARG "" "COMMENT" "OUTPUTS;COMMAND;THEN;DEPENDS" ${ARGN})
    set(outs)
    foreach(o IN LISTS ARG_OUTPUTS)
        list(APPEND outs ${HAULIX_ASSET_DIR}/${o})
    endforeach()
    string(REPLACE "@ASSET_DIR@" "${HAULIX_ASSET_DIR}" cmd "${ARG_COMMAND}")
    set(then)
    if(ARG_THEN)
        string(REPLACE "@ASSET_DIR@" "${HAULIX_ASSET_DIR}" then "${ARG_THEN}")
        set(then COMMAND ${then})
    endif()
    if(NOT ARG_COMMENT)
        set(ARG_COMMENT "Generating ${ARG_OUTPUTS}")
    endif()
    add_custom_command(OUTPUT ${outs}
        COMMAND ${cmd}
        ${then}
        DEPENDS ${ARG_DEPENDS}
        COMMENT "${ARG_COMMENT}" VERBATIM)
    foreach(o IN LISTS outs)
        _haulix_register_asset(${o})
    endforeach()
    _haulix_asset_group(${outs})
endfunction()

function(haulix_finish_assets)
    get_property(groups GLOBAL PROPERTY HAULIX_ASSET_GROUPS)
    add_custom_target(haulix_assets ALL)
    if(groups)
        add_dependencies(haulix_assets ${groups})
    endif()
    install(DIRECTORY ${HAULIX_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/haulix)
endfunction()
