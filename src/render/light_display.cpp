// Light display and picking: each kind's wireframe symbol, sized by the
// current view's width so that it looks the same on screen at any zoom, the
// box of that symbol, the cached extents over the defining points, and a
// pick by the symbol when no defining point is hit.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/face_list.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"
#include "render/light.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEmpty = 1e12;
// Points of a symbol circle: twelve steps, the first point repeated.
constexpr int kCirclePoints = 13;
// Arrowhead kinds of the symbols' arrows.
constexpr unsigned char kArrowOpen = 1;
constexpr unsigned char kArrowStartKind = 4;

Pt3D times(const Pt3D& v, double k) { return Pt3D(v.x * k, v.y * k, v.z * k); }

// The width of the current view's box, in view units; 0 without a view.
double viewWidth() { return curview != nullptr ? curview->data.viewMax.x - curview->data.viewMin.x : 0.0; }

// The size every symbol dimension is a multiple of.
double symbolSize() { return viewWidth() * 0.025; }

short renderMode() { return short(RenderOptions != nullptr ? RenderOptions->staticMode : 1); }

bool showsPoints(const EntData& e) { return (e.m_flags.displayFlags & DISPLAY_ShowPoints) != 0; }

enum class Pen { Plain, Arrow, BothOpen };

// One polyline of a symbol. A stroke that is not drawn still widens the
// box (the joins of a line light's tube), one outside the box is drawn only.
struct Stroke {
    std::vector<Pt3D> points;
    Pen pen = Pen::Plain;
    bool drawn = true;
    bool inBox = true;
};

struct Symbol {
    std::vector<Stroke> strokes;
    std::vector<Pt3D> markers;
    // Markers at every defining point, through the entity's own marking.
    bool markDefiningPoints = false;

    void line(const Pt3D& a, const Pt3D& b, Pen pen = Pen::Plain) { strokes.push_back({{a, b}, pen, true, true}); }
    void polyline(const Pt3D* p, int n, bool drawn = true, bool inBox = true)
    {
        strokes.push_back({std::vector<Pt3D>(p, p + n), Pen::Plain, drawn, inBox});
    }
};

using Circle = std::array<Pt3D, kCirclePoints>;

Circle circle(const Pt3D& centre, double radius, const Pt3D& normal)
{
    Circle c;
    CIRCLE_CalcPts(centre, radius, normal, kCirclePoints, c.data());
    return c;
}

void distantSymbol(const LightClass& light, double s, Symbol& out)
{
    const Pt3D l = light.GetPts(0), d = light.Direction();
    const Circle a = circle(l, s, d), b = circle(l + times(d, 2.0 * s), s, d);
    out.line(l, l + times(d, 3.5 * s), Pen::Arrow);
    for (int k : {0, 3, 6, 9}) out.line(a[size_t(k)], b[size_t(k)]);
    out.polyline(a.data(), kCirclePoints);
    out.polyline(b.data(), kCirclePoints);
    if (showsPoints(light) && light.GetNumDefPts() >= 2) {
        out.line(l, light.GetPts(1));
        out.markDefiningPoints = true;
    }
}

void pointSymbol(const LightClass& light, double s, Symbol& out)
{
    const Pt3D l = light.GetPts(0);
    // The image of a circle point 2.5 times as far from the location.
    auto out25 = [&](const Pt3D& p) { return l + times(p - l, 2.5); };
    const Circle c1 = circle(l, s, Pt3D(1, 0, 0));
    out.line(out25(c1[0]), out25(c1[6]), Pen::BothOpen);
    out.line(out25(c1[3]), out25(c1[9]), Pen::BothOpen);
    out.polyline(c1.data(), kCirclePoints);
    const Circle c2 = circle(l, s, Pt3D(0, 1, 0));
    out.line(out25(c2[0]), out25(c2[6]), Pen::BothOpen);
    out.polyline(c2.data(), kCirclePoints);
    const Circle c3 = circle(l, s, Pt3D(0, 0, 1));
    out.polyline(c3.data(), kCirclePoints);
    if (showsPoints(light)) out.markers.push_back(l);
}

void spotSymbol(const LightClass& light, double s, Symbol& out)
{
    const Pt3D l = light.GetPts(0), d = light.Direction();
    const bool show = showsPoints(light) && light.GetNumDefPts() >= 2;
    const double length = show ? (light.GetPts(1) - l).length() : 2.0 * s;
    if (show) {
        out.line(l, light.GetPts(1));
        out.markDefiningPoints = true;
    }
    const Pt3D base = l + times(d, length);
    const LightData& data = light.Data();
    if (data.coneDeltaAngle > 0.0001) {
        const double inner = length * std::tan((data.coneAngle - 2.0 * data.coneDeltaAngle) / 2.0 * kPi / 180.0);
        const Circle c = circle(base, inner, d);
        out.polyline(c.data(), kCirclePoints, true, false);
    }
    const Circle o = circle(base, length * std::tan(data.coneAngle / 2.0 * kPi / 180.0), d);
    out.line(l, l + times(d, 3.5 * s), Pen::Arrow);
    const int n = show ? 12 : 4;
    for (int i = 0; i < n; ++i) out.line(l, o[size_t(12 * i / n)]);
    out.polyline(o.data(), kCirclePoints);
}

// The tube's radius: a share of the view's width that grows with the
// path's length between 5 and 100 units.
double tubeRadius(const LightClass& light)
{
    return viewWidth() * std::clamp(light.GetGoniometricLineLength(), 5.0, 100.0) / 1000.0;
}

void lineSymbol(const LightClass& light, Symbol& out)
{
    const long n = light.GetNumDefPts();
    if (n < 2) return;
    const double r = tubeRadius(light);
    auto p = [&](long i) { return light.GetPts(i); };
    // A drawn circle with four arrows pointing away from its centre.
    auto end = [&](const Pt3D& centre, const Pt3D& normal) {
        const Circle c = circle(centre, r, normal);
        out.polyline(c.data(), kCirclePoints);
        for (int k : {0, 3, 6, 9}) {
            const Pt3D q = c[size_t(k)];
            out.line(q, q + LightClass::CalcArrowByOrientationAndLength(q - centre, 0.05), Pen::Arrow);
        }
    };
    end(p(0), p(1) - p(0));
    for (long i = 0; i + 1 < n; ++i) {
        const Pt3D next = i + 2 < n ? p(i + 2) - p(i + 1) : p(i + 1) - p(i);
        const Circle a = circle(p(i), r, p(i + 1) - p(i)), b = circle(p(i + 1), r, next);
        out.polyline(a.data(), kCirclePoints, false);
        out.polyline(b.data(), kCirclePoints, false);
        for (int k : {0, 3, 6, 9}) out.line(a[size_t(k)], b[size_t(k)]);
    }
    end(p(n - 1), p(n - 1) - p(n - 2));
    if (showsPoints(light) && n <= 2) {
        out.markers.push_back(p(0));
        out.markers.push_back(p(1));
    }
}

Pt3D vertex(const DPt3D* v, long i) { return Pt3D(v[i].x, v[i].y, v[i].z); }

// The normal at corner k of a facet: the face's normal it names, else the
// facet's own.
Pt3D cornerNormal(const FaceListClass& faces, long f, const FacetStruct& facet, int k, int corners)
{
    const DPt3D* normals = faces.NormPtrIndex(f);
    const int32_t ni = facet.nIndex[k];
    if (normals != nullptr && ni >= 0 && ni < faces.NumNormsIndex(f)) return vertex(normals, ni);
    const DPt3D* v = faces.VertPtrIndex(f);
    const Pt3D a = vertex(v, facet.vIndex[0]), b = vertex(v, facet.vIndex[1]),
               c = vertex(v, facet.vIndex[corners - 1]);
    return (b - a) ^ (c - a);
}

// Calls fn(face, facet, corners) for every facet whose vertex indices lie in
// its face's vertices.
template <class Fn> void forEachFacet(const FaceListClass& faces, Fn fn)
{
    for (long f = 0; f < faces.NumFaces(); ++f) {
        const FacetStruct* facets = faces.FacePtrIndex(f);
        const long nv = faces.NumVertsIndex(f);
        if (facets == nullptr || faces.VertPtrIndex(f) == nullptr) continue;
        for (long i = 0; i < faces.NumFacetsIndex(f); ++i) {
            const FacetStruct& facet = facets[i];
            const int corners = facet.vIndex[3] != -1 ? 4 : 3;
            bool valid = true;
            for (int k = 0; k < corners; ++k) valid = valid && facet.vIndex[k] >= 0 && facet.vIndex[k] < nv;
            if (valid) fn(f, facet, corners);
        }
    }
}

void areaSymbol(const LightClass& light, Symbol& out)
{
    const FaceListClass* faces = light.FaceList();
    if (faces == nullptr) return;
    forEachFacet(*faces, [&](long f, const FacetStruct& facet, int corners) {
        const DPt3D* v = faces->VertPtrIndex(f);
        for (int k = 0; k < corners; ++k) {
            const Pt3D p = vertex(v, facet.vIndex[k]);
            const Pt3D n = cornerNormal(*faces, f, facet, k, corners);
            out.strokes.push_back({{p, p + LightClass::CalcArrowByOrientationAndLength(n, 0.05)}, Pen::Arrow, true,
                                   false});
        }
        for (int k = 0; k < corners; ++k)
            out.strokes.push_back(
                {{vertex(v, facet.vIndex[k]), vertex(v, facet.vIndex[(k + 1) % corners])}, Pen::Plain, true, false});
    });
}

// The symbol of any kind but the area light's curves, which are drawn from
// the light's own lists.
Symbol symbolOf(const LightClass& light)
{
    Symbol out;
    if (light.GetNumDefPts() < 1 && light.Kind() != LIGHT_AREA) return out;
    const double s = symbolSize();
    switch (light.Kind()) {
    case LIGHT_DISTANT: distantSymbol(light, s, out); break;
    case LIGHT_POINT: pointSymbol(light, s, out); break;
    case LIGHT_SPOT: spotSymbol(light, s, out); break;
    case LIGHT_LINE: lineSymbol(light, out); break;
    case LIGHT_AREA: areaSymbol(light, out); break;
    default: break;
    }
    return out;
}

// The symbols' arrow pen: a filled start and an open end, s long and s / 2
// wide; the point light's arrows are open at both ends.
kxLineFont arrowPen(double s, Pen pen)
{
    kxLineFont font;
    font.SetArrowStart(pen == Pen::BothOpen ? kArrowOpen : kArrowStartKind);
    font.SetArrowEnd(kArrowOpen);
    font.ShowArrowStart(1);
    font.ShowArrowEnd(1);
    font.SetArrowLength(float(s));
    font.SetArrowWidth(float(s / 2.0));
    return font;
}

// Through the entity layer's line call, as every entity draws; the display
// layer's own when none is installed. The call may change the points.
void drawLine(std::vector<Pt3D> points, kxLineFont* pen)
{
    if (points.size() < 2) return;
    if (ENT_Hooks().drawLine != nullptr) ENT_Hooks().drawLine(long(points.size()), points.data(), pen, 2);
    else DSP_DrawLine(long(points.size()), points.data(), pen, 2);
}

void drawMarker(Pt3D p, short mode)
{
    if (ENT_Hooks().drawMarker != nullptr) ENT_Hooks().drawMarker(&p, mode);
    else DSP_DrawMarker(&p, mode);
}

void emptyBox(Pt3D* min, Pt3D* max)
{
    *min = Pt3D(kEmpty, kEmpty, kEmpty);
    *max = Pt3D(-kEmpty, -kEmpty, -kEmpty);
}

// Touching edges count as overlapping.
bool overlaps(double left, double bottom, double right, double top, const double* box)
{
    return !(left > box[2] || right < box[0] || bottom > box[3] || top < box[1]);
}

// The light whose cached extents are being computed: its box is then the
// base box of its defining points.
thread_local const LightClass* tCachingExtents = nullptr;

// The points the base operations see, for the life of the object.
class CountedPoints {
public:
    CountedPoints(long count, int32_t& field) : m_field(field), m_saved(field) { m_field = int32_t(count); }
    ~CountedPoints() { m_field = m_saved; }
    CountedPoints(const CountedPoints&) = delete;
    CountedPoints& operator=(const CountedPoints&) = delete;

private:
    int32_t& m_field;
    int32_t m_saved;
};

bool locatedKind(unsigned char kind)
{
    return kind == LIGHT_DISTANT || kind == LIGHT_POINT || kind == LIGHT_SPOT || kind == LIGHT_AMBIENT;
}

} // namespace

void LightClass::Draw(short mode)
{
    if (mode == 1 && m_flags.selected) mode = 10;
    const RGB8 foreground = PREFS_Foreground();
    ENTU_SetColor(this, mode, &foreground);
    const double s = symbolSize();
    if (Kind() == LIGHT_AREA) {
        const short render = renderMode();
        const bool shadedWithoutEdges = render == 2 || render == 3 || render == 5;
        for (int which : {1, 0, 2}) {
            const LightCurveList* list = m_curves[size_t(which)].get();
            if (list == nullptr || (shadedWithoutEdges && m_flags.selected == 0)) continue;
            for (const LightCurvePoints& curve : *list) {
                VIEW_SetSelectDepth(this, 4);
                drawLine(std::vector<Pt3D>(curve.begin(), curve.end()), nullptr);
                VIEW_SetSelectDepth(this, 5);
            }
        }
    }
    if (Kind() != LIGHT_AMBIENT) {
        const Symbol symbol = symbolOf(*this);
        for (const Stroke& stroke : symbol.strokes) {
            if (!stroke.drawn) continue;
            if (stroke.pen == Pen::Plain) {
                drawLine(stroke.points, nullptr);
            } else {
                kxLineFont pen = arrowPen(s, stroke.pen);
                drawLine(stroke.points, &pen);
            }
        }
        for (const Pt3D& p : symbol.markers) drawMarker(p, mode);
        if (symbol.markDefiningPoints) Hilite(2, mode);
    }
    if (!PREFS_SelectMode() && (mode == 10 || mode == -10)) ENTSEL_DrawEnds(this, mode);
    if (SelectPIdCount() > 0) ENTU_DrawSelectMarkers(this, mode);
}

void LightClass::GetExtents(short kind, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    if (tCachingExtents == this) {
        EntData::GetExtents(kind, min, max);
        return;
    }
    emptyBox(min, max);
    std::vector<Pt3D> points;
    if (Kind() == LIGHT_AREA) {
        if (m_faceList == nullptr) return;
        for (long f = 0; f < m_faceList->NumFaces(); ++f) {
            const DPt3D* v = m_faceList->VertPtrIndex(f);
            for (long i = 0; v != nullptr && i < m_faceList->NumVertsIndex(f); ++i) points.push_back(vertex(v, i));
        }
    } else if (Kind() != LIGHT_AMBIENT) {
        for (const Stroke& stroke : symbolOf(*this).strokes)
            if (stroke.inBox) points.insert(points.end(), stroke.points.begin(), stroke.points.end());
    }
    if (!points.empty()) V3GetDExtents(points.data(), long(points.size()), 1, kind, min, max);
}

void LightClass::CalcExtents(short how)
{
    const long count = m_flags.displayFlags == 0 && locatedKind(Kind()) ? std::min<long>(1, m_numDefPts) : m_numDefPts;
    CountedPoints counted(count, m_numDefPts);
    const LightClass* outer = tCachingExtents;
    tCachingExtents = this;
    EntData::CalcExtents(how);
    tCachingExtents = outer;
}

short LightClass::EntSelect(const SelectStruct& settings, double* pick, SelectInfoStruct* info)
{
    const unsigned char kind = Kind();
    if (kind == LIGHT_AMBIENT) return 0;
    long count = m_numDefPts;
    if (locatedKind(kind)) count = std::min<long>(showsPoints(*this) ? 2 : 1, m_numDefPts);
    else if (kind == LIGHT_LINE) count = m_numDefPts <= 2 ? m_numDefPts : 0;
    else if (kind == LIGHT_AREA) count = 0;
    {
        CountedPoints counted(count, m_numDefPts);
        if (const short hit = EntData::EntSelect(settings, pick, info)) return hit;
    }
    if (pick == nullptr || curview == nullptr) return 0;
    bool hit = false;
    if (locatedKind(kind)) {
        if (m_numDefPts < 1) return 0;
        const double s = symbolSize();
        Pt3D c = GetPts(0) + times(Direction(), s);
        curview->ModToView(1, &c);
        hit = overlaps(c.x - s, c.y - s, c.x + s, c.y + s, pick);
    } else {
        Pt3D lo, hi;
        GetExtents(V3_EXTENTS_IN_VIEW, &lo, &hi);
        hit = lo.x <= hi.x && overlaps(lo.x, lo.y, hi.x, hi.y, pick);
    }
    if (!hit) return 0;
    if (info != nullptr) ENTSEL_AddPId(info, this, 0, m_numDefPts > 0 ? GetPts(0) : Pt3D(), nullptr, PICK_KIND_SEGMENT);
    return 1;
}
