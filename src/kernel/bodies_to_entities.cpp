// Kernel entities that arrive from outside the program's own records become
// program entities: one whole body as one solid, surface or kernel curve, or
// a kernel file's contents split into solids, one surface per face (grouped),
// curves and points inserted into the document's list.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "base/msglog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "kernel/occt_body.h"

namespace {

constexpr unsigned char kSolidFromBody = 16;
constexpr unsigned char kSurfaceFromBody = 225;

bool g_groupNoteLogged = false;

// A null entity or one of another kind gives null, so callers test just the result before they use
// it as a body.
BODY* asBody(ENTITY* entity)
{
    return entity && entity->Kind() == KernelKind::Body ? static_cast<BODY*>(entity) : nullptr;
}

// With no document list the entity is not inserted, and the callers carry on as usual.
void insert(EntData* entity)
{
    if (thelist != nullptr)
        thelist->Insert(entity);
}

// The text is looked up by its number, with the English fallback passed along. Without an alert
// upcall installed, nothing is shown.
void refuse(short textNumber, const char* fallback)
{
    if (KERNEL_Upcalls().alert)
        KERNEL_Upcalls().alert(3, KERNEL_NumberedString(textNumber, fallback),
                               KERNEL_NumberedString(4, "Kernel entity"));
}

// Points and vertices share this route. It returns 0 when there is no point maker or the maker
// gives null; otherwise the point takes its colour from the kernel entity before it enters the
// list.
short pointEntity(const Pt3D& at, ENTITY* colourFrom)
{
    auto make = KERNEL_EntityMakers().newPoint;
    EntData* point = make ? make(at) : nullptr;
    if (point == nullptr)
        return 0;
    GEI_SetEntDataColor(colourFrom, point);
    insert(point);
    return 1;
}

}  // namespace

// One table for the whole program, built on the first call and handed out by reference so that it
// can be filled in. A maker may be unset, which is why the functions here test each one before
// calling it.
KernelEntityMakers& KERNEL_EntityMakers()
{
    static KernelEntityMakers makers;
    return makers;
}

// Rearms the note about grouped surfaces: between two calls it is logged at most once, however
// many open bodies are read.
void GEI_StartEntityImport() { g_groupNoteLogged = false; }

// Writes just the out pointer that matches the body: curve without faces, solid when closed,
// surface otherwise. The other two stay untouched, and a null pointer for the matching kind
// returns 0 before anything is made. The new entity is not inserted into the document's list; that
// is left to the caller.
short GEI_GetEntFromBody(ENTITY* entity, EntData** solid, EntData** surface, EntData** curve)
{
    BODY* body = asBody(entity);
    if (body == nullptr)
        return 0;
    const KernelEntityMakers& makers = KERNEL_EntityMakers();
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    EntData* made = nullptr;
    // A failed face query is treated like a body without faces, so the body can then only become a
    // curve, and only if it has edges.
    if (!api_get_faces(body, faces).ok() || faces.empty()) {
        api_get_edges(body, edges);
        if (edges.empty() || makers.newKernelCurve == nullptr || curve == nullptr)
            return 0;
        made = makers.newKernelCurve();
        if (made)
            *curve = made;
    } else if (GEI_ClosedBody(body, 0)) {
        if (makers.newSolid == nullptr || solid == nullptr)
            return 0;
        made = makers.newSolid();
        if (made) {
            made->m_flags.SetSubType(kSolidFromBody);
            *solid = made;
        }
    } else {
        if (makers.newSurface == nullptr || surface == nullptr)
            return 0;
        made = makers.newSurface();
        if (made) {
            made->m_flags.SetSubType(kSurfaceFromBody);
            *surface = made;
        }
    }
    if (made == nullptr)
        return 0;
    GEI_AssignBody(made, body, 0);
    // Regeneration comes last, once the subtype and the body are in place.
    made->Regen();
    return 1;
}

short sat_FaceType(ENTITY* face, EntData* group)
{
    const KernelEntityMakers& makers = KERNEL_EntityMakers();
    if (face == nullptr || face->Kind() != KernelKind::Face || makers.newSurface == nullptr)
        return 0;
    // A sheet of a copy of the face, with the face's own attributes.
    BODY* sheet = nullptr;
    // The bracket turns an exception thrown inside into a failed outcome, so a face without a
    // shape ends in the check below.
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Shape s = KERNEL_SubShape(face);
        if (s.IsNull())
            throw Standard_Failure("no face");
        // The geometry is copied too, but not the triangulation, so the sheet shares no surfaces
        // or curves with the face's body.
        BRepBuilderAPI_Copy copier(s, Standard_True, Standard_False);
        sheet = KERNEL_MakeBody(copier.Shape());
        // The attributes belong to the kernel face, not to the copied shape, so they are carried
        // over by hand to the sheet's first face.
        if (const TopoAttributes* attr = KERNEL_Attributes(face, false))
            if (!sheet->data().faceHandles.empty())
                *KERNEL_Attributes(sheet->data().faceHandles.front().get(), true) = *attr;
    });
    // The sheet may already exist when a later step in the bracket throws, so it is deleted here;
    // deleting null does nothing.
    if (!result.ok() || sheet == nullptr) {
        delete sheet;
        return 0;
    }
    GEI_SetDoubleSided(sheet, true);
    EntData* surface = makers.newSurface();
    if (surface == nullptr) {
        delete sheet;
        return 0;
    }
    GEI_AssignBody(surface, sheet, 0);
    GEI_SetEntDataColor(face, surface);
    surface->m_flags.SetSubType(kSurfaceFromBody);
    surface->Regen();
    insert(surface);
    // A grouped surface is in the document's list as well as in its group.
    if (group != nullptr && makers.groupAdd)
        makers.groupAdd(group, surface);
    return 1;
}

short sat_EdgeType(ENTITY* edge)
{
    if (edge == nullptr || edge->Kind() != KernelKind::Edge)
        return 0;
    SPAtransf transform;
    GEI_GetXForm(edge, &transform);
    EntData* curve = nullptr;
    if (!GEI_ConvertEdge(static_cast<EDGE*>(edge), &transform, 3, 2, &curve) || curve == nullptr)
        return 0;
    GEI_SetEntDataColor(edge, curve);
    insert(curve);
    return 1;
}

short sat_APointType(ENTITY* point)
{
    if (point == nullptr || point->Kind() != KernelKind::Point)
        return 0;
    return pointEntity(static_cast<APOINT*>(point)->Position(), point);
}

namespace {

// The first level that applies decides: closed solid, then faces, edges, vertices. A body with
// faces and loose edges therefore yields only surfaces. An open body of five faces gives five
// surfaces and, if a group maker is set, one group.
short addBody(BODY* body)
{
    const KernelEntityMakers& makers = KERNEL_EntityMakers();
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    bool hasLump = false;
    for (TopExp_Explorer it(body->data().base, TopAbs_SOLID); it.More(); it.Next())
        hasLump = true;
    // Both tests are needed: a closed shell that holds no solid is split into surfaces like an
    // open body.
    if (hasLump && GEI_ClosedBody(body, 0)) {
        if (makers.newSolid == nullptr)
            return 0;
        EntData* solid = makers.newSolid();
        if (solid == nullptr)
            return 0;
        solid->m_flags.SetSubType(kSolidFromBody);
        GEI_SetEntDataColor(body, solid);
        GEI_AssignBody(solid, body, 0);
        // Display points and extents are computed from the assigned body before the solid enters
        // the list; the snap hook runs after that.
        solid->CalcDisplayPts(1, 0.0);
        solid->CalcExtents(17);
        insert(solid);
        if (ENT_Hooks().snapUpdateEntity)
            ENT_Hooks().snapUpdateEntity(solid);
        if (makers.setEdgeFaceIds)
            makers.setEdgeFaceIds(solid);
        return 1;
    }
    // The body's pieces become entities of their own; the body stays the
    // caller's.
    short made = 0;
    if (!faces.empty()) {
        EntData* group = nullptr;
        // A single face stays ungrouped, and so do several when no group maker is set; the null
        // group then makes sat_FaceType skip the adding.
        if (faces.size() >= 2 && makers.newGroup) {
            group = makers.newGroup();
            if (group) {
                group->m_flags.SetSubType(1);
                if (!g_groupNoteLogged) {
                    LOGGER_AddMessage(KERNEL_NumberedString(5270, "Open bodies were read as grouped surfaces."));
                    g_groupNoteLogged = true;
                }
            }
        }
        for (FACE* face : faces)
            made = sat_FaceType(face, group);
        // The group enters the list after its members.
        if (group)
            insert(group);
        return made;
    }
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    if (!edges.empty()) {
        for (EDGE* edge : edges)
            made = sat_EdgeType(edge);
        return made;
    }
    std::vector<VERTEX*> vertices;
    api_get_vertices(body, vertices);
    for (VERTEX* vertex : vertices)
        made = pointEntity(KERNEL_VertexPoint(vertex), vertex);
    return made;
}

}  // namespace

// Returns 1 when an entity was made and 0 for null or a refused kind. The ids are given before the
// body is split or assigned, and giveIds has no effect on kinds other than a body.
short AddNewEntity(ENTITY* kernelEntity, short giveIds)
{
    if (kernelEntity == nullptr)
        return 0;
    if (giveIds && kernelEntity->Kind() == KernelKind::Body) {
        // Ids for every face and edge, as a solid would give them.
        GEI_SetEdgeFaceID(kernelEntity, 0);
        GEI_MakeUniqueIds(kernelEntity);
    }
    switch (kernelEntity->Kind()) {
    case KernelKind::Body: return addBody(static_cast<BODY*>(kernelEntity));
    case KernelKind::Face: return sat_FaceType(kernelEntity, nullptr);
    case KernelKind::Edge: return sat_EdgeType(kernelEntity);
    case KernelKind::Point: return sat_APointType(kernelEntity);
    case KernelKind::Vertex: return pointEntity(KERNEL_VertexPoint(kernelEntity), kernelEntity);
    // From here on the kinds are refused, each with its own numbered message, and nothing is
    // inserted.
    case KernelKind::Wire: refuse(5, "A lone wire cannot be read."); return 0;
    case KernelKind::Lump: refuse(6, "A lone lump cannot be read."); return 0;
    case KernelKind::Shell: refuse(7, "A lone shell cannot be read."); return 0;
    case KernelKind::Loop: refuse(8, "A lone loop cannot be read."); return 0;
    case KernelKind::Coedge: refuse(9, "A lone coedge cannot be read."); return 0;
    }
    return 0;
}
