# A Debian package of everything the install rules put in place: `cpack -G DEB` in the build
# folder writes daypick_<version>_<arch>.deb. Its library dependencies are read from the
# programs, libraries and form modules themselves (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_PACKAGE_NAME daypick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "daypick")
set(CPACK_PACKAGE_CONTACT "daypick developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "modal date picker for scripts and C++ programs, with its form host")
set(CPACK_PACKAGE_DESCRIPTION
    "daypick opens a small calendar window, lets the user pick a day with the mouse or the keys and prints it; it takes the options of zenity's calendar. The package also holds daypick-demo, the libraries for C++ programs (CMake package and pkg-config file) and the form modules.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are in the package: dpkg-shlibdeps looks for them there.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The fonts are opened by name through fontconfig, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
include(CPack)
