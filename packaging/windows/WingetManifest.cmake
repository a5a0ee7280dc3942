# The winget manifest of this version (version, installer and default-locale
# files, schema 1.6.0), written beside the setup program once CPack has made
# it, since the installer file names the setup program's SHA-256. Every value
# comes from the facts the setup program itself states (facts.nsh), so the
# manifest says what the setup program does: it installs for the machine
# (each installer's Scope), its Apps and Features entry has the key ProductCode and the
# DisplayName PackageName, it is silent with /S, and a newer version
# installed over an older one upgrades it in place (UpgradeBehavior install).
set(KELVARO_WINGET_ID "${KELVARO_MAKER}.${KELVARO_TITLE}")
string(REPLACE " " "" KELVARO_WINGET_ID "${KELVARO_WINGET_ID}")
set(KELVARO_WINGET_ID ${KELVARO_WINGET_ID} PARENT_SCOPE)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/WingetManifest.in.cmake
               ${CMAKE_CURRENT_BINARY_DIR}/WingetManifest.cmake @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/WingetManifest.cmake)
