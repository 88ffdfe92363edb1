# daypick.pc for an install whose library folder is LIBDIR (relative to the prefix, any depth:
# "lib", "lib64", "lib/x86_64-linux-gnu"). The prefix is found from the file's own place, so the
# installed tree can be moved. Used by the install rules, and run alone by the tests:
#   cmake -DLIBDIR=lib/x86_64-linux-gnu -DINCLUDEDIR=include -DFORMDIR=... -DVERSION=1.3.0
#         -DLIBS="-ldaypick -ldaypick-host" -DOUT=daypick.pc -P DaypickPkgConfig.cmake
function(daypick_write_pc out libdir includedir formdir version libs)
  # From LIBDIR/pkgconfig back up to the prefix: one ".." per folder.
  string(REGEX REPLACE "/+$" "" libdir "${libdir}")
  string(REPLACE "/" ";" parts "${libdir}/pkgconfig")
  set(up "")
  foreach(part IN LISTS parts)
    if(NOT part STREQUAL "" AND NOT part STREQUAL ".")
      string(APPEND up "/..")
    endif()
  endforeach()
  file(WRITE "${out}" "prefix=\${pcfiledir}${up}
libdir=\${prefix}/${libdir}
includedir=\${prefix}/${includedir}
formdir=\${prefix}/${formdir}

Name: daypick
Description: A modal date-picker form and the form host it runs on
Version: ${version}
Libs: -L\${libdir} ${libs}
Cflags: -I\${includedir}
")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND NOT CMAKE_PARENT_LIST_FILE)
  daypick_write_pc("${OUT}" "${LIBDIR}" "${INCLUDEDIR}" "${FORMDIR}" "${VERSION}" "${LIBS}")
endif()
