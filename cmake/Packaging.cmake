# Installation as a desktop program and the Debian package (made by
# "sh scripts/package.sh", or cpack in a build folder).
install(TARGETS tesvane tesvane-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_subdirectory(packaging/linux)

# Installing (and so cpack) takes what the build folder holds: it needs the
# two programs built, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${TESVANE_PROGRAM_NAME})
set(CPACK_PACKAGE_CONTACT "Tesvane <tesvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tally sheets of round logs and sawn timber")
# The summary above becomes the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tesvane records a timber trader's orders of round logs and sawn timber,
computes each line's volume and value, fills unit prices from a price
table and prints tally sheets. The orders are kept in a local SQLite
database in the user's data folder. Chinese user interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries linked in are found by dpkg-shlibdeps; what the program loads at
# run time is named here: the SQLite driver, the Chinese font of the sheets
# and windows, and Qt's Chinese texts on standard buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_STRIP_FILES ON)
include(CPack)
