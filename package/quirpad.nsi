; The per-user setup quirpad-<version>-setup.exe, built with makensis (see the
; setup target in CMakeLists.txt). It needs no administrator rights: the
; program goes to %LOCALAPPDATA%\Programs\quirpad, its shortcuts to the user's
; Start menu and Startup folder, its entry in Apps & features under HKCU.
; A page is a .txt file in the program folder and the settings live under
; HKCU\SOFTWARE\tolvex\quirpad: setup never writes, moves or deletes either;
; the uninstaller deletes them only when asked to (/PURGE), and then only
; through "quirpad.exe /purge", which knows the program's own file names.
; What setup put into the folder is listed in uninstall.ini there, and the
; uninstaller deletes only what that list names.
;
; Exit codes: 0 done, 1 cancelled, 2 failed otherwise, and
;   3 (EXIT_IN_USE) quirpad runs from this folder and cannot save a page,
;   4 (EXIT_FOLDER) the folder was refused (not quirpad's, or its name is
;     beyond the system's code page),
;   5 (EXIT_LOCKED) a program file is held open and cannot be replaced.
; Nothing is changed in any of these cases. The uninstaller's purge adds
;   6 (EXIT_PURGE_INCOMPLETE) a file of quirpad's could not be deleted,
;   7 (EXIT_PAGES_KEPT) page files this copy has no record of writing stay.
;
; Defines given by the build: VERSION, OUTFILE, BIN (the folder with
; quirpad.exe, lang\ and doc\), ICON.

Unicode true
SetCompressor /SOLID lzma
; No file times in the setup, so that it depends on the files' bytes only.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_ROOT}\quirpad"
!define SETTINGS_KEY "SOFTWARE\tolvex\quirpad"
; Each copy's pages folder: a value named by its program folder.
!define FOLDERS_KEY "${SETTINGS_KEY}\folders"
; The class of quirpad's main window (app/MainWindow.h).
!define WINDOW_CLASS "QUIRPAD"
; What quirpad.exe /quitifsaved ends with when a page cannot be saved (app/CommandLine.h).
!define QUIT_CANNOT_SAVE 3
; What quirpad.exe /purge ends with (notebook/Purge.h).
!define PURGE_SETTINGS_KEPT 3
!define PURGE_FILES_KEPT 5
!define EXIT_IN_USE 3
!define EXIT_FOLDER 4
!define EXIT_LOCKED 5
; The uninstaller's purge: 6 a file of quirpad's could not be deleted, 7 page
; files not on this copy's record of what it wrote were kept.
!define EXIT_PURGE_INCOMPLETE 6
!define EXIT_PAGES_KEPT 7
; The size of uninstall.exe and uninstall.ini, in KB.
!define UNINSTALLER_KB 147
; The list of what setup installed, beside uninstall.exe.
!define RECORD "uninstall.ini"
; The files of the package, below the program folder.
!define PROGRAM_FILES "quirpad.exe|lang\by.dll|lang\ru.dll"

Name "quirpad"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\quirpad"
; An upgrade goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "quirpad ${VERSION}"
ShowInstDetails hide
ShowUninstDetails hide

; Windows wants four numbers there: 0.3.0321 gives 0.3.321.0.
!searchparse "${VERSION}" "" VERSION_MAJOR "." VERSION_MINOR "." VERSION_BUILD
VIProductVersion "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_BUILD}.0"
VIAddVersionKey /LANG=1033 "ProductName" "quirpad"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "tolvex"
; The uninstaller is made from the same program, and carries the same resource.
VIAddVersionKey /LANG=1033 "FileDescription" "quirpad setup and uninstaller"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) tolvex"

Var Autostart        ; 1: make the Startup shortcut
Var AutostartChosen  ; the user has left the options page once
Var AutostartBox
Var WasRunning       ; quirpad ran before setup ended it
Var KeyName          ; the show key, named as quirpad names it
Var FinishText
Var Purge            ; uninstall: also the pages and settings
Var PurgeBox
Var OtherRunning     ; the program file of a quirpad from another folder that runs
Var Entry            ; this folder's key name under Uninstall
Var MenuShortcut     ; this folder's Start menu shortcut
Var Readme           ; the documentation's name below the program folder
Var PagesWanted      ; the pages folder asked for (/PAGES= or its page), or ""
Var PagesBox
Var PagesDir         ; uninstall: where this copy's pages are

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
Page custom OptionsPage OptionsLeave
Page custom PagesPage PagesLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE FinishPre
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(ShowNowText)"
!define MUI_FINISHPAGE_RUN_FUNCTION ShowNow
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.OptionsPage un.OptionsLeave
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_UNPAGE_FINISH

; The first is the one for any other system language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Belarusian"
!insertmacro MUI_LANGUAGE "Russian"

!include "texts.nsh"

; ---------------------------------------------------------------- both

; Functions that setup and the uninstaller both need: NSIS wants them twice,
; the uninstaller's with "un." before the name.
!macro SharedFunctions un
; $0: the path of $0 as the file system spells it (long names), for comparing.
Function ${un}LongPath
    Push $1
    Push $2
    System::Call 'kernel32::GetLongPathNameW(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
    ${If} $2 > 0
        StrCpy $0 $1
    ${EndIf}
    Pop $2
    Pop $1
FunctionEnd

; $0: the program file that the shortcut $0 starts, or "". Read through the
; shell's link object.
Function ${un}ShortcutTarget
    Push $1
    Push $2
    Push $3
    Push $4
    StrCpy $4 $0
    StrCpy $3 ""
    ${If} ${FileExists} "$4"
        ; CLSID_ShellLink, IID_IShellLinkW; then IID_IPersistFile.
        System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, i 1, g '{000214F9-0000-0000-C000-000000000046}', *p .r1) i .r2"
        ${If} $2 = 0
            System::Call "$1->0(g '{0000010b-0000-0000-C000-000000000046}', *p .r2) i .r0"
            ${If} $0 = 0
                ; IPersistFile::Load, then IShellLinkW::GetPath with SLGP_RAWPATH.
                System::Call "$2->5(w r4, i 0) i .r0"
                ${If} $0 = 0
                    System::Call "$1->3(w .r3, i ${NSIS_MAX_STRLEN}, p 0, i 4)"
                ${EndIf}
                System::Call "$2->2()"
            ${EndIf}
            System::Call "$1->2()"
        ${EndIf}
    ${EndIf}
    StrCpy $0 $3
    Pop $4
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; $0: 1 when the shortcut $0 starts this folder's quirpad.exe. StrCmp
; ignores letter case, as the program's own comparison does.
Function ${un}ShortcutIsOurs
    Call ${un}ShortcutTarget
    ${If} $0 != ""
        Call ${un}LongPath
    ${EndIf}
    Push $0
    StrCpy $0 "$INSTDIR\quirpad.exe"
    Call ${un}LongPath
    Pop $1
    ${If} $1 == $0
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
FunctionEnd

; $0: the program file of the quirpad whose window runs in this desktop
; (there is one at most), "" when none runs, "?" when it cannot be told.
Function ${un}RunningProgram
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
        StrCpy $0 ""
        Return
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r1) p .r2'
    StrCpy $0 "?"
    ${If} $2 P<> 0
        System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN}) i .r1'
        ${If} $1 <> 0
            StrCpy $0 $3
            Call ${un}LongPath
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
FunctionEnd

; Ends the quirpad that runs from this folder, with a quit that saves every
; page or, when one cannot be saved, answers so at once and asks the user
; nothing (quirpad.exe /quitifsaved, sent by $0). Then setup stops here with
; EXIT_IN_USE, before it has changed a file. A quirpad of another folder is
; left running: $OtherRunning names it. $WasRunning: 1 when one was ended.
Function ${un}EndRunning
    Push $0
    StrCpy $WasRunning 0
    StrCpy $OtherRunning ""
    Call ${un}RunningProgram
    ${If} $0 == ""
        Pop $0
        Return
    ${EndIf}
    StrCpy $1 $0
    StrCpy $0 "$INSTDIR\quirpad.exe"
    Call ${un}LongPath
    ${If} $1 != $0
        StrCpy $OtherRunning $1
        DetailPrint "$(OtherRunning)"
        Pop $0
        Return
    ${EndIf}
    Pop $0
    DetailPrint "$(Ending)"
    ; It writes the name of the page it could not save.
    nsExec::ExecToStack '"$0" /quitifsaved'
    Pop $1
    Pop $2
    ${If} $1 != 0
        SetErrorLevel ${EXIT_IN_USE}
        ${If} $2 != ""
            StrCpy $2 "$(QuitFailedPage)"
        ${Else}
            StrCpy $2 "$(QuitFailed)"
        ${EndIf}
        DetailPrint "$2"
        MessageBox MB_OK|MB_ICONSTOP "$2" /SD IDOK
        Abort
    ${EndIf}
    StrCpy $WasRunning 1
FunctionEnd
!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

; ---------------------------------------------------------------- install

; The switches and exit codes, on the standard output of whoever started
; setup (its console, or a pipe), for "/?".
Function PrintUsage
    System::Call 'kernel32::GetStdHandle(i -11) p .r0'
    ${If} $0 P= 0
    ${OrIf} $0 P= -1
        System::Call 'kernel32::AttachConsole(i -1)'
        System::Call 'kernel32::GetStdHandle(i -11) p .r0'
    ${EndIf}
    ${If} $0 P<> 0
    ${AndIf} $0 P<> -1
        StrCpy $1 "$(UsageText)$\r$\n"
        StrLen $2 $1
        ; "m": in the system's ANSI code page, as a console reads it.
        System::Call 'kernel32::WriteFile(p r0, m r1, i r2, *i 0, p 0)'
    ${EndIf}
FunctionEnd

; With no /D=, an install that an entry names is upgraded where it is: the
; first entry's, else any other's whose quirpad.exe is still there.
Function FindInstalled
    ${If} ${FileExists} "$INSTDIR\quirpad.exe"
        Return
    ${EndIf}
    StrCpy $1 0
    ${Do}
        EnumRegKey $2 HKCU "${UNINSTALL_ROOT}" $1
        ${If} $2 == ""
            ${ExitDo}
        ${EndIf}
        IntOp $1 $1 + 1
        StrCpy $3 $2 8
        ${If} $2 == "quirpad"
        ${OrIf} $3 == "quirpad-"
            ReadRegStr $4 HKCU "${UNINSTALL_ROOT}\$2" "InstallLocation"
            ${If} $4 != ""
            ${AndIf} ${FileExists} "$4\quirpad.exe"
                StrCpy $INSTDIR $4
                ${ExitDo}
            ${EndIf}
        ${EndIf}
    ${Loop}
FunctionEnd

Function .onInit
    StrCpy $Autostart 1
    StrCpy $AutostartChosen 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/?" $R1
    ${IfNot} ${Errors}
        Call PrintUsage
        SetErrorLevel 0
        Quit
    ${EndIf}
    ; NSIS takes /D= off its own copy of the command line, and passes over
    ; one that names a file for its default folder: the process's own
    ; command line says what was given.
    System::Call 'kernel32::GetCommandLineW() w .r1'
    ClearErrors
    ${GetOptions} $1 "/D=" $R1
    ${If} ${Errors}
        Call FindInstalled
    ${ElseIf} ${FileExists} "$R1"
    ${AndIfNot} ${FileExists} "$R1\*.*"
        StrCpy $INSTDIR $R1
        MessageBox MB_OK|MB_ICONSTOP "$(FolderIsFile)" /SD IDOK
        SetErrorLevel ${EXIT_FOLDER}
        Quit
    ${EndIf}
    StrCpy $PagesWanted ""
    ClearErrors
    ${GetOptions} $R0 "/PAGES=" $R1
    ${IfNot} ${Errors}
        StrCpy $PagesWanted $R1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/NOAUTOSTART" $R1
    ${IfNot} ${Errors}
        StrCpy $Autostart 0
        StrCpy $AutostartChosen 1
    ${EndIf}
FunctionEnd

; $0: why $INSTDIR cannot take quirpad: "file" (it names a file, not a
; folder), "codepage" (its name has letters the
; system's ANSI code page cannot hold, so quirpad could neither read nor save
; a page there), "foreign" (it holds files, but neither quirpad.exe nor a
; record of pages quirpad wrote there), or "".
Function FolderProblem
    StrCpy $1 0
    ; WC_NO_BEST_FIT_CHARS: a letter that would only look alike counts as lost.
    System::Call 'kernel32::WideCharToMultiByte(i 0, i 0x400, w "$INSTDIR", i -1, p 0, i 0, p 0, *i r1 r1) i .r0'
    ${If} $1 <> 0
    ${OrIf} $0 = 0
        StrCpy $0 "codepage"
        Return
    ${EndIf}
    StrCpy $0 ""
    ${If} ${FileExists} "$INSTDIR"
    ${AndIfNot} ${FileExists} "$INSTDIR\*.*"
        StrCpy $0 "file"
        Return
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\quirpad.exe"
        Return
    ${EndIf}
    ; Pages an uninstall kept: quirpad's record of what it wrote there
    ; (notebook/WrittenFiles.h) says the folder is quirpad's.
    ${If} ${FileExists} "$INSTDIR\quirpad written by *.lst"
        Return
    ${EndIf}
    FindFirst $1 $2 "$INSTDIR\*"
    ${DoWhile} $2 != ""
        ${If} $2 != "."
        ${AndIf} $2 != ".."
            StrCpy $0 "foreign"
            ${ExitDo}
        ${EndIf}
        FindNext $1 $2
    ${Loop}
    FindClose $1
FunctionEnd

; $0: a folder to offer instead of one the code page cannot carry.
Function WorkingFolder
    Push $INSTDIR
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\quirpad"
    Call FolderProblem
    ${If} $0 == "codepage"
        StrCpy $INSTDIR "$WINDIR" 2
        StrCpy $INSTDIR "$INSTDIR\quirpad"
    ${EndIf}
    StrCpy $0 $INSTDIR
    Pop $INSTDIR
FunctionEnd

; A folder of the user's own is never filled with quirpad's files unasked:
; the subfolder quirpad is offered instead (and taken by a silent setup).
; Run before anything is written; false ($0 = 0) when the folder is refused.
Function AcceptFolder
    Call FolderProblem
    ${If} $0 == "foreign"
        ${IfNot} ${Silent}
            MessageBox MB_YESNO|MB_ICONQUESTION "$(FolderForeign)" IDYES subfolder
            StrCpy $0 0
            Return
        ${EndIf}
      subfolder:
        StrCpy $INSTDIR "$INSTDIR\quirpad"
        Call FolderProblem
        ${If} $0 == "foreign"
            MessageBox MB_OK|MB_ICONSTOP "$(FolderRefused)" /SD IDOK
            StrCpy $0 0
            Return
        ${EndIf}
    ${EndIf}
    ${If} $0 == "file"
        MessageBox MB_OK|MB_ICONSTOP "$(FolderIsFile)" /SD IDOK
        StrCpy $0 0
        Return
    ${EndIf}
    ${If} $0 == "codepage"
        Call WorkingFolder
        MessageBox MB_OK|MB_ICONSTOP "$(FolderCodePage)" /SD IDOK
        StrCpy $0 0
        Return
    ${EndIf}
    StrCpy $0 1
FunctionEnd

; The folder page takes what its box holds: a subfolder taken on the
; question is put there, and shown before Next goes on.
Function DirectoryLeave
    StrCpy $R9 $INSTDIR
    Call AcceptFolder
    ${If} $0 == 0
        Abort
    ${EndIf}
    ${If} $INSTDIR != $R9
        FindWindow $0 "#32770" "" $HWNDPARENT
        GetDlgItem $0 $0 1019   ; the folder page's box
        SendMessage $0 ${WM_SETTEXT} 0 "STR:$INSTDIR"
        Abort
    ${EndIf}
FunctionEnd

; An upgrade keeps the user's choice: a quirpad in the folder without this
; folder's Startup shortcut was taken out of Startup (or never put there).
Function DefaultAutostart
    ${If} $AutostartChosen == 0
    ${AndIf} ${FileExists} "$INSTDIR\quirpad.exe"
        StrCpy $0 "$SMSTARTUP\quirpad.lnk"
        Call ShortcutIsOurs
        ${If} $0 == 0
            StrCpy $Autostart 0
        ${EndIf}
    ${EndIf}
FunctionEnd

Function OptionsPage
    !insertmacro MUI_HEADER_TEXT "$(OptionsTitle)" "$(OptionsSubtitle)"
    Call DefaultAutostart
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateCheckbox} 0 0 100% 12u "$(AutostartText)"
    Pop $AutostartBox
    ${If} $Autostart == 1
        ${NSD_Check} $AutostartBox
    ${EndIf}
    ${NSD_CreateLabel} 0 20u 100% 36u "$(AutostartNote)"
    Pop $0
    nsDialogs::Show
FunctionEnd

Function OptionsLeave
    ${NSD_GetState} $AutostartBox $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $Autostart 1
    ${Else}
        StrCpy $Autostart 0
    ${EndIf}
    StrCpy $AutostartChosen 1
FunctionEnd

; $0: the folder this copy's pages are in now: its value under the
; settings' folders, else the program folder.
Function CurrentPagesFolder
    ReadRegStr $0 HKCU "${FOLDERS_KEY}" "$INSTDIR"
    ${If} $0 == ""
        StrCpy $0 $INSTDIR
    ${EndIf}
FunctionEnd

; $1: 1 when the folder $0 holds page files already: a copy's record of
; what it wrote there, or the file of a page the settings list.
Function HoldsPages
    StrCpy $1 0
    ${If} ${FileExists} "$0\quirpad written by *.lst"
        StrCpy $1 1
        Return
    ${EndIf}
    StrCpy $2 0
    ${Do}
        EnumRegKey $3 HKCU "${SETTINGS_KEY}\pages" $2
        ${If} $3 == ""
            ${ExitDo}
        ${EndIf}
        IntOp $2 $2 + 1
        ${If} ${FileExists} "$0\$3.txt"
            StrCpy $1 1
            ${ExitDo}
        ${EndIf}
    ${Loop}
FunctionEnd

; The pages folder asked for becomes this copy's only while its pages
; folder now holds none of its pages: quirpad itself moves pages, on
; request, with "Pages folder..." in its window menu.
Function ApplyPagesFolder
    ${If} $PagesWanted == ""
        Return
    ${EndIf}
    StrCpy $1 $PagesWanted 1 -1
    ${If} $1 == "\"
        StrLen $1 $PagesWanted
        ${If} $1 > 3
            StrCpy $PagesWanted $PagesWanted -1
        ${EndIf}
    ${EndIf}
    Call CurrentPagesFolder
    ${If} $0 == $PagesWanted
        Return
    ${EndIf}
    Call HoldsPages
    ${If} $1 == 1
        DetailPrint "$(PagesFolderLeft)"
        MessageBox MB_OK|MB_ICONINFORMATION "$(PagesFolderLeft)" /SD IDOK
        Return
    ${EndIf}
    CreateDirectory $PagesWanted
    ${If} $PagesWanted == $INSTDIR
        DeleteRegValue HKCU "${FOLDERS_KEY}" "$INSTDIR"
    ${Else}
        WriteRegStr HKCU "${FOLDERS_KEY}" "$INSTDIR" $PagesWanted
    ${EndIf}
FunctionEnd

Function PagesPage
    !insertmacro MUI_HEADER_TEXT "$(PagesTitle)" "$(PagesSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 36u "$(PagesLabel)"
    Pop $0
    ${If} $PagesWanted != ""
        StrCpy $0 $PagesWanted
    ${Else}
        Call CurrentPagesFolder
    ${EndIf}
    ${NSD_CreateText} 0 40u 100% 12u "$0"
    Pop $PagesBox
    nsDialogs::Show
FunctionEnd

Function PagesLeave
    ${NSD_GetText} $PagesBox $1
    Call CurrentPagesFolder
    ${If} $1 == $0
        StrCpy $PagesWanted ""
    ${Else}
        StrCpy $PagesWanted $1
    ${EndIf}
FunctionEnd

; $0: 1 when the list of an earlier setup into this folder names the file $0
; (a path below the folder): then it is quirpad's to replace.
Function IsRecorded
    StrCpy $1 $0
    StrCpy $0 0
    ReadINIStr $2 "$INSTDIR\${RECORD}" "installed" "count"
    ${If} $2 == ""
        ; A setup before the list: its entry names this folder, and it always
        ; installed doc\README.txt.
        ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $2 == $INSTDIR
        ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
        ${AndIf} $1 == "doc\README.txt"
            StrCpy $0 1
        ${EndIf}
        Return
    ${EndIf}
    ${For} $3 1 $2
        ReadINIStr $4 "$INSTDIR\${RECORD}" "installed" "$3"
        ${If} $4 == $1
            StrCpy $0 1
            ${Break}
        ${EndIf}
    ${Next}
FunctionEnd

; $Readme: doc\README.txt, unless a file of that name is there that no setup
; put there (the user's own): then doc\quirpad README.txt, or none at all.
; $R1: 1 when the files $R2 and $R3 hold the same text, line for line.
Function SameText
    StrCpy $R1 0
    ClearErrors
    FileOpen $R4 $R2 r
    ${If} ${Errors}
        Return
    ${EndIf}
    FileOpen $R5 $R3 r
    ${If} ${Errors}
        FileClose $R4
        Return
    ${EndIf}
    ${Do}
        ClearErrors
        FileRead $R4 $R6
        StrCpy $R8 0
        ${If} ${Errors}
            StrCpy $R8 1
        ${EndIf}
        ClearErrors
        FileRead $R5 $R7
        StrCpy $R9 0
        ${If} ${Errors}
            StrCpy $R9 1
        ${EndIf}
        ${If} $R8 == 1
        ${OrIf} $R9 == 1
            ${If} $R8 == $R9
                StrCpy $R1 1
            ${EndIf}
            ${ExitDo}
        ${EndIf}
        ${If} $R6 S!= $R7
            ${ExitDo}
        ${EndIf}
    ${Loop}
    FileClose $R4
    FileClose $R5
FunctionEnd

Function ChooseReadme
    ; The README a ZIP folder brought is this very file: it is not the
    ; user's, and gets no twin.
    InitPluginsDir
    SetOutPath "$PLUGINSDIR"
    File "/oname=$PLUGINSDIR\README.txt" "${BIN}\doc\README.txt"
    StrCpy $R2 "$PLUGINSDIR\README.txt"
    StrCpy $R3 "$INSTDIR\doc\README.txt"
    Call SameText
    Delete "$PLUGINSDIR\README.txt"
    ${If} $R1 == 1
        StrCpy $Readme "doc\README.txt"
        Return
    ${EndIf}
    ${ForEach} $5 1 2 + 1
        ${If} $5 == 1
            StrCpy $Readme "doc\README.txt"
        ${Else}
            StrCpy $Readme "doc\quirpad README.txt"
        ${EndIf}
        StrCpy $0 $Readme
        Call IsRecorded
        ${If} $0 == 1
        ${OrIfNot} ${FileExists} "$INSTDIR\$Readme"
            Return
        ${EndIf}
        DetailPrint "$(ReadmeKept)"
    ${Next}
    StrCpy $Readme ""
FunctionEnd

; $Entry and $MenuShortcut: this folder's Apps & features entry and Start
; menu shortcut. The first install has "quirpad" and quirpad.lnk; an install
; into another folder while that one is there gets "quirpad-2" and
; "quirpad 2.lnk", and so on; an entry whose folder lost its quirpad.exe is
; free again.
Function ChooseEntry
    ReadINIStr $Entry "$INSTDIR\${RECORD}" "installed" "entry"
    ${If} $Entry != ""
        ReadINIStr $MenuShortcut "$INSTDIR\${RECORD}" "installed" "menu"
        Return
    ${EndIf}
    StrCpy $5 1
    ${Do}
        ${If} $5 == 1
            StrCpy $Entry "quirpad"
            StrCpy $MenuShortcut "quirpad.lnk"
        ${Else}
            StrCpy $Entry "quirpad-$5"
            StrCpy $MenuShortcut "quirpad $5.lnk"
        ${EndIf}
        ReadRegStr $0 HKCU "${UNINSTALL_ROOT}\$Entry" "InstallLocation"
        ${If} $0 == ""
        ${OrIf} $0 == $INSTDIR
        ${OrIfNot} ${FileExists} "$0\quirpad.exe"
            ${ExitDo}
        ${EndIf}
        IntOp $5 $5 + 1
    ${Loop}
FunctionEnd

; Nothing is replaced unless every program file that is there can be: a
; file held open (a language module in use, say) stops setup with
; EXIT_LOCKED and its name, before the first file is written. $R7 and $R8
; name files not to look at (the running pad's own, before it is ended).
Function CheckReplaceable
    ${ForEach} $5 1 5 + 1
        ${Select} $5
            ${Case} 1
                StrCpy $6 "quirpad.exe"
            ${Case} 2
                StrCpy $6 "lang\by.dll"
            ${Case} 3
                StrCpy $6 "lang\ru.dll"
            ${Case} 4
                StrCpy $6 "uninstall.exe"
            ${Case} 5
                StrCpy $6 $Readme
        ${EndSelect}
        ${If} $6 != ""
        ${AndIf} $6 != $R7
        ${AndIf} $6 != $R8
        ${AndIf} ${FileExists} "$INSTDIR\$6"
            ClearErrors
            FileOpen $0 "$INSTDIR\$6" a
            ${If} ${Errors}
                Call RestartEnded
                SetErrorLevel ${EXIT_LOCKED}
                DetailPrint "$(FileLocked)"
                MessageBox MB_OK|MB_ICONSTOP "$(FileLocked)" /SD IDOK
                Abort
            ${EndIf}
            FileClose $0
        ${EndIf}
    ${Next}
FunctionEnd

; The same shortcut that the system menu's "Start with Windows" makes
; (app/Autostart.cpp): quirpad.lnk, the program file without arguments,
; started in the program folder, described "quirpad". Another copy's
; shortcut of that name is that copy's and stays, unless the user, asked,
; gives it to this one.
Function UpdateStartupShortcut
    StrCpy $0 "$SMSTARTUP\quirpad.lnk"
    Call ShortcutIsOurs
    ${If} $Autostart == 1
        ${If} $0 == 0
        ${AndIf} ${FileExists} "$SMSTARTUP\quirpad.lnk"
            ; It starts something else: the user chooses (a silent setup leaves it).
            StrCpy $0 "$SMSTARTUP\quirpad.lnk"
            Call ShortcutTarget
            StrCpy $7 $0
            DetailPrint "$(StartupTaken)"
            StrCpy $0 0
            MessageBox MB_YESNO|MB_ICONQUESTION "$(StartupTaken)$\r$\n$\r$\n$(StartupTakeOver)" /SD IDNO IDNO +2
            StrCpy $0 1
        ${ElseIf} $0 == 0
            StrCpy $0 1
        ${EndIf}
        ${If} $0 == 1
            SetOutPath "$INSTDIR"
            CreateShortCut "$SMSTARTUP\quirpad.lnk" "$INSTDIR\quirpad.exe" "" "" 0 SW_SHOWNORMAL "" "quirpad"
        ${EndIf}
    ${ElseIf} $0 == 1
        Delete "$SMSTARTUP\quirpad.lnk"
    ${EndIf}
FunctionEnd

; Back as it was before setup: running, hidden.
Function RestartEnded
    ${If} $WasRunning == 1
        SetOutPath "$INSTDIR"
        Exec '"$INSTDIR\quirpad.exe"'
        StrCpy $WasRunning 0
    ${EndIf}
FunctionEnd

; $0: the size in KB of every file that setup's list names, the uninstaller and the list among them.
Function InstalledSize
    StrCpy $1 0
    ReadINIStr $2 "$INSTDIR\${RECORD}" "installed" "count"
    ${For} $3 1 $2
        ReadINIStr $4 "$INSTDIR\${RECORD}" "installed" "$3"
        ClearErrors
        FileOpen $5 "$INSTDIR\$4" r
        ${IfNot} ${Errors}
            FileSeek $5 0 END $6
            FileClose $5
            IntOp $6 $6 + 1023
            IntOp $6 $6 / 1024
            IntOp $1 $1 + $6
        ${EndIf}
    ${Next}
    StrCpy $0 $1
FunctionEnd

; What setup installed, for the uninstaller.
Function WriteRecord
    Delete "$INSTDIR\${RECORD}"
    StrCpy $1 0
    ${ForEach} $5 1 6 + 1
        ${Select} $5
            ${Case} 1
                StrCpy $6 "quirpad.exe"
            ${Case} 2
                StrCpy $6 "lang\by.dll"
            ${Case} 3
                StrCpy $6 "lang\ru.dll"
            ${Case} 4
                StrCpy $6 "uninstall.exe"
            ${Case} 5
                StrCpy $6 $Readme
            ${Case} 6
                StrCpy $6 "${RECORD}"
        ${EndSelect}
        ${If} $6 != ""
            IntOp $1 $1 + 1
            WriteINIStr "$INSTDIR\${RECORD}" "installed" "$1" "$6"
        ${EndIf}
    ${Next}
    WriteINIStr "$INSTDIR\${RECORD}" "installed" "count" "$1"
    WriteINIStr "$INSTDIR\${RECORD}" "installed" "entry" "$Entry"
    WriteINIStr "$INSTDIR\${RECORD}" "installed" "menu" "$MenuShortcut"
    FlushINI "$INSTDIR\${RECORD}"
FunctionEnd

Section "quirpad" SectionProgram
    ; The folder page's figure counts the files packed here; the uninstaller
    ; that WriteUninstaller makes and its list are not among them (the
    ; setup's test holds the figure to the installed files' size).
    AddSize ${UNINSTALLER_KB}
    SetShellVarContext current
    ; A silent setup has had no folder page.
    ${If} ${Silent}
        Call AcceptFolder
        ${If} $0 == 0
            SetErrorLevel ${EXIT_FOLDER}
            Abort
        ${EndIf}
    ${EndIf}
    Call DefaultAutostart
    Call ChooseReadme
    Call ChooseEntry

    ; The new program, unpacked to setup's own temporary folder, sends the
    ; quit: a folder from an older ZIP may hold a program that does not know
    ; /quitifsaved yet.
    ; A file held by another program stops setup before this folder's
    ; quirpad is ended: "nothing is changed" holds for it too. Only the
    ; program file and the language module it has open are its own to hold.
    StrCpy $R7 ""
    StrCpy $R8 ""
    Call RunningProgram
    StrCpy $1 $0
    StrCpy $0 "$INSTDIR\quirpad.exe"
    Call LongPath
    ${If} $1 == $0
    ${OrIf} $1 == "?"
        StrCpy $R7 "quirpad.exe"
        ReadRegDWORD $2 HKCU "${SETTINGS_KEY}" "language"
        ${If} $2 == 1
            StrCpy $R8 "lang\by.dll"
        ${ElseIf} $2 == 2
            StrCpy $R8 "lang\ru.dll"
        ${EndIf}
    ${EndIf}
    Call CheckReplaceable
    StrCpy $R7 ""
    StrCpy $R8 ""

    InitPluginsDir
    SetOutPath "$PLUGINSDIR\quit"
    File "${BIN}\quirpad.exe"
    StrCpy $0 "$PLUGINSDIR\quit\quirpad.exe"
    Call EndRunning
    SetOutPath "$PLUGINSDIR"
    Call CheckReplaceable

    ; The copy that sent the quit is the one installed: the package's size
    ; counts it once.
    SetOutPath "$INSTDIR"
    ClearErrors
    CopyFiles /SILENT "$PLUGINSDIR\quit\quirpad.exe" "$INSTDIR"
    ${If} ${Errors}
        Call RestartEnded
        SetErrorLevel 2
        Abort
    ${EndIf}
    RMDir /r "$PLUGINSDIR\quit"
    SetOutPath "$INSTDIR\lang"
    File "${BIN}\lang\by.dll"
    File "${BIN}\lang\ru.dll"
    ${If} $Readme != ""
        SetOutPath "$INSTDIR\doc"
        File "/oname=$INSTDIR\$Readme" "${BIN}\doc\README.txt"
    ${EndIf}
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    Call WriteRecord

    ; Opening it from the Start menu or Start's search shows the pad, and
    ; starts quirpad first when it does not run.
    ; A shortcut of that name that starts something else is the user's.
    StrCpy $0 "$SMPROGRAMS\$MenuShortcut"
    Call ShortcutIsOurs
    ${If} $0 == 1
    ${OrIfNot} ${FileExists} "$SMPROGRAMS\$MenuShortcut"
        CreateShortCut "$SMPROGRAMS\$MenuShortcut" "$INSTDIR\quirpad.exe" "/show" "" 0 SW_SHOWNORMAL "" "quirpad"
    ${Else}
        StrCpy $0 "$SMPROGRAMS\$MenuShortcut"
        Call ShortcutTarget
        StrCpy $7 $0
        DetailPrint "$(MenuShortcutKept)"
        MessageBox MB_OK|MB_ICONINFORMATION "$(MenuShortcutKept)" /SD IDOK
    ${EndIf}
    Call UpdateStartupShortcut

    !define KEY "${UNINSTALL_ROOT}\$Entry"
    ${If} $Entry == "quirpad"
        WriteRegStr HKCU "${KEY}" "DisplayName" "quirpad"
    ${Else}
        WriteRegStr HKCU "${KEY}" "DisplayName" "quirpad ($INSTDIR)"
    ${EndIf}
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "Publisher" "tolvex"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\quirpad.exe"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    ; _?= runs the uninstaller in place rather than from a copy it starts and
    ; leaves, so whoever runs this waits until everything is removed.
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
    ${If} $Readme != ""
        WriteRegStr HKCU "${KEY}" "Readme" "$INSTDIR\$Readme"
        ; Apps & features' help and about links: the documentation, the one
        ; page quirpad has.
        WriteRegStr HKCU "${KEY}" "HelpLink" "$INSTDIR\$Readme"
        WriteRegStr HKCU "${KEY}" "URLInfoAbout" "$INSTDIR\$Readme"
    ${EndIf}
    ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
    WriteRegStr HKCU "${KEY}" "InstallDate" "$2$1$0"
    Call InstalledSize
    WriteRegDWORD HKCU "${KEY}" "EstimatedSize" $0
    !undef KEY

    ; A first install in Belarusian or Russian starts quirpad in that
    ; language: the program's table has English 0, Belarusian 1, Russian 2.
    ; Once quirpad has run, the value is there and is the user's choice.
    ClearErrors
    ReadRegDWORD $0 HKCU "${SETTINGS_KEY}" "language"
    ${If} ${Errors}
        ${If} $LANGUAGE == ${LANG_BELARUSIAN}
            WriteRegDWORD HKCU "${SETTINGS_KEY}" "language" 1
        ${ElseIf} $LANGUAGE == ${LANG_RUSSIAN}
            WriteRegDWORD HKCU "${SETTINGS_KEY}" "language" 2
        ${EndIf}
    ${EndIf}

    Call ApplyPagesFolder
    Call RestartEnded
SectionEnd

; Replaces every "_" of $0 with a space, as quirpad does with Wine's key names.
Function SpacesForUnderscores
    StrCpy $3 ""
    StrCpy $4 0
    ${Do}
        StrCpy $5 $0 1 $4
        ${If} $5 == ""
            ${ExitDo}
        ${EndIf}
        ${If} $5 == "_"
            StrCpy $5 " "
        ${EndIf}
        StrCpy $3 "$3$5"
        IntOp $4 $4 + 1
    ${Loop}
    StrCpy $0 $3
FunctionEnd

; $KeyName from the value "hotkey" under the settings key, composed as
; quirpad composes it (app/HotKey.cpp): "Win+", "Ctrl+", "Alt+", "Shift+",
; then the key's name as the system gives it; no value or 0 is Scroll Lock.
Function ReadKeyName
    ClearErrors
    ReadRegDWORD $0 HKCU "${SETTINGS_KEY}" "hotkey"
    ${If} ${Errors}
    ${OrIf} $0 == ""
        StrCpy $0 0
    ${EndIf}
    ; A stored key quirpad refuses (app/HotKey.cpp, IsAllowedHotKey) gives
    ; way to Scroll Lock there: a key alone or with Shift alone, other flags.
    IntOp $1 $0 & 0xFFFF
    IntOp $2 $0 >> 16
    IntOp $2 $2 & 0xFFFF
    IntOp $3 $2 & 0xFFF0
    IntOp $4 $2 & 0xB
    ${If} $1 = 145
    ${AndIf} $2 = 0
        StrCpy $0 0
    ${ElseIf} $1 = 0
    ${OrIf} $1 >= 255
    ${OrIf} $3 <> 0
    ${OrIf} $4 = 0
        StrCpy $0 0
    ${EndIf}
    ${If} $0 = 0
        StrCpy $1 145   ; VK_SCROLL
        StrCpy $2 0
    ${Else}
        IntOp $1 $0 & 0xFFFF
        IntOp $2 $0 >> 16
        IntOp $2 $2 & 0xFFFF
    ${EndIf}
    StrCpy $KeyName ""
    IntOp $3 $2 & 8
    ${If} $3 <> 0
        StrCpy $KeyName "$KeyNameWin+"
    ${EndIf}
    IntOp $3 $2 & 2
    ${If} $3 <> 0
        StrCpy $KeyName "$KeyNameCtrl+"
    ${EndIf}
    IntOp $3 $2 & 1
    ${If} $3 <> 0
        StrCpy $KeyName "$KeyNameAlt+"
    ${EndIf}
    IntOp $3 $2 & 4
    ${If} $3 <> 0
        StrCpy $KeyName "$KeyNameShift+"
    ${EndIf}
    System::Call 'user32::MapVirtualKeyW(i r1, i 0) i .r3'
    IntOp $3 $3 << 16
    ; The keys whose scan code is an extended one (LogicLib's Switch compares
    ; text, so the codes are in decimal as IntOp gives them): Insert, Delete,
    ; Home, End, Page Up, Page Down, the arrows, the keypad's /, Num Lock,
    ; Print Screen, Break.
    ${Switch} $1
        ${Case} 45
        ${Case} 46
        ${Case} 36
        ${Case} 35
        ${Case} 33
        ${Case} 34
        ${Case} 37
        ${Case} 39
        ${Case} 38
        ${Case} 40
        ${Case} 111
        ${Case} 144
        ${Case} 44
        ${Case} 3
            IntOp $3 $3 | 0x1000000
            ${Break}
    ${EndSwitch}
    StrCpy $5 0
    ${If} $3 <> 0
        System::Call 'user32::GetKeyNameTextW(i r3, w .r0, i 64) i .r5'
    ${EndIf}
    ${If} $5 > 0
        Call SpacesForUnderscores
    ${Else}
        IntFmt $0 "0x%02X" $1
    ${EndIf}
    StrCpy $KeyName "$KeyName$0"
FunctionEnd

Function FinishPre
    Call ReadKeyName
    StrCpy $FinishText "$(FinishKeyText)"
    ${If} $OtherRunning != ""
        StrCpy $FinishText "$FinishText$\r$\n$\r$\n$(OtherRunningFinish)"
    ${EndIf}
FunctionEnd

; Only one quirpad runs at a time: while another folder's runs, a start of
; this one would show that one, whose pages are others.
Function ShowNow
    Call RunningProgram
    StrCpy $OtherRunning $0
    StrCpy $0 "$INSTDIR\quirpad.exe"
    Call LongPath
    ${If} $OtherRunning != ""
    ${AndIf} $OtherRunning != $0
        MessageBox MB_OK|MB_ICONINFORMATION "$(ShowNowOther)"
        Return
    ${EndIf}
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\quirpad.exe" /show'
FunctionEnd

; ---------------------------------------------------------------- uninstall

; A program file that runs cannot delete itself: the system's command
; processor deletes the file $R9 by its name, and then the folder $R8 if
; that emptied it, once this process has let go of it (it tries for a minute).
Function un.DeleteAfterEnd
    ExecShell "open" "$SYSDIR\cmd.exe" '/c for /l %i in (1,1,30) do @(ping -n 3 127.0.0.1 >nul & del /f /q "$R9" 2>nul & if not exist "$R9" (rmdir "$R8" 2>nul & exit))' SW_HIDE
FunctionEnd

Function un.onInit
    StrCpy $Purge 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CLEANUP=" $R1
    ${IfNot} ${Errors}
        ; SYNCHRONIZE: the uninstaller that ran in place, until it has ended.
        System::Call 'kernel32::OpenProcess(i 0x100000, i 0, i R1) p .r0'
        ${If} $0 P<> 0
            System::Call 'kernel32::WaitForSingleObject(p r0, i 60000)'
            System::Call 'kernel32::CloseHandle(p r0)'
        ${EndIf}
        Delete "$INSTDIR\uninstall.exe"
        RMDir "$INSTDIR"
        StrCpy $R9 $EXEPATH
        StrCpy $R8 ""
        Call un.DeleteAfterEnd
        Quit
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/PURGE" $R1
    ${IfNot} ${Errors}
        StrCpy $Purge 1
    ${EndIf}
FunctionEnd

Function un.OptionsPage
    !insertmacro MUI_HEADER_TEXT "$(RemoveTitle)" "$(RemoveSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 36u "$(RemoveText)"
    Pop $0
    ${NSD_CreateCheckbox} 0 44u 100% 12u "$(PurgeText)"
    Pop $PurgeBox
    ${If} $Purge == 1
        ${NSD_Check} $PurgeBox
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function un.OptionsLeave
    ${NSD_GetState} $PurgeBox $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $Purge 1
    ${Else}
        StrCpy $Purge 0
    ${EndIf}
FunctionEnd

; Deletes the files that setup's list names, and the folders setup made
; when that emptied them. Without a list (a folder that no setup of this
; kind filled) only the program files themselves.
Function un.RemoveRecorded
    ReadINIStr $2 "$INSTDIR\${RECORD}" "installed" "count"
    ${If} $2 == ""
        Delete "$INSTDIR\quirpad.exe"
        Delete "$INSTDIR\lang\by.dll"
        Delete "$INSTDIR\lang\ru.dll"
    ${Else}
        ${For} $3 1 $2
            ReadINIStr $4 "$INSTDIR\${RECORD}" "installed" "$3"
            ; Names below the folder only, as setup writes them.
            StrCpy $5 $4 1
            ${If} $4 != ""
            ${AndIf} $5 != "\"
            ${AndIf} $5 != "."
            ${AndIf} $4 != "uninstall.exe"
                Delete "$INSTDIR\$4"
            ${EndIf}
        ${Next}
    ${EndIf}
    RMDir "$INSTDIR\lang"
    RMDir "$INSTDIR\doc"
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    ReadINIStr $Entry "$INSTDIR\${RECORD}" "installed" "entry"
    ReadINIStr $MenuShortcut "$INSTDIR\${RECORD}" "installed" "menu"
    ${If} $Entry == ""
        StrCpy $Entry "quirpad"
    ${EndIf}
    ${If} $MenuShortcut == ""
        StrCpy $MenuShortcut "quirpad.lnk"
    ${EndIf}
    StrCpy $0 "$INSTDIR\quirpad.exe"
    Call un.EndRunning

    ; The pages first, while quirpad.exe is there to name its own files.
    ; Kept, they stay where they are, and so does the setting that names
    ; their folder: a setup into this folder again shows them.
    ReadRegStr $PagesDir HKCU "${FOLDERS_KEY}" "$INSTDIR"
    ${If} $PagesDir == ""
        StrCpy $PagesDir $INSTDIR
    ${EndIf}
    StrCpy $FinishText "$(KeptText)"
    ; "/uninstalling": the user has been asked here; quirpad names on its
    ; output the files it left.
    ${If} $Purge == 1
        nsExec::ExecToStack '"$INSTDIR\quirpad.exe" /purge /uninstalling'
        Pop $1
        Pop $2
        ${If} $1 == 0
            StrCpy $FinishText "$(PurgedText)"
        ${ElseIf} $1 == ${PURGE_SETTINGS_KEPT}
            StrCpy $FinishText "$(PurgedSettingsKeptText)"
        ${ElseIf} $1 == ${PURGE_FILES_KEPT}
            StrCpy $FinishText "$(PurgeFilesKeptText)$\r$\n$2"
            SetErrorLevel ${EXIT_PAGES_KEPT}
        ${Else}
            StrCpy $FinishText "$(PurgeIncompleteText)$\r$\n$2"
            SetErrorLevel ${EXIT_PURGE_INCOMPLETE}
        ${EndIf}
    ${EndIf}

    Call un.RemoveRecorded
    ; Shortcuts and entry only when they are this folder's: another install
    ; or a ZIP copy that checked "Start with Windows" keeps its own.
    StrCpy $0 "$SMPROGRAMS\$MenuShortcut"
    Call un.ShortcutIsOurs
    ${If} $0 == 1
        Delete "$SMPROGRAMS\$MenuShortcut"
    ${EndIf}
    StrCpy $0 "$SMSTARTUP\quirpad.lnk"
    Call un.ShortcutIsOurs
    ${If} $0 == 1
        Delete "$SMSTARTUP\quirpad.lnk"
    ${EndIf}
    ReadRegStr $0 HKCU "${UNINSTALL_ROOT}\$Entry" "InstallLocation"
    ${If} $0 == $INSTDIR
        DeleteRegKey HKCU "${UNINSTALL_ROOT}\$Entry"
    ${EndIf}
    Delete "$INSTDIR\${RECORD}"
    Delete "$INSTDIR\uninstall.exe"
    ; Run in place, this very file cannot be deleted while it runs, but it
    ; can be moved out of the folder, and is deleted from there later.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        GetTempFileName $0
        Delete $0
        ClearErrors
        Rename "$INSTDIR\uninstall.exe" $0
        ${If} ${Errors}
            ; Wine moves no program file that runs: a copy in the temporary
            ; folder deletes it once this process has ended.
            CopyFiles /SILENT "$INSTDIR\uninstall.exe" $0
            System::Call 'kernel32::GetCurrentProcessId() i .r1'
            Exec '"$0" /CLEANUP=$1 _?=$INSTDIR'
        ${Else}
            StrCpy $R9 $0
            StrCpy $R8 ""
            Call un.DeleteAfterEnd
        ${EndIf}
    ${EndIf}
    ; Started without _?=, this is the system's copy in a folder of its own
    ; in the temporary folder: that goes too.
    ${If} $EXEDIR != $INSTDIR
        StrCpy $R9 $EXEPATH
        StrCpy $R8 $EXEDIR
        Call un.DeleteAfterEnd
    ${EndIf}

    ${If} $OtherRunning != ""
        StrCpy $FinishText "$FinishText$\r$\n$\r$\n$(OtherRunning)"
    ${EndIf}
    DetailPrint "$FinishText"
    ; Only when nothing of the user's is left in it.
    RMDir "$INSTDIR"
SectionEnd
