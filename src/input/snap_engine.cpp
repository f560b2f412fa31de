// The snap engine's state, switches, options and the order of one cursor
// step.
#include "input/snap_engine.h"

#include <cstring>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/prefs_assistant.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"

// Holds the snap engine's switches and options and runs the search for one cursor position. The
// option setters change filterOptions and copy them to maskOptions, which CheckCursorSnaps mainly
// consults. That step gathers candidates, tries point snaps, alignments, intersections, the grid
// and faces in a fixed order, and leaves its result in curSnap for drawing and for the view. The
// functions installed at the end let preferences, views and windows reach the engine; apart from
// the one that makes it, they do nothing while SmartCursor is null.
SCData* SmartCursor = nullptr;
// The last position searched, shared by all engines; -1 means none. CheckCursorSnaps skips a
// repeat of it unless the caller forces a search.
int16_t SCData::oldX = -1;
int16_t SCData::oldY = -1;
std::vector<std::vector<unsigned char>> SCData::filterSettingsStack;

namespace {

// Options at construction: everything on but the face search and the
// all-off marker.
constexpr unsigned char kDefaultOptions[SNAP_OPTION_COUNT] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1,
                                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
constexpr int kPickPartCapacity = 25;
constexpr long kInputCapacity = 15;
// More than any squared distance inside a hit square.
constexpr long kNoDistance = 620000;

void refreshPalette()
{
    if (SNAP_Hooks().filtersUpdate != nullptr) SNAP_Hooks().filtersUpdate();
}

} // namespace

SnapHooks& SNAP_Hooks()
{
    static SnapHooks hooks;
    return hooks;
}

SCData::SCData()
{
    std::memcpy(filterOptions, kDefaultOptions, sizeof filterOptions);
    std::memcpy(savedOptions, kDefaultOptions, sizeof savedOptions);
    std::memcpy(maskOptions, kDefaultOptions, sizeof maskOptions);
    prevSnap = curSnap;
    faceSnap = curSnap;
    pickInfo.partIds = new long[kPickPartCapacity];
    for (int i = 0; i < kPickPartCapacity; ++i) pickInfo.partIds[i] = -1;
    pickInfo.partCapacity = kPickPartCapacity;
    gPats = gPatsX;
}

SCData::~SCData()
{
    delete[] pickInfo.partIds;
    delete probeLine;
}

// Two switches that must both be on for a search. With user non-zero it is the user's, which the
// palette shows and which therefore refreshes it; with 0 it is a separate one that suspends
// snapping without changing a box.
void SCData::EnableSnaps(short user, short on)
{
    if (user != 0) {
        userSnapsOn = on != 0;
        refreshPalette();
    } else {
        snapsOn = on != 0;
    }
}

void SCData::DisableSnaps(short user) { EnableSnaps(user, 0); }

void SCData::ToggleSnaps(short user) { EnableSnaps(user, SnapsEnabled(user) == 0); }

short SCData::SnapsEnabled(short user) const { return user != 0 ? userSnapsOn : snapsOn; }

// A negative index addresses the mask of the same number, so -5 is mask 5. Returns the value
// before the call, or 0 for an index out of range.
short SCData::SetFilterOption(short index, short value, short refresh)
{
    if (index >= 0) {
        if (index >= SNAP_OPTION_COUNT) return 0;
        const short old = filterOptions[index];
        // Compared as numbers: any value but the stored 0 or 1 is a change.
        if (value != old) {
            filterOptions[index] = value != 0;
            if (refresh != 0) refreshPalette();
        }
        // Runs even when the option did not change, and copies the whole set: a mask set alone
        // through a negative index lasts only until the next call with a valid index of 0 or more.
        UpdateInternalMasks();
        return old;
    }
    const int mask = -static_cast<int>(index);
    if (mask >= SNAP_OPTION_COUNT) return 0;
    const short old = maskOptions[mask];
    maskOptions[mask] = value != 0;
    return old;
}

short SCData::GetFilterOption(short index) const
{
    const int i = index >= 0 ? index : -static_cast<int>(index);
    if (i >= SNAP_OPTION_COUNT) return 0;
    return index >= 0 ? filterOptions[i] != 0 : maskOptions[i] != 0;
}

void SCData::ToggleFilterOption(short index)
{
    if (!IsValidFilterId(index)) return;
    filterOptions[index] = filterOptions[index] == 0;
    refreshPalette();
    UpdateInternalMasks();
}

// Leaves a single option or mask on. A negative index touches the masks alone: -7 leaves mask 7 on
// while the options and the palette stay as they are, until UpdateInternalMasks copies the options
// back over it.
void SCData::SetMaskOnOnly(short index, short refresh)
{
    if (index >= 0) {
        if (index >= SNAP_OPTION_COUNT) return;
        std::memset(filterOptions, 0, sizeof filterOptions);
        filterOptions[index] = 1;
        if (refresh != 0) refreshPalette();
        UpdateInternalMasks();
        return;
    }
    // -100 stands for mask 0, which has no negative form. Any other index
    // beyond the options would address memory past the masks.
    const int mask = index == -100 ? 0 : -static_cast<int>(index);
    if (mask >= SNAP_OPTION_COUNT) return;
    std::memset(maskOptions, 0, sizeof maskOptions);
    maskOptions[mask] = 1;
}

void SCData::UpdateInternalMasks() { std::memcpy(maskOptions, filterOptions, sizeof maskOptions); }

// SK_AllOff tells which way to go. Switching off saves the options and clears them; switching back
// restores the saved set, so options changed in between are replaced. The user's snapping switch
// is not involved.
void SCData::ToggleOnOff()
{
    if (filterOptions[SK_AllOff] != 0) {
        std::memcpy(filterOptions, savedOptions, sizeof filterOptions);
        filterOptions[SK_AllOff] = 0;
    } else {
        std::memcpy(savedOptions, filterOptions, sizeof savedOptions);
        std::memset(filterOptions, 0, sizeof filterOptions);
        filterOptions[SK_AllOff] = 1;
    }
    refreshPalette();
    UpdateInternalMasks();
}

void SCData::disableAllFilters()
{
    // Covers SK_AllOff too, so a following ToggleOnOff saves this empty set instead of restoring
    // one. To get the options back, call pushFilterSettings before and popFilterSettings after.
    for (short i = 0; i < SNAP_OPTION_COUNT; ++i) SetFilterOption(i, 0, 1);
}

void SCData::pushFilterSettings()
{
    std::vector<unsigned char> set(SNAP_OPTION_COUNT);
    for (int i = 0; i < SNAP_OPTION_COUNT; ++i) set[i] = filterOptions[i] != 0;
    filterSettingsStack.push_back(std::move(set));
}

// Restores the latest set pushed; with none left it does nothing. Going through SetFilterOption
// brings the palette and the masks along. The two work-plane modes and the on/off switches are not
// part of a set.
void SCData::popFilterSettings()
{
    if (filterSettingsStack.empty()) return;
    const std::vector<unsigned char> set = std::move(filterSettingsStack.back());
    filterSettingsStack.pop_back();
    for (short i = 0; i < SNAP_OPTION_COUNT; ++i) SetFilterOption(i, set[i], 1);
}

// For workPlane and planeOnly, -1 keeps the present mode, whereas in the other parameters any
// non-zero value means on. Options without a parameter, such as SK_Center, keep their values.
void SCData::SetAllFilterOptions(short enable, short endPoint, short midPoint, short intersect, short tanPerp,
                                 short xyzAlign, short curveOn, short edgeOn, short faceOn, short workPlane,
                                 short toGrid, short planeOnly)
{
    EnableSnaps(1, enable);
    SetFilterOption(SK_EndPoint, endPoint, 1);
    SetFilterOption(SK_MidPoint, midPoint, 1);
    SetFilterOption(SK_Intersect, intersect, 1);
    SetFilterOption(SK_TanPerp, tanPerp, 1);
    SetFilterOption(SK_XYZAlign, xyzAlign, 1);
    SetFilterOption(SK_OnCurve, curveOn, 1);
    SetFilterOption(SK_OnEdge, edgeOn, 1);
    SetFilterOption(SK_OnFace, faceOn, 1);
    ProjectToWorkPlane(workPlane);
    WorkPlaneOnly(planeOnly);
    SetFilterOption(SK_Grid, toGrid, 1);
    InitCursor(2);
}

short SCData::ProjectToWorkPlane(short v)
{
    if (v != -1) {
        projectToWorkPlane = v;
        refreshPalette();
    }
    return projectToWorkPlane;
}

short SCData::WorkPlaneOnly(short v)
{
    if (v != -1) {
        workPlaneOnly = v;
        refreshPalette();
    }
    return workPlaneOnly;
}

// With the mode off everything passes, a null entity included. With it on, solids and freeform
// surfaces pass without a plane test, and anything else needs a current plane and must lie in it.
bool SCData::WorkPlaneOnlyCheck(const EntData* e) const
{
    if (workPlaneOnly == 0) return true;
    if (e == nullptr) return false;
    const EntType type = e->m_flags.type;
    if (type == ENT_SOLID || type == ENT_FREEFORM_SURFACE) return true;
    return cp != nullptr && cp->EntInWorkPlane(e) != 0;
}

// Gives axes only while the current snap is on a face; on 0 the array is left untouched. The
// normal becomes the third axis and the other two are derived from it.
short SCData::GetFaceAxis(Pt3D axes[3]) const
{
    if (curSnap.kind != SK_OnFace || axes == nullptr) return 0;
    axes[2] = curSnap.normal;
    GEOMU_AxisFromNormal(curSnap.normal, &axes[0], &axes[1]);
    return 1;
}

void SCData::SetPreviousPoint(const Pt3D& p, short set)
{
    prevPoint = p;
    prevPointSet = set != 0;
}

void SCData::AssignInputPts(Pt3D* pts, long n)
{
    if (useInputPts == 0) return;
    if (pts == nullptr || n <= 0) {
        inputCount = 0;
        return;
    }
    // The last points are the ones kept: of 20 given, 15 stay, copied from pts[5] to pts[19].
    const long kept = n > kInputCapacity ? kInputCapacity : n;
    for (long i = 0; i < kept; ++i) inputPts[i] = pts[n - kept + i];
    inputCount = static_cast<int32_t>(kept);
}

// Drops the entity pointers of the last search, which must not be used once their entities are
// gone. A winX of -1 also makes snapCursorPosition report that there is no position.
void SCData::UpdateFile()
{
    inputCount = 0;
    pickInfo.partCount = 0;
    snapEntity = snapEntity2 = snapCurve = snapCurve2 = nullptr;
    curSnap.winX = curSnap.winY = -1;
    prevSnap.winX = prevSnap.winY = -1;
    alignData.segCount = 0;
}

void SCData::ClearOldLocations() { oldX = oldY = -1; }

void SCData::CheckCursorSnaps(short* px, short* py, short button, char key)
{
    if (thelist == nullptr || curview == nullptr || px == nullptr || py == nullptr) return;
    short x = *px;
    const short y = *py;
    // This test sees x before its sign is turned: a caller at the old position 340 passes -340,
    // which does not match and so gets through. A button or a key other than '~' also forces the
    // search.
    if (button == 0 && x == oldX && y == oldY && key == '~') return;
    // A caller negates x to force a search at an unchanged position.
    if (x < 0) {
        x = x == INT16_MIN ? INT16_MAX : static_cast<short>(-x);
        *px = x;
    }

    // Set before the switches are tested, so with snapping off the caller still finds the plain
    // cursor point with kind SK_None.
    curSnap.kind = SK_None;
    curSnap.point = cursorPoint(x, y);
    curSnap.cursorX = x;
    curSnap.cursorY = y;
    snapEntity = snapEntity2 = snapCurve = snapCurve2 = nullptr;
    if (snapsOn == 0 || userSnapsOn == 0) return;

    // The kernel's curve functions suspend the abort poll too; it stays off
    // while the step calls them.
    const uint8_t savedInterrupt = globals != nullptr ? globals->kernelInterruptEnabled : 0;
    // From here to the end there must be no early return: the last lines restore this flag and
    // drop the candidates, and skipping them would leave the interrupt off.
    if (globals != nullptr) globals->kernelInterruptEnabled = 0;
    if (globals != nullptr && globals->extentsDirty != 0) ENTLIST_UpdateWindowExtents(1);

    oldX = x;
    oldY = y;
    alignData.segCount = 0;

    short found[SNAP_OPTION_COUNT] = {};
    Pt3D pts[SNAP_OPTION_COUNT];
    // Squared window distance of the best snap so far. The searches share it by pointer, and
    // gridSnap weighs the grid against it.
    long best = kNoDistance;
    fetchCandidates(x, y);

    short hit = FindHardSnaps(x, y, pts, found, &best);
    if (hit == 0) hit = FindProjectedSnaps(x, y, pts, found, &best);
    if (hit != 0) addCircleCentre();

    if (maskOptions[SK_InputPoint] != 0) CheckInputPts(x, y, found, pts, &best);

    short any = 0;
    for (short f : found)
        if (f != 0) any = 1;
    if (any == 0) {
        any = CheckAlignments(x, y, &best);
    } else if (maskOptions[SK_Intersect] != 0 && curSnap.kind == SK_OnCurve) {
        // any is overwritten here and now tells whether an intersection or an alignment was found.
        // An on-curve snap with neither therefore reaches gridSnap with 0 and yields to a grid
        // point inside the hit radius, whatever best holds.
        any = CheckIntersections(x, y, found, pts, &best);
        if (any == 0) any = CheckAlignments(x, y, &best);
    }

    // Reads the option and not the mask, so a mask changed alone has no effect on the grid.
    if (filterOptions[SK_Grid] != 0) gridSnap(x, y, any, best);

    curSnap.onFace = 0;
    if (maskOptions[SK_OnFace] != 0) curSnap.onFace = FindFaceSnaps(x, y, pts, found, &best);

    if (projectToWorkPlane != 0 && curSnap.kind != SK_None && curSnap.kind != SK_Grid && cp != nullptr) {
        // Moves the point onto the plane along its normal: with n = (0, 0, 1), o at the origin and
        // the point (3, 4, 5), d is 5 and the result (3, 4, 0). The formula needs n to have length
        // 1. It comes before ModToWin so that the window position belongs to the moved point.
        const Pt3D n = cp->CurNormal(), o = cp->CurLoc();
        const double d = V3DistPtPlaneNormal(curSnap.point, n, o);
        curSnap.point = Pt3D(curSnap.point.x - d * n.x, curSnap.point.y - d * n.y, curSnap.point.z - d * n.z);
    }
    short wx = -1, wy = -1;
    curview->ModToWin(curSnap.point, &wx, &wy);
    curSnap.winX = wx;
    curSnap.winY = wy;

    Draw(0);
    Draw(1);
    // After drawing: the face hint was drawn from the flag.
    if (curSnap.onFace != 0) curSnap.kind = SK_OnFace;
    if (globals != nullptr) globals->kernelInterruptEnabled = savedInterrupt;
    m_candidates.clear();
    m_haveCandidates = false;
}

Pt3D SCData::cursorPoint(short x, short y) const
{
    Pt3D model;
    curview->WinToMod(x, y, &model.x, &model.y, &model.z);
    if (cp == nullptr) return model;
    Pt3D onPlane = model;
    cp->ModToCon(model, &onPlane);
    return onPlane;
}

void SCData::addCircleCentre()
{
    EntData* e = snapCurve;
    if (e == nullptr && snapEntity != nullptr && snapEntity->ClassType() == static_cast<EntType>(1)) e = snapEntity;
    if (e == nullptr || e->m_flags.type != ENT_CIRCLE) return;
    // Drawing-view edges that draw circles would add the centre of the model
    // edge here; drawing views do not report their edges' kinds yet.
    if (auto* circle = dynamic_cast<CircleClass*>(e)) AddCircleWakeUps(circle->Center());
}

void SCData::gridSnap(short x, short y, short any, long best)
{
    Pt3D g;
    curview->WinToMod(x, y, &g.x, &g.y, &g.z);
    if (cp != nullptr) cp->ModToCon(g, &g);
    OnGrid(&g.x, &g.y, &g.z);
    short gx = 0, gy = 0;
    curview->ModToWin(g, &gx, &gy);
    // Distances are squared window units. With a hit radius of 12, a grid point 6 across and 8
    // down gives d = 100, within 144. A point snap with best 64 then stays, while one with best
    // 100 loses, as a tie goes to the grid.
    const long dx = gx - x, dy = gy - y;
    const long d = dx * dx + dy * dy;
    const long r = hitRadius;
    // The grid beats alignments, and a point snap only when at least as near.
    if (d <= r * r && (any == 0 || curSnap.kind == SK_XYZAlign || best >= d)) {
        curSnap.point = g;
        curSnap.kind = SK_Grid;
        alignData.segCount = 0;
    }
}


short SNAP_MenuCommand(short item)
{
    if (SmartCursor == nullptr) return 0;
    SCData& sc = *SmartCursor;
    // Items that toggle one filter option each.
    static constexpr struct {
        short item;
        short option;
    } kToggles[] = {{4, SK_OnEdge},  {5, SK_OnFace},   {6, SK_XYZAlign}, {7, SK_Center}, {8, SK_Intersect},
                    {15, SK_EndPoint}, {16, SK_MidPoint}, {17, SK_OnCurve}, {24, SK_Grid}};
    for (const auto& t : kToggles) {
        if (t.item != item) continue;
        sc.ToggleFilterOption(t.option);
        return 1;
    }
    switch (item) {
    case 18:
        // Each option flips by itself, so the two end up equal only if they were equal before.
        sc.ToggleFilterOption(SK_TanPerp);
        sc.ToggleFilterOption(SK_Perpendicular);
        return 1;
    case 9:
        sc.ToggleSnaps(1);
        return 1;
    case 19:
        sc.ProjectToWorkPlane(sc.projectToWorkPlane != 0 ? 0 : 1);
        return 1;
    default:
        return 0;
    }
}

namespace {

void initCursorAfterRepaint()
{
    if (SmartCursor != nullptr) SmartCursor->InitCursor(10);
}

bool snapCursorPosition(short* x, short* y)
{
    if (SmartCursor == nullptr || SmartCursor->curSnap.winX == -1) return false;
    if (x != nullptr) *x = SmartCursor->curSnap.winX;
    if (y != nullptr) *y = SmartCursor->curSnap.winY;
    return true;
}

void windowInitCursor(short mode)
{
    if (SmartCursor != nullptr) SmartCursor->InitCursor(mode);
}

void windowUpdateFile()
{
    if (SmartCursor != nullptr) SmartCursor->UpdateFile();
}

} // namespace

// May be called again: an existing engine keeps its settings and the answer is still true. The
// three zeros passed are workPlane, toGrid and planeOnly.
bool SNAP_MakeEngine()
{
    // The engine as the preferences leave it when nothing is stored: every
    // searched option on but the grid, the hit radius 12, no percent points.
    if (SmartCursor == nullptr) {
        SmartCursor = new SCData;
        SmartCursor->SetAllFilterOptions(1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0);
    }
    return true;
}

bool SNAP_ReadSettings(SnapEngineSettings& out)
{
    if (SmartCursor == nullptr) return false;
    const SCData& sc = *SmartCursor;
    out.hitRadius = sc.hitRadius;
    out.percentPoint = sc.percentPoint;
    out.alignAngles = sc.alignData.alignAngles;
    out.creationAngles = sc.alignData.creationAngles;
    out.enable = sc.userSnapsOn != 0;
    // Options are read, not masks, so a mask set for the moment does not end up in the
    // preferences.
    auto on = [&sc](short option) { return sc.filterOptions[option] != 0; };
    out.endPoint = on(SK_EndPoint);
    out.midPoint = on(SK_MidPoint);
    out.intersect = on(SK_Intersect);
    out.tanPerp = on(SK_TanPerp);
    out.xyzAlign = on(SK_XYZAlign);
    out.curveOn = on(SK_OnCurve);
    out.edgeOn = on(SK_OnEdge);
    out.faceOn = on(SK_OnFace);
    out.toGrid = on(SK_Grid);
    out.workPlane = sc.projectToWorkPlane != 0;
    out.planeOnly = sc.workPlaneOnly != 0;
    return true;
}

void SNAP_LoadSettings(const SnapEngineSettings& in)
{
    if (SmartCursor == nullptr) return;
    SCData& sc = *SmartCursor;
    sc.hitRadius = in.hitRadius;
    sc.percentPoint = in.percentPoint;
    sc.alignData.alignAngles = in.alignAngles;
    sc.alignData.creationAngles = in.creationAngles;
    // Called last, so that the InitCursor at its end runs with the new radius, fraction and angles
    // in place.
    sc.SetAllFilterOptions(in.enable, in.endPoint, in.midPoint, in.intersect, in.tanPerp, in.xyzAlign, in.curveOn,
                           in.edgeOn, in.faceOn, in.workPlane, in.toGrid, in.planeOnly);
}

void SNAP_InstallHooks()
{
    // The preferences can make the engine through this table, and read reports false until one
    // exists. View and window hooks may be called before that, so each wrapper has to test
    // SmartCursor.
    SnapEngineUpcalls& prefsEngine = PREFS_SnapEngineUpcalls();
    prefsEngine.make = SNAP_MakeEngine;
    prefsEngine.read = SNAP_ReadSettings;
    prefsEngine.load = SNAP_LoadSettings;
    ViewUpcalls& view = VIEW_Upcalls();
    view.initSnapCursor = initCursorAfterRepaint;
    view.snapCursor = snapCursorPosition;
    WindowHooks& window = WINDOW_Hooks();
    window.snapInitCursor = windowInitCursor;
    window.snapUpdateFile = windowUpdateFile;
}
