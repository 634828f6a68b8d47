#pragma once

// Resource identifiers shared by the resource script and the program.

#define IDD_ABOUTBOX  100
#define IDS_ABOUTBOX  101
#define IDD_MAIN      102
#define IDR_MAINFRAME 128

#define IDC_BAND_LIST 1000
#define IDC_RESCAN    1001
#define IDC_JOY_NAME  1002
#define IDC_LOG_LIST  1003

#define IDM_ABOUTBOX 0x0010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
