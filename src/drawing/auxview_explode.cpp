// Exploding, flattening and the rendered image of drawing views: a view's
// content turned into plain sheet entities, views replaced by that content
// (with everything they own retired), and the picture of a photo-rendered
// view at a resolution.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/picture.h"
#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "dimensions/dimension.h"
#include "display/view.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"
#include "drawing/auxview_support.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/line.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/printing.h"
#include "render/render_image.h"
#include "render/render_views.h"

using auxview::dot;
using auxview::entitiesOf;

namespace {

// Puts the document's list and the current view back whatever path
// leaves the scope.
class DocumentListScope {
public:
    DocumentListScope() : m_list(thelist), m_view(curview) {}
    ~DocumentListScope()
    {
        thelist = m_list;
        curview = m_view;
    }
    DocumentListScope(const DocumentListScope&) = delete;
    DocumentListScope& operator=(const DocumentListScope&) = delete;
    EntListClass* Saved() const { return m_list; }

private:
    EntListClass* m_list;
    ViewClass* m_view;
};

// The sheet matrix: the view's scale, then the view origin moved to the
// sheet point where the frame shows it.
Matrix4 sheetMatrix(AuxViewClass* view)
{
    const Pt3D at = GetModelCenter(view);
    Matrix4 s;
    s.m[0][0] = s.m[1][1] = s.m[2][2] = view->scale;
    s.m[3][0] = at.x;
    s.m[3][1] = at.y;
    s.m[3][2] = at.z;
    s.Type(4);
    s.Scale(view->scale);
    s.Origin(at);
    return s;
}

void scalePen(EntData* e, double scale)
{
    kxLineFont& pen = e->m_flags.pen;
    pen.SetArrowLength(static_cast<float>(pen.GetArrowLength() * scale));
    pen.SetArrowWidth(static_cast<float>(pen.GetArrowWidth() * scale));
    pen.SetScale(static_cast<float>(pen.GetScale() * scale));
}

// A dimension's sheet copy: the live value no longer follows anything.
EntData* dimensionCopy(EntData* dim, const Matrix4& m)
{
    EntData* copy = dim->Copy(m);
    if (copy == nullptr) return nullptr;
    TranslateZZero(copy, nullptr);
    copy->Regen();
    return copy;
}

// The sheet move of TranslateZZero for a shape whose first point is `p`:
// along the sheet's normal onto the plane through the origin. False when it
// lies there already.
bool sheetPlaneOffset(const Pt3D& p, Pt3D* by)
{
    if (curDrawView == nullptr) return false;
    const Pt3D n = curDrawView->data.viewNorm;
    const double d = dot(p, n) / std::max(1e-300, dot(n, n));
    if (std::fabs(d) <= 0) return false;
    *by = Pt3D(-d * n.x, -d * n.y, -d * n.z);
    return true;
}

// The same move as a matrix.
bool sheetPlaneShift(const Pt3D& p, Matrix4* m)
{
    Pt3D by;
    if (!sheetPlaneOffset(p, &by)) return false;
    m->m[3][0] = by.x;
    m->m[3][1] = by.y;
    m->m[3][2] = by.z;
    return true;
}

// Whether a line makes a sheet line: it has points and does not run along
// the view's normal (the general path handles the others).
bool makesSheetLine(LineClass* line, const Pt3D& normal)
{
    const long n = line->GetNumDefPts();
    if (n < 1 || line->AccessPts(0) == nullptr) return false;
    if (n == 2) {
        const double along = dot((line->GetPts(1) - line->GetPts(0)).normal(), normal);
        if (along > 0.999999999 || along < -0.999999999) return false;
    }
    return true;
}

// A line's points on the sheet: projected onto the view's plane through the
// origin, placed by `placing` and moved onto the sheet plane, as the
// projected line's copy moved by TranslateZZero would be.
void placeOnSheet(LineClass* line, const Pt3D& normal, const Matrix4& placing)
{
    const long n = line->GetNumDefPts();
    Pt3D* pts = line->AccessPts(0);
    for (long k = 0; k < n; ++k) pts[k] = V3ProjPtPlane(pts[k], normal, Pt3D(0, 0, 0));
    MAT_MultPts(n, pts, placing);
    // The move's matrix is made only for a line off the sheet plane; most
    // lie on it already.
    if (Pt3D by; sheetPlaneOffset(pts[0], &by)) {
        Matrix4 shift;
        shift.m[3][0] = by.x;
        shift.m[3][1] = by.y;
        shift.m[3][2] = by.z;
        MAT_MultPts(n, pts, shift);
    }
    if (ENT_State().editingSymbol && ENT_Hooks().symbolConLayer != nullptr)
        line->m_flags.layerId = ENT_Hooks().symbolConLayer();
}

// A line's sheet copy made at once, with the line's layer, pen and display.
// A view holds as many lines as the model shows, and the three entities
// that way made per line cost the flattening most of its time. False when
// the line does not make a line: the general path handles it.
bool lineToSheet(LineClass* line, const Pt3D& normal, const Matrix4& placing, std::vector<EntData*>* made)
{
    if (!makesSheetLine(line, normal)) return false;
    auto* placed = new LineClass();
    placed->m_flags.SetSubType(line->m_flags.subType);
    placed->AssignPts(line->AccessPts(0), line->GetNumDefPts());
    if (!placed->AllocatedPts()) {
        delete placed;
        return true;
    }
    ENTU_CopyLayerFonts(line, placed);
    placed->m_flags.pen = line->m_flags.pen;
    placeOnSheet(placed, normal, placing);
    placed->Regen();
    made->push_back(placed);
    return true;
}

// A flattened view's own line made its sheet line: placed on the sheet,
// owned by nothing and drawn as plain geometry, as its copy would be. The
// line is unlinked already.
void ownLineToSheet(LineClass* line, const Pt3D& normal, const Matrix4& placing, double scale)
{
    placeOnSheet(line, normal, placing);
    FlagData& f = line->m_flags;
    f.owningViewId = 0;
    f.selected = 0;
    f.ClrBitFlag(FLAG_DrawingViewCurve);
    line->SetEdgeId(0);
    if (scale != 1 && scale != 0) scalePen(line, scale);
    line->Regen();
}

}  // namespace

void AUXVIEW_GetContent(AuxViewClass* view, qozList* out)
{
    if (view == nullptr || out == nullptr) return;
    view->GetLinked({LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY}, 0, out);
}

void TranslateZZero(EntData* e, EntData* reference)
{
    if (e == nullptr || curDrawView == nullptr) return;
    Pt3D p;
    if (e->ClassType() == 1 || e->m_flags.type == ENT_GROUP) {
        EntData* on = reference != nullptr ? reference : e;
        if (!on->CalcOnePoint(1, 0.0, &p, nullptr)) {
            if (on->GetNumDefPts() == 0) return;
            p = on->GetPts(0);
        }
    } else {
        if (e->GetNumDefPts() == 0) return;
        p = e->GetPts(0);
    }
    Matrix4 m;
    if (sheetPlaneShift(p, &m)) e->Modify(2, m, nullptr);
}

void AuxViewClass::ExplodeView(qozList* out, short refacet, std::vector<EntData*>* ownLines, const qozList* given)
{
    if (out == nullptr || view == nullptr) return;
    qozList read;
    if (given == nullptr) AUXVIEW_GetContent(this, &read);
    const qozList& content = given != nullptr ? *given : read;
    AUXVIEW_UpdateWindowFrame(this);
    const Matrix4 V = view->data.viewMatrix;
    const Matrix4 S = sheetMatrix(this);
    const Matrix4 VS = V * S;
    std::vector<EntData*> made;

    if (drawName != 0) {
        const char* name = StoredName() != nullptr ? StoredName() : "";
        double height = 0;
        {
            ViewClass* saved = curview;
            curview = curDrawView;
            TEXT_GetModelSize(10, &height);
            curview = saved;
        }
        const short font = SYS_GetTrueTypeFont();
        SYS_SetFont(font, 10, 0);
        const short width = G2D_getstrwidth(name);
        const double wx = std::trunc((view->data.sMinX + view->data.sMaxX) / 2.0 - width / 2.0);
        const double wy = std::trunc(view->data.sMaxY - 4.0);
        Pt3D at;
        if (curDrawView != nullptr) curDrawView->WinToMod(wx, wy, &at.x, &at.y, &at.z);
        auto* label = new TextClass(at, name);
        label->SetTextType(font);
        label->SetHeight(height, 0);
        label->m_flags.pen.SetRGB(PREFS_Foreground());
        label->Regen();
        made.push_back(label);
    }
    if (m_flags.subType == AUXVIEW_Detail && GetNumDefPts() >= 4) {
        const Pt3D c = GetPts(2), r = GetPts(3);
        const double radius = V3Dist2Pts(r, c);
        Pt3D x, y;
        GEOMU_AxisFromNormal(view->data.viewNorm, &x, &y);
        CircleClass circle(c, view->data.viewNorm, x, radius, 0, 360);
        circle.m_flags.pen = m_flags.pen;
        circle.Regen();
        if (EntData* copy = circle.Copy(VS)) made.push_back(copy);
    }
    auto curveToSheet = [&](EntData* e) {
        // A view's lines, its usual content, are told by their exact type
        // (no class derives from a line) rather than by casts down the
        // class tree, which cost each line more than its placing.
        if (e->m_flags.type == ENT_LINE && typeid(*e) == typeid(LineClass)) {
            auto* line = static_cast<LineClass*>(e);
            if (ownLines != nullptr && e->m_flags.owningViewId == m_flags.id &&
                makesSheetLine(line, view->data.viewNorm)) {
                ownLines->push_back(line);
                return;
            }
            if (lineToSheet(line, view->data.viewNorm, VS, &made)) return;
        }
        CurveClass* c = curves::asCurve(e);
        if (c == nullptr) return;
        CurveClass* flat = c->ProjectCurve(Pt3D(0, 0, 0), view->data.viewNorm, 0);
        if (flat == nullptr) return;
        flat->m_flags.pen = e->m_flags.pen;
        EntData* placed = flat->Copy(VS);
        delete flat;
        if (placed == nullptr) return;
        TranslateZZero(placed, nullptr);
        made.push_back(placed);
    };
    if (shadeMode == 17 || shadeMode == 19) {
        if (image != nullptr && imageValid != 0) {
            auto* picture = new PictClass(*image);
            const Pt3D a = GetPts(0), b = GetPts(1);
            Pt3D corners[4] = {a, b, Pt3D(a.x, b.y, 0), Pt3D(b.x, a.y, 0)};
            picture->AssignPts(corners, 4);
            picture->CalcExtents(0);
            made.push_back(picture);
        }
        for (EntData* e : entitiesOf(&content)) {
            if (lineMode != 0 && e->ClassType() == 1) curveToSheet(e);
            else if (e->m_flags.type == ENT_DIMENSION)
                if (EntData* d = dimensionCopy(e, VS)) made.push_back(d);
        }
    } else {
        for (EntData* e : entitiesOf(&content)) {
            switch (e->m_flags.type) {
            case ENT_HATCH: {
                qozList lines;
                static_cast<HatchClass*>(e)->Explode(&lines);
                if (lines.Count() == 0) break;
                std::vector<EntData*> placed;
                for (EntData* l : entitiesOf(&lines)) {
                    l->m_flags.pen = e->m_flags.pen;
                    if (EntData* p = l->Copy(VS)) placed.push_back(p);
                    delete l;
                }
                qozList members;
                for (EntData* p : placed) LINK_ListAdd(members, p);
                GroupClass* group = GROUP_CreateFromList(members);
                for (EntData* p : placed) made.push_back(p);
                if (group != nullptr) {
                    group->m_flags.pen = e->m_flags.pen;
                    TranslateZZero(group, placed.back());
                    made.push_back(group);
                }
                break;
            }
            case ENT_TEXT:
                if (EntData* t = e->Copy(VS)) {
                    t->Regen();
                    TranslateZZero(t, nullptr);
                    made.push_back(t);
                }
                break;
            case ENT_SOLID:
                if (EntData* s = e->Copy(VS)) {
                    if (refacet != 0) s->SetResolution(static_cast<unsigned char>(s->GetResolution()));
                    made.push_back(s);
                }
                break;
            case ENT_DIMENSION:
                if (EntData* d = dimensionCopy(e, VS)) made.push_back(d);
                break;
            default:
                if (e->ClassType() == 1) curveToSheet(e);
                break;
            }
        }
    }
    for (EntData* e : made) {
        if (e->m_flags.type == ENT_DIMENSION && scale != 0) e->ApplyInverseScale(1.0 / scale, 0);
        e->m_flags.owningViewId = 0;
        if (scale != 1 && scale != 0) scalePen(e, scale);
        LINK_ListAdd(*out, e);
    }
    ENTLIST_AssignObjectUpdate(1);
}

namespace {

// The view's sheet entities join the document in one batch; with
// `ownLines`, its own lines are left to be placed instead of copied.
void flattenView(AuxViewClass* view, std::vector<EntData*>* ownLines, const qozList* content = nullptr)
{
    AUXVIEW_SetActive(nullptr);
    qozList made;
    view->ExplodeView(&made, 1, ownLines, content);
    const std::vector<EntData*> placed = entitiesOf(&made);
    for (EntData* e : placed) e->m_flags.owningViewId = 0;
    if (thelist != nullptr) thelist->Append(placed);
}

}  // namespace

void AUXVIEW_FlattenView(AuxViewClass* view)
{
    if (view != nullptr) flattenView(view, nullptr);
}

bool AUXVIEW_IsEmty(AuxViewClass* view)
{
    if (view == nullptr) return true;
    // The first live child of a content kind answers: a view holds as many
    // records as the model shows curves. The direction is asked first: the
    // records of the model shown come before them, and asking each of those
    // for its partner would read every model entity.
    for (const SmartStruct* r = view->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD)
            for (short kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY})
                if (LINK_Match(r, LINK_DIR_CHILD, kind)) return false;
    return true;
}

namespace {

// The live drawing views of the document, in list order.
std::vector<AuxViewClass*> documentViews()
{
    std::vector<AuxViewClass*> views;
    if (thelist == nullptr) return views;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (AuxViewClass* v = AUXVIEW_Cast(el->Data()); v != nullptr && v->m_flags.deleted == 0) views.push_back(v);
    return views;
}

// Flattens the views that have content: each one's sheet entities join the
// document, and the view goes together with everything it owned (left
// alive, that would stay hidden behind its exploded copy, owned by a deleted
// view). With `record`, every step goes to the undo list's top command:
// undo takes the sheet entities away and gives back the views, their
// content and their links. Returns the number of views flattened.
long flattenViews(const std::vector<AuxViewClass*>& views, UndoList* record)
{
    long flattened = 0;
    const EntListElement* lastBefore = thelist != nullptr ? thelist->GetLast() : nullptr;
    for (AuxViewClass* v : views) {
        if (v == nullptr || v->m_flags.deleted != 0 || AUXVIEW_IsEmty(v)) continue;
        // Without undo the view's own lines, which go anyway, become its
        // sheet lines: a copy of each, and each retired, would cost the
        // flattening most of its time.
        // One walk of the view's links per kind, shared with the explosion:
        // asking for the i-th child walks the chain again each time, which
        // made a view of many curves quadratic.
        AUXVIEW_SetActive(nullptr);
        qozList content;
        AUXVIEW_GetContent(v, &content);
        std::vector<EntData*> ownLines;
        flattenView(v, record == nullptr ? &ownLines : nullptr, &content);
        const Matrix4 placing = v->view != nullptr ? v->view->data.viewMatrix * sheetMatrix(v) : Matrix4();
        AUXVIEW_DropRefinement(v);
        if (record != nullptr) {
            v->Undo(UNDO_FLAGS, 0);
            for (EntData* e : entitiesOf(&content)) e->Undo(UNDO_FLAGS, 0);
        }
        const short saveLinks = record != nullptr ? 1 : 0;
        LINK_RemoveLinks(v, saveLinks, 0);
        v->SetDeleted(2);
        // The explosion listed the view's own lines as it met them in this
        // very content, so one step along both tells them apart.
        size_t nextOwn = 0;
        for (EntData* e : entitiesOf(&content)) {
            LINK_RemoveLinks(e, saveLinks, 0);
            const bool own = nextOwn < ownLines.size() && ownLines[nextOwn] == e;
            if (own) ++nextOwn;
            else e->SetDeleted(2);
        }
        if (!ownLines.empty() && v->view != nullptr) {
            for (EntData* e : ownLines) ownLineToSheet(static_cast<LineClass*>(e), v->view->data.viewNorm, placing, v->scale);
            ENTLIST_AssignObjectUpdate(1);
        }
        ++flattened;
    }
    // The sheet entities are the ones the flattening appended to the list.
    if (record != nullptr && thelist != nullptr) {
        EntListElement* el = lastBefore != nullptr ? lastBefore->Next() : thelist->GetFirst();
        for (; el != nullptr; el = el->Next())
            if (el->Data() != nullptr) record->RemoveEnt(el->Data(), UNDO_RemoveCopy);
    }
    return flattened;
}

// The undo name of flattening views as a command.
constexpr unsigned kFlattenUndoName = 6447;
// The resolution of a photo-rendered view's screen picture.
constexpr double kScreenImageDpi = 150.0;

}  // namespace

void AUXVIEW_FlattenUnlinked(AuxViewClass* view, AuxViewGivenContent* unlinked)
{
    // A view that made nothing is left, as an empty view is by flattening.
    if (view == nullptr || unlinked == nullptr || unlinked->made.empty() || view->m_flags.deleted != 0)
        return;
    AUXVIEW_SetActive(nullptr);
    qozList content, copies;
    for (EntData* e : unlinked->made) LINK_ListAdd(content, e);
    std::vector<EntData*> ownLines;
    view->ExplodeView(&copies, 1, &ownLines, &content);
    const Matrix4 placing =
        view->view != nullptr ? view->view->data.viewMatrix * sheetMatrix(view) : Matrix4();
    AUXVIEW_DropRefinement(view);
    LINK_RemoveLinks(view, 0, 0);
    view->SetDeleted(2);
    // The explosion listed the own lines in the content's order; the rest of
    // the content, copied, never joined the document.
    size_t nextOwn = 0;
    for (EntData* e : unlinked->made) {
        if (nextOwn < ownLines.size() && ownLines[nextOwn] == e) ++nextOwn;
        else delete e;
    }
    unlinked->made.clear();
    if (view->view != nullptr)
        for (EntData* e : ownLines)
            ownLineToSheet(static_cast<LineClass*>(e), view->view->data.viewNorm, placing, view->scale);
    std::vector<EntData*> placed = entitiesOf(&copies);
    for (EntData* e : placed) e->m_flags.owningViewId = 0;
    if (thelist != nullptr) {
        thelist->Append(ownLines);
        thelist->Append(placed);
    }
    ENTLIST_AssignObjectUpdate(1);
}

void AUXVIEW_FlattenFile() { flattenViews(documentViews(), nullptr); }

long AUXVIEW_FlattenViews(const std::vector<AuxViewClass*>& views, UndoList* record)
{
    return flattenViews(views, record);
}

long AUXVIEW_FlattenViewsCommand(const std::vector<AuxViewClass*>* views)
{
    const std::vector<AuxViewClass*> chosen = views != nullptr ? *views : documentViews();
    const bool recording = undo != nullptr && undo->InitList(ISTR_Text(kFlattenUndoName).c_str(), 1) == 1;
    const long flattened = flattenViews(chosen, recording ? undo : nullptr);
    if (recording) undo->CloseList();
    return flattened;
}

short AuxViewClass::CalculateSizeDueToDPI(unsigned w, unsigned h, double dpi, unsigned& outW, unsigned& outH)
{
    outW = outH = 0;
    if (view == nullptr || curDrawView == nullptr) return 0;
    double x1 = 0, y1 = 0, z = 0, x2 = 0, y2 = 0;
    curDrawView->WinToMod(static_cast<short>(view->data.sMinX), static_cast<short>(view->data.sMinY), &x1, &y1, &z);
    curDrawView->WinToMod(static_cast<short>(view->data.sMaxX), static_cast<short>(view->data.sMaxY), &x2, &y2, &z);
    const double pixels = static_cast<double>(view->data.sMaxX) - view->data.sMinX;
    // A frame without width or height has no pixels per unit: no image.
    if (!(std::fabs(x2 - x1) > 0) || pixels <= 0 || view->data.sMaxY == view->data.sMinY) return 0;
    const double k = pixels / (x2 - x1);
    if (!std::isfinite(k) || k <= 0) return 0;
    auto clampToU32 = [](double v) -> unsigned {
        if (!(v > 0)) return 0;
        if (v >= 4294967295.0) return 4294967295u;
        return static_cast<unsigned>(v);
    };
    outW = clampToU32(w / k * dpi);
    outH = clampToU32(h / k * dpi);
    return outW > 0 && outH > 0 ? 1 : 0;
}

void AuxViewClass::RenderImage()
{
    if (view == nullptr) return;
    if (shadeMode == 17 || shadeMode == 18 || shadeMode == 19) CenterObjects(0);
    qozList content;
    AUXVIEW_GetContent(this, &content);
    EntListClass temporary;
    {
        DocumentListScope scope;
        std::vector<EntData*> shown = entitiesOf(&content);
        if ((m_flags.subType == AUXVIEW_Section || m_flags.subType == AUXVIEW_AlignedSection) && sectionOnly == 0 &&
            sectionImagePending != 0) {
            sectionImagePending = 0;
            if (m_flags.subType == AUXVIEW_Section) RegenSectionView(this);
            else RegenAlignedSectionView(this);
        }
        for (EntData* e : entitiesOf(&sectionSolids)) shown.push_back(e);
        thelist = &temporary;
        for (EntData* e : shown) {
            e->m_flags.owningViewId = 0;
            temporary.Insert(e);
        }
        UpdateModelExtents();
        AUXVIEW_UpdateWindowFrame(this);
        curview = view;
        if (rtiMgr.IsPhotorenderEmulated()) thelist = scope.Saved();
        RND2_AuxViewRender how;
        how.renderKind = shadeMode;
        how.viewId = static_cast<short>(m_flags.id);
        how.printing = globals != nullptr && globals->printing != 0 ? 1 : 0;
        unsigned w = static_cast<unsigned>(std::max(0, view->data.sMaxX - view->data.sMinX));
        unsigned h = static_cast<unsigned>(std::max(0, view->data.sMaxY - view->data.sMinY));
        // On screen at 150 dpi of a frame of at most 1000 pixels a side; in
        // print at the print resolution, within the print image's budget.
        if (how.printing == 0) RND2_CapAuxViewWindow(w, h);
        const double dpi = how.printing == 0 ? kScreenImageDpi
                           : imageResolution > 0 ? imageResolution
                                                 : PRN_Printer().maxHRes;
        unsigned width = 0, height = 0;
        if (CalculateSizeDueToDPI(w, h, dpi, width, height)) {
            if (how.printing != 0) RND2_CapPrintImage(width, height);
            PictClass* picture = nullptr;
            qozRenderImage* printed = nullptr;
            if (RND2_RenderAuxViewToImage(view, width, height, how, &picture, &printed)) {
                if (printed != nullptr) {
                    delete renderImage;
                    renderImage = printed;
                    imageResolution = dpi;
                }
                if (picture != nullptr) {
                    // The content changed since the last print image.
                    delete renderImage;
                    renderImage = nullptr;
                    delete image;
                    image = picture;
                    imageValid = 1;
                }
            }
        }
        thelist = &temporary;
        for (EntData* e : shown) e->m_flags.owningViewId = m_flags.id;
        // The temporary list lets go of the entities without deleting them.
        temporary.FreeList(0);
    }
    ENTLIST_UpdateWindowExtents(1);
}
