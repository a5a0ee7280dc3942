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
; - One program per machine: a setup program of either kind (32- or 64-bit)
;   replaces a copy of the other kind, in that copy's folder unless it was
;   that kind's default folder (then in its own default folder); the user's
;   settings stay. One Apps and Features entry, one shortcut.
; - No half state. The new files are first unpacked into a work folder in
;   the install folder (KELVARO_WORK), where a failure (a full disk, no
;   rights) changes nothing of the installed copy; only a complete set is
;   then moved into place, file by file, each old file kept aside until the
;   whole set is in, and moved back if one cannot be replaced. Moving within
;   one folder takes no space and cannot fail for want of it. While files
;   are moved, the Apps and Features entry says setup did not finish, so
;   the only window in which a kill leaves a mixed set is named by the entry;
;   running setup again always repairs (it starts by removing what a killed
;   run left in the work folder). A first install writes its uninstaller and
;   its entry before any other file, so a killed first install leaves only
;   what that uninstaller removes; a failed one takes them back.
; - One setup program or uninstaller at a time (the mark KELVARO_SETUP_MARK);
;   the install section reads the installed copy's folder again before it
;   writes anything.
; - A running copy (it holds the mark named KELVARO_RUNNING_MARK for as long
;   as it runs) is never overwritten or half removed: the setup program and
;   the uninstaller ask the user to close it (Retry, Cancel).
; - Exit codes, the same for the setup program and the uninstaller, which a
;   package manager can act on:
;     0 installed (uninstalled)
;     1 cancelled by the user: nothing changed
;     2 a copy of the program is running: nothing changed
;     3 failed (a full disk, no rights, files that could not be replaced or
;       removed): the old copy as it was, or on a first install nothing (or
;       an entry whose uninstaller removes what is left)
;     4 another setup program or uninstaller of the program is running:
;       nothing changed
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
!include "WordFunc.nsh"
!include "x64.nsh"

!define KELVARO_SHORTCUT_FOLDER "$SMPROGRAMS\${KELVARO_TITLE}"
!define KELVARO_PROGRAM "$INSTDIR\${KELVARO_EXECUTABLE}.exe"
!define KELVARO_UNINSTALLER "Uninstall.exe"
; What the uninstaller run in place gives the copy of itself that removes it.
!define KELVARO_CLEAN_UP_OPTION "/RemoveUninstaller"
; Where the setup programs made before this one noted the install folder.
!define KELVARO_OLD_FOLDER_KEY "Software\${KELVARO_MAKER}\${KELVARO_TITLE}"

!define KELVARO_EXIT_FAILED 3
!define KELVARO_EXIT_RUNNING 2
!define KELVARO_EXIT_SETUP_RUNNING 4
; The work folder in the install folder: new\ the files being unpacked,
; old\ the installed ones while the new ones are moved in.
!define KELVARO_WORK "~setup"
; The entry's name while files are being moved, or after a first install was
; killed: what the user reads in Apps and Features.
!define KELVARO_UNFINISHED_NAME "${KELVARO_TITLE} (setup did not finish: run it again)"
; The entry's value naming the outermost folder setup created for the
; install folder, which the uninstaller removes when it is empty.
!define KELVARO_CREATED_VALUE "SetupCreatedFolder"
; What the uninstaller run in place hands its clean-up copy: that value.
!define KELVARO_CREATED_OPTION "/CreatedFolder="
!define KELVARO_DEFAULT_FOLDER "$PROGRAMFILES${KELVARO_BITS}\${KELVARO_MAKER}\${KELVARO_TITLE}"
!define KELVARO_OTHER_DEFAULT_FOLDER "$PROGRAMFILES${KELVARO_OTHER_BITS}\${KELVARO_MAKER}\${KELVARO_TITLE}"

; The installed version when a copy of this kind is installed, else empty.
Var InstalledVersion
; 1 when its entry says a setup program did not finish there.
Var Unfinished
; The copy of the other kind (32- or 64-bit) this one replaces: its
; registry view (32 or 64; empty when there is none), folder, version and
; the folder setup created for it.
Var OtherView
Var OtherFolder
Var OtherVersion
Var OtherCreated
; The outermost folder setup created for the install folder, or empty.
Var CreatedFolder
; What this run wrote before the files, which a failure takes back.
Var WroteEntry
Var WroteUninstaller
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

; Sets $R9 to "" when this process now holds the mark that only one setup
; program or uninstaller of the program holds at a time (until it ends),
; else to "busy".
!macro KELVARO_TAKE_SETUP_MARK un
Function ${un}TakeSetupMark
  Push $0
  Push $1
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${KELVARO_SETUP_MARK}") p.r0 ?e'
  Pop $1
  ${If} $0 == 0
  ${OrIf} $1 == 183 ; ERROR_ALREADY_EXISTS (no handle: another user's, access denied)
    ${If} $0 != 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    StrCpy $R9 "busy"
  ${Else}
    StrCpy $R9 ""
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro KELVARO_TAKE_SETUP_MARK ""
!insertmacro KELVARO_TAKE_SETUP_MARK "un."

!macro KELVARO_SETUP_RUNNING_QUIT
  MessageBox MB_OK|MB_ICONEXCLAMATION \
    "Another setup program or uninstaller of ${KELVARO_TITLE} is running.$\r$\n$\r$\nLet it finish, then try again. Nothing was changed." \
    /SD IDOK
  SetErrorLevel ${KELVARO_EXIT_SETUP_RUNNING}
  Quit
!macroend

; The registry view of this program's kind (the other kind's is read and
; cleared by the setup program that replaces it).
!macro KELVARO_REGISTRY_VIEW
  SetRegView ${KELVARO_BITS}
!macroend

; Removes the folder $R1 when empty and, when $R2 names a folder above it
; that setup created, each folder up to that one when empty.
!macro KELVARO_REMOVE_FOLDERS un
Function ${un}RemoveFolders
  Push $R4
  Push $R5
  RMDir "$R1"
  ${If} $R2 != ""
    StrLen $R4 "$R2"
    StrCpy $R5 "$R1" $R4
    ${If} $R5 == $R2
      ${Do}
        StrLen $R5 "$R1"
        ${If} $R5 <= $R4
          ${Break}
        ${EndIf}
        ${GetParent} "$R1" $R1
        RMDir "$R1"
      ${Loop}
    ${EndIf}
  ${EndIf}
  ; The maker's folder the default place puts around the install folder,
  ; when nothing else is in it (setup programs before this one noted no
  ; folder they created).
  ${GetParent} "$R1" $R4
  ${GetFileName} "$R4" $R5
  ${If} $R5 == "${KELVARO_MAKER}"
    RMDir "$R4"
  ${EndIf}
  Pop $R5
  Pop $R4
FunctionEnd
!macroend
!insertmacro KELVARO_REMOVE_FOLDERS ""
!insertmacro KELVARO_REMOVE_FOLDERS "un."

; The Apps and Features entry in the current registry view: $0 the install
; folder ("" when no copy is installed), $1 its version, $2 the folder setup
; created for it, $3 1 when the entry says setup did not finish there.
Function ReadEntry
  ReadRegStr $0 HKLM "${KELVARO_UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    ReadRegStr $0 HKLM "${KELVARO_OLD_FOLDER_KEY}" ""
  ${EndIf}
  ReadRegStr $1 HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $2 HKLM "${KELVARO_UNINSTALL_KEY}" "${KELVARO_CREATED_VALUE}"
  ReadRegStr $3 HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayName"
  ${If} $3 == "${KELVARO_UNFINISHED_NAME}"
    StrCpy $3 1
  ${Else}
    StrCpy $3 ""
  ${EndIf}
  ; An entry whose folder lost its uninstaller is a copy no longer there,
  ; unless setup never finished there.
  ${If} $0 != ""
  ${AndIf} $3 != 1
  ${AndIfNot} ${FileExists} "$0\${KELVARO_UNINSTALLER}"
    StrCpy $0 ""
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $1 == ""
    StrCpy $1 "(an earlier version)"
  ${EndIf}
FunctionEnd

; What is installed, and so where this setup program installs: a copy of
; this kind is upgraded where it is, whatever /D says (a second copy
; elsewhere would leave two programs and one entry); a copy of the other
; kind is replaced, in its folder unless that is its kind's default folder.
Function FindInstalled
  StrCpy $InstalledVersion ""
  StrCpy $Unfinished ""
  StrCpy $OtherView ""
  StrCpy $OtherFolder ""
  StrCpy $OtherVersion ""
  StrCpy $OtherCreated ""
  StrCpy $CreatedFolder ""
  !insertmacro KELVARO_REGISTRY_VIEW
  Call ReadEntry
  ${If} $0 != ""
    StrCpy $INSTDIR $0
    StrCpy $InstalledVersion $1
    StrCpy $CreatedFolder $2
    StrCpy $Unfinished $3
  ${EndIf}
  !if ${KELVARO_BITS} == 32
    ; A 32-bit Windows has no other kind.
    ${IfNot} ${RunningX64}
      Return
    ${EndIf}
  !endif
  SetRegView ${KELVARO_OTHER_BITS}
  Call ReadEntry
  !insertmacro KELVARO_REGISTRY_VIEW
  ${If} $0 != ""
    StrCpy $OtherView ${KELVARO_OTHER_BITS}
    StrCpy $OtherFolder $0
    StrCpy $OtherVersion $1
    StrCpy $OtherCreated $2
    ${If} $InstalledVersion == ""
      ${If} $0 == "${KELVARO_OTHER_DEFAULT_FOLDER}"
        StrCpy $INSTDIR "${KELVARO_DEFAULT_FOLDER}"
      ${Else}
        StrCpy $INSTDIR $0
        StrCpy $CreatedFolder $2
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ComposeWelcome
  StrCpy $0 ""
  ${If} $InstalledVersion != ""
  ${AndIf} $InstalledVersion != "(an earlier version)"
    ${VersionCompare} "$InstalledVersion" "${KELVARO_VERSION}" $0
  ${EndIf}
  StrCpy $1 "Close ${KELVARO_TITLE} before you go on. Nothing is changed until you click Install.$\r$\n$\r$\nClick Next to continue."
  ${If} $Unfinished == 1
    StrCpy $WelcomeText "A setup of ${KELVARO_TITLE} in $INSTDIR did not finish. Setup will install ${KELVARO_TITLE} ${KELVARO_VERSION} there again.$\r$\n$\r$\n$1"
  ${ElseIf} $InstalledVersion == "${KELVARO_VERSION}"
    StrCpy $WelcomeText "Setup will install ${KELVARO_TITLE} ${KELVARO_VERSION} again in $INSTDIR, where it is installed now.$\r$\n$\r$\n$1"
  ${ElseIf} $0 == 1
    StrCpy $WelcomeText "Setup will replace ${KELVARO_TITLE} $InstalledVersion in $INSTDIR with the older version ${KELVARO_VERSION}. Your settings are kept.$\r$\n$\r$\n$1"
  ${ElseIf} $InstalledVersion != ""
    StrCpy $WelcomeText "Setup will upgrade ${KELVARO_TITLE} $InstalledVersion in $INSTDIR to version ${KELVARO_VERSION}.$\r$\n$\r$\n$1"
  ${ElseIf} $OtherView != ""
    StrCpy $WelcomeText "Setup will replace the ${KELVARO_OTHER_BITS}-bit ${KELVARO_TITLE} $OtherVersion in $OtherFolder with the ${KELVARO_BITS}-bit ${KELVARO_TITLE} ${KELVARO_VERSION} in $INSTDIR. Your settings are kept.$\r$\n$\r$\n$1"
  ${Else}
    StrCpy $WelcomeText "Setup will install ${KELVARO_TITLE} ${KELVARO_VERSION} on your computer.$\r$\n$\r$\nClick Next to continue."
  ${EndIf}
FunctionEnd

Function .onInit
  SetShellVarContext all
  Call TakeSetupMark
  ${If} $R9 != ""
    !insertmacro KELVARO_SETUP_RUNNING_QUIT
  ${EndIf}
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "${KELVARO_DEFAULT_FOLDER}"
  ${EndIf}
  Call FindInstalled
  Call ComposeWelcome

  ; Run silently, there is nobody to ask to close a running copy.
  ${If} ${Silent}
    Call WaitUntilClosed
    ${If} $R9 != ""
      SetErrorLevel ${KELVARO_EXIT_RUNNING}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; An upgrade, or the replacement of the other kind, goes into a folder of its
; own: no folder to choose. The page before the install is where a running
; copy is looked for.
Function FolderPagePre
  ${If} $InstalledVersion != ""
  ${OrIf} $OtherView != ""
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

; Sets $CreatedFolder to the outermost folder above and including the
; install folder that is not there yet.
Function NoteCreatedFolder
  StrCpy $0 "$INSTDIR"
  ${Do}
    ${GetParent} "$0" $1
    ${If} $1 == ""
    ${OrIf} ${FileExists} "$1\*.*"
      ${Break}
    ${EndIf}
    StrCpy $0 $1
  ${Loop}
  StrCpy $CreatedFolder $0
FunctionEnd

; Before anything is written: an upgrade keeps the old files until the new
; set is complete beside them, so it needs as much free space as a first
; install.
Function CheckFreeSpace
  SectionGetSize 0 $0
  IntOp $0 $0 / 1024
  IntOp $0 $0 + 2 ; MB, with the uninstaller's and the rounding
  ${GetRoot} "$INSTDIR" $1
  ClearErrors
  ${DriveSpace} "$1\" "/D=F /S=M" $2
  ${IfNot} ${Errors}
  ${AndIf} $2 < $0
    MessageBox MB_OK|MB_ICONSTOP \
      "${KELVARO_TITLE} needs $0 MB free on $1, which has $2 MB free.$\r$\n$\r$\nNothing was changed." /SD IDOK
    Abort "Not enough free space on $1: nothing was changed."
  ${EndIf}
FunctionEnd

; $R0 the name shown. Written before the files are moved (the name saying
; setup did not finish) and once they are all in place.
Function WriteEntry
  WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayName" "$R0"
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
  ${If} $CreatedFolder != ""
    WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "${KELVARO_CREATED_VALUE}" "$CreatedFolder"
  ${Else}
    DeleteRegValue HKLM "${KELVARO_UNINSTALL_KEY}" "${KELVARO_CREATED_VALUE}"
  ${EndIf}
  ; In KB: the size of the files this section installs, which makensis knows.
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${KELVARO_UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

!define KELVARO_NEW "$INSTDIR\${KELVARO_WORK}\new"
!define KELVARO_KEPT "$INSTDIR\${KELVARO_WORK}\old"
!macro KELVARO_MAKE_FOLDERS name
  CreateDirectory "$INSTDIR\${name}"
  CreateDirectory "${KELVARO_KEPT}\${name}"
!macroend
; Moves one new file into place, the old one aside; $R7 names the first file
; that could not be moved, and then nothing more is moved.
!macro KELVARO_MOVE_IN name
  ${If} $R7 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${name}"
    ClearErrors
    Rename "$INSTDIR\${name}" "${KELVARO_KEPT}\${name}"
    ${If} ${Errors}
      StrCpy $R7 "${name}"
    ${EndIf}
  ${EndIf}
  ${If} $R7 == ""
    ClearErrors
    Rename "${KELVARO_NEW}\${name}" "$INSTDIR\${name}"
    ${If} ${Errors}
      StrCpy $R7 "${name}"
    ${EndIf}
  ${EndIf}
!macroend
; Undoes KELVARO_MOVE_IN: a new file moved in (gone from new\) goes, the
; old one kept aside comes back.
!macro KELVARO_MOVE_BACK name
  ${IfNot} ${FileExists} "${KELVARO_NEW}\${name}"
    Delete "$INSTDIR\${name}"
  ${EndIf}
  ${If} ${FileExists} "${KELVARO_KEPT}\${name}"
    Rename "${KELVARO_KEPT}\${name}" "$INSTDIR\${name}"
  ${EndIf}
!macroend

!macro KELVARO_DELETE_OTHER_FILE name
  Delete "$OtherFolder\${name}"
!macroend
!macro KELVARO_REMOVE_OTHER_FOLDER name
  RMDir "$OtherFolder\${name}"
!macroend
!macro KELVARO_DELETE_OTHER_KIND_FILE name
  Delete "$INSTDIR\${name}"
!macroend

; One program per machine: the copy of the other kind goes once this one is
; in place. Its settings are the user's, in the user's part of the
; registry, which both kinds share: they stay.
Function RemoveOtherKind
  ${If} $OtherView == ""
    Return
  ${EndIf}
  DetailPrint "Removing the ${KELVARO_OTHER_BITS}-bit ${KELVARO_TITLE} $OtherVersion from $OtherFolder"
  SetRegView ${KELVARO_OTHER_BITS}
  DeleteRegKey HKLM "${KELVARO_UNINSTALL_KEY}"
  DeleteRegKey HKLM "${KELVARO_OLD_FOLDER_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${KELVARO_MAKER}"
  !insertmacro KELVARO_REGISTRY_VIEW
  ${If} $OtherFolder != $INSTDIR
    !insertmacro KELVARO_FOR_EACH_FILE KELVARO_DELETE_OTHER_FILE
    !insertmacro KELVARO_FOR_EACH_OTHER_KIND_FILE KELVARO_DELETE_OTHER_FILE
    Delete "$OtherFolder\${KELVARO_UNINSTALLER}"
    RMDir /r "$OtherFolder\${KELVARO_WORK}"
    !insertmacro KELVARO_FOR_EACH_FOLDER KELVARO_REMOVE_OTHER_FOLDER
    StrCpy $R1 $OtherFolder
    StrCpy $R2 $OtherCreated
    Call RemoveFolders
  ${EndIf}
  ; In the same folder, the files only that kind ships.
  !insertmacro KELVARO_FOR_EACH_OTHER_KIND_FILE KELVARO_DELETE_OTHER_KIND_FILE
FunctionEnd

Section "-Install"
  ; Any abort from here on is a failure unless it says otherwise: File ends
  ; the install by itself when it cannot write a file (with AllowSkipFiles
  ; off, run silently it answers its own Retry/Cancel question with Cancel).
  SetErrorLevel ${KELVARO_EXIT_FAILED}
  StrCpy $WroteEntry ""
  StrCpy $WroteUninstaller ""
  ; A copy started while the pages were shown.
  Call WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel ${KELVARO_EXIT_RUNNING}
    Abort "${KELVARO_TITLE} is running: nothing was changed."
  ${EndIf}
  ; What is installed now: a setup program without the setup mark may have
  ; installed a copy while the pages were shown.
  Call FindInstalled
  DetailPrint "Installing into $INSTDIR"
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    Call NoteCreatedFolder
  ${EndIf}
  ; What a setup program killed before it finished left.
  RMDir /r "$INSTDIR\${KELVARO_WORK}"
  Call CheckFreeSpace

  ${If} $InstalledVersion == ""
    ; Before any file: an entry, and an uninstaller for a first install, so
    ; that whatever a kill leaves is listed and can be removed.
    StrCpy $R0 "${KELVARO_UNFINISHED_NAME}"
    Call WriteEntry
    StrCpy $WroteEntry 1
    ${IfNot} ${FileExists} "$INSTDIR\${KELVARO_UNINSTALLER}"
      CreateDirectory "$INSTDIR"
      StrCpy $WroteUninstaller 1
      ClearErrors
      WriteUninstaller "$INSTDIR\${KELVARO_UNINSTALLER}"
      ${If} ${Errors}
        Abort "The uninstaller could not be written: nothing was installed."
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ; The whole new set beside the installed one.
  SetOutPath "${KELVARO_NEW}"
  ClearErrors
  File /r "${KELVARO_STAGE}\*.*"
  WriteUninstaller "${KELVARO_NEW}\${KELVARO_UNINSTALLER}"
  ${If} ${Errors}
    Abort "Some files could not be written: nothing was changed."
  ${EndIf}
  SetOutPath "$INSTDIR"

  ; Into place.
  ${If} $WroteEntry != 1
    WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayName" "${KELVARO_UNFINISHED_NAME}"
  ${EndIf}
  !insertmacro KELVARO_FOR_EACH_FOLDER KELVARO_MAKE_FOLDERS
  StrCpy $R7 ""
  !insertmacro KELVARO_FOR_EACH_FILE KELVARO_MOVE_IN
  !insertmacro KELVARO_MOVE_IN "${KELVARO_UNINSTALLER}"
  ${If} $R7 != ""
    !insertmacro KELVARO_FOR_EACH_FILE KELVARO_MOVE_BACK
    !insertmacro KELVARO_MOVE_BACK "${KELVARO_UNINSTALLER}"
    ${If} $WroteEntry != 1
      WriteRegStr HKLM "${KELVARO_UNINSTALL_KEY}" "DisplayName" "${KELVARO_TITLE}"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\$R7 could not be replaced.$\r$\n$\r$\nNothing was changed." /SD IDOK
    Abort "$R7 could not be replaced: nothing was changed."
  ${EndIf}
  RMDir /r "$INSTDIR\${KELVARO_WORK}"

  Call RemoveOtherKind
  ; What setup programs before this one left: their own key and an
  ; uninstaller's shortcut (Apps and Features is where Windows uninstalls).
  DeleteRegKey HKLM "${KELVARO_OLD_FOLDER_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${KELVARO_MAKER}"
  Delete "${KELVARO_SHORTCUT_FOLDER}\Uninstall.lnk"

  CreateDirectory "${KELVARO_SHORTCUT_FOLDER}"
  CreateShortcut "${KELVARO_SHORTCUT_FOLDER}\${KELVARO_TITLE}.lnk" "${KELVARO_PROGRAM}"
  StrCpy $R0 "${KELVARO_TITLE}"
  Call WriteEntry
  SetErrorLevel 0
SectionEnd

; After an abort: the work folder goes, and what this run wrote before the
; files (on a first install, so nothing is left).
Function .onInstFailed
  SetOutPath "$TEMP"
  RMDir /r "$INSTDIR\${KELVARO_WORK}"
  ${If} $WroteUninstaller == 1
    Delete "$INSTDIR\${KELVARO_UNINSTALLER}"
  ${EndIf}
  ${If} $WroteEntry == 1
    DeleteRegKey HKLM "${KELVARO_UNINSTALL_KEY}"
  ${EndIf}
  StrCpy $R1 "$INSTDIR"
  StrCpy $R2 "$CreatedFolder"
  Call RemoveFolders
FunctionEnd

Function un.onInit
  SetShellVarContext all
  !insertmacro KELVARO_REGISTRY_VIEW
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "${KELVARO_CLEAN_UP_OPTION}" $1
  ${IfNot} ${Errors}
    ; The copy that removes the uninstaller after it ran in place.
    SetSilent silent
    ${GetOptions} $0 "${KELVARO_CREATED_OPTION}" $CreatedFolder
    ; Unless a setup program has installed the program here again since.
    ${IfNot} ${FileExists} "$INSTDIR\${KELVARO_EXECUTABLE}.exe"
      Call un.RemoveUninstallerWhenFree
    ${EndIf}
    Delete /REBOOTOK "$EXEPATH"
    Quit
  ${EndIf}
  Call un.TakeSetupMark
  ${If} $R9 != ""
    !insertmacro KELVARO_SETUP_RUNNING_QUIT
  ${EndIf}
  Call un.WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel ${KELVARO_EXIT_RUNNING}
    Quit
  ${EndIf}
FunctionEnd

!macro KELVARO_DELETE_FILE name
  Delete "$INSTDIR\${name}"
!macroend
!macro KELVARO_REMOVE_FOLDER name
  RMDir "$INSTDIR\${name}"
!macroend
; $R8 the files left, as many as a message box shows whole with the folder's
; name (NSIS's strings end at 1,024 characters), then "..."; $R6 how many
; there are.
!macro KELVARO_NOTE_IF_LEFT name
  ${If} ${FileExists} "$INSTDIR\${name}"
    IntOp $R6 $R6 + 1
    StrLen $R5 "$R8"
    ${If} $R5 < 500
      StrCpy $R8 "$R8$\r$\n${name}"
    ${ElseIf} $R3 == ""
      StrCpy $R3 "cut"
      StrCpy $R8 "$R8$\r$\n..."
    ${EndIf}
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
    Exec '"$1" ${KELVARO_CLEAN_UP_OPTION} ${KELVARO_CREATED_OPTION}"$CreatedFolder" _?=$INSTDIR'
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
  StrCpy $R1 "$INSTDIR"
  StrCpy $R2 "$CreatedFolder"
  Call un.RemoveFolders
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  ${If} $R9 != ""
    SetErrorLevel ${KELVARO_EXIT_RUNNING}
    Abort "${KELVARO_TITLE} is running: nothing was removed."
  ${EndIf}
  ReadRegStr $CreatedFolder HKLM "${KELVARO_UNINSTALL_KEY}" "${KELVARO_CREATED_VALUE}"

  !insertmacro KELVARO_FOR_EACH_FILE KELVARO_DELETE_FILE
  ; What a setup program that did not finish left.
  RMDir /r "$INSTDIR\${KELVARO_WORK}"
  !insertmacro KELVARO_FOR_EACH_FOLDER KELVARO_REMOVE_FOLDER
  StrCpy $R8 ""
  StrCpy $R6 0
  StrCpy $R3 ""
  !insertmacro KELVARO_FOR_EACH_FILE KELVARO_NOTE_IF_LEFT
  ${If} ${FileExists} "$INSTDIR\${KELVARO_WORK}\*.*"
    IntOp $R6 $R6 + 1
    StrCpy $R8 "$R8$\r$\n${KELVARO_WORK}"
  ${EndIf}
  ${If} $R6 != 0
    ; The entry and the uninstaller stay, so that it can be run again.
    SetErrorLevel ${KELVARO_EXIT_FAILED}
    MessageBox MB_OK|MB_ICONSTOP \
      "$R6 files of ${KELVARO_TITLE} could not be removed from $INSTDIR:$R8$\r$\n$\r$\nClose what uses them, then uninstall again." \
      /SD IDOK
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
