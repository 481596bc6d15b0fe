# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The manual page, the copyright and the changelog, and the Debian package
# (`make deb`, or `cpack -G DEB` in the build directory) of everything that
# `cmake --install` installs.
include(GNUInstallDirs)

set(TRENIVO_MAINTAINER "The Trenivo developers <trenivo@example.org>" CACHE STRING
    "Maintainer of the Debian package: a name and an address in angle brackets")

set(TRENIVO_VERSION "${PROJECT_VERSION}")
set(_pkg "${CMAKE_BINARY_DIR}/packaging")
configure_file("${PROJECT_SOURCE_DIR}/packaging/trenivo.1" "${_pkg}/trenivo.1" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.in" "${_pkg}/changelog" @ONLY)
install(FILES "${_pkg}/trenivo.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${_pkg}/changelog"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/trenivo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trenivo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Trenivo developers")
set(CPACK_PACKAGE_CONTACT "${TRENIVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn English-Slovak vocabulary")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# the manual pages and the changelog go into the package compressed; the
# programs lose their .comment section and lintian gets its overrides
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debian-compress.cmake"
    "${CMAKE_CURRENT_LIST_DIR}/debian-finish.cmake")
set(CPACK_TRENIVO_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_TRENIVO_LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRENIVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# the libraries the program links, found by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the fonts the windows are laid out for, the voices of the spoken words, and
# Qt's own Slovak texts (standard buttons, the file dialog) for the Slovak interface
# the charts of the Progress window too (dpkg-shlibdeps finds them as well)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, espeak-ng-data, qt6-translations-l10n, libqt6charts6")
# the long description below the summary
set(CPACK_PACKAGE_DESCRIPTION "\
Trenivo keeps a list of Slovak-English word pairs, each word optionally
with a recorded pronunciation, and helps you learn them: edit the list in
a table and search it as you type, keep a separate grammar list, drill
yourself in either direction with a running score, attach WAV recordings
to words, and have the list read aloud, each Slovak word spelled letter by
letter and then the English one. The interface is in English or Slovak.")
include(CPack)
