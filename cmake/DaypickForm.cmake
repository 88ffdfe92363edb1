# daypick_add_form(NAME <form name> SOURCES <cpp...> FILES <layout and bitmaps...>
#                  [LAYOUT <layout.json>])
# Builds a form module as a plug-in NAME.so in the build's form folder, with its data files
# beside it, and installs both on the installed form path. With LAYOUT the module also carries
# that layout compiled (daypick::host::compiled::NAME, declared by DAYPICK_COMPILED_LAYOUT),
# made anew whenever the JSON or the pictures beside it change.
function(daypick_add_form)
  cmake_parse_arguments(F "" "NAME;LAYOUT" "SOURCES;FILES" ${ARGN})
  set(target form-${F_NAME})
  set(sources ${F_SOURCES})
  if(F_LAYOUT)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_layout.cpp)
    set(inputs "")
    foreach(f ${F_FILES})
      list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    add_custom_command(OUTPUT ${generated}
      COMMAND daypick-layout-compile ${CMAKE_CURRENT_SOURCE_DIR}/${F_LAYOUT} ${F_NAME} ${generated}
      DEPENDS daypick-layout-compile ${inputs}
      COMMENT "Compiling the layout ${F_LAYOUT}"
      VERBATIM)
    list(APPEND sources ${generated})
  endif()
  add_library(${target} MODULE ${sources})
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
