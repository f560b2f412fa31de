// The drawing view entity (type 31): a frame on the sheet showing the model
// through a view of its own, at its own scale. Its value record, the entity
// with its file record, copies and undo; the mapping between its own view
// and the sheet, alignment and sizing; the in-place editing state; and its
// display (auxview.cpp, auxview_placement.cpp, auxview_display.cpp).
//
// Frame fields: frameTop holds the smaller y of the own view's window and
// frameBottom the larger; definition point 0 is the frame's upper-left
// corner on the sheet and point 1 its lower-right one.
#pragma once

#include <initializer_list>

#include <vector>

#include <cstdint>
#include <type_traits>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"

class ViewClass;
class PictClass;
struct TriFacet;

// The model a sheet's views show.
struct AuxViewShown {
    std::vector<EntData*> entities;
};

// What a view on a sheet shows and holds, handed to its centring and
// shrinking instead of read through all its links: the model it shows, and
// either the curves it made of it outside the document, tied to nothing (a
// standard view whose sheet is flattened as soon as it is made: a link to
// each model entity and to each curve made would only be taken away again),
// or, when `linked`, its linked content, the view being tied to the model
// shown and to nothing else.
struct AuxViewGivenContent {
    AuxViewShown* shown = nullptr;
    std::vector<EntData*> made;
    bool linked = false;
};

// A view's content box in its own view's coordinates, measured by the first
// placement step given it and taken as it is by the steps after it: a view
// centred, weighed against its frame and fitted to its content one step
// after another, with nothing of its content changed between, is measured
// once rather than at each step.
struct AuxViewContentBox {
    bool measured = false;
    bool skipTextAndDims = false;
    double xmin = 0;
    double ymin = 0;
    double xmax = 0;
    double ymax = 0;
};

// The plain fields of the value record, in the record's order. Trivially
// copyable: the undo record holds them as bytes.
struct AuxViewValues {
    double frameLeft = 0;
    double frameRight = 0;
    double frameTop = 0;
    double frameBottom = 0;
    double scale = 1.0;
    short reservedShort = 1;
    short active = 0;
    short autoShrink = 0;
    short drawBorder = 0;
    short showFrame = 0;
    short drawName = 0;
    short drawScale = 0;
    short reverseDirection = 0;
    short renderMode = 7;
    short shadeMode = 0;
    unsigned char shadePass = 0;
    short lineMode = 7;
    unsigned char stateFlag = 1;
    short alignment = 0;
    short sectionHatch = 0;
    short sectionOnly = 0;
    short projectCurves = 0;
    double dashSize = 0;
    double reservedDouble = 0;
    double simplifyCurves = 0;
    double frozen = 0;
    Pt3D sheetNormal{0, 0, 1};
    unsigned char hlOptions[5] = {0, 0, 0, 0, 0};
    unsigned char drawGuard = 0;
    double imageResolution = 0;
    short imageValid = 0;
};
static_assert(std::is_trivially_copyable_v<AuxViewValues>);

// The value record: the plain fields, the own view (owned by the drawing
// view, copied as a pointer) and the rendered picture (owned, copied deeply).
struct AuxViewData : AuxViewValues {
    AuxViewData() = default;
    AuxViewData(const AuxViewData& from);
    AuxViewData& operator=(const AuxViewData& from);
    ~AuxViewData();
    // Every field; `view` as a pointer, `image` as a new copy of the source's
    // (the destination's old picture is deleted first).
    void Copy(const AuxViewData& from);

    ViewClass* view = nullptr;
    PictClass* image = nullptr;
};

// Kinds: the sub-type of the entity's flags.
enum : unsigned char {
    AUXVIEW_Detail = 1,
    AUXVIEW_Section = 2,
    AUXVIEW_Auxiliary = 4,
    AUXVIEW_Standard = 6,
    AUXVIEW_AlignedSection = 7,
};

class qozRenderImage;

class AuxViewClass : public EntData, public AuxViewData {
public:
    AuxViewClass();
    // A view of `source` framed by two sheet corners (upper-left, then
    // lower-right); the third argument is not used.
    AuxViewClass(ViewClass* source, Pt3D* corners, double unused);
    ~AuxViewClass() override;

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcExtents(short how) override;
    bool ViewBoxIsModelBoxSeen() const override { return false; }
    void Modify(short how, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override { return Copy(m, 0); }
    using EntData::Copy;
    short EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info) override;
    short Regen() override { return Regen(1); }
    void Draw(short mode) override;

    // Regeneration: the line pass then the shaded pass (1 when both
    // succeeded); one pass in the current render mode; the content of the
    // view's kind.
    short Regen(short render);
    short _Regen(short render);
    short RegenDependingOnSubType();
    // Sets the dash length and restyles the hidden curves.
    void UpdateDashLength(double d);
    // New, unlinked sheet entities for the view's content, appended. With
    // `ownLines`, the lines the view owns that would be copied are listed
    // there instead, uncopied: a flattening nobody can undo places them on
    // the sheet themselves. `content`, when the caller has read it already,
    // is the view's content (AUXVIEW_GetContent).
    void ExplodeView(qozList* out, short refacet, std::vector<EntData*>* ownLines = nullptr,
                     const qozList* content = nullptr);
    // The photo-rendered picture of the view.
    void RenderImage();
    // The pixel size of an image of the view at a resolution; 0 (and a size
    // of 0) for a frame without width or height.
    short CalculateSizeDueToDPI(unsigned w, unsigned h, double dpi, unsigned& outW, unsigned& outH);
    AuxViewClass* Copy(const Matrix4& m, unsigned char kind);
    void CopyData(const long* saved);
    void CopyData(AuxViewClass* other);
    double Scale() const { return scale; }
    void Scale(double s) { scale = s; }
    void DrawName(short on) { drawName = on; }
    void DrawScale(short on) { drawScale = on; }
    void AutoName(const char* label);
    void ShrinkPercent(double p);
    short ImageForPrintingIsRelevant(double dpi) const;
    void ResetRegenDue();
    void GetParents(short kind, qozList* list);
    // The view's dependants through links of one kind (live, not views).
    void GetChildren(short kind, qozList* list);
    // GetChildren of each of `kinds` in turn, then with `parentKind` (not
    // 0) GetParents of that kind but solids, all in one walk of the links:
    // a view's chain holds a record for each curve it shows and each it
    // made, and walking it once a kind cost more than using what it found.
    void GetLinked(std::initializer_list<short> kinds, short parentKind, qozList* list);
    void DrawTriad(short mode);

    // Placement, alignment and sizing.
    short OnBorder(short x, short y) const;
    // Whether a window point lies on the name or scale the view writes
    // under its content.
    bool OnLabel(short x, short y) const;
    void Align(AuxViewClass* other);
    // With `given`, the content measured is that record's (AuxViewGivenContent).
    // With `box`, the content's box is the one it keeps when measured, and
    // is kept there when not (AuxViewContentBox).
    void ShrinkView(const AuxViewGivenContent* given = nullptr, AuxViewContentBox* box = nullptr);
    void CenterObjects(short skipTextAndDims, const AuxViewGivenContent* given = nullptr,
                       AuxViewContentBox* box = nullptr);
    void ZoomExtents(double factor);
    // The scale at which the content (with `given`, that record's) fills
    // the frame, 0 when the view does not face the sheet or has nothing to
    // measure.
    double ExtentsScale(const AuxViewGivenContent* given = nullptr, AuxViewContentBox* box = nullptr);
    // Rescales the view's own content to `fresh` and centres it.
    void ZoomTo(double fresh);
    void Activate(short on);
    short RegenPosition();
    void GetAllEntities(qozList* list, short unused);

    // The solid halves a section keeps (entity pointers, outside the
    // document): the view's own, replaced at each regeneration of the
    // section and deleted with the view.
    qozList sectionSolids;
    short sectionImagePending = 1;
    // The print image of a photo-rendered view (the view's own), rendered
    // while printing at the print resolution.
    qozRenderImage* renderImage = nullptr;
};

// The undo record of a view's value record: the plain fields and a picture
// of its own, which the record's release callback frees.
struct AuxViewSnapshot {
    AuxViewValues values;
    PictClass* image;
};
static_assert(std::is_trivially_copyable_v<AuxViewSnapshot>);

// Takes the view's record as a snapshot holding a new copy of its picture.
AuxViewSnapshot SaveAuxData(const AuxViewClass* view);
// Copies a saved record into the view, which takes over its picture, keeps
// its own view and is left inactive; 0 for a null entity or record or an
// entity that is no drawing view.
short RestoreAuxData(EntData* entity, long* saved, long length);
// Frees the picture a saved record holds.
void ReleaseAuxData(EntData* entity, long* saved, long length);

// The entity as a drawing view, or null. Inline: the repaint asks it of
// every entity of the document.
inline AuxViewClass* AUXVIEW_Cast(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_DRAWING_VIEW ? static_cast<AuxViewClass*>(e) : nullptr;
}
inline const AuxViewClass* AUXVIEW_Cast(const EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_DRAWING_VIEW ? static_cast<const AuxViewClass*>(e) : nullptr;
}

// Walk callbacks: adds live entities that are not drawing views to a
// qozList; draws one entity of a view's content. Both answer 1.
short AddListCB(EntData* entity, void* list);
short DrawOneCB(EntData* entity, void*);
// What a view's shaded display draws: its content, each entity once;
// without `hiddenCurves` the hidden edges its line pass made stay out (the
// shaded bodies hide what lies behind them, and the 3-D pass would draw
// those curves as plain lines on the plane they were flattened onto).
std::vector<EntData*> AUXVIEW_ShadedContent(AuxViewClass* view, bool hiddenCurves);

// A curve generated by a view: it has an owning view and a kind-91 parent.
short AUXVIEW_IsFeature(EntData* entity);
short AUXVIEW_AddNewViewEntities(EntData* entity);
short AUXVIEW_ViewChange(short id);

// Sheet mapping.
void GetViewDiagonals(AuxViewClass* view, Pt3D* out2);
Pt3D GetModelCenter(AuxViewClass* view);
Pt3D ViewToSheet(AuxViewClass* view, const Pt3D& viewPoint);
void AUXVIEW_UpdateWindowFrame(AuxViewClass* view);
// The picture of a photo-rendered drawing view for the render scene,
// rendered first when the view has none, and the normal of its sheet; null
// for anything else.
const PictClass* AUXVIEW_RenderedPicture(EntData* view, Pt3D* normal);
// The facets of a body of a shaded view for a page: meshed at the body's own
// resolution with grids of aspect 4 and sorted back to front through the
// view's own view over the whole of its plane (the frame cuts them after;
// the view's box would cull them, and the display's facets may be none).
// Their count, 0 when there are none; the list lasts until
// RND_FreeSortedFacets.
long AUXVIEW_SortedBodyFacets(AuxViewClass* view, EntData* body, TriFacet** list);
// Where a point of a view's content (in the view's model space) lies on the
// sheet: through the view's projection and its frame.
Pt3D AUXVIEW_ContentToSheet(AuxViewClass* view, const Pt3D& modelPoint);
// Snapping on the sheet to the views' content without opening a view
// (SnapPointsHooks::sheetViewPoint): the cached point of a curve of the
// shown view whose frame holds the window point (x, y) nearest it, within
// `radius` pixels and of a kind `mask` allows, as a point of the sheet.
short AUXVIEW_SheetSnapPoint(short x, short y, int radius, const unsigned char* mask, Pt3D* point, short* kind);
void AlignAuxView(AuxViewClass* view, AuxViewClass* other);
void DetailCalcBoundingBox(AuxViewClass* view, double* xmin, double* ymin, double* xmax, double* ymax);
void UpdateModelExtents();

// In-place editing: the view being edited is kept as ENT_State's
// activeAuxView, editedDrawingView and activeDrawingViewId; this sets the
// three together.
void AUXVIEW_SetActive(AuxViewClass* view);
void AUXVIEW_DeActivate();
short AUXVIEW_IsActiveEntity(const EntData* entity);
ViewClass* AUXVIEW_GetViewClass(EntData* entity);
// Pans a view being edited on its sheet: its frame limits and box by
// (dx, dy) and its picture's flat offset by the fractions of the window
// view's size.
void AUXVIEW_Pan(AuxViewClass* view, double dx, double dy, double viewWidth, double viewHeight);
// The zoom stroke: zooms the active view to its content (factor 0.85) and
// repaints the sheet; always 0.
short ZoomAuxView(short unused);

// Editing in place (auxview_editing.cpp). ChangeActivation leaves the view
// being edited, if any, and makes `view` the one edited unless it is null.
void ChangeActivation(AuxViewClass* view);
// A drag of the view's frame from window point (x0, y0) to (x1, y1) with a
// border code of OnBorder (1 to 12), or 13 to move the view freely: corners
// and edges resize, the other codes move the view along their axis.
void MoveOrResize(AuxViewClass* view, short x0, short y0, short x1, short y1, short code);
// The last drawing view of the document whose window frame holds the
// window point: live, free, shown, on a visible layer; null when the sheet
// is turned away from its plane or none holds it.
AuxViewClass* SearchAllViews(short x, short y);
// The drawing views of the document in list order, whatever their state;
// walked again only when the list's elements changed (its stamp), so that
// clicks and repaints do not search the whole document for its few views.
const std::vector<AuxViewClass*>& AUXVIEW_ListedViews();

// The change-view list's positions and the standard view ids: positions 0
// to 5 and 7 to 15 are the sixteen standard views, the separator at 6 and
// the user views from 16 map by an offset of 84 (any id of 90 and up is a
// list position). ViewIdToItem gives -1 for what is no position.
short ItemToViewId(unsigned position);
short ViewIdToItem(unsigned id);
// The list position of the separator between the two groups of views.
inline constexpr unsigned AUXVIEW_ChangeViewSeparator = 6;
inline constexpr unsigned AUXVIEW_FirstUserViewItem = 16;

// Display.
void AUXVIEW_DrawAll(short mode);
// What the sheet shows of the drawing views AUXVIEW_DrawAll draws: 0 none,
// 1 some, 2 some and a shaded one among them.
short AUXVIEW_SheetViews();
void AUXVIEW_DrawFrame(AuxViewClass* view, short how, short unused, short previous);
void DrawMarker(short kind, short x, short y, short penMode);
void DrawAuxViewBox(AuxViewClass* view);
void DrawDetailCircle(AuxViewClass* view);
// The scale label: "(s:1)" at 1 and above, else "(1:1/s)", in plain
// decimals with at most four places.
void AUXVIEW_ScaleLabel(double scale, char* out, unsigned size);

// The 2-D calls the display makes, in one table so that the drawing can be
// followed where no window exists; filled with the platform's drawing.
struct AuxViewDrawCalls {
    void (*winClip)(short x1, short y1, short x2, short y2);
    void (*penMode)(short mode, short width, short pattern);
    void (*setColor)(short index);
    void (*setRGBColor)(const RGB8& colour);
    void (*line)(short x1, short y1, short x2, short y2);
    void (*box)(short x1, short y1, short x2, short y2);
    void (*rect)(short mode, short x1, short y1, short x2, short y2, short pattern);
    void (*poly)(short pattern, long n, const short* x, const short* y, short mode);
    void (*text)(short x, short y, const char* s);
    short (*textWidth)(const char* s);
    void (*font)(short font, short size, short style);
};
AuxViewDrawCalls& AUXVIEW_DrawCalls();

// Back to the state at start-up: no view being edited, no hidden-line job
// running.
void DRAWING_ResetState();
