# `make package`: a Debian package of what `make install` installs, under /usr.
# Its dependencies are the shared libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk1)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The vesk1 developers")
set(CPACK_PACKAGE_CONTACT "The vesk1 developers <vesk1@example.org>")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "About Vesk News #1, a DOS disk magazine, in the terminal
A faithful re-creation of the text-mode electronic magazine About Vesk News #1:
its menus, articles, ANSI ad screens and VGA pictures, in any terminal of 80x25
or more. Start it with the command vesk1.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
