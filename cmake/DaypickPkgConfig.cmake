# daypick.pc for an install into PREFIX (an absolute folder) whose library folder is LIBDIR
# (relative to the prefix, any depth: "lib", "lib/x86_64-linux-gnu"). Used by the install
# rules, and run alone by the tests:
#   cmake -DPREFIX=/usr -DLIBDIR=lib/x86_64-linux-gnu -DINCLUDEDIR=include -DFORMDIR=...
#         -DVERSION=2.0.0 -DLIBS="-ldaypick -ldaypick-host" -DOUT=daypick.pc -P DaypickPkgConfig.cmake
function(daypick_write_pc out prefix libdir includedir formdir version libs)
  # Plain paths ("/usr", not "/usr/" or "/x/../usr"): pkg-config prints them as they are.
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  if(prefix STREQUAL "/")
    set(prefix "")
  endif()
  # A folder given relative to the prefix, or absolute (-DCMAKE_INSTALL_LIBDIR=/opt/lib).
  foreach(v libdir includedir formdir)
    cmake_path(SET ${v} NORMALIZE "${${v}}")
    string(REGEX REPLACE "(.)/$" "\\1" ${v} "${${v}}")
    if(NOT IS_ABSOLUTE "${${v}}")
      set(${v} "\${prefix}/${${v}}")
    endif()
  endforeach()
  file(WRITE "${out}" "prefix=${prefix}
libdir=${libdir}
includedir=${includedir}
formdir=${formdir}

Name: daypick
Description: A modal date-picker form and the form host it runs on
Version: ${version}
Libs: -L\${libdir} ${libs}
Cflags: -I\${includedir}
")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND NOT CMAKE_PARENT_LIST_FILE)
  daypick_write_pc("${OUT}" "${PREFIX}" "${LIBDIR}" "${INCLUDEDIR}" "${FORMDIR}" "${VERSION}"
    "${LIBS}")
endif()
