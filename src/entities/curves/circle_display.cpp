// The circle's display points, extents, drawing (one PostScript circle
// while PostScript output runs), picking, transformation, copying,
// reversal, its record "Circle" and its undo recording.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/assertion.h"
#include "base/prefs.h"
#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/safe_memory.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_support.h"

namespace {

constexpr const char* kSource = "cad_entities/curves/circle";

} // namespace

CircleHooks& CIRCLE_Hooks()
{
    static CircleHooks hooks;
    return hooks;
}

// Display points and extents.

void CircleClass::CalcDisplayPts(short, double)
{
    const short n = GetResolution();
    if (n <= 0 || m_data.Radius < 0) return;
    AssignDPts(nullptr, 1, n);
    if (m_numDisplayPts != n || m_displayPts == nullptr) return;
    // One rotation applied step by step: no evaluation of the curve.
    const CircleRotation step(m_data.Center, m_data.Normal, n > 1 ? m_data.Angle / (n - 1) : 0.0);
    Pt3D p = StartPt();
    // A full circle starts where its kernel edge starts.
    if (IsFull()) p = m_data.Center + m_data.XAxis * m_data.Radius;
    m_displayPts[0] = DPt3D(p);
    // The rotation acts on the offset from the centre, in two chains (odd
    // and even points, each turned by twice the step) that do not wait on
    // each other: a chain of point after point would wait on the last one.
    const double(&m)[3][3] = step.m;
    const Pt3D c = m_data.Center;
    auto turn = [](const double(&r)[3][3], const Pt3D& q) {
        return Pt3D(r[0][0] * q.x + r[0][1] * q.y + r[0][2] * q.z, r[1][0] * q.x + r[1][1] * q.y + r[1][2] * q.z,
                    r[2][0] * q.x + r[2][1] * q.y + r[2][2] * q.z);
    };
    double m2[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m2[i][j] = m[i][0] * m[0][j] + m[i][1] * m[1][j] + m[i][2] * m[2][j];
    Pt3D odd = turn(m, p - c);
    Pt3D even = turn(m, odd);
    short i = 1;
    for (; i + 1 < n; i += 2) {
        m_displayPts[i] = DPt3D(Pt3D(c.x + odd.x, c.y + odd.y, c.z + odd.z));
        m_displayPts[i + 1] = DPt3D(Pt3D(c.x + even.x, c.y + even.y, c.z + even.z));
        odd = turn(m2, odd);
        even = turn(m2, even);
    }
    if (i < n) m_displayPts[i] = DPt3D(Pt3D(c.x + odd.x, c.y + odd.y, c.z + odd.z));
    if (IsFull()) m_displayPts[n - 1] = m_displayPts[0];
}

void CircleClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    if (m_numDisplayPts == 0 || m_displayPts == nullptr) {
        V3GetDExtents(m_defPts, m_numDefPts, 0, mode, min, max);
        if (IsFull()) {
            Pt3D x, y;
            GEOMU_AxisFromNormal(m_data.Normal, &x, &y);
            const Pt3D c = m_data.Center;
            const double r = m_data.Radius;
            Pt3D sides[4] = {c + x * r, c - x * r, c + y * r, c - y * r};
            V3GetDExtents(sides, 4, 0, mode, min, max);
        }
        return;
    }
    V3GetSExtents(m_displayPts, m_numDisplayPts, 0, mode, min, max);
    if (m_flags.displayFlags & DISPLAY_ShowPoints) V3GetDExtents(m_defPts, m_numDefPts, 0, mode, min, max);
}

// Drawing.

namespace {

bool arrowAllowsCircle(const kxLineFont& pen)
{
    const bool start = !pen.QryShowArrowStart() || pen.GetArrowStart() == 4;
    const bool end = !pen.QryShowArrowEnd() || pen.GetArrowEnd() == 4;
    return start && end;
}

} // namespace

bool CircleClass::DrawsAsPostScriptCircle() const
{
    if (globals == nullptr || !globals->postScriptActive || CIRCLE_Hooks().psCircle == nullptr) return false;
    if (m_data.StartAngle != 0.0 || m_data.EndAngle != 360.0) return false;
    if (m_flags.owningViewId != 0) return false;
    Pt3D view;
    double width = 0;
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.viewNormalAndWidth == nullptr || !hooks.viewNormalAndWidth(&view, &width)) return false;
    const Pt3D n = m_data.Normal.normal(), v = view.normal();
    if (std::fabs(n.x * v.x + n.y * v.y + n.z * v.z) < 0.999) return false;
    EntData* child = nullptr;
    if (m_data.Angle < 359.9999 && LINK_GetCLink(m_links, LINK_SYMBOL, 1, &child)) return false;
    return m_flags.pen.GetLineStyle() == 0 && arrowAllowsCircle(m_flags.pen);
}

void CircleClass::Draw(short mode)
{
    if (m_numDisplayPts == 0) CalcDisplayPts(2, 0.0);
    if (m_numDisplayPts == 0) return;
    if (DrawsAsPostScriptCircle()) {
        const short colourMode = m_flags.selected ? 10 : 1;
        ENTU_SetColor(this, colourMode, nullptr);
        CIRCLE_Hooks().psCircle(m_data.Center, m_data.Radius, m_data.StartAngle, m_data.EndAngle);
        if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, mode);
        if (!PREFS_SelectMode() && (colourMode == 10 || m_flags.selected) &&
            ENT_Hooks().drawEnds != nullptr)
            ENT_Hooks().drawEnds(this, colourMode);
        if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, colourMode);
        if (m_flags.displayFlags & DISPLAY_ShowCurvature) DrawCurvature(mode);
        if (m_flags.displayFlags & DISPLAY_ShowDirection) DrawDirection(1);
        _RepaintTrimArrows();
        return;
    }
    EntData::Draw(mode);
    if (m_flags.displayFlags & DISPLAY_ShowCurvature) DrawCurvature(mode);
    if (m_flags.displayFlags & DISPLAY_ShowDirection) DrawDirection(1);
}

// Picking.

void CircleClass::CalcExtents(short how)
{
    EntData::CalcExtents(how);
    m_havePickBox = false;
    // Circles of drawing views are seen through their view's own box.
    if (m_extents == nullptr || m_flags.owningViewId != 0) return;
    Pt3D lo = m_extents->viewMin, hi = m_extents->viewMax;
    // Hidden definition points (a centre, a tangent handle) are pickable
    // but not in the extents: the pick box takes them in.
    if (!(m_flags.displayFlags & DISPLAY_ShowPoints) && m_numDefPts > 0 && m_defPts != nullptr) {
        Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12), vmin, vmax;
        V3GetDExtents(m_defPts, m_numDefPts, 0, 0, &min, &max);
        if (ENT_Hooks().boxViewExtents != nullptr) {
            ENT_Hooks().boxViewExtents(min, max, &vmin, &vmax);
        } else {
            vmin = min;
            vmax = max;
        }
        lo = Pt3D(std::min(lo.x, vmin.x), std::min(lo.y, vmin.y), 0);
        hi = Pt3D(std::max(hi.x, vmax.x), std::max(hi.y, vmax.y), 0);
    }
    m_pickMin = lo;
    m_pickMax = hi;
    m_havePickBox = true;
}

short CircleClass::EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    // The pick box (xmin, ymin, xmax, ymax in view coordinates) against the
    // circle's view box first: most circles are missed.
    if (m_havePickBox && curves::BoxOutsidePickBox(m_pickMin, m_pickMax, box)) return 0;
    return pickNear(settings, box, info);
}

[[gnu::noinline]] short CircleClass::pickNear(const SelectStruct& settings, double* box, SelectInfoStruct* info)
{
    const short hit = EntData::EntSelect(settings, box, info);
    if (hit == 0) return 0;
    // The centre of a centre-defined circle is not part of what is drawn.
    const bool centreDefined = m_flags.subType == 2 || m_flags.subType == 9;
    if (!(m_flags.displayFlags & DISPLAY_ShowPoints) && info != nullptr && centreDefined &&
        info->kind == PICK_KIND_DEF_POINTS && info->partIds != nullptr && info->partCount > 0 &&
        info->partIds[0] == 0) {
        info->partCount = 0;
        return 0;
    }
    return hit;
}

short CircleClass::CursorSelect(short x, short y, short size)
{
    if (EntData::CursorSelect(x, y, size)) return 1;
    if (IsFull() || ENT_Hooks().modToWin == nullptr) return 0;
    short h = 0, v = 0;
    ENT_Hooks().modToWin(m_data.Center, &h, &v);
    const int half = size / 2;
    return (std::abs(h - x) < half && std::abs(v - y) < half) ? 1 : 0;
}

// Transformation and copying.

void CircleClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    // The points are written in place below.
    NotePointsChange();
    FreeRenderPrimitive();
    if (m_numPartIds == 0 || m_numDefPts == 0 || m_defPts == nullptr) mode = 2;
    if (mode == 1) {
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        bool handleMoved = false;
        bool handleSelected = false;
        for (long i = 0; i < m_numPartIds; ++i)
            if (m_partIds[i].id == 1) handleSelected = true;
        for (long i = 0; i < m_numPartIds; ++i) {
            const long k = m_partIds[i].id;
            if (k < 0 || k >= m_numDefPts) continue;
            m_defPts[k] = m_defPts[k] + step;
            // The tangent handle of a tangent arc follows its start.
            if (k == 0 && m_flags.subType == 10 && !(m_flags.displayFlags & DISPLAY_ShowPoints) &&
                !handleMoved && !handleSelected && m_numDefPts > 1) {
                m_defPts[1] = m_defPts[1] + step;
                handleMoved = true;
            }
        }
    } else if (mode == 2 || mode == 3) {
        // A circle stays a circle only under a transform that scales every
        // direction of its plane alike: anything else is refused.
        Pt3D x, y;
        GEOMU_AxisFromNormal(m_data.Normal, &x, &y);
        const Pt3D origin = Pt3D() * m;
        const Pt3D mx = x * m - origin, my = y * m - origin;
        const double lx = mx.length(), ly = my.length();
        const double skew = std::fabs(mx.x * my.x + mx.y * my.y + mx.z * my.z);
        if (lx < 1e-14 || std::fabs(lx - ly) > 1e-9 * std::max(1.0, lx) || skew > 1e-9 * lx * ly) return;
        MAT_MultPts(m_numDefPts, m_defPts, m);
        Pt3D dirs[2] = {m_data.Normal, m_data.XAxis};
        MAT_MultNormals(2, dirs, m);
        dirs[0].normalize();
        dirs[1].normalize();
        m_data.Normal = dirs[0];
        m_data.XAxis = dirs[1];
        m_data.Center = m_data.Center * m;
        // A mirror turns the arc's sense: the arcs whose angles run about
        // their normal take the other side of it. A matrix that mirrors
        // without saying so counts too.
        const bool mirror = m.Type() == MAT_TYPE_MIRROR || m.Determinate() < 0;
        const unsigned char k = m_flags.subType;
        if (mirror && (k == 5 || k == 6 || k == 8 || k == 9 || k == 10)) m_data.Normal.negate();
        // The radius follows the transform's own scale of the plane.
        m_data.Radius *= lx;
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* CircleClass::Copy(const Matrix4& m)
{
    auto* copy = new CircleClass();
    if (m_numDefPts > 0) {
        copy->AssignPts(m_defPts, m_numDefPts);
        if (copy->GetNumDefPts() != m_numDefPts) {
            delete copy;
            return nullptr;
        }
    }
    copy->m_data = m_data;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->Modify(2, m, nullptr);
    return copy;
}

// Reversal.

short CircleClass::Reverse()
{
    const unsigned char k = m_flags.subType;
    switch (k) {
    case 1:
    case 2:
        m_data.Normal.negate();
        break;
    case 3:
    case 4:
    case 8: {
        const Pt3D a = GetPts(0);
        SetPts(0, GetPts(2));
        SetPts(2, a);
        break;
    }
    case 5: {
        Pt3D end;
        CalcOnePoint(1, 1.0, &end, nullptr);
        SetPts(1, end);
        m_data.Normal.negate();
        break;
    }
    case 6:
    case 9: {
        Pt3D end;
        CalcOnePoint(1, 1.0, &end, nullptr);
        SetPts(2, GetPts(1));
        SetPts(1, end);
        m_data.Normal.negate();
        break;
    }
    case 10: {
        const double handle = (GetPts(0) - GetPts(1)).length();
        Pt3D end, tangent;
        CalcOnePoint(2, 1.0, &end, &tangent);
        SetPts(2, GetPts(0));
        SetPts(0, end);
        SetPts(1, end - tangent * handle);
        m_data.Normal.negate();
        break;
    }
    default:
        break;
    }
    return Regen();
}

void CircleClass::Direction(short mode)
{
    if (mode == 0) {
        Reverse();
        return;
    }
    if (mode != 1) return;
    // The circle's own marks, in the inverting pen so that drawing them
    // again takes them away: ten tangent marks of 4% of the view's width
    // and the circle's normal at its first point, half as long again.
    const EntHooks& h = ENT_Hooks();
    const auto drawNormal = CP_Hooks().drawNormal;
    Pt3D view;
    double width = 0;
    if (drawNormal == nullptr || h.viewNormalAndWidth == nullptr || !h.viewNormalAndWidth(&view, &width)) return;
    if (h.penDrawMode != nullptr) h.penDrawMode(1, 1, 1);
    const double length = 0.04 * width;
    Pt3D first;
    for (int i = 0; i < 10; ++i) {
        Pt3D p, tangent;
        CalcOnePoint(2, i / 9.0, &p, &tangent);
        drawNormal(p, tangent, length, 1);
        if (i == 0) first = p;
    }
    drawNormal(first, m_data.Normal.normal(), 1.5 * length, 1);
}

// The record "Circle".

short CircleClass::WriteOther(FileStream file, char kind, short)
{
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, CIRCLE_RECORD_VERSION);
    FILEIO_write_record(file, kind, "Circle", [&] {
        FILEIO_write_record(file, kind, "Angle", [&] { FILEIO_write_double(file, kind, m_data.Angle); });
        m_data.XAxis.Write(file, kind, "XAxis");
        m_data.Normal.Write(file, kind, "Normal");
        FILEIO_write_record(file, kind, "Radius", [&] { FILEIO_write_double(file, kind, m_data.Radius); });
        m_data.Center.Write(file, kind, "Center");
        FILEIO_write_record(file, kind, "ReverseNormals",
                            [&] { FILEIO_write_char(file, kind, static_cast<char>(m_data.ReverseNormals)); });
        FILEIO_write_record(file, kind, "StartAngle",
                            [&] { FILEIO_write_double(file, kind, m_data.StartAngle); });
        FILEIO_write_record(file, kind, "EndAngle",
                            [&] { FILEIO_write_double(file, kind, m_data.EndAngle); });
    });
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short CircleClass::ReadOther(FileStream file, char kind)
{
    ENT_SizedBlock block;
    short version = 0;
    if (const short status = curves::OpenRecord(file, kind, block, "Circle", kSource, 1, 2, &version))
        return status;
    CircleStruct d = m_data;
    FILEIO_read_start(file, kind);
    FILEIO_read_record(file, kind, [&] { d.Angle = FILEIO_read_double(file, kind); });
    d.XAxis.Read(file, kind, "XAxis");
    d.Normal.Read(file, kind, "Normal");
    FILEIO_read_record(file, kind, [&] { d.Radius = FILEIO_read_double(file, kind); });
    d.Center.Read(file, kind, "Center");
    FILEIO_read_record(file, kind,
                       [&] { d.ReverseNormals = static_cast<unsigned char>(FILEIO_read_char(file, kind)); });
    if (version == 2) {
        FILEIO_read_record(file, kind, [&] { d.StartAngle = FILEIO_read_double(file, kind); });
        FILEIO_read_record(file, kind, [&] { d.EndAngle = FILEIO_read_double(file, kind); });
    }
    FILEIO_read_end(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    // The older three-point arc is regenerated at once.
    if (version == 1 && m_flags.subType == 4 && !ENT_ReadMayReachOut()) return ENT_IO_FAILED;
    m_data = d;
    block.SkipToEnd(file);
    if (version == 1 && m_flags.subType == 4) {
        // The older three-point arc measured its angles from another axis.
        SetAxis(m_data.Normal);
        Regen();
        if (m_miscData != nullptr) {
            SafeFree(reinterpret_cast<long*>(m_miscData));
            m_miscData = nullptr;
            m_miscSize = 0;
        }
    }
    return ENT_IO_DONE;
}

// Undo.

namespace {

// The snapshot holder: one circle, made on first use.
CircleClass& snapshotHolder()
{
    static CircleClass* holder = new CircleClass();
    return *holder;
}

} // namespace

long* SaveCircleData(CircleClass* circle)
{
    CircleClass& holder = snapshotHolder();
    if (circle != nullptr) holder.CopyData(circle);
    return reinterpret_cast<long*>(const_cast<CircleClass::CircleStruct*>(&holder.Data()));
}

short RestoreCircleData(EntData* entity, long* block, long)
{
    if (entity == nullptr || block == nullptr || entity->m_flags.type != ENT_CIRCLE) return 0;
    static_cast<CircleClass*>(entity)->CopyData(block);
    return 1;
}

void CircleClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Sized by the circle data itself, whatever the width of long.
    curves::RecordUndo(this, action, flag, kSource, 780, [](EntData* e) {
        curves::SaveClassData(e, SaveCircleData(static_cast<CircleClass*>(e)),
                              static_cast<long>(sizeof(CircleStruct)), RestoreCircleData);
    });
}
