// The controls of a dialog template resource (DLGTEMPLATEEX or the older
// DLGTEMPLATE): their IDs and rectangles in dialog units.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

struct DialogTemplateItem {
    int id;
    RECT rect; // left, top, right, bottom
};

// The controls in template order, which is the order of the children. A
// truncated template gives the controls it holds; reading never passes its end.
std::vector<DialogTemplateItem> ReadDialogTemplateItems(const BYTE* data, std::size_t size);
