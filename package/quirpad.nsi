; The per-user setup quirpad-<version>-setup.exe, built with makensis (see the
; setup target in CMakeLists.txt). It needs no administrator rights: the
; program goes to %LOCALAPPDATA%\Programs\quirpad, its shortcuts to the user's
; Start menu and Startup folder, its entry in Apps & features under HKCU.
; A page is a .txt file in the program folder and the settings live under
; HKCU\SOFTWARE\tolvex\quirpad: setup never writes, moves or deletes either;
; the uninstaller deletes them only when asked to (/PURGE).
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

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\quirpad"
!define SETTINGS_KEY "SOFTWARE\tolvex\quirpad"
; The class of quirpad's main window (app/MainWindow.h).
!define WINDOW_CLASS "QUIRPAD"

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
VIAddVersionKey /LANG=0 "ProductName" "quirpad"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "tolvex"
VIAddVersionKey /LANG=0 "FileDescription" "quirpad setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "tolvex"

Var Autostart        ; 1: make the Startup shortcut
Var AutostartChosen  ; the user has left the options page once
Var AutostartBox
Var WasRunning       ; quirpad ran before setup ended it
Var KeyName          ; the show key, named as quirpad names it
Var FinishText
Var Purge            ; uninstall: also the pages and settings
Var PurgeBox

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
Page custom OptionsPage OptionsLeave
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

; ---------------------------------------------------------------- install

Function .onInit
    StrCpy $Autostart 1
    StrCpy $AutostartChosen 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/NOAUTOSTART" $R1
    ${IfNot} ${Errors}
        StrCpy $Autostart 0
    ${EndIf}
FunctionEnd

Function OptionsPage
    !insertmacro MUI_HEADER_TEXT "$(OptionsTitle)" "$(OptionsSubtitle)"
    ; Upgrading a program whose user took it out of the Startup folder: keep it out.
    ${If} $AutostartChosen == 0
    ${AndIf} ${FileExists} "$INSTDIR\quirpad.exe"
    ${AndIfNot} ${FileExists} "$SMSTARTUP\quirpad.lnk"
        StrCpy $Autostart 0
    ${EndIf}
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

; Ends a running quirpad with /quit, which saves its texts and settings first.
; quirpad ends with 1 when it cannot end (a text cannot be written): then
; setup stops here, before it has changed a file. The new program, unpacked to
; setup's own temporary folder, sends the quit: a folder from an older ZIP may
; hold a program that does not know /quit yet.
Function EndRunning
    StrCpy $WasRunning 0
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
        Return
    ${EndIf}
    StrCpy $WasRunning 1
    DetailPrint "$(Ending)"
    InitPluginsDir
    SetOutPath "$PLUGINSDIR\quit"
    File "${BIN}\quirpad.exe"
    ExecWait '"$PLUGINSDIR\quit\quirpad.exe" /quit' $1
    SetOutPath "$PLUGINSDIR"
    RMDir /r "$PLUGINSDIR\quit"
    ${If} $1 != 0
        DetailPrint "$(QuitFailed)"
        MessageBox MB_OK|MB_ICONSTOP "$(QuitFailed)" /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

; The same shortcut that the system menu's "Start with Windows" makes
; (app/Autostart.cpp): quirpad.lnk, the program file without arguments,
; started in the program folder, described "quirpad".
Function MakeStartupShortcut
    SetOutPath "$INSTDIR"
    CreateShortCut "$SMSTARTUP\quirpad.lnk" "$INSTDIR\quirpad.exe" "" "" 0 SW_SHOWNORMAL "" "quirpad"
FunctionEnd

Section "quirpad" SectionProgram
    SetShellVarContext current
    Call EndRunning

    SetOutPath "$INSTDIR"
    File "${BIN}\quirpad.exe"
    SetOutPath "$INSTDIR\lang"
    File "${BIN}\lang\by.dll"
    File "${BIN}\lang\ru.dll"
    SetOutPath "$INSTDIR\doc"
    File "${BIN}\doc\README.txt"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Opening it from the Start menu or Start's search shows the pad, and
    ; starts quirpad first when it does not run.
    CreateShortCut "$SMPROGRAMS\quirpad.lnk" "$INSTDIR\quirpad.exe" "/show" "" 0 SW_SHOWNORMAL "" "quirpad"
    ${If} $Autostart == 1
        Call MakeStartupShortcut
    ${EndIf}

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "quirpad"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "tolvex"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quirpad.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SectionProgram} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; Back as it was before the upgrade: running, hidden.
    ${If} $WasRunning == 1
        Exec '"$INSTDIR\quirpad.exe"'
    ${EndIf}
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
FunctionEnd

Function ShowNow
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\quirpad.exe" /show'
FunctionEnd

; ---------------------------------------------------------------- uninstall

Function un.onInit
    StrCpy $Purge 0
    ${GetParameters} $R0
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

; As at an upgrade: /quit, and nothing removed when quirpad cannot end.
Function un.EndRunning
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
        Return
    ${EndIf}
    DetailPrint "$(Ending)"
    ExecWait '"$INSTDIR\quirpad.exe" /quit' $1
    ${If} $1 != 0
        DetailPrint "$(QuitFailed)"
        MessageBox MB_OK|MB_ICONSTOP "$(QuitFailed)" /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

; 1 when the Startup shortcut starts this folder's quirpad.exe: the one of
; another copy (a ZIP folder that checked "Start with Windows") stays, as
; that copy's menu only counts its own. Read through the shell's link object.
Function un.StartupShortcutIsOurs
    Push $1
    Push $2
    Push $3
    StrCpy $0 0
    StrCpy $3 ""
    ${If} ${FileExists} "$SMSTARTUP\quirpad.lnk"
        ; CLSID_ShellLink, IID_IShellLinkW; then IID_IPersistFile.
        System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, i 1, g '{000214F9-0000-0000-C000-000000000046}', *p .r1) i .r2"
        ${If} $2 = 0
            System::Call "$1->0(g '{0000010b-0000-0000-C000-000000000046}', *p .r2) i .r0"
            ${If} $0 = 0
                ; IPersistFile::Load, then IShellLinkW::GetPath with SLGP_RAWPATH.
                System::Call "$2->5(w '$SMSTARTUP\quirpad.lnk', i 0) i .r0"
                ${If} $0 = 0
                    System::Call "$1->3(w .r3, i ${NSIS_MAX_STRLEN}, p 0, i 4)"
                ${EndIf}
                System::Call "$2->2()"
            ${EndIf}
            System::Call "$1->2()"
        ${EndIf}
        StrCpy $0 0
        ; StrCmp ignores letter case, as the program's own comparison does.
        ${If} $3 == "$INSTDIR\quirpad.exe"
            StrCpy $0 1
        ${EndIf}
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Push $0
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    Call un.EndRunning

    Delete "$INSTDIR\quirpad.exe"
    Delete "$INSTDIR\lang\by.dll"
    Delete "$INSTDIR\lang\ru.dll"
    RMDir "$INSTDIR\lang"
    Delete "$INSTDIR\doc\README.txt"
    RMDir "$INSTDIR\doc"
    Delete "$SMPROGRAMS\quirpad.lnk"
    Call un.StartupShortcutIsOurs
    Pop $0
    ${If} $0 == 1
        Delete "$SMSTARTUP\quirpad.lnk"
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"

    ${If} $Purge == 1
        ; The pages, the copies kept beside them, what a cut-off save left.
        Delete "$INSTDIR\*.txt"
        Delete "$INSTDIR\*.txt.tmp"
        DeleteRegKey HKCU "${SETTINGS_KEY}"
        DeleteRegKey /ifempty HKCU "SOFTWARE\tolvex"
        StrCpy $FinishText "$(PurgedText)"
    ${Else}
        StrCpy $FinishText "$(KeptText)"
    ${EndIf}
    DetailPrint "$FinishText"
    ; Only when nothing of the user's is left in it.
    RMDir "$INSTDIR"
SectionEnd
