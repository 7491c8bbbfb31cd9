// GDI wrappers: the owners and device contexts of the Win32 base, by the
// names zel's windows use.
#pragma once

#include "gdi_objects.h"

using win32::CBitmap;
using win32::CBrush;
using win32::CClientDC;
using win32::CDC;
using win32::CFont;
using win32::CGdiObject;
using win32::CIcon;
using win32::CMemDC;
using win32::CPaintDC;
using win32::CPen;
using win32::CRgn;
using win32::CSelection;
