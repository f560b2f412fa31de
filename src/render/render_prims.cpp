// The primitives of the scene: triangles and triangle meshes from facet
// data, boxes, cylinders, cones, spheres and tori for previews, polylines
// for curves and textured rectangles for pictures; the lists they are filed
// in, their destruction and their order for the render.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "annotation/picture.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/math/geometry_utils.h"
#include "base/msglog.h"
#include "display/line_drawing.h"
#include "entities/core/entity.h"
#include "render/material_spec.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"

namespace {

constexpr const char* kSource = "photorender/render2";

// The world's interface passes primitives as void pointers. This cast checks nothing, so only
// handles made by the engine may reach it.
engine::Primitive* prim(void* p) { return static_cast<engine::Primitive*>(p); }

void logError(const char* text) { MSGLOG_AddErrorMsg(text, kSource, __LINE__); }

// The order of cast, receive, sides and backdrop is the one primitiveGetFlags gives back in
// _PrimCmp. All four are shorts, so swapped arguments would compile unnoticed.
void setFlags(engine::Primitive* p, short cast, short receive, short sides, short backdrop)
{
    engine::primitiveSetFlags(p, cast, receive, sides, backdrop);
}

void toDoubles(const Pt3D& p, double out[3])
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// The unit vector from `from` to `to`; false when the points coincide.
bool unit(const Pt3D& from, const Pt3D& to, double out[3])
{
    const double d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const double l = std::hypot(d[0], d[1], d[2]);
    // Written as a negated comparison so that a length that is not a number is refused along with
    // zero. An infinite one would make the division below useless.
    if (!(l > 0.0) || !std::isfinite(l)) return false;
    for (int i = 0; i < 3; ++i) out[i] = d[i] / l;
    return true;
}

// The sign is tested before the cast: -1 as unsigned would be 4294967295, and the test keeps the
// rule plain whatever the count is.
bool validIndex(int32_t i, unsigned count) { return i >= 0 && unsigned(i) < count; }

// A cap of a cylinder or cone: a disk facing away from the other end.
void addCap(qozRenderWorld& world, const Pt3D& at, const Pt3D& other, double radius, qozRenderMaterial* material,
            short cast, short receive, short sides, short backdrop)
{
    double centre[3], normal[3];
    toDoubles(at, centre);
    // The direction runs from the other end to this one, so the normal points out of the body:
    // with ends at z 0 and z 5, the cap at 0 faces (0, 0, -1). When the ends coincide there is no
    // direction and the cap is left out.
    if (!unit(other, at, normal)) return;
    engine::Primitive* disk = engine::primitiveCreateDisk(centre, normal, 0.0, radius);
    if (disk == nullptr) return;
    setFlags(disk, cast, receive, sides, backdrop);
    // The result is dropped: a body without its cap still counts as added. Callers find the caps
    // by how far _Primitives has grown.
    world._AddPrimitive(disk, material, 1);
}

}  // namespace

// The width of a wire primitive in pixels: the document's common weight
// when the wireframe settings say so, else the pen's width.
uint32_t ren2_WireWidth(const EntData* entity, const WireframeGeometryRenderProperties& w)
{
    // All three switches must be on for the common weight to apply; otherwise the entity's pen
    // decides.
    if (w.isOn != 0 && w.wireframeIsOn != 0 && w.useCommonLineWeight != 0) {
        const float weight = w.commonLineWeight;
        // Also catches a weight that is not a number. A weight of 0 or less gives 0 here, and one
        // such as 0.5 is cut to 0 below; the minimum of 1 at the end applies to pen widths only.
        if (!(weight > 0.0f)) return 0;
        // Converting a float too large for 32 bits is undefined, hence the cap. The literal rounds
        // to 2 to the power 32 as a float, so whatever lies below it fits.
        return weight >= 4294967295.0f ? std::numeric_limits<uint32_t>::max() : uint32_t(weight);
    }
    // A width of 0 or more is taken as pixels, 2.7 becoming 2. A negative one holds a size whose
    // positive amount DSP_WidthToPixelWidth turns into pixels, and a negative answer from that is
    // raised to 0.
    const float width = entity->m_flags.pen.GetWidth();
    uint32_t pixels = 0;
    if (!std::isfinite(width)) pixels = 1;
    else if (width >= 0.0f) pixels = width >= 4294967295.0f ? std::numeric_limits<uint32_t>::max() : uint32_t(width);
    else pixels = uint32_t(std::max<short>(0, DSP_WidthToPixelWidth(-double(width))));
    // A pen line is at least one pixel wide, so widths such as 0 or 0.4 do not vanish.
    return pixels == 0 ? 1 : pixels;
}

void ren2_SetWireWidth(void* primitive, const EntData* entity, const WireframeGeometryRenderProperties& wireframe)
{
    // The width is handed over by address, as the value's type says, and so needs a variable of
    // exactly 32 bits that lives through the call.
    uint32_t width = ren2_WireWidth(entity, wireframe);
    engine::Value v;
    v.type = engine::kPUInt32;
    v.pointer = &width;
    engine::primitivePropertySet(prim(primitive), engine::kLineWidthProperty, v);
}

// The settings are copied at the first use in a scene, so that its wires agree even if the
// document's settings change meanwhile. The reference is good until ResetWorldPrimitives drops the
// copy.
const WireframeGeometryRenderProperties& qozRenderWorld::sceneWireframe()
{
    if (_SceneWireframe == nullptr) {
        const WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(0);
        _SceneWireframe = std::make_unique<WireframeGeometryRenderProperties>();
        // Without document settings the copy is switched off, which sends ren2_WireWidth to the
        // pen's width.
        if (w != nullptr) *_SceneWireframe = *w;
        else _SceneWireframe->isOn = 0;
    }
    return *_SceneWireframe;
}

const qozMaterialSpec& qozRenderWorld::sceneDefaultSpec()
{
    // Built once and kept for the scene, so the default material file is not looked up again for
    // each entity. ResetWorldPrimitives ends the reference's life.
    if (_SceneDefaultSpec == nullptr)
        _SceneDefaultSpec = std::make_unique<qozMaterialSpec>(RENU_DefaultMaterialFile().c_str());
    return *_SceneDefaultSpec;
}

// Takes over the primitive whatever the outcome: on success it is filed in the world's lists, on
// refusal it is destroyed. A caller that gets 0 must not touch its pointer again.
short qozRenderWorld::_AddPrimitive(void* primitive, qozRenderMaterial* material, short is3D)
{
    engine::Primitive* p = prim(primitive);
    if (p == nullptr) return 0;
    _Primitives.push_back(p);
    // The second list holds the subset filed as solid geometry; wires and textured rectangles pass
    // 0 and appear only in _Primitives.
    if (is3D != 0) _Primitives3D.push_back(p);
    bool failed = false;
    // A complete renderer material comes first. Only a material without one has its texture space
    // attached, and with neither the primitive is filed bare, which is no failure.
    if (material != nullptr && material->RendererMaterial() != nullptr) {
        if (engine::primitiveSetMaterial(p, material->RendererMaterial()) != engine::kOk) {
            logError("_AddPrimitive.LiPrimitiveSetMaterial() failed");
            failed = true;
        }
    } else if (material != nullptr && material->GetTxSpacePtr() != nullptr) {
        if (engine::primitiveSetTextureSpace(p, static_cast<engine::Shader*>(material->GetTxSpacePtr())) !=
            engine::kOk) {
            logError("_AddPrimitive.LiPrimitiveSetTextureSpace() failed");
            failed = true;
        }
    }
    if (!failed) return 1;
    // The primitive was pushed last and nothing was added since, so taking off the last entry
    // removes exactly this one. Leaving it would put a destroyed primitive in the render's lists.
    _Primitives.pop_back();
    if (is3D != 0) _Primitives3D.pop_back();
    // Refused: nothing else holds it.
    engine::primitiveDestroy(p);
    return 0;
}

short qozRenderWorld::_AddPrimitive(void* primitive, qozRenderProps* props, short is3D)
{
    // Missing properties mean no material, not a refusal.
    return _AddPrimitive(primitive, props != nullptr ? props->GetMaterial() : nullptr, is3D);
}

short qozRenderWorld::AddTriFacet(const DPt3D* points, const DPt3D* normals, qozRenderMaterial* material,
                                  short cast, short receive, short sides, short backdrop)
{
    // Both arrays must hold three entries, one for each corner.
    if (points == nullptr || normals == nullptr) return 0;
    float pos[9], nor[9];
    for (int i = 0; i < 3; ++i) {
        pos[3 * i] = points[i].x, pos[3 * i + 1] = points[i].y, pos[3 * i + 2] = points[i].z;
        nor[3 * i] = normals[i].x, nor[3 * i + 1] = normals[i].y, nor[3 * i + 2] = normals[i].z;
    }
    // Kinds and arrays are matched by position: the first kind describes the first array. The
    // count of 2 in the call below has to follow if one is added.
    const uint32_t kinds[] = {engine::kPositionData, engine::kNormalData};
    const void* arrays[] = {pos, nor};
    engine::Primitive* p = engine::primitiveCreatePolygon(3, 2, kinds, arrays);
    if (p == nullptr) return 0;
    setFlags(p, cast, receive, sides, backdrop);
    return _AddPrimitive(p, material, 1);
}

short qozRenderWorld::AddTriFacetMesh(const FacetStruct* facets, unsigned facetCount, const DPt3D* points,
                                      unsigned pointCount, const DPt3D* normals, unsigned normalCount,
                                      qozRenderMaterial* material, short cast, short receive, short sides,
                                      short backdrop)
{
    if (facets == nullptr || points == nullptr || normals == nullptr || facetCount == 0 || pointCount < 3 ||
        normalCount == 0)
        return 0;
    // Equal counts are taken to mean that normal i belongs to point i, and the facets' nIndex is
    // not read on this path. A caller whose normals are ordered differently must not pass as many
    // of them as points.
    if (pointCount == normalCount) {
        // One normal a vertex: one mesh of triangles over the vertices up to
        // the largest index, its indices gathered and copied once into the
        // primitive. A small mesh (a solid's faces come one after the other)
        // gathers them in the world's scratch row, a large one in a row of
        // its own that goes with it.
        constexpr unsigned kScratchFacets = 1u << 14;
        std::vector<uint32_t> own;
        std::vector<uint32_t>& indices = facetCount <= kScratchFacets ? _FacetIndices : own;
        // Room for the worst case, in which each facet is a quad of two triangles. The count
        // really used is worked out after the loop.
        indices.resize(size_t(facetCount) * 6);
        uint32_t* out = indices.data();
        int32_t largest = 0;
        for (unsigned f = 0; f < facetCount; ++f) {
            const int32_t* v = facets[f].vIndex;
            // A bad index refuses the whole mesh before a primitive exists, so there is nothing to
            // undo. A fourth index of -1 is no error but marks a triangle.
            if (!validIndex(v[0], pointCount) || !validIndex(v[1], pointCount) || !validIndex(v[2], pointCount) ||
                (v[3] != -1 && !validIndex(v[3], pointCount))) {
                logError("AddTriFacetMesh: a facet indexes past its vertices");
                return 0;
            }
            *out++ = uint32_t(v[0]), *out++ = uint32_t(v[1]), *out++ = uint32_t(v[2]);
            // The -1 of a triangle cannot win, since largest starts at 0.
            largest = std::max({largest, v[0], v[1], v[2], v[3]});
            if (v[3] != -1) *out++ = uint32_t(v[2]), *out++ = uint32_t(v[3]), *out++ = uint32_t(v[0]);
        }
        // Only the part written counts: 10 facets with 4 quads among them fill 42 of the 60
        // places, which makes 14 triangles.
        const size_t triangles = size_t(out - indices.data()) / 3;
        // The points and normals are passed as bare floats below; padding in DPt3D would shift
        // each vertex after the first.
        static_assert(sizeof(DPt3D) == 3 * sizeof(float), "vertex arrays are packed floats");
        // The vertex count is the largest index plus one, not pointCount: if index 7 is the
        // highest used of 20 points, only 8 vertices and normals go in.
        engine::Primitive* mesh =
            engine::primitiveCreateTriangleMesh(uint32_t(triangles), indices.data(), uint32_t(largest) + 1,
                                                reinterpret_cast<const float*>(points),
                                                reinterpret_cast<const float*>(normals));
        if (mesh == nullptr) return 0;
        setFlags(mesh, cast, receive, sides, backdrop);
        return _AddPrimitive(mesh, material, 1);
    }
    // Normals indexed apart from the points: a triangle each, the rows of
    // primitives grown once for them.
    for (std::vector<engine::Primitive*>* row : {&_Primitives, &_Primitives3D})
        if (row->capacity() < row->size() + facetCount)
            row->reserve(std::max(row->size() + facetCount, 2 * row->capacity()));
    // Turns to 0 as soon as one facet fails, but the loop goes on. Unlike the path above, a result
    // of 0 here can leave the good facets in the scene.
    short result = 1;
    for (unsigned f = 0; f < facetCount; ++f) {
        const FacetStruct& facet = facets[f];
        // For a triangle the fourth entries of both index rows are never looked at.
        const int corners = facet.vIndex[3] == -1 ? 3 : 4;
        bool valid = true;
        for (int k = 0; k < corners; ++k)
            valid = valid && validIndex(facet.vIndex[k], pointCount) && validIndex(facet.nIndex[k], normalCount);
        if (!valid) {
            logError("AddTriFacetMesh.AddTriFacet() failed");
            result = 0;
            continue;
        }
        // The same split as in the single mesh: a quad 0, 1, 2, 3 becomes 0, 1, 2 and 2, 3, 0,
        // which keeps its winding.
        static const int kTriangles[2][3] = {{0, 1, 2}, {2, 3, 0}};
        // Three corners give one round, four give two.
        for (int t = 0; t < corners - 2; ++t) {
            DPt3D p[3], n[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = points[facet.vIndex[kTriangles[t][k]]];
                n[k] = normals[facet.nIndex[kTriangles[t][k]]];
            }
            if (AddTriFacet(p, n, material, cast, receive, sides, 0) == 0) {
                logError("AddTriFacetMesh.AddTriFacet() failed");
                result = 0;
            }
        }
    }
    return result;
}

short qozRenderWorld::AddPrimCube(const Pt3D& corner, double sx, double sy, double sz, qozRenderMaterial* material,
                                  short cast, short receive, short sides, short backdrop)
{
    double x0 = corner.x, y0 = corner.y, z0 = corner.z;
    // A negative size moves the corner first and is made positive after, in that order: x 5 with
    // size -2 becomes x 3 with size 2. Without it the box would be turned inside out and its faces
    // would wind the wrong way.
    if (sx < 0) x0 += sx, sx = -sx;
    if (sy < 0) y0 += sy, sy = -sy;
    if (sz < 0) z0 += sz, sz = -sz;
    const double x1 = x0 + sx, y1 = y0 + sy, z1 = z0 + sz;
    // Corners 0 to 3 go round the side at y0, and 4 to 7 lie opposite them at y1. The index table
    // below depends on this numbering.
    const double v[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                            {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    float positions[24];
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) positions[3 * i + k] = float(v[i][k]);
    // Six faces of four corners, each running counterclockwise seen from outside. The first, 1, 5,
    // 6, 2, is the side at x1: its edges go along y and then z, whose cross product points along
    // x.
    const uint32_t indices[24] = {1, 5, 6, 2, 0, 3, 7, 4, 2, 6, 7, 3, 0, 4, 5, 1, 4, 7, 6, 5, 0, 1, 2, 3};
    const uint32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    // Positions only: the box brings no normals of its own, unlike the facet meshes.
    const uint32_t kinds[] = {engine::kPositionData};
    const void* arrays[] = {positions};
    engine::Primitive* mesh = engine::primitiveCreateMesh(6, 0, sizes, indices, 1, kinds, arrays);
    if (mesh == nullptr) return 0;
    // This test must come before the next two lines, because a refused mesh has already been
    // destroyed.
    if (_AddPrimitive(mesh, material, 1) == 0) return 0;
    setFlags(mesh, cast, receive, sides, backdrop);
    // Listed as the world's own, so that ResetWorldPrimitives destroys it.
    _OwnPrimitives.push_back(mesh);
    return 1;
}

short qozRenderWorld::AddPrimFlat(const Pt3D& corner, double sx, double sy, double sz, qozRenderMaterial* material,
                                  short cast, short receive, short sides, short backdrop)
{
    // A flat piece is a box whose thinness lies only in the sizes passed, and it follows the same
    // rules for negative sizes and ownership.
    return AddPrimCube(corner, sx, sy, sz, material, cast, receive, sides, backdrop);
}

short qozRenderWorld::AddPrimCylinder(const Pt3D& p1, const Pt3D& p2, double radius, qozRenderMaterial* material,
                                      short cast, short receive, short sides, short backdrop)
{
    double a[3], b[3];
    toDoubles(p1, a);
    toDoubles(p2, b);
    // The engine's cylinder is the side surface; its two ends are closed by separate disks below.
    engine::Primitive* body = engine::primitiveCreateCylinder(a, b, radius);
    if (body == nullptr) return 0;
    setFlags(body, cast, receive, sides, backdrop);
    const short result = _AddPrimitive(body, material, 1);
    if (result != 0) _OwnPrimitives.push_back(body);
    // Measured after the body is filed, so the range from here to the end holds just the caps that
    // succeeded: none, one or two. Taken earlier, it would list the body twice and have it
    // destroyed twice.
    const size_t before = _Primitives.size();
    addCap(*this, p1, p2, radius, material, cast, receive, sides, backdrop);
    addCap(*this, p2, p1, radius, material, cast, receive, sides, backdrop);
    _OwnPrimitives.insert(_OwnPrimitives.end(), _Primitives.begin() + long(before), _Primitives.end());
    // Speaks for the side surface alone; a missing cap does not change it.
    return result;
}

short qozRenderWorld::AddPrimCone(const Pt3D& p1, double r1, const Pt3D& p2, double r2, qozRenderMaterial* material,
                                  short cast, short receive, short sides, short backdrop)
{
    double a[3], b[3];
    toDoubles(p1, a);
    toDoubles(p2, b);
    engine::Primitive* body = engine::primitiveCreateCone(a, b, r1, r2);
    if (body == nullptr) return 0;
    setFlags(body, cast, receive, sides, backdrop);
    const short result = _AddPrimitive(body, material, 1);
    if (result != 0) _OwnPrimitives.push_back(body);
    const size_t before = _Primitives.size();
    // An end of radius 0 is a point and needs no cap. A cone from radius 2 to 0 gets one disk, a
    // truncated one gets two.
    if (r1 > 0) addCap(*this, p1, p2, r1, material, cast, receive, sides, backdrop);
    if (r2 > 0) addCap(*this, p2, p1, r2, material, cast, receive, sides, backdrop);
    // As for the cylinder, only caps filed since the count was taken are added to the world's own.
    _OwnPrimitives.insert(_OwnPrimitives.end(), _Primitives.begin() + long(before), _Primitives.end());
    return result;
}

short qozRenderWorld::AddPrimSphere(const Pt3D& centre, double radius, qozRenderMaterial* material, short cast,
                                    short receive, short sides, short backdrop)
{
    double c[3];
    toDoubles(centre, c);
    engine::Primitive* sphere = engine::primitiveCreateSphere(c, radius);
    if (sphere == nullptr) return 0;
    setFlags(sphere, cast, receive, sides, backdrop);
    const short result = _AddPrimitive(sphere, material, 1);
    // A refused sphere is already gone and must not enter the list of primitives to destroy.
    if (result != 0) _OwnPrimitives.push_back(sphere);
    return result;
}

short qozRenderWorld::AddPrimTorus(const Pt3D& a, const Pt3D& b, double d1, double d2, qozRenderMaterial* material,
                                   short cast, short receive, short sides, short backdrop)
{
    double pa[3], pb[3];
    toDoubles(a, pa);
    toDoubles(b, pb);
    // The engine takes the two sizes in the opposite order to this method, d2 before d1. Both are
    // doubles, so a mix-up would go unnoticed by the compiler.
    engine::Primitive* torus = engine::primitiveCreateTorus(pa, pb, d2, d1);
    if (torus == nullptr) return 0;
    setFlags(torus, cast, receive, sides, backdrop);
    const short result = _AddPrimitive(torus, material, 1);
    if (result != 0) _OwnPrimitives.push_back(torus);
    return result;
}

short qozRenderWorld::AddPrimWire(const EntData* entity, qozRenderMaterial* material, short cast, short receive,
                                  short sides, short backdrop)
{
    // Only curves with display points and lines yield a wire; other entity types end in the
    // default below and give 0.
    if (entity == nullptr) return 0;
    std::vector<float> points;
    switch (entity->m_flags.type) {
    case ENT_CIRCLE:
    case ENT_ELLIPSE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: {
        // A curve never drawn has no display points yet.
        if (entity->DisplayPts() == nullptr || entity->NumDisplayPts() < 2)
            const_cast<EntData*>(entity)->CalcDisplayPts(0, 0.0);
        // Read again after the calculation above, since the points may only exist now. If there
        // are still fewer than two, no line can be drawn.
        const DPt3D* shown = entity->DisplayPts();
        const long count = entity->NumDisplayPts();
        if (shown == nullptr || count < 2) return 0;
        points.reserve(size_t(count) * 3);
        for (long i = 0; i < count; ++i) points.insert(points.end(), {shown[i].x, shown[i].y, shown[i].z});
        break;
    }
    case ENT_LINE: {
        if (entity->ReadPts() == nullptr || entity->GetNumDefPts() < 2) return 0;
        // A line is taken from its first two definition points, not from display points.
        for (long i = 0; i < 2; ++i) {
            const Pt3D p = entity->GetPts(i);
            points.insert(points.end(), {float(p.x), float(p.y), float(p.z)});
        }
        break;
    }
    default: return 0;
    }
    const uint32_t kinds[] = {engine::kPositionData};
    const void* arrays[] = {points.data()};
    // The vector holds three floats a point, so its size divided by 3 is the vertex count.
    engine::Primitive* line = engine::primitiveCreatePolyLine(uint32_t(points.size() / 3), 1, kinds, arrays);
    if (line == nullptr) return 0;
    // Width and flags are set before filing, because _AddPrimitive may destroy the line.
    ren2_SetWireWidth(line, entity, sceneWireframe());
    setFlags(line, cast, receive, sides, backdrop);
    // Filed with 0, so a wire stays out of _Primitives3D.
    return _AddPrimitive(line, material, 0);
}

short qozRenderWorld::AddPrimRect(const EntData* entity, qozRenderMaterial* material, short cast, short receive,
                                  short sides, short backdrop)
{
    // The rectangle comes from definition points, either four for a picture or two for a drawing
    // view.
    if (entity == nullptr || entity->ReadPts() == nullptr) return 0;
    Pt3D corner[4];
    std::unique_ptr<qozRenderImage> image;
    if (entity->m_flags.type == ENT_PICTURE) {
        if (entity->GetNumDefPts() < 4) return 0;
        // The picture's definition points do not run round the rectangle in their own order. This
        // order brings them into step with the texture coordinates below; another would twist the
        // polygon or turn the image.
        const int order[4] = {0, 3, 1, 2};
        for (int i = 0; i < 4; ++i) corner[i] = entity->GetPts(order[i]);
        image = std::make_unique<qozRenderImage>(entity);
    } else if (entity->m_flags.type == ENT_DRAWING_VIEW) {
        // The view's rectangle on its sheet, from its two corners along an
        // axis in the sheet's plane, covered with the view's picture.
        const auto picture = REN2_SceneHooks().drawingViewPicture;
        if (picture == nullptr || entity->GetNumDefPts() < 2) return 0;
        // The hook receives this normal by address and may replace it; the sheet's plane is the
        // default.
        Pt3D normal(0, 0, 1);
        const PictClass* shown = picture(const_cast<EntData*>(entity), &normal);
        if (shown == nullptr || shown->pixels == nullptr || shown->width <= 0 || shown->height <= 0) return 0;
        Pt3D x, y;
        if (GEOMU_AxisFromNormal(normal, &x, &y) == 0) return 0;
        // Dividing by the squared length lets the projection work with an x axis that is not of
        // unit length. A zero axis would divide by zero, so it is refused.
        const double xx = x.x * x.x + x.y * x.y + x.z * x.z;
        if (!(xx > 0)) return 0;
        const Pt3D p0 = entity->GetPts(0), p1 = entity->GetPts(1);
        // The projection of a point onto the line through `from` along x.
        const auto along = [&](const Pt3D& p, const Pt3D& from) {
            const Pt3D d = p - from;
            const double t = (d.x * x.x + d.y * x.y + d.z * x.z) / xx;
            return Pt3D(from.x + x.x * t, from.y + x.y * t, from.z + x.z * t);
        };
        // With x along (1, 0, 0), p0 at (0, 0) and p1 at (4, 3), the corners come out as (0, 0),
        // (4, 0), (4, 3) and (0, 3), which is once round the rectangle.
        corner[0] = p0, corner[1] = along(p1, p0), corner[2] = p1, corner[3] = along(p0, p1);
        // Its pixels, whose rows run from the bottom, four bytes a pixel.
        image = std::make_unique<qozRenderImage>(unsigned(shown->width), unsigned(shown->height));
        for (int row = 0; row < shown->height; ++row) {
            // Rows are turned over: in a view picture 3 rows high, row 0 of the image is taken
            // from row 2 of the pixels. The fourth byte of each pixel is skipped.
            const uint8_t* q = shown->pixels.get() + size_t(shown->height - 1 - row) * size_t(shown->width) * 4;
            for (int col = 0; col < shown->width; ++col, q += 4)
                image->SetRGB(unsigned(col), unsigned(row), RGB8{q[0], q[1], q[2]});
        }
    } else {
        return 0;
    }
    float corners[12];
    for (int i = 0; i < 4; ++i)
        corners[3 * i] = float(corner[i].x), corners[3 * i + 1] = float(corner[i].y), corners[3 * i + 2] = float(corner[i].z);
    // One pair for each corner in the order set above, so corner 0 gets the image's (0, 0) and
    // corner 2 its (1, 1).
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const uint32_t kinds[] = {engine::kPositionData, engine::kTexCoordData};
    const void* arrays[] = {corners, uv};
    engine::Primitive* polygon = engine::primitiveCreatePolygon(4, 2, kinds, arrays);
    if (polygon == nullptr) return 0;
    setFlags(polygon, cast, receive, sides, backdrop);
    // The picture's image goes on a copy of the material: the document's
    // material keeps its own colour shader.
    auto copy = std::make_unique<qozRenderMaterial>(material != nullptr ? *material : qozRenderMaterial(""));
    auto* shader = new qozShaderColor("wrapped image");
    // The shader keeps a pointer to the image: the world keeps the image
    // as long as the material.
    const qozRenderImage* kept = AddTemporaryImage(std::move(image));
    // The image must be with the world before its address goes into the shader; the local pointer
    // has been moved from and is empty by now.
    if (shader->GetShPtr() != nullptr) shader->SetArg("image", static_cast<void*>(kept->GetImage()));
    copy->SetShaderColor(shader, nullptr, 0);
    // Taken before release, which leaves copy empty. From the next line on the material is in the
    // world's hands, and this plain pointer serves only for filing the polygon.
    qozRenderMaterial* used = copy.get();
    AddTemporaryMaterial(copy.release());
    return _AddPrimitive(polygon, used, 0);
}

// Failures are logged and turn the result to 0, but the clearing is carried through regardless, so
// the world is left empty either way.
short qozRenderWorld::ResetWorldPrimitives()
{
    short result = 1;
    if (_PrimitivesRef != nullptr && engine::primitiveReferenceDestroy(_PrimitivesRef, 0) != engine::kOk) {
        logError("ResetWorldPrimitives.LiPrimitiveReferenceDestroy() failed");
        result = 0;
    }
    if (_Primitives3DRef != nullptr && engine::primitiveReferenceDestroy(_Primitives3DRef, 0) != engine::kOk) {
        logError("ResetWorldPrimitives3D.LiPrimitiveReferenceDestroy() failed");
        result = 0;
    }
    // The lists only hold pointers; clearing them destroys no primitive. That is done for the
    // world's own ones at the end.
    _Primitives3D.clear();
    _Primitives.clear();
    _PrimitivesRef = nullptr;
    _Primitives3DRef = nullptr;
    // The engine lets go of its current list before the primitives below are destroyed, so that it
    // does not keep one that names dead primitives.
    engine::primitiveListSet(nullptr);
    // The next scene reads the document's settings afresh.
    _SceneWireframe.reset();
    _SceneDefaultSpec.reset();
    // The world's own previews and the face primitives belong to nobody else.
    for (engine::Primitive* p : _OwnPrimitives) engine::primitiveDestroy(p);
    // Emptied so that a second reset does not destroy the same primitives again.
    _OwnPrimitives.clear();
    return result;
}

// Takes the primitives themselves, not the addresses of list entries as a qsort comparison would.
int qozRenderWorld::_PrimCmp(const void* a, const void* b)
{
    auto caster = [](const void* p) {
        int32_t cast = 0, receive = 0, sides = 0, backDrop = 0;
        if (engine::primitiveGetFlags(static_cast<const engine::Primitive*>(p), cast, receive, sides, backDrop) !=
            engine::kOk)
            return 0;
        // A backdrop never counts as a caster, even with its cast flag on. Flags that cannot be
        // read count as no caster.
        return backDrop == 0 && cast != 0 ? 1 : 0;
    };
    // Negative when a should come first: a caster against a non-caster gives 0 - 1 = -1, so
    // casters lead the list. Two of the same kind give 0.
    return caster(b) - caster(a);
}

void qozRenderWorld::SortPrimitives()
{
    // A stable sort keeps the order of filing within casters and non-casters, as the comparison
    // knows only these two groups. _Primitives3D is not reordered.
    std::stable_sort(_Primitives.begin(), _Primitives.end(),
                     [](engine::Primitive* a, engine::Primitive* b) { return _PrimCmp(a, b) < 0; });
}

void REN2_DestroyPrim(void*& primitive)
{
    if (primitive == nullptr) return;
    engine::primitiveDestroy(prim(primitive));
    // The caller's own pointer is cleared through the reference, so a repeated call does nothing.
    // Copies of it held elsewhere are not cleared, and a primitive still filed in a world must not
    // be destroyed this way.
    primitive = nullptr;
}

short REN2_DestroyPrim(std::vector<void*>* primitives)
{
    // 0 here means that there was nothing to destroy, not that a destruction failed.
    if (primitives == nullptr || primitives->empty()) return 0;
    for (void* p : *primitives) engine::primitiveDestroy(prim(p));
    // The vector itself stays with the caller and can be filled again.
    primitives->clear();
    return 1;
}
