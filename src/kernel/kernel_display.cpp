// Drawing kernel entities in the current window: edges as polylines through
// the drawing scratch buffer, bare vertices as dots, always where the owning
// body shows them; the body transform queries; and the debugging entry
// points that do nothing.
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include "base/globals.h"
#include "base/prefs.h"
#include "base/math/math_upcalls.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "kernel/occt_body.h"

KernelDisplayUpcalls& KERNEL_DisplayUpcalls()
{
    static KernelDisplayUpcalls upcalls;
    return upcalls;
}

void GEI_GetXForm(ENTITY* entity, SPAtransf* transform)
{
    if (transform == nullptr)
        return;
    *transform = SPAtransf();
    ENTITY* owner = nullptr;
    api_get_owner(entity, owner);
    if (owner != nullptr && owner->Kind() == KernelKind::Body)
        *transform = KERNEL_ToTransf(static_cast<BODY*>(owner)->data().trsf);
}

void GEI_GetInverseXForm(ENTITY* entity, SPAtransf* transform)
{
    if (transform == nullptr)
        return;
    ENTITY* owner = nullptr;
    api_get_owner(entity, owner);
    if (owner == nullptr || owner->Kind() != KernelKind::Body)
        return;
    const gp_Trsf& t = static_cast<BODY*>(owner)->data().trsf;
    *transform = KERNEL_ToTransf(t.Inverted());
}

namespace {

// Points per edge by curve type; other types are not drawn.
long pointsFor(long curveType)
{
    switch (curveType) {
    case 1: return 2;
    case 2: return 32;
    case 11: return 42;
    default: return 0;
    }
}

}  // namespace

short AddEdge(EDGE* edge, SPAtransf*, EntData*, short)
{
    if (edge == nullptr)
        return 0;
    std::vector<Pt3D>& buffer = ENT_State().scratchPoints;
    if (buffer.empty())
        return 0;
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return 0;
    long n = std::min(pointsFor(c.CurveType()), static_cast<long>(buffer.size()));
    if (n < 2)
        return 1;  // a curve kind that is not drawn
    // The handle's curve is in model space already: the body transform is in it.
    outcome result = KERNEL_Bracket([&] {
        for (long j = 0; j < n; j++)
            c.Eval(static_cast<double>(j) / static_cast<double>(n - 1), &buffer[j], nullptr);
    });
    if (!result.ok())
        return 0;
    GEOM_DrawLine(n, buffer.data(), 2);
    return 1;
}

void GEI_DrawEntity(ENTITY* entity, SPAtransf*, EntData* listOwner, short)
{
    if (entity == nullptr)
        return;
    SPAtransf transform;
    GEI_GetXForm(entity, &transform);
    std::vector<EDGE*> edges;
    api_get_edges(entity, edges);
    for (EDGE* edge : edges)
        AddEdge(edge, &transform, listOwner, 0);
    if (!edges.empty())
        return;
    std::vector<VERTEX*> vertices;
    api_get_vertices(entity, vertices);
    void (*drawPoint)(const Pt3D&) = KERNEL_DisplayUpcalls().drawPoint;
    if (entity->Kind() == KernelKind::Point) {
        if (drawPoint)
            drawPoint(static_cast<APOINT*>(entity)->Position());
        return;
    }
    for (VERTEX* vertex : vertices)
        if (drawPoint)
            drawPoint(KERNEL_VertexPoint(vertex));
}

void DisplayEntity(ENTITY* entity, EntData* listOwner)
{
    if (globals != nullptr && KERNEL_DisplayUpcalls().setCurrentWindow)
        KERNEL_DisplayUpcalls().setCurrentWindow(globals->curWindowId);
    GEI_DrawEntity(entity, nullptr, listOwner, 0);
}

void GEI_DisplayEntity(EntData* entity)
{
    if (ENTITY* e = GEI_GetEntity(entity))
        DisplayEntity(e, nullptr);
}

// Sets the colour of selected entities (the Select preferences), when there are preferences.
void KERNEL_SetSelectionColour()
{
    if (prefs != nullptr && ENT_Hooks().setRGBColor)
        ENT_Hooks().setRGBColor(PREFS_SelectColor());
}

short GEI_DrawEntityId(long id, EntData* entity, short highlight)
{
    ENTITY* e = GEI_GetEntity(entity);
    if (e == nullptr || e->Kind() != KernelKind::Body)
        return 0;
    auto* body = static_cast<BODY*>(e);
    ENTITY* found = ACISIdToFace(body, id, 0);
    if (found == nullptr)
        found = ACISIdToEdge(body, id, 0);
    if (found == nullptr)
        return 0;
    if (highlight)
        KERNEL_SetSelectionColour();
    DisplayEntity(found, nullptr);
    if (highlight)
        GEOM_SetColor(0);
    return 1;
}

void saveEntData(const char*, EntData*, bool) {}
void saveENTITY(const char*, ENTITY*, bool) {}
void saveENTITYinfo(const char*, ENTITY*) {}
void GEI_Dump(short, EntData*) {}
void GEI_UpdateGEPtr(EntData*) {}
long GEI_AddDebug(long*, EntData*) { return 0; }
long GEI_FreeGEPtr(char*) { return 0; }

void GEI_RemoveRBIAttributes()
{
    if (thelist == nullptr)
        return;
    // The faces carry no render attributes over OCCT: there is nothing to remove.
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || !(entity->m_flags.type == ENT_SOLID || entity->m_flags.type == ENT_FREEFORM_SURFACE))
            continue;
        std::vector<FACE*> faces;
        api_get_faces(GEI_GetEntity(entity), faces);
    }
}
