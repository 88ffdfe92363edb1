include(CMakePackageConfigHelpers)

# What an application builds against: the host (its public headers under <daypick/host/...>)
# and libdaypick (<daypick/daypick.h>). The painter is installed as a library the window
# module runs on, with no headers, no development link and no CMake target.
set(DAYPICK_EXPORT_TARGETS daypick-host)
set_target_properties(daypick-host PROPERTIES EXPORT_NAME host)
file(GLOB DAYPICK_HOST_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/*.h)
target_sources(daypick-host PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
  FILES ${DAYPICK_HOST_PUBLIC_HEADERS})
if(TARGET daypick-embed)
  list(APPEND DAYPICK_EXPORT_TARGETS daypick-embed)
  set_target_properties(daypick-embed PROPERTIES EXPORT_NAME daypick)
  target_sources(daypick-embed PUBLIC FILE_SET HEADERS
    BASE_DIRS ${PROJECT_SOURCE_DIR}/embed ${PROJECT_BINARY_DIR}/embed
    FILES ${PROJECT_SOURCE_DIR}/embed/daypick.h ${PROJECT_SOURCE_DIR}/embed/export.h
          ${PROJECT_BINARY_DIR}/embed/daypick_version.h)
endif()

install(TARGETS ${DAYPICK_EXPORT_TARGETS} EXPORT daypickTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/daypick)
if(TARGET daypick-paint)
  install(TARGETS daypick-paint LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
endif()
install(EXPORT daypickTargets NAMESPACE daypick:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/daypick)

file(WRITE ${CMAKE_BINARY_DIR}/daypickConfig.cmake.in [=[
@PACKAGE_INIT@
include("${CMAKE_CURRENT_LIST_DIR}/daypickTargets.cmake")
set(daypick_FORM_DIR "@PACKAGE_DAYPICK_INSTALL_FORM_DIR@")
# daypick_add_form(), for a form module built outside the tree; it installs the module into
# the form folder under the project's own prefix that this package has under its prefix.
set(daypick_INSTALL_FORM_DIR "@DAYPICK_INSTALL_FORM_DIR@")
include("${CMAKE_CURRENT_LIST_DIR}/DaypickForm.cmake")
check_required_components(daypick)
]=])
configure_package_config_file(${CMAKE_BINARY_DIR}/daypickConfig.cmake.in
  ${CMAKE_BINARY_DIR}/daypickConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/daypick
  PATH_VARS DAYPICK_INSTALL_FORM_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/daypickConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/daypickConfig.cmake ${CMAKE_BINARY_DIR}/daypickConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/DaypickForm.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/daypick)

# daypick.pc names the prefix the install goes to (`--prefix`, or /usr in the package), so
# its paths are plain ones; it is written when the install runs.
set(DAYPICK_PC_LIBS "-ldaypick-host")
if(TARGET daypick-embed)
  set(DAYPICK_PC_LIBS "-ldaypick ${DAYPICK_PC_LIBS}")
endif()
install(CODE "
  include(\"${CMAKE_CURRENT_LIST_DIR}/DaypickPkgConfig.cmake\")
  daypick_write_pc(\"${CMAKE_BINARY_DIR}/pkgconfig/daypick.pc\" \"\${CMAKE_INSTALL_PREFIX}\"
    \"${CMAKE_INSTALL_LIBDIR}\" \"${CMAKE_INSTALL_INCLUDEDIR}\" \"${DAYPICK_INSTALL_FORM_DIR}\"
    \"${PROJECT_VERSION}\" \"${DAYPICK_PC_LIBS}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
    TYPE FILE FILES \"${CMAKE_BINARY_DIR}/pkgconfig/daypick.pc\")")

# The installed libraries find each other beside themselves.
set_target_properties(${DAYPICK_EXPORT_TARGETS} daypick-paint PROPERTIES INSTALL_RPATH "$ORIGIN")
