// The deform, stretch and parting-line tools: their features, tool loops,
// the deformation handle's drag and the QuickBar edits.
#include "tools/solids/deform_tools.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <new>

#include "base/last_tool_options.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/free_surface.h"
#include "input/area_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/local_face_tools.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/solid_tool_support.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/warp_tools.h"

// Runs interactive loops that gather picks and points, hand them to a maker and offer the
// feature's numbers in the QuickBar. The deform and stretch makers create the entity, link it to
// its parent, rebuild it and open an undo command after a body came out; the parting line leaves
// those steps to the shared feature commit. The remembered numbers in SOLIDTOOLS_Values tie bar
// and makers together: a typed value goes there first, and the next feature reads it. Loops end
// when NewOption becomes nonzero, so it is tested again after each pick.
uint8_t LastDeformSelect = 0;
int16_t LastStretchSelected = 1;

namespace {

using soltools::deselectAll;
using soltools::prompt;
using soltools::text;

// The bar callbacks recognise a deformation or a parting line by the same sub-type its maker
// stamped on it, so both sides must keep one number.
constexpr unsigned char kDeformSolid = 244, kStretch = 52, kPartingLine = 232;
// Texts: undo names, labels, instructions, help.
constexpr unsigned kUndoDeform = 3070, kUndoEditDeform = 3069, kUndoHandle = 3074, kMagnitudeLabel = 3071,
                   kPickCurveFace = 3072, kPickCurves = 3073, kDragHandle = 3075, kPickPointFace = 3077,
                   kPlacePoints = 3078, kPickFace = 3079, kStretchLabel = 4322, kPickStretched = 4035,
                   kStretchPoints = 4036, kStretchHelp = 5340, kUndoStretch = 5738, kFirstAngleLabel = 1255,
                   kSecondAngleLabel = 1256, kPickPartedSolid = 1257, kPickPartingCurves = 1258,
                   kUndoPartingLine = 1175, kUndoEditPartingLine = 1187;
constexpr unsigned kDeformHelp[3] = {3081, 3082, 3083};
constexpr short kDeformPictures[3] = {750, 751, 752};
constexpr unsigned char kStretchMenu = 72;
// Also the bound of the loop over the help texts and pictures, so a further kind needs an entry in
// both arrays.
constexpr uint8_t kDeformKinds = 3;
// These numbers serve as prompt slots, as the remembered choice and as the kind written into the
// feature; renumbering them would change what existing features mean.
constexpr uint8_t kFaceKind = 0, kPointKind = 1, kCurveKind = 2;
constexpr int16_t kStretchKinds = 2;
// The deformation's fixed fields: the resolution, the two resistances.
constexpr short kResolution = 20;
constexpr double kResistance = 2.0;
// The middle of the face when no point was given.
constexpr double kMiddle = 0.5;
// The handle moves only for a step above this in some coordinate.
constexpr double kHandleStep = 1e-4;
// The projection onto the face: its tolerance.
constexpr double kProjectTolerance = 0.001;
constexpr short kLastCrossing = 3;
constexpr short kMostCurves = 100, kMostPartingCurves = 1000;
constexpr short kErase = 0, kDraw = 1, kBackground = 4;
constexpr unsigned char kDeletedBySystem = 2;
// The prompt line raised the new option.
constexpr short kButtonOption = 2;

bool isSolid(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID; }
bool isSurface(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_FREEFORM_SURFACE; }

// The flags are read after the list has confirmed that it holds the entity, so the order of the
// tests matters.
bool isLive(EntData* e)
{
    return e != nullptr && thelist != nullptr && thelist->Contains(e) && e->m_flags.deleted == 0;
}

bool isDeformation(EntData* e)
{
    return (isSolid(e) && e->m_flags.subType == kDeformSolid) || (isSurface(e) && e->m_flags.subType == ASURF_DEFORM);
}

// Writes the result on success alone, so a bad field leaves the remembered value as it was.
// Scanning stops at the first character that does not fit: "12.5mm" gives 12.5, while "abc", an
// empty field or "inf" returns false.
bool readNumber(const char* field, double* out)
{
    double v = 0;
    if (field == nullptr || std::sscanf(field, "%lf", &v) != 1 || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// A rebuilt deformation hands over a body: a closed one for a solid.
bool rebuilt(EntData* feature)
{
    if (feature->Regen() <= 0 || GEI_GetEntity(feature) == nullptr) return false;
    // The cast gives null for a surface feature, which therefore passes on having a kernel body;
    // an open body is refused for solids alone.
    SolidClass* s = SOLID_Cast(feature);
    return s == nullptr || SOLIDTOOLS_ClosedBody(s);
}

// For entities that are already in the document list: the links go first, then the entity is
// marked deleted instead of being freed, because the list still refers to it. Null is accepted,
// since a deformation may have no handle.
void dropNew(EntData* e)
{
    if (e == nullptr) return;
    LINK_RemoveLinks(e, 0, 0);
    e->SetDeleted(kDeletedBySystem);
}

// A change of an entity's parameters as one undo command: `write` changes
// them and the entity is rebuilt, then what depends on it; when either
// fails the command is undone at once. 1 changed, 0 undone, -1 nothing
// recorded.
short editParameters(EntData* e, unsigned undoName, const std::function<void()>& write)
{
    if (e == nullptr || undo == nullptr) return -1;
    // Kept to find out below whether the undo list really recorded something. If the top command
    // is still the same one, `write` is not run, because a failed rebuild could then not be taken
    // back.
    const UndoCmd* before = undo->TopUndoCmd();
    e->DrawAllWindows(kBackground);
    undo->InitList(text(undoName).c_str(), 1);
    e->Undo(UNDO_MISC_DATA, 0);
    undo->CloseList();
    if (undo->TopUndoCmd() == before) {
        e->DrawAllWindows(kDraw);
        return -1;
    }
    write();
    bool failed = !rebuilt(e);
    // Dependents are rebuilt when the entity itself succeeded and something is waiting; a result
    // of 0 from them fails the whole edit, so the undo covers both.
    if (!failed && LINK_UpdateNeeded(nullptr) != 0) failed = LINKUIO_RegenAll(0) == 0;
    if (failed) {
        UNDO_UndoCmd(1);
        return 0;
    }
    e->DrawAllWindows(kDraw);
    return 1;
}

// Fields and values are matched by index, so both arrays need `count` entries. The callback reads
// its texts in that same order, as with the two angles of the parting line.
void loadBar(unsigned char count, const primtools::BarField* fields, const double* values, QBarCallback callback)
{
    primtools::BarLayout layout{count, {}, -1};
    for (unsigned char i = 0; i < count; ++i) layout.fields[i] = fields[i];
    primtools::loadBar(layout, values, false);
    QBAR_Activate(callback, 1);
}

// Curves picked into `out` (in pick order).
bool pickCurves(unsigned instruction, short most, bool extend, std::vector<EntData*>* out)
{
    out->clear();
    if (gSelect == nullptr) return false;
    // A copy of the defaults, so the curve mask and the counts set here do not reach later picks.
    SelectStruct request = gSelect->defaults;
    ENTSEL_SetMask(request.typeMask, 1, 3);
    request.minCount = 1;
    request.maxCount = most;
    request.shiftExtends = extend ? 1 : 0;
    prompt(instruction);
    gSelect->SetCount(0);
    // NewOption is tested besides the result, because the user can choose another tool during the
    // pick; the curves picked so far are then dropped.
    if (!gSelect->GetSelect(request, 1, false) || NewOption != 0) return false;
    for (long i = 0; i < gSelect->Count(); ++i)
        if (EntData* e = gSelect->Record(i).ent; e != nullptr && e->ClassType() == 1) out->push_back(e);
    return !out->empty();
}

// Null means either no pick or a picked entity that is no solid, so callers need a single test.
// The record is read at once, before anything clears the selection.
SolidClass* pickSolid(unsigned instruction)
{
    SelectStruct request = FACETOOLS_Request(PICK_PART_OBJECTS, 1, false, false);
    return FACETOOLS_Pick(request, instruction) ? SOLID_Cast(gSelect->Record(0).ent) : nullptr;
}

bool modelPoints(unsigned instruction, long wanted, Pt3D* points)
{
    prompt(instruction);
    // Goes in as the number wanted and comes back as the number given. The buffer holds three
    // points, so `wanted` must not exceed 3; `points` is written when enough were given.
    long count = wanted;
    short button = 0;
    Pt3D buffer[3];
    EVT_GetModelPts(&count, buffer, 3, 1, &button, 0, nullptr);
    if (NewOption != 0 || count < wanted) return false;
    for (long i = 0; i < wanted; ++i) points[i] = buffer[i];
    return true;
}

// ---- The deform tool's kinds

void faceDeformLoop()
{
    while (NewOption == 0) {
        EntData* object = nullptr;
        long face = -1;
        Pt3D at;
        // A failed pick returns to the loop condition, which ends the loop if another option
        // caused the failure and asks again otherwise.
        if (!FACETOOLS_PickFace(kPickFace, &object, &face, &at)) continue;
        MakeDeformSurface(kFaceKind, object, nullptr, face, nullptr);
        deselectAll();
    }
}

// Clicks on the handle drag it to the next point; a click away from it
// ends the loop.
void handleLoop(EntData* handle)
{
    deselectAll();
    QBAR_Hilite(handle);
    prompt(kDragHandle);
    // The live test also covers a null handle, and is repeated each round because the handle may
    // be deleted between two drags.
    while (NewOption == 0 && isLive(handle)) {
        Pt3D points[2];
        if (!modelPoints(kDragHandle, 2, points)) break;
        // One hundredth of the view's width, so the grab distance looks the same at each zoom: a
        // view from -250 to 250 gives 500 / 100 = 5 units.
        const double reach = curview != nullptr ? (curview->data.viewMax.x - curview->data.viewMin.x) / 100 : 0.1;
        if (Pt3D(points[0] - handle->GetPts(0)).length() > reach) break;
        DEFORMTOOLS_MoveHandle(handle, points[1]);
    }
}

void pointDeformLoop()
{
    while (NewOption == 0) {
        EntData* object = nullptr;
        long face = -1;
        Pt3D at;
        if (!FACETOOLS_PickFace(kPickPointFace, &object, &face, &at)) continue;
        Pt3D points[2];
        if (!modelPoints(kPlacePoints, 2, points)) continue;
        Pt3D onFace;
        // When the ray misses the face the clicked point stays as it is, and MakeDeformSurface
        // looks for the point of the object closest to it.
        if (DEFORMTOOLS_PointOnFace(object, face, points[0], &onFace)) points[0] = onFace;
        EntData* made = MakeDeformSurface(kPointKind, object, nullptr, face, points);
        if (made != nullptr) handleLoop(DEFORMTOOLS_HandleOf(made));
        deselectAll();
    }
}

void curveDeformLoop()
{
    while (NewOption == 0) {
        EntData* object = nullptr;
        long face = -1;
        Pt3D at;
        if (!FACETOOLS_PickFace(kPickCurveFace, &object, &face, &at)) continue;
        std::vector<EntData*> picked;
        const bool any = pickCurves(kPickCurves, kMostCurves, true, &picked);
        // The curves are already held in `picked`, so the selection can be cleared before the
        // result is tested, and no way out leaves it standing.
        deselectAll();
        if (!any || NewOption != 0) continue;
        qozList curves;
        for (EntData* c : picked) curves.Add(c);
        MakeDeformSurface(kCurveKind, object, &curves, face, nullptr);
    }
}

} // namespace

void DEFORMTOOLS_BindOptions()
{
    // The variables are bound by address and may receive any stored number, which is why the code
    // reads them through the two functions below.
    STORE_Bind("LastDeformSelect", &LastDeformSelect);
    STORE_Bind("LastStretchSelected", &LastStretchSelected);
}

uint8_t DEFORMTOOLS_DeformKind()
{
    // The correction is written back, so a stored 7 becomes 0 for later readers too. The type is
    // unsigned, so the upper bound is enough.
    if (LastDeformSelect >= kDeformKinds) LastDeformSelect = kFaceKind;
    return LastDeformSelect;
}

int16_t DEFORMTOOLS_StretchKind()
{
    // The drop-down counts from 1, so a stored 0 is out of range here and becomes 1.
    if (LastStretchSelected < 1 || LastStretchSelected > kStretchKinds) LastStretchSelected = 1;
    return LastStretchSelected;
}

EntData* MakeDeformSurface(short kind, EntData* parent, qozList* curves, long face, Pt3D* points)
{
    if (thelist == nullptr || !isLive(parent) || !(isSolid(parent) || isSurface(parent))) return nullptr;
    if (kind < kFaceKind || kind > kCurveKind) return nullptr;
    if (kind == kPointKind && points == nullptr) return nullptr;
    if (kind == kCurveKind && (curves == nullptr || curves->Count() == 0)) return nullptr;
    double u = kMiddle, v = kMiddle;
    // The caller's face is replaced by the one found with the closest point, so that the face id,
    // u and v belong together. The other kinds keep the caller's face and the middle, 0.5 and 0.5.
    if (kind == kPointKind) {
        Pt3D closest;
        long id = -1;
        if (GEI_FindClosestPoint(parent, points[0], &closest, &u, &v, &id) == 0) return nullptr;
        face = id;
    }
    const double magnitude = SOLIDTOOLS_Values().gDeformFace;
    EntData* feature = nullptr;
    if (isSolid(parent)) {
        auto* s = new (std::nothrow) SolidClass();
        if (s == nullptr) return nullptr;
        s->m_flags.SetSubType(kDeformSolid);
        // The solid and the surface branch store the same data in different slots: the kind in
        // options[0] or S1, the magnitude in values[0] or R1, u and v in values[3] and [4] or R4
        // and R5. QBDeformFace writes the magnitude slots directly, so a change of layout must
        // reach it as well.
        s->data.options[0] = kind;
        s->data.options[1] = 0;
        s->data.options[2] = kResolution;
        s->data.firstRefId = static_cast<int32_t>(face);
        s->data.values[0] = magnitude;
        s->data.values[1] = s->data.values[2] = kResistance;
        s->data.values[3] = u;
        s->data.values[4] = v;
        SOLIDU_CopyFont(SOLID_Cast(parent), s);
        feature = s;
    } else {
        ASurfClass* f = SURFU_GetNewSurface(ASURF_DEFORM);
        if (f == nullptr) return nullptr;
        f->m_flags.SetSubType(ASURF_DEFORM);
        KernelSurfaceBlock& b = f->Block();
        b.I2 = static_cast<int32_t>(face);
        b.S1 = kind;
        b.S2 = 0;
        b.R1 = magnitude;
        b.R2 = b.R3 = kResistance;
        b.R4 = u;
        b.R5 = v;
        b.R6 = kResolution;
        ENTU_CopyLayerFonts(parent, f);
        feature = f;
    }
    thelist->Insert(feature);
    // The parent is linked before the handle or the curves; DEFORMTOOLS_HandleOf relies on this
    // order when it takes the second parent as the handle.
    LINK_AddPCLink(parent, feature, LINK_SOLID_DEFORM, 0, LINK_CLASS_HISTORY);
    EntData* handle = nullptr;
    if (kind == kPointKind) {
        handle = new (std::nothrow) PointClass(&points[1]);
        if (handle != nullptr) {
            thelist->Insert(handle);
            handle->Regen();
            LINK_AddPCLink(handle, feature, LINK_SOLID_DEFORM, 0, 1);
        }
    } else if (kind == kCurveKind) {
        for (long i = 0; i < curves->Count(); ++i)
            if (EntData* c = LINK_ListEntity(curves, i)) LINK_AddPCLink(c, feature, LINK_SOLID_DEFORM, 0, 1);
    }
    parent->DrawAllWindows(kErase);
    // A handle that could not be allocated is treated like a failed rebuild. The parent was erased
    // above, so this way out has to draw it again.
    if ((kind == kPointKind && handle == nullptr) || !rebuilt(feature)) {
        dropNew(feature);
        dropNew(handle);
        parent->DrawAllWindows(kDraw);
        return nullptr;
    }
    // Opened after the rebuild succeeded, so a failed deformation leaves no command on the undo
    // stack.
    if (undo != nullptr) undo->InitList(text(kUndoDeform).c_str(), 1);
    if (SolidClass* s = SOLID_Cast(feature)) SOLIDU_PushDownLinksFonts(parent, s);
    parent->Undo(UNDO_FLAG, 2);
    feature->Undo(UNDO_REMOVE, 0);
    if (handle != nullptr) handle->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    QBAR_Hilite(feature);
    feature->DrawAllWindows(kDraw);
    if (handle != nullptr) handle->DrawAllWindows(kDraw);
    return feature;
}

EntData* DEFORMTOOLS_HandleOf(EntData* deformation)
{
    if (!isDeformation(deformation)) return nullptr;
    qozList parents;
    LINK_GetLinks(parents, deformation, LINK_DIR_PARENT, LINK_SOLID_DEFORM);
    // A face deformation has one parent and gives null here; for a curve deformation the second
    // parent is a curve, which the type test below turns down.
    EntData* second = parents.Count() >= 2 ? LINK_ListEntity(&parents, 1) : nullptr;
    return second != nullptr && second->m_flags.type == ENT_POINT ? second : nullptr;
}

short DEFORMTOOLS_MoveHandle(EntData* handle, const Pt3D& to)
{
    if (!isLive(handle) || handle->GetNumDefPts() < 1 || undo == nullptr) return 0;
    const Pt3D from = handle->GetPts(0);
    // Each coordinate is compared by itself: a step of (0.00005, 0, 0) is ignored, while (0, 0,
    // 0.002) moves the handle. A click in place thus makes no undo command.
    if (std::fabs(to.x - from.x) <= kHandleStep && std::fabs(to.y - from.y) <= kHandleStep &&
        std::fabs(to.z - from.z) <= kHandleStep)
        return 0;
    handle->DrawAllWindows(kErase);
    undo->InitList(text(kUndoHandle).c_str(), 1);
    // The points are recorded before SetPts changes them; the other order would save the new place
    // and leave nothing to go back to.
    handle->Undo(UNDO_PTS, 0);
    undo->CloseList();
    handle->SetPts(0, to);
    handle->Regen();
    handle->DrawAllWindows(kDraw);
    // The deformation follows its handle, and what hangs on it.
    LINK_SetRegenDue(1, handle);
    if (LINKUIO_RegenAll(1) == 0) {
        UNDO_UndoCmd(1);
        // The undo has put the handle back, so the dependents are rebuilt once more to match its
        // old place.
        LINKUIO_RegenAll(0);
        return 0;
    }
    return 1;
}

bool DEFORMTOOLS_PointOnFace(EntData* object, long face, const Pt3D& cursor, Pt3D* onFace)
{
    if (object == nullptr || onFace == nullptr || curview == nullptr) return false;
    Pt3D look = curview->data.refPt - curview->data.eyePt;
    if (look.length() <= 0) return false;
    // At unit length the ray starts one model unit behind the cursor. Looking down along -z with
    // the cursor at z = 0, it starts at z = 1, so a face through the cursor point lies ahead of
    // it.
    look = look.normal();
    // From one view vector behind the cursor point, along the view.
    const Pt3D start = cursor - look;
    Pt3D hits[20], normal;
    double u = 0, v = 0;
    // Carries the wanted face into the projection; of the crossings returned, the first is used.
    long id = face;
    if (GEI_ProjectPt(object, kLastCrossing, look, start, kProjectTolerance, hits, &normal, &u, &v, &id) == 0)
        return false;
    *onFace = hits[0];
    return true;
}

SolidClass* DEFORMTOOLS_MakeStretch(SolidClass* solid, const Pt3D& from, const Pt3D& to, short kind)
{
    if (!isLive(solid) || thelist == nullptr) return nullptr;
    auto* stretch = new (std::nothrow) SolidClass();
    if (stretch == nullptr) return nullptr;
    stretch->m_flags.SetSubType(kStretch);
    const Pt3D points[2] = {from, to};
    stretch->AssignPts(points, 2);
    stretch->data.values[1] = SOLIDTOOLS_Values().gStretchDist;
    stretch->data.values[2] = kind;
    // The rebuild gets no solid as an argument, so this link has to exist before it runs.
    LINK_AddPCLink(solid, stretch, LINK_SOLID_STRETCH, 0, LINK_CLASS_HISTORY);
    // Rebuilt before it joins the document: a stretch that fails leaves
    // nothing behind.
    if (!rebuilt(stretch)) {
        // This stretch has not joined the document list, so unlike the entities given to dropNew
        // it can be deleted outright. Its links go first, or the solid would keep one to freed
        // memory.
        LINK_RemoveLinks(stretch, 0, 0);
        delete stretch;
        return nullptr;
    }
    // Erased after the rebuild succeeded, so the failure above has nothing to redraw.
    solid->DrawAllWindows(kErase);
    SOLIDU_CopyFont(solid, stretch);
    thelist->Insert(stretch);
    if (undo != nullptr) undo->InitList(text(kUndoStretch).c_str(), 1);
    SOLIDU_PushDownLinksFonts(solid, stretch);
    solid->Undo(UNDO_FLAG, 2);
    stretch->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    stretch->DrawAllWindows(kDraw);
    return stretch;
}

SolidClass* DEFORMTOOLS_MakePartingLine(SolidClass* solid, const std::vector<EntData*>& curves)
{
    if (!isLive(solid) || curves.empty()) return nullptr;
    auto* parting = new (std::nothrow) SolidClass();
    if (parting == nullptr) return nullptr;
    parting->m_flags.SetSubType(kPartingLine);
    const Pt3D origin(0, 0, 0);
    parting->AssignPts(&origin, 1);
    // The normal is stored in the feature as it is now; without a work plane the draft direction
    // is +z.
    parting->data.xAxis = cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1);
    parting->data.values[0] = SOLIDTOOLS_Values().gTaper1;
    parting->data.values[1] = SOLIDTOOLS_Values().gTaper2;
    FeatureCommit c;
    c.parent = solid;
    c.feature = parting;
    c.linkKind = LINK_SOLID_PARTINGLINE;
    c.undoName = kUndoPartingLine;
    c.copyFont = true;
    c.quickBar = true;
    c.draw = true;
    c.deselect = true;
    c.redrawParent = true;
    c.moreParents = curves;
    c.acceptBody = SOLIDTOOLS_ClosedBody;
    // Any result other than 1 counts as failure, and the feature pointer is then not used again.
    return SOLIDU_CommitFeature(c) == 1 ? parting : nullptr;
}

// ---- The loops

void SolidDeformFaceUIO()
{
    // Read through the checking function, so the slot shown as pressed is one of the three added
    // below.
    const uint8_t first = DEFORMTOOLS_DeformKind();
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < kDeformKinds; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, kDeformPictures[slot], 0, "", text(kDeformHelp[slot]).c_str());
        Prompt->Close();
        Prompt->pickedSlot = first;
        Prompt->Draw();
    }
    while (NewOption == 0) {
        const uint8_t kind = DEFORMTOOLS_DeformKind();
        const primtools::BarField field{kMagnitudeLabel, QBAR_Number};
        const double magnitude = SOLIDTOOLS_Values().gDeformFace;
        // Loaded again on each pass, so after a change of kind the bar shows the magnitude typed
        // last.
        loadBar(1, &field, &magnitude, QBDeformFace);
        if (kind == kFaceKind) faceDeformLoop();
        else if (kind == kPointKind) pointDeformLoop();
        else curveDeformLoop();
        QBAR_Activate(nullptr, 1);
        // The slot is taken while NewOption still holds the button code, before CheckNewOption
        // deals with it. If that leaves NewOption at 0, the next pass runs the kind just stored.
        if (Prompt != nullptr && NewOption == kButtonOption && Prompt->pickedSlot < kDeformKinds)
            LastDeformSelect = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

void SOLID_StretchUIO()
{
    const primtools::BarField field{kStretchLabel, QBAR_Length};
    const double distance = SOLIDTOOLS_Values().gStretchDist;
    loadBar(1, &field, &distance, QBStretch);
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, DEFORMTOOLS_StretchKind(), kStretchMenu, "", text(kStretchHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0 && gSelect != nullptr) {
        if (Prompt != nullptr) {
            // Starts as the current kind, so if Get writes nothing the choice stays. It is read on
            // each pass, so a change of the drop-down counts from the next pick on.
            double value = DEFORMTOOLS_StretchKind();
            Prompt->Get(0, &value, nullptr);
            if (value >= 1 && value <= kStretchKinds) LastStretchSelected = static_cast<int16_t>(value);
        }
        SolidClass* solid = pickSolid(kPickStretched);
        Pt3D points[2];
        // The tests run left to right: the two points are asked for once a solid was picked and no
        // other option chosen.
        if (solid != nullptr && NewOption == 0 && modelPoints(kStretchPoints, 2, points))
            DEFORMTOOLS_MakeStretch(solid, points[0], points[1], DEFORMTOOLS_StretchKind());
        deselectAll();
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Activate(nullptr, 1);
    if (Prompt != nullptr) Prompt->Remove();
}

void SolidPartingUIO()
{
    const primtools::BarField fields[2] = {{kFirstAngleLabel, QBAR_Angle}, {kSecondAngleLabel, QBAR_Angle}};
    const double angles[2] = {SOLIDTOOLS_Values().gTaper1, SOLIDTOOLS_Values().gTaper2};
    loadBar(2, fields, angles, QBModifyPartingLine);
    while (NewOption == 0 && gSelect != nullptr) {
        SolidClass* solid = pickSolid(kPickPartedSolid);
        if (solid == nullptr) continue;
        std::vector<EntData*> curves;
        if (pickCurves(kPickPartingCurves, kMostPartingCurves, true, &curves) && NewOption == 0)
            DEFORMTOOLS_MakePartingLine(solid, curves);
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

// ---- The QuickBar

void QBDeformFace(char values[][255], const unsigned char*, unsigned char, short live)
{
    if (values == nullptr) return;
    // A reference to the remembered value, so typing changes it even when no deformation is shown,
    // and the next one made uses it.
    double& magnitude = SOLIDTOOLS_Values().gDeformFace;
    readNumber(values[0], &magnitude);
    // A nonzero `live` stops here, so the feature is rebuilt for the finished entry and not for
    // each change of the text.
    if (live != 0) return;
    EntData* e = QBAR_ModifyEnt(1);
    // During the handle loop the bar shows the handle: nothing changes.
    if (!isLive(e) || !isDeformation(e)) return;
    const double m = magnitude;
    if (SolidClass* s = SOLID_Cast(e)) {
        if (SOLIDU_QuickBarEditOf(s, kUndoEditDeform, [m](SolidClass& f) { f.data.values[0] = m; }, SOLIDTOOLS_ClosedBody) == 1) {
            QBAR_Hilite(s);
            s->SetSelectFaces();
        }
        return;
    }
    ASurfClass* f = SURF_Cast(e);
    // If the cast gives null, editParameters returns -1 before the lambda could use the pointer.
    if (editParameters(f, kUndoEditDeform, [f, m] { f->Block().R1 = m; }) == 1) QBAR_Hilite(f);
}

void QBModifyPartingLine(char values[][255], const unsigned char*, unsigned char, short live)
{
    if (values == nullptr) return;
    double& first = SOLIDTOOLS_Values().gTaper1;
    double& second = SOLIDTOOLS_Values().gTaper2;
    // Each field is read on its own: with "5" and "x" typed, the first angle becomes 5 and the
    // second keeps its value.
    readNumber(values[0], &first);
    readNumber(values[1], &second);
    if (live != 0) return;
    EntData* e = QBAR_ModifyEnt(1);
    SolidClass* s = isLive(e) ? SOLID_Cast(e) : nullptr;
    // The bar may show another entity while this callback is active; the sub-type test keeps the
    // angles from being written into a feature whose first two values mean something else.
    if (s == nullptr || s->SubType() != kPartingLine) return;
    const double a = first, b = second;
    SOLIDU_QuickBarEditOf(s, kUndoEditPartingLine, [a, b](SolidClass& f) {
        f.data.values[0] = a;
        f.data.values[1] = b;
    }, SOLIDTOOLS_ClosedBody);
}
