# daypick_add_form(NAME <form name> SOURCES <cpp...> FILES <layout and bitmaps...>
#                  [LAYOUT <layout.json>] [CATALOG <folder of LANG.po>])
# Builds a form module as a plug-in NAME.so in the build's form folder, with its data files
# beside it, and installs both on the installed form path. With LAYOUT the module also carries
# that layout compiled (daypick::host::compiled::NAME, declared by DAYPICK_COMPILED_LAYOUT),
# made anew whenever the JSON or the pictures beside it change. CATALOG names the folder of the
# form's translations, compiled into the gettext domain daypick-NAME (po/CMakeLists.txt).
#
# Each form is registered in the global property DAYPICK_FORMS (its names, in the order of the
# calls), its catalog folder in DAYPICK_FORM_CATALOG_<NAME>: the rest of the build reads the
# forms from there (daypick_forms()), so that a form is added by this one call in its folder.
#
# The same function is installed with the CMake package: a project outside the tree does
# find_package(daypick CONFIG) and daypick_add_form(NAME MyForm SOURCES ... FILES MyForm.json).
# Outside the tree the module ships its JSON layout, which the host reads when the form opens:
# LAYOUT and CATALOG need the tree's layout compiler and catalog rules.
function(daypick_add_form)
  cmake_parse_arguments(F "" "NAME;LAYOUT;CATALOG" "SOURCES;FILES" ${ARGN})
  if(NOT F_NAME OR NOT F_SOURCES)
    message(FATAL_ERROR "daypick_add_form: NAME and SOURCES are needed")
  endif()
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "daypick_add_form(${F_NAME}): unknown arguments ${F_UNPARSED_ARGUMENTS}")
  endif()
  get_property(forms GLOBAL PROPERTY DAYPICK_FORMS)
  if(F_NAME IN_LIST forms)
    message(FATAL_ERROR "daypick_add_form: the form ${F_NAME} is added twice")
  endif()
  if((F_LAYOUT OR F_CATALOG) AND NOT TARGET daypick-layout-compile)
    message(FATAL_ERROR "daypick_add_form(${F_NAME}): LAYOUT and CATALOG are for the forms of "
      "the daypick tree; a form built outside it ships its JSON layout in FILES")
  endif()
  # Outside the tree, unless the project sets them: the form folder of its build, and the
  # package's form folder (relative to the project's install prefix: the installed form path
  # when both are installed under the same prefix).
  if(NOT DAYPICK_BUILD_FORM_DIR)
    set(DAYPICK_BUILD_FORM_DIR "${CMAKE_BINARY_DIR}/forms")
  endif()
  if(NOT DAYPICK_INSTALL_FORM_DIR)
    set(DAYPICK_INSTALL_FORM_DIR "${daypick_INSTALL_FORM_DIR}")
  endif()
  set_property(GLOBAL APPEND PROPERTY DAYPICK_FORMS ${F_NAME})
  if(F_CATALOG)
    get_filename_component(catalog ${F_CATALOG} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL PROPERTY DAYPICK_FORM_CATALOG_${F_NAME} ${catalog})
  endif()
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

# daypick_forms(<variable>): the names of the forms added so far.
function(daypick_forms out)
  get_property(forms GLOBAL PROPERTY DAYPICK_FORMS)
  set(${out} ${forms} PARENT_SCOPE)
endfunction()

# daypick_form_targets(<variable>): their module targets (form-NAME).
function(daypick_form_targets out)
  get_property(forms GLOBAL PROPERTY DAYPICK_FORMS)
  list(TRANSFORM forms PREPEND form-)
  set(${out} ${forms} PARENT_SCOPE)
endfunction()
