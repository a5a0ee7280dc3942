# What a program of the Windows build loads at run time besides its own code:
# the MinGW runtime libraries and Qt's libraries and plugins. The tests under
# Wine find them through WINEPATH, the installer carries copies of them.
#   KELVARO_MINGW_RUNTIME_DLLS   full paths of the compiler's runtime DLLs
#   KELVARO_QT_BIN_DIR           Qt's DLL folder
#   KELVARO_QT_PLUGINS_DIR       Qt's plugin folder
include_guard(GLOBAL)

set(KELVARO_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # The compiler echoes the bare name back when it does not know the file.
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler's runtime library ${dll} was not found")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND KELVARO_MINGW_RUNTIME_DLLS "${path}")
endforeach()

get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _qtcore)
  get_target_property(_qtcore Qt6::Core LOCATION)
endif()
get_filename_component(KELVARO_QT_BIN_DIR "${_qtcore}" DIRECTORY)
set(KELVARO_QT_PLUGINS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
if(NOT EXISTS "${KELVARO_QT_PLUGINS_DIR}/platforms")
  message(FATAL_ERROR "Qt's plugins were not found at ${KELVARO_QT_PLUGINS_DIR}")
endif()
