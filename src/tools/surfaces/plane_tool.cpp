// The plane tool: the methods by the drop-down's value, each plane (or each
// curve's set of planes) one undo command.
#include "tools/surfaces/plane_tool.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/surfaces/plane_surface.h"
#include "input/area_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"
#include "ui/input_dialogs.h"

namespace {

// These are ids of localized strings: text() and instruction() pass them to ISTR_Text for prompts,
// dialog titles and undo command names.
constexpr unsigned kPickCurve = 1477, kPickPoint = 1478, kPickThreePoints = 1479, kPickPlanePoints = 1480,
                   kCountTitle = 1521, kMethodHelp = 1522, kUndoPlanes = 5716, kUndoMovePlane = 1435,
                   kUndoPlacePlane = 1436;
constexpr unsigned kPointLabels[3] = {134, 135, 136};
constexpr unsigned char kMethodMenu = 14;
constexpr unsigned char kPointX = 5, kPointY = 6, kPointZ = 7;
// The count of planes along a curve.
constexpr double kMinPlanes = 1, kMaxPlanes = 1000, kDefaultPlanes = 5;
// A normal shorter than this is none.
constexpr double kNullLength = 1e-12;

// Returns a string by value, so a c_str() taken from the result lasts just until the end of the
// calling statement. Callers here use it inside that statement and keep no pointer.
std::string text(unsigned id) { return ISTR_Text(id); }
void instruction(unsigned id) { DLGC_PromptMessage(kPromptInstruction, 0, text(id).c_str()); }

// Fills the QuickBar with three coordinate fields. snprintf cuts a longer translation to 254
// characters and still ends it with a zero, so a label cannot run into the next row.
void loadPointBar(const double values[3])
{
    char labels[3][255];
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", text(kPointLabels[i]).c_str());
    static constexpr unsigned char kTypes[3] = {kPointX, kPointY, kPointZ};
    QBAR_Load(3, labels, values, kTypes);
}

// A new plane's fields, without inserting or drawing it.
SurfClass* newPlane(Pt3D normal, const Pt3D& location)
{
    // The length is tested before normalizing, because a near-null vector has no usable direction:
    // a normal of length 1e-13 gives null here, and callers must expect that.
    if (normal.length() < kNullLength) return nullptr;
    normal.normalize();
    auto* plane = new (std::nothrow) SurfClass();
    if (plane == nullptr) return nullptr;
    plane->m_flags.SetSubType(PSURF_PLANE);
    SurfStruct& p = plane->Plane();
    Pt3D x, y;
    GEOMU_AxisFromNormal(normal, &x, &y);
    // Current and home axes start out equal and both angles are zero, so the three agree on the
    // same orientation. Keep them in step when changing how a new plane is set up.
    p.planeNormal = p.homeNormal = normal;
    p.planeXAxis = p.homeXAxis = x;
    p.planeYAxis = p.homeYAxis = y;
    p.angleAboutX = p.angleAboutY = 0;
    // The location becomes defining point 0, which axisPlanes and planestation_QBCreate read back
    // as the position of the plane.
    plane->AssignPts(&location, 1);
    return plane;
}

// One plane as one undo command.
SurfClass* planeCommand(const Pt3D& normal, const Pt3D& location)
{
    // The plane is already inserted and drawn when the undo record is written. On null nothing was
    // inserted, so no undo command is opened either.
    SurfClass* plane = SURF_MakePlane(normal, location);
    if (plane == nullptr) return nullptr;
    if (undo != nullptr) undo->InitList(text(kUndoPlanes).c_str(), 1);
    plane->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    return plane;
}

// Methods 1 to 3: a plane through each clicked point along a world axis.
void axisPlanes(const Pt3D& axis)
{
    const double zero[3] = {0, 0, 0};
    loadPointBar(zero);
    QBAR_Activate(planestation_QBCreate, 1);
    // planestation_QBCreate reads this normal when it has to place a new plane, so it must be set
    // before the input loop starts and typed coordinates can arrive.
    SURF_ToolValues().gNorm = axis;
    while (NewOption == 0) {
        EVT_DAClass input(1, 1);
        instruction(kPickPoint);
        input.GetModelPoints(1);
        // Going back to the loop test serves both cases: a raised NewOption ends the method, while
        // an input without a point simply asks again.
        if (NewOption != 0 || input.numPts < 1) continue;
        SurfClass* plane = planeCommand(SURF_ToolValues().gNorm, input.GetPts(0));
        if (plane == nullptr) continue;
        const Pt3D at = plane->GetPts(0);
        // The fields are reloaded from the plane's own first point, so typing starts from the
        // coordinates of the plane just placed.
        const double values[3] = {at.x, at.y, at.z};
        loadPointBar(values);
        QBAR_Hilite(plane);
    }
    // Detaches the callback before the method returns, so typed values no longer reach it while
    // another method runs.
    QBAR_Activate(nullptr, 1);
}

// Methods 4 and 5 (and any value the drop-down does not hold): one plane
// from three points.
void threePointPlane(bool normalFromFirstTwo)
{
    // Room for four points although three are needed; the size is also passed to EVT_GetModelPts
    // as its limit and must match the array.
    Pt3D p[4];
    long count = 0;
    if (normalFromFirstTwo) {
        instruction(kPickThreePoints);
        count = 3;
        short button = 0;
        EVT_GetModelPts(&count, p, 4, 1, &button, 0, nullptr);
    } else {
        EVT_DAClass input(3, 3);
        instruction(kPickPlanePoints);
        input.GetModelPoints(1);
        count = input.numPts;
        // Copies no more points than were really entered; a shorter input is then turned away by
        // the count test below.
        for (long i = 0; i < 3 && i < count; ++i) p[i] = input.GetPts(i);
    }
    // Returning without a plane does not end the tool: SURFUIO_uio calls the method again until
    // NewOption is raised.
    if (NewOption != 0 || count < 3) return;
    Pt3D normal, location;
    if (SURF_PlaneThroughPoints(normalFromFirstTwo, p, &normal, &location)) planeCommand(normal, location);
}

// Gives the first picked object as a curve, or null when nothing was picked or the object is of
// another class.
CurveClass* pickedCurve()
{
    qozList picked;
    ENTSel_MakeQList(nullptr, 1, &picked);
    if (picked.Count() < 1) return nullptr;
    return dynamic_cast<CurveClass*>(LINK_ListEntity(&picked, 0));
}

// Method 6: n planes along a picked curve, evenly spaced from its start to
// its end, each perpendicular to it; one command for the curve.
void curvePlanes()
{
    if (gSelect == nullptr) return;
    SelectStruct request = gSelect->defaults;
    // The mask is first set for curves and then adjusted for points, in the same two steps as
    // Mask::CurvesNoPoints of the polygon surface tool.
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
    instruction(kPickCurve);
    const bool picked = gSelect->GetSelect(request, 1, false);
    if (!picked || NewOption != 0) return;
    double count = kDefaultPlanes;
    CurveClass* curve = pickedCurve();
    // The number dialog takes no limits: a count outside 1 to 1000 is
    // refused here, as a cancel is.
    if (Calc(text(kCountTitle).c_str(), kMinPlanes, kMaxPlanes, &count) != 0 && curve != nullptr &&
        std::isfinite(count) && count >= kMinPlanes && count <= kMaxPlanes) {
        // The fraction is cut off, so 5.9 gives 5 planes. The range test above keeps n at 1 or
        // more.
        const long n = static_cast<long>(count);
        const double length = curve->GetCurveLength(0, 1);
        // There is one gap fewer than planes: 3 planes on a curve of length 100 are 50 apart, at
        // 0, 50 and 100. A single plane has no gap, so the division by zero is avoided and it sits
        // at the start.
        const double spacing = n > 1 ? length / static_cast<double>(n - 1) : 0;
        bool opened = false;
        for (long k = 0; k < n; ++k) {
            Pt3D at, tangent;
            double t = 0;
            // The last station is the curve's end, whatever the rounding.
            const double along = k == n - 1 && n > 1 ? length : static_cast<double>(k) * spacing;
            // A station that cannot be calculated is skipped and the remaining ones are still
            // made. The tangent found here becomes the plane's normal.
            if (curve->CalcPointAtLength(along, &at, &tangent, &t) == 0) continue;
            SurfClass* plane = SURF_MakePlane(tangent, at);
            if (plane == nullptr) continue;
            // The undo command is opened with the first plane that is really made, so a curve that
            // yields none leaves no empty command behind. Later planes join the open command.
            if (!opened && undo != nullptr) opened = undo->InitList(text(kUndoPlanes).c_str(), 1) != 0;
            plane->Regen();
            plane->Undo(UNDO_REMOVE, 0);
        }
        // opened can be true only if undo exists, so no further null test is needed.
        if (opened) undo->CloseList();
    }
    gSelect->DeSelect(1);
}

// Methods 1 to 3 keep looping until NewOption is raised, while the others return after one attempt
// and are repeated by SURFUIO_uio.
void runMethod(long method)
{
    switch (method) {
    case 1: axisPlanes(Pt3D(1, 0, 0)); break;
    case 2: axisPlanes(Pt3D(0, 1, 0)); break;
    case 3: axisPlanes(Pt3D(0, 0, 1)); break;
    case 4: threePointPlane(true); break;
    case 6: curvePlanes(); break;
    default: threePointPlane(false); break;
    }
}

} // namespace

bool SURF_PlaneThroughPoints(bool normalFromFirstTwo, const Pt3D p[3], Pt3D* normal, Pt3D* location)
{
    // Method 5 takes the cross product of the two edges meeting at p1: with p0 (1,0,0), p1 (0,0,0)
    // and p2 (0,1,0) the normal is (0,0,1). Points on one line give a null vector.
    Pt3D n = normalFromFirstTwo ? p[0] - p[1] : (p[0] - p[1]) ^ (p[2] - p[1]);
    // The outputs are written after this test, so on false the caller's normal and location are
    // unchanged.
    if (n.normalize() == 0) return false;
    *normal = n;
    *location = normalFromFirstTwo ? p[2] : p[0];
    return true;
}

// Writes no undo record itself. The caller must do so, as planeCommand does for one plane and
// curvePlanes for a whole set.
SurfClass* SURF_MakePlane(const Pt3D& normal, const Pt3D& location)
{
    SurfClass* plane = newPlane(normal, location);
    if (plane == nullptr) return nullptr;
    if (thelist != nullptr) thelist->Insert(plane);
    plane->SetCtrlPts(1.0);
    plane->DrawAllWindows(1);
    return plane;
}

void SURFUIO_uio()
{
    // A reference, not a copy: the chosen method is written back into the shared tool values, and
    // the drop-down is filled from there.
    SurfaceToolValues& v = SURF_ToolValues();
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, v.gPlaneOption, kMethodMenu, "", text(kMethodHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        // Starts from the current method, so without a prompt line the loop keeps using it.
        double chosen = v.gPlaneOption;
        if (Prompt != nullptr) {
            Prompt->Draw();
            Prompt->Get(0, &chosen, nullptr);
        }
        // A value the drop-down does not hold acts as method 5.
        v.gPlaneOption = std::isfinite(chosen) && std::fabs(chosen) < 100 ? static_cast<int16_t>(std::lround(chosen)) : 5;
        runMethod(v.gPlaneOption);
        // A choice in the drop-down raised the new-option flag: the loop
        // goes on with the new method.
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

void planestation_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char, short takeOnly)
{
    // All three fields are parsed before anything changes, so one bad field leaves the document as
    // it was. sscanf reads a leading number, so "12abc" counts as 12, while infinity and NaN are
    // refused.
    if (takeOnly != 0 || fields == nullptr) return;
    double xyz[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (std::sscanf(fields[i], "%lf", &xyz[i]) != 1 || !std::isfinite(xyz[i])) return;
    const Pt3D point(xyz[0], xyz[1], xyz[2]);
    // Decides between the two cases: a plane under edit is moved, and null, which includes an
    // entity that is no plane, leads to placing a new one.
    SurfClass* plane = SURF_CastPlane(QBAR_ModifyEnt(1));
    if (plane != nullptr) {
        plane->DrawAllWindows(4);
        if (undo != nullptr) undo->InitList(text(kUndoMovePlane).c_str(), 1);
        // Recorded before the points are changed below, so that the record holds the old position.
        plane->Undo(UNDO_MISC_DATA, 0);
    } else {
        plane = newPlane(SURF_ToolValues().gNorm, point);
        if (plane == nullptr) return;
        if (thelist != nullptr) thelist->Insert(plane);
        if (undo != nullptr) undo->InitList(text(kUndoPlacePlane).c_str(), 1);
        plane->Undo(UNDO_REMOVE, 0);
    }
    // The command must be closed before the regeneration below, because a failure there takes back
    // the last command.
    if (undo != nullptr) undo->CloseList();
    // The whole plane moves with its location (a sized plane keeps its
    // corners about it).
    const Pt3D shift = point - (plane->GetNumDefPts() > 0 ? plane->GetPts(0) : point);
    // Example: with the first point at (1,2,0) and (4,2,0) typed, the shift is (3,0,0) and every
    // defining point gets 3 added in X. For a plane just placed the shift is zero.
    for (long i = 0; i < plane->GetNumDefPts(); ++i) plane->SetPts(i, plane->GetPts(i) + shift);
    if (plane->GetNumDefPts() == 0) plane->AssignPts(&point, 1);
    // A failed regeneration undoes the command just closed, whether it was a move or a new plane.
    // The plane pointer is not used after this.
    if (plane->Regen() != 0) plane->DrawAllWindows(1);
    else UNDO_UndoCmd(1);
    char labels[3][255];
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", text(kPointLabels[i]).c_str());
    static constexpr unsigned char kTypes[3] = {kPointX, kPointY, kPointZ};
    // Shows the numbers as they were understood, and keeps the caller's field types when it passed
    // them.
    QBAR_Load(3, labels, xyz, types != nullptr ? types : kTypes);
}
