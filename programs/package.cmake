# `make package`: a Debian package of what `make install` installs, under /usr.
# Its dependencies are the shared libraries the programs link, as dpkg-shlibdeps finds them.
# A packager names themselves and the project's home page (docs/packaging.md):
#   cmake -DVESK_PACKAGE_MAINTAINER="Name <address>" -DVESK_PACKAGE_HOMEPAGE=https://...
# The defaults say that the package is a local build, not one handed out.
set(VESK_PACKAGE_MAINTAINER "Unnamed local builder <local-build@vesk1.invalid>"
  CACHE STRING "The Maintainer of the Debian package: \"Name <address>\"")
set(VESK_PACKAGE_HOMEPAGE "https://local-build.vesk1.invalid/"
  CACHE STRING "The Homepage of the Debian package")
set(VESK_PACKAGE_REVISION 0local1 CACHE STRING "The Debian revision of the package (its version is VERSION-REVISION)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk1)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The vesk1 developers")
set(CPACK_PACKAGE_CONTACT ${VESK_PACKAGE_MAINTAINER})
set(CPACK_VERBATIM_VARIABLES ON)
# The description names the issue: programs/package_issue.cmake sets it when cpack runs, from the
# issue's number, title and date in its content table.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A DOS disk magazine, in the terminal
A faithful re-creation of a text-mode electronic magazine: its menus, articles,
ANSI ad screens and VGA pictures, in any terminal of 80x25 or more. Start it
with the command vesk1.")
set(CPACK_VESK_ISSUE_IDENTITY ${ISSUE_IDENTITY})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_issue.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VESK_PACKAGE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VESK_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

# The package's own changelog, beside the upstream one (changelog.gz), in the package only.
set(VESK_PACKAGE_FULL_VERSION ${PROJECT_VERSION}-${VESK_PACKAGE_REVISION})
configure_file(${CMAKE_SOURCE_DIR}/programs/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/programs/debian/install_changelog.cmake.in
  ${CMAKE_BINARY_DIR}/debian/install_changelog.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_BINARY_DIR}/debian/install_changelog.cmake)
include(CPack)
