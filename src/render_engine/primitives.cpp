// The library's primitives: polygons and meshes from vertex arrays,
// polylines and quadrics, their material, texture space, flags and
// properties, copies, and the reference lists a render draws.
//
// A scene of a million small triangles must not cost a million allocations:
// primitive records live in rows of fixed-size blocks, and a triangle keeps
// its positions and normals in its record. Larger geometry has one block of
// its own, and its arrays lie in two blocks: the floats of the vertices and
// the words of the polygons (a solid of many small faces must not cost an
// allocation an array either).
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_set>
#include <memory>
#include <vector>

#include "render_engine/render_engine_internal.h"

namespace engine {

namespace {

// Records in one block. A million triangles take 245 blocks of this size in place of a million
// allocations.
constexpr size_t kBlockSize = 4096;

// The vertex arrays one after the other in `floats` (positions, then the
// normals and texture coordinates when given), the polygons' sizes then
// their indices in `words`; a quadric's parameters in `params`.
struct Geometry {
    // With 4 vertices that have normals and texture coordinates, the positions take floats 0 to
    // 11, the normals 12 to 23 and the texture coordinates 24 to 31.
    std::vector<float> floats;
    size_t normalsAt = 0, normalCount = 0;      // floats
    size_t texCoordsAt = 0, texCoordCount = 0;  // floats
    size_t positionCount = 0;                   // floats
    // Two triangles that share an edge are stored as 3, 3 and then 0, 1, 2, 0, 2, 3: polygonCount
    // is 2 and indexCount() is 6.
    std::vector<uint32_t> words;
    size_t polygonCount = 0;                    // words of sizes; the indices follow
    // Points first, then sizes: a cylinder has its two points and the radius, 7 numbers in all.
    std::vector<double> params;

    // These accessors give null for a part that is not there, so callers can test the pointer
    // alone. The pointers lead into the vectors and hold while the geometry is neither changed nor
    // freed.
    const float* positions() const { return positionCount != 0 ? floats.data() : nullptr; }
    const float* normals() const { return normalCount != 0 ? floats.data() + normalsAt : nullptr; }
    const float* texCoords() const { return texCoordCount != 0 ? floats.data() + texCoordsAt : nullptr; }
    const uint32_t* polygonSizes() const { return polygonCount != 0 ? words.data() : nullptr; }
    const uint32_t* indices() const { return words.size() > polygonCount ? words.data() + polygonCount : nullptr; }
    size_t indexCount() const { return words.size() - polygonCount; }
};

}  // namespace

// A record in the pool, reused after its primitive is gone. It is free (live false), in use, or
// destroyed by its owner but kept because reference lists still name it. The functions that take a
// primitive from a caller accept the second state.
struct Primitive {
    uint32_t kind = 0;
    uint32_t vertexCount = 0;
    // Can be read even after the primitive is released, because the record's memory stays with the
    // pool.
    bool live = false;
    int refs = 0;  // references lists hold; the primitive goes with the last
    bool destroyed = false;
    // A triangle without texture coordinates: positions then normals.
    bool inlineTriangle = false;
    // Tells whether floats 9 to 17 of the triangle hold normals; without it, zeros there could not
    // be told from normals not given.
    bool inlineNormals = false;
    float triangle[18] = {};
    std::unique_ptr<Geometry> geometry;
    MaterialShaders* material = nullptr;
    Shader* space = nullptr;
    int8_t cast = 1, receive = 1, sides = 0, backDrop = 0;
    uint32_t lineWidth = 0;
    // Separates a width never set from a width set to 0.
    bool hasLineWidth = false;
};

struct PrimitiveReference {
    std::vector<Primitive*> primitives;
};

namespace {

// The state all functions here share: the records, the free ones among them, the reference lists
// and the list chosen for drawing.
struct Pool {
    // Growing this vector moves the owning pointers, not the records, so a Primitive* keeps its
    // address as blocks are added.
    std::vector<std::unique_ptr<Primitive[]>> blocks;
    // Sorted by address, so that isRecord can find the one block a pointer could lie in without
    // trying them all.
    std::map<const Primitive*, size_t> blockStarts;  // first record of a block -> block
    std::vector<Primitive*> free;
    int live = 0;
    std::vector<PrimitiveReference*> references;
    PrimitiveReference* current = nullptr;
};

Pool& pool()
{
    static Pool p;
    return p;
}

// Takes a record from the free list, adding a block when the list is empty. The creating functions
// check their input and build the geometry first, so a refusal leaves no record to give back.
Primitive* allocate(uint32_t kind)
{
    Pool& p = pool();
    if (p.free.empty()) {
        p.blocks.emplace_back(new Primitive[kBlockSize]);
        Primitive* first = p.blocks.back().get();
        p.blockStarts.emplace(first, p.blocks.size() - 1);
        p.free.reserve(p.free.size() + kBlockSize);
        // Pushed from the last to the first, since records are taken from the back: a new block is
        // handed out in rising address order.
        for (size_t i = kBlockSize; i-- > 0;) p.free.push_back(first + i);
    }
    // The record may have served another primitive, so it is reset to the defaults before use;
    // flags or a line width of the former one would otherwise show up in the new one.
    Primitive* r = p.free.back();
    p.free.pop_back();
    *r = Primitive();
    r->kind = kind;
    r->live = true;
    ++p.live;
    return r;
}

// Tells whether a pointer leads to a record of the pool without reading through it, so that any
// pointer from a caller may be asked about.
bool isRecord(const Primitive* r)
{
    if (r == nullptr) return false;
    const Pool& p = pool();
    // Finds the first block that starts after r, so the one before it is the only candidate. With
    // blocks starting at A and B and r between them, this gives B and the step back gives A; when
    // r lies before A there is no block for it.
    auto it = p.blockStarts.upper_bound(r);
    if (it == p.blockStarts.begin()) return false;
    --it;
    const Primitive* first = it->first;
    if (r >= first + kBlockSize) return false;
    // A pointer into the middle of a record lies within the block too; a remainder other than 0
    // gives it away.
    return (reinterpret_cast<const char*>(r) - reinterpret_cast<const char*>(first)) % sizeof(Primitive) == 0;
}

// The test at the door of the functions below. The order matters: live and destroyed may be read
// only once the pointer is known to be a record.
bool usable(const Primitive* r) { return isRecord(r) && r->live && !r->destroyed; }

void dropMaterial(Primitive* r)
{
    // Gives back this primitive's reference to the shared shader set and clears the pointer, so
    // the same reference cannot be given back twice.
    releaseMaterialShaders(r->material);
    r->material = nullptr;
}

// Ends a primitive and returns its record to the free list. No reference list may name it any
// more, and it must run once for each primitive: a record that is in the free list twice would be
// handed to two owners.
void release(Primitive* r)
{
    dropMaterial(r);
    releaseShader(r->space);
    r->space = nullptr;
    // Frees the larger geometry at once. The record itself stays, so its memory is not given back
    // but used again by allocate.
    r->geometry.reset();
    r->live = false;
    --pool().live;
    pool().free.push_back(r);
}

// Finds the array of a kind; null when not given.
const float* arrayOf(uint32_t kind, uint32_t arrayCount, const uint32_t* kinds, const void* const* arrays)
{
    if (kinds == nullptr || arrays == nullptr) return nullptr;
    // When a kind is given more than once, the first array counts.
    for (uint32_t i = 0; i < arrayCount; ++i)
        if (kinds[i] == kind) return static_cast<const float*>(arrays[i]);
    return nullptr;
}

// Every array kind must be one of ours and every array given.
bool arraysValid(uint32_t arrayCount, const uint32_t* kinds, const void* const* arrays)
{
    if (arrayCount == 0 || kinds == nullptr || arrays == nullptr) return false;
    for (uint32_t i = 0; i < arrayCount; ++i) {
        if (arrays[i] == nullptr) return false;
        if (kinds[i] != kPositionData && kinds[i] != kNormalData && kinds[i] != kTexCoordData) return false;
    }
    // Normals and texture coordinates may be missing, positions may not. copyArrays and the
    // creating functions use the positions without a further test, so this check has to come
    // first.
    return arrayOf(kPositionData, arrayCount, kinds, arrays) != nullptr;
}

// Used on the positions. Normals and texture coordinates are copied as they are given, without
// this test.
bool finite(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// Copies the vertex arrays of `count` vertices into the geometry.
bool copyArrays(Geometry& g, uint32_t count, uint32_t arrayCount, const uint32_t* kinds, const void* const* arrays)
{
    const float* pos = arrayOf(kPositionData, arrayCount, kinds, arrays);
    const float* nor = arrayOf(kNormalData, arrayCount, kinds, arrays);
    const float* tex = arrayOf(kTexCoordData, arrayCount, kinds, arrays);
    // Tested before the geometry is touched. The caller's arrays must hold `count` vertices each,
    // as their length cannot be checked here.
    if (!finite(pos, size_t(count) * 3)) return false;
    g.positionCount = size_t(count) * 3;
    g.normalCount = nor != nullptr ? size_t(count) * 3 : 0;
    g.texCoordCount = tex != nullptr ? size_t(count) * 2 : 0;
    // Each part starts where the one before ends, and a missing part has length 0. With positions
    // and texture coordinates but no normals for 4 vertices, both normalsAt and texCoordsAt are
    // 12, and the total is 20.
    g.normalsAt = g.positionCount;
    g.texCoordsAt = g.normalsAt + g.normalCount;
    g.floats.resize(g.texCoordsAt + g.texCoordCount);
    std::copy(pos, pos + g.positionCount, g.floats.begin());
    if (nor != nullptr) std::copy(nor, nor + g.normalCount, g.floats.begin() + long(g.normalsAt));
    if (tex != nullptr) std::copy(tex, tex + g.texCoordCount, g.floats.begin() + long(g.texCoordsAt));
    return true;
}

bool finitePoint(const double p[3])
{
    return p != nullptr && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The common way to make a primitive from points and sizes. Null or non-finite points and negative
// or non-finite sizes are refused before a record is taken; a size of 0 is accepted.
Primitive* quadric(uint32_t kind, std::initializer_list<const double*> points, std::initializer_list<double> sizes)
{
    for (const double* p : points)
        if (!finitePoint(p)) return nullptr;
    for (double s : sizes)
        if (!std::isfinite(s) || s < 0.0) return nullptr;
    auto g = std::make_unique<Geometry>();
    // The order is fixed for whoever reads the parameters back: the points as three numbers each,
    // then the sizes. A cone gives its two points and two radii, 8 numbers.
    for (const double* p : points) g->params.insert(g->params.end(), p, p + 3);
    g->params.insert(g->params.end(), sizes.begin(), sizes.end());
    Primitive* r = allocate(kind);
    r->geometry = std::move(g);
    return r;
}

}  // namespace

Primitive* primitiveCreatePolygon(uint32_t vertexCount, uint32_t arrayCount, const uint32_t* kinds,
                                  const void* const* arrays)
{
    if (vertexCount < 3 || !arraysValid(arrayCount, kinds, arrays)) return nullptr;
    const float* pos = arrayOf(kPositionData, arrayCount, kinds, arrays);
    const float* nor = arrayOf(kNormalData, arrayCount, kinds, arrays);
    const float* tex = arrayOf(kTexCoordData, arrayCount, kinds, arrays);
    // Repeated in copyArrays for larger polygons, but the triangle path below does not go through
    // there and would otherwise store bad positions.
    if (!finite(pos, size_t(vertexCount) * 3)) return nullptr;
    // The frequent case, kept in the record without an allocation. The record has no room for
    // texture coordinates, so a triangle that has them goes the longer way below.
    if (vertexCount == 3 && tex == nullptr) {
        Primitive* r = allocate(kPolygonPrimitive);
        r->vertexCount = 3;
        r->inlineTriangle = true;
        std::copy(pos, pos + 9, r->triangle);
        if (nor != nullptr) {
            std::copy(nor, nor + 9, r->triangle + 9);
            r->inlineNormals = true;
        }
        return r;
    }
    auto g = std::make_unique<Geometry>();
    if (!copyArrays(*g, vertexCount, arrayCount, kinds, arrays)) return nullptr;
    Primitive* r = allocate(kPolygonPrimitive);
    r->vertexCount = vertexCount;
    r->geometry = std::move(g);
    return r;
}

// Makes a mesh of triangles and quadrilaterals. The number of vertices is not passed but follows
// from the largest index, so the caller's arrays must reach at least that far.
Primitive* primitiveCreateMesh(uint32_t polygonCount, uint32_t flags, const uint32_t* vertexCounts,
                               const uint32_t* indices, uint32_t arrayCount, const uint32_t* kinds,
                               const void* const* arrays)
{
    if (polygonCount == 0 || flags != 0 || vertexCounts == nullptr || indices == nullptr ||
        !arraysValid(arrayCount, kinds, arrays))
        return nullptr;
    // Summed in size_t, as the sizes of very many polygons may exceed 32 bits.
    size_t indexCount = 0;
    for (uint32_t i = 0; i < polygonCount; ++i) {
        if (vertexCounts[i] != 3 && vertexCounts[i] != 4) return nullptr;
        indexCount += vertexCounts[i];
    }
    uint32_t largest = 0;
    // The indices 0, 1, 2, 0, 2, 3 have 3 as the largest, so 4 vertices are copied, whether or not
    // every one below it is used.
    for (size_t i = 0; i < indexCount; ++i) largest = std::max(largest, indices[i]);
    // Adding 1 to this value would wrap to 0 and make a mesh without vertices.
    if (largest == UINT32_MAX) return nullptr;
    auto g = std::make_unique<Geometry>();
    if (!copyArrays(*g, largest + 1, arrayCount, kinds, arrays)) return nullptr;
    // One block for both: the sizes from the front, and the indices right behind them at
    // polygonCount.
    g->words.resize(polygonCount + indexCount);
    g->polygonCount = polygonCount;
    std::copy(vertexCounts, vertexCounts + polygonCount, g->words.begin());
    std::copy(indices, indices + indexCount, g->words.begin() + polygonCount);
    Primitive* r = allocate(kMeshPrimitive);
    r->vertexCount = largest + 1;
    r->geometry = std::move(g);
    return r;
}

// Here the number of vertices is given, so the indices are checked against it, and vertices that
// no triangle uses are kept as well.
Primitive* primitiveCreateTriangleMesh(uint32_t triangleCount, const uint32_t* indices, uint32_t vertexCount,
                                       const float* positions, const float* normals)
{
    if (triangleCount == 0 || indices == nullptr || vertexCount == 0 || positions == nullptr ||
        vertexCount == UINT32_MAX)
        return nullptr;
    const size_t indexCount = size_t(triangleCount) * 3;
    // Everything that can be refused is refused before the copies are made; an index equal to
    // vertexCount is already one too far.
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return nullptr;
    if (!finite(positions, size_t(vertexCount) * 3)) return nullptr;
    auto g = std::make_unique<Geometry>();
    g->positionCount = size_t(vertexCount) * 3;
    g->normalsAt = g->positionCount;
    g->normalCount = normals != nullptr ? g->positionCount : 0;
    g->texCoordsAt = g->normalsAt + g->normalCount;
    g->floats.resize(g->texCoordsAt);
    std::copy(positions, positions + g->positionCount, g->floats.begin());
    if (normals != nullptr) std::copy(normals, normals + g->normalCount, g->floats.begin() + long(g->normalsAt));
    g->polygonCount = triangleCount;
    g->words.resize(triangleCount + indexCount);
    // The sizes are written out although all are 3, so that readers treat this mesh like one from
    // primitiveCreateMesh.
    std::fill(g->words.begin(), g->words.begin() + triangleCount, 3u);
    std::copy(indices, indices + indexCount, g->words.begin() + triangleCount);
    Primitive* r = allocate(kMeshPrimitive);
    r->vertexCount = vertexCount;
    r->geometry = std::move(g);
    return r;
}

Status primitiveSetFlags(Primitive* primitive, int32_t cast, int32_t receive, int32_t sides, int32_t backDrop)
{
    if (!usable(primitive)) return kBadArgument;
    // Any value other than 0 becomes 1, which also keeps it from being cut off in the 8-bit field:
    // 256 would otherwise be stored as 0.
    primitive->cast = cast != 0 ? 1 : 0;
    primitive->receive = receive != 0 ? 1 : 0;
    primitive->sides = sides != 0 ? 1 : 0;
    primitive->backDrop = backDrop != 0 ? 1 : 0;
    return kOk;
}

Primitive* primitiveCreatePolyLine(uint32_t pointCount, uint32_t arrayCount, const uint32_t* kinds,
                                   const void* const* arrays)
{
    // Two points are the least that make a line. The points are joined in the order given, as no
    // indices are stored.
    if (pointCount < 2 || !arraysValid(arrayCount, kinds, arrays)) return nullptr;
    auto g = std::make_unique<Geometry>();
    if (!copyArrays(*g, pointCount, arrayCount, kinds, arrays)) return nullptr;
    Primitive* r = allocate(kPolyLinePrimitive);
    r->vertexCount = pointCount;
    r->geometry = std::move(g);
    return r;
}

Primitive* primitiveCreateCylinder(const double p1[3], const double p2[3], double radius)
{
    return quadric(kCylinderPrimitive, {p1, p2}, {radius});
}

Primitive* primitiveCreateCone(const double p1[3], const double p2[3], double r1, double r2)
{
    return quadric(kConePrimitive, {p1, p2}, {r1, r2});
}

Primitive* primitiveCreateDisk(const double centre[3], const double normal[3], double inner, double outer)
{
    // The normal is tested for null and non-finite values before its length is taken, and a length
    // of 0 gives no direction. A NaN radius passes the comparison here and is refused by quadric.
    if (!finitePoint(normal) || std::hypot(normal[0], normal[1], normal[2]) == 0.0 || inner > outer) return nullptr;
    return quadric(kDiskPrimitive, {centre, normal}, {inner, outer});
}

Primitive* primitiveCreateSphere(const double centre[3], double radius)
{
    return quadric(kSpherePrimitive, {centre}, {radius});
}

Primitive* primitiveCreateTorus(const double a[3], const double b[3], double major, double minor)
{
    return quadric(kTorusPrimitive, {a, b}, {major, minor});
}

// The copy has its own geometry but shares the shaders, whose counts go up. It starts with no list
// references and is not held by a shader, whatever the original's state is.
Primitive* primitiveCopy(const Primitive* primitive)
{
    if (!usable(primitive)) return nullptr;
    Primitive* r = allocate(primitive->kind);
    r->vertexCount = primitive->vertexCount;
    r->inlineTriangle = primitive->inlineTriangle;
    r->inlineNormals = primitive->inlineNormals;
    std::copy(primitive->triangle, primitive->triangle + 18, r->triangle);
    // A full copy, so either primitive can be released without regard to the other. A triangle
    // kept in its record has no geometry and came over with the array above.
    if (primitive->geometry) r->geometry = std::make_unique<Geometry>(*primitive->geometry);
    r->material = primitive->material;
    // Each primitive that points to the set gives back one reference when it is released, so the
    // copy needs one of its own.
    if (r->material != nullptr) ++r->material->refs;
    r->space = primitive->space;
    if (r->space != nullptr) ++r->space->refs;
    r->cast = primitive->cast;
    r->receive = primitive->receive;
    r->sides = primitive->sides;
    r->backDrop = primitive->backDrop;
    r->lineWidth = primitive->lineWidth;
    r->hasLineWidth = primitive->hasLineWidth;
    return r;
}

// Primitives that a shader's argument holds: a light's emitting geometry.
std::unordered_set<const Primitive*>& heldPrimitives()
{
    // Kept beside the records, not in them, as few primitives are held. An address must leave this
    // set before its record can be reused, or the next primitive there would count as held.
    static std::unordered_set<const Primitive*> held;
    return held;
}

void* holdPrimitive(void* primitive)
{
    auto* p = static_cast<Primitive*>(primitive);
    if (!usable(p)) return nullptr;
    // A primitive belongs to one argument at most, so a second one is given a copy. The caller
    // must go on with the pointer returned, which may differ from the one it passed.
    if (heldPrimitives().count(p) != 0) p = primitiveCopy(p);
    if (p == nullptr) return nullptr;
    heldPrimitives().insert(p);
    return p;
}

void* copyHeldPrimitive(const void* primitive)
{
    // primitiveCopy gives null for a pointer that is not usable, and nothing is then entered as
    // held.
    Primitive* copy = primitiveCopy(static_cast<const Primitive*>(primitive));
    if (copy != nullptr) heldPrimitives().insert(copy);
    return copy;
}

bool primitiveIsHeld(const Primitive* primitive) { return usable(primitive) && heldPrimitives().count(primitive) != 0; }

bool freeHeldPrimitive(void* primitive)
{
    auto* p = static_cast<Primitive*>(primitive);
    // False means that no shader held this pointer; nothing has changed then. The address is
    // compared before anything is read through it.
    if (heldPrimitives().erase(p) == 0) return false;
    if (!usable(p)) return true;
    // A reference list may still draw the primitive, so it is only marked, and
    // primitiveReferenceDestroy releases it with the last reference.
    if (p->refs > 0) p->destroyed = true;
    else release(p);
    return true;
}

Status primitiveDestroy(Primitive* primitive)
{
    // A primitive a shader holds goes with that shader.
    if (!usable(primitive) || heldPrimitives().count(primitive) != 0) return kBadArgument;
    // Lists keep plain pointers, so releasing now would leave them with a record that may soon be
    // another primitive. For the caller it is gone at once, as usable refuses it from here on.
    if (primitive->refs > 0) {
        primitive->destroyed = true;  // the lists that name it free it
        return kOk;
    }
    release(primitive);
    return kOk;
}

bool primitiveIsLive(const Primitive* primitive) { return usable(primitive); }

int livePrimitiveCount() { return pool().live; }

Status primitiveSetMaterial(Primitive* primitive, const Material* material)
{
    if (!usable(primitive)) return kBadArgument;
    // A material the library did not make is refused before anything changes.
    if (material != nullptr && !materialIsLive(material)) return kBadArgument;
    // Works out the new set and takes a reference to it before the old one is let go.
    MaterialShaders* shared = nullptr;
    if (material != nullptr) {
        // The first primitive to use a material makes a set from its shaders, and later ones share
        // it, so many primitives of one material cost one count each, not one for each shader.
        if (material->shared == nullptr) {
            material->shared = new MaterialShaders;
            material->shared->shaders = material->slots;
            // The set holds a reference to each of its shaders. The slots must not contain null,
            // as they are followed without a test.
            for (Shader* s : material->slots) ++s->refs;
        }
        shared = material->shared;
        ++shared->refs;
    }
    // Comes after the new reference is counted: if the primitive already has this material,
    // dropping first could free the set it is about to be given.
    dropMaterial(primitive);
    primitive->material = shared;
    return kOk;
}

Status primitiveSetTextureSpace(Primitive* primitive, Shader* space)
{
    if (!usable(primitive)) return kBadArgument;
    if (space != nullptr && (!shaderIsLive(space) || space->prototype->cls != kTextureSpaceClass))
        return kBadType;
    // Counted before the old one is released, so that setting the same space again does not let
    // its count run out in between. Null takes the space away.
    if (space != nullptr) ++space->refs;
    releaseShader(primitive->space);
    primitive->space = space;
    return kOk;
}

Status primitiveSetShadowCast(Primitive* primitive, int32_t on)
{
    if (!usable(primitive)) return kBadArgument;
    primitive->cast = on != 0 ? 1 : 0;
    return kOk;
}

Status primitiveSetShadowReceive(Primitive* primitive, int32_t on)
{
    if (!usable(primitive)) return kBadArgument;
    primitive->receive = on != 0 ? 1 : 0;
    return kOk;
}

Status primitiveSetSidedness(Primitive* primitive, int32_t sides)
{
    if (!usable(primitive)) return kBadArgument;
    primitive->sides = sides != 0 ? 1 : 0;
    return kOk;
}

Status primitiveSetBackDrop(Primitive* primitive, int32_t on)
{
    if (!usable(primitive)) return kBadArgument;
    primitive->backDrop = on != 0 ? 1 : 0;
    return kOk;
}

Status primitivePropertySet(Primitive* primitive, uint32_t id, const Value& value)
{
    if (!usable(primitive)) return kBadArgument;
    if (id != kLineWidthProperty) return kUnknownId;
    // The value must be a pointer to the number, not the number itself. It is read during the
    // call, so the caller's variable need not outlive it.
    if (value.type != kPUInt32 || value.pointer == nullptr) return kBadType;
    primitive->lineWidth = *static_cast<const uint32_t*>(value.pointer);
    primitive->hasLineWidth = true;
    return kOk;
}

Status primitivePropertyGet(const Primitive* primitive, uint32_t id, Value& value)
{
    if (!usable(primitive)) return kBadArgument;
    if (id != kLineWidthProperty) return kUnknownId;
    // A width never set is reported as a failure, not as 0. The width comes back as a plain
    // number, although it is set through a pointer.
    if (!primitive->hasLineWidth) return kFailed;
    value = Value::ofUInt32(primitive->lineWidth);
    return kOk;
}

Status primitiveEnquire(const Primitive* primitive, PrimitiveInfo& info)
{
    if (!usable(primitive)) return kBadArgument;
    // Starts from an empty result, so nothing from an earlier enquiry remains in parts this
    // primitive does not have.
    info = PrimitiveInfo();
    info.kind = primitive->kind;
    info.vertexCount = primitive->vertexCount;
    if (primitive->inlineTriangle) {
        // The triangle is split into its 9 position and 9 normal floats, so the caller need not
        // know that it was stored differently.
        info.positions.assign(primitive->triangle, primitive->triangle + 9);
        if (primitive->inlineNormals) info.normals.assign(primitive->triangle + 9, primitive->triangle + 18);
    } else if (primitive->geometry) {
        const Geometry& g = *primitive->geometry;
        // Copies one part out of the common block; a part with a count of 0 gives an empty vector.
        // The caller owns these copies, unlike the pointers from primitiveGeometry.
        const auto floats = [&](size_t at, size_t count) {
            return std::vector<float>(g.floats.begin() + long(at), g.floats.begin() + long(at + count));
        };
        info.positions = floats(0, g.positionCount);
        info.normals = floats(g.normalsAt, g.normalCount);
        info.texCoords = floats(g.texCoordsAt, g.texCoordCount);
        info.polygonSizes.assign(g.words.begin(), g.words.begin() + long(g.polygonCount));
        // Whatever follows the sizes are the indices. A polygon or polyline has no words, so both
        // vectors stay empty.
        info.indices.assign(g.words.begin() + long(g.polygonCount), g.words.end());
        info.params = g.params;
    }
    info.shadowCast = primitive->cast;
    info.shadowReceive = primitive->receive;
    info.sidedness = primitive->sides;
    info.backDrop = primitive->backDrop;
    info.lineWidth = primitive->lineWidth;
    info.hasLineWidth = primitive->hasLineWidth;
    return kOk;
}

Status primitiveGetFlags(const Primitive* primitive, int32_t& cast, int32_t& receive, int32_t& sides,
                         int32_t& backDrop)
{
    if (!usable(primitive)) return kBadArgument;
    cast = primitive->cast;
    receive = primitive->receive;
    sides = primitive->sides;
    backDrop = primitive->backDrop;
    return kOk;
}

Shader* primitiveGetShader(const Primitive* primitive, uint32_t cls)
{
    if (!usable(primitive)) return nullptr;
    // The first shader of the class in the material is returned. A texture space among the
    // material's shaders therefore goes before the primitive's own.
    if (primitive->material != nullptr)
        for (Shader* s : primitive->material->shaders)
            if (s->prototype->cls == cls) return s;
    return cls == kTextureSpaceClass ? primitive->space : nullptr;
}

PrimitiveReference* primitiveReferenceCreate(Primitive* const* primitives, uint32_t count)
{
    if (count != 0 && primitives == nullptr) return nullptr;
    // All primitives are tested before any count goes up, so a refused list leaves none changed. A
    // count of 0 makes an empty list.
    for (uint32_t i = 0; i < count; ++i)
        if (!usable(primitives[i])) return nullptr;
    auto* ref = new PrimitiveReference;
    ref->primitives.assign(primitives, primitives + count);
    // A primitive that is named twice is counted twice, which matches the way
    // primitiveReferenceDestroy counts down.
    for (Primitive* p : ref->primitives) ++p->refs;
    pool().references.push_back(ref);
    return ref;
}

Status primitiveReferenceDestroy(PrimitiveReference* reference, uint32_t)
{
    Pool& p = pool();
    // The pointer is looked up before it is used, so an unknown list or null is refused without
    // being read.
    auto it = std::find(p.references.begin(), p.references.end(), reference);
    if (it == p.references.end()) return kBadArgument;
    p.references.erase(it);
    // The list chosen for drawing must not outlive its memory.
    if (p.current == reference) p.current = nullptr;
    // A destroyed primitive named twice goes from 2 to 1 to 0 and is released once, at its last
    // entry. One that its owner has not destroyed stays alive at 0.
    for (Primitive* r : reference->primitives)
        if (--r->refs == 0 && r->destroyed) release(r);
    delete reference;
    return kOk;
}

uint32_t primitiveReferenceCount(const PrimitiveReference* reference)
{
    const Pool& p = pool();
    // An unknown list counts as empty. An actual empty list gives 0 as well, so the result does
    // not tell the two apart.
    if (std::find(p.references.begin(), p.references.end(), reference) == p.references.end()) return 0;
    return static_cast<uint32_t>(reference->primitives.size());
}

Primitive* primitiveReferenceGet(const PrimitiveReference* reference, uint32_t index)
{
    // Covers an unknown list too: its count is 0, so every index is refused before the reference
    // is read.
    if (index >= primitiveReferenceCount(reference)) return nullptr;
    return reference->primitives[index];
}

Status primitiveListSet(PrimitiveReference* reference)
{
    Pool& p = pool();
    // Null is allowed and clears the choice. The list is not copied or counted, and
    // primitiveReferenceDestroy clears the choice when the list goes.
    if (reference != nullptr && std::find(p.references.begin(), p.references.end(), reference) == p.references.end())
        return kBadArgument;
    p.current = reference;
    return kOk;
}

PrimitiveReference* primitiveListGet() { return pool().current; }

// Gives pointers into the primitive's own storage, without copying. They hold until the primitive
// is released, so the caller must not keep them beyond that.
bool primitiveGeometry(const Primitive* primitive, PrimitiveGeometry& geometry)
{
    if (!usable(primitive)) return false;
    geometry = PrimitiveGeometry();
    geometry.kind = primitive->kind;
    geometry.vertexCount = primitive->vertexCount;
    geometry.shadowCast = primitive->cast;
    if (primitive->inlineTriangle) {
        // Points into the record itself, which stays at its address. No sizes or indices are
        // filled in, since the three vertices are the polygon in order.
        geometry.positions = primitive->triangle;
        if (primitive->inlineNormals) geometry.normals = primitive->triangle + 9;
        return true;
    }
    if (const Geometry* g = primitive->geometry.get()) {
        geometry.positions = g->positions();
        geometry.normals = g->normals();
        geometry.texCoords = g->texCoords();
        geometry.polygonCount = static_cast<uint32_t>(g->polygonCount);
        geometry.polygonSizes = g->polygonSizes();
        geometry.indices = g->indices();
        // A quadric has parameters and no vertex arrays, the other kinds the reverse; the pointers
        // of the parts that are missing are null.
        geometry.params = g->params.empty() ? nullptr : g->params.data();
        geometry.paramCount = static_cast<uint32_t>(g->params.size());
    }
    return true;
}

}  // namespace engine

