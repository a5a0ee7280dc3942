# The compiler and linker flags of a Debian package build, hardening
# included: what dpkg-buildflags gives with hardening=+all (-O2,
# -fstack-protector-strong, _FORTIFY_SOURCE, -Wformat-security, full RELRO with
# BIND_NOW, and the paths of this folder taken out of the debug data).
#
# Included before project(), so the flags become the first values of
# CMAKE_CXX_FLAGS and the linker flag variables of a new build folder, as the
# environment's CXXFLAGS and LDFLAGS would. CMake reads no CPPFLAGS, so the
# preprocessor flags go with the compiler flags, as in Debian's own CMake builds.
find_program(KELVARO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(kelvaro_debian_buildflag out name)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${KELVARO_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

kelvaro_debian_buildflag(_deb_cppflags CPPFLAGS)
kelvaro_debian_buildflag(_deb_cxxflags CXXFLAGS)
kelvaro_debian_buildflag(_deb_ldflags LDFLAGS)
set(CMAKE_CXX_FLAGS_INIT "${_deb_cppflags} ${_deb_cxxflags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_deb_ldflags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_deb_ldflags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_deb_ldflags}")
# The optimisation level is dpkg-buildflags' choice (-O2); the Release
# configuration only adds NDEBUG, where it would otherwise add -O3 after it.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "Flags used by the CXX compiler during RELEASE builds.")
