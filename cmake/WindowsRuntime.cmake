# What a program of the Windows build loads at run time besides its own code:
# the MinGW runtime libraries and Qt's libraries and plugins. The tests under
# Wine find them through WINEPATH, the installer carries copies of them.
#   KELVARO_MINGW_RUNTIME_DLLS   full paths of the compiler's runtime DLLs
#   KELVARO_MINGW_RUNTIME_DLL_NAMES  their file names
#   KELVARO_QT_BIN_DIR           Qt's DLL folder
#   KELVARO_QT_*_PLUGIN          the plugins the program loads
include_guard(GLOBAL)

# The 64-bit compiler unwinds exceptions through Windows' own tables (SEH),
# the 32-bit one through DWARF tables: each has its own libgcc.
# KELVARO_MINGW_OTHER_KIND_DLL_NAMES: what only the other kind ships.
set(_kelvaro_runtime_64 libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
set(_kelvaro_runtime_32 libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KELVARO_MINGW_RUNTIME_DLL_NAMES ${_kelvaro_runtime_64})
  set(KELVARO_MINGW_OTHER_KIND_DLL_NAMES ${_kelvaro_runtime_32})
else()
  set(KELVARO_MINGW_RUNTIME_DLL_NAMES ${_kelvaro_runtime_32})
  set(KELVARO_MINGW_OTHER_KIND_DLL_NAMES ${_kelvaro_runtime_64})
endif()
list(REMOVE_ITEM KELVARO_MINGW_OTHER_KIND_DLL_NAMES ${KELVARO_MINGW_RUNTIME_DLL_NAMES})
set(KELVARO_MINGW_RUNTIME_DLLS)
foreach(dll IN LISTS KELVARO_MINGW_RUNTIME_DLL_NAMES)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # The compiler echoes the bare name back when it does not know the file.
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler's runtime library ${dll} was not found")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND KELVARO_MINGW_RUNTIME_DLLS "${path}")
endforeach()

# The DLL behind an imported Qt target (Qt's libraries and plugins alike).
function(kelvaro_qt_dll target out)
  foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION)
    get_target_property(location ${target} ${property})
    if(location)
      set(${out} "${location}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No DLL found for ${target}")
endfunction()

kelvaro_qt_dll(Qt6::Core _qtcore)
get_filename_component(KELVARO_QT_BIN_DIR "${_qtcore}" DIRECTORY)
# The plugins the program loads: the window system, the native look of the
# standard controls, JPEG pictures.
kelvaro_qt_dll(Qt6::QWindowsIntegrationPlugin KELVARO_QT_PLATFORM_PLUGIN)
kelvaro_qt_dll(Qt6::QWindowsVistaStylePlugin KELVARO_QT_STYLE_PLUGIN)
kelvaro_qt_dll(Qt6::QJpegPlugin KELVARO_QT_JPEG_PLUGIN)
foreach(plugin PLATFORM STYLE JPEG)
  get_filename_component(KELVARO_QT_${plugin}_PLUGIN_NAME "${KELVARO_QT_${plugin}_PLUGIN}" NAME)
endforeach()
