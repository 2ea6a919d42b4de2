# The Debian package: `cpack -G DEB` in the build folder (tests/package checks it). Its shared
# library dependencies are read from the binaries (dpkg-shlibdeps, from dpkg-dev); what is only
# opened at run time is named by hand: the fonts the UI draws with, and OpenGL (libgl1, which
# brings Mesa's drivers), which SDL and libepoxy load themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kerbside developers")
set(CPACK_PACKAGE_CONTACT "The Kerbside developers <kerbside@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city bus driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Drive a city bus along its route against the clock: serve every bus stop, mind the traffic
lights, keep the bus in one piece and reach the finish. Buy buses in the garage with what the
levels pay.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
# Debug information stays in the build tree; the package carries stripped binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
