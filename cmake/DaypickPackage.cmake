# A Debian package of everything the install rules put in place: `cpack -G DEB` in the build
# folder writes daypick_<version>_<arch>.deb. Its library dependencies are read from the
# programs, libraries and form modules themselves (dpkg-shlibdeps, from dpkg-dev). The package
# documents itself (copyright, changelog) and says where lintian's rules for split library
# packages do not fit one package (cmake/debian/).
set(DAYPICK_PACKAGE_CONTACT "daypick developers <daypick@example.org>"
  CACHE STRING "The Maintainer of the Debian package: a name and <mail address>")
set(CPACK_PACKAGE_NAME daypick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "daypick")
set(CPACK_PACKAGE_CONTACT "${DAYPICK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "modal date picker for scripts and C++ programs, with its form host")
# Lines of at most 80 characters, as the control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "daypick opens a small calendar window, lets the user pick a day with the"
  "mouse or the keys and prints it; it takes the options of zenity's calendar."
  "Without a display it shows the same calendar on the terminal."
  "The package also holds daypick-demo, the libraries for C++ programs (with"
  "their CMake package and pkg-config file) and the form modules.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install runs with the package's own prefix (DESTDIR points into CPack's staging folder),
# so that what the install writes with its prefix in it (daypick.pc) names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DaypickStrip.cmake)
set(CPACK_DAYPICK_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are in the package: dpkg-shlibdeps looks for them there.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The fonts are opened by their files or through fontconfig, so no library names them; and
# fontconfig is loaded with dlopen when a font needs it, so no library's needs name it either
# (2.12.6 is the oldest version with every function the painter looks up); FriBidi likewise,
# when a text is right to left (1.0 brought the bracket pairs).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libfontconfig1 (>= 2.12.6), libfribidi0 (>= 1.0)")
# Faces for the characters the Liberation families lack, which the painter draws from whatever
# installed face has them: Japanese (and the other CJK scripts' common characters), Arabic and
# Hebrew. Without them such text is drawn as boxes, with a word on standard error.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, fonts-dejavu-core")

# libc's ldconfig trigger instead of maintainer scripts that call ldconfig: CPack writes those
# unless the package brings its own postinst and postrm, and names that do not exist add none.
set(DAYPICK_DEB_CONTROL ${CMAKE_BINARY_DIR}/debian-control)
file(WRITE ${DAYPICK_DEB_CONTROL}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${DAYPICK_DEB_CONTROL}/triggers
    ${DAYPICK_DEB_CONTROL}/none/postinst ${DAYPICK_DEB_CONTROL}/none/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# /usr/share/doc/daypick: the copyright and the changelog (compressed, as policy wants).
set(DAYPICK_DEB_DOC ${CMAKE_INSTALL_DATADIR}/doc/daypick)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian-doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian-doc
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
          ${CMAKE_BINARY_DIR}/debian-doc/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
  VERBATIM)
add_custom_target(daypick-package-docs ALL DEPENDS ${CMAKE_BINARY_DIR}/debian-doc/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
              ${CMAKE_BINARY_DIR}/debian-doc/changelog.gz
        DESTINATION ${DAYPICK_DEB_DOC})
# lintian's overrides are the package's alone: a plain install leaves them out (the component
# "debian" is installed by name only), the package installs everything and them.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME daypick
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
