// The local face tools: the draft, match, move, offset, remove and replace
// features, their tool loops and their QuickBar edits.
#include "tools/solids/local_face_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "input/area_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/solid_tool_support.h"
#include "tools/solids/solid_tool_values.h"

// Builds solid features that change chosen faces, edges or vertices of an existing solid, and runs
// the interactive loops and QuickBar callbacks that feed them. Each loop picks parts with gSelect,
// reads them into ids and passes them to a maker, which fills a new feature and has
// SOLIDU_CommitFeature link it to the solid as one undo command. Numbers travel through
// SOLIDTOOLS_Values and the move's vector through gState, so a callback and a waiting loop share
// them. NewOption ends the loops once it is nonzero. Selection records must be read before the
// next pick, because each pick empties the selection first.
uint8_t LastMoveSelect = 3;

namespace {

using soltools::deselectAll;
using soltools::prompt;

// Sub-types of the features.
constexpr unsigned char kDraft = 231, kMatch = 225, kMove = 234, kOffset = 239, kRemove = 233, kReplace = 243;
// Texts: instructions, labels and undo names.
constexpr unsigned kPickReference = 3066, kAngleLabel = 1247, kPickDraftFaces = 1248, kPickNeutral = 1249,
                   kUndoDraft = 1172, kPickMatchFace = 2044, kPickMatchTarget = 2045, kUndoMatch = 3065,
                   kPickMoveFaces = 1251, kPickMoveVertices = 5470, kPickMoveEdges = 5471,
                   kMoveVertexPoints = 5472, kMoveEdgePoints = 5473, kMoveFacePoints = 1252, kUndoMove = 1174,
                   kOffsetLabel = 222, kPickOffsetFaces = 1250, kUndoOffset = 1173, kPickRemoveFaces = 1240,
                   kUndoRemove = 1169, kPickReplaceFace = 1242, kPickReplacing = 1241, kUndoReplace = 1170,
                   kUndoEditDraft = 1184, kUndoEditOffset = 1185, kUndoEditMove = 1186, kMoveKindHelp = 1044;
// The move's drop-down: pop-up menu 66 (vertices, edges, faces).
constexpr unsigned char kMoveMenu = 66;
// These numbers are at once the items of the drop-down, the remembered LastMoveSelect and the kind
// stored in a move's options[3]. FACETOOLS_MoveKind checks the range from kVertices to kFaces, so
// those two must stay the lowest and the highest.
constexpr uint8_t kVertices = 1, kEdges = 2, kFaces = 3;
// The most parts one pick takes.
constexpr short kMostParts = 1000;
// The per-face record of a removal.
constexpr short kRemoveRecord = 9;
// The match moves the face onto the target's plane.
constexpr short kMatchMethod = 1;
// Drawing modes: erase, draw, erase to the background.
constexpr short kErase = 0, kDraw = 1, kBackground = 4;
// The arrow: kind 2, its length and width a quarter and an eighth of the line.
constexpr unsigned char kArrowKind = 2;

// The one state of these tools, shared by the loops, the arrow and the move's callback. It owns
// the arrow's line.
LocalFaceToolState gState;

// A zero vector comes back unchanged, so callers can still test its length to find that there is
// no direction.
Pt3D unitOf(const Pt3D& v) { return v.length() > 0 ? v.normal() : v; }

// Without a construction plane the normal is the world Z axis, and the origin below falls back to
// the world's zero point.
Pt3D planeNormal() { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); }
Pt3D planeOrigin() { return cp != nullptr ? cp->CurLoc() : Pt3D(0, 0, 0); }

// The list is searched before the flags are read, so a pointer to an object that has left the list
// is not followed.
bool isLive(EntData* e)
{
    return e != nullptr && thelist != nullptr && thelist->Contains(e) && e->m_flags.deleted == 0;
}

bool readNumber(const char* field, double* out)
{
    double v = 0;
    // sscanf takes the leading number, so "12.5mm" gives 12.5, while an empty field or plain text
    // gives nothing. "inf" and "nan" do parse and are turned down by isfinite. On failure *out
    // keeps its old value, which the callbacks rely on to leave a remembered number alone.
    if (field == nullptr || std::sscanf(field, "%lf", &v) != 1 || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

void loadOneField(unsigned label, double value, unsigned char type, QBarCallback callback)
{
    const primtools::BarLayout layout{1, {{label, type}}, -1};
    primtools::loadBar(layout, &value, false);
    QBAR_Activate(callback, 1);
}

// Used both for the zero vector at the start of the move tool and for the vector of a finished
// move. Activating QBModifyMoveFace again here keeps the callback matched to the three fields just
// loaded.
void loadVector(const Pt3D& v)
{
    const primtools::BarLayout layout{3, {primtools::kVectorX, primtools::kVectorY, primtools::kVectorZ}, -1};
    const double values[3] = {v.x, v.y, v.z};
    primtools::loadBar(layout, values, false);
    QBAR_Activate(QBModifyMoveFace, 1);
}

// One pick of solid parts, up to the most parts with Shift extending, or a
// single part.
bool pickParts(unsigned instruction, uint32_t parts, bool many)
{
    SelectStruct request = FACETOOLS_Request(parts, many ? kMostParts : 1, many, false);
    return FACETOOLS_Pick(request, instruction);
}

SolidClass* pickedSolid()
{
    return gSelect != nullptr && gSelect->Count() > 0 ? SOLID_Cast(gSelect->Record(0).ent) : nullptr;
}

long firstPart(const SelectInfoStruct& r)
{
    // Part ids count from 1 in the tests of this code, so -1 stands for no part and fails the
    // checks for a positive id.
    return r.partIds != nullptr && r.partCount > 0 ? r.partIds[0] : -1;
}

// The commit of a feature of the solid with the row's link kind and undo
// name; the QuickBar shows it when asked.
SolidClass* commit(SolidClass* solid, SolidClass* feature, short linkKind, unsigned undoName, bool quickBar)
{
    // The common commit of the features whose only parent is the solid. Match and replace fill
    // their own FeatureCommit because they may bring a second parent. On any result but 1 the
    // caller gets null, and the makers do not touch the feature again.
    FeatureCommit c;
    c.parent = solid;
    c.feature = feature;
    c.linkKind = linkKind;
    c.undoName = undoName;
    c.copyFont = true;
    c.quickBar = quickBar;
    c.draw = true;
    c.redrawParent = true;
    // A feature that reports success must hand over a closed body.
    c.acceptBody = SOLIDTOOLS_ClosedBody;
    return SOLIDU_CommitFeature(c) == 1 ? feature : nullptr;
}

bool usable(SolidClass* solid, const std::vector<long>& parts)
{
    // A null solid or an empty list is refused here, before anything is allocated, so the loops
    // can pass on whatever the pick gave without testing it first.
    return solid != nullptr && isLive(solid) && !parts.empty();
}

// The features the bar may edit: the bar's own object when it is one of
// the sub-type, else nothing.
SolidClass* barFeature(unsigned char subType)
{
    EntData* e = QBAR_ModifyEnt(1);
    SolidClass* s = isLive(e) ? SOLID_Cast(e) : nullptr;
    // The sub-type test keeps a callback from writing its number into another kind of feature,
    // such as an offset's distance into a draft's angle.
    return s != nullptr && s->SubType() == subType ? s : nullptr;
}

void setAllFaceValues(SolidClass& feature, double value)
{
    if (feature.data.misc == nullptr) return;
    // The ids are copied out first, so the walk over the misc records is over before the first
    // call writes to the feature.
    std::vector<long> faces;
    for (const SolidMiscClass& m : *feature.data.misc) faces.push_back(m.id);
    for (long face : faces) TAPER_SetFaceProperties(feature, face, -1, value);
}

// ---- The draft's arrow

double viewWidth()
{
    // Without a view, or with an empty extent, the width counts as 1, so the arrow still gets a
    // positive length of 0.1.
    if (curview == nullptr) return 1;
    const double w = curview->data.viewMax.x - curview->data.viewMin.x;
    return w > 0 ? w : 1;
}

} // namespace

LocalFaceToolState& FACETOOLS_State() { return gState; }
void FACETOOLS_ResetState()
{
    // The arrow must go before the state is overwritten: afterwards its only owning pointer would
    // be lost, and the line would stay drawn and never be freed.
    FACETOOLS_DeleteArrow();
    gState = LocalFaceToolState{};
}

void FACETOOLS_BindOptions() { STORE_Bind("LastMoveSelect", &LastMoveSelect); }

uint8_t FACETOOLS_MoveKind()
{
    // A remembered value outside the three kinds becomes faces and is written back, so later
    // readers of LastMoveSelect see the corrected value too.
    if (LastMoveSelect < kVertices || LastMoveSelect > kFaces) LastMoveSelect = kFaces;
    return LastMoveSelect;
}

void FACETOOLS_PullDirection(EntData* reference, short pickKind, long part, double u, double v, Pt3D* direction,
                             Pt3D* location)
{
    // The construction plane is the answer unless the pick gives a better one. An edge gives its
    // start point and start tangent, a face its point and normal at (u, v). Direction and location
    // are replaced together, so a failed query or a zero-length vector leaves the plane's pair
    // whole rather than mixing the two sources.
    Pt3D d = planeNormal(), at = planeOrigin();
    if (reference != nullptr && pickKind == PICK_KIND_EDGE) {
        long curveType = 0, edges = 0;
        Pt3D start, end, startTangent, endTangent;
        double length = 0;
        if (GEI_EdgeProperties(reference, part, &curveType, &start, &end, &startTangent, &endTangent, &length,
                               &edges) != 0 &&
            startTangent.length() > 0) {
            d = startTangent;
            at = start;
        }
    } else if (reference != nullptr && pickKind == PICK_KIND_FACE) {
        Pt3D point, normal;
        if (GEI_SolidPtNorm(reference, part, u, v, &point, &normal) != 0 && normal.length() > 0) {
            d = normal;
            at = point;
        }
    }
    *direction = unitOf(d);
    *location = at;
}

EntData* FACETOOLS_ShowArrow(const Pt3D& location, const Pt3D& direction)
{
    // At most one arrow exists: the earlier one goes even when the new direction is zero and
    // nothing replaces it. The returned line stays owned by gState, so a caller must not delete it
    // or keep it past the next show, delete or reset.
    FACETOOLS_DeleteArrow();
    if (direction.length() <= 0) return nullptr;
    // The arrow is a tenth of the view's width, so it looks alike at any zoom. In a view 200 wide
    // the line is 20 long and its head 5 long and 2.5 wide.
    const double length = viewWidth() / 10;
    const Pt3D d = unitOf(direction);
    const Pt3D tip(location.x + d.x * length, location.y + d.y * length, location.z + d.z * length);
    // The arrow is drawn in the views only, never an object of the
    // document: a save while the draft waits leaves it out, and its going
    // changes nothing that asks to be saved.
    auto* line = new (std::nothrow) LineClass(location, tip);
    if (line == nullptr) return nullptr;
    kxLineFont& pen = line->m_flags.pen;
    pen.SetArrowEnd(kArrowKind);
    pen.ShowArrowEnd(1);
    pen.SetArrowLength(static_cast<float>(length * 0.25));
    pen.SetArrowWidth(static_cast<float>(length * 0.125));
    pen.SetRGB(PREFS_Foreground());
    line->Regen();
    line->DrawAllWindows(kDraw);
    gState.arrow = line;
    return line;
}

void FACETOOLS_DeleteArrow()
{
    // The line was never inserted in the document's list, so it is deleted here directly. It is
    // drawn to the background first, while it still exists, or its image would stay in the views.
    // Calling this without an arrow does nothing.
    EntData* arrow = gState.arrow;
    gState.arrow = nullptr;
    if (arrow == nullptr) return;
    arrow->DrawAllWindows(kBackground);
    delete arrow;
}

std::vector<long> FACETOOLS_PickedParts(SolidClass* solid, bool allParts)
{
    std::vector<long> out;
    if (gSelect == nullptr || solid == nullptr) return out;
    auto add = [&](long id) {
        // Ids of zero or less and repeats are dropped, and the order of picking is kept. The
        // makers depend on that order, as the first id becomes firstRefId.
        if (id > 0 && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    };
    const long count = gSelect->Count();
    for (long i = 0; i < count; ++i) {
        const SelectInfoStruct& r = gSelect->Record(i);
        if (r.ent != solid || r.partIds == nullptr) continue;
        const long parts = std::min(r.partCount, r.partCapacity);
        // All parts of a record count only when it is the sole record and the caller asks for
        // them. One record with parts 4 and 7 gives {4, 7} with allParts and {4} without. Two
        // records, 4 and 7 then 9 and 7, give {4, 9} either way, the first part of each.
        if (count == 1 && allParts)
            for (long k = 0; k < parts; ++k) add(r.partIds[k]);
        else if (parts > 0)
            add(r.partIds[0]);
    }
    return out;
}

SolidClass* FACETOOLS_MakeDraft(SolidClass* solid, const std::vector<long>& faces, const Pt3D& neutral,
                                const Pt3D& pull)
{
    if (!usable(solid, faces) || pull.length() <= 0) return nullptr;
    // The angle comes from the remembered values, not from an argument, so a number typed in the
    // QuickBar while the picks run is the one used.
    const double angle = SOLIDTOOLS_Values().gTaper1;
    auto* draft = new (std::nothrow) TaperSolidClass();
    if (draft == nullptr) return nullptr;
    draft->m_flags.SetSubType(kDraft);
    // The neutral point is the draft's only definition point and the pull direction its x axis.
    // The angle is stored twice, in values[0] and in the record of each face, so an edit must
    // change both, as QBModifyTaper does.
    draft->AssignPts(&neutral, 1);
    draft->data.xAxis = unitOf(pull);
    draft->data.values[0] = angle;
    draft->data.firstRefId = static_cast<int32_t>(faces.front());
    for (long f : faces) draft->SetFaceProperties(f, -1, angle);
    return commit(solid, draft, LINK_SOLID_TAPER, kUndoDraft, true);
}

SolidClass* FACETOOLS_MakeMatch(SolidClass* solid, long face, EntData* target, long targetFace)
{
    // The target may be the solid itself, unlike in FACETOOLS_MakeReplace, since one face can be
    // matched to another of the same body.
    if (!usable(solid, {face}) || target == nullptr || targetFace <= 0) return nullptr;
    auto* match = new (std::nothrow) SolidClass();
    if (match == nullptr) return nullptr;
    match->m_flags.SetSubType(kMatch);
    match->data.firstRefId = static_cast<int32_t>(face);
    match->data.options[0] = kMatchMethod;
    match->data.secondRefId = static_cast<int32_t>(targetFace);
    FeatureCommit c;
    c.parent = solid;
    c.feature = match;
    c.linkKind = LINK_SOLID_REPLACE_FACE;
    c.undoName = kUndoMatch;
    c.copyFont = true;
    c.draw = true;
    c.redrawParent = true;
    c.acceptBody = SOLIDTOOLS_ClosedBody;
    // The target's body follows the solid as a plain link (its history
    // container's when it has one); a face of the solid itself needs no
    // second link.
    if (target != solid) {
        // Without a history container the target itself becomes the second parent.
        EntData* source = SOLIDU_GetHistoryContainer(target, 0);
        c.moreParents = {source != nullptr ? source : target};
        c.moreParentsClass = 1;
    }
    return SOLIDU_CommitFeature(c) == 1 ? match : nullptr;
}

SolidClass* FACETOOLS_MakeMove(SolidClass* solid, const std::vector<long>& parts, short kind, const Pt3D& from,
                               const Pt3D& to)
{
    if (!usable(solid, parts)) return nullptr;
    auto* move = new (std::nothrow) TaperSolidClass();
    if (move == nullptr) return nullptr;
    move->m_flags.SetSubType(kMove);
    // The move is the vector between its two definition points, so the records of the parts carry
    // 0 instead of a distance. The kind goes into options[3] and tells whether the ids are
    // vertices, edges or faces.
    const Pt3D points[2] = {from, to};
    move->AssignPts(points, 2);
    move->data.firstRefId = static_cast<int32_t>(parts.front());
    move->data.options[3] = kind;
    for (long p : parts) move->SetFaceProperties(p, -1, 0);
    return commit(solid, move, LINK_SOLID_MOVE_FACE, kUndoMove, true);
}

short FACETOOLS_DragMoveFace(EntData* solid, long face, const Pt3D& from, const Pt3D& to)
{
    // Uses the same maker as the tool's loop, so a dragged face gives the same feature and undo
    // command. A cast that yields null is refused by the usable test and gives 0.
    return FACETOOLS_MakeMove(SOLID_Cast(solid), {face}, kFaces, from, to) != nullptr ? 1 : 0;
}

SolidClass* FACETOOLS_MakeOffset(SolidClass* solid, const std::vector<long>& faces)
{
    if (!usable(solid, faces)) return nullptr;
    const double distance = SOLIDTOOLS_Values().gOffsetFace;
    auto* offset = new (std::nothrow) TaperSolidClass();
    if (offset == nullptr) return nullptr;
    offset->m_flags.SetSubType(kOffset);
    // As with the draft's angle, the distance is kept both for the whole feature and for each
    // face, and QBModifyOffset rewrites both.
    offset->data.values[0] = distance;
    offset->data.firstRefId = static_cast<int32_t>(faces.front());
    for (long f : faces) offset->SetFaceProperties(f, -1, distance);
    return commit(solid, offset, LINK_SOLID_OFFSET_FACE, kUndoOffset, true);
}

SolidClass* FACETOOLS_MakeRemove(SolidClass* solid, const std::vector<long>& faces)
{
    if (!usable(solid, faces)) return nullptr;
    auto* remove = new (std::nothrow) SolidClass();
    if (remove == nullptr) return nullptr;
    remove->m_flags.SetSubType(kRemove);
    remove->data.firstRefId = static_cast<int32_t>(faces.front());
    // Each face gets its own record, since firstRefId can name only one of them. The commit leaves
    // the QuickBar out, as a removal has no number to edit.
    for (long f : faces) remove->SetMiscClass(kRemoveRecord, f, f, 0);
    return commit(solid, remove, LINK_SOLID_REMOVE_FACE, kUndoRemove, false);
}

SolidClass* FACETOOLS_MakeReplace(SolidClass* solid, long face, EntData* body, long bodyFace)
{
    // The replacing face must belong to another body, because that body is linked below as a
    // second parent. Match and replace share one link kind, so the sub-type set here is what tells
    // them apart.
    if (!usable(solid, {face}) || body == nullptr || body == solid) return nullptr;
    auto* replace = new (std::nothrow) SolidClass();
    if (replace == nullptr) return nullptr;
    replace->m_flags.SetSubType(kReplace);
    replace->data.firstRefId = static_cast<int32_t>(face);
    replace->data.secondRefId = static_cast<int32_t>(bodyFace);
    FeatureCommit c;
    c.parent = solid;
    c.feature = replace;
    c.linkKind = LINK_SOLID_REPLACE_FACE;
    c.undoName = kUndoReplace;
    c.copyFont = true;
    c.draw = true;
    c.redrawParent = true;
    c.moreParents = {body};
    c.acceptBody = SOLIDTOOLS_ClosedBody;
    return SOLIDU_CommitFeature(c) == 1 ? replace : nullptr;
}

SelectStruct FACETOOLS_Request(uint32_t parts, short most, bool extend, bool surfaces)
{
    // Starts from the selection's own defaults, so settings not named here keep their usual
    // values. Freeform surfaces are let in only when a caller asks for them, as FACETOOLS_PickFace
    // does.
    SelectStruct request = gSelect != nullptr ? gSelect->defaults : SelectStruct{};
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 3);
    if (surfaces) ENTSEL_SetMask(request.typeMask, ENT_FREEFORM_SURFACE, 1);
    request.pickParts = parts;
    request.minCount = 1;
    request.maxCount = most;
    request.shiftExtends = extend ? 1 : 0;
    request.nearestToEye = 1;
    return request;
}

bool FACETOOLS_Pick(SelectStruct& request, unsigned instruction)
{
    // The instruction is shown before the null test, so it appears even when there is no selection
    // table.
    prompt(instruction);
    if (gSelect == nullptr) return false;
    // Emptying the selection makes the count tested below speak for this pick alone. It also drops
    // earlier records, so a caller must copy what it needs from them before picking again.
    gSelect->SetCount(0);
    return gSelect->GetSelect(request, 1, false) && NewOption == 0 && gSelect->Count() > 0;
}

bool FACETOOLS_PickFace(unsigned instruction, EntData** body, long* face, Pt3D* at)
{
    SelectStruct request = FACETOOLS_Request(PICK_PART_FACES, 1, false, true);
    if (body == nullptr || face == nullptr || !FACETOOLS_Pick(request, instruction)) return false;
    const SelectInfoStruct& r = gSelect->Record(0);
    *body = r.ent;
    *face = firstPart(r);
    // The outputs are written before the final test, so after a false result they may hold a null
    // body or a face of -1. Callers go by the return value.
    if (at != nullptr) *at = r.points[0];
    return r.ent != nullptr && *face > 0;
}

short GetReplacementFace(EntData** body, long* face, short kind)
{
    // Kind 1 asks for the target of a match, and any other value for the replacing face. Only the
    // instruction differs.
    return FACETOOLS_PickFace(kind == 1 ? kPickMatchTarget : kPickReplacing, body, face, nullptr) ? 1 : 0;
}

// ---- The loops

void SolidTaperUIO()
{
    loadOneField(kAngleLabel, SOLIDTOOLS_Values().gTaper1, QBAR_Angle, QBModifyTaper);
    // The first instruction shows even without a selection table, which
    // then ends the tool.
    while (NewOption == 0) {
        // Each round starts without an arrow, which also clears the one left when the pick of the
        // faces below was abandoned and the loop came round again.
        FACETOOLS_DeleteArrow();
        Pt3D direction, location;
        deselectAll();
        EntData* reference = nullptr;
        short kind = 0;
        long part = -1;
        double u = 0, v = 0;
        SelectStruct request = FACETOOLS_Request(PICK_PART_EDGES | PICK_PART_FACES, 1, false, false);
        if (FACETOOLS_Pick(request, kPickReference)) {
            const SelectInfoStruct& r = gSelect->Record(0);
            // The record's fields are copied out because the selection is emptied before they are
            // last needed. If nothing was picked, the reference stays null and the pull direction
            // comes from the construction plane.
            reference = r.ent;
            kind = r.kind;
            part = firstPart(r);
            u = r.params[0];
            v = r.params[1];
        }
        if (NewOption != 0 || gSelect == nullptr) break;
        FACETOOLS_PullDirection(reference, kind, part, u, v, &direction, &location);
        FACETOOLS_ShowArrow(location, direction);
        deselectAll();
        if (!pickParts(kPickDraftFaces, PICK_PART_FACES, true)) continue;
        SolidClass* solid = pickedSolid();
        const std::vector<long> faces = FACETOOLS_PickedParts(solid, false);
        prompt(kPickNeutral);
        long count = 1;
        short button = 0;
        Pt3D neutral[2];
        EVT_GetModelPts(&count, neutral, 2, 1, &button, 0, nullptr);
        // Giving no neutral point ends the whole tool, whereas an empty pick of faces only
        // restarts the round.
        if (NewOption != 0 || count < 1) break;
        FACETOOLS_MakeDraft(solid, faces, neutral[0], direction);
        deselectAll();
    }
    // The breaks above can leave the loop with the arrow still shown, so it is taken down here as
    // well.
    FACETOOLS_DeleteArrow();
    QBAR_Activate(nullptr, 1);
}

void SolidMoveFaceUIO()
{
    // A flag left from an earlier run would make the first move ignore its picked points and use
    // the old vector.
    gState.vectorTyped = false;
    loadVector(Pt3D(0, 0, 0));
    if (Prompt != nullptr) {
        Prompt->Open();
        Prompt->Add(kPromptDropDown, 0, 1, FACETOOLS_MoveKind(), kMoveMenu, "", soltools::text(kMoveKindHelp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0 && gSelect != nullptr) {
        if (Prompt != nullptr) {
            // The menu is read anew each round, so a changed item takes effect from the next pick.
            // The current kind is the starting value, and a result outside 1 to 3 is ignored.
            double value = FACETOOLS_MoveKind();
            Prompt->Get(0, &value, nullptr);
            if (value >= kVertices && value <= kFaces) LastMoveSelect = static_cast<uint8_t>(value);
        }
        const uint8_t kind = FACETOOLS_MoveKind();
        const uint32_t parts = kind == kEdges ? PICK_PART_EDGES : kind == kVertices ? PICK_PART_VERTICES : PICK_PART_FACES;
        const unsigned pick = kind == kEdges ? kPickMoveEdges : kind == kVertices ? kPickMoveVertices : kPickMoveFaces;
        if (!pickParts(pick, parts, kind != kVertices)) {
            deselectAll();
            continue;
        }
        SolidClass* solid = pickedSolid();
        const std::vector<long> picked = FACETOOLS_PickedParts(solid, false);
        prompt(kind == kEdges ? kMoveEdgePoints : kind == kVertices ? kMoveVertexPoints : kMoveFacePoints);
        long count = 2;
        short button = 0;
        Pt3D points[3];
        EVT_GetModelPts(&count, points, 3, 1, &button, 0, nullptr);
        // This test must come before the one on NewOption: the callback raises NewOption to break
        // off the point input, and without the reset below the tool would end instead of making
        // the move.
        if (gState.vectorTyped) {
            // A vector typed while the points were asked for: the move runs
            // by it from the picked object's first point.
            NewOption = 0;
            gState.vectorTyped = false;
            points[0] = solid != nullptr && solid->GetNumDefPts() > 0 ? solid->GetPts(0) : Pt3D(0, 0, 0);
            // With a first point at (5, 5, 0) and a typed vector of (10, 0, 0), the move runs to
            // (15, 5, 0). The count is set to 2 because the broken-off input may have returned
            // fewer points.
            points[1] = points[0] + gState.delta;
            count = 2;
        }
        if (NewOption != 0) break;
        if (count >= 2)
            if (SolidClass* move = FACETOOLS_MakeMove(solid, picked, kind, points[0], points[1])) {
                // The bar then shows the vector of the move just made, even when it came from two
                // picked points. After a failed move the bar is left as it was.
                loadVector(move->GetPts(1) - move->GetPts(0));
                QBAR_Hilite(move);
            }
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
    if (Prompt != nullptr) Prompt->Remove();
}

void SolidMatchFaceLoop()
{
    while (NewOption == 0 && gSelect != nullptr) {
        // An empty pick goes back to the loop's condition, which ends the tool if NewOption was
        // raised and otherwise asks again.
        if (!pickParts(kPickMatchFace, PICK_PART_FACES, false)) continue;
        SolidClass* solid = pickedSolid();
        // The solid and its face are read before the second pick, which empties the selection.
        const long face = gSelect->Count() > 0 ? firstPart(gSelect->Record(0)) : -1;
        EntData* target = nullptr;
        long targetFace = -1;
        if (GetReplacementFace(&target, &targetFace, 1) == 0) continue;
        FACETOOLS_MakeMatch(solid, face, target, targetFace);
        deselectAll();
    }
}

void SolidOffsetFaceLoop()
{
    loadOneField(kOffsetLabel, SOLIDTOOLS_Values().gOffsetFace, QBAR_Length, QBModifyOffset);
    while (NewOption == 0 && gSelect != nullptr) {
        if (!pickParts(kPickOffsetFaces, PICK_PART_FACES, true)) continue;
        SolidClass* solid = pickedSolid();
        // If the picked object is no solid, the list of faces is empty and the maker returns null
        // without a commit.
        FACETOOLS_MakeOffset(solid, FACETOOLS_PickedParts(solid, false));
        deselectAll();
    }
    QBAR_Activate(nullptr, 1);
}

void SolidRemoveFaceLoop()
{
    while (NewOption == 0 && gSelect != nullptr) {
        if (!pickParts(kPickRemoveFaces, PICK_PART_FACES, true)) continue;
        SolidClass* solid = pickedSolid();
        // Here a single record gives all its parts, so one pick that carries several faces removes
        // them together.
        FACETOOLS_MakeRemove(solid, FACETOOLS_PickedParts(solid, true));
        deselectAll();
    }
}

void SolidReplaceFaceLoop()
{
    while (NewOption == 0 && gSelect != nullptr) {
        if (!pickParts(kPickReplaceFace, PICK_PART_FACES, false)) continue;
        SolidClass* solid = pickedSolid();
        // As in the match loop, this must be taken before GetReplacementFace empties the
        // selection.
        const long face = gSelect->Count() > 0 ? firstPart(gSelect->Record(0)) : -1;
        EntData* body = nullptr;
        long bodyFace = -1;
        if (GetReplacementFace(&body, &bodyFace, 2) == 0) continue;
        FACETOOLS_MakeReplace(solid, face, body, bodyFace);
        deselectAll();
    }
}

// ---- The QuickBar

void QBModifyTaper(char values[][255], const unsigned char*, unsigned char, short live)
{
    if (values == nullptr) return;
    double& angle = SOLIDTOOLS_Values().gTaper1;
    // The number is remembered even while typing is still going on, so the next draft uses it.
    // Only a call with live 0 goes on to edit an existing draft, and an unreadable field leaves
    // the last angle in force.
    readNumber(values[0], &angle);
    if (live != 0) return;
    SolidClass* draft = barFeature(kDraft);
    if (draft == nullptr) return;
    // The edit captures a copy of the angle rather than the reference to the shared value.
    const double a = angle;
    SOLIDU_QuickBarEditOf(draft, kUndoEditDraft, [a](SolidClass& f) {
        f.data.values[0] = a;
        setAllFaceValues(f, a);
    }, SOLIDTOOLS_ClosedBody);
}

void QBModifyOffset(char values[][255], const unsigned char*, unsigned char, short live)
{
    if (values == nullptr) return;
    double& distance = SOLIDTOOLS_Values().gOffsetFace;
    readNumber(values[0], &distance);
    if (live != 0) return;
    SolidClass* offset = barFeature(kOffset);
    if (offset == nullptr) return;
    const double d = distance;
    // The feature's value and its face records change within one edit, so a single undo brings
    // both back.
    SOLIDU_QuickBarEditOf(offset, kUndoEditOffset, [d](SolidClass& f) {
        f.data.values[0] = d;
        setAllFaceValues(f, d);
    }, SOLIDTOOLS_ClosedBody);
}

void QBModifyMoveFace(char values[][255], const unsigned char*, unsigned char, short live)
{
    if (values == nullptr || live != 0) return;
    // Starting from the last vector lets an unreadable field keep its component: with (1, 2, 3)
    // remembered and only the first field readable as 10, the result is (10, 2, 3).
    Pt3D typed = gState.delta;
    readNumber(values[0], &typed.x);
    readNumber(values[1], &typed.y);
    readNumber(values[2], &typed.z);
    gState.delta = typed;
    SolidClass* move = barFeature(kMove);
    if (move == nullptr) {
        // The waiting move takes the vector.
        gState.vectorTyped = true;
        // A nonzero NewOption breaks off the point input. SolidMoveFaceUIO then finds vectorTyped
        // set, clears both and builds the move from gState.delta, so the flag and the vector must
        // be set before this returns.
        NewOption = 1;
        return;
    }
    SOLIDU_QuickBarEditOf(move, kUndoEditMove, [typed](SolidClass& f) {
        // The start point stays and only the end moves: a move starting at (5, 5, 0) with (0, 0,
        // 3) typed ends at (5, 5, 3).
        const Pt3D first = f.GetNumDefPts() > 0 ? f.GetPts(0) : Pt3D(0, 0, 0);
        const Pt3D points[2] = {first, first + typed};
        f.AssignPts(points, 2);
    }, SOLIDTOOLS_ClosedBody);
}
