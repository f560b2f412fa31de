// The assembly palette, its tools, the copy mode and the offset QuickBar.
#include "tools/solids/assembly_tools.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/solids/assembly.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "ui/dialog.h"
#include "tools/solids/pick_vectors.h"
#include "tools/solids/solid_tool_support.h"
#include "ui/message_box.h"

// Ties two picked solids together with a constraint entity, or moves an instance of the first one
// once. ASSEMBLY_uio runs the tool of the palette's current item. The tool gathers faces or
// points, checks them and passes the places to ASSEMBLY_MakeConstraint or, in the copy mode, to
// ASSEMBLY_MoveCopy. The QuickBar callback and the Option hook do not talk to the tools directly:
// they write the offset and the copy mode into gState, which the tools read once the picks are
// done. ASSEMBLY_menu has to run before the loop, because without a palette the loop finds no item
// to run.
PopUpClass* ASpopup = nullptr;

namespace {

// The first four values double as the cases of copyTransform; a connection or an insert exists
// only as a constraint.
enum : short { kMate = 1, kAlign = 2, kCoaxial = 3, kConcentric = 4, kConnection = 5, kInsert = 6 };
// The values start at 1, so CheckValidAlignFaces can return the kind itself and keep 0 for a
// refusal.
constexpr short kFacePlane = 1, kFaceAxial = 2, kFaceSphere = 3;
constexpr unsigned char kAssemblySubType = 45, kInstanceSubType = 220;
// Texts: instructions, notes and their titles, undo names, the palette's
// items and name, the offset's label.
constexpr unsigned kMatePickMoving = 3021, kMatePickFixed = 3022, kConnPickMoving = 3023, kConnPointMoving = 3024,
                   kConnPickFixed = 3025, kConnPointFixed = 3026, kAlignPickMoving = 3027, kAlignPickFixed = 3028,
                   kInsertPickMoving = 3029, kInsertPickFixed = 3030, kInsertPickMovingPlane = 3031,
                   kInsertPickFixedPlane = 3032;
constexpr unsigned kSameSolid = 3331, kAssemblyTitle = 3332, kNoConnection = 3333, kConnectionTitle = 3334,
                   kNotPlanar = 3335, kNotPlanarTitle = 3336, kUndoConnection = 3337, kUndoOffset = 3338,
                   kUndoMate = 3339, kBadAlignFace = 3340, kAlignTitle = 3341, kAlignKindDiffers = 3342,
                   kUndoAlign = 3343, kWrongPart = 3344, kPaletteName = 3156, kOffsetLabel = 222;
// The insert's undo name is no strings entry: a text of its own.
constexpr unsigned kUndoInsert = 6387;
// The palette: picture and texts of each item (the tool is the item).
struct PaletteItem {
    short picture;
    unsigned text, help;
    const char* name;
};
// The position of a row is the item number that ASSEMBLY_uio switches on, so a row that is moved
// or added needs the same change in that switch.
constexpr PaletteItem kItems[] = {
    {218, 3345, 3346, "Connection"},
    {216, 3347, 3348, "Mate"},
    {217, 3349, 3350, "Align"},
    {219, 3351, 3352, "Insert"},
};
constexpr short kButtonWidth = 30, kButtonHeight = 24, kPaletteX = 100, kPaletteY = 100;
constexpr short kOneButton = 1;
constexpr unsigned char kDistanceField = 11;
constexpr unsigned char kDeletedBySystem = 2;
constexpr short kErase = 0, kDraw = 1, kBackground = 4;
// Almost the same direction.
constexpr double kParallel = 0.99999;

AssemblyToolState gState;

using soltools::deselectAll;
using soltools::prompt;
using soltools::setOptionHook;
using soltools::text;
using solidpicks::dot;
using solidpicks::times;

void alert(unsigned message, unsigned title) { SYS_AlertDialog(kOneButton, text(message).c_str(), text(title).c_str()); }

// A zero vector is returned as it is. Its dot product with any direction is then 0, which never
// counts as parallel.
Pt3D unitOf(const Pt3D& a) { return a.length() > 0 ? a.normal() : a; }
Matrix4 translation(const Pt3D& d) { return MAT_Translation(d); }

// The turn about g that takes direction `from` onto `to`; none when they
// already point the same way.
Matrix4 turnAbout(const Pt3D& g, const Pt3D& from, const Pt3D& to)
{
    // 0.99999 is the cosine of about 0.26 degrees, so directions closer than that are left
    // unturned. Opposite directions give -1 and do go through the turn.
    if (dot(unitOf(from), unitOf(to)) > kParallel) return Matrix4();
    return ASSEMBLY_TurnAbout(g, from, to);
}

// The kind decides what the point and the direction mean, so callers compare the returned kind
// before they use either. Both pointers may be null when only the kind matters.
short faceKind(EntData* e, long face, Pt3D* point = nullptr, Pt3D* direction = nullptr)
{
    Pt3D p, d;
    double r1 = 0, r2 = 0;
    const short kind = GEI_GetFaceType(e, face, &p, &d, &r1, &r2, nullptr);
    if (point != nullptr) *point = p;
    if (direction != nullptr) *direction = d;
    return kind;
}

// The move of the copy mode as one transform (row vectors: p · M).
bool copyTransform(short type, SolidClass* part, SolidClass* fixed, const AssemblyPlaces& at, double offset,
                   Matrix4* out)
{
    // The part turns about its centre of gravity, which therefore stays in place during the turn;
    // the translation that follows does all the shifting.
    const Pt3D g = part->GetCG();
    if (type == kMate || type == kAlign) {
        Pt3D a, na, b, nb;
        if (GEI_SolidPtNorm(part, at.fromId, at.fromU, at.fromV, &a, &na) == 0 ||
            GEI_SolidPtNorm(fixed, at.toId, at.toU, at.toV, &b, &nb) == 0)
            return false;
        // For a mate the normal is reversed before it is turned onto nb, so the two faces end up
        // looking at each other. With na and nb both (0,0,1), (0,0,-1) is turned onto (0,0,1), and
        // the part is flipped over. An align turns na itself, and the same pair needs no turn.
        const Matrix4 turn = turnAbout(g, type == kMate ? times(na, -1) : na, nb);
        // The picked point has to be taken through the turn first, because the translation is
        // applied after it.
        const Pt3D moved = a * turn;
        const Pt3D n = unitOf(nb);
        // Drops the turned point onto the fixed plane along its normal, so the part keeps its
        // sideways position. With b = (0,0,5), n = (0,0,1) and moved = (2,3,9) the distance is 4
        // and onPlane is (2,3,5). An offset of 1 then makes the whole shift (0,0,-3).
        const Pt3D onPlane = moved - times(n, dot(moved - b, n));
        *out = turn * translation(onPlane - moved + times(n, offset));
        return true;
    }
    if (type == kCoaxial) {
        Pt3D p1, d1, p2, d2;
        if (faceKind(part, at.fromId, &p1, &d1) != kFaceAxial || faceKind(fixed, at.toId, &p2, &d2) != kFaceAxial)
            return false;
        d1 = unitOf(d1);
        d2 = unitOf(d2);
        // An axis has no front or back, so the direction that needs the smaller turn is taken:
        // (0,0,-1) against (0,0,1) becomes (0,0,1), and the part is not turned at all.
        if (dot(d1, d2) < 0) d1 = times(d1, -1);
        const Matrix4 turn = turnAbout(g, d1, d2);
        const Pt3D moved = p1 * turn;
        // The foot of the turned point on the fixed axis. The shift is square to the axis, so the
        // part keeps its place along it, and the offset plays no part here.
        const Pt3D onAxis = p2 + times(d2, dot(moved - p2, d2));
        *out = turn * translation(onAxis - moved);
        return true;
    }
    if (type == kConcentric) {
        Pt3D s1, s2;
        // Only the two points of the spheres are brought together; the part is not turned, and the
        // offset is ignored.
        if (faceKind(part, at.fromId, &s1) != kFaceSphere || faceKind(fixed, at.toId, &s2) != kFaceSphere) return false;
        *out = translation(s2 - s1);
        return true;
    }
    // A connection or an insert ends here with *out untouched, as does any other type.
    return false;
}

// One face pick of a solid: its face id, u and v.
struct FacePick {
    // The places are plain copies, so they outlive the selection that pickFace clears before it
    // returns.
    SolidClass* solid = nullptr;
    long face = 0;
    double u = 0, v = 0;
    Pt3D point;
};

// False stands for three things: no selector, nothing usable picked, or another tool chosen.
// Callers look at NewOption to tell the last one from a missed pick.
bool pickFace(unsigned instruction, bool faces, FacePick* out)
{
    if (gSelect == nullptr) return false;
    // The request is a copy, so the limits and the mask set here do not change the selector's
    // defaults.
    SelectStruct request = gSelect->defaults;
    request.minCount = 1;
    request.maxCount = 1;
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
    // A face pick takes the face under the pointer: the ray through a solid
    // meets its far side too, and asking which of them was meant would hold
    // the tool in the chooser.
    if (faces) request.pickParts = PICK_PART_FACES, request.nearestToEye = 1;
    prompt(instruction);
    const bool picked = gSelect->GetSelect(request, 1, false) && gSelect->Count() > 0;
    // A changed tool wins over a pick: once NewOption is set, even a solid that was picked is
    // dropped.
    if (!picked || NewOption != 0) return false;
    // r refers to the selector's own record, so its values are copied out before deselectAll is
    // called.
    const SelectInfoStruct& r = gSelect->Record(0);
    out->solid = SOLID_Cast(r.ent);
    // Face 0 stands for a pick that brought no part ids, as can happen when faces is false and
    // only the solid was asked for.
    out->face = r.partCount > 0 && r.partIds != nullptr ? r.partIds[0] : 0;
    out->u = r.params[0];
    out->v = r.params[1];
    out->point = r.points[0];
    deselectAll();
    return out->solid != nullptr;
}

// *point is written only on success. A change of tool during the input counts as a failure even if
// a point was given.
bool pickPoint(unsigned instruction, Pt3D* point)
{
    prompt(instruction);
    long count = 1;
    short button = 0;
    Pt3D buffer[2];
    EVT_GetModelPts(&count, buffer, 2, 1, &button, 0, nullptr);
    if (NewOption != 0 || count < 1) return false;
    *point = buffer[0];
    return true;
}

// Takes a solid and a point on it, twice. A missed solid starts again with the moving part, while
// a missed point or the same solid picked twice leaves the tool. If NewOption is still 0,
// ASSEMBLY_uio then reads the palette's item again.
void connectionTool()
{
    while (NewOption == 0 && gSelect != nullptr) {
        FacePick moving, fixed;
        if (!pickFace(kConnPickMoving, false, &moving)) {
            if (NewOption != 0) return;
            continue;
        }
        Pt3D a, b;
        if (!pickPoint(kConnPointMoving, &a)) return;
        if (!pickFace(kConnPickFixed, false, &fixed)) {
            if (NewOption != 0) return;
            continue;
        }
        if (SameSolidCheck(moving.solid, fixed.solid)) return;
        if (!pickPoint(kConnPointFixed, &b)) return;
        ASSEMBLY_Connect(moving.solid, a, moving.face, fixed.solid, b, fixed.face);
    }
}

// Needs four picks: a face of the moving part, an axial face of the fixed one, then a plane on
// each of them. A refusal at any step drops all the picks so far and starts again with the first.
void insertTool()
{
    OffsetLoadQB();
    while (NewOption == 0 && gSelect != nullptr) {
        FacePick first, second, third, fourth;
        if (!pickFace(kInsertPickMoving, true, &first) || !CheckValidAlignFaces(first.solid, first.face, 0, 1)) continue;
        if (!pickFace(kInsertPickFixed, true, &second) ||
            !CheckValidAlignFaces(second.solid, second.face, kFaceAxial, 2) || SameSolidCheck(first.solid, second.solid))
            continue;
        if (!pickFace(kInsertPickMovingPlane, true, &third) || !CheckValidMateFaceInfo(third.solid, third.face))
            continue;
        // IsSameSolidCheck answers 1 when the solids differ, so these tests hold the third pick to
        // the first part and the fourth to the second.
        if (!pickFace(kInsertPickFixedPlane, true, &fourth) || !CheckValidMateFaceInfo(fourth.solid, fourth.face) ||
            IsSameSolidCheck(first.solid, third.solid) || IsSameSolidCheck(second.solid, fourth.solid))
            continue;
        // The planes travel as the places, as for a mate; the first two faces go along separately
        // as insertFrom and insertTo.
        AssemblyPlaces places{third.face, third.u, third.v, fourth.face, fourth.u, fourth.v};
        ASSEMBLY_MakeConstraint(kInsert, first.solid, second.solid, places, gState.gAssemblyOffset, kUndoInsert,
                                first.face, second.face);
    }
    QBAR_Activate(nullptr, 1);
}

void endFaceTool()
{
    setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}

} // namespace

AssemblyToolState& ASSEMBLY_State() { return gState; }
// Puts back offset 0, copy mode off and -1 as the last press, so the next press of Option counts
// as new.
void ASSEMBLY_ResetState() { gState = AssemblyToolState{}; }

// ASpopup is set only after Create has succeeded. On a failure the new palette is deleted here and
// ASpopup keeps its former value.
void ASSEMBLY_menu()
{
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, kPaletteX, kPaletteY);
    palette->SetGeometry1D(PopUpClass::OneRow, kButtonWidth, kButtonHeight);
    palette->SetMenuID(kAssemblyPaletteId);
    for (const PaletteItem& item : kItems)
        palette->AddItemPict(item.picture, text(item.text).c_str(), text(item.help).c_str(), item.name);
    palette->SetName(text(kPaletteName).c_str());
    palette->InternalNameStr = "Assembly:";
    if (palette->Create(0) == 0) {
        delete palette;
        return;
    }
    ASpopup = palette;
    if (globals != nullptr) {
        // Slots count from 1 and the arrays from 0, so slot 9 is entry 8.
        globals->inputWinSysId[kAssemblyWindowSlot - 1] = palette->WinId;
        globals->inputWinShown[kAssemblyWindowSlot - 1] = 0;
    }
}

void ASSEMBLY_ForgetMenu() { ASpopup = nullptr; }

// The item is read afresh on each turn, so a tool that returns while NewOption is 0 is either
// started again or replaced by the item now current. Without a palette item stays -1 and the
// default case runs.
void ASSEMBLY_uio()
{
    while (NewOption == 0) {
        short item = -1;
        if (ASpopup != nullptr) ASpopup->GetCurOption(&item, nullptr);
        switch (item) {
        case 0: connectionTool(); break;
        case 1: ASSEMBLY_MateUIO(); break;
        case 2: ASSEMBLY_AlignUIO(); break;
        case 3: insertTool(); break;
        default: EVT_NotImplementedYet(); break;
        }
        if (ASpopup != nullptr) ASpopup->CheckNewOption();
    }
}

short CheckValidMateFaceInfo(EntData* entity, long face)
{
    if (faceKind(entity, face) == kFacePlane) return 1;
    alert(kNotPlanar, kNotPlanarTitle);
    return 0;
}

// Mode 1 accepts a plane, an axial face or a sphere and returns its kind, which the caller hands
// back as expectedKind for the second pick in mode 2. Any other mode returns 0 without a note.
short CheckValidAlignFaces(EntData* entity, long face, long expectedKind, short mode)
{
    const short kind = faceKind(entity, face);
    if (mode == 1) {
        if (kind == kFacePlane || kind == kFaceAxial || kind == kFaceSphere) return kind;
        alert(kBadAlignFace, kAlignTitle);
        return 0;
    }
    if (mode == 2) {
        if (kind == expectedKind) return kind;
        alert(kAlignKindDiffers, kAlignTitle);
        return 0;
    }
    return 0;
}

// 1 means refused: both picks are the same solid.
short SameSolidCheck(EntData* a, EntData* b)
{
    if (a != b) return 0;
    alert(kSameSolid, kAssemblyTitle);
    return 1;
}

// The reverse of SameSolidCheck, despite the name: 1 means the solids differ and the note was
// shown, 0 that they are the same.
short IsSameSolidCheck(EntData* a, EntData* b)
{
    if (a == b) return 0;
    alert(kWrongPart, kAssemblyTitle);
    return 1;
}

SolidClass* ASSEMBLY_MakeConstraint(short type, SolidClass* moving, SolidClass* fixed, const AssemblyPlaces& at,
                                    double offset, unsigned undoName, long insertFrom, long insertTo)
{
    // These cases return null without a note, so a caller that wants the user told has to check
    // the solids first, as the tools do with SameSolidCheck.
    if (moving == nullptr || fixed == nullptr || moving == fixed || thelist == nullptr) return nullptr;
    auto* constraint = new (std::nothrow) AssemblyClass();
    if (constraint == nullptr) return nullptr;
    constraint->SetAsmType(type);
    constraint->SetFromFace(at.fromId, at.fromU, at.fromV);
    constraint->SetToFace(at.toId, at.toU, at.toV);
    if (type == kConnection)
        constraint->SetConnection(1);
    else
        constraint->SetOffset(offset);
    // The faces of the insert are kept as doubles in slots 5 and 6, beside the two planes that
    // SetFromFace and SetToFace received.
    if (type == kInsert) {
        constraint->data.values[5] = static_cast<double>(insertFrom);
        constraint->data.values[6] = static_cast<double>(insertTo);
    }
    SolidClass* container = SOLIDU_GetHistoryContainer(fixed, 1);
    // The parents are linked before the first Regen. The moving part gets a history link and is
    // erased below; the fixed part, or its history container if it has one, gets an ordinary link
    // and stays drawn.
    LINK_AddPCLink(moving, constraint, LINK_ASSEMBLY, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(container != nullptr ? container : fixed, constraint, LINK_ASSEMBLY, 0, LINK_CLASS_ORDINARY);
    thelist->Insert(constraint);
    // A regeneration that reports success but leaves no kernel entity counts as failed too. The
    // undo list is opened only after this test, so the early return has no open list to close.
    if (constraint->Regen() <= 0 || GEI_GetEntity(constraint) == nullptr) {
        LINK_RemoveLinks(constraint, 0, 0);
        constraint->SetDeleted(kDeletedBySystem);
        return nullptr;
    }
    moving->DrawAllWindows(kErase);
    SOLIDU_PushDownLinksFonts(moving, constraint);
    if (undo != nullptr) undo->InitList(text(undoName).c_str(), 1);
    constraint->Undo(UNDO_REMOVE, 0);
    moving->Undo(UNDO_FLAG, 2);
    if (undo != nullptr) undo->CloseList();
    constraint->DrawAllWindows(kDraw);
    // AssemblyOffsetQB gets the constraint to change from the QuickBar, so one with an offset is
    // shown there. A connection was given none.
    if (type != kConnection) QBAR_Hilite(constraint);
    return constraint;
}

SolidClass* MakeAlignObj(SolidClass* moving, SolidClass* fixed, long fromFace, double fromU, double fromV, long toFace,
                         double toU, double toV, long kind)
{
    // Any kind that is neither a plane nor axial becomes concentric, so the kind should already
    // have passed CheckValidAlignFaces.
    const short type = kind == kFacePlane ? kAlign : (kind == kFaceAxial ? kCoaxial : kConcentric);
    return ASSEMBLY_MakeConstraint(type, moving, fixed, {fromFace, fromU, fromV, toFace, toU, toV}, 0, kUndoAlign);
}

short ASSEMBLY_MoveCopy(short type, SolidClass* moving, SolidClass* fixed, const AssemblyPlaces& at, double offset,
                        unsigned undoName)
{
    if (moving == nullptr || fixed == nullptr || undo == nullptr) return 0;
    undo->InitList(text(undoName).c_str(), 1);
    EntData* instance = nullptr;
    const bool isInstance = moving->SubType() == kInstanceSubType;
    // The instance is made with the identity matrix and so starts exactly where the part stands.
    // If none can be made, the part itself is moved.
    if (INST_GetNewInstance(moving, &instance, Matrix4(), 1, 1, isInstance ? 0 : 1) == 0 || instance == nullptr)
        instance = moving;
    if (instance != moving) {
        moving->DrawAllWindows(kErase);
        if (thelist != nullptr && !thelist->Contains(instance)) thelist->Insert(instance);
    }
    instance->DrawAllWindows(kErase);
    Matrix4 move;
    short moved = 0;
    // The transform is worked out from the faces of the moving part; it fits the instance as well,
    // because both still stand in the same place.
    if (copyTransform(type, moving, fixed, at, offset, &move)) {
        // Recorded before Modify, while the old position is still there. A new instance has no
        // earlier position to go back to.
        if (instance == moving) instance->Undo(UNDO_XFORM, 0);
        instance->Modify(2, move, nullptr);
        instance->Regen();
        moved = 1;
    }
    // Reached after a failed transform as well, so the instance erased above is drawn again and
    // the undo list is closed in both cases.
    instance->DrawAllWindows(kDraw);
    undo->CloseList();
    return moved;
}

SolidClass* ASSEMBLY_Connect(SolidClass* moving, const Pt3D& movingPoint, long movingFace, SolidClass* fixed,
                             const Pt3D& fixedPoint, long fixedFace)
{
    AssemblyPlaces at;
    // -1 marks a place not yet found, because 0 is a value a face id can have in a pick.
    at.fromId = at.toId = -1;
    // The general search goes first; only when it finds nothing is the point tried as a sphere's
    // centre, and that search also takes the picked face.
    if (GetConnection(moving, movingPoint, &at.fromId, &at.fromU, &at.fromV) == 0)
        GetSphereConnection(moving, movingPoint, movingFace, &at.fromId, &at.fromU, &at.fromV);
    if (GetConnection(fixed, fixedPoint, &at.toId, &at.toU, &at.toV) == 0)
        GetSphereConnection(fixed, fixedPoint, fixedFace, &at.toId, &at.toU, &at.toV);
    if (at.fromId == -1 || at.toId == -1) {
        alert(kNoConnection, kConnectionTitle);
        return nullptr;
    }
    return ASSEMBLY_MakeConstraint(kConnection, moving, fixed, at, 0, kUndoConnection);
}

void ASSEMBLY_MateUIO()
{
    OffsetLoadQB();
    setOptionHook(AssemblyOptions);
    // A copy mode left on by an earlier run must not carry over: the tool begins by making
    // constraints.
    gState.assemblyOpt = 0;
    while (NewOption == 0 && gSelect != nullptr) {
        FacePick moving, fixed;
        if (!pickFace(kMatePickMoving, true, &moving)) continue;
        if (!CheckValidMateFaceInfo(moving.solid, moving.face)) return;
        if (!pickFace(kMatePickFixed, true, &fixed)) continue;
        if (!CheckValidMateFaceInfo(fixed.solid, fixed.face) || SameSolidCheck(moving.solid, fixed.solid)) return;
        const AssemblyPlaces at{moving.face, moving.u, moving.v, fixed.face, fixed.u, fixed.v};
        // Mode and offset are read after both picks, so an Option press or a value typed in
        // between still counts for this mate.
        if (gState.assemblyOpt == 1)
            ASSEMBLY_MoveCopy(kMate, moving.solid, fixed.solid, at, gState.gAssemblyOffset, kUndoMate);
        else
            ASSEMBLY_MakeConstraint(kMate, moving.solid, fixed.solid, at, gState.gAssemblyOffset, kUndoMate);
    }
    endFaceTool();
}

void ASSEMBLY_AlignUIO()
{
    OffsetLoadQB();
    setOptionHook(AssemblyOptions);
    gState.assemblyOpt = 0;
    while (NewOption == 0 && gSelect != nullptr) {
        FacePick moving, fixed;
        if (!pickFace(kAlignPickMoving, true, &moving)) continue;
        const short kind = CheckValidAlignFaces(moving.solid, moving.face, 0, 1);
        if (kind == 0) return;
        if (!pickFace(kAlignPickFixed, true, &fixed)) continue;
        // The second face has to be of the kind the first one returned, so a plane is not lined up
        // with a cylinder. Unlike in a mate, the offset passed on below is 0.
        if (!CheckValidAlignFaces(fixed.solid, fixed.face, kind, 2) || SameSolidCheck(moving.solid, fixed.solid)) return;
        if (gState.assemblyOpt == 1) {
            const short type = kind == kFacePlane ? kAlign : (kind == kFaceAxial ? kCoaxial : kConcentric);
            ASSEMBLY_MoveCopy(type, moving.solid, fixed.solid,
                              {moving.face, moving.u, moving.v, fixed.face, fixed.u, fixed.v}, 0, kUndoAlign);
        } else {
            MakeAlignObj(moving.solid, fixed.solid, moving.face, moving.u, moving.v, fixed.face, fixed.u, fixed.v, kind);
        }
    }
    endFaceTool();
}

short AssemblyOptions(short code)
{
    const long state = globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0;
    if (code != 0 || state > 0) {
        // A held key keeps reporting the same press, and only a new one switches the copy mode on.
        // With lastOptionID at -1, a first call with state 7 sets the mode and stores 7; further
        // calls with 7 change nothing.
        if (state != gState.lastOptionID) {
            gState.lastOptionID = state;
            gState.assemblyOpt = 1;
        }
        return 0;
    }
    // Reached when the key is up and no code was given: the mode goes off and the prompt is
    // restored.
    gState.assemblyOpt = 0;
    DLGC_PromptMessage(kPromptRestore, 0, "");
    return 0;
}

void OffsetLoadQB()
{
    char labels[kQBarFields][255] = {};
    std::snprintf(labels[0], 255, "%s", text(kOffsetLabel).c_str());
    const double values[1] = {gState.gAssemblyOffset};
    const unsigned char types[1] = {kDistanceField};
    QBAR_Load(1, labels, values, types);
    QBAR_Activate(AssemblyOffsetQB, 1);
}

void AssemblyOffsetQB(char values[][255], const unsigned char*, unsigned char, short storeOnly)
{
    double offset = 0;
    // Missing, unreadable or infinite text counts as offset 0. Trailing text is ignored, so "2.5x"
    // gives 2.5.
    if (values == nullptr || std::sscanf(values[0], "%lf", &offset) != 1 || !std::isfinite(offset)) offset = 0;
    gState.gAssemblyOffset = offset;
    // In this mode the value is only remembered for the next constraint; the one in the QuickBar
    // is not touched.
    if (storeOnly != 0) return;
    auto* constraint = SOLID_Cast(QBAR_ModifyEnt(1));
    if (constraint != nullptr && constraint->SubType() == kAssemblySubType && undo != nullptr) {
        undo->InitList(text(kUndoOffset).c_str(), 1);
        constraint->DrawAllWindows(kBackground);
        // The old data has to be recorded before values[0] is overwritten, or undo would bring
        // back the new offset.
        constraint->Undo(UNDO_MISC_DATA, 0);
        undo->CloseList();
        constraint->data.values[0] = gState.gAssemblyOffset;
        if (constraint->Regen() <= 0) {
            // Undone at once: the old offset back, and the part where it was.
            UNDO_UndoCmd(1);
            constraint->Regen();
        }
        constraint->DrawAllWindows(kDraw);
    }
    // Reloading shows the number as it was understood, for example 0 after unreadable text.
    OffsetLoadQB();
}
