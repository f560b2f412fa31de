// The constraint entity and the constraint kit's geometry node.
#include "sketch/constraint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/assertion.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "display/arrowheads.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/group.h"
#include "entities/core/read_checks.h"
#include "entities/curves/circle.h"
#include "base/math/vector_geometry.h"

namespace {

// Implements the constraint entity, from its file record, undo, copy and drawing to its name, and
// the tree of geometry nodes that an entity can carry. WriteOther and ReadOther mirror one another
// field by field, with points and clues in nested records. Undo and Draw reach the undo store and
// the view through ENT_Hooks(), whose slots are tested for null before use. A node comes from
// DCM_GetDCMClass on first request and owns its children; UpdateDependents carries an entity's
// geometry into them and UpdateSpline carries their points back.
constexpr const char* kSource = "sketch/constraint";
// Goes in front of the record; ReadOther takes apart a record of exactly this version and passes
// over others, so a change to the fields needs a new number.
constexpr short kRecordVersion = 1;
// An entity that is a B-spline or an ellipse, by its type.
constexpr unsigned char kBSplineType = 17;
constexpr unsigned char kEllipseType = 13;

struct KindName {
    short kind;
    unsigned string;
};
constexpr KindName kKindNames[] = {
    {11, 5118}, {18, 5125}, {19, 5131}, {20, 5126}, {21, 5120}, {22, 5129}, {23, 5134},
    {24, 5127}, {25, 5132}, {26, 5127}, {27, 5128}, {28, 5122}, {29, 5121}, {30, 5136},
    {31, 5135}, {32, 5119}, {33, 5133}, {34, 5130}, {42, 5123}, {43, 5124}, {44, 5223},
};
constexpr unsigned kOtherKindString = 3609;

void writePoint(FileStream file, char kind, const char* tag, const Pt3D& p)
{
    FILEIO_write_record(file, kind, tag, [&] {
        FILEIO_write_double(file, kind, p.x);
        FILEIO_write_double(file, kind, p.y);
        FILEIO_write_double(file, kind, p.z);
    });
}

Pt3D readPoint(FileStream file, char kind)
{
    Pt3D p;
    FILEIO_read_record(file, kind, [&] {
        p.x = FILEIO_read_double(file, kind);
        p.y = FILEIO_read_double(file, kind);
        p.z = FILEIO_read_double(file, kind);
    });
    return p;
}

// A clue record: the face or edge hints of a solid's referenced part.
void writeClue(FileStream file, char kind, const FeatureStruct& clue)
{
    FILEIO_write_record(file, kind, "clue", [&] {
        // readClue takes the values back in this same order: four points, the two neighbours,
        // value, type, id and count.
        for (const Pt3D* p : {&clue.point1, &clue.point2, &clue.point3, &clue.point4}) {
            FILEIO_write_double(file, kind, p->x);
            FILEIO_write_double(file, kind, p->y);
            FILEIO_write_double(file, kind, p->z);
        }
        FILEIO_write_long(file, kind, clue.neighbour1);
        FILEIO_write_long(file, kind, clue.neighbour2);
        FILEIO_write_double(file, kind, clue.value);
        FILEIO_write_long(file, kind, clue.type);
        FILEIO_write_long(file, kind, clue.id);
        FILEIO_write_long(file, kind, clue.count);
    });
}

std::unique_ptr<FeatureStruct> readClue(FileStream file, char kind)
{
    auto clue = std::make_unique<FeatureStruct>();
    FILEIO_read_record(file, kind, [&] {
        for (Pt3D* p : {&clue->point1, &clue->point2, &clue->point3, &clue->point4}) {
            p->x = FILEIO_read_double(file, kind);
            p->y = FILEIO_read_double(file, kind);
            p->z = FILEIO_read_double(file, kind);
        }
        clue->neighbour1 = static_cast<int32_t>(FILEIO_read_long(file, kind));
        clue->neighbour2 = static_cast<int32_t>(FILEIO_read_long(file, kind));
        clue->value = FILEIO_read_double(file, kind);
        clue->type = static_cast<int32_t>(FILEIO_read_long(file, kind));
        clue->id = static_cast<int32_t>(FILEIO_read_long(file, kind));
        clue->count = static_cast<int32_t>(FILEIO_read_long(file, kind));
    });
    return clue;
}

std::unique_ptr<FeatureStruct> copyClue(const std::unique_ptr<FeatureStruct>& clue)
{
    return clue ? std::make_unique<FeatureStruct>(*clue) : nullptr;
}

// Returns false and leaves both outputs alone when the hook is not set. GetExtents and Draw ignore
// the result and rely on their presets, a z normal and a width of 0, which then shrink the ring
// and the arrowheads to nothing.
bool viewNormalAndWidth(Pt3D* normal, double* width)
{
    return ENT_Hooks().viewNormalAndWidth != nullptr && ENT_Hooks().viewNormalAndWidth(normal, width);
}

}  // namespace

DCMClass::DCMClass() { m_flags.SetType(ENT_CONSTRAINT); }

DCMClass::DCMClass(short k) : DCMClass() { kind = k; }

DCMClass::~DCMClass() = default;

short DCMClass::WriteOther(FileStream file, char kind_, short)
{
    // Remembered so that the size can be set once the record is written; ReadOther uses that size
    // to find the end.
    const long position = FILEIO_GetDataPos(file, kind_);
    FILEIO_write_short(file, kind_, kRecordVersion);
    FILEIO_write_record(file, kind_, "DCM", [&] {
        FILEIO_write_short(file, kind_, kind);
        FILEIO_write_double(file, kind_, value);
        FILEIO_write_double(file, kind_, param1);
        FILEIO_write_double(file, kind_, param2);
        writePoint(file, kind_, "dcm pt", dcmPt);
        FILEIO_write_short(file, kind_, shown);
        FILEIO_write_long(file, kind_, edgeId1);
        FILEIO_write_long(file, kind_, edgeId2);
        FILEIO_write_long(file, kind_, pointId1);
        FILEIO_write_long(file, kind_, pointId2);
        FILEIO_write_long(file, kind_, reserved);
        // Both flags come before either clue, so the reader knows what follows: with just clues2
        // set, the file has 0, 1 and then one clue record.
        FILEIO_write_pointer(file, kind_, clues1 ? 1u : 0u);
        FILEIO_write_pointer(file, kind_, clues2 ? 1u : 0u);
        if (clues1) writeClue(file, kind_, *clues1);
        if (clues2) writeClue(file, kind_, *clues2);
    });
    FILEIO_SetDataSize(file, kind_, position);
    return ENT_IO_DONE;
}

// Reads into a temporary constraint and takes its fields over at the end, so a failed read leaves
// this one as it was.
short DCMClass::ReadOther(FileStream file, char kind_)
{
    if (kind_ == 4) return ENT_IO_SKIPPED;
    ENT_SizedBlock block;
    if (file == nullptr || !ENT_BeginSizedBlock(file, kind_, block)) return ENT_IO_FAILED;
    const short version = FILEIO_read_short(file, kind_);
    if (ENT_ReadFellShort(file, kind_)) return ENT_IO_FAILED;
    if (version != kRecordVersion) {
        // A newer record: its size passes over it; the constraint keeps its
        // defaults.
        MSGLOG_AddWarningMsg("DCM: a record of another version skipped", kSource, __LINE__);
        // Without a stored size there is no way to tell where an unknown record ends, so the read
        // fails.
        if (!block.sized || !block.SkipToEnd(file)) return ENT_IO_FAILED;
        return ENT_IO_DONE;
    }
    DCMClass read;
    FILEIO_read_start(file, kind_);
    read.kind = FILEIO_read_short(file, kind_);
    read.value = FILEIO_read_double(file, kind_);
    read.param1 = FILEIO_read_double(file, kind_);
    read.param2 = FILEIO_read_double(file, kind_);
    read.dcmPt = readPoint(file, kind_);
    read.shown = FILEIO_read_short(file, kind_);
    read.edgeId1 = FILEIO_read_long(file, kind_);
    read.edgeId2 = FILEIO_read_long(file, kind_);
    read.pointId1 = FILEIO_read_long(file, kind_);
    read.pointId2 = FILEIO_read_long(file, kind_);
    read.reserved = FILEIO_read_long(file, kind_);
    const bool has1 = FILEIO_read_pointer(file, kind_) != 0;
    const bool has2 = FILEIO_read_pointer(file, kind_) != 0;
    if (has1) read.clues1 = readClue(file, kind_);
    if (has2) read.clues2 = readClue(file, kind_);
    FILEIO_read_end(file, kind_);
    if (ENT_ReadFellShort(file, kind_)) return ENT_IO_FAILED;
    // If the block ends at 200 and the file stands at 212, the fields overran their size and the
    // read fails; at 190 the rest is skipped below.
    if (block.sized && block.End() < FILEIO_Tell(file)) {
        MSGLOG_AddErrorMsg("DCM: record longer than its size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    block.SkipToEnd(file);
    kind = read.kind;
    value = read.value;
    param1 = read.param1;
    param2 = read.param2;
    dcmPt = read.dcmPt;
    shown = read.shown;
    edgeId1 = read.edgeId1;
    edgeId2 = read.edgeId2;
    pointId1 = read.pointId1;
    pointId2 = read.pointId2;
    reserved = read.reserved;
    clues1 = std::move(read.clues1);
    clues2 = std::move(read.clues2);
    return ENT_IO_DONE;
}

namespace {

// What a constraint's class-data record keeps: its value and parameters,
// which an edit changes with its points.
struct ConstraintValues {
    // Passed to the undo hook as raw bytes, so these have to stay plain values without pointers to
    // owned data.
    double value, param1, param2;
    Pt3D dcmPt;
};

short restoreConstraintValues(EntData* entity, long* data, long size)
{
    auto* c = dynamic_cast<DCMClass*>(entity);
    if (c == nullptr || data == nullptr || size < static_cast<long>(sizeof(ConstraintValues))) return 0;
    const auto* v = reinterpret_cast<const ConstraintValues*>(data);
    c->value = v->value;
    c->param1 = v->param1;
    c->param2 = v->param2;
    c->dcmPt = v->dcmPt;
    return 1;
}

}  // namespace

// With its hook set, action 6 makes two entries, the values first and then the general one; the
// other actions from 1 to 15 make just the general one. Actions outside that range are reported
// and not recorded.
void DCMClass::Undo(UndoActionType action, UndoFlagType flag)
{
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    // The class data (action 6) is the value and parameters, recorded with
    // the points: a changed value undoes too.
    if (action == 6 && ENT_Hooks().undoSaveMiscData != nullptr) {
        // Static, so the address handed to the hook stays valid after the return, but shared: the
        // next action 6 of another constraint overwrites it.
        static ConstraintValues scratch;
        scratch = ConstraintValues{value, param1, param2, dcmPt};
        ENT_Hooks().undoSaveMiscData(this, reinterpret_cast<long*>(&scratch), static_cast<long>(sizeof scratch),
                                     restoreConstraintValues, nullptr);
    }
    ENTU_RecordUndo(this, action, flag);
}

void DCMClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (m_numDefPts < 1 || m_defPts == nullptr) return;
    // An offset spans its first two points. The other kinds, and an offset with a single point,
    // get a ring around the first point, sized by the view: a width of 500 gives r = 5 and a ring
    // of radius 10.
    if (kind == DCM_OFFSET && m_numDefPts >= 2) {
        V3GetDExtents(m_defPts, 2, 0, mode, min, max);
        return;
    }
    Pt3D normal(0, 0, 1);
    double width = 0.0;
    viewNormalAndWidth(&normal, &width);
    const double r = 0.01 * width;
    Pt3D ring[16];
    CIRCLE_CalcPts(m_defPts[0], 2.0 * r, normal, 15, ring);
    ring[15] = ring[0];
    V3GetDExtents(ring, 16, 0, mode, min, max);
}

EntData* DCMClass::Copy(const Matrix4& m)
{
    auto* copy = new DCMClass();
    if (m_numDefPts > 0 && m_defPts != nullptr) copy->AssignPts(m_defPts, m_numDefPts);
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->kind = kind;
    copy->value = value;
    copy->param1 = param1;
    copy->param2 = param2;
    copy->dcmPt = dcmPt;
    copy->shown = shown;
    copy->reserved = reserved;
    copy->edgeId1 = edgeId1;
    copy->edgeId2 = edgeId2;
    copy->pointId1 = pointId1;
    copy->pointId2 = pointId2;
    // Each constraint deletes its own clues: the copy gets copies.
    copy->clues1 = copyClue(clues1);
    copy->clues2 = copyClue(clues2);
    copy->viewSubType = viewSubType;
    // Modify is empty in this class, so m does not move the copy.
    copy->Modify(2, m, nullptr);
    return copy;
}

void DCMClass::Draw(short mode)
{
    Pt3D normal(0, 0, 1);
    double width = 0.0;
    viewNormalAndWidth(&normal, &width);
    const double s = 0.005 * width;
    // Mode 4 draws as 0, and mode 1 on a selected constraint becomes 10, the mode that also calls
    // for drawEnds below.
    if (mode == 4) mode = 0;
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    const EntHooks& h = ENT_Hooks();
    // CalcDisplayPts does nothing in this class, so the display points have to be put there from
    // elsewhere; without them no line is drawn.
    if (m_numDisplayPts > 0 && m_displayPts != nullptr && h.drawLine != nullptr) {
        if (m_displayPtKind == 6) {
            // Kind 6 holds separate segments of two points: 5 points give 2 lines and the last
            // point is left over. Kind 2 is one connected line through the whole run.
            for (long i = 0; i + 1 < m_numDisplayPts; i += 2) {
                Pt3D pair[2] = {Pt3D(m_displayPts[i]), Pt3D(m_displayPts[i + 1])};
                h.drawLine(2, pair, &m_flags.pen, 2);
            }
        } else if (m_displayPtKind == 2) {
            std::vector<Pt3D> points;
            points.reserve(static_cast<size_t>(m_numDisplayPts));
            for (long i = 0; i < m_numDisplayPts; ++i) points.emplace_back(m_displayPts[i]);
            h.drawLine(m_numDisplayPts, points.data(), &m_flags.pen, 2);
        }
        if (kind == DCM_OFFSET && m_numDisplayPts >= 2) {
            const Pt3D a(m_displayPts[0]), b(m_displayPts[1]);
            const short absMode = mode < 0 ? static_cast<short>(-mode) : mode;
            // The two calls swap the points, for an arrow in either direction; the mode goes in
            // without its sign.
            DSP_DrawArrow2(b, a, normal, s, s, 3, absMode);
            DSP_DrawArrow2(a, b, normal, s, s, 3, absMode);
        }
    }
    if (h.drawEnds != nullptr && (mode == 10 || mode == -10 || m_flags.selected)) h.drawEnds(this, mode);
    if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, mode);
}

char* DCMClass::GetSubName(char* buffer, short length, short withId)
{
    // Written by each call, also those with a buffer, so a returned pointer to it holds this text
    // just until the next call.
    static char shared[300];
    std::string text;
    for (const KindName& k : kKindNames)
        if (k.kind == kind) text = ISTR_Text(k.string);
    if (text.empty()) {
        bool known = false;
        for (const KindName& k : kKindNames) known = known || k.kind == kind;
        if (!known) {
            char other[280];
            std::snprintf(other, sizeof other, "%s %hd", ISTR_Text(kOtherKindString).c_str(),
                          static_cast<short>(m_flags.subType));
            text = other;
        }
    }
    if (withId != 0) std::snprintf(shared, sizeof shared, "%s_%ld", text.c_str(), static_cast<long>(m_flags.id));
    else std::snprintf(shared, sizeof shared, "%s", text.c_str());
    if (buffer != nullptr && length > 0) {
        std::strncpy(buffer, shared, static_cast<size_t>(length - 1));
        // strncpy leaves out the terminator when it cuts: with length 5, a name of seven
        // characters is cut to four and this ends it.
        buffer[length - 1] = '\0';
        return buffer;
    }
    return shared;
}

// Resets the plain fields but not children, so a node that has some keeps them.
void InitStruct(DCMGEIStruct* n)
{
    if (n == nullptr) return;
    n->kind = 0;
    n->value = n->param1 = n->param2 = 0.0;
    n->entity = nullptr;
    n->gNode = n->node2 = 0;
    n->point = Pt3D();
    n->typeCode = n->spare1 = 0;
    n->spare2 = n->spare3 = n->spare4 = 0;
    n->direction = Pt3D();
}

DCMGEIClass::DCMGEIClass() { InitStruct(&node); }

DCMGEIClass::DCMGEIClass(short kind) : DCMGEIClass() { node.kind = static_cast<unsigned short>(kind); }

DCMGEIClass::DCMGEIClass(Pt3D) : DCMGEIClass() { node.kind = 8; }

DCMGEIClass::DCMGEIClass(EntData* e) : DCMGEIClass()
{
    if (e != nullptr) node.kind = e->m_flags.type;
}

DCMGEIClass::~DCMGEIClass()
{
    // Goes down the whole tree, as a child's destructor deletes its own children; a node must
    // therefore hang under one parent.
    for (long i = 0; i < node.children.Count(); ++i) delete static_cast<DCMGEIClass*>(node.children.Data(i));
    node.children.Reset();
}

DCMGEIClass* DCMGEIClass::child(long index) const
{
    // 9999 asks for the last child; on an empty list that gives -1 and so null.
    if (index == 9999) index = node.children.Count() - 1;
    if (index < 0 || index >= node.children.Count()) return nullptr;
    return static_cast<DCMGEIClass*>(node.children.Data(index));
}

short DCMGEIClass::PtFromList(long index, Pt3D& out) const
{
    DCMGEIClass* c = child(index);
    if (c == nullptr) return 0;
    out = c->node.point;
    return 1;
}

long DCMGEIClass::NodeFromList(long index, EntData* e) const
{
    // For this spline subtype 9999 means the third definition point from the end, so 7 points give
    // index 4; child() refuses it when there is no such child, and the result is 0.
    if (index == 9999 && e != nullptr && e->m_flags.type == kBSplineType && e->m_flags.subType == 1)
        index = e->GetNumDefPts() - 3;
    DCMGEIClass* c = child(index);
    return c != nullptr ? c->node.gNode : 0;
}

// A B-spline's children take the entity's current points, so m is not used and a repeated call
// gives the same result. An ellipse's stored points are multiplied by m, so this must run once per
// transform.
void DCMGEIClass::UpdateDependents(Matrix4& m)
{
    EntData* e = node.entity;
    if (e == nullptr) return;
    if (e->m_flags.type == kBSplineType && (e->m_flags.subType == 4 || e->m_flags.subType == 1)) {
        for (long i = 0; i < node.children.Count() && i < e->GetNumDefPts(); ++i)
            static_cast<DCMGEIClass*>(node.children.Data(i))->node.point = e->GetPts(i);
        return;
    }
    if (e->m_flags.type != kEllipseType) return;
    std::vector<long> moved;
    switch (e->m_flags.subType) {
    case 1: moved = {0, 1}; break;
    case 2: moved = {2}; break;
    case 4: moved = {0, 1, 2}; break;
    case 6: moved = {1}; break;
    default: break;
    }
    for (size_t k = 0; k < moved.size(); ++k) {
        DCMGEIClass* c = child(moved[k]);
        if (c == nullptr) {
            // A missing child does not stop those after it: with subtype 4 and no child 1, points
            // 0 and 2 still move.
            if (k + 1 == moved.size()) return;
            continue;
        }
        c->node.point = c->node.point * m;
    }
}

void DCMGEIClass::UpdateSpline(EntData* e)
{
    DCMGEIClass* own = DCM_GetDCMClass(e);
    // A null e gives a null own and returns here before e is read. A node just made has gNode 0
    // and stops here as well.
    if (own == nullptr || own->node.gNode == 0 || e->m_flags.type != kBSplineType) return;
    const unsigned char sub = e->m_flags.subType;
    if (sub != 3 && sub != 1 && sub != 4) return;
    const long n = e->GetNumDefPts();
    // Collected in full before AssignPts, so one missing child leaves the spline unchanged.
    std::vector<Pt3D> points(static_cast<size_t>(n > 0 ? n : 0));
    for (long i = 0; i < n; ++i)
        if (!own->PtFromList(i, points[static_cast<size_t>(i)])) return;
    e->AssignPts(points.data(), n);
    e->Regen();
}

DCMGEIClass* DCM_GetDCMClass(EntData* e)
{
    if (e == nullptr) return nullptr;
    if (e->m_constraintNode == nullptr) {
        e->m_constraintNode = new DCMGEIClass(e);
        e->m_constraintNode->node.entity = e;
    }
    return e->m_constraintNode;
}

void DCM_FreeConstraintNode(void* node) { delete static_cast<DCMGEIClass*>(node); }

void DCM_RegisterConstraintKind()
{
    // Makes an empty constraint of the right type, for ReadOther to fill.
    ENT_RegisterKind(ENT_CONSTRAINT, []() -> EntData* { return new DCMClass(); });
}
