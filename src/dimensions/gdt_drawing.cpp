// The lines of a GD&T frame, from the display points and the cell geometry
// that the last layout stored: the leader with its arrowhead, the shoulder,
// the all-around circle, the outline of one or two rows, the line between
// the rows and the compartment dividers. Drawing and explosion walk the same
// list of lines, so an exploded frame shows what the frame drew.
#include <new>
#include <vector>

#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_layout.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/core/pen.h"

namespace {

// The open circle of an all-around frame.
constexpr short kOpenCircleArrow = 8;

struct FrameLines {
    bool leader = false;
    bool allAround = false;
    Pt3D arrow, elbow, anchor;
    double circleSize = 0;
    // Outline first (5 or 8 points), then the line between the rows, the
    // symbol divider and the datum dividers.
    std::vector<std::vector<Pt3D>> lines;
};

double compartmentWidth(const GDTDimData& g, short c)
{
    switch (c) {
    case 0: return g.symbolWidth;
    case 1: return g.toleranceWidth + g.modifierWidth + g.projZoneWidth;
    default: return g.datumWidth[c - 2];
    }
}

bool frameLines(const DimenClass& dim, FrameLines* out)
{
    const GDTDimData* g = dim.Settings().gdtData;
    if (g == nullptr || dim.NumDisplayPts() < 3) return false;
    FrameLines& f = *out;
    const DPt3D* d = dim.DisplayPts();
    f.arrow = Pt3D(d[0]);
    f.elbow = Pt3D(d[1]);
    f.anchor = Pt3D(d[2]);
    f.leader = g->showLeader != 0;
    f.allAround = f.leader && g->allAround != 0;
    f.circleSize = 0.5 * g->rowHeight;

    double W[2] = {0, 0};
    for (short r = 0; r < 2; ++r)
        for (short c = 0; c <= 4; ++c)
            if (GDT_CompartmentIsUsed(dim, c, r)) W[r] += compartmentWidth(*g, c);
    const short n = g->RowCount();
    if (n == 0) return true;
    const bool composite = g->frmStyle == 3;
    const Pt3D X = DIMEN_Unit(dim.Settings().xAxis), Y = DIMEN_Unit(dim.Settings().yAxis);
    const auto at = [&](double x, double y) { return g->cellOrigin + X * x + Y * y; };
    const double H = g->rowHeight;
    const double s0 = GDT_CompartmentIsUsed(dim, 0, 0) ? g->symbolWidth : 0;
    if (n == 1) {
        f.lines.push_back({at(0, -H), at(0, 0), at(W[0], 0), at(W[0], -H), at(0, -H)});
        f.lines.push_back({at(s0, 0), at(s0, -H)});
    } else {
        f.lines.push_back({at(0, -H), at(0, 0), at(W[0], 0), at(W[0], -H), at(W[1], -H), at(W[1], -2 * H),
                           at(0, -2 * H), at(0, -H)});
        const double c = composite && GDT_CompartmentIsUsed(dim, 0, 0) ? g->symbolWidth : 0;
        // The part beyond the shorter row is on the outline already.
        f.lines.push_back({at(c, -H), at(W[1] > W[0] ? W[0] : W[1], -H)});
        f.lines.push_back({at(s0, 0), at(s0, -2 * H)});
    }
    const double x0 = s0 + (GDT_CompartmentIsUsed(dim, 1, 0) ? compartmentWidth(*g, 1) : 0);
    for (short r = 0; r < n; ++r) {
        const double top = -r * H;
        double x = x0;
        for (short c = 2; c <= 4 && GDT_CompartmentIsUsed(dim, c, r); ++c) {
            f.lines.push_back({at(x, top), at(x, top - H)});
            x += g->datumWidth[c - 2];
        }
    }
    return true;
}

}  // namespace

bool GDT_CompartmentIsUsed(const DimenClass& dim, short compartment, short row)
{
    const GDTDimData* g = dim.Settings().gdtData;
    if (g == nullptr || row < 0 || row >= g->RowCount() || compartment < 0 || compartment > 4) return false;
    if (compartment == 0) return dim.GetTextPtr(GDTSLOT_Symbol) != nullptr;
    const short b = static_cast<short>(GDTSLOT_RowStep * row);
    const short first = compartment == 1 ? static_cast<short>(GDTSLOT_TolShape) : static_cast<short>(GDTSLOT_Datum + 4 * (compartment - 2));
    const short last = compartment == 1 ? static_cast<short>(GDTSLOT_ProjHeight) : static_cast<short>(first + 3);
    for (short s = first; s <= last; ++s)
        if (dim.GetTextPtr(static_cast<short>(s + b)) != nullptr) return true;
    return false;
}

void GDT_Draw(DimenClass& dim, short mode)
{
    FrameLines f;
    if (!frameLines(dim, &f)) return;
    if (f.leader) {
        DIMEN_DrawSegment(dim, f.elbow, f.arrow);
        DIMEN_DrawArrow(dim, f.arrow, f.elbow, mode);
        DIMEN_DrawSegment(dim, f.elbow, f.anchor);
        if (f.allAround && DIMEN_DrawCalls().arrow != nullptr)
            DIMEN_DrawCalls().arrow(f.elbow, f.arrow, dim.Settings().normal, f.circleSize, 0, kOpenCircleArrow,
                                    static_cast<short>(mode < 0 ? -mode : mode));
    }
    for (const std::vector<Pt3D>& line : f.lines) DIMEN_DrawPolyline(dim, line.data(), static_cast<long>(line.size()));
}

void GDT_Explode(DimenClass& dim, qozList& out)
{
    FrameLines f;
    if (!frameLines(dim, &f)) return;
    if (f.leader) {
        DIMEN_AddArrowSegment(dim, f.elbow, f.arrow, false, out);
        DIMEN_AddSegment(dim, f.elbow, f.anchor, out);
        if (f.allAround) {
            // The drawn circle's size is its diameter.
            auto* circle = new (std::nothrow) CircleClass(f.elbow, f.circleSize / 2, dim.Settings().normal);
            if (circle != nullptr) {
                ENTU_CopyLayerFonts(&dim, circle);
                out.Add(circle);
            }
        }
    }
    for (const std::vector<Pt3D>& line : f.lines) DIMEN_AddLine(dim, line.data(), static_cast<long>(line.size()), out);
}
