# Two builds of one commit give the same bytes, whoever makes them, in
# whatever folders and at whatever time, so that anyone can check a release
# by building it again (tools/release.sh; the release_reproducible tests).
#   KELVARO_SOURCE_DATE_EPOCH  the one time the shipped files carry: the
#                              environment's SOURCE_DATE_EPOCH, else the
#                              commit's time, else 0 outside a checkout
include_guard(GLOBAL)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KELVARO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE KELVARO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _git_failed ERROR_QUIET)
  if(_git_failed OR NOT KELVARO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(KELVARO_SOURCE_DATE_EPOCH 0)
  endif()
  # A new commit or checkout moves the time: the build configures again.
  execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" rev-parse --git-path logs/HEAD
                  OUTPUT_VARIABLE _head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_head_log)
    get_filename_component(_head_log "${_head_log}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    if(EXISTS "${_head_log}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_head_log}")
    endif()
  endif()
endif()

# No folder of the build machine in what ships: file names in the debug data
# and in __FILE__ are relative to the source or the build folder. GCC takes
# the map given last first, so the build folder, often inside the source
# folder, wins for its own files.
# (ccache with a CCACHE_BASEDIR hands the compiler the source's path relative
# to the build folder instead: that one is mapped too.)
file(RELATIVE_PATH _source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${_source_from_build}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
# moc's code includes each header by its path relative to the generated
# file, which goes up out of the build folder as many steps as it is deep;
# with the prefix it includes it by its path below an include folder
# ("ui/look/Style.h"), the same from every build folder.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)

# MinGW's linker stamps the link's time into every program and DLL unless told
# not to; binutils' strip stamps its own time, or SOURCE_DATE_EPOCH when that
# is set, which is why the install rules strip with it.
if(WIN32 AND NOT MSVC)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Qt's resource compiler stores each picture's file time, which is the time
# of the checkout, unless SOURCE_DATE_EPOCH says otherwise: every command
# the build runs gets it.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KELVARO_SOURCE_DATE_EPOCH}")
