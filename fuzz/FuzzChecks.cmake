# The checks shared by the fuzz targets, their regression replay (tests) and the soak.
if(NOT TARGET daypick-fuzzcheck)
  set(_daypick_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
  add_library(daypick-fuzzcheck STATIC
    ${_daypick_fuzz_dir}/dateval_check.cpp
    ${_daypick_fuzz_dir}/layout_check.cpp
    ${_daypick_fuzz_dir}/bmp_check.cpp
    ${_daypick_fuzz_dir}/picker_events.cpp
    ${_daypick_fuzz_dir}/picker_session.cpp
    ${_daypick_fuzz_dir}/picker_checks.cpp
    ${_daypick_fuzz_dir}/events_check.cpp
    ${_daypick_fuzz_dir}/ranged_check.cpp
    ${_daypick_fuzz_dir}/termkeys_check.cpp)
  target_include_directories(daypick-fuzzcheck PUBLIC ${_daypick_fuzz_dir})
  target_link_libraries(daypick-fuzzcheck PUBLIC daypick::host daypick::testsupport
    daypick::terminal)
endif()
