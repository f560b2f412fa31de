// The kernel entity of each program entity, its replacement, copy and
// deletion, colours and the double-sided flag, and the closed, reverse and
// check tests of bodies.
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <unordered_map>

#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "kernel/occt_body.h"

namespace {

// The kernel slot of each program entity that keeps one.
std::unordered_map<const EntData*, ENTITY*>& slots()
{
    static std::unordered_map<const EntData*, ENTITY*> table;
    return table;
}

bool keepsKernelEntity(EntType type)
{
    switch (type) {
    case ENT_SOLID:
    case ENT_FREEFORM_SURFACE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE: return true;
    default: return false;
    }
}

ENTITY* slotOf(const EntData* entity)
{
    auto it = slots().find(entity);
    return it == slots().end() ? nullptr : it->second;
}

BODY* asBody(ENTITY* entity)
{
    return entity && entity->Kind() == KernelKind::Body ? static_cast<BODY*>(entity) : nullptr;
}

}  // namespace

ENTITY* GEI_GetEntity(const EntData* entity)
{
    if (entity == nullptr)
        return nullptr;
    EntType type = entity->m_flags.type;
    if (type == ENT_GENERIC) {
        auto held = static_cast<EntType>(static_cast<const GenericClass*>(entity)->HeldType());
        return held == ENT_SOLID || held == ENT_FREEFORM_SURFACE || held == ENT_KERNEL_CURVE || held == ENT_BSPLINE
                   ? slotOf(entity)
                   : nullptr;
    }
    return keepsKernelEntity(type) ? slotOf(entity) : nullptr;
}

ENTITY* GEI_SetEntity(EntData* entity, ENTITY* kernelEntity)
{
    if (entity == nullptr || !keepsKernelEntity(entity->m_flags.type))
        return nullptr;
    if (kernelEntity == nullptr)
        slots().erase(entity);
    else
        slots()[entity] = kernelEntity;
    return kernelEntity;
}

short GEI_AssignBody(EntData* entity, BODY* body, short idMode)
{
    ENTITY* old = GEI_GetEntity(entity);
    if (old != nullptr && old != body) {
        GEI_CopyPID(old, body, 1);
        // The replaced entity is deleted for every kind, curves included, so
        // that regenerating a curve does not leave its old edge behind.
        Delete(old);
        GEI_SetEntity(entity, nullptr);
        GEI_SetEntity(entity, body);
    } else {
        GEI_SetEntity(entity, body);
        GEI_SetEdgeFaceID(body, idMode);
    }
    GEI_MakeUniqueIds(body);
    return 1;
}

short GEI_CopyBody(const EntData* entity, BODY** copy)
{
    if (copy)
        *copy = nullptr;
    BODY* body = asBody(GEI_GetEntity(entity));
    if (body == nullptr || copy == nullptr)
        return 0;
    outcome result = api_copy_body(body, *copy);
    if (!result.ok()) {
        ReportError(result, const_cast<EntData*>(entity), nullptr);
        return 0;
    }
    return 1;
}

void GEI_CopyEntity(const EntData* from, EntData* to, short idMode)
{
    ENTITY* source = GEI_GetEntity(from);
    if (source == nullptr || to == nullptr)
        return;
    ENTITY* copy = nullptr;
    outcome result = api_copy_entity(source, copy);
    if (!result.ok()) {
        ReportError(result, const_cast<EntData*>(from), nullptr);
        return;
    }
    GEI_SetEdgeFaceID(copy, idMode);
    ENTITY* old = GEI_GetEntity(to);
    if (old != nullptr && old != source)
        Delete(old);
    if (GEI_SetEntity(to, copy) == nullptr)
        Delete(copy);
}

short GEI_Delete(EntData* entity)
{
    if (entity == nullptr)
        return 0;
    EntType type = entity->m_flags.type;
    if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE)
        return 0;
    if (ENT_Hooks().clearFacetData)
        ENT_Hooks().clearFacetData(entity);
    if (ENTITY* kernelEntity = GEI_GetEntity(entity)) {
        Delete(kernelEntity);
        GEI_SetEntity(entity, nullptr);
    }
    return 1;
}

void GEI_ForgetEntity(EntData* entity)
{
    auto it = slots().find(entity);
    if (it == slots().end())
        return;
    Delete(it->second);
    slots().erase(it);
}

void Delete(ENTITY* kernelEntity)
{
    if (kernelEntity == nullptr)
        return;
    GEI_ZeroIds(kernelEntity);
    api_del_entity(kernelEntity);
}

// ---------------------------------------------------------------------------

short GEI_ClosedBody(BODY* body, short)
{
    if (body == nullptr)
        return 0;
    const BODY::Data& d = body->data();
    if (d.faces.Extent() == 0)
        return 0;
    if (d.faces.Extent() == 1 && d.edges.Extent() == 0)
        return BRep_Tool::Surface(TopoDS::Face(d.faces(1))).IsNull() ? 0 : 1;
    // Coedges of each edge: a seam counts twice in its face. OCCT has no
    // tolerant edges, so every edge with geometry takes part.
    std::vector<int> coedges(d.edges.Extent() + 1, 0);
    for (int f = 1; f <= d.faces.Extent(); f++)
        for (TopExp_Explorer ex(d.faces(f), TopAbs_EDGE); ex.More(); ex.Next()) {
            int i = d.edges.FindIndex(ex.Current());
            if (i > 0)
                coedges[i]++;
        }
    for (int e = 1; e <= d.edges.Extent(); e++) {
        const TopoDS_Edge& edge = TopoDS::Edge(d.edges(e));
        if (BRep_Tool::Degenerated(edge))
            continue;
        if (coedges[e] <= 1)
            return 0;
    }
    return 1;
}

short GEI_ReverseBody(BODY* body)
{
    if (body == nullptr)
        return 0;
    outcome result = KERNEL_Bracket([&] {
        // Reversal keeps every sub-shape's identity: the attributes stay.
        KERNEL_ReplaceShape(body, body->data().base.Reversed(), body->data().attributes);
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_CheckEntity(ENTITY* entity)
{
    BODY* body = asBody(entity);
    if (body == nullptr)
        return entity != nullptr && entity->Kind() == KernelKind::Point ? 1 : 0;
    bool valid = false;
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape shape = body->data().Shape();
        valid = !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
    });
    return result.ok() && valid ? 1 : 0;
}

short GEI_CheckValidEntity(EntData* entity)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    return kernelEntity ? GEI_CheckEntity(kernelEntity) : 0;
}

// ---------------------------------------------------------------------------
// Colours and the double-sided flag

bool GEI_SetAcisColor(const rgb_color& colour, ENTITY* entity)
{
    TopoAttributes* attr = KERNEL_Attributes(entity, true);
    if (attr == nullptr)
        return false;
    attr->hasColour = true;
    attr->colour = colour;
    return true;
}

void GEI_SetACISColor(const RGB8& colour, ENTITY* entity)
{
    GEI_SetAcisColor(rgb_color{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0}, entity);
}

void GEI_SetACISColor(const EntData* entity, ENTITY* kernelEntity)
{
    if (entity == nullptr)
        return;
    if (kernelEntity == nullptr)
        kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity != nullptr)
        GEI_SetACISColor(entity->Color(), kernelEntity);
}

bool GEI_GetAcisColor(ENTITY* entity, bool inherit, rgb_color* colour)
{
    if (entity == nullptr || colour == nullptr)
        return false;
    const TopoAttributes* attr = KERNEL_Attributes(entity, false);
    if ((attr == nullptr || !attr->hasColour) && inherit && entity->Owner() && entity->Owner() != entity)
        attr = &entity->Owner()->data().bodyAttributes;
    if (attr == nullptr || !attr->hasColour)
        return false;
    *colour = attr->colour;
    return true;
}

bool GEI_GetAcisColor(ENTITY* entity, bool inherit, RGB8* colour)
{
    rgb_color c;
    if (colour == nullptr || !GEI_GetAcisColor(entity, inherit, &c))
        return false;
    // Truncated, as the kernel's colours always were, but a program colour
    // that went in as n/255 comes back as n despite rounding.
    auto component = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 1e-9); };
    *colour = RGB8{component(c.red), component(c.green), component(c.blue)};
    return true;
}

void GEI_SetEntDataColor(ENTITY* kernelEntity, EntData* entity)
{
    RGB8 colour;
    // Only a colour that was found is given to the entity.
    if (entity != nullptr && GEI_GetAcisColor(kernelEntity, true, &colour))
        entity->Color(colour);
}

short GEI_CopyAcisColor(ENTITY* from, ENTITY* to)
{
    rgb_color colour;
    if (!GEI_GetAcisColor(from, false, &colour))
        return 0;
    return GEI_SetAcisColor(colour, to) ? 1 : 0;
}

bool GEI_SetDoubleSided(ENTITY* entity, bool on)
{
    TopoAttributes* attr = KERNEL_Attributes(entity, on);
    if (attr != nullptr)
        attr->doubleSided = on;
    return attr != nullptr || !on;
}

bool GEI_IsDoubleSided(ENTITY* entity)
{
    const TopoAttributes* attr = KERNEL_Attributes(entity, false);
    return attr != nullptr && attr->doubleSided;
}

BODY* KERNEL_EntityBody(const EntData* entity) { return asBody(GEI_GetEntity(entity)); }
