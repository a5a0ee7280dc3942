# Runs the Windows build's programs (tests, the program itself) under Wine,
# through tools/windows/wine-run.sh, in a Wine prefix of this build folder.
# CTest then runs every test program through it.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake)

find_program(KELVARO_WINE wine REQUIRED)
set(_dirs "${KELVARO_QT_BIN_DIR}")
foreach(dll IN LISTS KELVARO_MINGW_RUNTIME_DLLS)
  get_filename_component(dir "${dll}" DIRECTORY)
  list(APPEND _dirs "${dir}")
endforeach()
list(REMOVE_DUPLICATES _dirs)
set(KELVARO_WINE_DLL_DIRS ${_dirs})
list(TRANSFORM _dirs PREPEND "--dll-dir;")

# The unit and window tests run in a 64-bit Windows prefix whatever the
# build, so a 32-bit build's tests run as on 64-bit Windows (WOW64), where
# the registry shows a 32-bit program a view of its own. The real program's
# tests of a 32-bit build run in a 32-bit Windows (tests/windows).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KELVARO_WINE_DESKTOP_ARCH win64)
else()
  set(KELVARO_WINE_DESKTOP_ARCH win32)
endif()
set(KELVARO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix the tests run in")
set(KELVARO_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh)
# The programs' own kind, so that Wine loads them directly (see wine-run.sh).
math(EXPR KELVARO_WINE_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${KELVARO_WINE_RUN} --prefix ${KELVARO_WINEPREFIX} --arch win64 ${_dirs} --platform offscreen --bits ${KELVARO_WINE_BITS} --)
