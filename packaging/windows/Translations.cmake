# Qt's own catalogues (qtbase_<language>.qm: the standard buttons and the
# text boxes' context menu in the user's language), in a translations folder
# beside the program, where it looks for them on Windows. The catalogues hold
# no code: the build machine's (Debian's qt6-translations-l10n) serve, as the
# Qt built for Windows comes without them. Each is cut down to the contexts
# whose texts the program's windows can show: whole, the 29 catalogues would
# add 4.6 MB to the installed folder (a sixth of it) for file, print, colour
# and font dialogs, sockets and SQL drivers the program never shows. Copied
# beside the built program too, so the tests under Wine find them as the
# installed program does.
set(KELVARO_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "Folder of Qt's catalogues qtbase_*.qm to ship with the Windows program")
file(GLOB kelvaro_qt_sources "${KELVARO_QT_TRANSLATIONS_DIR}/qtbase_*.qm")
if(NOT kelvaro_qt_sources)
  message(FATAL_ERROR "No qtbase_*.qm in ${KELVARO_QT_TRANSLATIONS_DIR} (Debian's qt6-translations-l10n)")
endif()
find_program(KELVARO_LCONVERT lconvert HINTS /usr/lib/qt6/bin REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Message boxes' standard buttons, the text boxes' and scroll bars' context
# menus with their Unicode control character submenu, the key names of menu
# shortcuts, the layout direction, the names of accessible actions, and the
# window buttons' tips.
set(kelvaro_qt_contexts
    QPlatformTheme QMessageBox QDialogButtonBox QDialog QLineEdit QWidgetTextControl
    QUnicodeControlCharacterMenu QScrollBar QShortcut QGuiApplication QApplication
    QAccessibleActionInterface QWidget CloseButton QWhatsThisAction)

set(KELVARO_QT_CATALOGUES "")
foreach(source IN LISTS kelvaro_qt_sources)
  get_filename_component(name ${source} NAME)
  set(trimmed ${CMAKE_CURRENT_BINARY_DIR}/translations/${name})
  add_custom_command(OUTPUT ${trimmed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/translations
                     COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/windows/trim-catalogue.py
                             ${KELVARO_LCONVERT} ${source} ${trimmed} ${kelvaro_qt_contexts}
                     DEPENDS ${source} ${PROJECT_SOURCE_DIR}/tools/windows/trim-catalogue.py
                     VERBATIM)
  list(APPEND KELVARO_QT_CATALOGUES ${trimmed})
endforeach()
install(FILES ${KELVARO_QT_CATALOGUES} DESTINATION translations)
add_custom_target(kelvaro_qt_catalogues ALL
                  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${KELVARO_EXECUTABLE}>/translations
                  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KELVARO_QT_CATALOGUES}
                          $<TARGET_FILE_DIR:${KELVARO_EXECUTABLE}>/translations
                  DEPENDS ${KELVARO_QT_CATALOGUES}
                  VERBATIM)
