// Decal display, picking and transforms: the outline of the picture wrapped
// onto its face with three axis lines, picking by that outline, extents over
// the location (and the wrap centre with show points), and the transforms
// that move, scale, turn and copy a decal.
#include <algorithm>
#include <cmath>
#include <new>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"
#include "render/decal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxDisplayPoints = 46;

Pt3D times(const Pt3D& p, double s) { return Pt3D(p.x * s, p.y * s, p.z * s); }

Pt3D withLength(const Pt3D& p, double length)
{
    const double l = p.length();
    return l > 0.0 ? times(p, length / l) : p;
}

Matrix4 turn(const Pt3D& through, const Pt3D& axis, double degrees)
{
    Matrix4 m;
    MAT_RotateArbAxis(through, axis, degrees, &m);
    return m;
}

Pt3D turned(const Pt3D& p, const Pt3D& through, const Pt3D& axis, double degrees)
{
    return p * turn(through, axis, degrees);
}

// Five segments from `start`, each next point the last one times `m`.
int arc(Pt3D* out, Pt3D start, const Matrix4& m, const Pt3D& shift = Pt3D(0, 0, 0))
{
    for (int i = 0; i < 5; ++i) {
        const Pt3D next = start * m;
        out[2 * i] = start + shift;
        out[2 * i + 1] = next + shift;
        start = next;
    }
    return 10;
}

short renderMode() { return short(RenderOptions != nullptr ? RenderOptions->staticMode : 1); }

bool isIdentity(const Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m.m[r][c] - (r == c ? 1.0 : 0.0)) > 1e-12) return false;
    return true;
}

// A uniform scaling about the origin, its factor in `scale`.
bool isPureScaling(const Matrix4& m, double& scale)
{
    scale = m.m[0][0];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const double want = r == c ? (r == 3 ? 1.0 : scale) : 0.0;
            if (std::fabs(m.m[r][c] - want) > 1e-12) return false;
        }
    return std::fabs(scale - 1.0) > 1e-12 && scale > 0.0;
}

// The points the base operations see, for the life of the object.
class CountedPoints {
public:
    CountedPoints(long count, int32_t& field) : m_field(field), m_saved(field) { m_field = int32_t(count); }
    ~CountedPoints() { m_field = m_saved; }

private:
    int32_t& m_field;
    int32_t m_saved;
};

} // namespace

long qozRenderDecal::CountedPoints() const
{
    if (GetNumDefPts() < 2) return GetNumDefPts();
    const bool showPoints = (m_flags.displayFlags & DISPLAY_ShowPoints) != 0;
    return showPoints && m_data.lockNormal == 0 ? 2 : 1;
}

short qozRenderDecal::_CalcWrapPts(Pt3D* points, Pt3D x, Pt3D y) const
{
    const Pt3D l = GetLocation(), q = GetWrapCenter();
    const double radius = GetWrapRadius();
    const double circle = 2.0 * kPi * radius;
    const double a = circle > 0.0 ? m_data.width * 180.0 / circle : 0.0;
    x = withLength(x, m_data.width / 2.0);
    y = withLength(y, m_data.height / 2.0);
    switch (m_data.wrapMode) {
    case DECAL_WRAP_PLANAR: {
        const Pt3D tl = l - x + y, tr = l + x + y, br = l + x - y, bl = l - x - y;
        const Pt3D outline[8] = {tl, tr, tr, br, br, bl, bl, tl};
        std::copy(outline, outline + 8, points);
        return 8;
    }
    case DECAL_WRAP_CYLINDRICAL: {
        const Pt3D t0 = turned(l, q, y, -a) + y;
        y = withLength(y, m_data.height);
        const Matrix4 m = turn(q, y, 2.0 * a / 5.0);
        arc(points, t0, m);
        arc(points + 10, t0, m, Pt3D(0, 0, 0) - y);
        Pt3D t5 = t0;
        for (int i = 0; i < 5; ++i) t5 = t5 * m;
        points[20] = t0;
        points[21] = t0 - y;
        points[22] = t5;
        points[23] = t5 - y;
        return 24;
    }
    case DECAL_WRAP_SPHERICAL: {
        const Pt3D lm = turned(l, q, y, -a);
        const Pt3D xr = turned(x, Pt3D(0, 0, 0), y, -a);
        const double b = circle > 0.0 ? m_data.height * 180.0 / circle : 0.0;
        const Pt3D tl = turned(lm, q, xr, -b), bl = turned(lm, q, xr, b);
        const Pt3D d = bl - tl;
        Pt3D pc;
        V3ProjPtToLine(lm, q, q + y, &pc);
        const Matrix4 m = turn(pc, y, 2.0 * a / 5.0);
        arc(points, tl, m);
        arc(points + 10, tl, m, d);
        arc(points + 20, tl, turn(q, xr, 2.0 * b / 5.0));
        const Pt3D xr2 = turned(x, Pt3D(0, 0, 0), y, a);
        arc(points + 30, points[9], turn(q, xr2, 2.0 * b / 5.0));
        return 40;
    }
    default: return 0;
    }
}

short qozRenderDecal::_CalcDrawPts(Pt3D* points, double size) const
{
    if (!DataIsValid()) return 0;
    Pt3D x, y;
    const Pt3D n = Normal();
    if (n.length() == 0.0) return 0;
    _CalcXYAxis(n, x, y);
    if (size <= 0.0) size = std::max(m_data.height, m_data.width);
    const short count = _CalcWrapPts(points, x, y);
    const Pt3D l = GetLocation();
    const Pt3D axes[3] = {withLength(n, size), withLength(x, size), withLength(y, size)};
    for (int i = 0; i < 3; ++i) {
        points[count + 2 * i] = l;
        points[count + 2 * i + 1] = l + axes[i];
    }
    return short(count + 6);
}

void qozRenderDecal::CalcDisplayPts(short, double)
{
    Pt3D points[kMaxDisplayPoints];
    const short count = _CalcDrawPts(points, -1.0);
    if (count > 0) AssignDPts(points, 2, count);
}

void qozRenderDecal::CalcExtents(short how)
{
    if (!DataIsValid()) return;
    // The base asks GetExtents for the model box, which counts the points
    // itself: the points stay whole meanwhile.
    const bool outer = m_storingExtents;
    m_storingExtents = true;
    EntData::CalcExtents(how);
    m_storingExtents = outer;
}

void qozRenderDecal::GetExtents(short kind, Pt3D* min, Pt3D* max)
{
    // Over the counted points: the outline and the axis lines are drawn,
    // but do not widen the decal's extents, except in the stored box that
    // picking and snapping look the decal up by.
    if (!DataIsValid()) return;
    V3GetDExtents(m_defPts, CountedPoints(), 0, kind, min, max);
    if (m_storingExtents && m_numDisplayPts > 0) V3GetSExtents(m_displayPts, m_numDisplayPts, 0, kind, min, max);
}

void qozRenderDecal::Draw(short mode)
{
    const long count = CountedPoints();
    ::CountedPoints counted(count, m_numDefPts);
    RND_SetWireDepth(0, renderMode(), nullptr, true);
    EntData::Draw(mode);
    if (count == 2) {
        // The line from the location to the wrap centre, in the default pen,
        // through the same slot as the base drawing's lines.
        Pt3D line[2] = {m_defPts[0], m_defPts[1]};
        if (ENT_Hooks().drawLine != nullptr) ENT_Hooks().drawLine(2, line, nullptr, 2);
        else DSP_DrawLine(2, line, nullptr, 2);
    }
    RND_SetWireDepth(1, renderMode(), nullptr, true);
}

short qozRenderDecal::EntSelect(const SelectStruct& settings, double* pick, SelectInfoStruct* info)
{
    {
        ::CountedPoints counted(CountedPoints(), m_numDefPts);
        if (const short hit = EntData::EntSelect(settings, pick, info)) return hit;
    }
    if (pick == nullptr || curview == nullptr || !DataIsValid()) return 0;
    if (DisplayPts() == nullptr || NumDisplayPts() <= 6) CalcDisplayPts(0, 0.0);
    const long outline = NumDisplayPts() - 6;
    if (DisplayPts() == nullptr || outline <= 0) return 0;
    std::vector<Pt3D> polygon;
    polygon.reserve(size_t(outline));
    for (long i = 0; i < outline; ++i) polygon.push_back(Pt3D(DisplayPts()[i]));
    curview->ModToView(long(polygon.size()), polygon.data());
    for (Pt3D& p : polygon) p.z = 0.0;
    const Pt3D centre((pick[0] + pick[2]) / 2.0, (pick[1] + pick[3]) / 2.0, 0.0);
    if (GEOMU_PtInPolygon(centre, nullptr, polygon.data(), long(polygon.size())) == 0) return 0;
    if (info != nullptr) ENTSEL_AddPId(info, this, 0, GetLocation(), nullptr, PICK_KIND_SEGMENT);
    return 1;
}

void qozRenderDecal::ApplyRotation(const Matrix4& m)
{
    if ((m.Type() & 2) == 0 || !DataIsValid()) return;
    const Pt3D l = GetLocation(), n = Normal();
    const Pt3D l2 = l * m, q2 = GetWrapCenter() * m;
    const Pt3D n2 = withLength(l2 - q2, 1.0);
    Pt3D x, y, x2, y2;
    GEOMU_AxisFromNormal(n, &x, &y);
    GEOMU_AxisFromNormal(n2, &x2, &y2);
    const Pt3D carried = (l + x) * m - l2;
    double angle = V3_2VecAngle(x2, carried);
    const Pt3D w = x2 ^ carried;
    if (w.length() > 0.0 && V3_2VecAngle(w, n2) > 90.0) angle = -angle;
    m_data.rotation += angle;
}

void qozRenderDecal::Modify(short mode, Matrix4 m, Pt3D* pick)
{
    if (SelectPIdCount() <= 0 || !DataIsValid()) mode = 2;
    Pt3D t(m.m[3][0], m.m[3][1], m.m[3][2]);
    bool locationSelected = false;
    for (long i = 0; i < SelectPIdCount(); ++i)
        if (SelectPIds()[i].id == 0) locationSelected = true;
    double scale = 1.0;
    const bool scaling = isPureScaling(m, scale);
    if (!(mode == 1 && !locationSelected)) {
        if (scaling) {
            SetWidth(m_data.width * scale);
            SetHeight(m_data.height * scale);
        } else if (DataIsValid()) {
            EntData* parent = _GetDisplayParent();
            if (curview == nullptr || parent == nullptr) return;
            Pt3D start = isIdentity(m) || pick == nullptr ? GetLocation() * m : *pick;
            const Pt3D view = curview->data.refPt - curview->data.eyePt;
            if (pick == nullptr || isIdentity(m)) {
                // The one place a rotation reaches the decal.
                ApplyRotation(m);
            }
            if (pick != nullptr) {
                start = start - view;
                Pt3D hit[2], normal;
                double u = 0, v = 0;
                long id = -1;
                if (GEI_ProjectPt(parent, 2, view, start, 0.001, hit, &normal, &u, &v, &id) != 0) return;
                id = -1;
                if (GEI_ProjectPt(parent, 1, view, start, 0.001, hit, &normal, &u, &v, &id) == 0) return;
                t = hit[0] - GetLocation();
                m_data.faceId = int32_t(id);
                m_data.u = u;
                m_data.v = v;
            }
        }
    }
    if (mode == 1) {
        for (long i = 0; i < SelectPIdCount(); ++i) {
            const long id = SelectPIds()[i].id;
            if (id >= 0 && id < GetNumDefPts()) SetPts(id, GetPts(id) + t);
        }
    } else if (!scaling && DataIsValid()) {
        // A drag over the body changed the face place: the regeneration
        // below puts the decal where the ray met the face.
        for (long i = 0; i < GetNumDefPts(); ++i) SetPts(i, GetPts(i) * m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

EntData* qozRenderDecal::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) qozRenderDecal(*this);
    if (copy == nullptr) return nullptr;
    // Into the clipboard, or out of it, the copied set makes the link: the
    // clipboard's copy of the body is not this decal's to name.
    const EntListClass* clip = ENT_State().clipboard.get();
    const bool clipboard = clip != nullptr && (clip == thelist || clip->Contains(this));
    if (!clipboard) {
        if (EntData* container = _GetContainerParent()) LINK_AddPCLink(container, copy, LINK_RENDER_DECAL, 0, 1);
    }
    copy->Modify(2, m, nullptr);
    return copy;
}
