// OCCT's STEP reader and writer behind the module's entry point.
#include "kernel/step_module/step_module.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message_ProgressScope.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPConstruct.hxx>
#include <STEPConstruct_Styles.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_StepWriter.hxx>
#include <StepRepr_ProductDefinitionUsage.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepGeom_Curve.hxx>
#include <StepGeom_Pcurve.hxx>
#include <StepRepr_DefinitionalRepresentation.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <StepShape_SolidModel.hxx>
#include <TopExp_Explorer.hxx>
#include <StepVisual_Colour.hxx>
#include <StepVisual_MechanicalDesignGeometricPresentationRepresentation.hxx>
#include <StepVisual_PresentationStyleAssignment.hxx>
#include <StepVisual_StyledItem.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDataStd_Name.hxx>
#include <TDF_LabelSequence.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeMapper.hxx>
#include <Transfer_FinderProcess.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_TransferWriter.hxx>
#include <XSControl_WorkSession.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "kernel/leak_checks.h"
#include "kernel/step_translator.h"

namespace {

// The STEP translator's tables, filled once, at the first read or write; a
// few of the enumerations added there lose their last owner at once, so the
// leak checker looks away from this one call. The schema is chosen after
// them: set before, it is reset.
void prepare()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(KESTRO_LEAK_CHECKS)
        __lsan::ScopedDisabler onceOnly;
#endif
        STEPControl_Controller::Init();
        // The reader with colours makes its own controller,
        // and its editors, once per run as well.
        STEPCAFControl_Controller::Init();
    });
}

// The tables prepared, the program's unit (inches) as the application's,
// and the colours' way through the document's attribute tables checked; what
// could not be set is said in the messages.
void prepare(const Handle(TDocStd_Document) & doc, std::string& messages)
{
    prepare();
    if (!Interface_Static::SetCVal("xstep.cascade.unit", "INCH"))
        messages += "Error: Application unit was not properly set\n";
    // The bound the reader's shape fixing may grow tolerances to is taken
    // in the session's unit: a millimetre, as its default means, not an
    // inch (the IGES reader sets the same).
    Interface_Static::SetIVal("read.maxprecision.mode", 0);
    Interface_Static::SetRVal("read.maxprecision.val", 1.0 / 25.4);
    if (!XCAFDoc_DocumentTool::IsXCAFDocument(doc)) messages += "Error: Application attributes trasnfer failed\n";
}

// A reader that carries colours, those given to one occurrence of an
// assembly's part among them, and nothing else. Each other kind of data the
// translator carries by default (names, layers, validation properties,
// tolerances, materials, views) is a pass over the whole model: 4-6 % of
// reading a plate of 490 faces.
void coloursOnly(STEPCAFControl_Reader& reader)
{
    reader.SetColorMode(Standard_True);
    reader.SetNameMode(Standard_False);
    reader.SetLayerMode(Standard_False);
    reader.SetPropsMode(Standard_False);
    reader.SetGDTMode(Standard_False);
    reader.SetMatMode(Standard_False);
    reader.SetViewMode(Standard_False);
}

Handle(TCollection_HAsciiString) text(const std::string& value) { return new TCollection_HAsciiString(value.c_str()); }

// The header's texts; with styles in the model, the schema of styles joins
// the file's schemas.
void applyHeader(const Handle(StepData_StepModel) & model, const StepHeader& header, bool styled)
{
    APIHeaderSection_MakeHeader made(model);
    if (styled) made.AddSchemaIdentifier(text("SHAPE_APPEARANCE_LAYER_MIM"));
    if (!header.fileName.empty()) made.SetName(text(header.fileName.substr(0, 255)));
    if (!header.author.empty()) made.SetAuthorValue(1, text(header.author));
    if (!header.organisation.empty()) made.SetOrganizationValue(1, text(header.organisation));
    if (!header.description.empty()) made.SetDescriptionValue(1, text(header.description));
    if (!header.implementationLevel.empty()) made.SetImplementationLevel(text(header.implementationLevel));
    if (!header.preprocessor.empty()) made.SetPreprocessorVersion(text(header.preprocessor));
    if (!header.originatingSystem.empty()) made.SetOriginatingSystem(text(header.originatingSystem));
    if (!header.authorisation.empty()) made.SetAuthorisation(text(header.authorisation));
    made.Apply(model);
}

// A reader or writer holds the whole model of its file (some 40,000
// entities for a plate of 490 faces) and the maps of its transfer: freeing
// them takes 3-7 % of a read or write. Once the shapes are handed over that
// is done on a thread of its own; the next read or write, and the end of the
// process, wait for it first. The translator's objects share nothing with
// the shapes but their reference counts, which OCCT keeps atomic.
class LateRelease {
public:
    ~LateRelease() { wait(); }
    void wait()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable()) m_thread.join();
    }
    template <class Translator>
    void release(std::unique_ptr<Translator> translator)
    {
        wait();
        std::lock_guard<std::mutex> lock(m_mutex);
        try {
            m_thread = std::thread([owned = std::move(translator)]() mutable { owned.reset(); });
        } catch (const std::system_error&) {
            // No thread to be had: the translator was freed here.
        }
    }

private:
    std::mutex m_mutex;
    std::thread m_thread;
};

LateRelease& lateRelease()
{
    static LateRelease release;
    return release;
}

// The entities the translator takes apart without checking what their
// references hold, each with the check it is spared (a reference the file
// filled with an entity of a kind the schema allows but the translator
// cannot use); why the first of them fails, empty when none does.
std::string translatorFault(const Handle(StepData_StepModel) & model)
{
    struct Row {
        Handle(Standard_Type) kind;
        const char* (*fault)(const Handle(Standard_Transient)&);
    };
    static const Row rows[] = {
        {STANDARD_TYPE(StepGeom_Pcurve),
         [](const Handle(Standard_Transient) & entity) -> const char* {
             const Handle(StepRepr_DefinitionalRepresentation) curve =
                 Handle(StepGeom_Pcurve)::DownCast(entity)->ReferenceToCurve();
             if (curve.IsNull() || curve->Items().IsNull()) return "a curve on a surface has no curve";
             for (int i = 1; i <= curve->NbItems(); ++i)
                 if (curve->ItemsValue(i).IsNull() || !curve->ItemsValue(i)->IsKind(STANDARD_TYPE(StepGeom_Curve)))
                     return "a curve on a surface is given by what is not a curve";
             return nullptr;
         }},
    };
    if (model.IsNull()) return std::string();
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient) entity = model->Value(i);
        for (const Row& row : rows)
            if (!entity.IsNull() && entity->IsKind(row.kind))
                if (const char* why = row.fault(entity)) return "entity " + std::to_string(i) + ": " + why;
    }
    return std::string();
}

// The entities the transfer reads: the roots, the representations of shapes
// and the definitions and relationships that lead to them, and all they
// refer to. Presentation styles, property definitions and draughting
// models are read only from above (and the colours' styles checked where
// they are read), so the loader's fails on them, or on the annotation
// entities of types it has no class for, never reach the transfer.
std::vector<char> transferRead(const Handle(StepData_StepModel) & model, const Interface_Graph& graph,
                               STEPControl_Reader& reader)
{
    static const Handle(Standard_Type) kinds[] = {
        STANDARD_TYPE(StepShape_ShapeRepresentation),
        STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation),
        STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation),
        STANDARD_TYPE(StepRepr_RepresentationRelationship),
        STANDARD_TYPE(StepRepr_ProductDefinitionUsage),
        STANDARD_TYPE(StepBasic_ProductDefinition),
    };
    const int count = model->NbEntities();
    std::vector<char> read(static_cast<size_t>(count) + 1, 0);
    std::vector<int> open;
    auto visit = [&](int number) {
        if (number > 0 && number <= count && read[number] == 0) {
            read[number] = 1;
            open.push_back(number);
        }
    };
    for (int i = 1; i <= count; ++i) {
        const Handle(Standard_Transient) entity = model->Value(i);
        if (entity.IsNull()) continue;
        for (const Handle(Standard_Type) & kind : kinds)
            if (entity->IsKind(kind)) {
                visit(i);
                break;
            }
    }
    for (int i = 1; i <= reader.NbRootsForTransfer(); ++i) visit(model->Number(reader.RootForTransfer(i)));
    while (!open.empty()) {
        const int number = open.back();
        open.pop_back();
        for (Interface_EntityIterator shared = graph.Shareds(model->Value(number)); shared.More(); shared.Next())
            visit(model->Number(shared.Value()));
    }
    return read;
}

// Why the model must not be translated, empty when it may be: a loader's
// fail on an entity the transfer reads, or an entity that refers to itself
// through others. The fails on entities it passes over are said in the
// messages.
std::string stepModelFault(const Handle(StepData_StepModel) & model, STEPControl_Reader& reader,
                           std::string& messages)
{
    if (model.IsNull()) return std::string();
    // The session's graph, which the transfer reads through: built here
    // once for the screen and the transfer both.
    Handle(Interface_HGraph) hgraph;
    const Handle(XSControl_WorkSession) session = reader.WS();
    if (!session.IsNull() && session->ComputeGraph()) hgraph = session->HGraph();
    if (hgraph.IsNull() || hgraph->Graph().Model() != model) hgraph = new Interface_HGraph(model, Standard_False);
    const Interface_Graph& graph = hgraph->Graph();
    const std::vector<std::pair<int, std::string>> fails = XLATE_LoaderFails(hgraph, XLATE_CheckStepHeader);
    if (!fails.empty()) {
        const std::vector<char> read = transferRead(model, graph, reader);
        for (const auto& fail : fails)
            if (fail.first <= 0 || fail.first >= static_cast<int>(read.size()) || read[fail.first] != 0)
                return XLATE_FailText(fail);
        for (const auto& [number, why] : fails)
            messages += "Warning: entity " + std::to_string(number) + " (" +
                        model->StringLabel(model->Value(number))->String().ToCString() + ", " +
                        model->TypeName(model->Value(number)) + ") passed over: " + why + "\n";
    }
    return XLATE_CycleFault(model, graph);
}

// Whether the transfer made nothing of the entity: no shape, or one
// without a vertex.
bool madeNothing(const Handle(Transfer_TransientProcess) & process, const Handle(Standard_Transient) & entity)
{
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process, entity);
    return shape.IsNull() || !TopExp_Explorer(shape, TopAbs_VERTEX).More();
}

// What the transfer left out: the parts (roots) and the bodies (solids and
// shell models) it made nothing of, as a note for the user ("Note: " and a
// sentence), empty when it left out nothing.
std::string leftOut(const Handle(StepData_StepModel) & model, STEPControl_Reader& reader,
                    const Handle(Transfer_TransientProcess) & process)
{
    int parts = 0, partsLeft = 0, bodies = 0, bodiesLeft = 0;
    for (int i = 1; i <= reader.NbRootsForTransfer(); ++i) {
        ++parts;
        if (madeNothing(process, reader.RootForTransfer(i))) ++partsLeft;
    }
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient) entity = model->Value(i);
        if (entity.IsNull() || !(entity->IsKind(STANDARD_TYPE(StepShape_SolidModel)) ||
                                 entity->IsKind(STANDARD_TYPE(StepShape_ShellBasedSurfaceModel))))
            continue;
        ++bodies;
        if (madeNothing(process, entity)) ++bodiesLeft;
    }
    if (partsLeft == 0 && bodiesLeft == 0) return std::string();
    auto counted = [](int left, int all, const char* one, const char* many) {
        return std::to_string(left) + " of " + std::to_string(all) + " " + (all == 1 ? one : many);
    };
    std::string what;
    if (partsLeft > 0) what = counted(partsLeft, parts, "part", "parts");
    if (bodiesLeft > 0) what += (what.empty() ? "" : " and ") + counted(bodiesLeft, bodies, "body", "bodies");
    return "Note: " + what + " in the file could not be translated and " + (partsLeft + bodiesLeft > 1 ? "were" : "was") +
           " left out.\n";
}

void readStep(const char* path, const Handle(TDocStd_Document) & doc, std::string& messages,
              const Message_ProgressRange& progress)
{
    const std::string where = path != nullptr ? path : "";
    lateRelease().wait();
    // The shapes come in inches, whatever unit the file gives.
    prepare(doc, messages);
    auto owned = std::make_unique<STEPCAFControl_Reader>();
    STEPCAFControl_Reader& reader = *owned;
    coloursOnly(reader);
    if (reader.ReadFile(where.c_str()) != IFSelect_RetDone)
        throw Standard_Failure(("The file " + where + " cannot be read as STEP.").c_str());
    std::string fault = stepModelFault(reader.ChangeReader().StepModel(), reader.ChangeReader(), messages);
    if (fault.empty()) fault = translatorFault(reader.ChangeReader().StepModel());
    if (!fault.empty())
        throw Standard_Failure(("The file " + where + " cannot be read as STEP: " + fault + ".").c_str());
    if (reader.ChangeReader().NbRootsForTransfer() <= 0)
        throw Standard_Failure(("The file " + where + " holds no STEP entity.").c_str());
    Handle(TDocStd_Document) target = doc;
    const bool done = reader.Transfer(target, progress) == Standard_True;
    Handle(XSControl_WorkSession) session = reader.ChangeReader().WS();
    if (!session.IsNull() && !session->TransferReader().IsNull() &&
        !session->TransferReader()->TransientProcess().IsNull()) {
        const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
        messages += XLATE_CheckMessages(process->CheckList(Standard_False));
        if (done) messages += leftOut(reader.ChangeReader().StepModel(), reader.ChangeReader(), process);
    }
    if (!done) throw Standard_Failure(("The file " + where + " could not be translated.").c_str());
    session.Nullify();
    lateRelease().release(std::move(owned));
}

// The colours of the written roots, styled as the colour-aware writer styles
// them: a styled item for each item a root was written as (for a root that
// maps to none, a compound, those of its members), surfaces and curves
// alike in the root's colour, and for each root a presentation in the
// context of its shape representation holding them. The transfer's own
// maps lead to the items and contexts; the writer's styling tool, given the
// session, would first build the model's reference graph (some 10 % of
// writing a plate of 490 faces) to look them up there.
class RootStyles {
public:
    explicit RootStyles(const Handle(Transfer_FinderProcess) & process) : m_process(process) {}
    void add(const TopoDS_Shape& root, const Quantity_Color& colour)
    {
        Handle(StepShape_ShapeRepresentation) representation;
        if (!m_process->FindTypedTransient(TransferBRep::ShapeMapper(m_process, root),
                                           STANDARD_TYPE(StepShape_ShapeRepresentation), representation))
            return;
        const Handle(StepVisual_Colour) encoded = STEPConstruct_Styles::EncodeColor(colour, m_named, m_rgb);
        TopTools_MapOfShape seen;
        style(root, encoded, seen);
        if (m_styles.NbStyles() == 0) return;
        Handle(StepRepr_HArray1OfRepresentationItem) items =
            new StepRepr_HArray1OfRepresentationItem(1, m_styles.NbStyles());
        for (int i = 1; i <= m_styles.NbStyles(); ++i) items->SetValue(i, m_styles.Style(i));
        m_styles.ClearStyles();
        Handle(StepVisual_MechanicalDesignGeometricPresentationRepresentation) presentation =
            new StepVisual_MechanicalDesignGeometricPresentationRepresentation;
        presentation->Init(new TCollection_HAsciiString(""), items, representation->ContextOfItems());
        m_presentations.push_back(presentation);
    }
    // The presentations join the model once every root is styled, and the
    // header names the schema of styles; false when there were none.
    bool record(const Handle(StepData_StepModel) & model) const
    {
        for (const auto& presentation : m_presentations) model->AddWithRefs(presentation);
        return !m_presentations.empty();
    }

private:
    void style(const TopoDS_Shape& shape, const Handle(StepVisual_Colour) & colour, TopTools_MapOfShape& seen)
    {
        if (!seen.Add(shape)) return;
        TopLoc_Location location;
        const Handle(StepRepr_RepresentationItem) item = STEPConstruct::FindEntity(m_process, shape, location);
        if (!item.IsNull()) {
            m_styles.AddStyle(item, m_styles.MakeColorPSA(item, colour, colour, colour, 0.0),
                              Handle(StepVisual_StyledItem)());
            return;
        }
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) style(it.Value(), colour, seen);
    }

    Handle(Transfer_FinderProcess) m_process;
    STEPConstruct_Styles m_styles;
    STEPConstruct_DataMapOfAsciiStringTransient m_named;
    STEPConstruct_DataMapOfPointTransient m_rgb;
    std::vector<Handle(StepVisual_MechanicalDesignGeometricPresentationRepresentation)> m_presentations;
};

// The product a written root became takes the name of the root's label as
// its id and name (the writer's own are its signature and a counter);
// characters outside printable ASCII become "?". Nothing for a root without
// a name or without a product of its own.
void nameProduct(const Handle(Transfer_FinderProcess) & process, const TopoDS_Shape& root, const TDF_Label& label)
{
    Handle(TDataStd_Name) named;
    if (!label.FindAttribute(TDataStd_Name::GetID(), named) || named->Get().IsEmpty()) return;
    Handle(StepShape_ShapeDefinitionRepresentation) definition;
    if (!process->FindTypedTransient(TransferBRep::ShapeMapper(process, root),
                                     STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation), definition))
        return;
    const Handle(StepRepr_PropertyDefinition) property = definition->Definition().PropertyDefinition();
    if (property.IsNull()) return;
    const Handle(StepBasic_ProductDefinition) product = property->Definition().ProductDefinition();
    if (product.IsNull() || product->Formation().IsNull() || product->Formation()->OfProduct().IsNull()) return;
    TCollection_AsciiString text(named->Get(), '?');
    for (int i = 1; i <= text.Length(); ++i)
        if (text.Value(i) < 0x20 || text.Value(i) > 0x7e) text.SetValue(i, '?');
    if (text.Length() > 255) text.Trunc(255);
    const Handle(StepBasic_Product) made = product->Formation()->OfProduct();
    made->SetId(new TCollection_HAsciiString(text));
    made->SetName(new TCollection_HAsciiString(text));
}

// The permission bits a file written at the path gets: those of the file it
// replaces, else what the user's umask allows.
mode_t modeFor(const std::string& path)
{
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The model as a STEP file, written as the writer's own file output writes
// it (its Write would first build the model's reference graph and a copy
// map of every entity, neither of which the output uses), into a private
// file beside the path that then takes the path's name: a write that fails
// leaves a file already there as it was.
bool writeModel(const Handle(StepData_StepModel) & model, const Handle(Interface_Protocol) & protocol,
                const std::string& given, std::string& messages)
{
    Handle(StepData_Protocol) stepProtocol = Handle(StepData_Protocol)::DownCast(protocol);
    if (stepProtocol.IsNull() || given.empty()) return false;
    // A link at the path keeps linking: the file it names is the one replaced.
    std::string path = given;
    if (char* real = ::realpath(given.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    std::string temp = folder + "." + name.substr(0, 200) + ".step-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool good = ::fchmod(fd, modeFor(path)) == 0;
    ::close(fd);
    {
        std::ofstream out(temp, std::ios::out | std::ios::binary | std::ios::trunc);
        StepData_StepWriter writer(model);
        writer.SendModel(stepProtocol);
        messages += XLATE_CheckMessages(writer.CheckList());
        good = good && out.good() && writer.Print(out);
        out.close();
        good = good && !out.fail();
    }
    good = good && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!good) ::unlink(temp.c_str());
    return good;
}

// The document's free shapes go through the plain writer, each a product of
// its own as the colour-aware writer makes them, and their general colours
// and names are added after.
bool writeStep(const Handle(TDocStd_Document) & doc, const char* path, const StepHeader& header, std::string& messages,
               const Message_ProgressRange& progress)
{
    lateRelease().wait();
    prepare(doc, messages);
    Interface_Static::SetCVal("write.step.schema", "AP203");
    if (!Interface_Static::SetCVal("write.step.unit", "INCH")) messages += "Error: Write unit was not properly set\n";
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    shapes->GetFreeShapes(roots);
    auto owned = std::make_unique<STEPControl_Writer>();
    STEPControl_Writer& writer = *owned;
    Message_ProgressScope scope(progress, "", std::max(1, roots.Length()));
    std::vector<std::pair<TopoDS_Shape, TDF_Label>> written;
    // A compound goes out as one product holding its members, not as an
    // assembly of a product each (the translator's own choice for a compound
    // of several solids); the setting is the translator's, and put back.
    const int assemblies = Interface_Static::IVal("write.step.assembly");
    Interface_Static::SetIVal("write.step.assembly", 0);
    for (int i = 1; i <= roots.Length() && scope.More(); ++i) {
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(roots.Value(i));
        if (shape.IsNull()) continue;
        // No transfer rebuilds the model's reference graph: nothing below
        // looks it up.
        if (writer.Transfer(shape, STEPControl_AsIs, Standard_False, scope.Next()) == IFSelect_RetDone)
            written.emplace_back(shape, roots.Value(i));
    }
    Interface_Static::SetIVal("write.step.assembly", assemblies);
    if (written.empty() || !scope.More()) throw Standard_Failure("The model could not be translated to STEP.");
    Handle(StepData_StepModel) model = writer.Model();
    Handle(XSControl_WorkSession) session = writer.WS();
    Handle(Transfer_FinderProcess) process = session->TransferWriter()->FinderProcess();
    RootStyles styles(process);
    Quantity_Color colour;
    for (const auto& [shape, label] : written) {
        if (colours->GetColor(label, XCAFDoc_ColorGen, colour)) styles.add(shape, colour);
        nameProduct(process, shape, label);
    }
    applyHeader(model, header, styles.record(model));
    const bool wrote = writeModel(model, session->Protocol(), path != nullptr ? path : "", messages);
    messages += XLATE_CheckMessages(process->CheckList(Standard_False));
    process.Nullify();
    session.Nullify();
    model.Nullify();
    lateRelease().release(std::move(owned));
    return wrote;
}

void settle() { lateRelease().wait(); }

const StepModuleApi kApi = {kStepModuleVersion, readStep, writeStep, settle};

}  // namespace

extern "C" const StepModuleApi* kestro_step_module() { return &kApi; }
