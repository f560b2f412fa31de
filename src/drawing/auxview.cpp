// The drawing view entity: its value record, construction, the file record
// of versions 2 to 7, copies, undo, extents, picking, modification, the
// automatic name, frame resizing and how entities are tied to a view.
#include "drawing/auxview.h"
#include "drawing/auxview_support.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "annotation/picture.h"
#include "base/assertion.h"
#include "base/fileio.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/view.h"
#include "input/entity_pick_tests.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/core/select_records.h"
#include "render/render_image.h"

namespace {

constexpr const char* kSource = "drafting/auxview";
// The highest record version ReadOther accepts and the one WriteOther uses for current files. A
// change to the record layout needs this number, versionForLevel and the version tests in both
// methods to move together.
constexpr short kNewestVersion = 7;

// The record version written at a file level (negative: the newest format).
short versionForLevel(short level)
{
    // The bounds are inclusive: levels 0 to 5 give version 2, levels 6 to 8 give version 3, and
    // level 9 onwards gives the newest again. Versions 4 to 6 are never chosen for writing, but
    // ReadOther still accepts them.
    if (level < 0) return kNewestVersion;
    if (level <= 5) return 2;
    if (level <= 8) return 3;
    return kNewestVersion;
}

bool isFinite(double v) { return std::isfinite(v); }
// A point counts as finite when all three coordinates do, so one NaN or infinity is enough to make
// ReadOther refuse a sheet normal.
bool isFinite(const Pt3D& p) { return isFinite(p.x) && isFinite(p.y) && isFinite(p.z); }

// Gives a new picture that the caller owns and must delete, or null when there is nothing to copy.
PictClass* copyPicture(const PictClass* from)
{
    if (from == nullptr) return nullptr;
    auto* p = new PictClass();
    *p = *from;
    return p;
}

// Keeps the definition-point count at most n while it lives.
class DefPointLimit {
public:
    // Holds a reference to the count, so the counted object must outlive the limiter. Only the
    // number is lowered and the points themselves stay stored: with 6 points and n = 2 the code in
    // the scope sees 2, and afterwards 6 again. A count already below n is left alone.
    DefPointLimit(int32_t& count, int32_t n) : m_count(count), m_saved(count)
    {
        if (m_count > n) m_count = n;
    }
    // Restoring in the destructor covers early returns as well, which EntSelect relies on when a
    // definition point is hit. A change made to the count inside the scope is overwritten here.
    ~DefPointLimit() { m_count = m_saved; }

private:
    int32_t& m_count;
    int32_t m_saved;
};

}  // namespace

// ---- The value record ----

AuxViewData::AuxViewData(const AuxViewData& from) : AuxViewValues() { Copy(from); }

// The self test keeps the record from deleting the picture it is about to copy; Copy makes the
// same test for direct callers.
AuxViewData& AuxViewData::operator=(const AuxViewData& from)
{
    if (this != &from) Copy(from);
    return *this;
}

// Only the picture is owned at this level. The view pointer is merely held, and AuxViewClass
// deletes it.
AuxViewData::~AuxViewData() { delete image; }

// Copies the plain values, shares the view pointer and duplicates the picture. A caller that owns
// its view must replace or restore the pointer afterwards, as AuxViewClass::Copy and CopyData do,
// or two owners would delete the same view.
void AuxViewData::Copy(const AuxViewData& from)
{
    if (this == &from) return;
    static_cast<AuxViewValues&>(*this) = from;
    view = from.view;
    // The picture is always this record's own: the old one goes, a copy of
    // the source's comes.
    PictClass* fresh = copyPicture(from.image);
    delete image;
    image = fresh;
}

// ---- Construction ----

AuxViewClass::AuxViewClass()
{
    m_flags.SetType(ENT_DRAWING_VIEW);
    m_flags.SetSubType(AUXVIEW_Detail);
    m_flags.pen.SetRGB(PREFS_Foreground());
}

// Builds a detail view from a copy of the source view and two corners in model space. Without
// corners the frame keeps its defaults, and without a source the corners are used as frame
// coordinates unconverted.
AuxViewClass::AuxViewClass(ViewClass* source, Pt3D* corners, double)
{
    m_flags.SetType(ENT_DRAWING_VIEW);
    m_flags.SetSubType(AUXVIEW_Detail);
    if (source != nullptr) {
        view = static_cast<ViewClass*>(source->Copy(Matrix4()));
        if (view != nullptr) view->data.inDrawingView = 1;
    }
    if (corners == nullptr) return;
    AssignPts(corners, 2);
    // The conversion works on a local copy, so the caller's corners and the definition points just
    // assigned stay in model space while the frame gets view coordinates.
    Pt3D c[2] = {corners[0], corners[1]};
    if (source != nullptr) source->ModToView(2, c);
    // The corners are not sorted: the first gives left and bottom, the second right and top. View
    // coordinates (0, 10) and (20, 0) give left 0, right 20, top 0 and bottom 10, which fits
    // ShrinkPercent, where the height is bottom minus top.
    frameLeft = c[0].x;
    frameRight = c[1].x;
    frameTop = c[1].y;
    frameBottom = c[0].y;
    if (view != nullptr) {
        view->data.viewMin.x = frameLeft;
        view->data.viewMax.x = frameRight;
        view->data.viewMin.y = frameTop;
        view->data.viewMax.y = frameBottom;
    }
}

AuxViewClass::~AuxViewClass()
{
    // The global active view is cleared first, so that it does not go on pointing at a deleted
    // object.
    if (ENT_State().activeAuxView == this) AUXVIEW_SetActive(nullptr);
    AUXVIEW_DropRefinement(this);
    delete view;
    view = nullptr;
    AUXVIEW_ClearSectionSolids(this);
    delete image;
    // The null matters: the base destructor runs next and deletes image again, which does nothing
    // on a null pointer.
    image = nullptr;
    delete renderImage;
    renderImage = nullptr;
}

// ---- Copies ----

AuxViewClass* AuxViewClass::Copy(const Matrix4& m, unsigned char kind)
{
    auto* copy = new AuxViewClass();
    copy->AuxViewData::Copy(*this);
    copy->frozen = 0;
    // The value copy above left the source's view pointer in the new object. It has to be replaced
    // by a copy, or by null, before anything can delete either entity.
    copy->view = view != nullptr ? static_cast<ViewClass*>(view->Copy(m)) : nullptr;
    if (copy->view != nullptr) copy->view->data.inDrawingView = 1;
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // Set after the flags, so that the requested sub-type wins over the copied one, and before the
    // test for a standard view below, which must see the final sub-type.
    if (kind != 0) copy->m_flags.SetSubType(kind);
    const long n = GetNumDefPts();
    if (n > 0) {
        std::vector<Pt3D> pts(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = GetPts(i);
        // The points are transformed in a temporary array, so the source's own definition points
        // do not move.
        MAT_MultPts(n, pts.data(), m);
        copy->AssignPts(pts.data(), n);
    }
    if (const char* name = StoredName()) copy->SetName(name);
    std::memcpy(copy->hlOptions, hlOptions, sizeof hlOptions);
    // A standard view draws the entities it is linked to, so the copy needs the same links before
    // it is regenerated.
    if (copy->m_flags.subType == AUXVIEW_Standard) {
        qozList shown;
        GetParents(LINK_AUXVIEW_PARENT, &shown);
        for (long i = 0; i < shown.Count(); ++i)
            LINK_AddPCLink(LINK_ListEntity(&shown, i), copy, LINK_AUXVIEW_PARENT, 0, 2);
        copy->Regen(0);
    }
    return copy;
}

// Takes over the values and picture of a saved record but keeps this entity's own view. The
// pointer must address a complete AuxViewData, since no length is passed that could be checked.
void AuxViewClass::CopyData(const long* saved)
{
    if (saved == nullptr) return;
    ViewClass* own = view;
    AuxViewData::Copy(*reinterpret_cast<const AuxViewData*>(saved));
    view = own;
}

void AuxViewClass::CopyData(AuxViewClass* other)
{
    if (other == nullptr || other == this) return;
    AuxViewData::Copy(*other);
    view = nullptr;
}

// ---- Undo ----

AuxViewSnapshot SaveAuxData(const AuxViewClass* view)
{
    AuxViewSnapshot s{};
    s.values = *view;
    s.image = copyPicture(view->image);
    return s;
}

short RestoreAuxData(EntData* entity, long* saved, long length)
{
    AuxViewClass* view = AUXVIEW_Cast(entity);
    // A record shorter than the snapshot is refused before any of its bytes are interpreted.
    if (view == nullptr || saved == nullptr || length < static_cast<long>(sizeof(AuxViewSnapshot))) return 0;
    auto* s = reinterpret_cast<AuxViewSnapshot*>(saved);
    static_cast<AuxViewValues&>(*view) = s->values;
    // The view takes over the record's picture; the record keeps none.
    delete view->image;
    view->image = s->image;
    // With the pointer cleared, a later ReleaseAuxData on the same record deletes nothing, and the
    // view remains the single owner.
    s->image = nullptr;
    // The restored values may include an active state from the time of saving. The view is always
    // left inactive, and the global pointer is cleared if it named this view.
    view->active = 0;
    if (ENT_State().activeAuxView == view) AUXVIEW_SetActive(nullptr);
    return 1;
}

// The counterpart of RestoreAuxData for a record that is thrown away: it frees a picture still
// held there. After a restore, or when called twice, the pointer is null and nothing happens.
void ReleaseAuxData(EntData*, long* saved, long length)
{
    if (saved == nullptr || length < static_cast<long>(sizeof(AuxViewSnapshot))) return;
    auto* s = reinterpret_cast<AuxViewSnapshot*>(saved);
    delete s->image;
    s->image = nullptr;
}

void AuxViewClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Valid actions are 1 to 15. Anything else is reported and records nothing.
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    // Only this action saves the view's values; the others go straight to the general undo record.
    // The snapshot is a local variable, so the hook has to take its bytes during the call, and the
    // picture they point to goes with them.
    if (action == 6) {
        const EntHooks& h = ENT_Hooks();
        AuxViewSnapshot s = SaveAuxData(this);
        if (h.undoSaveMiscData != nullptr)
            h.undoSaveMiscData(this, reinterpret_cast<long*>(&s), static_cast<long>(sizeof s), RestoreAuxData,
                               ReleaseAuxData);
        else
            delete s.image;
    }
    ENTU_RecordUndo(this, action, flag);
}

// ---- Entity slots ----

void AuxViewClass::CalcExtents(short how)
{
    // Only the frame counts, in the sheet's view.
    ViewClass* saved = curview;
    if (curDrawView != nullptr) curview = curDrawView;
    {
        // The first two definition points are the frame corners. Limiting the count makes the base
        // class measure those two and ignore further points; the inner scope restores the count
        // right after the call.
        DefPointLimit limit(m_numDefPts, 2);
        EntData::CalcExtents(how);
    }
    curview = saved;
}

short AuxViewClass::EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info)
{
    if (curDrawView == nullptr) return 0;
    const Pt3D& n = curDrawView->data.viewNorm;
    const double d = sheetNormal.x * n.x + sheetNormal.y * n.y + sheetNormal.z * n.z;
    // The sheet must be seen face on, from the front or the back: for unit normals the limit
    // allows a tilt of about a quarter of a degree. Written as a negated test, it also turns away
    // a NaN.
    if (!(d > 0.99999 || d < -0.99999)) return 0;
    const EntHooks& h = ENT_Hooks();
    const bool defPoints = h.pickDefPoints != nullptr ? h.pickDefPoints(settings) : settings.pickPoints != 0;
    if (defPoints && h.checkDefPtInBox != nullptr) {
        // Only the two frame corners can be picked as definition points, as in CalcExtents.
        DefPointLimit limit(m_numDefPts, 2);
        if (h.checkDefPtInBox(this, settings, dist, info) != 0) return 1;
    }
    // A click on the frame or on the name and scale under the content picks
    // the view itself; a click inside picks what the view shows.
    if (dist == nullptr || info == nullptr || info->clickPick == 0 || view == nullptr || curview == nullptr) return 0;
    double wx = 0, wy = 0;
    // The first four values of dist are read as a pick box, and its middle is the click: x values
    // 10 and 20 give 15. The border and label tests need window pixels, hence the conversion and
    // the rounding.
    curview->ViewToWin(0.5 * (dist[0] + dist[2]), 0.5 * (dist[1] + dist[3]), 0.0, &wx, &wy);
    const short x = static_cast<short>(std::lround(wx)), y = static_cast<short>(std::lround(wy));
    if (OnBorder(x, y) == 0 && !OnLabel(x, y)) return 0;
    if (info != nullptr) {
        Pt3D at(0, 0, 0);
        curview->WinToMod(wx, wy, &at.x, &at.y, &at.z);
        ENTSEL_AddPId(info, this, -1, at, nullptr, PICK_KIND_EXTENTS);
    }
    return 1;
}

void AuxViewClass::Modify(short how, Matrix4 m, Pt3D*)
{
    // Moving single points needs both a selection and stored points; without either the whole
    // entity is transformed instead.
    if (how == 1 && (SelectPIdCount() == 0 || !AllocatedPts())) how = 2;
    if (how == 1) {
        // Only the translation, held in the last row of the matrix, applies to selected points;
        // any rotation or scaling in it is ignored in this mode.
        const Pt3D step(m.m[3][0], m.m[3][1], m.m[3][2]);
        const SelectedPartId* parts = SelectPIds();
        for (long i = 0; i < SelectPIdCount(); ++i) {
            const long id = parts[i].id;
            // An id outside the definition points, negative ones included, is passed over.
            if (id >= 0 && id < GetNumDefPts()) SetPts(id, GetPts(id) + step);
        }
    } else if ((how == 2 || how == 3) && AllocatedPts()) {
        MAT_MultPts(GetNumDefPts(), AccessPts(0), m);
    }
    Regen();
    // Modes 2 and 3 move the points alike, but mode 3 does not mark linked entities for
    // regeneration.
    if (how != 3) LINK_SetRegenDue(0, this);
}

// ---- Name and frame ----

void AuxViewClass::AutoName(const char* label)
{
    // The label is up to 79 characters and a section uses it twice: the
    // name is composed as a string, never in a fixed buffer.
    const std::string l = label != nullptr ? std::string(label, strnlen(label, 255)) : std::string();
    // The starting text remains for sub-types without a case of their own. A standard view appends
    // its view's name and ignores the label, while a section with label A ends in "A-A".
    std::string name = ISTR_Text(3740) + ":";
    switch (m_flags.subType) {
    case AUXVIEW_Detail:
        name = ISTR_Text(4023) + " " + l;
        break;
    case AUXVIEW_Section:
    case AUXVIEW_AlignedSection:
        name = ISTR_Text(4024) + " " + l + "-" + l;
        break;
    case AUXVIEW_Auxiliary:
        name = ISTR_Text(4025) + " " + l + "-" + l;
        break;
    case AUXVIEW_Standard:
        if (view != nullptr) name += view->data.name;
        break;
    default:
        break;
    }
    SetName(name.c_str());
}

void AuxViewClass::ShrinkPercent(double p)
{
    ViewClass* saved = curview;
    // The amount is applied on both sides, so the size changes by twice p: a width of 100 with p =
    // 0.1 becomes 120. A negative p makes the frame smaller.
    const double dx = (frameRight - frameLeft) * p, dy = (frameBottom - frameTop) * p;
    frameLeft -= dx, frameRight += dx, frameTop -= dy, frameBottom += dy;
    AUXVIEW_UpdateWindowFrame(this);
    if (view != nullptr && curDrawView != nullptr) {
        double wx = 0, wy = 0;
        Pt3D p0, p1;
        // The corners go from the view through window coordinates to the sheet. Point 0 takes left
        // and bottom and point 1 right and top, the same order as in the constructor.
        view->ViewToWin(frameLeft, frameBottom, 0.0, &wx, &wy);
        curDrawView->WinToMod(wx, wy, &p0.x, &p0.y, &p0.z);
        view->ViewToWin(frameRight, frameTop, 0.0, &wx, &wy);
        curDrawView->WinToMod(wx, wy, &p1.x, &p1.y, &p1.z);
        if (GetNumDefPts() >= 2) {
            SetPts(0, p0);
            SetPts(1, p1);
        }
    }
    // The frame is scaled about its centre, after the definition points were set from the unscaled
    // frame. With scale 2 a frame from 0 to 100 becomes -50 to 150.
    if (scale != 1.0) {
        const double cx = (frameLeft + frameRight) / 2, cy = (frameTop + frameBottom) / 2;
        const double hw = (frameRight - frameLeft) / 2 * scale, hh = (frameBottom - frameTop) / 2 * scale;
        frameLeft = cx - hw, frameRight = cx + hw, frameTop = cy - hh, frameBottom = cy + hh;
    }
    curview = saved;
}

short AuxViewClass::ImageForPrintingIsRelevant(double dpi) const
{
    // Photorendering is emulated here: the stored picture is the image.
    return image != nullptr && imageResolution >= dpi && imageValid != 0 ? 1 : 0;
}

void AuxViewClass::ResetRegenDue()
{
    // Other sub-types keep the regeneration marks of their children.
    if (m_flags.subType != AUXVIEW_Standard) return;
    qozList children;
    GetChildren(LINK_AUXVIEW_CHILD, &children);
    for (long i = 0; i < children.Count(); ++i) LINK_ListEntity(&children, i)->m_flags.SetRegenDue(0);
}

// ---- Membership ----

short AddListCB(EntData* entity, void* list)
{
    // Entities the filter rejects also return 1, so the link walk gets the same answer whether or
    // not something was added.
    if (list == nullptr || !auxview::listedByView(entity)) return 1;
    LINK_ListAdd(*static_cast<qozList*>(list), entity);
    return 1;
}

void AuxViewClass::GetParents(short kind, qozList* list)
{
    // The parents of a view are found by walking its child links, and GetChildren walks the parent
    // links. Both append to the list without emptying it.
    if (list != nullptr) LINK_ForEachChild(this, kind, AddListCB, list);
}

void AuxViewClass::GetChildren(short kind, qozList* list)
{
    if (list != nullptr) LINK_ForEachParent(Links(), kind, AddListCB, list);
}

void AuxViewClass::GetLinked(std::initializer_list<short> kinds, short parentKind, qozList* list)
{
    if (list == nullptr) return;
    // One bucket per requested kind and a last one for parent links let a single pass over the
    // links keep the order of the kinds. For kinds {A, B} and links B1, A1, B2 the list receives
    // A1, B1, B2. A link matching several entries goes into each of their buckets.
    std::vector<std::vector<EntData*>> found(kinds.size() + 1);
    for (SmartStruct* r = Links(); r != nullptr; r = r->next) {
        if (r->direction == LINK_DIR_CHILD) {
            size_t k = 0;
            for (short kind : kinds) {
                if (kind == LINK_ALL || r->kind == kind) found[k].push_back(r->partner);
                ++k;
            }
        } else if (parentKind != 0 && r->direction == LINK_DIR_PARENT && r->partner != this &&
                   (parentKind == LINK_ALL || r->kind == parentKind)) {
            found.back().push_back(r->partner);
        }
    }
    for (size_t k = 0; k < found.size(); ++k)
        for (EntData* e : found[k])
            if (auxview::listedByView(e) && (k < kinds.size() || e->m_flags.type != ENT_SOLID)) LINK_ListAdd(*list, e);
}

short AUXVIEW_IsFeature(EntData* entity)
{
    // Both signs are needed: the owning view's id on the entity and an existing parent link of the
    // child kind. The id alone is not enough.
    if (entity == nullptr || entity->m_flags.owningViewId == 0) return 0;
    EntData* parent = nullptr;
    return LINK_GetPLink(entity->Links(), LINK_AUXVIEW_CHILD, 1, &parent) && parent != nullptr ? 1 : 0;
}

short AUXVIEW_AddNewViewEntities(EntData* entity)
{
    AuxViewClass* view = ENT_State().activeAuxView;
    // A view deleted while it was edited (flattened, cut) takes nothing:
    // it is forgotten.
    if (view != nullptr && view->m_flags.deleted != 0) {
        AUXVIEW_SetActive(nullptr);
        return 0;
    }
    // Drawing views are never placed inside the active view, and 0 tells the caller that the
    // entity was not taken.
    if (view == nullptr || entity == nullptr || entity->m_flags.type == ENT_DRAWING_VIEW) return 0;
    entity->m_flags.owningViewId = view->m_flags.id;
    // An entity placed in the view already (a balloon is placed before
    // its undo is recorded) is linked once.
    bool linked = false;
    for (const SmartStruct* r = entity->Links(); r != nullptr && !linked; r = r->next)
        linked = r->direction == LINK_DIR_PARENT && r->kind == LINK_AUXVIEW_VIEWDEPEND && r->partner == view;
    if (!linked) LINK_AddPCLink(view, entity, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    // Members of a group receive the owning id as well, but only the group itself is linked to the
    // view.
    if (entity->m_flags.type == ENT_GROUP) {
        qozList members;
        GROUP_Expand(entity, &members, 1, nullptr);
        for (long i = 0; i < members.Count(); ++i)
            if (EntData* e = LINK_ListEntity(&members, i)) e->m_flags.owningViewId = view->m_flags.id;
    }
    return 1;
}

short AUXVIEW_ViewChange(short id)
{
    AuxViewClass* view = ENT_State().activeAuxView;
    if (view == nullptr) return 0;
    if (view->m_flags.deleted != 0) {
        AUXVIEW_SetActive(nullptr);
        return 0;
    }
    ViewClass* standard = VIEW_IdToClass(id);
    if (standard == nullptr || view->view == nullptr) return 0;
    // The active view takes over the eye, reference and up points of the standard view and keeps
    // its own view object. The regeneration must come before the drawing, which would otherwise
    // show the old direction.
    view->view->MakeView(standard->data.eyePt, standard->data.refPt, standard->data.upPt);
    view->Regen();
    view->Draw(1);
    return 1;
}

// ---- File record ----

short AuxViewClass::WriteOther(FileStream file, char kind, short level)
{
    if (file == nullptr) return ENT_IO_FAILED;
    const short version = versionForLevel(level);
    // The start position is remembered so that the record's size can be filled in at the end. That
    // size is what lets a reader step over a record it does not understand.
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, version);
    FILEIO_write_start(file, kind, "AuxView");
    for (double v : {frameLeft, frameRight, frameTop, frameBottom, scale}) FILEIO_write_double(file, kind, v);
    for (short v : {reservedShort, autoShrink, drawBorder, showFrame, drawName, reverseDirection})
        FILEIO_write_short(file, kind, v);
    // Readers of the oldest form know one shaded mode only.
    FILEIO_write_short(file, kind, version == 2 && renderMode >= 2 && renderMode <= 6 ? short(20) : renderMode);
    FILEIO_write_short(file, kind, stateFlag);
    for (short v : {alignment, sectionHatch, sectionOnly, projectCurves}) FILEIO_write_short(file, kind, v);
    for (double v : {dashSize, reservedDouble, simplifyCurves, frozen}) FILEIO_write_double(file, kind, v);
    if (version == 7)
        for (short v : {shadeMode, lineMode, drawScale}) FILEIO_write_short(file, kind, v);
    // A view record always follows; a view without its own writes a plain one.
    if (view != nullptr) {
        view->WriteHeader(file, kind, level);
    } else {
        ViewClass plain;
        plain.SetId(0);
        plain.data.inDrawingView = 1;
        plain.WriteHeader(file, kind, level);
    }
    for (double v : {sheetNormal.x, sheetNormal.y, sheetNormal.z}) FILEIO_write_double(file, kind, v);
    // The fields grow with the version and their order must match ReadOther exactly: the options
    // come from version 3 on, the picture marker from version 4, and the picture's own header from
    // version 6.
    if (version >= 3)
        for (unsigned char b : hlOptions) FILEIO_write_short(file, kind, b);
    if (version >= 4) {
        // The marker says only whether a picture follows: never an address,
        // so that saving twice gives the same bytes.
        const bool withPicture = image != nullptr && m_flags.deleted == 0;
        FILEIO_write_pointer(file, kind, withPicture ? 1u : 0u);
        if (withPicture) {
            if (version >= 6) image->WriteHeader(file, kind, level);
            else image->WriteOther(file, kind, level);
        }
    }
    FILEIO_write_end(file, kind);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short AuxViewClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    // The stored size is read first, because every later decision to skip a damaged or newer
    // record depends on it.
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        MSGLOG_AddErrorMsg("AuxView: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (version < 2 || version > kNewestVersion) {
        // A newer record is passed over whole, so that the document reads on.
        return block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    }
    auto damaged = [&](const char* what) {
        MSGLOG_AddErrorMsg((std::string("AuxView: ") + what).c_str(), kSource, __LINE__);
        // Skipping needs a known size. With it the document can go on after this record; without
        // it the stream position is unknown and the read fails.
        return block.sized && block.SkipToEnd(file) ? ENT_IO_SKIPPED : ENT_IO_FAILED;
    };
    // Everything goes into a working record first: a damaged record leaves
    // the view as it was.
    AuxViewValues r = *this;
    FILEIO_read_start(file, kind);
    for (double* v : {&r.frameLeft, &r.frameRight, &r.frameTop, &r.frameBottom, &r.scale})
        *v = FILEIO_read_double(file, kind);
    for (short* v : {&r.reservedShort, &r.autoShrink, &r.drawBorder, &r.showFrame, &r.drawName, &r.reverseDirection})
        *v = FILEIO_read_short(file, kind);
    r.renderMode = FILEIO_read_short(file, kind);
    r.stateFlag = static_cast<unsigned char>(FILEIO_read_short(file, kind));
    for (short* v : {&r.alignment, &r.sectionHatch, &r.sectionOnly, &r.projectCurves}) *v = FILEIO_read_short(file, kind);
    for (double* v : {&r.dashSize, &r.reservedDouble, &r.simplifyCurves, &r.frozen}) *v = FILEIO_read_double(file, kind);
    if (version == 7) {
        r.shadeMode = FILEIO_read_short(file, kind);
        r.lineMode = FILEIO_read_short(file, kind);
        r.drawScale = FILEIO_read_short(file, kind);
    } else {
        const short m = r.renderMode;
        // Older records hold one mode, which is split here into shading and lines: 3 gives
        // shadeMode 3 and lineMode 0, 18 gives 18 and 20, and 10 gives 0 and 10. Versions 5 and 6
        // store drawScale at this point, whereas versions 2 to 4 leave the value the view already
        // had.
        if (m == 2 || m == 3 || m == 5 || m == 17 || m == 19) r.shadeMode = m, r.lineMode = 0;
        else if (m == 18) r.shadeMode = 18, r.lineMode = 20;
        else r.shadeMode = 0, r.lineMode = m;
        if (version == 5 || version == 6) r.drawScale = FILEIO_read_short(file, kind);
    }
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    for (double v : {r.frameLeft, r.frameRight, r.frameTop, r.frameBottom, r.scale, r.dashSize, r.reservedDouble,
                     r.simplifyCurves, r.frozen})
        if (!isFinite(v)) return damaged("damaged frame or scale");
    // Held by a smart pointer until the whole record has been accepted, so every early return
    // frees it and the entity keeps its present view.
    auto own = std::make_unique<ViewClass>();
    if (own->ReadHeader(file, kind) != ENT_IO_DONE) return damaged("damaged view record");
    own->data.inDrawingView = 1;
    r.sheetNormal.x = FILEIO_read_double(file, kind);
    r.sheetNormal.y = FILEIO_read_double(file, kind);
    r.sheetNormal.z = FILEIO_read_double(file, kind);
    if (ENT_ReadFellShort(file, kind) || !isFinite(r.sheetNormal)) return damaged("damaged sheet normal");
    if (version >= 3) {
        for (unsigned char& b : r.hlOptions) b = static_cast<unsigned char>(FILEIO_read_short(file, kind));
    } else {
        // Version 2 has no stored options, so they are derived from the mode: mode 10 switches on
        // the second entry, mode 11 the third, and other modes neither.
        r.hlOptions[0] = 255;
        r.hlOptions[1] = r.renderMode == 10 ? 255 : 0;
        r.hlOptions[2] = r.renderMode == 11 ? 255 : 0;
        r.hlOptions[3] = 255;
        r.hlOptions[4] = 0;
    }
    std::unique_ptr<PictClass> picture;
    bool pictureRead = false;
    if (version >= 4) {
        const uint32_t marker = FILEIO_read_pointer(file, kind);
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
        if (marker != 0) {
            pictureRead = true;
            picture = std::make_unique<PictClass>();
            const short status = version >= 6 ? picture->ReadHeader(file, kind) : picture->ReadOther(file, kind);
            if (picture->invalid || status != ENT_IO_DONE) {
                // A picture that cannot be built is dropped; the view reads on.
                MSGLOG_AddErrorMsg("AuxView: picture dropped", kSource, __LINE__);
                picture.reset();
                // A failed read leaves the position within the record uncertain, so the whole
                // record is given up. With another status only the picture is lost.
                if (status == ENT_IO_FAILED) return damaged("damaged picture");
            }
        }
    }
    // A text record cut at a line's end reads zeros rather than failing: the
    // stream must not have ended before the record's end mark.
    if (ENT_StreamEnded(file)) return damaged("record cut short");
    FILEIO_read_end(file, kind);
    // From here on the view itself changes, everything needed having been read and checked. The
    // state flag is set to 1 whatever the record held.
    static_cast<AuxViewValues&>(*this) = r;
    stateFlag = 1;
    delete view;
    view = own.release();
    // From version 4 on the record decides about the picture, so a zero marker removes an existing
    // one. Versions 2 and 3 say nothing about it and leave it in place.
    if (pictureRead || version >= 4) {
        delete image;
        image = picture.release();
    }
    // Moves to the recorded end, past anything in the record that was not read, so that the next
    // entity starts at the right place.
    if (!block.SkipToEnd(file)) return ENT_IO_FAILED;
    return ENT_IO_DONE;
}
