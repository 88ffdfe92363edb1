# RUNPATH without empty entries in the build tree.
#
# CMake pads a build-tree RUNPATH with empty entries to make room for its install-time rewrite,
# and the loader reads an empty entry as the current folder: a library planted wherever a
# program is started would be loaded. With the Makefile generators the programs and libraries
# are relinked for the install instead (their build-tree RUNPATH then holds exactly the build's
# folders, the installed copies $ORIGIN/../lib and the like); the relinked copies are made
# with every build, so that `cmake --install` finds them.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(CMAKE_NO_BUILTIN_CHRPATH ON)
endif()

# Called once every installed target exists: makes the relinked copies part of the build.
function(daypick_relink_for_install)
  if(NOT CMAKE_GENERATOR MATCHES "Makefiles")
    return()
  endif()
  # $(MAKE), so that the relinking shares the build's jobs.
  add_custom_target(daypick-relink ALL
    COMMAND $(MAKE) -f CMakeFiles/Makefile2 preinstall
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Relinking the installed programs and libraries")
  daypick_form_targets(forms)
  foreach(t daypick-host daypick-paint daypick-embed daypick daypick-demo ${forms})
    if(TARGET ${t})
      add_dependencies(daypick-relink ${t})
    endif()
  endforeach()
endfunction()
