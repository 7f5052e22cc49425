/* Identifiers shared by the code and the resource scripts. Plain #defines only:
   windres reads this file too. */
#ifndef QUIRPAD_RESOURCE_H
#define QUIRPAD_RESOURCE_H

/* Resources of the program's own module. */
#define IDI_QUIRPAD             101
#define IDM_BOOKMARKS           102
#define IDB_MENU_ABOUT          105
#define IDB_MENU_NEW            106
#define IDB_MENU_DELETE         107
#define IDB_MENU_PAGES          108
#define IDB_MENU_EDIT           109
#define IDA_ACCELERATORS        111
#define IDB_PIN                 112
#define IDB_PAGE_BUTTONS        113
#define IDB_MENU_EXPORT         114
/* The tool bars' images drawn for 1.5 and 2 times 96 DPI. */
#define IDB_PAGE_BUTTONS_24     130
#define IDB_PAGE_BUTTONS_32     131
#define IDB_PIN_22              132
#define IDB_PIN_30              133
#define IDD_PAGE_PROPERTIES     106
#define IDD_HOTKEY              115
#define IDD_EARLIER_TEXTS       120
#define IDD_PAGES_FOLDER        140

/* Commands, one number for the menus, the tool bars, the accelerators and the code. */
#define CMD_ABOUT               100
#define CMD_LANGUAGE_0          1061
#define CMD_LANGUAGE_1          1062
#define CMD_LANGUAGE_2          1063
#define CMD_PAGE_NEW            40016
#define CMD_PAGE_EDIT           40017
#define CMD_PAGE_DELETE         40018
#define CMD_PAGE_NEXT           40021
#define CMD_PAGE_PREVIOUS       40022
#define CMD_HIDE                40027
#define CMD_PIN                 40028
#define CMD_PAGE_EXPORT         40030
#define CMD_HOTKEY              40031
#define CMD_AUTOSTART           40032
#define CMD_FIND                40035
#define CMD_FIND_NEXT           40036
#define CMD_FIND_PREVIOUS       40037
#define CMD_PAGE_EARLIER        40040
#define CMD_SELECT_ALL          40045
/* The edit control's context menu. */
#define CMD_EDIT_UNDO           40090
#define CMD_EDIT_REDO           40091
#define CMD_EDIT_CUT            40092
#define CMD_EDIT_COPY           40093
#define CMD_EDIT_PASTE          40094
#define CMD_EDIT_DELETE         40095
#define CMD_EDIT_SELECT_ALL     40096
#define CMD_INSERT_TIME_DATE    40050
#define CMD_PAGES_FOLDER        40130

/* Children of the main window. */
#define IDC_PAGE_EDIT           1041
#define IDC_PAGE_TABS           1042
#define IDC_PIN_TOOLBAR         1043
#define IDC_PAGE_TOOLBAR        1044

/* Controls of the page properties dialog. */
#define IDC_NAME                1000
#define IDC_SELECT_FONT         1001
#define IDC_OK                  1002
#define IDC_CANCEL              1003
#define IDC_FONT_SAMPLE         1005
#define IDC_FONT_GROUP          1006
#define IDC_NAME_LABEL          1007

/* Controls of the hot key dialog; OK and Cancel are IDOK and IDCANCEL. */
#define IDC_HOTKEY              1010
#define IDC_HOTKEY_LABEL        1011
#define IDC_HOTKEY_STATUS       1012
#define IDC_CAPTURE_LABEL       1013
#define IDC_CAPTURE_KEY         1014
#define IDC_CAPTURE_PAGE_LABEL  1015
#define IDC_CAPTURE_PAGE        1016
#define IDC_CAPTURE_STAMP       1017

/* Controls of the earlier texts dialog; Close is IDCANCEL. */
#define IDC_EARLIER_LIST        1020
#define IDC_EARLIER_PREVIEW     1021
#define IDC_EARLIER_RESTORE     1022
#define IDC_EARLIER_STATUS      1023
#define IDC_EARLIER_PREVIEW_UNWRAPPED 1024

/* Controls of the pages folder dialog; OK and Cancel are IDOK and IDCANCEL. */
#define IDC_PAGES_FOLDER_LABEL  1160
#define IDC_PAGES_FOLDER_PATH   1161
#define IDC_PAGES_FOLDER_BROWSE 1162

/* Interface strings; a language module holds the same numbers. */
#define IDS_ABOUT_NOTICE        1
#define IDS_ABOUT_CAPTION       2
#define IDS_NAME_LABEL          3
#define IDS_SELECT_FONT         4
#define IDS_FONT_GROUP          5
#define IDS_OK                  6
#define IDS_CANCEL              7
#define IDS_PROPERTIES_CAPTION  8
#define IDS_MENU_PAGES          9
#define IDS_MENU_ABOUT          10
#define IDS_PAGE_NEW            11
#define IDS_PAGE_EDIT           12
#define IDS_PAGE_DELETE         13
#define IDS_DELETE_CAPTION      14
#define IDS_DELETE_QUESTION     15
#define IDS_PAGE_EXPORT         16
#define IDS_MENU_LANGUAGE       17
/* Warnings that protect the user's text. A language module may lack them;
   they are then taken from the program's own module (see LoadInterfaceText). */
#define IDS_WARNING_CAPTION     18
#define IDS_SAVE_FAILED         19
#define IDS_EXPORT_FAILED       20
/* Hot key, start with Windows and the command line; "%s" in a text is the key's name. */
#define IDS_HOTKEY_TAKEN        22
#define IDS_MENU_HOTKEY         23
#define IDS_MENU_AUTOSTART      24
#define IDS_HOTKEY_CAPTION      25
#define IDS_HOTKEY_LABEL        26
#define IDS_HOTKEY_REFUSED      27
#define IDS_USAGE               28
#define IDS_AUTOSTART_FAILED    29
/* Find; a language module may lack them too. */
#define IDS_MENU_FIND           30
#define IDS_FIND_CAPTION        31
#define IDS_FIND_NOT_FOUND      32
#define IDS_FIND_ONLY_SELECTED  33
/* Never trapped: a program folder that pages cannot be kept in, and a close
   that would lose text that could not be written. */
#define IDS_FOLDER_UNUSABLE     35
#define IDS_CLOSE_UNSAVED       36
/* The reason given to Windows for holding up a log-off; %s is the page's name. */
#define IDS_LOGOFF_UNSAVED      40
/* A page file that the window cannot hold whole, another program's version
   kept beside the user's text, and the export's question before replacing. */
#define IDS_READ_ONLY_PAGE      45
#define IDS_READ_TOO_LARGE      46
#define IDS_READ_ZERO_BYTE      47
#define IDS_CHANGED_ELSEWHERE   48
#define IDS_REPLACE_QUESTION    49
/* The earlier texts of a page; a language module may lack them. The caption
   is the menu text without its "...". */
#define IDS_MENU_EARLIER        50
#define IDS_EARLIER_RESTORE     51
#define IDS_EARLIER_CLOSE       52
#define IDS_EARLIER_FAILED      53
#define IDS_EARLIER_BESIDE      54
#define IDS_EARLIER_NONE        55
/* Under the Linux launcher: a key to bind by hand ("%s" its name), and the
   desktop's autostart entry. */
#define IDS_LINUX_BIND_BY_HAND  60
#define IDS_LINUX_KEY_UNNAMED   61
#define IDS_LINUX_AUTOSTART_FAILED 62
/* A key the Linux desktop has for something else; the launcher's words follow. */
#define IDS_LINUX_KEY_HELD      63
/* A key held on the Linux desktop at a start, the launcher's words after it;
   the free key it found ("%s"), or none found. */
#define IDS_LINUX_KEY_HELD_AT_START 330
#define IDS_LINUX_FREE_KEY      331
#define IDS_LINUX_NO_FREE_KEY   332
#define IDS_LINUX_FREE_KEY_SHORT 333
/* A stored hot key that the hot key dialog would not give; %s is its name. */
#define IDS_HOTKEY_NOT_ALLOWED  67
/* The items of the edit control's context menu. */
#define IDS_EDIT_UNDO           90
#define IDS_EDIT_REDO           91
#define IDS_EDIT_CUT            92
#define IDS_EDIT_COPY           93
#define IDS_EDIT_PASTE          94
#define IDS_EDIT_DELETE         95
#define IDS_EDIT_SELECT_ALL     96
/* A page file whose bytes the code page does not give back as they are. */
#define IDS_READ_NOT_IN_CODE_PAGE 65
/* A page name whose files the system would read as another name's. */
#define IDS_NAME_UNSAFE         80
/* The preview of an earlier text that shows only its start. */
#define IDS_EARLIER_PREVIEW_PART 81
/* A restore refused: the file and why follow the text. */
#define IDS_EARLIER_NOT_RESTORED 82
/* /append and the capture key: "%s" is the page's name; the note near the
   mouse pointer; the capture key's part of the hot key dialog. The answer
   that never came is told by the requesting start, in its built-in text. */
#define IDS_APPEND_NAME_REFUSED 200
#define IDS_APPEND_READ_ONLY    201
#define IDS_APPEND_NOT_SAVED    202
#define IDS_APPEND_TOO_LONG     203
#define IDS_APPEND_NO_ANSWER    204
#define IDS_CAPTURE_ADDED       205
#define IDS_CAPTURE_NOTHING     206
#define IDS_CAPTURE_LABEL       207
#define IDS_CAPTURE_PAGE_LABEL  208
#define IDS_CAPTURE_STAMP       209
/* What a screen reader calls the pin button, which has no tool tip. */
#define IDS_PIN_NAME            430
/* The colours: the system menu's pop-up and its three choices. */
#define IDS_MENU_THEME          431
#define IDS_THEME_FOLLOW        432
#define IDS_THEME_LIGHT         433
#define IDS_THEME_DARK          434
#define CMD_THEME_FOLLOW        40150
#define CMD_THEME_LIGHT         40151
#define CMD_THEME_DARK          40152

// Pages kept in step with other machines.
#define IDS_SYNC_BOTH_CHANGED   390
#define IDS_MENU_PAGES_FOLDER   391
#define IDS_PAGES_FOLDER_CAPTION 392
#define IDS_PAGES_FOLDER_LABEL  393
#define IDS_PAGES_FOLDER_BROWSE 394
#define IDS_PAGES_FOLDER_MOVED  395
#define IDS_PAGES_FOLDER_MOVED_LIST 396
#define IDS_PAGES_FOLDER_MERGED 397
#define IDS_PAGES_FOLDER_NOT_MOVED 398
#define IDS_PAGES_FOLDER_FAILED 399
#define IDS_SYNC_DELETE_KEPT    400

// The purge (app/PurgeStart.h).
#define IDS_PURGE_CAPTION       300
#define IDS_PURGE_ASK           301
#define IDS_PURGE_REFUSED       302
#define IDS_PURGE_KEPT          303
#define IDS_PURGE_NOT_DELETED   304
#define IDS_PURGE_SETTINGS_KEPT 305
#define IDS_PURGE_DONE          306

/* The typing journal, typed letters, /append's and the capture key's input:
   "%s" is the page's name, or the count of characters in the capture's note. */
#define IDS_JOURNAL_KEPT        360
#define IDS_KEY_NOT_IN_CODE_PAGE 361
#define IDS_CAPTURE_ADDED_LOST  362
#define IDS_CAPTURE_BUSY        363
#define IDS_APPEND_NOT_IN_CODE_PAGE 364
#define IDS_APPEND_NOT_TEXT     365

#endif
