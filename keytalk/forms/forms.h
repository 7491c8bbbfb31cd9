// A thin window layer for keytalk: forms (form.h), their child controls
// (controls.h) and the shell pieces, popup menu and tray icon (tray_menu.h).
// Events are plain callables or virtual members; nothing here knows about
// keytalk itself.
#pragma once

#include "controls.h"
#include "form.h"
#include "gdi_objects.h"
#include "tray_menu.h"

namespace forms {

// The GDI owners of the Win32 base.
using win32::CFont;
using win32::CIcon;
using win32::CPen;
using win32::CSelection;

} // namespace forms
