# The Debian package, dotdrill_<version>_amd64.deb, made by CPack's DEB generator (`make deb`,
# or `cpack -G DEB` in a build directory): the program, its man page, the menu entry and icon
# (cmake/install.cmake), the copyright file with the built-in face's licence, a changelog, and the
# web edition when a built site is named. Depends lists the libraries the program links, found by
# dpkg-shlibdeps, and libcups2, which the print service opens at run time.
include(GNUInstallDirs)

# The man page, made by help2man from `dotdrill --help` and `--version`, with each command's help
# after it. Built with the program when help2man is there; `make deb` requires it.
option(DOTDRILL_REQUIRE_MAN_PAGE "Fail when the man page cannot be made (help2man missing)" OFF)
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/dotdrill.1.gz)
  add_custom_command(
    OUTPUT ${man_page}
    COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/man_page.sh ${HELP2MAN} $<TARGET_FILE:dotdrill> ${man_page}
    DEPENDS dotdrill ${PROJECT_SOURCE_DIR}/packaging/man_page.sh
    COMMENT "Writing the man page dotdrill.1.gz"
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(DOTDRILL_REQUIRE_MAN_PAGE)
  message(FATAL_ERROR "help2man is needed for the man page: apt-get install help2man")
endif()

# Debian's changelog of a native package, compressed without a time stamp so that it is the same
# in every build of one version.
set(DOTDRILL_PACKAGE_MAINTAINER "dotdrill developers <dotdrill@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/changelog)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The web edition for offline use, when its site has been built (`make deb` names build-web/site
# when it holds one).
set(DOTDRILL_WEB_SITE "" CACHE PATH "A built web site to install under share/dotdrill/web (optional)")
if(DOTDRILL_WEB_SITE)
  if(NOT EXISTS ${DOTDRILL_WEB_SITE}/index.html)
    message(FATAL_ERROR "DOTDRILL_WEB_SITE=${DOTDRILL_WEB_SITE} holds no index.html")
  endif()
  install(DIRECTORY ${DOTDRILL_WEB_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dotdrill/web)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dotdrill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${DOTDRILL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worksheets of decimal arithmetic drills for elementary pupils")
# CPack puts the summary first, as the synopsis, and this after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "dotdrill prints worksheets of decimal addition, subtraction, multiplication\n"
    "and division, written and long division included, for Japanese elementary\n"
    "schools: in a window, or with `dotdrill print` into a PDF file, PNG pages\n"
    "or a printer of the system's print service. Each sheet can carry its\n"
    "answers, a separate answer sheet or a copy with the answers in red.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2")
# The window's Japanese face and Qt's own dialogs in Japanese; the sheets need neither.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
