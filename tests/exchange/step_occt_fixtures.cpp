// OCCT's side of the STEP tests.
#include "step_occt_fixtures.h"

#include "drilled_plate.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <IGESControl_Reader.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <HeaderSection_FileDescription.hxx>
#include <HeaderSection_FileName.hxx>
#include <HeaderSection_FileSchema.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFPrs.hxx>
#include <XCAFPrs_IndexedDataMapOfShapeStyle.hxx>
#include <XCAFPrs_Style.hxx>

#include <algorithm>
#include <cmath>

namespace step_occt {

namespace {

// Explores faces for their edges, so the 12 edges are met 24 times, once from each of the two
// faces they bound; the repeat names the same radius of 1.
TopoDS_Shape filletedCube()
{
    const TopoDS_Shape cube = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(cube);
    for (TopExp_Explorer e(cube, TopAbs_EDGE); e.More(); e.Next()) fillet.Add(1, TopoDS::Edge(e.Current()));
    // Build is not called before this, so Shape() runs it and throws if the fillet cannot be made.
    return fillet.Shape();
}

// The solids stand apart, so they need no boolean operation. Boxes fill x from 3i to 3i + 1 and y
// from 0 to 2, cylinders x from 3i - 1 to 3i + 1 and y from 9 to 11. The volume is 50 * 6 + 50 * 2
// * pi, about 614.16.
TopoDS_Shape hundredSolids()
{
    BRep_Builder builder;
    TopoDS_Compound all;
    // Add needs a compound that has been made; on a null shape it throws.
    builder.MakeCompound(all);
    for (int i = 0; i < 50; ++i) {
        builder.Add(all, BRepPrimAPI_MakeBox(gp_Pnt(3.0 * i, 0, 0), 1, 2, 3).Shape());
        builder.Add(all, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(3.0 * i, 10, 0), gp::DZ()), 1, 2).Shape());
    }
    return all;
}

// The properties are taken at the default density of 1, so the mass is the volume, in the cube of
// the shape's own unit.
double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

std::string text(const Handle(TCollection_HAsciiString) & s) { return s.IsNull() ? std::string() : s->ToCString(); }

// What the reader of either kind finds in the file, in inches.
template <class Reader>
BareRead readWith(const std::string& path)
{
    BareRead out;
    // The reader comes before the unit setting because its constructor initialises the controller
    // that registers such parameters. The setting must in turn precede the transfer, which scales
    // the shapes by it.
    Reader reader;
    // In inches, the unit of the program's models: the reader's process no
    // longer shares the translator's settings, which its helper process keeps.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    // Says only that the file loaded. A file whose roots give no shape still returns read as true,
    // with the counts at 0.
    out.read = true;
    reader.TransferRoots();
    for (int i = 1; i <= reader.NbShapes(); ++i) {
        const TopoDS_Shape shape = reader.Shape(i);
        // The explorer counts uses, not distinct shapes: a solid placed twice counts twice, in
        // number and in volume.
        for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
            ++out.solids;
            out.volume += volumeOf(e.Current());
        }
        for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) ++out.faces;
        // The third argument skips what lies inside a shape of that type, which leaves the free
        // edges here and the free vertices below. A lone box gives 6 faces but 0 edges and 0
        // vertices, since its 12 edges belong to faces.
        for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) ++out.edges;
        for (TopExp_Explorer e(shape, TopAbs_VERTEX, TopAbs_EDGE); e.More(); e.Next()) ++out.vertices;
    }
    return out;
}

}  // namespace

BareRead bareRead(const std::string& path) { return readWith<STEPControl_Reader>(path); }

BareRead bareReadIges(const std::string& path) { return readWith<IGESControl_Reader>(path); }

// Sets no unit, because what it returns are counts and colours, which do not depend on one.
ColouredRoots colouredRoots(const std::string& path)
{
    ColouredRoots out;
    STEPCAFControl_Reader reader;
    reader.SetColorMode(Standard_True);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    // Products are counted among the loaded STEP entities, before the transfer, so the number
    // stands even if the transfer fails.
    Handle(StepData_StepModel) model = reader.ChangeReader().StepModel();
    for (int i = 1; i <= model->NbEntities(); ++i)
        if (model->Value(i)->IsKind(STANDARD_TYPE(StepBasic_Product))) ++out.products;
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) doc;
    app->NewDocument("MDTV-XCAF", doc);
    // Unlike in readWith, read here also needs the transfer to succeed.
    out.read = reader.Transfer(doc) == Standard_True;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    TDF_LabelSequence roots;
    // Free shapes are those no assembly refers to. The parts of an assembly are therefore met
    // inside its root and do not become roots themselves.
    shapes->GetFreeShapes(roots);
    for (int i = 1; i <= roots.Length(); ++i) {
        ColouredRoot root;
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(roots.Value(i));
        for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) ++root.edges;
        for (TopExp_Explorer e(shape, TopAbs_VERTEX, TopAbs_EDGE); e.More(); e.Next()) ++root.vertices;
        XCAFPrs_IndexedDataMapOfShapeStyle settings;
        // The map is keyed by shape together with its location. Starting from an empty location
        // gives the keys the same placement as the shapes the explorer meets below, so Contains
        // can match them.
        XCAFPrs::CollectStyleSettings(roots.Value(i), TopLoc_Location(), settings);
        for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
            ++root.solids;
            // A style on the root makes every solid in it count. A style on a single face does
            // not, though its colour still enters the list below.
            if (settings.Contains(e.Current()) || settings.Contains(shape)) ++root.colouredSolids;
        }
        auto add = [&root](const Quantity_Color& c) {
            double r = 0, g = 0, b = 0;
            // Values gives components from 0 to 1 in sRGB. Rounding instead of cutting off absorbs
            // the small error of the colour space conversion: 0.2 * 255 may come out as 50.9999
            // and must still be 51.
            c.Values(r, g, b, Quantity_TOC_sRGB);
            const std::array<int, 3> rgb = {int(std::lround(r * 255)), int(std::lround(g * 255)),
                                            int(std::lround(b * 255))};
            if (std::find(root.colours.begin(), root.colours.end(), rgb) == root.colours.end())
                root.colours.push_back(rgb);
        };
        for (int j = 1; j <= settings.Extent(); ++j) {
            const XCAFPrs_Style& style = settings.FindFromIndex(j);
            if (style.IsSetColorSurf()) add(style.GetColorSurf());
            if (style.IsSetColorCurv()) add(style.GetColorCurv());
        }
        out.roots.push_back(root);
    }
    // The application is shared by the process and keeps a document open until it is closed.
    app->Close(doc);
    return out;
}

double writeFixture(Fixture fixture, const std::string& path)
{
    const TopoDS_Shape shape = fixture == Fixture::HolePlate      ? exchange_testing::drilledPlate()
                               : fixture == Fixture::FilletedCube ? filletedCube()
                                                                  : hundredSolids();
    // Registers the write parameters, so it must run before they are set.
    STEPControl_Controller::Init();
    // With the same unit on both sides the numbers go out unscaled: the cube's 10 is written as
    // 10. Were the model's unit millimetres, it would be written as 10 / 25.4, about 0.394.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    Interface_Static::SetCVal("write.step.unit", "INCH");
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) return -1;
    if (writer.Write(path.c_str()) != IFSelect_RetDone) return -1;
    // Measured on the shape in memory, not on the file, so comparing it with bareRead's volume
    // tests the whole way through the file.
    return volumeOf(shape);
}

bool writeBoxWithOneColouredFace(const std::string& path, double red, double green, double blue)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    // The explorer starts on the first face, so two steps reach the third.
    TopExp_Explorer faces(box, TopAbs_FACE);
    for (int i = 0; i < 2; ++i) faces.Next();
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) doc;
    app->NewDocument("MDTV-XCAF", doc);
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    const TDF_Label label = shapes->AddShape(box, Standard_False);
    // The face must come from the very box that was added, as a subshape label is given only to a
    // shape found in it.
    const TDF_Label face = shapes->AddSubShape(label, faces.Current());
    colours->SetColor(face, Quantity_Color(red, green, blue, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.unit", "INCH");
    STEPCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    // Write runs only after a successful transfer. The document is closed after both, because the
    // writer takes its shapes and colours from it.
    const bool written = writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
    app->Close(doc);
    return written;
}

// Loads the file without transferring any shape, as the header is part of the loaded model.
Header readHeader(const std::string& path)
{
    Header out;
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    Handle(StepData_StepModel) model = reader.StepModel();
    if (model.IsNull()) return out;
    Handle(HeaderSection_FileSchema) schema =
        Handle(HeaderSection_FileSchema)::DownCast(model->HeaderEntity(STANDARD_TYPE(HeaderSection_FileSchema)));
    Handle(HeaderSection_FileName) name =
        Handle(HeaderSection_FileName)::DownCast(model->HeaderEntity(STANDARD_TYPE(HeaderSection_FileName)));
    Handle(HeaderSection_FileDescription) description = Handle(HeaderSection_FileDescription)::DownCast(
        model->HeaderEntity(STANDARD_TYPE(HeaderSection_FileDescription)));
    // All three header entities are required before any field is filled, so a result with read
    // false is wholly empty.
    if (schema.IsNull() || name.IsNull() || description.IsNull()) return out;
    out.read = true;
    for (int i = 1; i <= schema->NbSchemaIdentifiers(); ++i) out.schemas.push_back(text(schema->SchemaIdentifiersValue(i)));
    if (!out.schemas.empty()) out.schema = out.schemas.front();
    out.name = text(name->Name());
    // OCCT numbers these lists from 1. Only the first entry is kept, and an empty list leaves the
    // field empty.
    if (name->NbAuthor() > 0) out.author = text(name->AuthorValue(1));
    if (name->NbOrganization() > 0) out.organisation = text(name->OrganizationValue(1));
    out.originatingSystem = text(name->OriginatingSystem());
    out.authorisation = text(name->Authorisation());
    out.preprocessor = text(name->PreprocessorVersion());
    if (description->NbDescription() > 0) out.description = text(description->DescriptionValue(1));
    out.implementationLevel = text(description->ImplementationLevel());
    return out;
}

}  // namespace step_occt
