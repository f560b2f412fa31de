// Imprinting curves, planes and bodies onto a surface and splitting the
// surface into one sheet per face afterwards. A curve tool is laid down as
// the operation that made it would lay it: its projection, intersection or
// plane cut is repeated on the body, and only a free curve is imprinted by
// itself.
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <memory>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/curve_geometry.h"
#include "kernel/operation_shapes.h"

namespace {

// Projections of the first rule reach this far; the last fallback farther.
constexpr double kProjectionReach = 200.0;
constexpr double kFallbackReach = 1000.0;
// The nominal size of a plane entity's disk (it grows to reach across the body).
constexpr double kPlaneSize = 1000.0;
// A curve lies on the surface when its samples are all closer than this.
constexpr double kOnSurface = 0.001;
constexpr int kCurveSamples = 20;
// The absolute resolution of imprints of curves that lie on the surface.
constexpr double kCurveImprintResolution = 0.01;

outcome success() { return outcome{}; }

// The wire body of a curve entity, owned by the caller; null when it has none.
std::unique_ptr<BODY> wireOf(EntData* curve)
{
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(curve, &wire))
        return nullptr;
    return std::unique_ptr<BODY>(wire);
}

outcome imprint(BODY* body, const TopoDS_Shape& tool)
{
    return KERNEL_Bracket([&] { KERNEL_ImprintShape(body, tool); });
}

// A curve's wire imprinted with the absolute resolution at 0.01 for the call.
outcome imprintLoosely(BODY* body, EntData* curve)
{
    std::unique_ptr<BODY> wire = wireOf(curve);
    if (!wire)
        return outcome{KERR_NOT_DONE, "the curve makes no wire"};
    KERNEL_ResolutionGuard loose(kCurveImprintResolution);
    return imprint(body, KERNEL_Shape(wire.get()));
}

// The parents 1 and 2 of link kind `kind` of the curve's first parent of
// that kind (the entity whose operation made the curve), or false.
bool madeBy(EntData* curve, short kind, EntData** maker, EntData** first, EntData** second)
{
    *maker = *first = *second = nullptr;
    if (!LINK_GetPLink(curve->Links(), kind, 1, maker) || *maker == nullptr)
        return false;
    return LINK_GetPLink((*maker)->Links(), kind, 1, first) && LINK_GetPLink((*maker)->Links(), kind, 2, second) &&
           *first && *second;
}

// 1. The curve of a curve-surface projection: its source curve projected again.
bool fromProjection(EntData* curve, BODY* body, outcome& result)
{
    EntData *projection, *source, *target;
    if (!madeBy(curve, LINK_ISECT_CRVSURFPROJ, &projection, &source, &target))
        return false;
    gp_Vec direction(KERNEL_Pnt(projection->GetPts(0)), KERNEL_Pnt(projection->GetPts(1)));
    std::unique_ptr<BODY> wire = wireOf(source);
    if (!wire || direction.Magnitude() < 1e-12)
        return false;
    result = KERNEL_Bracket(
        [&] { KERNEL_ProjectImprint(body, KERNEL_Shape(wire.get()), gp_Dir(direction), kProjectionReach); });
    return result.ok();
}

// 2. The curve of a surface-surface intersection: the other surface imprinted.
bool fromIntersection(EntData* curve, BODY* body, EntData* target, outcome& result)
{
    EntData *intersection, *first, *second;
    if (!madeBy(curve, LINK_ISECT_SURFSURF, &intersection, &first, &second))
        return false;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(first == target ? second : first, &copy))
        return false;
    std::unique_ptr<BODY> own(copy);
    result = imprint(body, KERNEL_Shape(copy));
    return result.ok();
}

// 3. The curve of a plane-surface intersection: the plane cut again.
bool fromPlaneCut(EntData* curve, BODY* body, EntData* target, outcome& result)
{
    EntData *intersection, *plane, *surface;
    if (!madeBy(curve, LINK_ISECT_PLNSURF, &intersection, &plane, &surface))
        return false;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(surface, &copy))
        return false;
    delete copy;
    result = ImprintPlane(plane, body, target);
    return result.ok();
}

// 4. A free curve: imprinted where it lies on the target, else its
// projection onto the target's first face, else the curve projected along
// the way to its farthest sample's nearest point.
outcome freeCurve(EntData* curve, BODY* body, EntData* target)
{
    if (target == nullptr)
        return success();
    double largest = -1;
    Pt3D away{0, 0, 0};
    for (int i = 0; i < kCurveSamples; i++) {
        Pt3D point, tangent, nearest;
        if (!curve->CalcOnePoint(1, static_cast<double>(i) / (kCurveSamples - 1), &point, &tangent))
            continue;
        double u, v;
        long face = -1;
        if (!GEI_FindClosestPoint(target, point, &nearest, &u, &v, &face))
            continue;
        double d = KERNEL_Pnt(point).Distance(KERNEL_Pnt(nearest));
        if (d > largest)
            largest = d, away = Pt3D{nearest.x - point.x, nearest.y - point.y, nearest.z - point.z};
    }
    if (largest < kOnSurface)
        return imprintLoosely(body, curve);
    outcome result{KERR_NOT_DONE, "the curve does not project onto the surface"};
    EntData* projected = nullptr;
    if (GEI_ProjectCurve(curve, target, -1, &projected) && projected) {
        std::unique_ptr<EntData> own(projected);
        result = imprintLoosely(body, projected);
    }
    gp_Vec along = KERNEL_Vec(away);
    if (result.ok() || along.Magnitude() < 1e-12)
        return result;
    std::unique_ptr<BODY> wire = wireOf(curve);
    if (!wire)
        return result;
    along.Normalize();
    return KERNEL_Bracket([&] {
        // From a little behind the curve, so that parts already on the
        // surface are met too.
        gp_Trsf back;
        back.SetTranslation(along * -10.0);
        TopoDS_Shape moved = BRepBuilderAPI_Transform(KERNEL_Shape(wire.get()), back, Standard_True).Shape();
        KERNEL_ProjectImprint(body, moved, gp_Dir(along), kFallbackReach);
    });
}

outcome imprintCurve(EntData* curve, BODY* body, EntData* target)
{
    outcome result;
    if (fromProjection(curve, body, result))
        return result;
    if (KERNEL_UserAborted())
        return success();
    if (fromIntersection(curve, body, target, result))
        return result;
    if (KERNEL_UserAborted())
        return success();
    if (fromPlaneCut(curve, body, target, result))
        return result;
    if (KERNEL_UserAborted())
        return success();
    return freeCurve(curve, body, target);
}

// The first wire of a wire body.
TopoDS_Wire firstWire(BODY* body)
{
    TopExp_Explorer x(KERNEL_Shape(body), TopAbs_WIRE);
    if (!x.More())
        throw Standard_Failure("the curve makes no wire");
    return TopoDS::Wire(x.Current());
}

}  // namespace

short GEI_ImprintSkin(EntData* target, EntData* curves[2])
{
    BODY* body = KERNEL_EntityBody(target);
    if (body == nullptr || curves == nullptr || curves[0] == nullptr || curves[1] == nullptr)
        return 0;
    std::unique_ptr<BODY> a = wireOf(curves[0]), b = wireOf(curves[1]);
    if (!a || !b)
        return 0;
    TopoDS_Shape skin;
    outcome made = KERNEL_Bracket([&] {
        BRepOffsetAPI_ThruSections sections(Standard_False, Standard_False);
        sections.AddWire(firstWire(a.get()));
        sections.AddWire(firstWire(b.get()));
        sections.Build();
        if (!sections.IsDone())
            throw Standard_Failure("no skin runs between the curves");
        skin = sections.Shape();
    });
    if (!made.ok())
        return 0;
    return imprint(body, skin).ok() ? 1 : 0;
}

outcome ImprintPlane(EntData* plane, BODY* body, EntData*)
{
    // The disk reaches across the whole body, however large it is.
    std::unique_ptr<BODY> disk(GEI_GetPlaneBodyFor(plane, body, kPlaneSize));
    if (!disk)
        return success();
    return imprint(body, KERNEL_Shape(disk.get()));
}

outcome ImprintOnSurface(EntData* tool, BODY* body, EntData* target)
{
    if (tool == nullptr || body == nullptr)
        return success();
    const int kind = tool->ClassType();
    if (kind == ENT_SURFACE)
        return ImprintPlane(tool, body, target);
    if (kind == ENT_SOLID || kind == ENT_FREEFORM_SURFACE) {
        BODY* copy = nullptr;
        if (!GEI_CopyBody(tool, &copy))
            return success();
        std::unique_ptr<BODY> own(copy);
        return imprint(body, KERNEL_Shape(copy));
    }
    if (kind == 1)  // every curve class
        return imprintCurve(tool, body, target);
    return success();
}

short GEI_SplitFaces(EntData* surface, qozList* tools, qozList* sheets)
{
    if (tools == nullptr || tools->Count() == 0 || sheets == nullptr)
        return 0;
    BODY* copy = nullptr;
    if (!GEI_CopyBody(surface, &copy))
        return 0;
    std::unique_ptr<BODY> own(copy);
    outcome running;
    for (long i = 0; i < tools->Count(); i++) {
        running = ImprintOnSurface(static_cast<EntData*>(tools->Data(i)), copy, surface);
        if (KERNEL_UserAborted())
            return 0;
    }
    if (running.ok()) {
        std::vector<FACE*> faces;
        api_get_faces(copy, faces);
        for (FACE* face : faces) {
            BODY* sheet = nullptr;
            running = api_sheet_from_ff(1, &face, sheet);
            if (running.ok() && sheet) {
                std::vector<FACE*> made;
                api_get_faces(sheet, made);
                if (!made.empty() && !GEI_IsDoubleSided(made.front()))
                    api_body_to_2d(sheet);
                // Each sheet is a new surface of its own: new ids throughout.
                GEI_SetEdgeFaceID(sheet, 1);
                sheets->Add(sheet);
            }
            if (KERNEL_UserAborted())
                return 0;
        }
    }
    if (!running.ok()) {
        ReportError(running, nullptr, nullptr);
        return 0;
    }
    return 1;
}
