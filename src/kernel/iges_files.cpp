// IGES files read through the exchange translator into sheet bodies.
#include <BRepCheck_Analyzer.hxx>
#include <ShapeFix_Face.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace {

// A face as its own sheet: healed once when the translator's face does not
// check valid, refused when it still does not.
TopoDS_Shape checkedFace(const TopoDS_Face& face)
{
    if (BRepCheck_Analyzer(face).IsValid()) return face;
    ShapeFix_Face fix(face);
    fix.Perform();
    const TopoDS_Face fixed = fix.Face();
    return !fixed.IsNull() && BRepCheck_Analyzer(fixed).IsValid() ? TopoDS_Shape(fixed) : TopoDS_Shape();
}

}  // namespace

short GEI_ReadIGESSheets(const char* path, std::vector<BODY*>& sheets)
{
    if (path == nullptr || *path == 0) return 0;
    // The files of the trimmed surfaces are written in millimetres, the
    // unit their coordinates are kept in.
    XlateReadOptions options;
    options.unit = "MM";
    std::vector<ENTITY*> read;
    outcome result = api_xiges_read(read, path, options);
    std::vector<TopoDS_Shape> faces;
    if (result.ok())
        result = KERNEL_Bracket([&] {
            for (ENTITY* entity : read) {
                std::vector<FACE*> own;
                if (entity->Kind() == KernelKind::Face) own.push_back(static_cast<FACE*>(entity));
                else if (entity->Kind() == KernelKind::Body) api_get_faces(entity, own);
                for (FACE* face : own) {
                    TopoDS_Shape sheet = checkedFace(TopoDS::Face(KERNEL_SubShape(face)));
                    if (!sheet.IsNull()) faces.push_back(sheet);
                }
            }
        });
    api_del_entity_list(read);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    for (const TopoDS_Shape& face : faces) {
        BODY* body = KERNEL_MakeBody(face);
        GEI_SetDoubleSided(body, true);
        sheets.push_back(body);
    }
    return faces.empty() ? 0 : 1;
}
