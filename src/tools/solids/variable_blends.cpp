// The variable-radius blends by positions.
#include "tools/solids/variable_blends.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "display/view.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/message_box.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/blend_support.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/solid_picks.h"
#include "tools/solids/solid_tool_values.h"

// Collects radii at positions clicked on the smooth edge chains of the selected solid and makes
// one blend from them. VARBLEND_Begin must come first, as it sets up the radius table.
// GetVariableLocations then takes the clicks, with UpdateVarBlend storing a radius for each
// accepted one, and MakeVariableEdgeFillet matches the positions to edges again and commits the
// blend. Entry k of the table belongs to position k, so the two lists must stay in step.
// VARBLEND_End frees the table, after which clicks store nothing and no blend can be made.
double* gVarRadius = nullptr;

namespace {

// A position is taken below this distance from an edge (model units); the
// search starts from far beyond it.
constexpr double kOnEdge = 0.01;
constexpr double kFar = 10000000;
constexpr unsigned kOffEdgeText = 1194, kAlertTitle = 1189, kBlendUndoName = 1159;
// The snap filter of faces, switched off while positions are clicked.
constexpr short kFaceFilter = -18;
constexpr short kCopyPen = 1;
constexpr short kLabelSize = 10, kBold = 1;

// Owns the table; gVarRadius only points into it and is valid between VARBLEND_Begin and
// VARBLEND_End.
std::unique_ptr<double[]> gTable;

SolidClass* pickedSolid()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return nullptr;
    return SOLID_Cast(gSelect->Record(0).ent);
}

// The tangent chains of the first part of every selection record, in
// record order (repeats kept).
std::vector<long> pickedChains(SolidClass* solid)
{
    std::vector<long> ids;
    if (solid == nullptr || gSelect == nullptr) return ids;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const SelectInfoStruct& rec = gSelect->Record(i);
        // Records without parts, such as a solid picked as a whole, add no edges.
        if (rec.partIds == nullptr || rec.partCount <= 0) continue;
        qozList chain(sizeof(long), 16);
        GEI_GetSmoothEdges(solid, 0, rec.partIds[0], &chain);
        for (long k = 0; k < chain.Count(); ++k) ids.push_back(*static_cast<const long*>(chain.Data(k)));
    }
    return ids;
}

// The nearest edge of the list to the point: its id, the distance and the
// projection's parameter on its curve (the earlier edge on a tie); -1
// when no edge has a curve to project on.
struct Nearest {
    long edge = -1;
    double distance = kFar;
    double parameter = -1.0;
};
Nearest nearestEdge(SolidClass* solid, const std::vector<long>& ids, const Pt3D& p)
{
    Nearest best;
    for (long id : ids) {
        auto* curve = dynamic_cast<CurveClass*>(IdToCurve(solid, id));
        if (curve == nullptr) continue;
        Pt3D foot;
        double t = 0;
        if (curve->ProjectPoint(0, p, &foot, nullptr, &t) == 0) continue;
        const double d = (p - foot).length();
        // When no edge can be projected on, the distance stays at kFar, so the tolerance test in
        // UpdateVarBlend fails without a separate check.
        if (d < best.distance) best.edge = id, best.distance = d, best.parameter = t;
    }
    return best;
}

void markPosition(const Pt3D& p, double radius)
{
    G2D_setRGBcolor(PREFS_SelectColor());
    G2D_pendrawmode(kCopyPen, 1, 1);
    if (curview == nullptr) return;
    short x = 0, y = 0;
    curview->ModToWin(p, &x, &y);
    G2D_showpnt(x, y);
    char text[64];
    VARBLEND_RadiusLabel(radius, text, sizeof text);
    const short digits = PREFS_DisplayDecimalDigits();
    SYS_SetFont(0, kLabelSize, kBold);
    // Shifts the label left by 8 for each pair of decimal digits and up by 10: with 3 digits, 3 /
    // 2 is 1, so it starts at x - 8, y - 10.
    G2D_writes(static_cast<short>(x - (digits / 2) * 8), static_cast<short>(y - 10), text);
    SYS_SetFont(0, kLabelSize, 0);
}

} // namespace

void VARBLEND_Begin()
{
    gTable = std::make_unique<double[]>(kMaxBlendPositions);
    for (long i = 0; i < kMaxBlendPositions; ++i) gTable[i] = 0;
    gTable[0] = SOLIDTOOLS_Values().gFilletRadius1;
    gVarRadius = gTable.get();
}

void VARBLEND_End()
{
    // The pointer is cleared before the table is freed, so it never points at released memory.
    gVarRadius = nullptr;
    gTable.reset();
}

void VARBLEND_RadiusLabel(double radius, char* text, int size)
{
    // A negative digit count is taken as 0. With 2 digits a converted radius of 2.5 reads "2.50",
    // cut to fit size if need be.
    const int digits = PREFS_DisplayDecimalDigits();
    std::snprintf(text, static_cast<size_t>(size), "%.*f", digits < 0 ? 0 : digits,
                  UNIT_ConvertTo(radius, PREFS_DocumentUnit()));
}

void GetVariableLocations(EVT_DAClass& input)
{
    // Set before the points are asked for, since the callback judges each click while
    // GetModelPoints runs.
    input.dragCB = UpdateVarBlend;
    if (SmartCursor != nullptr) SmartCursor->SetFilterOption(kFaceFilter, 0, 0);
    input.GetModelPoints(2);
    if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
}

// Returns 1 to accept and 0 after a refusal. A refused point is taken off numPts, so the next
// click reuses its place in the table. Calls for reasons other than a press are accepted
// untouched.
short UpdateVarBlend(EVT_DAClass* input, Pt3D, short reason)
{
    if (gVarRadius == nullptr || input == nullptr || reason != kDragPress || input->numPts <= 0) return 1;
    const long count = input->numPts;
    const Pt3D p = input->GetPts(count - 1);
    SolidClass* solid = pickedSolid();
    const Nearest nearest = nearestEdge(solid, pickedChains(solid), p);
    if (nearest.distance < kOnEdge && count <= kMaxBlendPositions) {
        // The radius is the one in force at the click: typing 2, clicking, then typing 5 and
        // clicking again stores 2 and 5.
        gVarRadius[count - 1] = SOLIDTOOLS_Values().gFilletRadius1;
        markPosition(p, gVarRadius[count - 1]);
        return 1;
    }
    // Off every edge, or beyond what one blend holds.
    input->numPts = count - 1;
    SYS_Beep(7);
    SYS_AlertDialog(1, ISTR_Text(kOffEdgeText).c_str(), ISTR_Text(kAlertTitle).c_str());
    return 0;
}

// Flags the curves of one chain as selected, starting from the first part of the first record; ids
// that yield no curve are skipped.
void SelectSmoothEdges()
{
    SolidClass* solid = pickedSolid();
    if (solid == nullptr) return;
    const SelectInfoStruct& first = gSelect->Record(0);
    if (first.partIds == nullptr || first.partCount <= 0) return;
    G2D_setRGBcolor(PREFS_SelectColor());
    G2D_pendrawmode(kCopyPen, 1, 1);
    qozList chain(sizeof(long), 16);
    GEI_GetSmoothEdges(solid, 1, first.partIds[0], &chain);
    G2D_setcolor(0);
    for (long k = 0; k < chain.Count(); ++k)
        if (EntData* curve = IdToCurve(solid, *static_cast<const long*>(chain.Data(k))))
            curve->m_flags.SetSelected(1);
}

short MakeVariableEdgeFillet(Pt3D* positions, long count, short subType)
{
    SolidClass* parent = pickedSolid();
    if (parent == nullptr || positions == nullptr || gVarRadius == nullptr || count <= 0) return 0;
    // The table holds no more entries than this, so extra positions are dropped.
    if (count > kMaxBlendPositions) count = kMaxBlendPositions;
    const std::vector<long> ids = pickedChains(parent);
    std::vector<Nearest> placed;
    // Every position is matched before the blend is allocated, so a position without an edge ends
    // the call with nothing to free.
    for (long k = 0; k < count; ++k) {
        placed.push_back(nearestEdge(parent, ids, positions[k]));
        if (placed.back().edge == -1) return 0;
    }
    auto* blend = new (std::nothrow) BlendSolidClass();
    if (blend == nullptr) return 0;
    // Blend positions count from 1 and the arrays from 0: position 1 takes its edge and parameter
    // from placed[0] and its radius from gVarRadius[0].
    for (long k = 1; k <= count; ++k)
        blend->SetVariableEdgeProperties(k, placed[k - 1].edge, gVarRadius[k - 1], placed[k - 1].parameter);
    blend->m_flags.SetSubType(static_cast<unsigned char>(subType));
    blend->data.values[0] = SOLIDTOOLS_Values().gFilletRadius1;
    blend->data.options[0] = 3;
    blend->data.options[2] = gFeaturesInside;
    // Stored the other way round: the option is 1 when gGetTangents is 0.
    blend->data.options[3] = gGetTangents == 0 ? 1 : 0;
    const SelectInfoStruct& first = gSelect->Record(0);
    blend->data.firstRefId = first.partIds != nullptr && first.partCount > 0 ? static_cast<int32_t>(first.partIds[0]) : -1;
    if (subType == 211) blend->data.options[1] = 22;
    return blendtools::commitBlend(parent, blend, kBlendUndoName, false, false);
}

void QBModifyVariableFillet(char (*texts)[255], unsigned char const*, unsigned char, short)
{
    double radius = 0;
    // Text that does not start with a number leaves the radius alone. A new radius applies to
    // later clicks; those already stored in the table keep theirs.
    if (texts != nullptr && std::sscanf(texts[0], "%lf", &radius) == 1) SOLIDTOOLS_Values().gFilletRadius1 = radius;
}
