// zel's framework layer: everything its windows include.
#pragma once

#include "app.h"
#include "controls.h"
#include "dialog.h"
#include "format.h"
#include "gdi.h"
#include "msg_map.h"
#include "wnd.h"
