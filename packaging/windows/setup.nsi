; The setup program of the Windows build and its uninstaller.
;
; facts.nsh (written by CMake) names the program, its version and maker and
; the files it ships; NSIS.template.in (written by CPack) says where the
; staged files are and where the setup program goes.
;
; What it promises:
; - Installing over an installed copy, of any version, upgrades it in the
;   folder it was installed to. Nothing is removed before the user has gone
;   through the pages and clicked Install: cancelling on any page leaves the
;   old copy as it was.
; - A running copy (it holds the mark named KELVARO_RUNNING_MARK for as long
;   as it runs) is never overwritten or half removed: the setup program and
;   the uninstaller ask the user to close it (Retry, Cancel); run silently
;   they change nothing and end with exit code 2.
; - The uninstaller says it has finished only when every file it installed
;   is gone, and keeps itself and the Apps and Features entry until then
;   (exit code 3 otherwise). Run with /S _?=<folder> (QuietUninstallString)
;   it runs in place instead of from a copy in the temporary folder, so its
;   exit code is the one the caller sees.

Unicode true
Target ${KELVARO_NSIS_TARGET}
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel admin
; A file that cannot be written ends the install with an error instead of
; being skipped in silence.
AllowSkipFiles off

; Reproducible: the same staged files give the same setup program, whenever
; they were staged (no file times stored).
SetDateSave off
; Authenticode for the uninstaller and the setup program, as makensis writes
; them (packaging/windows/sign.sh: signed when the build is given a key).
!finalize 'sh "${KELVARO_SIGN_SCRIPT}" "%1" "${KELVARO_SETUP_NAME}.setup" "${KELVARO_TITLE} Setup" "${KELVARO_PRODUCT_PAGE}"' = 0
!uninstfinalize 'sh "${KELVARO_SIGN_SCRIPT}" "%1" "${KELVARO_SETUP_NAME}.uninstaller" "${KELVARO_TITLE} Uninstall" "${KELVARO_PRODUCT_PAGE}"' = 0

Name "${KELVARO_TITLE}"
OutFile "${KELVARO_OUTFILE}"
BrandingText "${KELVARO_TITLE} ${KELVARO_VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion ${KELVARO_VERSION_QUAD}
VIFileVersion ${KELVARO_VERSION_QUAD}
VIAddVersionKey /LANG=0 "ProductName" "${KELVARO_TITLE}"
VIAddVersionKey /LANG=0 "CompanyName" "${KELVARO_MAKER}"
VIAddVersionKey /LANG=0 "ProductVersion" "${KELVARO_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${KELVARO_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${KELVARO_TITLE} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${KELVARO_COPYRIGHT}"
VIAddVersionKey /LANG=0 "OriginalFilename" "${KELVARO_SETUP_NAME}.exe"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define KELVARO_SHORTCUT_FOLDER "$SMPROGRAMS\${KELVARO_TITLE}"
!define KELVARO_PROGRAM "$INSTDIR\${KELVARO_EXECUTABLE}.exe"
!define KELVARO_UNINSTALLER "Uninstall.exe"
; What the uninstaller run in place gives the copy of itself that removes it.
!define KELVARO_CLEAN_UP_OPTION "/RemoveUninstaller"
; Where the setup programs made before this one noted the install folder.
!define KELVARO_OLD_FOLDER_KEY "Software\${KELVARO_MAKER}\${KELVARO_TITLE}"

; The installed version when this is an upgrade, else empty.
Var InstalledVersion
Var WelcomeText

!define MUI_ICON "${KELVARO_ICON}"
!define MUI_UNICON "${KELVARO_ICON}"
; Our own pictures (tools/tilegen), shown pixel for pixel: the ones drawn at
; 150 % replace them on a screen at 144 dots per inch or more.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${KELVARO_SETUP_ART}/welcome.bmp"
!define MUI_WELCOMEFINISHPAGE_BITMAP_STRETCH NoStretchNoCropNoAlign
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${KELVARO_SETUP_ART}/header.bmp"
!define MUI_HEADERIMAGE_BITMAP_STRETCH NoStretchNoCropNoAlign
!define MUI_HEADERIMAGE_UNBITMAP "${KELVARO_SETUP_ART}/header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP_STRETCH NoStretchNoCropNoAlign
!define MUI_CUSTOMFUNCTION_GUIINIT ChooseLargerPictures
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.ChooseLargerPictures
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$WelcomeText"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${KELVARO_LICENCE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE FolderPagePre
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "${KELVARO_PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Run ${KELVARO_TITLE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; MUI has put the 100 % pictures where the pages load them from by now.
!macro KELVARO_LARGER_PICTURES un
Function ${un}ChooseLargerPictures
  System::Call 'user32::GetDC(p 0) p.r0'
  System::Call 'gdi32::GetDeviceCaps(p r0, i 88) i.r1' ; LOGPIXELSX
  System::Call 'user32::ReleaseDC(p 0, p r0)'
  ${If} $1 >= 144
    File "/oname=$PLUGINSDIR\modern-header.bmp" "${KELVARO_SETUP_ART}/header@150.bmp"
    SetBrandingImage /IMGID=1046 "$PLUGINSDIR\modern-header.bmp"
    !if "${un}" == ""
      File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${KELVARO_SETUP_ART}/welcome@150.bmp"
    !endif
  ${EndIf}
FunctionEnd
!macroend
!insertmacro KELVARO_LARGER_PICTURES ""
!insertmacro KELVARO_LARGER_PICTURES "un."

; Sets $R9 to "" when no copy of the program runs (any more), else to
; "running": the user chose Cancel, or there is nobody to ask (/S).
!macro KELVARO_WAIT_UNTIL_CLOSED un
Function ${un}WaitUntilClosed
  Push $0
  Push $1
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${KELVARO_RUNNING_MARK}") p.r0 ?e'
    Pop $1
    ${If} $0 != 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 != 5
      ; Not there. (Access denied: there, held by another user's copy.)
      StrCpy $R9 ""
      Goto done
    ${EndIf}
    DetailPrint "${KELVARO_TITLE} is running."
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${KELVARO_TITLE} is running.$\r$\n$\r$\nClose it, then click Retry. Cancel leaves everything as it is." \
      /SD IDCANCEL IDRETRY retry
    StrCpy $R9 "running"
  done:
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro KELVARO_WAIT_UNTIL_CLOSED ""
!insertmacro KELVARO_WAIT_UNTIL_CLOSED "un."

!macro KELVARO_REGISTRY_VIEW
  !if ${KELVARO_64BIT} == 1
    SetRegView 64
  !endif
!macroend

Function .onInit
  SetShellVarContext all
  !insertmacro KELVARO_REGISTRY_VIEW
  ; An installed copy is upgraded where it is, whatever /D says: a second
  ; copy elsewhere would leave two programs and one entry.
  ReadRegStr $0 HKLM "${KELVARO_UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    ReadRegStr $0 HKLM "${KELVARO_OLD_FOLDER_KEY}" ""
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${KELVARO_UNINSTALLER}"
    StrCpy $INSTDIR $0
    ReadRegStr $InstalledVersion HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayVersion"
    ${If} $InstalledVersion == ""
      StrCpy $InstalledVersion "(an earlier version)"
    ${EndIf}
  ${ElseIf} $INSTDIR == ""
    !if ${KELVARO_64BIT} == 1
      StrCpy $INSTDIR "$PROGRAMFILES64\${KELVARO_MAKER}\${KELVARO_TITLE}"
    !else
      StrCpy $INSTDIR "$PROGRAMFILES32\${KELVARO_MAKER}\${KELVARO_TITLE}"
    !endif
  ${EndIf}

  ${If} $InstalledVersion == "${KELVARO_VERSION}"
    StrCpy $WelcomeText "Setup will install ${KELVARO_TITLE} ${KELVARO_VERSION} again in $INSTDIR, where it is installed now.$\r$\n$\r$\nClose ${KELVARO_TITLE} before you go on. Nothing is changed until you click Install.$\r$\n$\r$\nClick Next to continue."
  ${ElseIf} $InstalledVersion != ""
    StrCpy $WelcomeText "Setup will upgrade ${KELVARO_TITLE} $InstalledVersion in $INSTDIR to version ${KELVARO_VERSION}.$\r$\n$\r$\nClose ${KELVARO_TITLE} before you go on. Nothing is changed until you click Install.$\r$\n$\r$\nClick Next to continue."
  ${Else}
    StrCpy $WelcomeText "Setup will install ${KELVARO_TITLE} ${KELVARO_VERSION} on your computer.$\r$\n$\r$\nClick Next to continue."
  ${EndIf}

  ; Run silently, there is nobody to ask to close a running copy.
  ${If} ${Silent}
    Call WaitUntilClosed
    ${If} $R9 != ""
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; An upgrade goes into the folder of the installed copy: no folder to choose.
; The page before the install is where a running copy is looked for.
Function FolderPagePre
  ${If} $InstalledVersion != ""
    Call FolderPageLeave
    Abort
  ${EndIf}
FunctionEnd

Function FolderPageLeave
  Call WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel 1
    Quit
  ${EndIf}
FunctionEnd

Section "-Install"
  ; A copy started while the pages were shown.
  Call WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel 2
    Abort "${KELVARO_TITLE} is running: nothing was changed."
  ${EndIf}

  SetOutPath "$INSTDIR"
  ClearErrors
  File /r "${KELVARO_STAGE}\*.*"
  ${If} ${Errors}
    SetErrorLevel 3
    Abort "Some files could not be written."
  ${EndIf}
  WriteUninstaller "$INSTDIR\${KELVARO_UNINSTALLER}"

  ; What setup programs before this one left: their own key and an
  ; uninstaller's shortcut (Apps and Features is where Windows uninstalls).
  DeleteRegKey HKLM "${KELVARO_OLD_FOLDER_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${KELVARO_MAKER}"
  Delete "${KELVARO_SHORTCUT_FOLDER}\Uninstall.lnk"

  CreateDirectory "${KELVARO_SHORTCUT_FOLDER}"
  CreateShortcut "${KELVARO_SHORTCUT_FOLDER}\${KELVARO_TITLE}.lnk" "${KELVARO_PROGRAM}"

  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayName" "${KELVARO_TITLE}"
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayVersion" "${KELVARO_VERSION}"
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "Publisher" "${KELVARO_MAKER}"
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayIcon" "${KELVARO_PROGRAM},0"
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${KELVARO_UNINSTALLER}"'
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\${KELVARO_UNINSTALLER}" /S _?=$INSTDIR'
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "URLInfoAbout" "${KELVARO_SITE_BASE}"
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "HelpLink" "${KELVARO_PRODUCT_PAGE}"
  WriteRegDWORD HKLM "${KELVARO_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KELVARO_UNINSTALL_KEY}" "NoRepair" 1
  ; In KB: the size of the files this section installs, which makensis knows.
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${KELVARO_UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext all
  !insertmacro KELVARO_REGISTRY_VIEW
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "${KELVARO_CLEAN_UP_OPTION}" $1
  ${IfNot} ${Errors}
    ; The copy that removes the uninstaller after it ran in place.
    SetSilent silent
    Call un.RemoveUninstallerWhenFree
    Delete /REBOOTOK "$EXEPATH"
    Quit
  ${EndIf}
  Call un.WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

!macro KELVARO_DELETE_FILE name
  Delete "$INSTDIR\${name}"
!macroend
!macro KELVARO_REMOVE_FOLDER name
  RMDir "$INSTDIR\${name}"
!macroend
!macro KELVARO_NOTE_IF_LEFT name
  ${If} ${FileExists} "$INSTDIR\${name}"
    StrCpy $R8 "$R8$\r$\n${name}"
  ${EndIf}
!macroend

; The uninstaller in the install folder. Run from its copy in the temporary
; folder (the usual way), it is free as soon as the first process has ended,
; a moment after it started the copy. Run in place (_?=, so that the caller
; gets its exit code), it is in use until it ends: a copy of it started from
; the temporary folder waits for that, then removes it and the folder.
Function un.RemoveUninstaller
  StrCpy $0 "$INSTDIR\${KELVARO_UNINSTALLER}"
  ${If} $EXEPATH == $0
    GetTempFileName $1
    Delete "$1"
    StrCpy $1 "$1.exe"
    CopyFiles /SILENT "$0" "$1"
    Exec '"$1" ${KELVARO_CLEAN_UP_OPTION} _?=$INSTDIR'
    Return
  ${EndIf}
  Call un.RemoveUninstallerWhenFree
FunctionEnd

; Waits up to a minute for the uninstaller in the folder to be free.
Function un.RemoveUninstallerWhenFree
  StrCpy $0 "$INSTDIR\${KELVARO_UNINSTALLER}"
  StrCpy $1 0
  ${DoUntil} $1 >= 600
    Delete "$0"
    ${IfNot} ${FileExists} "$0"
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
  RMDir "$INSTDIR"
  ; The maker's folder the default place puts around the install folder,
  ; when nothing else is in it.
  ${GetParent} "$INSTDIR" $0
  ${GetFileName} "$0" $1
  ${If} $1 == "${KELVARO_MAKER}"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel 2
    Abort "${KELVARO_TITLE} is running: nothing was removed."
  ${EndIf}

  !insertmacro KELVARO_FOR_EACH_FILE KELVARO_DELETE_FILE
  !insertmacro KELVARO_FOR_EACH_FOLDER KELVARO_REMOVE_FOLDER
  StrCpy $R8 ""
  !insertmacro KELVARO_FOR_EACH_FILE KELVARO_NOTE_IF_LEFT
  ${If} $R8 != ""
    ; The entry and the uninstaller stay, so that it can be run again.
    SetErrorLevel 3
    MessageBox MB_OK|MB_ICONSTOP "These files of ${KELVARO_TITLE} could not be removed:$R8" /SD IDOK
    Abort "${KELVARO_TITLE} was not uninstalled completely."
  ${EndIf}

  Delete "${KELVARO_SHORTCUT_FOLDER}\${KELVARO_TITLE}.lnk"
  Delete "${KELVARO_SHORTCUT_FOLDER}\Uninstall.lnk"
  RMDir "${KELVARO_SHORTCUT_FOLDER}"
  DeleteRegKey HKLM "${KELVARO_UNINSTALL_KEY}"
  DeleteRegKey HKLM "${KELVARO_OLD_FOLDER_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${KELVARO_MAKER}"

  Call un.RemoveUninstaller
SectionEnd
