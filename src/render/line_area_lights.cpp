// Lights that glow along a path or over a face: goniometric lights built of
// nested shaders and a primitive, and, for a visualized light, its path or
// face shown in the light's material.
//
// The shown geometry is kept in a primitive slot of the path curve, of the
// area source or of the light itself, so that later renders reuse it. A
// solid keeps its own faces, never an area light's emitter: the emitter of
// an area light on a solid lives in the light's own slot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/folder_listing.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/curve.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "render/decal.h"
#include "render/light.h"
#include "render/light_material.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render_engine/render_engine.h"

namespace {

constexpr const char* kSource = "photorender/render2";
constexpr unsigned char kHistoryContainer = 53;
constexpr unsigned char kPipeSolid = 217;

void logError(const char* text) { MSGLOG_AddErrorMsg(text, kSource, __LINE__); }

engine::Primitive* prim(void* p) { return static_cast<engine::Primitive*>(p); }

// The same emission in every direction, a set for each goniometric shader.
engine::EmissionSet* uniformEmission()
{
    static const float horizontal[2] = {0.0f, 360.0f}, vertical[2] = {0.0f, 180.0f};
    static const float values[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    return engine::emissionSetCreate(2, horizontal, 2, vertical, values, 4);
}

// The first partner of the kind that is not deleted.
EntData* firstLive(const EntData* e, bool parent, short kind)
{
    for (long n = 1;; ++n) {
        EntData* partner = nullptr;
        const short found = parent ? LINK_GetPLink(e->Links(), kind, n, &partner)
                                   : LINK_GetCLink(e->Links(), kind, n, &partner);
        if (found == 0) return nullptr;
        if (partner != nullptr && partner->m_flags.deleted == 0) return partner;
    }
}

qozRenderProps* renderPropsOf(const LightClass* light)
{
    return dynamic_cast<qozRenderProps*>(LINK_FirstPartnerOfKind(light, LINK_DIR_CHILD, LINK_RENDER_PROPS));
}

// The four flags of a primitive from the light's render properties.
void setFlags(void* primitive, const qozRenderProps* props)
{
    if (primitive == nullptr || props == nullptr) return;
    engine::Primitive* p = prim(primitive);
    engine::primitiveSetSidedness(p, props->doubleSided);
    engine::primitiveSetShadowCast(p, props->castsShadows);
    engine::primitiveSetShadowReceive(p, props->receivesShadows);
    engine::primitiveSetBackDrop(p, props->backdrop);
}

void dropFrom(std::vector<engine::Primitive*>& list, void* primitive)
{
    std::erase(list, static_cast<engine::Primitive*>(primitive));
}

// The shape a shown light draws: the one its slot kept from before, taken
// out of the world's lists (it is added again), or a copy of the light's own.
void takeSlotShape(std::vector<engine::Primitive*>& flat, std::vector<engine::Primitive*>& solid, void** slot,
                   const engine::Primitive* own)
{
    if (*slot != nullptr) {
        dropFrom(flat, *slot);
        dropFrom(solid, *slot);
    } else {
        *slot = engine::primitiveCopy(own);
    }
}

bool isPathCurve(const EntData* e)
{
    switch (e->m_flags.type) {
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_ELLIPSE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: return true;
    default: return false;
    }
}

// A pen width as whole pixels: its size cut, at least 1.
unsigned widthOf(const EntData* curve)
{
    const double w = std::fabs(double(curve->m_flags.pen.GetWidth()));
    if (!std::isfinite(w)) return 1;
    const unsigned pixels = w >= 4294967295.0 ? 4294967295u : unsigned(w);
    return pixels == 0 ? 1 : pixels;
}

// The light's own primitive slot, as a cell the makers can fill: the light
// takes what is left in it.
class OwnSlot {
public:
    explicit OwnSlot(const LightClass* light) : m_light(const_cast<LightClass*>(light)), m_cell(light->RenderHandle()) {}
    ~OwnSlot()
    {
        if (m_cell == m_light->RenderHandle()) return;
        // A primitive that left the cell was destroyed already.
        m_light->ReleaseRenderHandle();
        m_light->SetRenderHandle(m_cell);
    }
    OwnSlot(const OwnSlot&) = delete;
    OwnSlot& operator=(const OwnSlot&) = delete;
    void** cell() { return &m_cell; }

private:
    LightClass* m_light;
    void* m_cell;
};

}  // namespace

// The light's slot as these lights fill it: a primitive that a refused
// registration destroyed leaves the light without destroying it twice.
void* LightClass::ReleaseRenderHandle()
{
    void* handle = m_renderHandle;
    m_renderHandle = nullptr;
    return handle;
}

qozRenderMaterial* qozRenderWorld::lightMaterial(const LightClass* light, bool area, const RGBFloat& colour,
                                                 double intensity)
{
    if (light->Data().visualize == 0) return nullptr;
    qozRenderMaterial* source = nullptr;
    if (qozRenderProps* props = renderPropsOf(light)) {
        source = props->GetMaterial();
    } else {
        // The light's material from now on: render properties of the
        // default light material, kept in the document with their undo.
        qozRenderProps* fresh = LIGHT_AddDefaultMaterial(const_cast<LightClass*>(light), true, false);
        if (fresh == nullptr) return nullptr;
        source = fresh->GetMaterial();
    }
    if (source == nullptr) return nullptr;
    // The colour and the decals go on the world's copy: the document's
    // material stays as it is.
    auto copy = std::make_unique<qozRenderMaterial>(*source);
    copy->AddDecal(nullptr);
    if (copy->UseEntityColor() != 0) {
        // What is drawn of the light glows: an unlit surface in the light's
        // colour at its intensity, whatever lights the rest of the scene.
        const auto glow = [&](double c) { return std::clamp(c * std::max(0.0, intensity), 0.0, 1.0); };
        copy->SetColor(RGBFloat{glow(colour.red), glow(colour.green), glow(colour.blue)}, 1);
        auto* unlit = new qozShaderRefl("constant");
        if (copy->SetShaderRefl(unlit) == 0) delete unlit;
    }
    if (area)
        if (EntData* s = LINK_FirstPartnerOfKind(light, LINK_DIR_PARENT, LINK_LIGHT_DIRECTION))
            for (long n = 1;; ++n) {
                EntData* decal = nullptr;
                if (LINK_GetCLink(s->Links(), LINK_RENDER_DECAL, n, &decal) == 0 || decal == nullptr) break;
                copy->AddDecal(dynamic_cast<qozRenderDecal*>(decal));
            }
    qozRenderMaterial* used = copy.get();
    AddTemporaryMaterial(copy.release());
    return used;
}

short qozRenderWorld::addLineLight(const LightClass* light, double intensity, const RGBFloat& colour,
                                   unsigned fallOff)
{
    std::vector<Pt3D> points;
    for (long i = 0; i < light->GetNumDefPts(); ++i) points.push_back(light->GetPts(i));
    qozRenderMaterial* material = lightMaterial(light, false, colour, intensity);
    const qozRenderProps* props = renderPropsOf(light);

    EntData* geometry = LINK_FirstPartnerOfKind(light, LINK_DIR_CHILD, LINK_SOLID_PIPE);
    if (geometry != nullptr && (geometry->m_flags.type != ENT_SOLID || geometry->m_flags.subType != kPipeSolid)) {
        MSGLOG_AddErrorMsg("Invalid solid type while rendering curve light.", "", __LINE__);
        geometry = nullptr;
    } else if (geometry == nullptr) {
        geometry = firstLive(light, true, LINK_LIGHT_PATH);
    }

    OwnSlot own(light);
    void** slot = nullptr;
    unsigned width = 1;
    if (geometry == nullptr) {
        slot = own.cell();
    } else if (isPathCurve(geometry)) {
        if (auto* curve = dynamic_cast<CurveClass*>(geometry)) slot = curve->RenderPrimitiveSlot();
        width = widthOf(geometry);
    } else if (geometry->m_flags.type == ENT_SOLID && light->Data().visualize != 0) {
        // The tube's faces glow in the light's material.
        auto* tube = static_cast<SolidClass*>(geometry);
        AddObject(tube, nullptr, material);
        for (void* face : tube->data.renderPrimitives) {
            if (material != nullptr) engine::primitiveSetMaterial(prim(face), material->RendererMaterial());
            setFlags(face, props);
        }
        Remove(tube, 2);
    }
    if (slot != nullptr && *slot != nullptr) setFlags(*slot, props);

    qozShaderLight* made = nullptr;
    if (AddLineGoniometricLight(intensity, colour, points.data(), int(points.size()), &made, material, slot, width) ==
        0) {
        logError("AddLineGoniometricLight() failed");
        return 0;
    }
    const short cast = light->Data().castShadows;
    qozShaderLight nested;
    if (made->GetArg("goniometric shader", nested)) {
        nested.SetEnum("fall off", fallOff);
        nested.EnableShadows(cast);
    }
    made->EnableShadows(cast);
    _PrepareShadows(made, light);
    return 1;
}

short qozRenderWorld::AddLineGoniometricLight(double intensity, const RGBFloat& colour, const Pt3D* points,
                                              int count, qozShaderLight** out, qozRenderMaterial* material,
                                              void** slot, unsigned width)
{
    if (out != nullptr) *out = nullptr;
    if (points == nullptr || count < 2) return 0;
    auto light = std::make_unique<qozShaderLight>("line goniometric");
    qozShaderLight gonio("goniometric");
    std::vector<float> positions;
    positions.reserve(size_t(count) * 3);
    for (int i = 0; i < count; ++i) positions.insert(positions.end(), {float(points[i].x), float(points[i].y), float(points[i].z)});
    const uint32_t kinds[] = {engine::kPositionData};
    const void* arrays[] = {positions.data()};
    engine::Primitive* line = engine::primitiveCreatePolyLine(uint32_t(count), 1, kinds, arrays);
    if (line == nullptr) return 0;

    gonio.SetIntensity(intensity);
    gonio.SetColor(colour);
    gonio.SetArg("data", static_cast<void*>(uniformEmission()));
    gonio.EnableShadows(1);

    bool ok = light->GetShPtr() != nullptr && gonio.GetShPtr() != nullptr;
    if (ok && light->SetArg("goniometric shader", gonio)) gonio.SetDestroyShOnDestruct(0);
    else ok = false;
    ok = ok && light->SetArg("primitive", static_cast<void*>(line));
    qozShaderLight* kept = nullptr;
    if (!ok || appendLight(std::move(light), &kept) == 0) {
        // A line the light does not hold is still the maker's.
        if (!engine::primitiveIsHeld(line)) engine::primitiveDestroy(line);
        return 0;
    }

    if (material != nullptr && slot != nullptr) {
        takeSlotShape(_Primitives, _Primitives3D, slot, line);
        if (*slot != nullptr) {
            if (_AddPrimitive(*slot, material, 0) == 0) {
                *slot = nullptr;  // refused and destroyed
            } else {
                engine::Value v;
                v.type = engine::kPUInt32;
                v.pointer = &width;
                engine::primitivePropertySet(prim(*slot), engine::kLineWidthProperty, v);
            }
        }
    } else if (material == nullptr && slot != nullptr && *slot != nullptr) {
        // The path is not shown.
        dropFrom(_Primitives, *slot);
    }
    if (out != nullptr) *out = kept;
    return 1;
}

short qozRenderWorld::addAreaLight(const LightClass* light, double intensity, const RGBFloat& colour,
                                   unsigned fallOff)
{
    qozRenderMaterial* material = lightMaterial(light, true, colour, intensity);
    const qozRenderProps* props = renderPropsOf(light);
    EntData* source = firstLive(light, true, LINK_LIGHT_DIRECTION);
    if (source != nullptr && source->m_flags.type == ENT_SOLID && source->m_flags.subType == kHistoryContainer) {
        EntData* owner = LINK_FirstPartnerOfKind(source, LINK_DIR_PARENT, LINK_SOLID_HISTORY);
        if (EntData* last = owner != nullptr ? SOLIDU_GetLastHistory(owner, 0, 0, 0) : nullptr) source = last;
    }
    OwnSlot own(light);
    void** slot = nullptr;
    if (source == nullptr || source->m_flags.type == ENT_SOLID) {
        slot = own.cell();
    } else if (source->m_flags.type == ENT_MESH) {
        if (auto* mesh = dynamic_cast<MeshClass*>(source)) slot = &mesh->Data().renderPrim;
    } else if (source->m_flags.type == ENT_FREEFORM_SURFACE) {
        if (auto* surface = dynamic_cast<ASurfClass*>(source)) slot = &surface->Surf().renderPrim;
    }

    qozShaderLight* made = nullptr;
    const short ok = AddAreaGoniometricLight(intensity, colour, light->FaceList(), &made, material, slot);
    if (ok == 0) {
        logError("AddAreaGoniometricLight() failed");
    } else {
        const short cast = light->Data().castShadows;
        qozShaderLight nested;
        if (made->GetArg("area shader", nested)) {
            nested.SetEnum("fall off", fallOff);
            nested.EnableShadows(cast);
        }
        made->EnableShadows(cast);
        _PrepareShadows(made, light);
    }
    if (slot != nullptr && *slot != nullptr) setFlags(*slot, props);
    return ok;
}

short qozRenderWorld::AddAreaGoniometricLight(double intensity, const RGBFloat& colour, const FaceListClass* faces,
                                              qozShaderLight** out, qozRenderMaterial* material, void** slot)
{
    if (out != nullptr) *out = nullptr;
    if (faces == nullptr || faces->NumFaces() < 1) return 0;
    const long nv = faces->NumVertsIndex(0), nf = faces->NumFacetsIndex(0), nn = faces->NumNormsIndex(0);
    const DPt3D* vertices = faces->VertPtrIndex(0);
    const DPt3D* normals = faces->NormPtrIndex(0);
    const FacetStruct* facets = faces->FacePtrIndex(0);
    // A face without vertices, normals or facets emits nothing.
    if (nv < 3 || nf < 1 || nn < 1 || vertices == nullptr || normals == nullptr || facets == nullptr ||
        nv > long(UINT32_MAX / 3))
        return 0;

    // One normal a vertex: the face's own, or those its facets give the
    // vertices when its normals are indexed apart.
    std::vector<float> positions(size_t(nv) * 3), vertexNormals(size_t(nv) * 3, 0.0f);
    for (long i = 0; i < nv; ++i) {
        positions[3 * i] = vertices[i].x, positions[3 * i + 1] = vertices[i].y, positions[3 * i + 2] = vertices[i].z;
        if (nn == nv)
            vertexNormals[3 * i] = normals[i].x, vertexNormals[3 * i + 1] = normals[i].y,
                          vertexNormals[3 * i + 2] = normals[i].z;
    }
    std::vector<uint32_t> sizes, indices;
    sizes.reserve(size_t(nf));
    for (long f = 0; f < nf; ++f) {
        const FacetStruct& facet = facets[f];
        const int corners = facet.vIndex[3] == -1 ? 3 : 4;
        for (int k = 0; k < corners; ++k) {
            const int32_t v = facet.vIndex[k];
            if (v < 0 || v >= nv) return 0;
            indices.push_back(uint32_t(v));
            const int32_t n = facet.nIndex[k];
            if (nn != nv && n >= 0 && n < nn) {
                vertexNormals[3 * v] = normals[n].x, vertexNormals[3 * v + 1] = normals[n].y,
                               vertexNormals[3 * v + 2] = normals[n].z;
            }
        }
        sizes.push_back(uint32_t(corners));
    }
    const uint32_t kinds[] = {engine::kPositionData, engine::kNormalData};
    const void* arrays[] = {positions.data(), vertexNormals.data()};
    engine::Primitive* mesh =
        engine::primitiveCreateMesh(uint32_t(sizes.size()), 0, sizes.data(), indices.data(), 2, kinds, arrays);
    if (mesh == nullptr) return 0;

    auto light = std::make_unique<qozShaderLight>("area goniometric");
    qozShaderLight area("area"), gonio("goniometric");
    area.SetIntensity(intensity);
    area.SetColor(colour);
    gonio.SetIntensity(intensity);
    gonio.SetColor(colour);
    gonio.SetArg("data", static_cast<void*>(uniformEmission()));
    gonio.EnableShadows(1);
    bool ok = light->GetShPtr() != nullptr && area.GetShPtr() != nullptr && gonio.GetShPtr() != nullptr;
    ok = ok && area.SetArg("primitive", static_cast<void*>(mesh));
    if (ok && light->SetArg("area shader", area)) area.SetDestroyShOnDestruct(0);
    else ok = false;
    if (ok && light->SetArg("goniometric shader", gonio)) gonio.SetDestroyShOnDestruct(0);
    else ok = false;
    qozShaderLight* kept = nullptr;
    if (!ok || appendLight(std::move(light), &kept) == 0) {
        if (!engine::primitiveIsHeld(mesh)) engine::primitiveDestroy(mesh);
        return 0;
    }

    if (material != nullptr && slot != nullptr) {
        takeSlotShape(_Primitives, _Primitives3D, slot, mesh);
        if (*slot != nullptr && _AddPrimitive(*slot, material, 0) == 0) *slot = nullptr;  // refused and destroyed
    } else if (material == nullptr && slot != nullptr && *slot != nullptr) {
        // The area source is not shown.
        dropFrom(_Primitives, *slot);
        dropFrom(_Primitives3D, *slot);
    }
    if (out != nullptr) *out = kept;
    return 1;
}
