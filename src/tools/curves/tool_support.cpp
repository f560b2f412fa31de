// The Option-key copies the curve tools share: placed one per click while
// the key is held, ended by its release.
#include "tools/curves/tool_support.h"

#include "base/math/matrix4.h"
#include "document/undo.h"
#include "entities/core/layers.h"
#include "input/area_input.h"
#include "ui/dialog.h"
#include "input/snap_engine.h"

namespace curvetools {

namespace {
long lastAbortID = -2;
short gAbort = 0;
} // namespace

void startCopyAbort()
{
    setOptionHook(abortCopy);
    lastAbortID = -2;
    gAbort = 0;
}

short abortCopy(short)
{
    const long state = optionState();
    if (state == 0 || state == -1) {
        PROMPT_Message(5, 0, "");
        gAbort = 1;
    } else if (state != lastAbortID) {
        lastAbortID = state;
        gAbort = 0;
    }
    return 0;
}

bool copyAborted() { return gAbort != 0; }

EntData* copyAtClick(EntData* source, const Pt3D& clicked)
{
    const Pt3D at = SmartCursor != nullptr ? SmartCursor->GetCurSnap() : clicked;
    const Pt3D shift = at - source->GetPts(0);
    Matrix4 m;
    m.translate(shift.x, shift.y, shift.z);
    return source->Copy(m);
}

void placeCopies(CurveClass* source, unsigned undoName, void (*finish)(CurveClass* copy))
{
    startCopyAbort();
    while (NewOption == 0 && gAbort == 0) {
        // One clicked point: the acquisition waits for the click, so that a
        // held button places one copy, not one a turn.
        long count = 1;
        Pt3D pt[2];
        short button = 0;
        EVT_GetModelPts(&count, pt, 2, 1, &button, 0, nullptr);
        if (count < 1 || NewOption != 0 || gAbort != 0) continue;
        if (source == nullptr || thelist == nullptr || !thelist->Contains(source) || source->GetNumDefPts() == 0)
            continue;
        auto* copy = static_cast<CurveClass*>(copyAtClick(source, pt[0]));
        if (copy == nullptr) continue;
        if (layerlist != nullptr) copy->ChangeLayer(layerlist->GetWork(), nullptr);
        thelist->Insert(copy);
        copy->Regen();
        if (finish != nullptr) finish(copy);
        copy->DrawAllWindows(1);
        QBAR_Hilite(static_cast<short>(0));
        QBAR_Hilite(copy);
        if (undo != nullptr) {
            undo->InitList(text(undoName).c_str(), 1);
            copy->Undo(UNDO_REMOVE, 0);
            undo->CloseList();
        }
    }
}

} // namespace curvetools
