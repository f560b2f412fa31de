// The slab tool: a slab from a planar outline of clicked points (a
// double-click ends it), with the remembered thickness and draft angle;
// typed values change the slab built last.
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/solids/slab_solid.h"
#include "input/point_input.h"
#include "kernel/kernel.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/primitive_tools.h"
#include "ui/dialog.h"

using namespace primtools;

namespace {

constexpr unsigned kInstruction = 1140, kUndoName = 1138, kModifyName = 1137;
constexpr unsigned char kSlabSubType = 110;
constexpr long kMostPoints = 500;
const BarLayout kFields{2, {{1139, QBAR_Length}, {1030, QBAR_Angle}}, -1};

SlabToolValues& V() { return PRIMTOOLS_Values().slab; }

void loadFields(double thickness, double angle)
{
    const double f[kQBarFields] = {thickness, angle};
    loadBar(kFields, f, false);
}

// The outline's points without repeats; a slab needs three that are not on
// one line.
void buildSlab(EVT_DAClass& input)
{
    long count = input.numPts;
    if (count < 3 || input.AccessPts(-99) == nullptr) return;
    Pt3D* pts = input.AccessPts(-99);
    GEOMU_RemoveDuplicates(pts, count, &count);
    Pt3D normal;
    if (count < 3 || GEOMU_NormFromPts(pts, count, &normal) == 0) return;
    auto* slab = new SlabClass(count, pts, V().gHeight, V().gDraftAngle);
    if (GEI_GetEntity(slab) == nullptr || thelist == nullptr) {
        delete slab;
        return;
    }
    thelist->Insert(slab);
    slab->DrawAllWindows(1);
    if (undo != nullptr) {
        undo->InitList(ISTR_Text(kUndoName).c_str(), 1);
        slab->Undo(3, 0);
        undo->CloseList();
    }
    QBAR_Hilite(slab);
}

} // namespace

void SLABUIO_uio()
{
    SlabToolValues& v = V();
    firstUse(v.first, {&v.gHeight});
    loadFields(v.gHeight, v.gDraftAngle);
    QBAR_Activate(slabuio_QBCreate, 1);
    if (globals != nullptr) globals->SetExecuteWinDblClick(EVT_EndInput);
    while (NewOption == 0) {
        instruct(kInstruction);
        EVT_DAClass input(3, kMostPoints);
        input.GetPlanarPoints(2);
        if (NewOption == 0 && input.numPts > 0) buildSlab(input);
    }
    QBAR_Activate(nullptr, 1);
    if (globals != nullptr) globals->SetExecuteWinDblClick(nullptr);
}

void slabuio_QBCreate(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, kFields.count, f);
    V().gHeight = f[0];
    V().gDraftAngle = f[1];
    if (mode == 1) return;
    SolidClass* slab = heldSolid();
    // Typed values never build a slab: they change the one built last.
    if (slab == nullptr || slab->SubType() != kSlabSubType || undo == nullptr) return;
    slab->DrawAllWindows(4);
    undo->InitList(ISTR_Text(kModifyName).c_str(), 1);
    slab->Undo(6, 0);
    undo->CloseList();
    slab->data.values[0] = V().gHeight;
    slab->data.values[1] = V().gDraftAngle;
    if (slab->Regen() > 0 && GEI_GetEntity(slab) != nullptr)
        slab->DrawAllWindows(1);
    else
        UNDO_UndoCmd(1);
    loadFields(slab->data.values[0], slab->data.values[1]);
}
