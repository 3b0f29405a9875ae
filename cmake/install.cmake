# Desktop integration: the menu entry and the icon of the window, in the usual XDG places.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/artwork/dotdrill.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon at each size of the hicolor theme, and scalable.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/artwork/icons/dotdrill-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME dotdrill.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/artwork/icons/dotdrill.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The licence of the handwriting face built into the program (a subset of Klee One).
install(FILES ${PROJECT_SOURCE_DIR}/artwork/fonts/OFL.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME KleeOne-OFL.txt)
