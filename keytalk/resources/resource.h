// Resource and control ids of keytalk.
#pragma once

#define IDI_KEYTALK 101

// The tests tie Check1 to Check4 to markers 1 to 4, in that order.
#define IDC_CHECK1 1001
#define IDC_CHECK2 1002
#define IDC_CHECK3 1003
#define IDC_CHECK4 1004
#define IDC_LABEL1 1101
#define IDC_NUMLOCK_NOTE 1102

// Tray popup commands: IDM_OPEN and IDM_CLOSE switch announcing, IDM_XS and IDM_BX the overlay.
#define IDM_SHOW 2001
#define IDM_OPEN 2002
#define IDM_CLOSE 2003
#define IDM_XS 2004
#define IDM_BX 2005
#define IDM_EXIT 2006
