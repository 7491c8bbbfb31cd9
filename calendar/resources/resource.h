// Resource and control identifiers of zel (zel.rc).
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ZEL_DIALOG 102
#define IDD_IMPORT_HOLIDAYS 103
#define IDS_IMPORT_HOLIDAYS 104
#define IDD_OWN_DAYS 105
#define IDS_OWN_DAYS 106
#define IDD_OWN_DAY_FORM 107
#define IDD_ALMANAC 110
#define IDS_ALMANAC 111
#define IDD_YEAR_CALENDAR 112
#define IDS_YEAR_CALENDAR 113
#define IDS_PRINT_MONTH 114
#define IDR_MAINFRAME 128
#define IDB_BACKGROUND 129
#define IDB_BACKGROUND_2X 130 // the same picture at twice the size

// The main window's own system-menu items (system command values: the
// system keeps the low four bits).
#define IDM_ABOUTBOX 0x0010
#define IDM_IMPORT_HOLIDAYS 0x0020
#define IDM_OWN_DAYS 0x0030
#define IDM_ALMANAC 0x0040
#define IDM_YEAR_CALENDAR 0x0050
#define IDM_PRINT_MONTH 0x0060

// Controls of the main window (template 102).
#define IDC_TODAY 1000
#define IDC_CLOSE 1001
#define IDC_YEAR 1003
#define IDC_MONTH 1004
#define IDC_EXIT 1009
#define IDC_TIMEZONE 1017
#define IDC_CALCULATE 1028
#define IDC_SPAN 1029
#define IDC_SOLAR 1035
#define IDC_LUNAR 1037
#define IDC_QUERY_YEAR_LABEL 1038
#define IDC_QUERY_MONTH 1039
#define IDC_QUERY_MONTH_LABEL 1040
#define IDC_QUERY_DAY 1041
#define IDC_QUERY_DAY_LABEL 1042
#define IDC_QUERY 1043
#define IDC_SPAN_LABEL 1044
#define IDC_PREV_YEAR 1046
#define IDC_NEXT_YEAR 1047
#define IDC_PREV_MONTH 1048
#define IDC_NEXT_MONTH 1049
#define IDC_QUERY_YEAR 1060
#define IDC_EDIT_START 1063
#define IDC_EDIT_END 1064
#define IDC_DATETIME 1067
#define IDC_CLOCK 1068
// Made by the program, not the template: the month grid's place in the tab order.
#define IDC_MONTH_GRID 1069

// Controls of the holiday import (template 103).
#define IDC_IMPORT_TEXT 1070
#define IDC_IMPORT_PREVIEW 1071
#define IDC_IMPORT_FILE 1072

// Controls of the own days' list (template 105).
#define IDC_OWN_DAYS_LIST 1073
#define IDC_OWN_DAYS_ADD 1074
#define IDC_OWN_DAYS_EDIT 1075
#define IDC_OWN_DAYS_DELETE 1076
#define IDC_OWN_DAYS_FILE 1077

// Controls of the own day's form (template 107).
#define IDC_OWN_DAY_LUNAR 1078
#define IDC_OWN_DAY_SOLAR 1079
#define IDC_OWN_DAY_MONTH 1080
#define IDC_OWN_DAY_LEAP 1081
#define IDC_OWN_DAY_DAY 1082
#define IDC_OWN_DAY_NAME 1083
#define IDC_OWN_DAY_YEAR 1084
#define IDC_OWN_DAY_FAULT 1085
#define IDC_OWN_DAY_YEAR_HINT 1086

// Controls of the almanac window (template 110): one static text per row of
// its view, consecutive in the view's order (almanac_view.h).
#define IDC_ALMANAC_DATE 1100
#define IDC_ALMANAC_LUNAR 1101
#define IDC_ALMANAC_GANZHI 1102
#define IDC_ALMANAC_YI 1103
#define IDC_ALMANAC_JI 1104
#define IDC_ALMANAC_JIANCHU 1105
#define IDC_ALMANAC_CHONGSHA 1106
#define IDC_ALMANAC_PENGZU 1107

// Controls of the year window (template 112); the two focus areas over its
// painted page are made by the program.
#define IDC_YEAR_PREV 1110
#define IDC_YEAR_NEXT 1111
#define IDC_YEAR_PRINT 1112
#define IDC_YEAR_DAYS 1113
#define IDC_YEAR_LINES 1114

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
