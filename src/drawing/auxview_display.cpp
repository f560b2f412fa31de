// Drawing views drawn on the sheet: the content (the line path, or the
// shaded path over a list of the view's own), the frame with its handles,
// the border, the name and scale labels, the triad, the detail circle and
// the outline of a frame seen at an angle; and every view of the document
// in one pass. What a draw changes of the process-wide state (curview, the
// view being drawn, the document list) is put back by scope guards, also
// when a child's drawing fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "entities/solids/solid_utilities.h"
#include "kernel/kernel.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/prefs.h"
#include "display/gl_backend.h"
#include "display/display_lights.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/sorted_facets.h"
#include "display/texture_shading.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "render/render_views.h"
#include "drawing/auxview_refinement.h"
#include "entities/core/construction_plane.h"
#include "entities/curves/circle.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/windows.h"

AuxViewDrawCalls& AUXVIEW_DrawCalls()
{
    static AuxViewDrawCalls calls{
        // (-1, -1, -1, -1) gives the current window its whole drawing area back.
        [](short x1, short y1, short x2, short y2) {
            if (x1 == -1 && globals != nullptr && globals->curWindowId >= 0)
                SYS_2DWinClip(static_cast<short>(globals->curWindowId), -1, -1, -1, -1);
            else
                G2D_WinClip(x1, y1, x2, y2);
        },
        G2D_pendrawmode,
        G2D_setcolor,
        [](const RGB8& c) { G2D_setRGBcolor(c); },
        G2D_line2d,
        G2D_box,
        G2D_rect,
        G2D_DrawPoly,
        G2D_writes,
        [](const char* s) { return G2D_getstrwidth(s); },
        SYS_SetFont,
    };
    return calls;
}

namespace {

// "approximate hidden lines"
constexpr unsigned kApproximateNote = 6470;

AuxViewDrawCalls& out() { return AUXVIEW_DrawCalls(); }

// A page: the printer's, or the EPS file's, which is as much a page for
// others as a print and owes nothing to the window's size.
bool printing() { return globals != nullptr && (globals->printing != 0 || globals->epsOutput != 0); }
short currentWindow() { return globals != nullptr ? static_cast<short>(globals->curWindowId) : short(-1); }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool facesSheet(const AuxViewClass* v)
{
    if (curDrawView == nullptr) return false;
    const double d = dot(v->sheetNormal, curDrawView->data.viewNorm);
    return d > 0.99999 || d < -0.99999;
}

// While a view draws, it is the working view and its own view is current;
// the document list may be swapped for the view's content. All three come
// back when the guard goes, whatever ended the draw.
class DrawStateGuard {
public:
    explicit DrawStateGuard(AuxViewClass* v) : m_view(curview), m_active(ENT_State().activeAuxView), m_list(thelist)
    {
        ENT_State().activeAuxView = v;
    }
    ~DrawStateGuard()
    {
        curview = m_view;
        ENT_State().activeAuxView = m_active;
        thelist = m_list;
    }
    DrawStateGuard(const DrawStateGuard&) = delete;
    DrawStateGuard& operator=(const DrawStateGuard&) = delete;

private:
    ViewClass* m_view;
    AuxViewClass* m_active;
    EntListClass* m_list;
};

}  // namespace

std::vector<EntData*> AUXVIEW_ShadedContent(AuxViewClass* v, bool hiddenCurves)
{
    std::vector<EntData*> out;
    if (v == nullptr) return out;
    qozList all;
    for (short kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY}) v->GetChildren(kind, &all);
    for (long i = 0; i < v->sectionSolids.Count(); ++i) AddListCB(LINK_ListEntity(&v->sectionSolids, i), &all);
    for (long i = 0; i < all.Count(); ++i) {
        EntData* e = LINK_ListEntity(&all, i);
        if (e == nullptr || std::find(out.begin(), out.end(), e) != out.end()) continue;
        if (!hiddenCurves && e->m_flags.ChkBitFlag(FLAG_DrawingViewCurve, 1) && LFM_Hidden_ID >= 0 &&
            e->m_flags.pen.GetLineStyle() == LFM_Hidden_ID)
            continue;
        out.push_back(e);
    }
    return out;
}

namespace {

// The view's content in a list of its own for the shaded path: each entity
// drawn without its owning view (clip planes marked), and given it back
// when the list goes; the list never deletes them.
class ContentList {
public:
    ContentList(AuxViewClass* v, bool hiddenCurves) : m_id(v->m_flags.id)
    {
        for (EntData* e : AUXVIEW_ShadedContent(v, hiddenCurves)) add(e);
    }
    ~ContentList()
    {
        for (EntData* e : m_entities) {
            e->m_flags.owningViewId = m_id;
            if (isClipPlane(e)) e->m_flags.ClrBitFlag(FLAG_DrawingViewCurve);
        }
        // The elements go, the entities stay.
        for (EntListElement* el = m_list.GetFirst(); el != nullptr; el = el->Next()) el->SetData(nullptr, false);
        m_list.FreeList(0);
    }
    EntListClass* list() { return &m_list; }
    const std::vector<EntData*>& entities() const { return m_entities; }

private:
    static bool isClipPlane(const EntData* e) { return e->m_flags.type == ENT_SURFACE && e->m_flags.subType == 10; }
    void add(EntData* e)
    {
        if (std::find(m_entities.begin(), m_entities.end(), e) != m_entities.end()) return;
        m_entities.push_back(e);
        e->m_flags.owningViewId = 0;
        if (isClipPlane(e)) e->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
        m_list.Insert(e);
    }
    int32_t m_id;
    EntListClass m_list;
    std::vector<EntData*> m_entities;
};

bool shadedMode(short m) { return (m >= 2 && m <= 6) || (m >= 17 && m <= 19); }

// The bodies of a shaded view are its shaded content's: its line pass
// leaves them out, or every edge of theirs, the hidden ones with the rest,
// would be drawn over the shading.
bool shadedBody(const AuxViewClass* v, const EntData* e)
{
    return shadedMode(v->shadeMode) && e != nullptr &&
           (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE);
}

void drawLinePart(AuxViewClass* v, EntData* e)
{
    if (!shadedBody(v, e)) DrawOneCB(e, nullptr);
}

// The clip of a view's content: its frame, or the whole window or page.
struct Clip {
    short left, top, right, bottom;
    void set() const { out().winClip(left, top, right, bottom); }
};

// While it lives, the view's box reaches over the whole window or page
// (`area`) with the same mapping from the view to the window, so that what
// is drawn through the view is not cut at its frame.
class WholeAreaView {
public:
    WholeAreaView(ViewClass* view, const Clip& area) : m_view(view), m_saved(view->data)
    {
        ViewData& d = view->data;
        if (!(d.xScale > 0) || !(d.yScale > 0)) return;
        // Whole pixels, so that the window limits move with the box exactly.
        const short left = std::min(d.sMinX, area.left), right = std::max(d.sMaxX, area.right);
        const short top = std::min(d.sMinY, area.top), bottom = std::max(d.sMaxY, area.bottom);
        d.viewMin.x -= (d.sMinX - left) / d.xScale;
        d.viewMax.x += (right - d.sMaxX) / d.xScale;
        d.viewMin.y -= (bottom - d.sMaxY) / d.yScale;
        d.viewMax.y += (d.sMinY - top) / d.yScale;
        d.sMinX = left, d.sMaxX = right, d.sMinY = top, d.sMaxY = bottom;
    }
    ~WholeAreaView() { m_view->data = m_saved; }
    WholeAreaView(const WholeAreaView&) = delete;
    WholeAreaView& operator=(const WholeAreaView&) = delete;

private:
    ViewClass* m_view;
    ViewData m_saved;
};

// The line content, the frame clipping what the view makes; what was placed
// in the view is clipped only by `whole`, the view reaching over `area`.
void drawLineContent(AuxViewClass* v, const Clip& frame, const Clip& whole, const Clip& area)
{
    const unsigned char k = v->m_flags.subType;
    if (k == AUXVIEW_Detail || k == AUXVIEW_Section || k == AUXVIEW_Auxiliary || k == AUXVIEW_Standard ||
        k == AUXVIEW_AlignedSection) {
        // One walk of the view's chain: the generated curves are drawn as
        // they come, then the copies, then the entities placed in the view.
        std::vector<EntData*> placed, copies;
        for (const SmartStruct* link = v->Links(); link != nullptr; link = link->next) {
            if (link->direction != LINK_DIR_CHILD) continue;
            if (link->kind == LINK_AUXVIEW_CHILD) drawLinePart(v, link->partner);
            else if (link->kind == LINK_AUXVIEW_VIEWDEPEND) placed.push_back(link->partner);
            else if (link->kind == LINK_AUXVIEW_COPY) copies.push_back(link->partner);
        }
        for (EntData* e : copies) drawLinePart(v, e);
        // What was placed in the view (its dimensions and notes) belongs to
        // the sheet as much as to the view: a dimension's text or leader
        // may stand outside the frame, and is not cut by it.
        if (!placed.empty() && v->view != nullptr) {
            whole.set();
            {
                const WholeAreaView reach(v->view, area);
                for (EntData* e : placed) drawLinePart(v, e);
            }
            frame.set();
        } else {
            for (EntData* e : placed) drawLinePart(v, e);
        }
    }
    if (k == AUXVIEW_Detail) DrawDetailCircle(v);
}

// A body of a shaded view on the printed page: its facets sorted back to
// front through the view's own view, each lit as the shaded display lights
// it (black and white bodies from grey) and filled at its window pixels.
void printShadedBody(AuxViewClass* v, EntData* body)
{
    ViewClass* own = v->view;
    TriFacet* list = nullptr;
    const long count = AUXVIEW_SortedBodyFacets(v, body, &list);
    if (count == 0) {
        RND_FreeSortedFacets();
        return;
    }
    DSP_SetDisplayLights(0);
    const Pt3D eye = own->data.viewNorm * -1.0;
    for (long i = 0; i < count; ++i) {
        const TriFacet& t = list[i];
        short xs[3], ys[3];
        Pt3D first;
        own->ViewToMod(t.vertices[0][0], t.vertices[0][1], t.depth, &first.x, &first.y, &first.z);
        for (int k = 0; k < 3; ++k) own->ViewToWin(t.vertices[k][0], t.vertices[k][1], 0.0, &xs[k], &ys[k]);
        const RGBFloat shade = TEXTURE_FacetShade(t, first, eye);
        RGB8 lit;
        RGB8_Set(lit, shade);
        // The EPS file takes the facet in the view's own points; the
        // window's polygon would not reach it.
        if (globals != nullptr && globals->epsOutput != 0 && DSP_FormatHooks().psTriangle != nullptr) {
            DSP_FormatHooks().psTriangle(lit, t.vertices[0][0], t.vertices[0][1], t.vertices[1][0], t.vertices[1][1],
                                         t.vertices[2][0], t.vertices[2][1]);
            continue;
        }
        out().setRGBColor(lit);
        out().poly(-2, 3, xs, ys, 1);
    }
    RND_FreeSortedFacets();
}

void drawShadedContent(AuxViewClass* v, short left, short top, short right, short bottom)
{
    ContentList content(v, printing());
    thelist = content.list();
    if (printing()) {
        // A photo-rendered view prints its solids and surfaces as the print
        // image rendered for the page, drawn into its frame.
        const bool photo = v->shadeMode == 17 || v->shadeMode == 19;
        if (photo && v->view != nullptr) {
            if (v->renderImage == nullptr) v->RenderImage();
            thelist = content.list();
            RND2_RenderAuxView(v->view, v->renderImage);
        } else if (v->view != nullptr) {
            // A shaded view prints its bodies as its shaded pass shows them:
            // their facets lit and filled on the page, behind its lines.
            for (EntData* e : content.entities())
                if ((e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE) && e->m_flags.deleted == 0)
                    printShadedBody(v, e);
        }
        for (EntData* e : content.entities()) {
            const EntType t = e->m_flags.type;
            if (t == ENT_SOLID || t == ENT_FREEFORM_SURFACE || t == ENT_DRAWING_VIEW || t == ENT_LIGHT ||
                e->m_flags.deleted != 0)
                continue;
            e->Draw(1);
        }
    } else if (v->view != nullptr) {
        // The repaint takes the view's mode for its own; the sheet's
        // drawing goes on in the sheet's.
        const short sheetMode = RND_RepaintMode();
        SYS_Set3DWindowClip(left, top, right, bottom);
        const bool photo = v->shadeMode == 17 || v->shadeMode == 19;
        // A view read back from a file keeps no picture: it renders one
        // when it is first drawn, instead of showing the shaded display.
        if (photo && v->image == nullptr) {
            v->RenderImage();
            thelist = content.list();
        }
        if (photo && v->image != nullptr) v->image->displayMode = 0;
        VIEW_RepaintOverSheet(v->view, photo ? short(5) : v->shadeMode, photo ? v->image : nullptr);
        SYS_Set3DWindowClip(-1, -1, -1, -1);
        RND_SetRepaintMode(sheetMode);
    }
    if (v->m_flags.subType == AUXVIEW_Detail) DrawDetailCircle(v);
    v->drawGuard = 1;
}

// The places of the name and the scale a view writes centred on its
// frame's bottom: their left ends, the baseline and their widths (0 for one
// not written).
struct LabelPlaces {
    short nameX = 0, scaleX = 0, baseline = 0;
    short nameWidth = 0, scaleWidth = 0;
    char name[256] = "";
    char scale[64] = "";
};

LabelPlaces labelPlaces(const AuxViewClass* v)
{
    LabelPlaces p;
    const ViewData& d = v->view->data;
    const short centre = static_cast<short>((d.sMinX + d.sMaxX) / 2);
    p.baseline = static_cast<short>(d.sMaxY - 4);
    out().font(gPromptFont, 10, 0);
    short nameEnd = centre;
    if (v->drawName) {
        const_cast<AuxViewClass*>(v)->GetName(p.name, sizeof p.name); // GetName changes nothing
        p.nameWidth = out().textWidth(p.name);
        p.nameX = static_cast<short>(centre - p.nameWidth / 2);
        nameEnd = static_cast<short>(p.nameX + p.nameWidth);
    }
    if (v->drawScale) {
        AUXVIEW_ScaleLabel(v->scale, p.scale, sizeof p.scale);
        p.scaleWidth = out().textWidth(p.scale);
        p.scaleX = v->drawName ? static_cast<short>(nameEnd + 2) : static_cast<short>(centre - p.scaleWidth / 2);
    }
    return p;
}

void drawLabels(AuxViewClass* v)
{
    if (v->view == nullptr || (!v->drawName && !v->drawScale)) return;
    const LabelPlaces p = labelPlaces(v);
    out().setRGBColor(PREFS_Foreground());
    if (v->drawName) out().text(p.nameX, p.baseline, p.name);
    if (v->drawScale) out().text(p.scaleX, p.baseline, p.scale);
}

// The note under the frame of a view whose exact hidden lines could not be
// had: it shows the polygonal ones.
void drawApproximateNote(AuxViewClass* v)
{
    if (v->view == nullptr || !AUXVIEW_IsApproximate(v)) return;
    const ViewData& d = v->view->data;
    const std::string note = ISTR_Text(kApproximateNote);
    out().font(gPromptFont, 9, 0);
    out().setRGBColor(PREFS_Foreground());
    const short x = static_cast<short>((d.sMinX + d.sMaxX) / 2 - out().textWidth(note.c_str()) / 2);
    out().text(x, static_cast<short>(d.sMaxY + 12), note.c_str());
}

// The highlight of a selected view: its frame in the highlight colour and
// its selection marks.
void drawHighlight(AuxViewClass* v, short mode, bool frameToo)
{
    const bool asked = mode == 10 || mode == -10;
    if (frameToo || asked) AUXVIEW_DrawFrame(v, 10, 0, 0);
    if ((v->m_flags.IsSelected(1) || asked) && ENT_Hooks().drawEnds != nullptr) ENT_Hooks().drawEnds(v, 1);
}

// Plain decimals with at most four places, without trailing zeros.
std::string plain(double v)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void AUXVIEW_ScaleLabel(double scale, char* text, unsigned size)
{
    if (text == nullptr || size == 0) return;
    const double s = std::isfinite(scale) && std::fabs(scale) > 1e-6 ? scale : 1.0;
    const std::string label = s >= 1 ? "(" + plain(s) + ":1)" : "(1:" + plain(1.0 / s) + ")";
    std::snprintf(text, size, "%s", label.c_str());
}

short DrawOneCB(EntData* entity, void*)
{
    if (entity == nullptr) return 1;
    EntInterfaceState& st = ENT_State();
    st.lineDrawnFlag = 0;
    if (entity->CheckFlags() && entity->m_flags.type != ENT_DRAWING_VIEW &&
        (layerlist == nullptr || layerlist->IsVisible(entity->LayerId())))
        entity->Draw(1);
    entity->m_flags.displayed = st.lineDrawnFlag;
    return 1;
}

void AuxViewClass::Draw(short mode)
{
    ViewClass* const before = curview;
    DrawStateGuard guard(this);
    // A selected view draws its content as any other, and its highlight
    // after it.
    const bool selected = m_flags.IsSelected(1) != 0;
    const bool highlightAfter = selected && mode == 1;
    ENTU_SetColor(this, mode, nullptr);
    bool content = facesSheet(this) && (printing() || currentWindow() >= 0);
    if (!content) DrawAuxViewBox(this);
    if (content && view != nullptr && (mode == 1 || mode == 30 || mode == 31)) {
        AUXVIEW_UpdateWindowFrame(this);
        short tl = 0, tt = 0, tr = 0, tb = 0;
        if (printing() || currentWindow() < 0) {
            if (curDrawView != nullptr)
                tl = curDrawView->data.sMinX, tt = curDrawView->data.sMinY, tr = curDrawView->data.sMaxX,
                tb = curDrawView->data.sMaxY;
        } else {
            SYS_getwininfo(currentWindow(), &tl, &tt, &tr, &tb, 0);
        }
        const int tw = tr - tl, th = tb - tt;
        const int W = tw - 16, H = th - 16;
        int l = view->data.sMinX, r = view->data.sMaxX, t = view->data.sMinY, b = view->data.sMaxY;
        // The shaded content is drawn into the whole frame, which the 3-D
        // frame itself cuts to the window: cut here, the whole view would be
        // squeezed into the part that is inside.
        const short frameL = short(l), frameT = short(t), frameR = short(r), frameB = short(b);
        if (!(r < 0 || l > W || b < 0 || t > H)) {
            if (l < 0) l = 1;
            if (r > W) r = W;
            if (t < 0) t = 0;
            if (b > H) b = th - 17;
            curview = view;
            if (shadedMode(renderMode)) {
                if (mode == 1 || mode == 30) drawShadedContent(this, frameL, frameT, frameR, frameB);
            } else if (renderMode == 0) {
                drawGuard = 0;
            } else if (mode == 1 || mode == 31) {
                out().winClip(short(l), short(t), short(r), short(b));
                if (drawBorder && !drawGuard) out().rect(1, short(l), short(t), short(r), short(b), 1);
                drawGuard = 0;
                // On screen (-1, -1, -1, -1) gives the window its whole
                // drawing area; a page is clipped to itself.
                const bool page = printing() || currentWindow() < 0;
                const Clip area = page ? Clip{tl, tt, tr, tb} : Clip{0, 0, short(W), short(H)};
                drawLineContent(this, Clip{short(l), short(t), short(r), short(b)}, page ? area : Clip{-1, -1, -1, -1},
                                area);
            }
            if (mode == 1 || mode == 31) {
                if (active || showFrame || (selected && !highlightAfter)) AUXVIEW_DrawFrame(this, 1, 1, 0);
                curview = before;
                drawLabels(this);
                drawApproximateNote(this);
                if (active) DrawTriad(1);
                if (currentWindow() >= 0) out().winClip(-1, -1, -1, -1);
                if (cp != nullptr) cp->set_viewcp();
            }
        }
    }
    ENT_State().lineDrawnFlag = 1;
    drawHighlight(this, mode, highlightAfter);
}

namespace {

// A drawing view that the sheet shows: live, free, shown, on a visible layer.
bool onSheet(const AuxViewClass* v)
{
    if (v->m_flags.deleted != 0 || v->m_flags.ownerKind != 0 || v->m_flags.shown == 0) return false;
    return layerlist == nullptr || layerlist->IsVisible(v->LayerId());
}

}  // namespace

void AUXVIEW_DrawAll(short mode)
{
    if (thelist == nullptr) return;
    // A copy: drawing a view may regenerate it and change the list.
    std::vector<AuxViewClass*> views;
    for (AuxViewClass* v : AUXVIEW_ListedViews())
        if (onSheet(v)) views.push_back(v);
    for (AuxViewClass* v : views) {
        if (mode == 30) v->renderMode = v->shadeMode;
        else if (mode == 31) v->renderMode = v->lineMode;
        v->Draw(mode == 30 || mode == 31 ? mode : short(1));
        if (globals != nullptr) globals->auxViewsDrawn = 1;
    }
}

short AUXVIEW_SheetViews()
{
    if (thelist == nullptr) return 0;
    short shown = 0;
    for (const AuxViewClass* v : AUXVIEW_ListedViews()) {
        if (!onSheet(v)) continue;
        if (shadedMode(v->shadeMode)) return 2;
        shown = 1;
    }
    return shown;
}

void DrawMarker(short kind, short x, short y, short penMode)
{
    short px[4], py[4];
    auto square = [&](int x0, int y0) {
        px[0] = short(x0), py[0] = short(y0);
        px[1] = short(x0 + 4), py[1] = short(y0);
        px[2] = short(x0 + 4), py[2] = short(y0 + 4);
        px[3] = short(x0), py[3] = short(y0 + 4);
    };
    switch (kind) {
    case 1: square(x, y); break;
    case 2: square(x - 4, y); break;
    case 3: square(x - 4, y - 4); break;
    case 4: square(x, y - 4); break;
    case 5: square(x - 2, y); break;
    case 7: square(x - 2, y - 4); break;
    case 6: square(x - 4, y - 2); break;
    case 8: square(x, y - 2); break;
    default: return;
    }
    out().poly(1, 4, px, py, penMode);
}

bool AuxViewClass::OnLabel(short x, short y) const
{
    if (view == nullptr || (!drawName && !drawScale)) return false;
    const LabelPlaces p = labelPlaces(this);
    // The 10-point text stands on its baseline with its descenders below;
    // a pixel or two around it still counts.
    constexpr short kAbove = 12, kBelow = 4, kSlack = 2;
    if (y < p.baseline - kAbove || y > p.baseline + kBelow) return false;
    const short left = drawName ? p.nameX : p.scaleX;
    const short right = drawScale ? short(p.scaleX + p.scaleWidth) : short(p.nameX + p.nameWidth);
    return x >= left - kSlack && x <= right + kSlack;
}

void AUXVIEW_DrawFrame(AuxViewClass* v, short how, short, short previous)
{
    if (v == nullptr || v->view == nullptr) return;
    if (currentWindow() >= 0) out().winClip(-1, -1, -1, -1);
    if (printing() && !v->showFrame) return;
    const bool selected = v->m_flags.IsSelected(1) != 0;
    short penMode = 1;
    switch (how) {
    case 1:
        if (v->active) out().setColor(2);
        else if (v->showFrame || selected) out().setRGBColor(PREFS_Foreground());
        else out().setRGBColor(PREFS_Background());
        break;
    case 10: out().setRGBColor(PREFS_SelectColor()); break;
    case 0:
        out().setRGBColor(v->showFrame ? v->m_flags.pen.GetRGB() : PREFS_Background());
        penMode = 0;
        break;
    default:
        out().setColor(0);
        penMode = 2;
        break;
    }
    const ViewData& d = v->view->data;
    const short l = d.sMinX, r = d.sMaxX, t = d.sMinY, b = d.sMaxY;
    out().penMode(penMode, 1, selected ? short(1) : short(1000));
    out().line(l, t, l, b);
    out().line(short(r - 1), t, short(r - 1), b);
    out().penMode(penMode, 1, selected ? short(1) : short(1001));
    out().line(l, t, r, t);
    out().line(l, short(b - 1), r, short(b - 1));
    out().penMode(penMode, 1, 1);
    if (v->active || previous) {
        if (previous) out().setRGBColor(PREFS_Background());
        out().box(l, t, short(l + 20), short(t + 10));
        if (previous) out().setRGBColor(PREFS_Foreground());
        const short mx = short((l + r) / 2), my = short((t + b) / 2);
        DrawMarker(1, l, t, penMode);
        DrawMarker(2, r, t, penMode);
        DrawMarker(4, l, b, penMode);
        DrawMarker(3, r, b, penMode);
        DrawMarker(5, mx, t, penMode);
        DrawMarker(6, r, my, penMode);
        DrawMarker(7, mx, b, penMode);
        DrawMarker(8, l, my, penMode);
    }
    out().penMode(1, 1, 1);
}

void DrawAuxViewBox(AuxViewClass* v)
{
    if (v == nullptr || v->GetNumDefPts() < 2 || ENT_Hooks().drawLine == nullptr) return;
    const Pt3D p0 = v->GetPts(0), p1 = v->GetPts(1);
    Pt3D x, y;
    GEOMU_AxisFromNormal(v->sheetNormal, &x, &y);
    const double lx = x.length();
    if (lx <= 0) return;
    const Pt3D ux(x.x / lx, x.y / lx, x.z / lx);
    auto along = [&](const Pt3D& from, const Pt3D& onto) {
        const Pt3D d = onto - from;
        const double t = d.x * ux.x + d.y * ux.y + d.z * ux.z;
        return Pt3D(from.x + ux.x * t, from.y + ux.y * t, from.z + ux.z * t);
    };
    Pt3D pts[5] = {p0, along(p0, p1), p1, along(p1, p0), p0};
    ENT_Hooks().drawLine(5, pts, &v->m_flags.pen, 1);
}

void DrawDetailCircle(AuxViewClass* v)
{
    if (v == nullptr || !v->AllocatedPts() || v->GetNumDefPts() <= 3 || v->view == nullptr) return;
    if (ENT_Hooks().drawLine == nullptr) return;
    const Pt3D c = v->GetPts(2), on = v->GetPts(3);
    std::vector<Pt3D> pts(200);
    CIRCLE_CalcPts(c, (on - c).length(), v->view->data.viewNorm, 200, pts.data());
    out().penMode(0, 1, 1);
    out().setRGBColor(PREFS_Foreground());
    ENT_Hooks().drawLine(200, pts.data(), &v->m_flags.pen, 1);
}

void AuxViewClass::DrawTriad(short mode)
{
    if (printing() || !PREFS_ShowTriad() || !(active || mode == 2) || view == nullptr) return;
    const EntHooks& h = ENT_Hooks();
    if (h.drawLine == nullptr) return;
    ViewClass* const saved = curview;
    curview = view;
    if (cp != nullptr) cp->set_auxviewcp();
    const ViewData& d = view->data;
    Pt3D o, a;
    view->WinToMod(short(d.sMinX + 20), short(d.sMinY + 20), &o.x, &o.y, &o.z);
    Pt3D tl, tr;
    view->WinToMod(d.sMinX, d.sMinY, &tl.x, &tl.y, &tl.z);
    view->WinToMod(short(d.sMinX + 20), d.sMinY, &tr.x, &tr.y, &tr.z);
    const double L = (tr - tl).length();
    const RGB8 bg = PREFS_Background();
    kxLineFont pen = m_flags.pen;
    auto lineTo = [&](const Pt3D& to, short index) {
        if (mode == 1) out().setColor(index);
        else out().setRGBColor(bg);
        Pt3D seg[2] = {o, to};
        h.drawLine(2, seg, &pen, 1);
    };
    out().penMode(1, 1, 1);
    lineTo(o + Pt3D(0, 0, L), 4);
    lineTo(o + Pt3D(L, 0, 0), 2);
    lineTo(o + Pt3D(0, L, 0), 3);
    if (mode == 1) out().setRGBColor(PREFS_Foreground());
    const Pt3D cx = cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0), cy = cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0);
    Pt3D poly[4] = {o, o + Pt3D(cx.x * 0.75 * L, cx.y * 0.75 * L, cx.z * 0.75 * L),
                    o + Pt3D(cy.x * 0.5 * L, cy.y * 0.5 * L, cy.z * 0.5 * L), o};
    h.drawLine(4, poly, &pen, 1);
    curview = saved;
}

const PictClass* AUXVIEW_RenderedPicture(EntData* view, Pt3D* normal)
{
    auto* v = dynamic_cast<AuxViewClass*>(view);
    if (v == nullptr || v->view == nullptr) return nullptr;
    if (v->image == nullptr) v->RenderImage();
    if (normal != nullptr) *normal = v->sheetNormal;
    return v->image;
}

long AUXVIEW_SortedBodyFacets(AuxViewClass* view, EntData* body, TriFacet** list)
{
    *list = nullptr;
    ViewClass* own = view != nullptr ? view->view : nullptr;
    if (own == nullptr || body == nullptr) return 0;
    double params[5] = {};
    short precise = 0;
    SOLIDU_GetValues(body, params, &precise);
    params[0] = 4;
    GEI_EntityMesh(body, params, 0, precise, nullptr);
    const Pt3D shownMin = own->data.viewMin, shownMax = own->data.viewMax;
    own->data.viewMin = Pt3D(-1e7, -1e7, shownMin.z);
    own->data.viewMax = Pt3D(1e7, 1e7, shownMax.z);
    long count = 0;
    const short sorted = RENDER_SortFacets(body, 0, list, &count);
    own->data.viewMin = shownMin;
    own->data.viewMax = shownMax;
    if (sorted == 0 || *list == nullptr) return 0;
    return count;
}
