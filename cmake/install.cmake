# Desktop integration: the menu entry and the icon of the window, in the usual XDG places.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/artwork/dotdrill.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/artwork/dotdrill.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# The licence of the handwriting face built into the program (a subset of Klee One).
install(FILES ${PROJECT_SOURCE_DIR}/artwork/fonts/OFL.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME KleeOne-OFL.txt)
