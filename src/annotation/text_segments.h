// A text's outlines cut into segments (lines and quadratic arcs, with the
// implied on-curve points between two control points), drawn as strokes or
// filled, handed to the conversion tool, turned into curve entities, and
// picked by their points.
#pragma once

#include "base/math/pt3d.h"
#include "platform/fonts.h"

class EntData;
class TextClass;
class qozList;
struct SelectStruct;
struct SelectInfoStruct;

// Contours past this many of a character are not drawn.
inline constexpr int TEXT_MaxDrawnContours = 12;

// 0 when the walk is over or the contour unusable, 1 a line (p0, p1; p2 =
// p1), 2 a quadratic arc (p0 start, p1 control, p2 end). *index advances.
short GetSegment(const ContourRecord* c, long* index, Pt3D* p0, Pt3D* p1, Pt3D* p2);
void GetPrevPoint(const ContourRecord* c, long index, Pt3D* point);

// Walks one contour: `segment` gets each segment (kind 1 or 2). With
// `strokes` set the walk stops at the contour's last point (no closing
// segment); else it closes the contour back to its first point. A stroke
// may pass through its first point on the way (the stick font's 9 and e
// do): only the segment that closes the contour, after its last point, ends
// the walk there. Answers the number of segments.
template <class F>
long TEXT_WalkContour(const ContourRecord* c, bool strokes, F&& segment)
{
    long index = 0, count = 0;
    Pt3D p0, p1, p2, first;
    bool haveFirst = false;
    while (true) {
        if (strokes && c != nullptr && index >= c->pointCount - 1) break;
        const short kind = GetSegment(c, &index, &p0, &p1, &p2);
        if (kind == 0) break;
        if (!haveFirst) first = p0, haveFirst = true;
        // A contour whose last point repeats its first is closed already.
        if (kind == 1 && count > 0 && index >= c->pointCount && std::abs(p1.x - p0.x) < 1e-6 &&
            std::abs(p1.y - p0.y) < 1e-6 && std::abs(p1.z - p0.z) < 1e-6)
            break;
        segment(kind, p0, p1, p2);
        ++count;
        const Pt3D end = kind == 1 ? p1 : p2;
        const bool atFirst =
            std::abs(end.x - first.x) < 1e-6 && std::abs(end.y - first.y) < 1e-6 && std::abs(end.z - first.z) < 1e-6;
        if (atFirst && index >= c->pointCount) break;
        if (count > 4L * c->pointCount + 4) break;  // a walk always ends
    }
    return count;
}

// Draws the contours of `count` characters: mode 1 filled, 3 strokes
// (open), 2 closed outlines, 0 nothing (the points gathered only). With
// `open` the contours are walked as strokes whatever the mode (the stick
// font's glyphs are strokes, never closed outlines).
void text_DrawBezierPts(const CharContours* store, long count, short mode, short colour, bool open = false);
// The points gathered by the last call in mode 0, contour after contour (a
// drawing mode leaves none), and the point counts of the last call's first
// 12 contours.
const Pt3D* TEXT_OutlinePoints(long* count);
// One character's outline for the conversion tool; the low byte of the
// answer is 1 when the character has fewer than 12 contours.
long TEXT_ToOutLine(TextClass* text, long index, short* contourCount, long* counts);
// Line and spline entities for the text's outlines, into `curves`, with one
// group a character into `groups` when given. The curves are new and the
// caller's.
short TEXT_ToCurveList(TextClass* text, qozList* curves, qozList* groups);
short SelectBezierText(TextClass* text, const SelectStruct& settings, double* box, SelectInfoStruct* record);
