// IGES files read through OCCT's IGES translator into sheet bodies.
#include <BRepCheck_Analyzer.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_LEAK_CHECKS 1
#endif
#endif
#if defined(KESTRO_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace {

// The first IGES translator of a process fills OCCT's table of exchange
// parameters, and a few of the enumerations it adds there lose their last
// owner at once. That happens once and never grows, so the leak checker looks
// away from this one call alone: a leak in any later read is still reported.
void prepareTranslator()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(KESTRO_LEAK_CHECKS)
        __lsan::ScopedDisabler onceOnly;
#endif
        IGESControl_Controller::Init();
    });
}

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
    std::vector<TopoDS_Shape> faces;
    const outcome result = KERNEL_Bracket([&] {
        prepareTranslator();
        IGESControl_Reader reader;
        if (reader.ReadFile(path) != IFSelect_RetDone) throw Standard_Failure("The IGES file cannot be read.");
        reader.TransferRoots();
        for (int i = 1; i <= reader.NbShapes(); ++i)
            for (TopExp_Explorer e(reader.Shape(i), TopAbs_FACE); e.More(); e.Next()) {
                TopoDS_Shape face = checkedFace(TopoDS::Face(e.Current()));
                if (!face.IsNull()) faces.push_back(face);
            }
    });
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
