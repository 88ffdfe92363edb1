include(CMakePackageConfigHelpers)

set(DAYPICK_EXPORT_TARGETS daypick-host)
if(TARGET daypick-paint)
  list(APPEND DAYPICK_EXPORT_TARGETS daypick-paint)
endif()
if(TARGET daypick-embed)
  list(APPEND DAYPICK_EXPORT_TARGETS daypick-embed)
endif()
set_target_properties(daypick-host PROPERTIES EXPORT_NAME host)
if(TARGET daypick-paint)
  set_target_properties(daypick-paint PROPERTIES EXPORT_NAME paint)
endif()
if(TARGET daypick-embed)
  set_target_properties(daypick-embed PROPERTIES EXPORT_NAME daypick)
endif()

install(TARGETS ${DAYPICK_EXPORT_TARGETS} EXPORT daypickTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The public headers only, under include/daypick/: <daypick/daypick.h> and <daypick/host/...>.
# The painter's and the window backend's are internal.
file(GLOB DAYPICK_HOST_PUBLIC_HEADERS ${PROJECT_SOURCE_DIR}/host/*.h)
install(FILES ${DAYPICK_HOST_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/daypick/host)
if(EXISTS ${PROJECT_SOURCE_DIR}/embed/daypick.h)
  install(FILES ${PROJECT_SOURCE_DIR}/embed/daypick.h ${PROJECT_SOURCE_DIR}/embed/export.h
    ${PROJECT_BINARY_DIR}/embed/daypick_version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/daypick)
endif()
install(EXPORT daypickTargets NAMESPACE daypick:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/daypick)

file(WRITE ${CMAKE_BINARY_DIR}/daypickConfig.cmake.in [=[
@PACKAGE_INIT@
include("${CMAKE_CURRENT_LIST_DIR}/daypickTargets.cmake")
set(daypick_FORM_DIR "@PACKAGE_DAYPICK_INSTALL_FORM_DIR@")
check_required_components(daypick)
]=])
configure_package_config_file(${CMAKE_BINARY_DIR}/daypickConfig.cmake.in
  ${CMAKE_BINARY_DIR}/daypickConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/daypick
  PATH_VARS DAYPICK_INSTALL_FORM_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/daypickConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/daypickConfig.cmake ${CMAKE_BINARY_DIR}/daypickConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/daypick)

set(DAYPICK_PC_LIBS "-ldaypick-host")
if(TARGET daypick-embed)
  set(DAYPICK_PC_LIBS "-ldaypick ${DAYPICK_PC_LIBS}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/DaypickPkgConfig.cmake)
daypick_write_pc(${CMAKE_BINARY_DIR}/daypick.pc "${CMAKE_INSTALL_LIBDIR}" "${CMAKE_INSTALL_INCLUDEDIR}"
  "${DAYPICK_INSTALL_FORM_DIR}" "${PROJECT_VERSION}" "${DAYPICK_PC_LIBS}")
install(FILES ${CMAKE_BINARY_DIR}/daypick.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The installed libraries find each other beside themselves.
set_target_properties(${DAYPICK_EXPORT_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN")
