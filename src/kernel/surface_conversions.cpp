// A surface's or solid's faces as other things: the NURBS record of a
// surface's first face with its text listing, one control-net surface
// entity per face, and one sheet body per face.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/math/nurbs_surface_record.h"
#include "entities/core/entity.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/entity_list.h"
#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

namespace {

// Sub-kinds: the control-net surface; the solids whose surfaces show with
// display method 1; the torus solids.
constexpr unsigned char kControlNetSurface = 225;
constexpr unsigned char kDisplayMethodSolid = 31;
// The sub-kind counts only together with the solid type: a solid of sub-kind 151 passes, an entity
// of another type with the same number does not.
bool isTorusSolid(const EntData* e)
{
    const unsigned char sub = e->m_flags.IsSubType(FLAG_Stored);
    return e->m_flags.IsType(ENT_SOLID) && sub >= 150 && sub <= 152;
}

// A body of one face in a shell (a sheet), double-sided, with fresh ids.
BODY* sheetOf(const TopoDS_Face& face)
{
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    BODY* sheet = KERNEL_MakeBody(shell);
    // Double-sidedness is set on the faces of the new body, not on the shape passed in; the loop's
    // face hides the parameter of that name.
    for (const auto& face : sheet->data().faceHandles)
        GEI_SetDoubleSided(face.get(), true);
    GEI_SetEdgeFaceID(sheet, 1);
    return sheet;
}

// The face as a B-spline face (a B-spline face as it is).
TopoDS_Face splineFace(const TopoDS_Face& face)
{
    // Only the kind of surface is asked for, so the adaptor is told not to restrict itself to the
    // face's bounds, which saves computing them.
    if (BRepAdaptor_Surface(face, Standard_False).GetType() == GeomAbs_BSplineSurface)
        return face;
    // The flag asks for copied geometry, so that the converted face does not share its surface
    // with the source.
    BRepBuilderAPI_NurbsConvert convert(face, Standard_True);
    TopExp_Explorer e(convert.Shape(), TopAbs_FACE);
    // Both callers run this inside KERNEL_Bracket and test its outcome; a new caller has to do the
    // same, since the failure is thrown from here.
    if (!e.More())
        throw Standard_Failure("the face cannot be converted to a spline");
    return TopoDS::Face(e.Current());
}

// Writes the listing of a record; a file that cannot be written is passed over.
void writeListing(const NurbSurfClass& net, const char* path)
{
    // The listing is written beside its target and renamed over it at the end, so a failed write
    // leaves an earlier listing at the path as it was.
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return;
    std::fprintf(file, "u degree %ld rational  %ld \n", long(net.uDegree), long(net.uRational));
    std::fprintf(file, "num u knots %ld    \n", long(net.uKnotCount));
    for (long i = 0; i < net.uKnotCount; i++)
        std::fprintf(file, "u knots %ld   %lf \n", i, net.uKnots[i]);
    std::fprintf(file, "num u control points %ld    \n", long(net.uCount));
    std::fprintf(file, "v degree %ld   rational %ld \n", long(net.vDegree), long(net.vRational));
    std::fprintf(file, "num v knots %ld    \n", long(net.vKnotCount));
    for (long i = 0; i < net.vKnotCount; i++)
        std::fprintf(file, "v knots %ld   %lf \n", i, net.vKnots[i]);
    std::fprintf(file, "num v control points %ld    \n", long(net.vCount));
    // One weight for each control point of the net: 4 in u and 3 in v give 12 lines, numbered 0 to
    // 11. A record without a weight array is listed with 1.0 throughout.
    const long points = long(net.uCount) * net.vCount;
    for (long i = 0; i < points; i++)
        std::fprintf(file, "weights %ld   %lf \n", i, net.weights ? net.weights[i] : 1.0);
    // Closing flushes what is still buffered, so a full disk may show only here; the result is
    // therefore tested before the rename.
    const bool written = std::fclose(file) == 0;
    if (!written || std::rename(temporary.c_str(), path) != 0)
        std::remove(temporary.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// The NURBS record of a surface

short GEI_SurfToArray(EntData* surface, NurbSurfClass* net, char* path)
{
    if (net == nullptr && path == nullptr)
        return 0;
    BODY* body = KERNEL_EntityBody(surface);
    std::vector<FACE*> faces;
    if (body == nullptr || !api_get_faces(body, faces).ok() || faces.empty())
        return 0;
    // The first face in model space, as a spline, in a body of its own.
    std::unique_ptr<BODY> spline;
    // The spline body is held outside the bracket because the record is filled from its face
    // further down.
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(faces.front()));
        if (BRep_Tool::Surface(face).IsNull())
            throw Standard_Failure("the face has no geometry");
        spline.reset(KERNEL_MakeBody(splineFace(face)));
    });
    std::vector<FACE*> splineFaces;
    if (!result.ok() || !spline || !api_get_faces(spline.get(), splineFaces).ok() || splineFaces.empty())
        return 0;
    // When only the listing is wanted, a local record takes the place of the caller's, so the
    // filling and the listing work the same either way.
    NurbSurfClass own;
    NurbSurfClass* record = net ? net : &own;
    SPAinterval uRange, vRange;
    if (!FillNurbData(splineFaces.front(), 10, nullptr, record, &uRange, &vRange, 0))
        return 0;
    if (path != nullptr)
        writeListing(*record, path);
    // The result speaks for the record alone: it is 1 even when the listing could not be written.
    return 1;
}

// ---------------------------------------------------------------------------
// Explosions

short GEI_ExplodeSolid(EntData* source, short toWorkLayer)
{
    BODY* copy = nullptr;
    auto makeSurface = KERNEL_EntityMakers().newSurface;
    if (source == nullptr || makeSurface == nullptr || !GEI_CopyBody(source, &copy) || copy == nullptr)
        return 0;
    // The faces gathered below belong to this copy, so it has to outlive the loop; it is freed on
    // every return.
    std::unique_ptr<BODY> owned(copy);
    std::vector<FACE*> faces;
    api_get_faces(copy, faces);
    auto fields = KERNEL_FeatureFields().surfaceBlock;
    const bool fromSolid = source->m_flags.IsType(ENT_SOLID);
    for (size_t i = 0; i < faces.size(); i++) {
        BODY* sheet = KERNEL_FaceSheet(faces[i]);
        if (sheet == nullptr)
            continue;
        GEI_SetEdgeFaceID(sheet, 0);
        EntData* surface = makeSurface();
        if (surface == nullptr) {
            // The sheet has not been handed to an entity yet, so it is freed here.
            delete sheet;
            return 0;
        }
        // The number is the face's place in the solid, not a count of surfaces made: if the second
        // of three faces gives no sheet, the surfaces carry 0 and 2.
        if (KernelSurfaceBlock* block = fields ? fields(surface) : nullptr)
            block->I2 = static_cast<int32_t>(i);
        GEI_SetEntity(surface, sheet);
        surface->m_flags.SetSubType(kControlNetSurface);
        if (thelist != nullptr)
            thelist->Insert(surface);
        surface->Regen();
        ENTU_CopyLayerFonts(source, surface);
        RGB8 colour;
        // Set after the layer and fonts are copied, so that the face's own colour wins over a pen
        // colour taken from the source. It is read from the copy's face, not from the sheet.
        if (fromSolid && GEI_GetAcisColor(faces[i], false, &colour))
            surface->m_flags.pen.SetRGB(colour);
        // Without a layer list the source's layer is used even when the work layer is asked for.
        surface->SetLayerId(toWorkLayer && layerlist != nullptr ? layerlist->GetWork() : source->LayerId());
        if (fromSolid && source->m_flags.IsSubType(FLAG_Stored) == kDisplayMethodSolid &&
            KERNEL_EntityUpcalls().setDisplayMethod) {
            KERNEL_EntityUpcalls().setDisplayMethod(surface, 1);
            // The surface was generated before its display method changed, so it is generated
            // again.
            surface->Regen();
        }
        ENTU_RecordUndo(surface, 3, 0);
        surface->m_flags.SetSelected(1);
        surface->DrawAllWindows(1);
    }
    return 1;
}

// New sheets are appended and pass to the caller; on a result of 0 the list is unchanged.
short GEI_ExplodeFaces(EntData* source, std::vector<BODY*>& sheets)
{
    BODY* copy = nullptr;
    if (source == nullptr || !GEI_CopyBody(source, &copy) || copy == nullptr)
        return 0;
    std::unique_ptr<BODY> owned(copy);
    std::vector<FACE*> faces;
    api_get_faces(copy, faces);
    if (isTorusSolid(source)) {
        // A torus solid's one face, as its two halves around the axis, each
        // a spline sheet.
        if (faces.size() != 1)
            return 0;
        // The halves are gathered apart from the caller's list, so that one half alone never
        // reaches it.
        std::vector<BODY*> halves;
        outcome result = KERNEL_Bracket([&] {
            TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(faces.front()));
            // The surface comes with the face's location applied, so the halves lie where the face
            // does. A face without geometry also ends in the null case.
            Handle(Geom_ToroidalSurface) torus = Handle(Geom_ToroidalSurface)::DownCast(BRep_Tool::Surface(face));
            if (torus.IsNull())
                throw Standard_Failure("the torus solid has no torus face");
            for (int half = 0; half < 2; half++) {
                // The first angle runs around the axis, 0 to pi for the first half and pi to 2 pi
                // for the second; the other covers the whole tube circle.
                TopoDS_Face piece = BRepBuilderAPI_MakeFace(torus, half * M_PI, (half + 1) * M_PI, 0, 2 * M_PI,
                                                            Precision::Confusion())
                                        .Face();
                // A face built from the bare surface knows nothing of the source face's
                // orientation; without this the halves of a reversed face would face the other
                // way.
                if (face.Orientation() == TopAbs_REVERSED)
                    piece.Reverse();
                halves.push_back(sheetOf(splineFace(piece)));
            }
        });
        if (!result.ok() || halves.size() != 2) {
            // If the second half throws, the first is already built and is freed here.
            for (BODY* b : halves)
                delete b;
            return 0;
        }
        sheets.insert(sheets.end(), halves.begin(), halves.end());
        return 1;
    }
    for (FACE* face : faces) {
        BODY* sheet = KERNEL_FaceSheet(face);
        // A face that gives no sheet is passed over, so the list may grow by fewer sheets than
        // there are faces.
        if (sheet == nullptr)
            continue;
        GEI_SetEdgeFaceID(sheet, 1);
        sheets.push_back(sheet);
    }
    return 1;
}
