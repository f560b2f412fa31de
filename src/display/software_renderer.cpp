// The software z-buffer renderer: one row of depths, the triangles taken to
// window coordinates once per render and bucketed by their first row, so
// that each row scans only the triangles that span it.
#include "display/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/facet.h"
#include "display/entity_facets.h"
#include "display/shaded_display.h"
#include "display/surface_analysis.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog.h"

namespace {

constexpr float kFarDepth = -1.0e7f;
// The instruction shown while rendering.
constexpr unsigned kRenderingPrompt = 3551;
constexpr short kPromptInstruction = 1;
constexpr short kPromptInfo = 4;
// Rows between two abort polls.
constexpr int kAbortPollRows = 4;

std::vector<float> gDepthRow;
short gRowLeft = 0;
bool gStopped = false;

// One triangle in window coordinates with what its pixels need.
struct ScanTri {
    short y[3];
    double x[3];
    double z[3];
    Pt3D model[3];
    Pt3D normal[3];
    RGBFloat colour;
    short top, bottom;
};

bool newOption() { return VIEW_Hooks().newOption != nullptr && VIEW_Hooks().newOption(); }

void resizeDepthRow(const ViewData& v)
{
    const long width = std::max<long>(static_cast<long>(v.sMaxX) - v.sMinX + 1, 1);
    gDepthRow.assign(static_cast<size_t>(width), kFarDepth);
    gRowLeft = v.sMinX;
}

void resetDepthRow() { std::fill(gDepthRow.begin(), gDepthRow.end(), kFarDepth); }

bool prepare(const Pt3D* corners, const Pt3D* normals, const RGBFloat& colour, ScanTri& t)
{
    const ViewClass& view = *curview;
    Pt3D v[3] = {corners[0], corners[1], corners[2]};
    view.ModToView(3, v);
    for (int k = 0; k < 3; ++k) {
        double wy = 0;
        view.ViewToWin(v[k].x, v[k].y, v[k].z, &t.x[k], &wy);
        short sx = 0;
        view.ViewToWin(v[k].x, v[k].y, v[k].z, &sx, &t.y[k]);
        t.z[k] = v[k].z;
        t.model[k] = corners[k];
        t.normal[k] = normals[k];
    }
    t.colour = colour;
    t.top = std::min({t.y[0], t.y[1], t.y[2]});
    t.bottom = std::max({t.y[0], t.y[1], t.y[2]});
    const ViewData& d = view.data;
    if (t.x[0] < d.sMinX && t.x[1] < d.sMinX && t.x[2] < d.sMinX) return false;
    if (t.x[0] > d.sMaxX && t.x[1] > d.sMaxX && t.x[2] > d.sMaxX) return false;
    return t.bottom >= d.sMinY && t.top <= d.sMaxY;
}

Pt3D lerp(const Pt3D& a, const Pt3D& b, double t)
{
    return Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

// The two values of a corner-wise vector quantity where the row meets the
// triangle, component by component.
void extents3(const ScanTri& t, short row, const Pt3D* v, Pt3D& first, Pt3D& second)
{
    GetLRExtents(t.y[0], t.y[1], t.y[2], row, v[0].x, v[1].x, v[2].x, &first.x, &second.x);
    GetLRExtents(t.y[0], t.y[1], t.y[2], row, v[0].y, v[1].y, v[2].y, &first.y, &second.y);
    GetLRExtents(t.y[0], t.y[1], t.y[2], row, v[0].z, v[1].z, v[2].z, &first.z, &second.z);
}

RGBFloat pixelColour(const ScanTri& t, const Pt3D& p, Pt3D n, const Pt3D& eye, short mode)
{
    if (mode == 33 || mode == 34) {
        n.normalize();
        const RGB8* stripe = ZebraPlotData.CalcZebraRGB(p, n, mode == 33 ? 1 : 0);
        RGBFloat base;
        if (stripe != nullptr) base.Set(*stripe);
        return DSP_ShadeColour(p, n, eye, base);
    }
    return DSP_ShadeColour(p, n, eye, t.colour);
}

void scanRow(const ScanTri& t, short row, short mode)
{
    const ViewData& d = curview->data;
    if (row < d.sMinY || row > d.sMaxY) return;
    if (t.y[0] < row && t.y[1] < row && t.y[2] < row) return;
    if (t.y[0] > row && t.y[1] > row && t.y[2] > row) return;
    const Pt3D eye(-d.viewNorm.x, -d.viewNorm.y, -d.viewNorm.z);

    double x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    GetLRExtents(t.y[0], t.y[1], t.y[2], row, t.x[0], t.x[1], t.x[2], &x0, &x1);
    GetLRExtents(t.y[0], t.y[1], t.y[2], row, t.z[0], t.z[1], t.z[2], &z0, &z1);
    Pt3D n0, n1, p0, p1;
    extents3(t, row, t.normal, n0, n1);
    extents3(t, row, t.model, p0, p1);
    short xl = static_cast<short>(std::trunc(std::clamp(x0, -32000.0, 32000.0)));
    short xr = static_cast<short>(std::trunc(std::clamp(x1, -32000.0, 32000.0)));
    if (xr < xl) {
        std::swap(xl, xr);
        std::swap(z0, z1);
        std::swap(n0, n1);
        std::swap(p0, p1);
    }
    const short from = std::max(xl, d.sMinX);
    const short to = std::min(xr, d.sMaxX);
    const long columns = static_cast<long>(gDepthRow.size());
    for (long x = from; x <= to; ++x) {
        if (newOption()) {
            gStopped = true;
            return;
        }
        const long column = x - gRowLeft;
        if (column < 0 || column >= columns) continue;
        const double s = xl == xr ? 1.0 : static_cast<double>(x - xl) / (xr - xl);
        const float z = static_cast<float>(z0 + s * (z1 - z0));
        if (z < gDepthRow[static_cast<size_t>(column)]) continue;
        gDepthRow[static_cast<size_t>(column)] = z;
        Pt3D n, p;
        CalcNormal(xl, xr, static_cast<short>(x), n0, n1, n);
        CalcNormal(xl, xr, static_cast<short>(x), p0, p1, p);
        RGB8 c;
        RGB8_Set(c, pixelColour(t, p, n, eye, mode));
        G2D_setpixel(static_cast<short>(x), row, c.red, c.green, c.blue);
    }
}

bool scanned(EntData* e, const FacetDrawHooks& h)
{
    if (h.kind == nullptr || h.faceList == nullptr) return false;
    const short kind = h.kind(e);
    return kind == kFacetSolid || kind == kFacetSurface;
}

// Every facet triangle of the scanned entities, in window coordinates.
void collect(std::vector<ScanTri>& out)
{
    const FacetDrawHooks& h = RND_FacetHooks();
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags() || !scanned(e, h)) continue;
        FaceListClass* faces = h.faceList(e);
        if (faces == nullptr) continue;
        RGBFloat base;
        base.Set(e->Color());
        for (long i = 0; i < faces->NumFaces(); ++i) {
            const PerFaceInfo* face = faces->FaceAt(i);
            if (face == nullptr || face->Vertices() == nullptr || face->Facets() == nullptr) continue;
            const DPt3D* v = face->Vertices();
            const DPt3D* nn = face->Normals();
            for (long k = 0; k < face->NumFacets(); ++k) {
                const FacetStruct& f = face->Facets()[k];
                const int corners = f.vIndex[3] == -1 ? 3 : 4;
                Pt3D p[4], n[4];
                bool ok = true;
                for (int c = 0; c < corners && ok; ++c) {
                    const int32_t vi = f.vIndex[c], ni = f.nIndex[c];
                    ok = vi >= 0 && vi < face->NumVertex();
                    if (!ok) break;
                    p[c] = Pt3D(v[vi].x, v[vi].y, v[vi].z);
                    n[c] = nn != nullptr && ni >= 0 && ni < face->NumNormal() ? Pt3D(nn[ni].x, nn[ni].y, nn[ni].z)
                                                                              : Pt3D(0, 0, 1);
                }
                if (!ok) continue;
                ScanTri t;
                if (prepare(p, n, base, t)) out.push_back(t);
                if (corners == 4) {
                    const Pt3D q[3] = {p[2], p[3], p[0]};
                    const Pt3D m[3] = {n[2], n[3], n[0]};
                    if (prepare(q, m, base, t)) out.push_back(t);
                }
            }
        }
    }
}

} // namespace

void RND_ScanModel(short mode)
{
    if (thelist == nullptr || thelist->Count() == 0 || curview == nullptr) return;
    const ViewData& d = curview->data;
    resizeDepthRow(d);
    DSP_SetDisplayLights(0);

    // The render belongs to the repaint under way: whatever the prompt
    // line's messages redraw keeps the mode of that repaint.
    const short repaintMode = RND_RepaintMode();
    const std::string saved = ENT_Hooks().promptInstruction != nullptr ? ENT_Hooks().promptInstruction() : "";
    DLGC_PromptMessage(kPromptInfo, 0, ISTR_Text(kRenderingPrompt).c_str());
    if (mode == 33 || mode == 34) ZebraPlotData.StartZebraRGB(curview);

    // The rows run over the triangles' own rows: the model's box seen from
    // an oblique view is wider than its two corners' rows.
    std::vector<ScanTri> tris;
    collect(tris);
    std::sort(tris.begin(), tris.end(), [](const ScanTri& a, const ScanTri& b) { return a.top < b.top; });
    short first = d.sMaxY, last = d.sMinY;
    for (const ScanTri& t : tris) {
        first = std::min(first, t.top);
        last = std::max(last, t.bottom);
    }
    first = std::max(first, d.sMinY);
    last = std::min(last, d.sMaxY);

    gStopped = false;
    std::vector<const ScanTri*> active;
    size_t next = 0;
    for (long row = first; row <= last && !gStopped && !newOption(); ++row) {
        if ((row - first) % kAbortPollRows == 0 && SYS_AbortKeyHit() != 0) break;
        resetDepthRow();
        while (next < tris.size() && tris[next].top <= row) active.push_back(&tris[next++]);
        size_t kept = 0;
        for (const ScanTri* t : active) {
            if (t->bottom < row) continue;
            active[kept++] = t;
            scanRow(*t, static_cast<short>(row), mode);
            if (gStopped) break;
        }
        active.resize(std::min(kept, active.size()));
    }
    DLGC_PromptMessage(kPromptInstruction, 0, saved.c_str());
    RND_SetRepaintMode(repaintMode);
}

void RND_ScanTriangle(Pt3D* corners, Pt3D* normals, RGBFloat& colour, short row, short mode)
{
    if (curview == nullptr || corners == nullptr || normals == nullptr) return;
    const ViewData& d = curview->data;
    if (gDepthRow.size() != static_cast<size_t>(std::max<long>(static_cast<long>(d.sMaxX) - d.sMinX + 1, 1)) ||
        gRowLeft != d.sMinX)
        resizeDepthRow(d);
    ScanTri t;
    if (!prepare(corners, normals, colour, t)) return;
    gStopped = false;
    scanRow(t, row, mode);
}

void GetLRExtents(short y0, short y1, short y2, short row, double value0, double value1, double value2,
                  double* first, double* second)
{
    auto meets = [row](short a, short b) { return (row >= a && row <= b) || (row >= b && row <= a); };
    auto along = [row](short ya, short yb, double va, double vb) {
        if (std::abs(static_cast<double>(yb) - ya) < 1e-4) return va;
        return va + (vb - va) * (static_cast<double>(row) - ya) / (static_cast<double>(yb) - ya);
    };
    const bool m01 = meets(y0, y1), m12 = meets(y1, y2), m20 = meets(y2, y0);
    const double e01 = along(y0, y1, value0, value1);
    const double e12 = along(y1, y2, value1, value2);
    const double e20 = along(y2, y0, value2, value0);
    if (m01 && m12 && m20) {
        if (row == y0) {
            *first = e01;
            *second = e12;
        } else if (row == y1) {
            *first = e12;
            *second = e20;
        } else {
            *first = e20;
            *second = e01;
        }
        return;
    }
    if (m01) {
        *first = e01;
        *second = m12 ? e12 : (m20 ? e20 : e01);
    } else if (m12) {
        *first = e12;
        *second = m20 ? e20 : e12;
    } else {
        *first = value0;
        *second = value1;
    }
}

void CalcNormal(short left, short right, short x, Pt3D a, Pt3D b, Pt3D& out)
{
    const double t = left == right ? 1.0 : static_cast<double>(x - left) / (right - left);
    out = lerp(a, b, t);
}

const float* RND_DepthRow(long* columns)
{
    if (columns != nullptr) *columns = static_cast<long>(gDepthRow.size());
    return gDepthRow.empty() ? nullptr : gDepthRow.data();
}
