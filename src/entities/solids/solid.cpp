// The solid entity: its data, construction, per-face records, copies,
// transforms and destruction.
#include "entities/solids/solid.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "base/assertion.h"
#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/solids/solid_kinds.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/facet_data.h"

long SolidClass::s_facetExtentWalks = 0;

// ---------------------------------------------------------------------------
// Per-face records

namespace {

// Where a selector's field lies in a record.
enum class MiscField : unsigned char { None, Value, Id, Long, Flag };
// The index counts within the array that the field names; for Id and None it is not read.
struct MiscSelector {
    MiscField field;
    int index;
};

// Selectors 0 to 16; two selectors of one field are synonyms.
constexpr MiscSelector kMiscSelectors[] = {
    {MiscField::None, 0},   // 0
    {MiscField::Value, 0},  // 1 first value
    {MiscField::Value, 1},  // 2 second value
    {MiscField::Value, 0},  // 3 first value
    {MiscField::Value, 1},  // 4 second value
    {MiscField::Long, 0},   // 5 first long
    {MiscField::Long, 1},   // 6 second long
    {MiscField::Long, 2},   // 7 third long
    {MiscField::Long, 3},   // 8 fourth long
    {MiscField::Id, 0},     // 9 id
    {MiscField::Flag, 0},   // 10 first flag
    {MiscField::Flag, 0},   // 11 first flag
    {MiscField::Long, 2},   // 12 third long
    {MiscField::Value, 2},  // 13 third value
    {MiscField::Value, 3},  // 14 fourth value
    {MiscField::Value, 4},  // 15 fifth value
    {MiscField::Flag, 1},   // 16 second flag
};

// Maps a selector to its field. A negative one or one past 16 becomes None, on which both
// accessors do nothing. Selector 13, for example, gives Value with index 2, that is values[2].
MiscSelector selectorOf(short kind)
{
    if (kind < 0 || kind >= static_cast<short>(std::size(kMiscSelectors))) return {MiscField::None, 0};
    return kMiscSelectors[kind];
}

}  // namespace

// Writes through at most one of the two pointers and leaves the other as it was, so a caller that
// does not know the selector's field should set both beforehand. A null pointer for the chosen
// field is passed over.
void SolidMiscClass::GetMiscData(short kind, long* value, double* number) const
{
    const MiscSelector s = selectorOf(kind);
    switch (s.field) {
    case MiscField::Value:
        if (number != nullptr) *number = values[s.index];
        break;
    case MiscField::Id:
        if (value != nullptr) *value = id;
        break;
    case MiscField::Long:
        if (value != nullptr) *value = longs[s.index];
        break;
    case MiscField::Flag:
        if (value != nullptr) *value = flags[s.index];
        break;
    case MiscField::None:
        break;
    }
}

// Reads only the argument that fits the field: number for the doubles, value for the id, longs and
// flags. The other one is ignored.
void SolidMiscClass::SetMiscData(short kind, long value, double number)
{
    const MiscSelector s = selectorOf(kind);
    switch (s.field) {
    case MiscField::Value:
        values[s.index] = number;
        break;
    case MiscField::Id:
        id = static_cast<int32_t>(value);
        break;
    case MiscField::Long:
        longs[s.index] = static_cast<int32_t>(value);
        break;
    case MiscField::Flag:
        // Keeps the low 16 bits as a signed number: 0x1FFFF is cut to 0xFFFF and reads back as -1.
        flags[s.index] = static_cast<int16_t>(value & 0xFFFF);
        break;
    case MiscField::None:
        break;
    }
}

// ---------------------------------------------------------------------------
// Display curve lists

void SolidCurveList::Clear()
{
    // The list holds bare pointers, so the curves are deleted one by one before Reset drops the
    // pointers to them.
    for (long i = 0; i < m_list.Count(); ++i) delete At(i);
    m_list.Reset();
}

void SolidCurveList::Swap(SolidCurveList& other)
{
    // Only the lists change hands. No curve is made or deleted, and each still has exactly one
    // owner.
    qozList mine = m_list;
    m_list = other.m_list;
    other.m_list = mine;
}

// ---------------------------------------------------------------------------
// SolidStruct

uint64_t FaceIdList::nextStamp()
{
    static std::atomic<uint64_t> counter{0};
    // Adding one makes 1 the first stamp given out, which keeps 0 for lists never changed. Relaxed
    // order is enough because the stamps only have to differ; no other data is published through
    // the counter.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

SolidStruct::SolidStruct() : facets(std::make_unique<FaceListClass>()) {}

// The members have their default values before the copy starts, so copyDefinition finds no kept
// body to delete here.
SolidStruct::SolidStruct(const SolidStruct& other) { copyDefinition(other); }

SolidStruct& SolidStruct::operator=(const SolidStruct& other)
{
    // Assigning a structure to itself must do nothing: copyDefinition would clear its shading
    // cache and delete its kept body.
    if (this != &other) copyDefinition(other);
    return *this;
}

// The two bodies are raw kernel pointers that no owning type releases, so they are deleted by
// hand. The solid's own body is not among them; SolidClass sees to its kernel slot.
SolidStruct::~SolidStruct()
{
    if (keptBody != nullptr) Delete(keptBody);
    if (savedBody != nullptr) Delete(savedBody);
}

namespace {

std::unique_ptr<char[]> copyText(const std::unique_ptr<char[]>& text)
{
    // An empty text is copied as null, so a copy has just one form for having no text.
    if (text == nullptr || text[0] == 0) return nullptr;
    const size_t n = std::strlen(text.get()) + 1;
    auto copy = std::make_unique<char[]>(n);
    std::memcpy(copy.get(), text.get(), n);
    return copy;
}

template <typename T> std::unique_ptr<T> deepCopy(const std::unique_ptr<T>& from)
{
    return from != nullptr ? std::make_unique<T>(*from) : nullptr;
}

}  // namespace

// Copies field by field, so a field added to the structure must be added here too or copies will
// silently lack it. The display curves and savedBody are not mentioned on purpose of ownership:
// the target keeps its own.
void SolidStruct::copyDefinition(const SolidStruct& o)
{
    facets = deepCopy(o.facets);
    firstRefId = o.firstRefId;
    secondRefId = o.secondRefId;
    std::memcpy(options, o.options, sizeof options);
    xAxis = o.xAxis;
    yAxis = o.yAxis;
    std::memcpy(values, o.values, sizeof values);
    std::memcpy(longs, o.longs, sizeof longs);
    for (int i = 0; i < 4; ++i) points[i] = o.points[i];
    normalsReversed = o.normalsReversed;
    displayMethod = o.displayMethod;
    facetDue = o.facetDue;
    isoU = o.isoU;
    isoV = o.isoV;
    // The analysis overlays' switches and blend values are settings of the
    // definition (an undo of the display page puts them back); their
    // colour arrays are derived from the body and stay.
    for (int i = 0; i < 3; ++i) {
        analysis.switches[i] = o.analysis.switches[i];
        analysis.values[i] = o.analysis.values[i];
    }
    edgeIds = o.edgeIds;
    // The stamp comes along with the ids, so the stamps held in facesMade still match the list
    // after the copy.
    faceIds = o.faceIds;
    facesMade = o.facesMade;
    misc = deepCopy(o.misc);
    featureState = o.featureState;
    clues = deepCopy(o.clues);
    text1 = copyText(o.text1);
    text2 = copyText(o.text2);
    materialId = o.materialId;
    density = o.density;
    historyWide = o.historyWide;
    newEdgeIds = o.newEdgeIds;
    newFaceIds = o.newFaceIds;
    faceColours = o.faceColours;
    // What is derived from one solid's body stays with it.
    shading.Clear();
    renderPrimitive = nullptr;
    renderPrimitives.clear();
    silhouetteView = 0;
    silhouetteTime = 0;
    regenBusy = 0;
    throughHistory = 0;
    // The target's kept body is deleted and the source's is not taken over, so no body ever gets
    // two owners.
    if (keptBody != nullptr) Delete(keptBody);
    keptBody = nullptr;
}

// ---------------------------------------------------------------------------
// Construction and destruction

SolidClass::SolidClass()
{
    m_flags.SetType(ENT_SOLID);
    // Without a construction plane the axes fall back to the world's X and Y.
    data.xAxis = cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0);
    data.yAxis = cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0);
    m_flags.pen.SetArrowStart(0);
    m_flags.pen.SetArrowEnd(0);
    const qozDisplayPrefsGroup* display = prefs != nullptr ? prefs->displayGroup : nullptr;
    if (display != nullptr) {
        data.isoU = display->GetETypeIsoU(ENT_SOLID, m_flags.subType);
        data.isoV = display->GetETypeIsoV(ENT_SOLID, m_flags.subType);
        data.displayMethod = display->GetETypeSilhouette(ENT_SOLID, m_flags.subType);
        m_flags.resolution = display->GetETypeResolution(ENT_SOLID, m_flags.subType);
        m_transparent = display->GetTransparentByDefault(ENT_SOLID) ? 1 : 0;
    } else {
        data.isoU = 0;
        data.isoV = 0;
        data.displayMethod = 2;
        m_flags.resolution = 2;
        m_transparent = 0;
    }
    m_creationBuild = ModelingVersion;
}

SolidClass::~SolidClass()
{
    FreeDisplayLists();
    // The kernel finds the body through the entity's address, so the entry has to go while the
    // object still exists.
    if (GEI_GetEntity(this) != nullptr) GEI_ForgetEntity(this);
    data.analysis.cleanUp();
    ReleaseShading();
}

// The type byte is tested before the cast, and both must agree: an entity marked as a solid that
// is not a SolidClass gives null as well.
SolidClass* SOLID_Cast(EntData* entity)
{
    return entity != nullptr && entity->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(entity) : nullptr;
}

const SolidClass* SOLID_Cast(const EntData* entity)
{
    return entity != nullptr && entity->m_flags.type == ENT_SOLID ? dynamic_cast<const SolidClass*>(entity)
                                                                   : nullptr;
}

// ---------------------------------------------------------------------------
// Kinds

bool SolidClass::IsPrimitive() const { return SOLID_Kind(m_flags.subType).primitive; }
bool SolidClass::IsFeature() const { return SOLID_Kind(m_flags.subType).feature; }
short SolidClass::FeatureClass() const { return SOLID_Kind(m_flags.subType).featureClass; }

bool SolidClass::IsClosed()
{
    // Kinds known to be closed are answered from the table without asking the kernel; for the
    // others the body itself decides.
    if (SOLID_Kind(m_flags.subType).closedByKind) return true;
    return GEI_ClosedVolume(this, nullptr) != 0;
}

// Builds the name in the shared buffer, cut to 69 characters, and copies it to the caller's buffer
// if there is one. The return value is the caller's buffer, or the shared one when buffer is null
// or length is not positive.
char* SolidClass::GetSubName(char* buffer, short length, short withId)
{
    // One name buffer of 70 characters, overwritten by the next call.
    static char shared[70];
    std::string name = SOLID_KindName(*this);
    // The suffix is the entity id, so a solid with id 12 ends in _12.
    if (withId) name += "_" + std::to_string(static_cast<long>(m_flags.id));
    std::strncpy(shared, name.c_str(), sizeof shared - 1);
    shared[sizeof shared - 1] = 0;
    if (buffer == nullptr || length <= 0) return shared;
    // Fills all of the length, padding with zeros, so the buffer must really be that long. The
    // last byte is then overwritten by the terminator: a length of 4 keeps three characters.
    std::strncpy(buffer, shared, static_cast<size_t>(length));
    buffer[length - 1] = 0;
    return buffer;
}

// A solid inside a history passes the name on to its container, so that the part is named rather
// than one of its steps. A solid without a container, or one that is its own container, takes the
// name itself.
char* SolidClass::SetPartName(const char* name)
{
    EntData* container = ENT_Hooks().historyContainer ? ENT_Hooks().historyContainer(this) : nullptr;
    return container != nullptr && container != this ? container->SetName(name) : SetName(name);
}

char* SolidClass::GetPartName(char* buffer, short length)
{
    // Must choose the container exactly as SetPartName does, or a name would be read from another
    // entity than it was written to.
    EntData* container = ENT_Hooks().historyContainer ? ENT_Hooks().historyContainer(this) : nullptr;
    return container != nullptr && container != this ? container->GetName(buffer, length) : GetName(buffer, length);
}

// ---------------------------------------------------------------------------
// Per-face records and fields

SolidMiscClass* SolidClass::GetMiscClass(long id)
{
    if (data.misc == nullptr) return nullptr;
    // A linear search that returns the first record with the id.
    for (SolidMiscClass& r : *data.misc)
        if (r.id == id) return &r;
    return nullptr;
}

// Finds the record of the id or appends one, then sets the field. The returned pointer leads into
// the vector, so a later call that appends a record can make it dangle.
SolidMiscClass* SolidClass::SetMiscClass(short kind, long id, long value, double number)
{
    if (data.misc == nullptr) data.misc = std::make_unique<std::vector<SolidMiscClass>>();
    if (SolidMiscClass* found = GetMiscClass(id)) {
        found->SetMiscData(kind, value, number);
        return found;
    }
    SolidMiscClass record;
    record.id = static_cast<int32_t>(id);
    // For a new record the id argument wins, and selector 9 must not replace it. SetMiscClass(9,
    // 5, 8, 0) turns an existing record 5 into record 8, but with no record 5 it appends one that
    // keeps id 5.
    if (kind != 9) record.SetMiscData(kind, value, number);
    data.misc->push_back(record);
    return &data.misc->back();
}

void SolidClass::SetAxis(const Pt3D* axes)
{
    // The array must hold two axes, X first and then Y; they are stored as given, neither
    // normalised nor made perpendicular.
    if (axes == nullptr) return;
    data.xAxis = axes[0];
    data.yAxis = axes[1];
}

Pt3D SolidClass::GetCG() const
{
    double record[23] = {};
    // A failed computation gives a default point, which the caller cannot tell from a real centre
    // at that place. On success elements 1 to 3 of the record are the centre.
    if (GEI_MassProperties(const_cast<SolidClass*>(this), record) == 0) return Pt3D();
    return Pt3D(record[1], record[2], record[3]);
}

// A negative density is ignored and the old one stays. Any other is rounded to float precision, so
// 0.1 reads back as about 0.1000000015.
void SolidClass::SetDensity(double d)
{
    if (d < 0) return;
    data.density = static_cast<double>(static_cast<float>(d));
}

// Brings the id lists and the body into step. With apply set, the stored ids are first written to
// the body; in both cases the lists are then read back from it, so they end up as the body reports
// them. Kind 1 stands for faces and kind 2 for edges.
short SolidClass::SetEdgeFaceIds(short apply)
{
    if (apply) {
        // An empty list is not written, so a solid without recorded ids leaves those of its body
        // alone.
        if (!data.faceIds.empty()) GEI_SetEntityIds(this, 1, data.faceIds);
        if (!data.edgeIds.empty()) GEI_SetEntityIds(this, 2, data.edgeIds);
    }
    qozList ids(static_cast<long>(sizeof(long)), 10);
    for (short kind : {1, 2}) {
        GEI_GetEntityIds(this, kind, &ids);
        std::vector<long> out;
        out.reserve(static_cast<size_t>(ids.Count()));
        for (long i = 0; i < ids.Count(); ++i) out.push_back(*static_cast<long*>(ids.Data(i)));
        // The face ids keep their stamp while the body gives the same ones.
        if (kind == 1 && out != data.faceIds) data.faceIds = std::move(out);
        else if (kind == 2) data.edgeIds = std::move(out);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Copies

namespace {

// Gives `to` a copy of the body `from` stores (its kept body while it is
// shown through its history). Whatever body `to` had goes first, so that a
// failed copy leaves it with none rather than with a stale one.
void copyBody(const SolidClass* from, SolidClass* to)
{
    if (ENTITY* old = GEI_GetEntity(to)) {
        Delete(old);
        GEI_SetEntity(to, nullptr);
    }
    if (from == nullptr) return;
    // GEI_CopyEntity is given the entities and not a body, so it cannot be told to take the kept
    // one; that body is copied directly below.
    if (from->data.keptBody == nullptr) {
        GEI_CopyEntity(from, to, 0);
        return;
    }
    ENTITY* copy = nullptr;
    if (!api_copy_entity(from->data.keptBody, copy).ok() || copy == nullptr) return;
    GEI_SetEdgeFaceID(copy, 0);
    // If the entity does not take the copy, nobody else owns it and it has to be deleted here.
    if (GEI_SetEntity(to, copy) == nullptr) Delete(copy);
}

}  // namespace

short SOLIDU_CreateCopySolid(SolidClass* from, SolidClass** to)
{
    if (from == nullptr || to == nullptr) {
        QOZ_AssertionFailed("cad_entities/solids/solid", __LINE__, "fromSolid && toSolid");
        return 0;
    }
    // Checked before anything is allocated. Past this point nothing returns early, so the new
    // solid cannot leak, and *to is written only on success.
    if (from->GetNumDefPts() > 0 && !from->AllocatedPts()) return 0;
    auto* copy = new SolidClass();
    copy->AssignPts(from->AccessPts(0), from->GetNumDefPts());
    copy->SetFlags(ENTU_CopyFlags(&from->m_flags));
    copy->m_transparent = from->m_transparent;
    copy->m_creationBuild = from->m_creationBuild;
    // Replaces the axes and display settings the constructor took from the construction plane and
    // the preferences.
    copy->data = from->data;
    // Not carried into an independent duplicate: what the feature created
    // and the colours of single faces.
    copy->data.newEdgeIds.clear();
    copy->data.newFaceIds.clear();
    copy->data.facesMade = FacesMade();
    copy->data.faceColours.clear();
    copy->data.historyWide = 0;
    // The source may have no facet list, and the deep copy is then null too; the duplicate gets an
    // empty list instead.
    if (copy->data.facets == nullptr) copy->data.facets = std::make_unique<FaceListClass>();
    copyBody(from, copy);
    *to = copy;
    return 1;
}

// Overwrites this solid with the definition, body, points and flags of the source, keeps its own
// id and sub-type, and regenerates. A source that is no solid, or is this solid, gives 0 with
// nothing changed; copying from itself would delete the very body to be copied.
short SolidClass::Copy(EntData* source)
{
    SolidClass* from = SOLID_Cast(source);
    if (from == nullptr || from == this) return 0;
    // Read now because SetFlags overwrites both further down; they are put back after it.
    const int32_t id = m_flags.id;
    const unsigned char subType = m_flags.subType;
    // The display lists stay this solid's own; everything else is the source's.
    SolidCurveList edges, silhouettes, iso;
    // The curves are parked in the locals during the assignment and swapped back after it. The
    // locals are empty again when they are destroyed, so no curve is deleted.
    edges.Swap(data.edgeCurves);
    silhouettes.Swap(data.silhouettes);
    iso.Swap(data.isoCurves);
    ReleaseShading();
    data.analysis.cleanUp();
    data = from->data;
    // The texts stay with the source; its clues and per-face records come along.
    data.text1.reset();
    data.text2.reset();
    data.faceColours.clear();
    data.edgeCurves.Swap(edges);
    data.silhouettes.Swap(silhouettes);
    data.isoCurves.Swap(iso);
    copyBody(from, this);
    // The facets have been replaced, so the box kept for the old ones no longer holds.
    m_facetBox.valid = false;
    AssignPts(from->AccessPts(0), from->GetNumDefPts());
    SetFlags(ENTU_CopyFlags(&from->m_flags));
    SetId(id);
    m_flags.subType = subType;
    return Regen();
}

// Returns a new transformed solid and leaves this one unchanged. A primitive is rebuilt by Regen
// from its transformed points and axes. Any other kind has its copied body transformed instead and
// becomes a plain solid of sub-type 16.
EntData* SolidClass::Copy(const Matrix4& m)
{
    auto* copy = new SolidClass();
    copy->data = data;
    copy->data.text1.reset();
    copy->data.text2.reset();
    copy->data.misc.reset();
    copy->data.clues.reset();
    copy->AssignPts(AccessPts(0), GetNumDefPts());
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_transparent = m_transparent;
    copy->m_creationBuild = m_creationBuild;
    // Must run before the points are transformed: MirrorPrimitive maps point 0 through the matrix
    // itself and would otherwise apply it twice.
    if (!MirrorPrimitive(copy, m)) {
        MAT_MultNormals(1, &copy->data.xAxis, m);
        MAT_MultNormals(1, &copy->data.yAxis, m);
    }
    MAT_MultPts(copy->GetNumDefPts(), copy->AccessPts(0), m);
    copy->data.facetDue = 1;
    copyBody(this, copy);
    if (!copy->IsPrimitive()) {
        XFormACISData(copy, m);
        copy->m_flags.SetSubType(16);
        // Copying the display data spares a regeneration. A mirror does not take this way, and a
        // scaling that differs between the axes is refused by QuickModify; both go on to Regen.
        if (m.Type() != MAT_TYPE_MIRROR) {
            CopyDisplayList(copy, m);
            // The 0 leaves the curves alone, since CopyDisplayList was already given the same
            // matrix.
            if (copy->QuickModify(m, 0)) return copy;
        }
    }
    copy->Regen();
    return copy;
}

// ---------------------------------------------------------------------------
// Transforms

short SolidClass::MirrorPrimitive(SolidClass* solid, const Matrix4& m)
{
    // Returns 0 with the frame unchanged when it does not apply, which tells the callers to
    // transform the two axes themselves.
    if (solid == nullptr || m.Type() != MAT_TYPE_MIRROR) return 0;
    // The kinds whose body stands on one side of its base along N: the
    // mirrored N must be the frame's, or the body would land on the far
    // side of its mirrored base (the diagonal sphere stands on its base
    // rectangle on the side of N too). The two-point kinds that turn their
    // frame about their axis from the old one keep the mirrored turn.
    switch (solid->m_flags.subType) {
    case 102:
    case 131:
    case 136:
    case 141:
    case 161:
    case 120:
    case 130:
    case 132:
    case 135:
    case 140:
    case 150:
    case 160:
    case 162:
        break;
    default:
        return 0;
    }
    const Pt3D n = solid->data.xAxis ^ solid->data.yAxis;
    const Pt3D p = solid->GetPts(0);
    // The difference of two mapped points cancels the translation and leaves a direction. For a
    // mirror in the plane z = 0 with p = (0,0,5) and n = (0,0,1) it is (0,0,-6) - (0,0,-5) =
    // (0,0,-1). With X = (1,0,0) kept, Y then becomes (0,-1,0).
    const Pt3D mirrored = (p + n) * m - p * m;
    // X follows the mirror, so that the base keeps its mirrored directions
    // (a block's length, an ellipse's major radius, a polygon's first
    // corner); Y completes the right-handed frame about the mirrored N.
    Pt3D x = solid->data.xAxis;
    MAT_MultNormals(1, &x, m);
    const Pt3D unitN = mirrored.normal();
    // Takes out the part of X along the new N, so that the two are perpendicular.
    x = x - unitN * V3DistPtPlaneNormal(x, unitN, Pt3D());
    // Nothing is left of X when it ran along N; an X made from the normal alone then takes its
    // place.
    if (x.normalize() == 0) {
        Pt3D y;
        GEOMU_AxisFromNormal(mirrored, &x, &y);
    }
    solid->data.xAxis = x;
    // The order of the product matters: N ^ X makes X ^ Y point along N again, while X ^ N would
    // turn it round.
    solid->data.yAxis = (unitN ^ x).normal();
    return 1;
}

short SolidClass::XFormACISData(SolidClass* solid, const Matrix4& m)
{
    // Without a body there is nothing to transform, and the result is 0.
    if (solid == nullptr || GEI_GetEntity(solid) == nullptr) return 0;
    switch (m.Type()) {
    case MAT_TYPE_TRANSLATION:
        // The matrix keeps its translation in the fourth row.
        return GEI_Translate(solid, Pt3D(m.m[3][0], m.m[3][1], m.m[3][2]));
    case MAT_TYPE_ROTATION:
        return GEI_XFormEntity(solid, m);
    case MAT_TYPE_SCALING:
        return GEI_Scale(solid, m);
    case MAT_TYPE_MIRROR:
        return GEI_Mirror(solid, m.Origin(), m.XAxis(), m);
    default:
        return GEI_XFormEntity(solid, m);
    }
}

namespace {

// The size values a uniform scale multiplies, by sub-type (values from 1).
struct ScaledValues {
    // Both ends of the sub-type range belong to it, and 0 marks an unused place. For sub-type 150
    // the values 1 and 2 are scaled, which are data.values[0] and data.values[1].
    unsigned char first, last;
    int values[3];
};
constexpr ScaledValues kScaledValues[] = {
    {100, 101, {1, 0, 0}}, {120, 121, {1, 2, 3}}, {130, 131, {1, 2, 0}}, {135, 136, {1, 2, 0}},
    {140, 141, {1, 3, 4}}, {150, 151, {1, 2, 0}}, {160, 161, {1, 4, 0}}, {163, 164, {1, 2, 3}},
};

bool nonUniformScale(const Matrix4& m)
{
    // The comparison is exact. Scale() = 2 with 2 and 3 in the other two places is non-uniform;
    // any matrix that is not a scaling gives false.
    return m.Type() == MAT_TYPE_SCALING && (m.Scale() != m.m[1][1] || m.Scale() != m.m[2][2]);
}

}  // namespace

// Mode 1 shifts only the selected definition points, by the translation of the matrix, and
// rebuilds the solid from them. Every other mode transforms the solid as a whole.
void SolidClass::Modify(short mode, Matrix4 m, Pt3D*)
{
    if (mode == 1 && (m_numPartIds <= 0 || m_numDefPts <= 0)) mode = 2;
    if (mode == 1) {
        const Pt3D t(m.m[3][0], m.m[3][1], m.m[3][2]);
        // All selected parts are looked at before any point moves. A single part of another kind
        // turns the call into a whole transform, which must not start from half-shifted points.
        for (long k = 0; k < m_numPartIds; ++k) {
            if (m_partIds[k].kind != 1) {
                mode = 2;
                break;
            }
        }
        if (mode == 1) {
            for (long k = 0; k < m_numPartIds; ++k) {
                const long i = m_partIds[k].id;
                if (i < 0 || i >= m_numDefPts) continue;
                const unsigned char sub = m_flags.subType;
                if ((sub == 122 || sub == 165) && i == 2 && m_numDefPts > 2) {
                    // Point 2 only slides along the line through points 1 and 2.
                    const Pt3D q = m_defPts[2] + t;
                    Pt3D foot;
                    const double along = V3ProjPtToLine(q, m_defPts[1], m_defPts[2], &foot);
                    // With point 1 at (0,0,0) and point 2 at (0,0,5), a shift of (0,0,2) gives
                    // (0,0,7), which lies on the line and is accepted. A shift of (1,0,0) ends 1
                    // away from the line, so the point stays where it is. A projection of almost
                    // zero is refused as well.
                    if (V3Dist2Pts(q, foot) > 0.0001 || std::fabs(along) < 1e-5) continue;
                }
                m_defPts[i] = m_defPts[i] + t;
            }
        }
    }
    if (mode != 1) {
        // As in Copy, this needs the points as they were, so it comes before they are multiplied.
        if (!MirrorPrimitive(this, m)) {
            MAT_MultNormals(1, &data.xAxis, m);
            MAT_MultNormals(1, &data.yAxis, m);
        }
        MAT_MultPts(m_numDefPts, m_defPts, m);
        // An instance composes the transform into its stored one and is
        // rebuilt from its source; any other solid's body is transformed,
        // and so is a pattern's place (248) that is no instance: the sample
        // sphere a pattern by samples starts from.
        const bool instance = m_flags.subType == INST_SolidSubType || m_flags.subType == 248;
        if (instance && INST_ModifyInstance(this, &m) != 0) {
            INST_RegenInstance(this);
        } else if (instance && m_flags.subType == INST_SolidSubType) {
            INST_RegenInstance(this);
        } else {
            XFormACISData(this, m);
        }
        // The sizes have to grow with the points, or the next regeneration would rebuild the solid
        // at its old size.
        if (m.Type() == MAT_TYPE_SCALING) {
            for (const ScaledValues& row : kScaledValues) {
                if (m_flags.subType < row.first || m_flags.subType > row.last) continue;
                for (int v : row.values)
                    if (v > 0) data.values[v - 1] *= m.Scale();
            }
        }
        // Once the facets and curves have been moved in place, no regeneration is needed. A mirror
        // or a refusal by QuickModify falls through to Regen.
        if (m.Type() != MAT_TYPE_MIRROR && QuickModify(m, 1)) return;
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
}

// Carries the existing facets, and with curves set the display curves too, through the matrix
// instead of making them again. The body must already have been transformed by the caller. Returns
// 1 when done.
short SolidClass::QuickModify(const Matrix4& m, short curves)
{
    // Refused before anything is touched, so the caller can still regenerate from a consistent
    // state.
    if (nonUniformScale(m)) return 0;
    if (data.facets != nullptr) {
        for (long i = 0; i < data.facets->NumFaces(); ++i) {
            PerFaceInfo* face = data.facets->FaceAt(i);
            if (face == nullptr || !face->HasLists()) continue;
            MAT_MultDPts(face->NumVertex(), face->Vertices(), m);
            MAT_MultSNormals(face->NumNormal(), face->Normals(), m);
        }
        // The shading cache and the box were derived from the facets where they stood before; both
        // have to go before the extents are calculated below.
        ReleaseShading();
        m_facetBox.valid = false;
    }
    if (curves) {
        // Mode 2 transforms each curve as a whole.
        for (SolidCurveList* list : {&data.edgeCurves, &data.silhouettes, &data.isoCurves})
            for (long i = 0; i < list->Count(); ++i) list->At(i)->Modify(2, m, nullptr);
    }
    // The 0 only reads the ids back from the body and writes none to it.
    if (GEI_GetEntity(this) != nullptr) SetEdgeFaceIds(0);
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    SetContainerRegenDue(this);
    return 1;
}

void SolidClass::ReverseNormals(short flag)
{
    // Only -1 reverses; any other flag is ignored.
    if (flag != -1) return;
    // The flag, the body and the facets are turned together so that they keep agreeing. A second
    // call turns the flag back.
    data.normalsReversed = data.normalsReversed ? 0 : 1;
    GEI_ReverseQOZ(this);
    SURFU_ReverseFacetPtr(this);
    ReleaseShading();
}

ENTITY* SolidClass::BodyToStore() const
{
    // The solid goes on owning the body it hands out; a kept body is still deleted by the
    // destructor of its data.
    return data.keptBody != nullptr ? data.keptBody : GEI_GetEntity(this);
}
