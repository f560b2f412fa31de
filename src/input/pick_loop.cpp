// The interactive selection loop that tools wait in, and the cursors of
// selection.
#include "input/selection.h"

#include "platform/g2d.h"

void SetSelectCursor(const SelectStruct&) {}

void SelectClass::endPick(const SelectStruct&, short savedActive)
{
    G2D_pendrawmode(2, 1, 1);
    selectActive = savedActive;
}

bool SelectClass::GetSelect(SelectStruct&, short, bool) { return false; }

bool SelectClass::GetSelect(SelectStruct& req, short ignored, SelectSmartVal& settings)
{
    useChooser = 1;
    chooser = &settings;
    const bool done = GetSelect(req, ignored, false);
    useChooser = 0;
    chooser = nullptr;
    return done;
}
