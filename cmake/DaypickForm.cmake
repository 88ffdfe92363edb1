# daypick_add_form(NAME <form name> SOURCES <cpp...> FILES <layout and bitmaps...>)
# Builds a form module as a plug-in NAME.so in the build's form folder, with its data files
# beside it, and installs both on the installed form path.
function(daypick_add_form)
  cmake_parse_arguments(F "" "NAME" "SOURCES;FILES" ${ARGN})
  set(target form-${F_NAME})
  add_library(${target} MODULE ${F_SOURCES})
  target_link_libraries(${target} PRIVATE daypick::host)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${F_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${DAYPICK_BUILD_FORM_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN/../..")
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  set(copied "")
  foreach(f ${F_FILES})
    get_filename_component(fname ${f} NAME)
    add_custom_command(OUTPUT ${DAYPICK_BUILD_FORM_DIR}/${fname}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${f}
              ${DAYPICK_BUILD_FORM_DIR}/${fname}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    list(APPEND copied ${DAYPICK_BUILD_FORM_DIR}/${fname})
    install(FILES ${f} DESTINATION ${DAYPICK_INSTALL_FORM_DIR})
  endforeach()
  add_custom_target(${target}-files ALL DEPENDS ${copied})
  add_dependencies(${target} ${target}-files)
  install(TARGETS ${target} LIBRARY DESTINATION ${DAYPICK_INSTALL_FORM_DIR})
endfunction()
