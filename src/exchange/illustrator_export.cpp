// The Illustrator export: the whole file is built in memory and written in
// one piece, so a write error is seen and the numbers go out in the C
// locale whatever the user's is.
#include "exchange/illustrator_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/edition.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/wall_clock.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "dimensions/dimension.h"
#include "display/arrowheads.h"
#include "display/display_lights.h"
#include "display/entity_facets.h"
#include "display/render_options.h"
#include "display/sorted_facets.h"
#include "display/texture_shading.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "entities/core/links.h"
#include "entities/solids/solid_utilities.h"
#include "kernel/kernel.h"
#include "entities/core/line_patterns.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/curves/spline.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "exchange/entity_creation.h"
#include "platform/clipboard.h"
#include "platform/windows.h"

namespace {

constexpr unsigned kCannotWriteText = 3994;
constexpr unsigned kProgressText = 3993;
constexpr short kIllustratorType = 32;

// The header from the procedure-set list to the end of the setup; the
// comment lines before it carry the creator, date, box and layer count.
constexpr std::array<std::string_view, 10> kHeadComments = {
    "%%DocumentProcessColors: Black",
    "%%DocumentNeededResources: procset Adobe_packedarray 2.0 0",
    "%%+ procset Adobe_cmykcolor 1.1 0",
    "%%+ procset Adobe_cshow 1.1 0",
    "%%+ procset Adobe_customcolor 1.0 0",
    "%%+ procset Adobe_typography_AI3 1.0 0",
    "%%+ procset Adobe_IllustratorA_AI3 1.0 0",
    "%AI3_ColorUsage: Color",
    "%AI3_TemplateBox: 288 384 288 384",
    "%AI3_TileBox: 0 0 576 768",
};
constexpr std::array<std::string_view, 3> kHeadTemplate = {
    "%AI3_DocumentPreview: None",
    "%%Template:",
    "%%PageOrigin:0 0",
};
constexpr std::array<std::string_view, 33> kProlog = {
    "%%EndComments",
    "%%BeginProlog",
    "%%IncludeResource: procset Adobe_packedarray 2.0 0",
    "Adobe_packedarray /initialize get exec",
    "%%IncludeResource: procset Adobe_cmykcolor 1.1 0",
    "%%IncludeResource: procset Adobe_cshow 1.1 0",
    "%%IncludeResource: procset Adobe_customcolor 1.0 0",
    "%%IncludeResource: procset Adobe_typography_AI3 1.0 0",
    "%%IncludeResource: procset Adobe_IllustratorA_AI3 1.0 0",
    "%%EndProlog",
    "%%BeginSetup",
    "Adobe_cmykcolor /initialize get exec",
    "Adobe_cshow /initialize get exec",
    "Adobe_customcolor /initialize get exec",
    "Adobe_typography_AI3 /initialize get exec",
    "Adobe_IllustratorA_AI3 /initialize get exec",
    "%AI55J_Tsume: None",
    "%AI3_BeginEncoding: _CourierNewPSMT CourierNewPSMT",
    "[/_CourierNewPSMT/CourierNewPSMT 0 0 0 TZ",
    "%AI3_EndEncoding TrueType",
    "%AI55J_Tsume: None",
    "%AI3_BeginEncoding: _ComicSansMS ComicSansMS",
    "[/_ComicSansMS/ComicSansMS 0 0 0 TZ",
    "%AI3_EndEncoding TrueType",
    "%AI55J_Tsume: None",
    "%AI3_BeginEncoding: _ArialMT ArialMT",
    "[/_ArialMT/ArialMT 0 0 0 TZ",
    "%AI3_EndEncoding TrueType",
    "%AI55J_Tsume: None",
    "%AI3_BeginEncoding: _TimesNewRomanPSMT TimesNewRomanPSMT",
    "[/_TimesNewRomanPSMT/TimesNewRomanPSMT 0 0 0 TZ",
    "%AI3_EndEncoding TrueType",
    "%%EndSetup",
};
// Kept as Illustrator itself ends its files: the terminate calls name the
// version-5 procedure sets, which readers ignore when they are absent.
constexpr std::array<std::string_view, 7> kTrailer = {
    "gsave annotatepage grestore showpage",
    "%%Trailer",
    "Adobe_IllustratorA_AI5 /terminate get exec",
    "Adobe_screens_AI5 /terminate get exec",
    "Adobe_level2_AI5 /terminate get exec",
    "Adobe_cshow /terminate get exec",
    "%%EOF",
};

// Family names of the program's fonts and the PostScript names written for
// them; a family not listed is written as it is.
struct FontName {
    const char* family;
    const char* postScript;
};
constexpr FontName kFontNames[] = {
    {"Plotter", "Helvetica"},
    {"MS Sans Serif", "Helvetica"},
    {"UNDEFINED", "Helvetica"},
    {"Courier New", "CourierNewPSMT"},
    {"Comic Sans MS", "ComicSansMS"},
    {"Arial", "ArialMT"},
    {"Times New Roman", "TimesNewRomanPSMT"},
    {"Arial Black", "Arial-Black"},
    {"Times", "Times-Roman"},
    {"Liberation Sans", "Helvetica"},
    {"Liberation Serif", "Times-Roman"},
    {"Liberation Mono", "Courier"},
    {"DejaVu Sans", "Helvetica"},
    {"Geneva", "Helvetica"},
};

const char* postScriptFont(const char* family)
{
    for (const FontName& f : kFontNames)
        if (std::strcmp(f.family, family) == 0) return f.postScript;
    return family;
}

bool isCurveKind(const EntData* e) { return e->ClassType() == 1; }

// Deletes the entities a list holds (temporaries of one entity's writing).
void deleteAll(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

class Writer {
public:
    std::string out;

    void line(std::string_view s)
    {
        out.append(s);
        out.push_back('\r');
    }
    void number(double v)
    {
        char buf[64];
        // Single precision, six decimals, as the format has always had them;
        // what rounds to zero is written without a sign.
        double f = double(float(v));
        if (std::fabs(f) < 5e-7) f = 0;
        const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 6);
        out.append(buf, r.ptr);
    }
    void blankNumber(double v)
    {
        out.push_back(' ');
        number(v);
    }
    void integer(long v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
    // A PostScript string body: parentheses and backslashes escaped.
    void escaped(const char* s, size_t limit)
    {
        for (size_t i = 0; s[i] != 0 && i < limit; ++i) {
            if (s[i] == '(' || s[i] == ')' || s[i] == '\\') out.push_back('\\');
            out.push_back(s[i]);
        }
    }

    void colour(short fill, RGB8 c)
    {
        blankNumber((255 - c.red) / 255.0);
        blankNumber((255 - c.green) / 255.0);
        blankNumber((255 - c.blue) / 255.0);
        out.append(fill ? " 0 k" : " 0 K");
        out.push_back('\r');
    }
    void width(float w)
    {
        blankNumber(AI_PenWidthPoints(w));
        out.append(" w \r");
    }
    // A text's colour and width alone: its pen's pattern dashes no path.
    void strokeAndWidth(EntData* e, bool dashed = true)
    {
        colour(0, e->Color());
        width(e->m_flags.pen.GetWidth());
        if (dashed) dash(e->m_flags.pen);
    }
    // The pen's line pattern as the dash array of the paths that follow
    // (written when it changes): its dashes and gaps in points, as the PDF
    // export draws them; a solid pen the empty array.
    void dash(const kxLineFont& pen)
    {
        std::vector<double> lengths = AI_DashLengths(pen);
        if (lengths == dashInForce) return;
        out.append(" [");
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (i > 0) out.push_back(' ');
            char buf[48];
            std::snprintf(buf, sizeof buf, "%f", lengths[i]);
            out.append(buf);
        }
        out.append("] 0 d\r");
        dashInForce = std::move(lengths);
    }
    void point(const Pt3D& model, char op)
    {
        double x, y;
        page(model, &x, &y);
        blankNumber(x);
        blankNumber(y);
        out.push_back(' ');
        out.push_back(op);
        out.push_back('\r');
    }
    void moveto(const Pt3D& p) { point(p, 'm'); }
    void lineto(const Pt3D& p) { point(p, 'L'); }
    void curveto(const Pt3D& a, const Pt3D& b, const Pt3D& c)
    {
        for (const Pt3D* p : {&a, &b, &c}) {
            double x, y;
            page(*p, &x, &y);
            blankNumber(x);
            blankNumber(y);
        }
        out.append(" c\r");
    }

    // Model point to page point: view coordinates (inches, whatever the
    // window's zoom), then points: the page is the drawing at its size.
    void page(const Pt3D& model, double* x, double* y) const
    {
        Pt3D v = model;
        view->ModToView(1, &v);
        *x = v.x * kPointsPerUnit + xOffset;
        *y = v.y * kPointsPerUnit + yOffset;
    }

    static constexpr double kPointsPerUnit = 72.0;
    ViewClass* view = nullptr;
    std::vector<double> dashInForce;
    double xOffset = 0, yOffset = 0;
    short renderMode = 1;
};

bool fileThis(EntData* e, short mode)
{
    if (e == nullptr) return false;
    if (mode == 3 && e->m_flags.selected == 0) return false;
    if (!e->CheckFlags() || e->m_flags.owningViewId != 0) return false;
    if (isCurveKind(e)) return true;
    switch (e->m_flags.type) {
    case ENT_LINE: case ENT_GROUP: case ENT_DIMENSION: case ENT_POLYGON: case ENT_FREEFORM_SURFACE: case ENT_MESH:
    case ENT_SOLID: case ENT_TEXT: case ENT_HATCH: case ENT_DRAWING_VIEW: return true;
    default: return false;
    }
}

long draw(Writer& w, EntData* e);

// Each curve of a list; with a colour, drawn in it and given its own back.
long curveList(Writer& w, qozList* list, const RGB8* colour)
{
    if (list == nullptr) return 1;
    long n = 0;
    for (long i = 0; i < list->Count(); ++i) {
        auto* c = static_cast<EntData*>(list->Data(i));
        if (c == nullptr) continue;
        if (colour != nullptr) {
            const RGB8 own = c->Color();
            c->Color(*colour);
            n += draw(w, c);
            c->Color(own);
        } else {
            n += draw(w, c);
        }
    }
    return n;
}

long curveList(Writer& w, SolidCurveList& list, const RGB8* colour) { return curveList(w, &list.List(), colour); }

// A triangle filled and stroked in its lit colour.
void fillTriangle(Writer& w, const Pt3D corner[3], const RGBFloat& shade)
{
    RGB8 lit;
    RGB8_Set(lit, shade);
    w.colour(0, lit);
    w.colour(1, lit);
    w.moveto(corner[0]);
    w.lineto(corner[1]);
    w.lineto(corner[2]);
    w.lineto(corner[0]);
    w.line("b");
}

// Shaded triangles from the depth-sorted list, back to front, lit as the
// shaded display lights them.
long facetsList(Writer& w, EntData* e)
{
    // An entity not shaded yet is faceted first, as the shaded display does.
    const FacetDrawHooks& hooks = RND_FacetHooks();
    if (hooks.faceList != nullptr && hooks.updateFacets != nullptr && (hooks.faceList(e) == nullptr || hooks.faceList(e)->NumFaces() == 0))
        hooks.updateFacets(e);
    TriFacet* facets = nullptr;
    long count = 0;
    if (RENDER_SortFacets(e, 256, &facets, &count) == 0 || facets == nullptr) return 0;
    DSP_SetDisplayLights(0);
    const ViewData& v = w.view->data;
    const Pt3D eye(-v.viewNorm.x, -v.viewNorm.y, -v.viewNorm.z);
    for (long i = 0; i < count; ++i) {
        const TriFacet& t = facets[i];
        Pt3D corner[3];
        for (int k = 0; k < 3; ++k)
            w.view->ViewToMod(t.vertices[k][0], t.vertices[k][1], t.depth, &corner[k].x, &corner[k].y, &corner[k].z);
        fillTriangle(w, corner, TEXTURE_FacetShade(t, corner[0], eye));
    }
    RND_FreeSortedFacets();
    return count;
}

// The visible curves of the entity alone, by the hidden-line computation.
long hiddenLines(Writer& w, EntData* e, short mode, bool edgeColour)
{
    qozList entities, curves;
    entities.Add(e);
    const unsigned char selected = e->m_flags.selected;
    e->m_flags.selected = 0;
    GEI_FHLHidden(w.view, mode, 0, w.view->Perspective() ? 1 : 0, &entities, &curves, nullptr);
    e->m_flags.selected = selected;
    long n = 0;
    if (edgeColour) {
        RGB8 colour = e->Color();
        if (prefs != nullptr && prefs->displayGroup != nullptr)
            prefs->displayGroup->GetEdgeColor(e->m_flags.type, w.renderMode, PREFS_Foreground(), PREFS_Background(),
                                              colour);
        for (long i = 0; i < curves.Count(); ++i)
            if (auto* c = static_cast<EntData*>(curves.Data(i))) c->Color(colour);
    }
    n = curveList(w, &curves, nullptr);
    deleteAll(curves);
    return n;
}

long solid(Writer& w, SolidClass* s)
{
    const short mode = w.renderMode;
    if (mode == kRenderHidden || mode == kRenderHiddenDimmed) return hiddenLines(w, s, mode, true);
    if (mode == kRenderGouraudEdges || mode == kRenderPhongEdges) {
        const long n = facetsList(w, s);
        return n + hiddenLines(w, s, kRenderHidden, true);
    }
    if (mode == kRenderGouraud || mode == kRenderPhong) return facetsList(w, s);
    // A solid not drawn yet has its display curves made first.
    if (s->data.edgeCurves.Empty() && s->data.isoCurves.Empty()) s->CalcDisplayPts(1000, 0.0);
    const RGB8 colour = s->Color();
    return curveList(w, s->data.edgeCurves, &colour) + curveList(w, s->data.isoCurves, &colour) +
           curveList(w, s->data.silhouettes, &colour);
}

long surface(Writer& w, ASurfClass* s)
{
    const short mode = w.renderMode;
    if (mode == kRenderHidden || mode == kRenderHiddenDimmed) return hiddenLines(w, s, mode, false);
    if (mode >= kRenderGouraud && mode <= kRenderPhongEdges) return facetsList(w, s);
    const RGB8 colour = s->Color();
    return curveList(w, s->EdgeCurves(), &colour) + curveList(w, s->IsoCurves(), &colour) +
           curveList(w, s->SilhouetteCurves(), &colour);
}

long group(Writer& w, EntData* g)
{
    qozList members;
    GROUP_Expand(g, &members, 1, nullptr);
    w.line("*u");
    long n = 0;
    for (long i = 0; i < members.Count(); ++i) n += draw(w, static_cast<EntData*>(members.Data(i)));
    w.line("*U");
    return n > 0 ? n : 1;
}

// The arrowheads of one exploded dimension item: each end its pen shows is
// outlined on its own, the start from the first two points and the end
// from the last two, so that a line with two arrows gets both.
void arrowhead(Writer& w, EntData* item, bool atStart)
{
    const long n = item->GetNumDefPts();
    if (n < 2) return;
    kxLineFont pen = item->m_flags.pen;
    if (atStart) pen.ShowArrowEnd(0);
    else pen.ShowArrowStart(0);
    Pt3D pts[DSP_ArrowPtsCapacity];
    long count = 2;
    pts[0] = atStart ? item->GetPts(0) : item->GetPts(n - 2);
    pts[1] = atStart ? item->GetPts(1) : item->GetPts(n - 1);
    short filled = 1;
    DSP_GetArrowPts(count, pts, &pen, filled);
    if (count < 2) return;
    if (filled != 0) {
        auto poly = std::make_unique<PolyClass>();
        poly->Kind(5);
        ENTU_CopyLayerFonts(item, poly.get());
        poly->Info().frame = 1;
        poly->Info().fillPattern = 1;
        poly->AssignPts(pts, count);
        draw(w, poly.get());
    } else {
        LineClass* open = nullptr;
        if (kx_PolyLine(pts, count, &open) == 0 && open != nullptr) {
            ENTU_CopyLayerFonts(item, open);
            draw(w, open);
            delete open;
        }
    }
}

void arrowheads(Writer& w, EntData* item)
{
    if (item->m_flags.pen.QryShowArrowStart()) arrowhead(w, item, true);
    if (item->m_flags.pen.QryShowArrowEnd()) arrowhead(w, item, false);
}

long dimension(Writer& w, DimenClass* d)
{
    qozList items;
    d->Explode(items);
    long n = 0;
    for (long i = 0; i < items.Count(); ++i) {
        auto* item = static_cast<EntData*>(items.Data(i));
        if (item == nullptr) continue;
        n += draw(w, item);
        arrowheads(w, item);
    }
    deleteAll(items);
    return n > 0 ? n : 1;
}

// A drawing view as the sheet shows it: a shaded view's bodies as shaded
// triangles under the curves its line pass made; a view of hidden lines
// shows its bodies only through those curves, visible edges solid and
// hidden ones in their pen's pattern in both (the bodies' own display
// curves would draw every edge, the hidden ones solid).
// A shaded view's body as its shaded pass shows it: faceted at the body's
// own resolution, sorted through the view's own view over the whole of its
// plane, each corner taken through the window the view shares with the
// sheet onto the page. The placed copy's facets would stand where the
// body stands in the model, not in the frame.
long viewFacets(Writer& w, AuxViewClass* a, EntData* body)
{
    ViewClass* own = a->view;
    ViewClass* const saved = curview;
    curview = own;
    TriFacet* facets = nullptr;
    const long count = AUXVIEW_SortedBodyFacets(a, body, &facets);
    DSP_SetDisplayLights(0);
    const Pt3D eye = own->data.viewNorm * -1.0;
    for (long i = 0; i < count; ++i) {
        const TriFacet& t = facets[i];
        Pt3D model, corner[3];
        own->ViewToMod(t.vertices[0][0], t.vertices[0][1], t.depth, &model.x, &model.y, &model.z);
        for (int k = 0; k < 3; ++k) {
            double wx = 0, wy = 0, sx = 0, sy = 0;
            own->ViewToWin(t.vertices[k][0], t.vertices[k][1], 0.0, &wx, &wy);
            w.view->WinToView(wx, wy, &sx, &sy, nullptr);
            w.view->ViewToMod(sx, sy, 0.0, &corner[k].x, &corner[k].y, &corner[k].z);
        }
        fillTriangle(w, corner, TEXTURE_FacetShade(t, model, eye));
    }
    RND_FreeSortedFacets();
    curview = saved;
    return count;
}

long auxview(Writer& w, AuxViewClass* a)
{
    qozList copies;
    a->ExplodeView(&copies, 1);
    const bool shaded = a->shadeMode >= 2 && a->shadeMode <= 6;
    const bool throughOwnView = shaded && a->view != nullptr && w.view != nullptr;
    long n = 0;
    if (throughOwnView) {
        qozList content;
        AUXVIEW_GetContent(a, &content);
        for (long i = 0; i < content.Count(); ++i) {
            EntData* body = LINK_ListEntity(&content, i);
            if (body == nullptr || body->m_flags.deleted != 0) continue;
            const EntType t = body->m_flags.type;
            if (t == ENT_SOLID || t == ENT_FREEFORM_SURFACE || t == ENT_MESH) n += viewFacets(w, a, body);
        }
    }
    for (long i = 0; i < copies.Count(); ++i) {
        auto* c = static_cast<EntData*>(copies.Data(i));
        if (c == nullptr) continue;
        const EntType t = c->m_flags.type;
        if (t == ENT_SOLID || t == ENT_FREEFORM_SURFACE || t == ENT_MESH) {
            if (shaded && !throughOwnView) n += facetsList(w, c);
            continue;
        }
        n += draw(w, c);
    }
    deleteAll(copies);
    return n > 0 ? n : 1;
}

long text(Writer& w, TextClass* t)
{
    if (t->GetAngle() != 0.0) return 0;
    w.strokeAndWidth(t, false);
    char family[64];
    TEXT_GetFamilyName(t->GetTextType(), family, sizeof family);
    w.line("0 To");
    double x, y;
    w.page(t->GetPts(0), &x, &y);
    w.out.append("1 0 0 1");
    w.blankNumber(x);
    w.blankNumber(y);
    w.out.append(" 0 Tp\r");
    w.line("0 Tv");
    w.line("TP");
    w.line("0 Tr");
    w.out.append("/_");
    w.out.append(postScriptFont(family));
    w.out.push_back(' ');
    // The text's height in points, as the page is the drawing at its size.
    w.integer(std::lround(Writer::kPointsPerUnit * t->GetHeight(nullptr, 1)));
    w.out.append(" Tf\r(");
    w.escaped(t->GetText(), 255);
    w.out.append(") Tx\r");
    w.line("TO");
    return 1;
}

long polygon(Writer& w, PolyClass* p)
{
    const unsigned char kind = p->Kind();
    if (kind == 0 || kind > 13) return 0;
    w.strokeAndWidth(p);
    w.colour(1, p->FillColor());
    w.width(p->m_flags.pen.GetWidth());
    if (kind <= 5) {
        for (long i = 0; i < p->GetNumDefPts(); ++i) w.point(p->GetPts(i), i == 0 ? 'm' : 'L');
    } else {
        const DPt3D* pts = p->DisplayPts();
        for (long i = 0; pts != nullptr && i < p->NumDisplayPts(); ++i)
            w.point(Pt3D(pts[i].x, pts[i].y, pts[i].z), i == 0 ? 'm' : 'L');
    }
    const bool filled = p->Info().fillPattern != 0, framed = p->Info().frame != 0;
    w.line(filled && framed ? "b" : filled ? "f" : framed ? "S" : "n");
    return 1;
}

long curve(Writer& w, EntData* e)
{
    w.strokeAndWidth(e);
    if (w.view->Perspective()) {
        if (e->NumDisplayPts() == 0) e->CalcDisplayPts(2, 0.0);
        const DPt3D* pts = e->DisplayPts();
        if (pts == nullptr || e->NumDisplayPts() == 0) return 1;
        for (long i = 0; i < e->NumDisplayPts(); ++i)
            w.point(Pt3D(pts[i].x, pts[i].y, pts[i].z), i == 0 ? 'm' : 'L');
        w.line("S");
        return 1;
    }
    std::unique_ptr<CurveClass> fit(CURVE_ProjectIntoBezier(static_cast<CurveClass*>(e), 0));
    auto* spline = dynamic_cast<SplineClass*>(fit.get());
    if (spline == nullptr) return 1;
    const long n = spline->ThroughCount();
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D c[4];
        spline->SegmentControls(i, c);
        if (i == 0) w.moveto(c[0]);
        w.curveto(c[1], c[2], c[3]);
    }
    if (n >= 2) w.line("S");
    return 1;
}

long draw(Writer& w, EntData* e)
{
    if (e == nullptr) return 0;
    const EntType type = e->m_flags.type;
    if (type == ENT_LINE) {
        w.strokeAndWidth(e);
        const unsigned char kind = e->m_flags.subType;
        const long n = e->GetNumDefPts();
        if (kind == LINE_SUBKIND_LINE || kind == 8) {
            for (long i = 0; i < n; ++i) w.point(e->GetPts(i), i == 0 ? 'm' : 'L');
            w.line("S");
            return 1;
        }
        if (kind == LINE_SUBKIND_SEGMENTS) {
            for (long i = 0; i + 1 < n; i += 2) {
                w.moveto(e->GetPts(i));
                w.lineto(e->GetPts(i + 1));
                w.line("S");
            }
            return 1;
        }
        return 0;
    }
    if (isCurveKind(e)) return curve(w, e);
    switch (type) {
    case ENT_SOLID: return solid(w, static_cast<SolidClass*>(e));
    case ENT_FREEFORM_SURFACE: return surface(w, static_cast<ASurfClass*>(e));
    case ENT_MESH: return facetsList(w, e);
    case ENT_GROUP: return group(w, e);
    case ENT_DIMENSION: return dimension(w, static_cast<DimenClass*>(e));
    case ENT_POLYGON: return polygon(w, static_cast<PolyClass*>(e));
    case ENT_TEXT: return text(w, static_cast<TextClass*>(e));
    case ENT_HATCH: {
        const DPt3D* pts = e->DisplayPts();
        const long n = e->NumDisplayPts();
        if (pts == nullptr || n < 2) return 0;
        w.strokeAndWidth(e);
        for (long i = 0; i + 1 < n; i += 2) {
            w.moveto(Pt3D(pts[i].x, pts[i].y, pts[i].z));
            w.lineto(Pt3D(pts[i + 1].x, pts[i + 1].y, pts[i + 1].z));
            w.line("S");
        }
        return n / 2;
    }
    case ENT_DRAWING_VIEW: return auxview(w, static_cast<AuxViewClass*>(e));
    default: return 0;
    }
}

short refused()
{
    PROMPT_Message(kPromptInformation, 4, ISTR_Text(kCannotWriteText).c_str());
    return 0;
}

} // namespace

std::vector<double> AI_DashLengths(const kxLineFont& pen)
{
    std::vector<double> out;
    if (pen.GetLineStyle() == 0) return out;
    double params[10] = {};
    LFM_GetParams(pen.GetLineStyle(), pen.GetScale() * 50.0, params);
    const int n = static_cast<int>(params[0]);
    if (n <= 0 || n > 9) return out;
    for (int i = 1; i <= n; ++i) out.push_back(std::fabs(params[i]));
    // A pattern that is all gaps or all dashes draws as a solid line.
    bool any = false;
    for (double v : out) any = any || v > 1e-9;
    if (!any) out.clear();
    return out;
}

double AI_PenWidthPoints(float width)
{
    if (width > 0) return width;
    if (width < 0) return -72.0 * double(width);
    return 0;
}

short AI_Write(const FileNameSpec* spec, short mode)
{
    if (spec == nullptr) return 0;
    ViewClass* view = curDrawView != nullptr ? curDrawView : curview;
    if (view == nullptr || thelist == nullptr || layerlist == nullptr) return refused();

    Writer w;
    w.view = view;
    w.renderMode = RenderOptions != nullptr ? short(RenderOptions->drawMode) : short(kRenderWireframe);

    // The lower-left corner of the drawing's view extents goes to the page
    // origin; the box of the header is the extents in page points.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    ENTLIST_Extents(2, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
    const bool extents = lo[0] <= hi[0] && lo[1] <= hi[1] && std::isfinite(lo[0]) && std::isfinite(hi[0]) &&
                         std::isfinite(lo[1]) && std::isfinite(hi[1]);
    if (!extents) lo[0] = lo[1] = hi[0] = hi[1] = 0;
    w.xOffset = -(Writer::kPointsPerUnit * lo[0]);
    w.yOffset = -(Writer::kPointsPerUnit * lo[1]);

    // The entities of each layer in list order, gathered in one walk.
    std::vector<long> counts;
    layerlist->GetEntityCounts(counts);
    std::vector<uint16_t> layers;
    for (uint16_t id = layerlist->FindFirst(2, 1, LAYER_None); id != LAYER_None;
         id = layerlist->FindNext(id, 2, 1, LAYER_None))
        if (id < counts.size() && counts[id] > 0 && layerlist->IsVisible(id)) layers.push_back(id);
    std::vector<std::vector<EntData*>> byLayer(counts.size());
    long total = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (!fileThis(e, mode)) continue;
        const uint16_t layer = e->LayerId();
        if (layer < byLayer.size()) byLayer[layer].push_back(e);
        ++total;
    }

    w.line("%!PS-Adobe-3.0 EPSF-3.0");
    w.out.append("%%Creator: ");
    const char* title = BASE_EditionInfo().AppTitle();
    w.line(title != nullptr ? title : "");
    w.out.append("%%CreationDate: ");
    w.out.append(WallClock::DateText());
    w.out.append("%%BoundingBox: ");
    w.integer(0);
    w.out.push_back(' ');
    w.integer(0);
    w.out.push_back(' ');
    w.integer(long(std::ceil(Writer::kPointsPerUnit * (hi[0] - lo[0]) - 1e-6)));
    w.out.push_back(' ');
    w.integer(long(std::ceil(Writer::kPointsPerUnit * (hi[1] - lo[1]) - 1e-6)));
    w.out.push_back('\r');
    for (std::string_view s : kHeadComments) w.line(s);
    for (std::string_view s : kHeadTemplate) w.line(s);
    w.out.append("%AI5_NumLayers: ");
    w.integer(long(layers.size()));
    w.out.append("\r%AI5_OpenViewLayers: ");
    w.out.append(layers.size(), '7');
    w.out.push_back('\r');
    for (std::string_view s : kProlog) w.line(s);

    if (total > 0) {
        const std::string label = ISTR_Text(kProgressText);
        long done = 0;
        PROMPT_ShowStatus(kStatusDialog, label.c_str(), total + 1, 1, 0);
        for (uint16_t id : layers) {
            w.line("%AI5_BeginLayer");
            w.line("1 1 1 1 0 0 0 79 128 255 Lb");
            char name[256] = {};
            layerlist->GetFullName(id, name, sizeof name);
            w.out.push_back('(');
            w.escaped(name, 255);
            w.out.append(") Ln\r");
            for (EntData* e : byLayer[id]) {
                done += draw(w, e);
                PROMPT_ShowStatus(kStatusDialog, label.c_str(), total + 1, 1, std::min(done, total));
            }
            w.line("LB");
            w.line("%AI5_EndLayer--");
        }
    }
    for (std::string_view s : kTrailer) w.line(s);

    std::FILE* f = std::fopen(spec->FullName().c_str(), "wb");
    if (f == nullptr) {
        PROMPT_ClearStatus(kStatusDialog);
        return refused();
    }
    bool ok = std::fwrite(w.out.data(), 1, w.out.size(), f) == w.out.size();
    ok = std::fclose(f) == 0 && ok;
    PROMPT_ClearStatus(kStatusDialog);
    if (!ok) return refused();
    SYS_SetResourceInfo(*spec, kIllustratorType);
    return 1;
}
