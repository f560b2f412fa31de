// Outline segments: the contour walk with implied on-curve points, stroke
// and fill drawing, the conversion tool's outline, curves from outlines and
// picking by outline points.
#include "annotation/text_segments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "annotation/text.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/line.h"
#include "entities/core/select_records.h"
#include "input/entity_pick_tests.h"
#include "platform/g2d.h"

namespace {

// Walks each contour point by point, turning runs of on-curve and off-curve points into lines and
// quadratic arcs, and passes these to drawing, to the conversion tool or to new curve entities.
// GetSegment cuts the segments and TEXT_WalkContour drives it; text_DrawBezierPts flattens them
// into one shared buffer, cleared at the start of each call. TEXT_ToOutLine gathers through that
// buffer, so its points must be fetched with TEXT_OutlinePoints before anything else is drawn.
// Picking skips the walk and tests the stored points directly.
Pt3D mid(const Pt3D& a, const Pt3D& b) { return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

// The points of the last drawing, reused so that drawing allocates nothing
// once it has grown.
struct Gathered {
    std::vector<Pt3D> points;
    std::vector<Pt3D> contour;
    long counts[TEXT_MaxDrawnContours] = {};
};
Gathered& gathered()
{
    static Gathered g;
    return g;
}

// The count includes both ends of the arc: 5 samples make four chords, 20 make nineteen.
int arcSamples() { return globals != nullptr && globals->printing ? 20 : 5; }

void sampleArc(const Pt3D& a, const Pt3D& c, const Pt3D& b, int n, std::vector<Pt3D>& out, bool skipFirst)
{
    // An arc that continues a contour leaves out its start, which the previous segment has already
    // added; a repeated point would give a chord of no length.
    for (int k = skipFirst ? 1 : 0; k < n; ++k) {
        // With n = 5, t runs 0, 0.25, 0.5, 0.75, 1, so the last sample lands on b and the next
        // segment joins there. n must be at least 2, or the division is by zero.
        const double t = double(k) / double(n - 1), u = 1 - t;
        out.emplace_back(u * u * a.x + 2 * t * u * c.x + t * t * b.x, u * u * a.y + 2 * t * u * c.y + t * t * b.y,
                         u * u * a.z + 2 * t * u * c.z + t * t * b.z);
    }
}

void drawPolyline(std::vector<Pt3D>& pts)
{
    if (pts.size() < 2) return;
    // The line primitive overwrites model points with view points.
    static std::vector<Pt3D> copy;
    copy.assign(pts.begin(), pts.end());
    DSP_DrawLine(static_cast<long>(copy.size()), copy.data(), nullptr, 2);
}

void fillPolygon(const std::vector<Pt3D>& pts, bool inner, short colour)
{
    // Fewer than three points enclose no area.
    if (pts.size() < 3 || curview == nullptr) return;
    // All the contour's points through the view's matrix at once.
    static std::vector<Pt3D> view;
    static std::vector<short> xs, ys;
    view.assign(pts.begin(), pts.end());
    xs.resize(pts.size());
    ys.resize(pts.size());
    curview->ModToWin(static_cast<long>(view.size()), view.data(), xs.data(), ys.data());
    // An outer contour is filled solid; a hole is cleared to white again
    // (the outer contour of a character comes first).
    DSP_2DCalls().drawPoly(inner ? -1 : 1, static_cast<long>(pts.size()), xs.data(), ys.data(), colour);
}

// A text without outlines shows the stick font's strokes, which are open:
// walked as outlines they would gain a closing segment.
bool drawnAsStrokes(const TextClass& text) { return !(text.IsTrueType() && !text.IsStick()); }

}  // namespace

void GetPrevPoint(const ContourRecord* c, long index, Pt3D* point)
{
    if (c == nullptr || point == nullptr || c->pointCount < 1) return;
    const long n = c->pointCount;
    // The contour is cyclic: the point before index 0 is the last one.
    const long before = index == 0 ? n - 1 : index - 1;
    const Pt3D a(c->points[index]), p(c->points[before]);
    *point = c->flags[before] ? p : mid(p, a);
}

short GetSegment(const ContourRecord* c, long* index, Pt3D* p0, Pt3D* p1, Pt3D* p2)
{
    if (index == nullptr || c == nullptr || c->points == nullptr || c->flags == nullptr || c->pointCount < 2) return 0;
    const long n = c->pointCount, i = *index;
    // An arc that takes two points can leave the index at n + 1, so the end is tested as a range
    // and not as equality with n.
    if (i < 0 || i >= n) return 0;
    // Wrapping closes the contour: with n = 4 and i = 3 the next two points are 0 and 1.
    const long ib = (i + 1) % n, id = (i + 2) % n;
    const Pt3D a(c->points[i]), b(c->points[ib]), d(c->points[id]);
    const bool onA = c->flags[i] != 0, onB = c->flags[ib] != 0, onD = c->flags[id] != 0;
    if (onA && onB) {
        *p0 = a, *p1 = b, *p2 = b;
        *index = i + 1;
        return 1;
    }
    // A following on-curve point ends the arc and is stepped onto, hence 2. Otherwise the arc ends
    // halfway between the two controls, and a step of 1 leaves the index on the first control,
    // from where the next call starts at that same midpoint.
    if (onA && !onB) {
        *p0 = a, *p1 = b, *p2 = onD ? d : mid(b, d);
        *index = i + (onD ? 2 : 1);
        return 2;
    }
    // Within a walk this arises when the contour begins with a control point. The start is then
    // the last point, or the midpoint to it if that one is a control as well.
    if (!onA && onB) {
        GetPrevPoint(c, i, p0);
        *p1 = a, *p2 = b;
        *index = i + 1;
        return 2;
    }
    *p0 = mid(a, b), *p1 = b, *p2 = onD ? d : mid(b, d);
    *index = i + (onD ? 2 : 1);
    return 2;
}

void text_DrawBezierPts(const CharContours* store, long count, short mode, short colour, bool open)
{
    Gathered& g = gathered();
    // Cleared before the null test, so a call without a store also leaves no points from an
    // earlier one.
    g.points.clear();
    std::fill(std::begin(g.counts), std::end(g.counts), 0);
    if (store == nullptr) return;
    const int samples = arcSamples();
    for (long ch = 0; ch < count; ++ch) {
        const CharContours& e = store[ch];
        const int32_t contours = std::min<int32_t>(e.contourCount, TEXT_MaxDrawnContours);
        for (int32_t k = 0; k < contours; ++k) {
            const ContourRecord& c = e.contours[k];
            if (c.pointCount <= 0) continue;
            g.contour.clear();
            TEXT_WalkContour(&c, open || mode == 3, [&](short kind, const Pt3D& a, const Pt3D& b, const Pt3D& d) {
                // The walk's segments share their ends, so a start point is added for the first
                // segment only.
                const bool joined = !g.contour.empty();
                if (kind == 1) {
                    if (!joined) g.contour.push_back(a);
                    g.contour.push_back(b);
                } else {
                    if (!joined) g.contour.push_back(a);
                    sampleArc(a, b, d, samples, g.contour, true);
                }
            });
            // One polyline a contour: the walk's segments run end to end.
            if (mode == 1) fillPolygon(g.contour, c.inner != 0, colour);
            else if (mode == 2 || mode == 3) drawPolyline(g.contour);
            // Only a gathering keeps the points; a drawing has drawn them.
            if (mode == 0) g.points.insert(g.points.end(), g.contour.begin(), g.contour.end());
            // Indexed by contour within its character: with several characters a later one
            // overwrites the counts of an earlier one. TEXT_ToOutLine therefore passes one
            // character at a time.
            g.counts[k] = static_cast<long>(g.contour.size());
        }
    }
}

const Pt3D* TEXT_OutlinePoints(long* count)
{
    // The pointer is into the shared buffer and holds until the next text_DrawBezierPts.
    if (count != nullptr) *count = static_cast<long>(gathered().points.size());
    return gathered().points.data();
}

long TEXT_ToOutLine(TextClass* text, long index, short* contourCount, long* counts)
{
    // The caller's array needs room for TEXT_MaxDrawnContours values, since all of them are
    // cleared even when the call ends early.
    if (counts != nullptr) std::fill(counts, counts + TEXT_MaxDrawnContours, 0);
    if (contourCount != nullptr) *contourCount = 0;
    if (text == nullptr) return index;
    const TextInfo& info = text->Info();
    if (info.contours == nullptr || index < 0 || index >= info.contourCount) return index;
    const CharContours& e = info.contours[index];
    // This is the character's full count and can exceed the number of entries filled in counts.
    if (contourCount != nullptr) *contourCount = static_cast<short>(std::min<int32_t>(e.contourCount, SHRT_MAX));
    text_DrawBezierPts(&e, 1, 0, 0, drawnAsStrokes(*text));
    const int32_t copied = std::min<int32_t>(e.contourCount, TEXT_MaxDrawnContours);
    if (counts != nullptr)
        for (int32_t k = 0; k < copied; ++k) counts[k] = gathered().counts[k];
    // The low byte of the index gives way to the flag: index 300 (0x12C) answers 0x101 when the
    // character has fewer than 12 contours, else 0x100.
    return (index & ~0xFFL) | (copied < TEXT_MaxDrawnContours ? 1 : 0);
}

short TEXT_ToCurveList(TextClass* text, qozList* curves, qozList* groups)
{
    if (text == nullptr || curves == nullptr) return 0;
    const bool screen = text->GetKind() == TEXT_KindScreen;
    // CalcDisplayPts builds nothing for a horizontal outline-font text of the screen kind, so the
    // kind is changed for the build and put back at the end.
    if (screen) {
        text->SetKind(TEXT_KindPlane);
        text->Info().textData.angle = 0;
        text->FreeContours();
        text->CalcDisplayPts(0, 0);
    } else if (text->Info().contours == nullptr) {
        text->CalcDisplayPts(0, 0);
    }
    text->m_flags.pen.SetLineStyle(0);
    const TextInfo& info = text->Info();
    short made = 0;
    for (long ch = 0; info.contours != nullptr && ch < info.contourCount; ++ch) {
        const CharContours& e = info.contours[ch];
        qozList pieces;
        for (int32_t k = 0; k < e.contourCount; ++k) {
            TEXT_WalkContour(&e.contours[k], drawnAsStrokes(*text), [&](short kind, const Pt3D& a, const Pt3D& b, const Pt3D& d) {
                if (kind == 1) {
                    // Lines without length are dropped, as they have no direction to join by.
                    if ((b - a).length() > 1e-9) pieces.Add(new LineClass(a, b));
                    return;
                }
                if ((d - a).length() <= 1e-4) return;
                // A quadratic arc is exactly a degree-2 B-spline on its three points.
                auto* arc = new BSplClass(2, std::vector<Pt3D>{a, b, d}, std::vector<double>{},
                                          std::vector<double>{0, 0, 0, 1, 1, 1});
                // An arc that fails to regenerate is in no list yet, so it is deleted here.
                if (arc->Regen()) pieces.Add(arc);
                else delete arc;
            });
        }
        // A blank character yields neither curves nor a group.
        if (pieces.Count() == 0) continue;
        qozList joined;
        // If joining fails or gives nothing, the separate pieces are handed over instead.
        if (!CURVE_JoinTangentCurves(pieces, joined) || joined.Count() == 0) joined = pieces;
        for (long i = 0; i < joined.Count(); ++i) curves->Add(LINK_ListEntity(&joined, i));
        made = 1;
        if (groups != nullptr) {
            GroupClass* group = GROUP_CreateFromList(joined);
            if (group != nullptr) groups->Add(group);
        }
    }
    if (screen) text->SetKind(TEXT_KindScreen);
    return made;
}

short SelectBezierText(TextClass* text, const SelectStruct& settings, double* box, SelectInfoStruct* record)
{
    if (text == nullptr || box == nullptr || curview == nullptr) return 0;
    const TextInfo& info = text->Info();
    if (info.contours == nullptr) return 0;
    short hit = 0;
    for (long ch = 0; ch < info.contourCount; ++ch) {
        const CharContours& e = info.contours[ch];
        for (int32_t k = 0; k < e.contourCount; ++k)
            for (int32_t i = 0; i < e.contours[k].pointCount; ++i) {
                // A copy, because ModToView overwrites the point with view coordinates.
                Pt3D p(e.contours[k].points[i]);
                curview->ModToView(1, &p);
                // The box is xmin, ymin, xmax, ymax with its borders excluded. Control points
                // count like points on the curve.
                if (!(p.x > box[0] && p.x < box[2] && p.y > box[1] && p.y < box[3])) continue;
                if (record != nullptr && text->GetNumDefPts() > 0)
                    ENTSEL_AddPId(record, text, 0, text->GetPts(0), nullptr, PICK_KIND_SEGMENT);
                hit = 1;
                // Without multiHit the first point inside settles the pick; with it, each further
                // point inside adds its own record.
                if (!settings.multiHit) return 1;
            }
    }
    return hit;
}
