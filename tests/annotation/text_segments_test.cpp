/*
 * Checks how text contours become line and arc segments, outline points and curve entities. Small
 * hand-made contours are walked first and their segments counted, then the stick font is measured
 * against lengths read straight from its file. Other tests swap a text's contour store for their
 * own, so that limits and degenerate shapes can be reached without a font. The last one converts
 * two real letters and measures the curves against the segments they came from.
 */
#include "annotation/text_segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "annotation_fixture.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"

namespace {

using TextSegmentsTest = AnnotationTest;

// A contour of its own points and flags.
struct OwnContour {
    // Parallel to flags: entry i of both describes one point, and record() takes its count from
    // this vector alone.
    std::vector<DPt3D> points;
    std::vector<uint8_t> flags;
    // The record borrows both vectors' memory, so it holds good only while this object lives and
    // neither vector grows.
    ContourRecord record() { return ContourRecord{points.data(), flags.data(), static_cast<int32_t>(points.size()), 0}; }
};

// The second value of a pair is 1 for a point on the outline and 0 for a control point of an arc.
OwnContour contour(std::initializer_list<std::pair<DPt3D, int>> pts)
{
    OwnContour c;
    for (const auto& [p, on] : pts) c.points.push_back(p), c.flags.push_back(static_cast<uint8_t>(on));
    return c;
}

// Lines and arcs are counted apart, while starts keeps the first point of both in walking order.
struct Walk {
    int lines = 0, arcs = 0;
    std::vector<Pt3D> starts;
};
Walk walk(OwnContour& c, bool strokes)
{
    Walk w;
    ContourRecord r = c.record();
    // Kind 1 is a line; any other kind is counted as an arc. The callback writes into w by
    // reference, so the walk must finish before w is returned.
    TEXT_WalkContour(&r, strokes, [&](short kind, const Pt3D& a, const Pt3D&, const Pt3D&) {
        (kind == 1 ? w.lines : w.arcs)++;
        w.starts.push_back(a);
    });
    return w;
}

TEST_F(TextSegmentsTest, ContourWalksGiveTheirSegments)
{
    // Four points on the outline give four lines, the last one leading from (0,1) back to (0,0).
    OwnContour square = contour({{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{1, 1, 0}, 1}, {{0, 1, 0}, 1}});
    Walk w = walk(square, false);
    EXPECT_EQ(w.lines, 4);
    EXPECT_EQ(w.arcs, 0);

    // With no point on the outline the walk has to make its own ends: the first arc starts at
    // (1,0), halfway between the controls (0,0) and (2,0).
    OwnContour controls = contour({{{0, 0, 0}, 0}, {{2, 0, 0}, 0}, {{2, 2, 0}, 0}, {{0, 2, 0}, 0}});
    w = walk(controls, false);
    EXPECT_EQ(w.arcs, 4) << "arcs between the midpoints of neighbouring control points";
    EXPECT_EQ(w.starts.front(), Pt3D(1, 0, 0));

    // Three points give two lines when open; closing adds the line from (1,1) back to (0,0).
    OwnContour stroke = contour({{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{1, 1, 0}, 1}});
    EXPECT_EQ(walk(stroke, true).lines, 2) << "drawn open";
    EXPECT_EQ(walk(stroke, false).lines, 3) << "converted closed";

    // A single point has nowhere to go, and the closing step must not turn it into a line of no
    // length.
    OwnContour lonely = contour({{{0, 0, 0}, 1}});
    EXPECT_EQ(walk(lonely, false).lines, 0);
}

TEST_F(TextSegmentsTest, AStrokeThatPassesThroughItsStartIsWalkedToItsEnd)
{
    // A 9's bowl and tail: the stroke comes back to its first point on its way.
    OwnContour nine = contour({{{1, 1, 0}, 1}, {{0, 1, 0}, 1}, {{0, 2, 0}, 1}, {{1, 2, 0}, 1}, {{1, 1, 0}, 1}, {{1, 0, 0}, 1}});
    // Points 0 and 4 are both (1,1). A walk that took the return to the start for the end would
    // stop after four lines and lose the tail.
    EXPECT_EQ(walk(nine, true).lines, 5) << "drawn open";
    EXPECT_EQ(walk(nine, false).lines, 6) << "converted closed";
    // An outline whose last point repeats its first closes on it.
    OwnContour ring = contour({{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{1, 1, 0}, 1}, {{0, 0, 0}, 1}});
    // The fourth point already lies on the first, so there are three lines and no fourth of zero
    // length.
    EXPECT_EQ(walk(ring, false).lines, 3);
}

// The strokes of the shipped stick font as its file gives them: per code,
// the summed length of its strokes in text heights.
std::map<int, double> strokeLengthsOfFile(const std::string& path)
{
    std::map<int, double> out;
    std::ifstream in(path);
    std::string line;
    // Moves line on to the next one that is neither empty nor a # comment. Everything below reads
    // from the shared line variable, so it must be parsed before next() is called again.
    auto next = [&]() {
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') return true;
        return false;
    };
    while (next()) {
        int code = 0;
        double advance = 0;
        // A glyph opens with its code and advance, then a line with its number of contours.
        // Anything else in the place of the header ends the reading and keeps the glyphs gathered
        // so far.
        if (std::sscanf(line.c_str(), "%d %lf", &code, &advance) != 2 || !next()) break;
        const int contours = std::stoi(line);
        double length = 0;
        for (int k = 0; k < contours && next(); ++k) {
            int points = 0, kind = 0;
            std::sscanf(line.c_str(), "%d %d", &points, &kind);
            std::vector<double> xy;
            // The coordinates of a contour may run over several lines, so lines are read until
            // there are two values for each point.
            while (static_cast<int>(xy.size()) < 2 * points && next()) {
                std::istringstream values(line);
                // Extraction stops at the first word that is not a number, which leaves trailing
                // words on a line out of the values.
                for (double v; values >> v;) xy.push_back(v);
            }
            // Point i sits at xy[2i] and xy[2i+1]. The points (0,0) and (0.5,1) add hypot(0.5, 1),
            // about 1.118; the sum starts anew at each contour, so jumps between strokes don't
            // count.
            for (int i = 1; i < points; ++i)
                length += std::hypot(xy[2 * i] - xy[2 * i - 2], xy[2 * i + 1] - xy[2 * i - 1]);
        }
        out[code] = length;
    }
    return out;
}

TEST_F(TextSegmentsTest, EveryStickGlyphIsWalkedOverTheWholeLengthOfItsStrokes)
{
    const std::map<int, double> file = strokeLengthsOfFile(std::string(KESTRO_RESOURCES) + "/plotter.txt");
    // Without this an unread file would give an empty map, and the loop below would pass with
    // nothing tested.
    ASSERT_GT(file.size(), 100u);
    const double height = 2.0;
    for (const auto& [code, length] : file) {
        // Glyphs without strokes, such as a blank, have nothing to walk, and the relative
        // tolerance below would shrink to zero.
        if (length == 0) continue;
        const char s[2] = {static_cast<char>(code), 0};
        std::unique_ptr<TextClass> t = stickText(s, height);
        ASSERT_GE(t->Info().contourCount, 1) << code;
        short contours = 0;
        long counts[TEXT_MaxDrawnContours] = {};
        TEXT_ToOutLine(t.get(), 0, &contours, counts);
        long available = 0;
        // The points of all contours of the glyph lie one after another in a single array; counts
        // tells where one ends and the next begins.
        const Pt3D* points = TEXT_OutlinePoints(&available);
        double walked = 0;
        long at = 0;
        // The reported number of contours can be larger than the table of counts, so the loop is
        // held to the size of the table.
        for (int k = 0; k < std::min<int>(contours, TEXT_MaxDrawnContours); ++k) {
            // Starting at the contour's second point keeps the gap from the previous contour out
            // of the sum. The index at then moves on by the whole count.
            for (long i = at + 1; i < at + counts[k] && i < available; ++i) walked += (points[i] - points[i - 1]).length();
            at += counts[k];
        }
        // The file measures in text heights and the points are in model units: a stroke of 1.118
        // is walked as 2.236 at height 2 and divided back.
        EXPECT_NEAR(walked / height, length, 1e-4 * length) << "glyph " << code << " walked over part of its strokes";
    }
}

// Gives a text an outline store of its own contours, as the store's own allocations.
void setContours(TextClass& t, const std::vector<std::vector<OwnContour>>& chars)
{
    // The present store goes first, since its pointers are overwritten at the end of this
    // function.
    t.FreeContours();
    auto* store = static_cast<CharContours*>(SafeMalloc(static_cast<long>(sizeof(CharContours) * chars.size()), 1));
    for (size_t c = 0; c < chars.size(); ++c) {
        const size_t n = chars[c].size();
        // One record more than there are contours, so a character without any still asks for a
        // block of nonzero size.
        store[c].contours = static_cast<ContourRecord*>(SafeMalloc(static_cast<long>(sizeof(ContourRecord) * (n + 1)), 1));
        store[c].contourCount = static_cast<int32_t>(n);
        // Blanks the spare record at the end too; the loop after it fills just the first n.
        for (size_t k = 0; k <= n; ++k) store[c].contours[k] = ContourRecord{};
        for (size_t k = 0; k < n; ++k) {
            const OwnContour& o = chars[c][k];
            ContourRecord& r = store[c].contours[k];
            r.points = static_cast<DPt3D*>(SafeMalloc(static_cast<long>(sizeof(DPt3D) * o.points.size()), 1));
            r.flags = static_cast<uint8_t*>(SafeMalloc(static_cast<long>(o.points.size()), 1));
            // Points and flags are copied into blocks of the text's own, so the caller's contours
            // may be temporaries.
            std::copy(o.points.begin(), o.points.end(), r.points);
            std::copy(o.flags.begin(), o.flags.end(), r.flags);
            r.pointCount = static_cast<int32_t>(o.points.size());
        }
    }
    t.Info().contours = store;
    // Here contourCount is the number of characters in the store; the contours of one character
    // are counted in its own entry.
    t.Info().contourCount = static_cast<int16_t>(chars.size());
}

TEST_F(TextSegmentsTest, ACharacterOfFourteenContoursReportsTwelveCounts)
{
    TextClass t(Pt3D(0, 0, 0));
    t.SetKind(TEXT_KindPlane);
    std::vector<OwnContour> many(14, contour({{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{1, 1, 0}, 1}}));
    std::vector<OwnContour> few(3, contour({{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{1, 1, 0}, 1}}));
    setContours(t, {many, few});
    short n = 0;
    long counts[TEXT_MaxDrawnContours];
    EXPECT_EQ(TEXT_ToOutLine(&t, 0, &n, counts) & 0xFF, 0);
    // The number reported is the full 14 although just 12 counts are filled, so a caller must
    // bound its loop by the table and not by this number.
    EXPECT_EQ(n, 14);
    EXPECT_EQ(std::count_if(counts, counts + 12, [](long c) { return c > 0; }), 12);
    // The low byte of the result is 1 for character 1, and its three contours come out right after
    // a character that overran the table.
    EXPECT_EQ(TEXT_ToOutLine(&t, 1, &n, counts) & 0xFF, 1);
    EXPECT_EQ(n, 3);
}

TEST_F(TextSegmentsTest, AnArcWhoseEndsMeetMakesNoCurve)
{
    TextClass t(Pt3D(0, 0, 0));
    t.SetKind(TEXT_KindPlane);
    // One point on the outline and one control point: the arc leaves (0,0) towards (1,1) and
    // closes on (0,0) again, so both its ends are the same point.
    setContours(t, {{contour({{{0, 0, 0}, 1}, {{1, 1, 0}, 0}})}});
    qozList curves;
    TEXT_ToCurveList(&t, &curves, nullptr);
    EXPECT_EQ(curves.Count(), 0);
}

// The distance from p to the quadratic arc a, c, b.
double toArc(const Pt3D& p, const Pt3D& a, const Pt3D& c, const Pt3D& b)
{
    // The quadratic Bezier form (1-t)²a + 2t(1-t)c + t²b, flat at z = 0.
    auto at = [&](double t) {
        const double u = 1 - t;
        return Pt3D(u * u * a.x + 2 * t * u * c.x + t * t * b.x, u * u * a.y + 2 * t * u * c.y + t * t * b.y, 0);
    };
    // First 201 even samples find the right neighbourhood, because the distance may have more than
    // one low point along the arc. The search below then refines within 0.01 to either side, cut
    // off at the arc's ends.
    double best = 1e300, bestT = 0;
    for (int i = 0; i <= 200; ++i)
        if (const double d = (at(i / 200.0) - p).length(); d < best) best = d, bestT = i / 200.0;
    double lo = std::max(0.0, bestT - 0.01), hi = std::min(1.0, bestT + 0.01);
    // Each round drops the outer third that lies farther from p, so the interval shrinks to two
    // thirds; a hundred rounds take 0.02 below what a double can resolve.
    for (int i = 0; i < 100; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if ((at(m1) - p).length() < (at(m2) - p).length()) hi = m2;
        else lo = m1;
    }
    return std::min(best, (at((lo + hi) / 2) - p).length());
}

TEST_F(TextSegmentsTest, BAndOBecomeClosedCurvesOnTheirOutlines)
{
    const double height = 2.0;
    TextClass t(Pt3D(0, 0, 0));
    t.SetTextType(TEXT_GetFontID("DejaVu Sans"));
    t.SetHorizontal(0);
    t.SetKind(TEXT_KindPlane);
    t.SetHeight(height, 1);
    t.SetText("BO");
    t.Regen();
    // The outline segments before conversion.
    struct Seg {
        Pt3D a, c, b;
    };
    std::vector<Seg> segs;
    const TextInfo& info = t.Info();
    ASSERT_NE(info.contours, nullptr);
    for (int ch = 0; ch < info.contourCount; ++ch)
        for (int32_t k = 0; k < info.contours[ch].contourCount; ++k)
            TEXT_WalkContour(&info.contours[ch].contours[k], false, [&](short kind, const Pt3D& a, const Pt3D& c, const Pt3D& b) {
                // A line brings its end as the second point. Storing it as an arc whose control is
                // the midpoint gives the same straight line, so toArc serves both kinds.
                segs.push_back(kind == 1 ? Seg{a, Pt3D((a.x + c.x) / 2, (a.y + c.y) / 2, 0), c} : Seg{a, c, b});
            });
    qozList curves, groups;
    ASSERT_EQ(TEXT_ToCurveList(&t, &curves, &groups), 1);
    ASSERT_GT(curves.Count(), 4);
    EXPECT_EQ(groups.Count(), 2) << "one group a character";
    std::vector<Pt3D> ends;
    for (long i = 0; i < curves.Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(LINK_ListEntity(&curves, i));
        ASSERT_NE(c, nullptr);
        // Points inside the curve are tested as well as its ends, since a curve with the right
        // ends could still bulge away from the outline.
        for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p;
            ASSERT_TRUE(c->CalcOnePoint(1, f, &p, nullptr));
            double best = 1e300;
            for (const Seg& s : segs) best = std::min(best, toArc(p, s.a, s.c, s.b));
            EXPECT_LT(best, 1e-6 * height * 10) << "curve " << i << " at " << f;
            if (f == 0.0 || f == 1.0) ends.push_back(p);
        }
    }
    // Every end meets another end: the loops are closed.
    for (size_t i = 0; i < ends.size(); ++i) {
        int met = 0;
        // Other ends within 2e-6 count as the same point; j != i keeps an end from meeting itself.
        for (size_t j = 0; j < ends.size(); ++j)
            if (j != i && (ends[i] - ends[j]).length() < 1e-6 * height) ++met;
        EXPECT_GE(met, 1) << "end " << i;
    }
    // The entities in both lists are deleted here by the test, the groups before the curves.
    for (long i = 0; i < groups.Count(); ++i) delete LINK_ListEntity(&groups, i);
    for (long i = 0; i < curves.Count(); ++i) delete LINK_ListEntity(&curves, i);
}

}  // namespace
