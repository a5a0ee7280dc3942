# Qt's own catalogues (qtbase_<language>.qm: the standard buttons and
# dialogs in the user's language), in a translations folder beside the
# program, where it looks for them on Windows. The catalogues hold no code:
# the build machine's (Debian's qt6-translations-l10n) serve, as the Qt built
# for Windows comes without them. Copied beside the built program too, so
# the tests under Wine find them as the installed program does.
set(KELVARO_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "Folder of Qt's catalogues qtbase_*.qm to ship with the Windows program")
file(GLOB KELVARO_QT_CATALOGUES "${KELVARO_QT_TRANSLATIONS_DIR}/qtbase_*.qm")
if(NOT KELVARO_QT_CATALOGUES)
  message(FATAL_ERROR "No qtbase_*.qm in ${KELVARO_QT_TRANSLATIONS_DIR} (Debian's qt6-translations-l10n)")
endif()
install(FILES ${KELVARO_QT_CATALOGUES} DESTINATION translations)
add_custom_target(kelvaro_qt_catalogues ALL
                  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${KELVARO_EXECUTABLE}>/translations
                  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KELVARO_QT_CATALOGUES}
                          $<TARGET_FILE_DIR:${KELVARO_EXECUTABLE}>/translations
                  VERBATIM)
