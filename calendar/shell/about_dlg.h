// CAboutDlg: the program's name and version, template IDD_ABOUTBOX; closes by
// OK, Escape or its close box through the dialog defaults.
#pragma once

#include "dialog.h"
#include "resource.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
