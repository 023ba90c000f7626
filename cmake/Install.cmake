# SPDX-License-Identifier: MIT
if(NOT EMSCRIPTEN)
# Desktop integration and notices. The program and its assets are installed by app/CMakeLists.txt
# into CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR/haulix (share/games/haulix in a games
# layout); the game finds its assets from its own folder through the relative path between the
# two. Menu entries, icons and metadata go under share/ whatever DATADIR is: desktops look only
# there.
set(HAULIX_DESKTOP_SHARE share)
install(FILES ${PROJECT_SOURCE_DIR}/assets-src/install/haulix.desktop
        DESTINATION ${HAULIX_DESKTOP_SHARE}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets-src/install/com.bramvel.Haulix.metainfo.xml
        DESTINATION ${HAULIX_DESKTOP_SHARE}/metainfo)

# The icon at the usual hicolor sizes, drawn from its SVG, and the SVG itself as the scalable one.
set(_icon_svg ${PROJECT_SOURCE_DIR}/assets-src/ui/svg/haulix.svg)
set(_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(_icons)
foreach(size 16 24 32 48 64 128 256 512)
    set(_png ${_icon_dir}/${size}/haulix.png)
    add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_icon_dir}/${size}
        COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${_png} ${_icon_svg}
        DEPENDS ${_icon_svg} COMMENT "Drawing the ${size} px icon" VERBATIM)
    list(APPEND _icons ${_png})
    install(FILES ${_png} DESTINATION ${HAULIX_DESKTOP_SHARE}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(haulix_icons ALL DEPENDS ${_icons})
install(FILES ${_icon_svg} DESTINATION ${HAULIX_DESKTOP_SHARE}/icons/hicolor/scalable/apps)

# The manual page, from the program's own --help text.
if(TARGET haulix AND NOT CMAKE_CROSSCOMPILING)
    set(_man ${CMAKE_BINARY_DIR}/haulix.6)
    add_custom_command(OUTPUT ${_man}
        COMMAND $<TARGET_FILE:haulix> --help > ${_man}.txt
        COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/man/make_man.py ${PROJECT_VERSION} ${_man}.txt ${_man}
        DEPENDS haulix ${PROJECT_SOURCE_DIR}/tools/man/make_man.py COMMENT "Writing the manual page" VERBATIM)
    add_custom_target(haulix_man ALL DEPENDS ${_man})
    install(FILES ${_man} DESTINATION ${HAULIX_DESKTOP_SHARE}/man/man6)
endif()

# What may be used on which terms, with the fonts' own licences.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/COPYING ${PROJECT_SOURCE_DIR}/README.md
              ${HAULIX_ASSET_DIR}/FORTE.LICENSE.txt ${HAULIX_ASSET_DIR}/fonts/arial.LICENSE.txt
        DESTINATION ${HAULIX_DESKTOP_SHARE}/doc/haulix)
endif()
