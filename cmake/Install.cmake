# Desktop integration: the menu entry and its icon. The program and its assets are installed by
# app/CMakeLists.txt; the game finds the assets at ../share/haulix beside its executable.
install(FILES ${PROJECT_SOURCE_DIR}/assets-src/install/haulix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The generated icon is 256 x 256, the size of its hicolor folder.
install(FILES ${HAULIX_ASSET_DIR}/haulix.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
