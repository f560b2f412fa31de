// Feature clues: what a feature notes of the faces and edges it refers to,
// and how it finds them again on its parent after the parent was rebuilt.
#include "entities/solids/feature_clues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "kernel/kernel.h"

namespace {

constexpr short kClueVersion = 1;
// How near a face's point must lie to the clue's point (model units).
constexpr double kPointTolerance = 0.001;
// How closely a defining direction must agree, per coordinate.
constexpr double kDirectionTolerance = 1e-6;
// A face's middle: parameters above 1000 are fractions of its box.
constexpr double kMiddle = 1000.5;

// Faces of sub-types whose clues are face clues of their first (and a
// skin's second) face id.
bool faceBased(unsigned char t) { return t == 221 || t == 225 || t == 243 || t == 244; }
bool blendEdges(unsigned char t) { return t == 175 || t == 176 || t == 211 || t == 222 || t == 235; }
bool localFaceOp(unsigned char t)
{
    return t == 231 || t == 233 || t == 234 || t == 239 || t == 247 || (t >= 251 && t <= 254);
}
constexpr unsigned char kShell = 230, kSketch = 237, kAdvancedBlend = 236, kSkin = 225;
// An advanced blend of this method keeps variable-radius records, keyed by
// sequence, whose first long is the edge.
bool variableAdvanced(const SolidClass& s) { return s.SubType() == kAdvancedBlend && s.data.options[0] == 3; }

SolidClass* parentOfKind(SolidClass* s, short kind)
{
    EntData* p = nullptr;
    if (s == nullptr || !LINK_GetPLink(s->Links(), kind, 1, &p)) return nullptr;
    return SOLID_Cast(p);
}
SolidClass* historyParent(SolidClass* s)
{
    EntData* p = nullptr;
    if (s == nullptr || !LINK_GetFeatureParent(s, 1, &p)) return nullptr;
    return SOLID_Cast(p);
}
SolidClass* sketchCarrier(SolidClass* sketch)
{
    EntData* first = nullptr;
    EntData* carrier = nullptr;
    if (!LINK_GetPLink(sketch->Links(), LINK_SKETCH, 1, &first) || first == nullptr) return nullptr;
    if (!LINK_GetPLink(first->Links(), LINK_SKETCH, 1, &carrier)) return nullptr;
    return SOLID_Cast(carrier);
}

std::vector<FeatureStruct>* cluesOf(SolidClass* s) { return s->data.clues.get(); }
long clueCount(const SolidClass* s) { return s->data.clues ? static_cast<long>(s->data.clues->size()) : 0; }

bool sameDirection(const Pt3D& a, const Pt3D& b)
{
    return std::fabs(a.x - b.x) <= kDirectionTolerance && std::fabs(a.y - b.y) <= kDirectionTolerance &&
           std::fabs(a.z - b.z) <= kDirectionTolerance;
}
double distance(const Pt3D& a, const Pt3D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
long faceType(SolidClass* parent, long id, Pt3D* point = nullptr, Pt3D* direction = nullptr, long* count = nullptr)
{
    Pt3D p, d;
    double r1 = 0, r2 = 0;
    return GEI_GetFaceType(parent, id, point ? point : &p, direction ? direction : &d, &r1, &r2, count);
}

// A face clue at the face's parameters (u, v).
short faceClueAt(SolidClass* parent, long faceId, double u, double v, SolidClass* feature)
{
    FeatureClues c;
    Pt3D point, direction;
    double value = 0, r2 = 0;
    long count = 0;
    const short type = GEI_GetFaceType(parent, faceId, &point, &direction, &value, &r2, &count);
    if (type == 0) return 0;
    Pt3D at, normal;
    if (!GEI_SolidPtNorm(parent, faceId, u, v, &at, &normal)) return 0;
    long edge = 0, other = 0;
    GEI_GetFaceNeigbors(parent, faceId, &edge, &other);
    c.clue.point1 = at;
    c.clue.point2 = normal;
    c.clue.point3 = point;
    c.clue.point4 = direction;
    c.clue.neighbour1 = static_cast<int32_t>(edge);
    c.clue.neighbour2 = static_cast<int32_t>(other);
    c.clue.value = value;
    c.clue.type = type;
    c.clue.id = static_cast<int32_t>(faceId);
    c.clue.count = static_cast<int32_t>(count);
    AddClues(feature, c);
    return 1;
}

bool neighboursMatch(SolidClass* parent, const FeatureStruct& c)
{
    long edge = 0, other = 0;
    GEI_GetFaceNeigbors(parent, c.id, &edge, &other);
    return edge == c.neighbour1 && other == c.neighbour2;
}

// The parent's faces described once, in the order of its face-id list.
// While one feature's ids are updated the description is kept: every clue
// of the feature looks at the same parent, which does not change meanwhile.
// The ids of the body's faces are kept apart, as most clues need only them,
// and serve the description too.
struct FaceDescriptions {
    const SolidClass* parent = nullptr;
    const ENTITY* body = nullptr;
    std::vector<KernelFaceSummary> all;
    std::vector<const KernelFaceSummary*> ordered;
    const SolidClass* idsParent = nullptr;
    const ENTITY* idsBody = nullptr;
    std::vector<long> ids;        // in the body's order
    std::vector<long> sortedIds;  // the same, sorted
    int keepers = 0;
};
FaceDescriptions gDescriptions;

// The ids of the parent's faces, in the body's order, kept with the
// descriptions.
const std::vector<long>& keptFaceIds(SolidClass* parent)
{
    FaceDescriptions& d = gDescriptions;
    const ENTITY* body = GEI_GetEntity(parent);
    if (d.idsParent != parent || d.idsBody != body) {
        GEI_FaceIds(parent, &d.ids);
        d.sortedIds = d.ids;
        std::sort(d.sortedIds.begin(), d.sortedIds.end());
        d.idsParent = parent;
        d.idsBody = body;
    }
    return d.ids;
}

// Whether the parent's body has a face of the id; while descriptions are
// kept, from one list of its ids instead of a walk over its faces.
bool hasFace(SolidClass* parent, long id)
{
    FaceDescriptions& d = gDescriptions;
    if (d.keepers == 0) return EntHasFace(parent, id) != 0;
    keptFaceIds(parent);
    return id != -1 && std::binary_search(d.sortedIds.begin(), d.sortedIds.end(), id);
}

// Step 1: the old id still fits.
bool oldIdFits(SolidClass* parent, const FeatureStruct& c)
{
    long count = 0;
    if (!hasFace(parent, c.id) || faceType(parent, c.id, nullptr, nullptr, &count) != c.type) return false;
    return count == c.count && neighboursMatch(parent, c);
}

const std::vector<const KernelFaceSummary*>& describedFaces(SolidClass* parent)
{
    FaceDescriptions& d = gDescriptions;
    if (d.keepers > 0 && d.parent == parent && d.body == GEI_GetEntity(parent)) return d.ordered;
    d.parent = parent;
    d.body = GEI_GetEntity(parent);
    GEI_FaceSummaries(parent, &d.all, d.keepers > 0 ? &keptFaceIds(parent) : nullptr);
    // The summaries by id (the first of a repeated id), sorted for look-ups.
    std::vector<std::pair<long, size_t>> byId;
    byId.reserve(d.all.size());
    for (size_t k = 0; k < d.all.size(); ++k) byId.emplace_back(d.all[k].id, k);
    std::sort(byId.begin(), byId.end());
    d.ordered.clear();
    d.ordered.reserve(parent->data.faceIds.size());
    for (long id : parent->data.faceIds) {
        const auto it = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, size_t{0}));
        if (it != byId.end() && it->first == id) d.ordered.push_back(&d.all[it->second]);
    }
    return d.ordered;
}

// Keeps the descriptions for the scope of one feature's update, and the
// kernel's index of the parents' face ids: nothing of a parent changes
// while the feature's ids are found on it.
struct KeepDescriptions {
    KERNEL_KeepFaceIndex faceIndex;
    KeepDescriptions() { ++gDescriptions.keepers; }
    ~KeepDescriptions()
    {
        if (--gDescriptions.keepers == 0) gDescriptions = FaceDescriptions{};
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// File form

short FeatureClues::WriteOther(FileStream file, char kind, short level) const
{
    if (level == 0) return 1;
    FILEIO_write_short(file, kind, kClueVersion);
    clue.point1.Write(file, kind);
    clue.point2.Write(file, kind);
    clue.point3.Write(file, kind);
    clue.point4.Write(file, kind);
    FILEIO_write_long(file, kind, clue.neighbour1);
    FILEIO_write_long(file, kind, clue.neighbour2);
    FILEIO_write_double(file, kind, clue.value);
    FILEIO_write_long(file, kind, clue.type);
    FILEIO_write_long(file, kind, clue.id);
    FILEIO_write_long(file, kind, clue.count);
    return 101;
}

short FeatureClues::ReadOther(FileStream file, char kind)
{
    const short version = FILEIO_read_short(file, kind);
    if (version <= 0) return 101;
    clue.point1.Read(file, kind);
    clue.point2.Read(file, kind);
    clue.point3.Read(file, kind);
    clue.point4.Read(file, kind);
    clue.neighbour1 = static_cast<int32_t>(FILEIO_read_long(file, kind));
    clue.neighbour2 = static_cast<int32_t>(FILEIO_read_long(file, kind));
    clue.value = FILEIO_read_double(file, kind);
    clue.type = static_cast<int32_t>(FILEIO_read_long(file, kind));
    clue.id = static_cast<int32_t>(FILEIO_read_long(file, kind));
    clue.count = static_cast<int32_t>(FILEIO_read_long(file, kind));
    return 101;
}

long FEATU_ClueRecordBytes(char kind)
{
    // The version, four points, two neighbours, the value, three numbers. A
    // text value takes at least a digit and its line end.
    constexpr long kValues = 1 + 12 + 2 + 1 + 3;
    return fileio_IsBinaryKind(kind) ? 2 + 12 * 8 + 2 * 4 + 8 + 3 * 4 : 2 * kValues;
}

void AddClues(SolidClass* feature, const FeatureClues& clue)
{
    if (feature == nullptr) return;
    if (!feature->data.clues) {
        feature->data.clues = std::make_unique<std::vector<FeatureStruct>>();
        feature->data.clues->reserve(10);
    }
    feature->data.clues->push_back(clue.clue);
}

short FEATU_WriteClues(SolidClass* feature, FileStream file, char kind, short level)
{
    const long n = feature != nullptr ? clueCount(feature) : 0;
    FILEIO_write_long(file, kind, n);
    for (long i = 0; i < n; ++i) {
        FeatureClues c;
        c.clue = (*feature->data.clues)[static_cast<size_t>(i)];
        c.WriteOther(file, kind, level != 0 ? level : 1);
    }
    return 1;
}

short FEATU_ReadClues(SolidClass* feature, FileStream file, char kind, long bytesLeft)
{
    if (feature == nullptr || file == nullptr) return 0;
    const long n = FILEIO_read_long(file, kind);
    if (ENT_ReadFellShort(file, kind) || n < 0 || n > kMaxFeatureClues) return 0;
    const long left = bytesLeft >= 0 ? bytesLeft : FILEIO_BytesLeft(file);
    if (left >= 0 && n > left / FEATU_ClueRecordBytes(kind)) return 0;
    std::vector<FeatureStruct> read;
    read.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        FeatureClues c;
        c.ReadOther(file, kind);
        if (ENT_ReadFellShort(file, kind)) return 0;
        read.push_back(c.clue);
    }
    if (n == 0) return 1;
    if (!feature->data.clues) feature->data.clues = std::make_unique<std::vector<FeatureStruct>>();
    feature->data.clues->insert(feature->data.clues->end(), read.begin(), read.end());
    return 1;
}

// ---------------------------------------------------------------------------
// Taking clues

short AttachFaceClues(SolidClass* parent, long faceId, SolidClass* feature)
{
    if (parent == nullptr || feature == nullptr) return 0;
    return faceClueAt(parent, faceId, kMiddle, kMiddle, feature);
}

short AttachLocalOptsClues(SolidClass* feature)
{
    SolidClass* parent = historyParent(feature);
    if (parent == nullptr || feature->data.misc == nullptr) return 1;
    for (const SolidMiscClass& m : *feature->data.misc)
        if (!AttachFaceClues(parent, m.id, feature)) return 0;
    return 1;
}

short AttachFillet2ChamferClues(SolidClass* parent, SolidClass* feature)
{
    if (parent == nullptr || feature == nullptr || feature->data.misc == nullptr) return 1;
    const bool alternative = variableAdvanced(*feature);
    for (const SolidMiscClass& m : *feature->data.misc) {
        const long id = alternative ? m.longs[0] : m.id;
        FeatureClues c;
        long type = 0, count = 0, f1 = 0, f2 = 0;
        double length = 0;
        if (!GEI_EdgeProperties(parent, id, &type, &c.clue.point1, &c.clue.point2, &c.clue.point3, &c.clue.point4,
                                &length, &count))
            continue;
        if (!GEI_GetFaceFromEdge(parent, id, &f1, &f2)) continue;
        c.clue.value = length;
        c.clue.type = static_cast<int32_t>(type);
        c.clue.id = static_cast<int32_t>(id);
        c.clue.neighbour1 = static_cast<int32_t>(f1);
        c.clue.neighbour2 = static_cast<int32_t>(f2);
        c.clue.count = static_cast<int32_t>(count);
        AddClues(feature, c);
    }
    return 1;
}

short FEATU_AttachFeatureClues(SolidClass* feature)
{
    if (feature == nullptr) return 0;
    feature->data.clues.reset();
    const unsigned char t = feature->SubType();
    if (blendEdges(t) || variableAdvanced(*feature))
        return AttachFillet2ChamferClues(parentOfKind(feature, LINK_SOLID_FILLET), feature);
    if (faceBased(t)) {
        SolidClass* parent = historyParent(feature);
        if (parent == nullptr) return 1;
        AttachFaceClues(parent, feature->data.firstRefId, feature);
        if (t == kSkin) {
            SolidClass* second = parentOfKind(feature, LINK_SOLID_REPLACE_FACE);
            AttachFaceClues(second != nullptr ? second : parent, feature->data.secondRefId, feature);
        }
        return 1;
    }
    if (t == kShell) {
        SolidClass* parent = parentOfKind(feature, LINK_SOLID_SHELL);
        if (parent == nullptr || feature->data.misc == nullptr) return 1;
        for (const SolidMiscClass& m : *feature->data.misc)
            if (!AttachFaceClues(parent, m.id, feature)) return 0;
        return 1;
    }
    if (localFaceOp(t)) return AttachLocalOptsClues(feature);
    if (t == kSketch) {
        SolidClass* carrier = sketchCarrier(feature);
        if (carrier == nullptr) return 1;
        // The sketch's face at the sketch's own face parameters.
        faceClueAt(carrier, feature->data.longs[0], feature->data.values[1], feature->data.values[2], feature);
        return 1;
    }
    return 1;
}

short FEATU_BuildFeatureClues(qozList* features)
{
    if (features == nullptr || features->Count() == 0) return 0;
    for (long i = 0; i < features->Count(); ++i)
        if (SolidClass* s = SOLID_Cast(static_cast<EntData*>(features->Data(i)))) FEATU_AttachFeatureClues(s);
    return 1;
}

// ---------------------------------------------------------------------------
// Finding faces and edges again

namespace {

// The orientation test on a face described: its type, its defining
// direction, and its defining point's distance from the clue's plane on
// either side (a face moved against its normal is as far off as one moved
// along it).
bool orientationFits(const FeatureStruct& c, const KernelFaceSummary& f)
{
    if (f.kind != c.type || !sameDirection(f.direction, c.point4)) return false;
    const Pt3D& o = c.point3;
    const Pt3D& n = c.point4;
    const double d = (f.point.x - o.x) * n.x + (f.point.y - o.y) * n.y + (f.point.z - o.z) * n.z;
    return std::fabs(d) < kPointTolerance;
}

}  // namespace

bool _CheckOrientation(SolidClass* parent, const FeatureClues& clue, long faceId)
{
    KernelFaceSummary f;
    f.kind = static_cast<short>(faceType(parent, faceId, &f.point, &f.direction));
    return orientationFits(clue.clue, f);
}

long UpdateFaceId(SolidClass* parent, long i, SolidClass* feature)
{
    if (parent == nullptr || feature == nullptr || i < 0 || i >= clueCount(feature)) return 0;
    const std::vector<FeatureStruct>& clues = *cluesOf(feature);
    const FeatureStruct& c = clues[static_cast<size_t>(i)];
    if (oldIdFits(parent, c)) return c.id;

    // The face nearest to the clue's point (-1: among all faces; an id
    // would restrict the search to that face).
    Pt3D closest;
    double u = 0, v = 0;
    long nearest = -1;
    if (SOLIDU_FindClosestPoint(parent, c.point1, &closest, &u, &v, &nearest) && nearest > 0 &&
        distance(closest, c.point1) <= kPointTolerance && faceType(parent, nearest) == c.type)
        return nearest;

    if (parent->data.faceIds.empty()) return 0;
    // Steps 3 and 4 look at every face of the parent: each is described
    // once, in the order of the parent's face-id list.
    const std::vector<const KernelFaceSummary*>& faces = describedFaces(parent);

    // The faces whose middle is the clue's point.
    for (const KernelFaceSummary* f : faces)
        if (f->middleFound && distance(f->middle, c.point1) <= kPointTolerance && f->kind == c.type) return f->id;
    // The faces that lie in the clue's plane facing its way: the old id when
    // it is one of them, else the one that the fewest other clues also
    // describe (the first of those).
    std::vector<const KernelFaceSummary*> candidates;
    for (const KernelFaceSummary* f : faces)
        if (orientationFits(c, *f)) candidates.push_back(f);
    if (candidates.empty()) return 0;
    if (candidates.size() == 1) return candidates.front()->id;
    for (const KernelFaceSummary* f : candidates)
        if (f->id == c.id) return f->id;
    long best = 0;
    long fewest = std::numeric_limits<long>::max();
    for (const KernelFaceSummary* f : candidates) {
        long agreeing = 0;
        for (size_t j = 0; j < clues.size(); ++j)
            if (static_cast<long>(j) != i && orientationFits(clues[j], *f)) ++agreeing;
        if (agreeing < fewest) fewest = agreeing, best = f->id;
    }
    return best;
}

short UpdateFaceIds(SolidClass* parent, SolidClass* feature)
{
    if (parent == nullptr || feature == nullptr || feature->data.misc == nullptr) return 1;
    const KeepDescriptions keep;
    std::vector<SolidMiscClass>& entries = *feature->data.misc;
    const long n = std::min(static_cast<long>(entries.size()), clueCount(feature));
    for (long i = 0; i < n; ++i) {
        const long id = UpdateFaceId(parent, i, feature);
        if (id != 0 && id != entries[static_cast<size_t>(i)].id) entries[static_cast<size_t>(i)].id = static_cast<int32_t>(id);
    }
    return 1;
}

long FindNewEdgeId(EntData* parent, const FeatureClues& clue)
{
    if (parent == nullptr) return 0;
    FeatureStruct c = clue.clue;
    long type = c.type;
    double length = c.value;
    if (const long id = GEI_EdgeIDFromProperties(parent, type, c.point1, c.point2, c.point3, c.point4, length)) return id;
    if (EntHasEdge(parent, c.id)) return c.id;
    return 0;
}

short UpdateFillet2ChamferIds(SolidClass* parent, SolidClass* feature)
{
    if (parent == nullptr || feature == nullptr || feature->data.misc == nullptr) return 1;
    std::vector<SolidMiscClass>& entries = *feature->data.misc;
    if (clueCount(feature) != static_cast<long>(entries.size())) return 1;
    const bool alternative = variableAdvanced(*feature);
    for (size_t i = 0; i < entries.size(); ++i) {
        FeatureClues c;
        c.clue = (*feature->data.clues)[i];
        const long id = FindNewEdgeId(parent, c);
        if (id == 0) return 0;
        long f1 = -1, f2 = -1;
        GEI_GetFaceFromEdge(parent, id, &f1, &f2);
        SolidMiscClass& e = entries[i];
        if (alternative) e.longs[0] = static_cast<int32_t>(id);
        else e.id = static_cast<int32_t>(id);
        e.longs[2] = static_cast<int32_t>(f1);
        e.longs[3] = static_cast<int32_t>(f2);
    }
    return 1;
}

namespace {

short updateSketch(SolidClass* sketch)
{
    SolidClass* carrier = sketchCarrier(sketch);
    if (carrier == nullptr || clueCount(sketch) == 0) return 1;
    const FeatureStruct& c = sketch->data.clues->front();
    if (oldIdFits(carrier, c)) return 1;
    Pt3D closest, point, direction;
    double u = 0, v = 0;
    long face = -1;
    if (!SOLIDU_FindClosestPoint(carrier, c.point1, &closest, &u, &v, &face) || face <= 0) return 0;
    if (faceType(carrier, face, &point, &direction) != c.type || !sameDirection(direction, c.point4)) return 0;
    sketch->data.longs[0] = static_cast<int32_t>(face);
    sketch->data.values[1] = u;
    sketch->data.values[2] = v;
    return 1;
}

bool multiWall(SolidClass* shell)
{
    if (shell->data.misc == nullptr) return false;
    double first = 0;
    for (const SolidMiscClass& m : *shell->data.misc) {
        const double t = m.values[1];
        if (t == 0) continue;
        if (first == 0) first = t;
        else if (t != first) return true;
    }
    return false;
}

}  // namespace

short FEATU_UpdateIds(SolidClass* feature)
{
    if (feature == nullptr || clueCount(feature) == 0) return 1;
    const KeepDescriptions keep;
    const unsigned char t = feature->SubType();
    if (blendEdges(t) || variableAdvanced(*feature)) {
        const short done = UpdateFillet2ChamferIds(parentOfKind(feature, LINK_SOLID_FILLET), feature);
        return variableAdvanced(*feature) ? 1 : done;
    }
    if (faceBased(t)) {
        SolidClass* parent = historyParent(feature);
        if (parent == nullptr) return 1;
        const long first = UpdateFaceId(parent, 0, feature);
        if (first == 0) return 0;
        feature->data.firstRefId = static_cast<int32_t>(first);
        if (t == kSkin && clueCount(feature) > 1) {
            SolidClass* second = parentOfKind(feature, LINK_SOLID_REPLACE_FACE);
            const long id = UpdateFaceId(second != nullptr ? second : parent, 1, feature);
            if (id == 0) return 0;
            feature->data.secondRefId = static_cast<int32_t>(id);
        }
        return 1;
    }
    if (t == kShell) {
        SolidClass* parent = parentOfKind(feature, LINK_SOLID_SHELL);
        if (parent == nullptr || feature->data.misc == nullptr) return 1;
        const bool every = multiWall(feature);
        std::vector<SolidMiscClass>& entries = *feature->data.misc;
        const long n = std::min(static_cast<long>(entries.size()), clueCount(feature));
        for (long i = 0; i < n; ++i) {
            SolidMiscClass& e = entries[static_cast<size_t>(i)];
            if (!every && e.values[1] != 0) continue;
            const long id = UpdateFaceId(parent, i, feature);
            if (id == 0) return 0;
            e.id = static_cast<int32_t>(id);
        }
        return 1;
    }
    if (localFaceOp(t)) {
        EntData* p = nullptr;
        LINK_GetPLink(feature->Links(), 255, 1, &p);
        return UpdateFaceIds(SOLID_Cast(p), feature);
    }
    if (t == kSketch) return updateSketch(feature);
    return 1;
}
