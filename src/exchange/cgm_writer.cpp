// The CGM export: the entities walked in list order and drawn through the
// encoder in the pixels of the current drawing view, the whole metafile
// built in memory and written when the walk is done.
#include "exchange/cgm_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/edition.h"
#include "base/wall_clock.h"
#include "dimensions/dimension.h"
#include "display/view.h"
#include "document/document_stream.h"
#include "drawing/auxview.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "exchange/cgm_encoder.h"

namespace {

// The colours every metafile starts with, so that their indexes are 0 to 8.
enum : int { kWhite = 0, kBlack = 1 };
constexpr int kPredefined[9][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0},   {0, 0, 255},
                                   {0, 255, 255},   {255, 0, 255}, {255, 255, 0}, {128, 128, 128}};

// 16-bit integer VDC: no coordinate may pass this.
constexpr double kVdcLimit = 32767;
constexpr int kMaxPolyPoints = 8190;
constexpr double kFacing = 1e-12;

// The twelve standard fonts in the order of the encoder's font list.
constexpr const char* kStandardFonts[12] = {
    "Times",     "Times Bold",     "Times Italic",     "Times Bold Italic",
    "Helvetica", "Helvetica Bold", "Helvetica Italic", "Helvetica Bold Italic",
    "Courier",   "Courier Bold",   "Courier Italic",   "Courier Bold Italic",
};
constexpr int kFirstCourier = 9;

struct Writer {
    cdImageStruct* im = nullptr;
    ViewClass* view = nullptr;
    double sx = 1, sy = 1;
    double xOffset = 0, yOffset = 0;
    // The colour last looked up and its index: most drawings run in few
    // colours, and no slot is freed during an export.
    RGB8 lastColour{0, 0, 0};
    int lastIndex = -1;
    // Points of one entity in VDC, reused from entity to entity.
    std::vector<Pt3D> scratch;
    std::vector<cdPointStruct> mapped;

    // The entity's defining points in VDC, through the view in one pass.
    const std::vector<cdPointStruct>& definingPoints(EntData* e)
    {
        const long n = e->GetNumDefPts();
        scratch.resize(size_t(std::max(n, 0L)));
        for (long i = 0; i < n; ++i) scratch[size_t(i)] = e->GetPts(i);
        if (n > 0) view->ModToView(n, scratch.data());
        mapped.resize(scratch.size());
        for (size_t i = 0; i < scratch.size(); ++i) {
            mapped[i].x = int(std::trunc(scratch[i].x * sx + xOffset));
            mapped[i].y = int(std::trunc(scratch[i].y * sy + yOffset));
        }
        return mapped;
    }

    // A model point in VDC, truncated toward zero.
    void vdc(const Pt3D& model, int* x, int* y) const
    {
        Pt3D v = model;
        view->ModToView(1, &v);
        *x = int(std::trunc(v.x * sx + xOffset));
        *y = int(std::trunc(v.y * sy + yOffset));
    }
    cdPointStruct point(const Pt3D& model) const
    {
        cdPointStruct p;
        vdc(model, &p.x, &p.y);
        return p;
    }
    // The plane normal is exactly opposite the direction the view looks in.
    bool faces(const Pt3D& normal) const
    {
        const Pt3D n = normal.normal(), d = view->data.viewNorm.normal();
        return std::fabs(n.x * d.x + n.y * d.y + n.z * d.z + 1.0) <= kFacing;
    }
};

// The entity's colour index: white would vanish on the page and is written
// black; a colour not in the table yet takes a new slot, black when full.
int colourOf(Writer& w, const RGB8& c)
{
    if (c.red == 255 && c.green == 255 && c.blue == 255) return kBlack;
    if (w.lastIndex >= 0 && c == w.lastColour) return w.lastIndex;
    int index = cdImageColorExact(w.im, c.red, c.green, c.blue);
    if (index < 0) index = cdImageColorAllocate(w.im, c.red, c.green, c.blue);
    if (index < 0) return kBlack;
    w.lastColour = c;
    w.lastIndex = index;
    return index;
}

void setColour(Writer& w, EntData* e, int kind)
{
    const int index = colourOf(w, e->Color());
    if (kind == 0) cdSetLineColor(w.im, index);
    else if (kind == 1) cdSetShapeEdgeAttrib(w.im, 1, 1, index, 1);
    else cdSetTextColor(w.im, index);
}

bool fileThis(EntData* e, short mode)
{
    if (e == nullptr) return false;
    if (mode == 3 && e->m_flags.selected == 0) return false;
    if (!e->CheckFlags() || e->m_flags.owningViewId != 0) return false;
    if (e->ClassType() == 1) return true;
    switch (e->m_flags.type) {
    case ENT_LINE: case ENT_GROUP: case ENT_DIMENSION: case ENT_POLYGON: case ENT_FREEFORM_SURFACE:
    case ENT_SOLID: case ENT_TEXT: case ENT_HATCH: case ENT_DRAWING_VIEW: return true;
    default: return false;
    }
}

long draw(Writer& w, EntData* e);

// The display points as polylines; a list longer than one element holds
// goes out in pieces that share their end points.
long displayList(Writer& w, EntData* e)
{
    if (e->NumDisplayPts() == 0) e->CalcDisplayPts(2, 0.0);
    const DPt3D* pts = e->DisplayPts();
    const long n = e->NumDisplayPts();
    if (pts == nullptr || n < 2) return 0;
    setColour(w, e, 0);
    std::vector<cdPointStruct> mapped(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) mapped[size_t(i)] = w.point(Pt3D(pts[i].x, pts[i].y, pts[i].z));
    long written = 0;
    for (long start = 0; start + 1 < n; start += kMaxPolyPoints - 1) {
        const int count = int(std::min<long>(kMaxPolyPoints, n - start));
        written += cdPolyLine(w.im, mapped.data() + start, count);
    }
    return written > 0 ? 1 : 0;
}

long line(Writer& w, EntData* e)
{
    setColour(w, e, 0);
    const unsigned char kind = e->m_flags.subType;
    const std::vector<cdPointStruct>& pts = w.definingPoints(e);
    const long n = long(pts.size());
    long drawn = 0;
    auto segment = [&](long a, long b) {
        const cdPointStruct& p = pts[size_t(a)];
        const cdPointStruct& q = pts[size_t(b)];
        if (cdLine(w.im, p.x, p.y, q.x, q.y) == 0) return false;
        ++drawn;
        return true;
    };
    if (kind == LINE_SUBKIND_LINE || kind == 8) {
        for (long i = 1; i < n; ++i)
            if (!segment(i - 1, i)) break;
    } else if (kind == LINE_SUBKIND_SEGMENTS) {
        for (long i = 0; i + 1 < n; i += 2)
            if (!segment(i, i + 1)) break;
    }
    return drawn > 0 ? 1 : 0;
}

long circle(Writer& w, CircleClass* c)
{
    if (!w.faces(c->Normal())) return displayList(w, c);
    if (c->IsFull()) {
        setColour(w, c, 1);
        const cdPointStruct centre = w.point(c->Center());
        return cdCircle(w.im, centre.x, centre.y, int(std::floor(c->Radius() * w.sx)));
    }
    setColour(w, c, 0);
    Pt3D s, m, e;
    c->CalcOnePoint(1, 0.0, &s, nullptr);
    c->CalcOnePoint(1, 0.5, &m, nullptr);
    c->CalcOnePoint(1, 1.0, &e, nullptr);
    const cdPointStruct a = w.point(s), b = w.point(m), d = w.point(e);
    return cdArc3Pt(w.im, a.x, a.y, b.x, b.y, d.x, d.y);
}

long ellipse(Writer& w, EllipseClass* e)
{
    if (!w.faces(e->Normal()) || std::fabs(e->StartAngle() - e->EndAngle()) != 360.0) return displayList(w, e);
    setColour(w, e, 1);
    const Pt3D c = e->Center();
    const cdPointStruct centre = w.point(c), major = w.point(c + e->XAxis() * e->MajorRadius()),
                        minor = w.point(c + e->YAxis() * e->MinorRadius());
    return cdEllipse(w.im, centre.x, centre.y, major.x, major.y, minor.x, minor.y);
}

long polygon(Writer& w, PolyClass* p)
{
    const unsigned char kind = p->Kind();
    if (kind == 0 || kind > 13) return 0;
    std::vector<Pt3D> pts;
    if (kind <= 5) {
        for (long i = 0; i < p->GetNumDefPts(); ++i) pts.push_back(p->GetPts(i));
    } else {
        if (p->NumDisplayPts() == 0) p->CalcDisplayPts(2, 0.0);
        const DPt3D* d = p->DisplayPts();
        for (long i = 0; d != nullptr && i < p->NumDisplayPts(); ++i) pts.emplace_back(d[i].x, d[i].y, d[i].z);
    }
    // The outline repeats its first point at its end; CGM closes it itself.
    if (pts.size() >= 2 && pts.front() == pts.back()) pts.pop_back();
    if (p->Info().frame != 0) setColour(w, p, 1);
    else cdSetShapeEdgeAttrib(w.im, 1, 1, kWhite, 1);
    const RGB8 fill = p->FillColor();
    int index = cdImageColorExact(w.im, fill.red, fill.green, fill.blue);
    if (index < 0) index = cdImageColorAllocate(w.im, fill.red, fill.green, fill.blue);
    if (index >= 0) cdSetFillColor(w.im, index);
    if (p->Info().fillPattern != 0) cdSetFillStyle(w.im, 1);
    std::vector<cdPointStruct> mapped;
    for (const Pt3D& q : pts) mapped.push_back(w.point(q));
    const long n = cdPolygon(w.im, mapped.data(), int(std::min<size_t>(mapped.size(), kMaxPolyPoints)));
    cdSetShapeEdgeAttrib(w.im, 1, 1, kWhite, 1);
    cdSetFillStyle(w.im, 0);
    return n;
}

long text(Writer& w, TextClass* t)
{
    if (t->GetAngle() != 0.0 || !w.faces(t->Info().normal)) return 0;
    setColour(w, t, 2);
    char family[64] = {};
    TEXT_GetFamilyName(t->GetTextType(), family, sizeof family);
    const int font = CGM_FontIndex(family);
    const double h = std::floor(t->GetHeight(nullptr, 1) * w.sx);
    const int height = int(std::floor((font >= kFirstCourier ? 0.6 : 0.75) * h));
    cdSetTextFont(w.im, font);
    cdSetTextHeight(w.im, height);
    const cdPointStruct at = w.point(t->GetPts(0));
    return cdText(w.im, at.x, at.y, CGM_TextInCharset(w.im, t->GetText()).c_str());
}

// Each curve of a list in the owner's colour, its own given back after.
long curveList(Writer& w, qozList* list, const RGB8& colour)
{
    if (list == nullptr) return 0;
    long n = 0;
    for (long i = 0; i < list->Count(); ++i) {
        auto* c = static_cast<EntData*>(list->Data(i));
        if (c == nullptr) continue;
        const RGB8 own = c->Color();
        c->Color(colour);
        n += draw(w, c);
        c->Color(own);
    }
    return n;
}

void deleteAll(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

long draw(Writer& w, EntData* e)
{
    if (e == nullptr) return 0;
    switch (e->m_flags.type) {
    case ENT_LINE: return line(w, e);
    case ENT_CIRCLE: return circle(w, static_cast<CircleClass*>(e));
    case ENT_ELLIPSE: return ellipse(w, static_cast<EllipseClass*>(e));
    case ENT_POLYGON: return polygon(w, static_cast<PolyClass*>(e));
    case ENT_TEXT: return text(w, static_cast<TextClass*>(e));
    case ENT_SOLID: {
        auto* s = static_cast<SolidClass*>(e);
        if (s->data.edgeCurves.Empty() && s->data.isoCurves.Empty()) s->CalcDisplayPts(1000, 0.0);
        const RGB8 c = s->Color();
        return curveList(w, &s->data.edgeCurves.List(), c) + curveList(w, &s->data.isoCurves.List(), c) +
               curveList(w, &s->data.silhouettes.List(), c);
    }
    case ENT_FREEFORM_SURFACE: {
        auto* s = static_cast<ASurfClass*>(e);
        const RGB8 c = s->Color();
        return curveList(w, s->EdgeCurves(), c) + curveList(w, s->IsoCurves(), c) +
               curveList(w, s->SilhouetteCurves(), c);
    }
    case ENT_GROUP: {
        qozList members;
        GROUP_Expand(e, &members, 1, nullptr);
        long n = 0;
        for (long i = 0; i < members.Count(); ++i) n += draw(w, static_cast<EntData*>(members.Data(i)));
        return n;
    }
    case ENT_DIMENSION: {
        qozList items;
        static_cast<DimenClass*>(e)->Explode(items);
        long n = 0;
        for (long i = 0; i < items.Count(); ++i) n += draw(w, static_cast<EntData*>(items.Data(i)));
        deleteAll(items);
        return n;
    }
    case ENT_DRAWING_VIEW: {
        // The view's content, placed on the sheet as the view shows it: its
        // bodies through the curves its line pass made (their own display
        // curves would draw every edge, the hidden ones solid), and the
        // curves its hidden-line pen styles dash drawn dashed.
        qozList copies;
        static_cast<AuxViewClass*>(e)->ExplodeView(&copies, 1);
        long n = 0;
        for (long i = 0; i < copies.Count(); ++i) {
            auto* c = static_cast<EntData*>(copies.Data(i));
            if (c == nullptr) continue;
            const EntType t = c->m_flags.type;
            if (t == ENT_SOLID || t == ENT_FREEFORM_SURFACE || t == ENT_MESH) continue;
            const bool dashed = c->m_flags.pen.GetLineStyle() != 0;
            if (dashed) cdSetLineType(w.im, 2);
            n += draw(w, c);
            if (dashed) cdSetLineType(w.im, 1);
        }
        deleteAll(copies);
        return n;
    }
    case ENT_HATCH: {
        const DPt3D* pts = e->DisplayPts();
        const long n = e->NumDisplayPts();
        if (pts == nullptr || n < 2) return 0;
        setColour(w, e, 0);
        long drawn = 0;
        for (long i = 0; i + 1 < n; i += 2) {
            const cdPointStruct p = w.point(Pt3D(pts[i].x, pts[i].y, pts[i].z)),
                                q = w.point(Pt3D(pts[i + 1].x, pts[i + 1].y, pts[i + 1].z));
            if (cdLine(w.im, p.x, p.y, q.x, q.y) == 0) break;
            ++drawn;
        }
        return drawn;
    }
    default:
        return e->ClassType() == 1 ? displayList(w, e) : 0;
    }
}

// The description: where it came from, the build, the platform, the date.
std::string description()
{
    std::string date = WallClock::DateText();
    if (!date.empty() && date.back() == '\n') date.pop_back();
    char build[32];
    std::snprintf(build, sizeof build, "%4.2lf", kRunningModelingVersion / 10);
    const char* title = BASE_EditionInfo().AppTitle();
    return std::string("'Source:") + (title != nullptr ? title : "") + "''Build:" + build +
           "''Platform:Linux''Date: " + date + "'";
}

} // namespace

int CGM_FontIndex(const char* family, const char** name)
{
    const std::string f = family != nullptr ? family : "";
    int index = 0;
    for (int i = 0; i < 12; ++i)
        if (f == kStandardFonts[i]) index = i + 1;
    if (index == 0) {
        const int base = f.find("Times") != std::string::npos     ? 1
                         : f.find("Courier") != std::string::npos ? kFirstCourier
                                                                  : 5;
        const bool bold = f.find("Bold") != std::string::npos, italic = f.find("Italic") != std::string::npos;
        index = base + (bold ? 1 : 0) + (italic ? 2 : 0);
    }
    if (name != nullptr) *name = kStandardFonts[index - 1];
    return index;
}

short CGM_Write(const FileNameSpec& spec, short mode)
{
    ViewClass* view = curDrawView != nullptr ? curDrawView : curview;
    if (view == nullptr || thelist == nullptr) return 0;

    Writer w;
    w.view = view;
    w.sx = view->data.xScale;
    w.sy = view->data.yScale;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    ENTLIST_Extents(2, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
    const bool known = lo[0] <= hi[0] && lo[1] <= hi[1] && std::isfinite(lo[0]) && std::isfinite(hi[0]) &&
                       std::isfinite(lo[1]) && std::isfinite(hi[1]);
    if (!known) lo[0] = lo[1] = hi[0] = hi[1] = 0;
    // A margin of a tenth of the drawing on each side; a drawing flat in
    // one direction (a single horizontal line) takes the other's margin so
    // that its marks stay inside the extent.
    double dx = 0.1 * (hi[0] - lo[0]), dy = 0.1 * (hi[1] - lo[1]);
    if (dx <= 0) dx = dy;
    if (dy <= 0) dy = dx;
    if (dx <= 0) dx = dy = 1.0 / std::max(w.sx, 1e-9);
    // The pixel extent is scaled down to what 16-bit VDC can hold, so that
    // coordinates never wrap at high zoom.
    const double wide = (hi[0] - lo[0] + 2 * dx) * w.sx, tall = (hi[1] - lo[1] + 2 * dy) * w.sy;
    const double most = std::max(wide, tall);
    if (most > kVdcLimit) {
        const double f = kVdcLimit / most;
        w.sx *= f;
        w.sy *= f;
    }
    const double left = (lo[0] - dx) * w.sx, bottom = (lo[1] - dy) * w.sy;
    const double right = (hi[0] + dx) * w.sx, top = (hi[1] + dy) * w.sy;
    w.xOffset = -left;
    w.yOffset = -bottom;

    cgm_header = description();
    w.im = cdImageCreate(int(std::floor(right - left)), int(std::floor(top - bottom)));
    if (w.im == nullptr) return 0;
    for (const auto& c : kPredefined) cdImageColorAllocate(w.im, c[0], c[1], c[2]);

    // Each entity's defining points are read ahead with it, as the walk
    // reads the entities themselves ahead.
    thelist->ForEachData([&](EntData* e) {
        if (fileThis(e, mode)) draw(w, e);
    }, [](const EntData* e) { __builtin_prefetch(e->ReadPts()); });

    short result = 0;
    if (std::FILE* f = std::fopen(spec.FullName().c_str(), "wb+")) {
        const int written = cdImageCgm(w.im, f);
        result = std::fclose(f) == 0 && written != 0 ? 1 : 0;
    }
    cdImageDestroy(w.im);
    return result;
}
