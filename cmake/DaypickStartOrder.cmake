# Start-up code laid out together. A start runs a small part of each of our files' code, but the
# page cache maps a file's pages in large runs, so what a start touches, scattered, makes most of
# the file resident. With lld, in the optimised builds, every function gets a section of its own
# and the functions a start runs (cmake/start_order.txt, written by bench/start_order.sh) are
# placed first; lld also keeps the read-only data in one segment before the code, where the
# default linker splits it around the code. Measured with bench/own_pages.sh
# (docs/benchmarks.md): our files' resident pages -0.1 MiB in a window and on a terminal; the
# hot paths' speed unchanged. lld also folds functions of identical code into one
# (--icf=all: the instantiations of a template for types of one layout, the compiler's copies
# of a constructor), which leaves fewer pages to touch (a terminal start -84 KiB). Without lld
# the build links as before.
option(DAYPICK_START_ORDER "Link with lld, the start-up functions first (when lld is found)" ON)
if(DAYPICK_START_ORDER AND NOT DAYPICK_SANITIZE AND NOT DAYPICK_FUZZ)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" DAYPICK_HAVE_LLD)
  if(DAYPICK_HAVE_LLD)
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options($<${optimised}:-ffunction-sections>)
    add_link_options(-fuse-ld=lld
      $<${optimised}:-Wl,--symbol-ordering-file=${PROJECT_SOURCE_DIR}/cmake/start_order.txt>
      $<${optimised}:-Wl,--no-warn-symbol-ordering>
      $<${optimised}:-Wl,--icf=all>)
  endif()
endif()
