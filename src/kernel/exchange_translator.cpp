// The exchange translator over OCCT's IGES translator: its life cycle, the
// reading of an IGES file into kernel entities classed for the program's
// kind handlers, the conversion statistics of the last read, and the writing
// of bodies, edges and free points in a chosen unit.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESBasic_Group.hxx>
#include <IGESCAFControl.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_Point.hxx>
#include <IGESGraph_Color.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_Static.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_HAsciiString.hxx>
#include <NCollection_DataMap.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <Transfer_FinderProcess.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "base/msglog.h"
#include "kernel/kernel.h"
#include "kernel/leak_checks.h"
#include "kernel/occt_body.h"
#include "kernel/step_module/step_module.h"
#include "kernel/step_translator.h"

namespace {

int g_starts = 0;
long g_statistics[11] = {};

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

// The STEP translator's module, loaded at the first STEP read or write:
// beside the program, else from the build tree (the tests). Null, with the
// reason, when it cannot be loaded.
const StepModuleApi* stepModule(std::string& why)
{
    static const StepModuleApi* api = nullptr;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<std::string> paths;
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            std::string dir(self, static_cast<size_t>(n));
            dir.erase(dir.rfind('/') + 1);
            paths.push_back(dir + "libkestro-step.so");
        }
#ifdef KESTRO_STEP_MODULE_PATH
        paths.push_back(KESTRO_STEP_MODULE_PATH);
#endif
        for (const std::string& path : paths) {
            if (::access(path.c_str(), R_OK) != 0) continue;
            void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                const char* error = ::dlerror();
                failure = error != nullptr ? error : path;
                continue;
            }
            using Entry = const StepModuleApi* (*)();
            auto entry = reinterpret_cast<Entry>(::dlsym(handle, "kestro_step_module"));
            const StepModuleApi* found = entry != nullptr ? entry() : nullptr;
            if (found != nullptr && found->version == kStepModuleVersion) {
                api = found;
                return;
            }
            failure = path + " is not the STEP translator of this program.";
        }
        if (failure.empty()) failure = "The STEP translator (libkestro-step.so) was not found.";
    });
    why = failure;
    return api;
}

// The progress of a transfer handed to the caller's function, at most ten
// times a second, and the abort poll of every long kernel operation.
class XlateIndicator : public Message_ProgressIndicator {
public:
    explicit XlateIndicator(XlateProgressFn fn) : m_fn(fn) {}
    Standard_Boolean UserBreak() override
    {
        ACISCheckInterrupt(nullptr);
        return m_abort != 0 || GEI_InterruptPending();
    }
    void Show(const Message_ProgressScope&, const Standard_Boolean force) override
    {
        if (m_fn == nullptr) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && m_shown && now - m_last < std::chrono::milliseconds(100)) return;
        m_shown = true;
        m_last = now;
        m_fn(GetPosition(), m_abort);
    }

private:
    XlateProgressFn m_fn;
    int m_abort = 0;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last;
};

// The statistics group of an IGES entity type: 0 solids, 1 trimmed and
// bounded surfaces, 2 curves, 3 points, 4 the others.
int statisticsGroup(int type)
{
    static const std::set<int> surfaces = {108, 114, 118, 120, 122, 128, 140, 143, 144, 190, 192, 194, 196, 198, 510};
    if (type == 186 || type == 514) return 0;
    if (surfaces.count(type) != 0) return 1;
    if (type == 116) return 3;
    if ((type >= 100 && type <= 126) || type == 130) return 2;
    return 4;
}

// The file keeps colours as percentages of a few digits: each component is
// put back on the nearest of the program's 256 steps.
void setColour(ENTITY* entity, const Quantity_Color& colour)
{
    double r = 0, g = 0, b = 0;
    colour.Values(r, g, b, Quantity_TOC_sRGB);
    auto step = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255.0) / 255.0; };
    GEI_SetAcisColor(rgb_color{step(r), step(g), step(b)}, entity);
}

// XCAF's IGES writer leaves the colours of free points out, so each written
// point entity takes the colour of the point of ours at its place (in the
// file's unit): a standard IGES colour by its number, any other as a
// colour definition entity.
struct PointColour {
    gp_Pnt at;
    Quantity_Color colour;
    bool used = false;
};

void colourWrittenPoints(const Handle(IGESData_IGESModel) & model, std::vector<PointColour>& points, double inchesPerUnit)
{
    if (points.empty() || model.IsNull() || inchesPerUnit <= 0) return;
    for (PointColour& p : points) p.at.SetXYZ(p.at.XYZ() / inchesPerUnit);
    const int count = model->NbEntities();
    for (int i = 1; i <= count; ++i) {
        Handle(IGESGeom_Point) point = Handle(IGESGeom_Point)::DownCast(model->Entity(i));
        if (point.IsNull() || point->DefColor() != IGESData_DefVoid) continue;
        const gp_Pnt at = point->Value();
        const double tolerance = 1e-9 * (1.0 + at.XYZ().Modulus());
        for (PointColour& p : points) {
            if (p.used || p.at.Distance(at) > tolerance) continue;
            p.used = true;
            const int rank = IGESCAFControl::EncodeColor(p.colour);
            if (rank != 0) {
                point->InitColor(Handle(IGESData_ColorEntity)(), rank);
            } else {
                double r = 0, g = 0, b = 0;
                p.colour.Values(r, g, b, Quantity_TOC_sRGB);
                Handle(IGESGraph_Color) definition = new IGESGraph_Color;
                definition->Init(r * 100.0, g * 100.0, b * 100.0, Handle(TCollection_HAsciiString)());
                model->AddWithRefs(definition);
                point->InitColor(definition, 0);
            }
            break;
        }
    }
}

// A closed shell as a solid facing outwards; an open one as it is.
TopoDS_Shape bodyOfShell(const TopoDS_Shell& shell)
{
    if (!BRep_Tool::IsClosed(shell)) return shell;
    BRepBuilderAPI_MakeSolid maker(shell);
    if (!maker.IsDone()) return shell;
    TopoDS_Solid solid = maker.Solid();
    BRepClass3d_SolidClassifier inside(solid);
    inside.PerformInfinitePoint(1e-7);
    if (inside.State() == TopAbs_IN) solid.Reverse();
    return solid;
}

struct Classifier {
    std::vector<ENTITY*>& out;
    const XlateReadOptions& options;

    void add(ENTITY* entity, const Quantity_Color* colour)
    {
        if (colour != nullptr) setColour(entity, *colour);
        out.push_back(entity);
    }
    BODY* bodyOf(const TopoDS_Shape& shape, const Quantity_Color* colour)
    {
        BODY* body = KERNEL_MakeBody(shape);
        if (colour != nullptr) setColour(body, *colour);
        return body;
    }
    void classify(const TopoDS_Shape& shape, const Quantity_Color* colour)
    {
        switch (shape.ShapeType()) {
        case TopAbs_COMPOUND:
            for (TopoDS_Iterator it(shape); it.More(); it.Next()) classify(it.Value(), colour);
            return;
        case TopAbs_COMPSOLID:
        case TopAbs_SOLID:
            if (options.solids) add(bodyOf(shape, colour), nullptr);
            else
                for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) classify(e.Current(), colour);
            return;
        case TopAbs_SHELL:
            add(bodyOf(options.solids ? bodyOfShell(TopoDS::Shell(shape)) : shape, colour), nullptr);
            return;
        case TopAbs_FACE: {
            BODY* body = bodyOf(shape, colour);
            std::vector<FACE*> faces;
            api_get_faces(body, faces);
            if (faces.empty()) delete body;
            else add(faces.front(), nullptr);
            return;
        }
        case TopAbs_WIRE: add(bodyOf(shape, colour), nullptr); return;
        case TopAbs_EDGE: {
            BODY* body = bodyOf(shape, colour);
            std::vector<EDGE*> edges;
            api_get_edges(body, edges);
            if (edges.empty()) delete body;
            else add(edges.front(), nullptr);
            return;
        }
        case TopAbs_VERTEX:
            if (options.freePoints) {
                const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(shape));
                add(new APOINT(Pt3D{p.X(), p.Y(), p.Z()}), colour);
            }
            return;
        case TopAbs_SHAPE: return;
        }
    }
};

// The colour XCAF holds for a root shape: its own, else that of its first
// coloured face, edge or vertex. The reader puts the colours of a simple
// shape's faces and edges on sub-shape labels under the shape's own label,
// so those are gathered once; searching the shape tool for each of a body's
// thousands of sub-shapes would walk its labels each time. Assemblies keep
// the search, which also finds colours on their components.
bool rootColour(const Handle(XCAFDoc_ColorTool) & colours, const TDF_Label& label, const TopoDS_Shape& shape,
                Quantity_Color& colour)
{
    constexpr XCAFDoc_ColorType kKinds[] = {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv};
    constexpr TopAbs_ShapeEnum kSubs[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
    for (XCAFDoc_ColorType kind : kKinds)
        if (colours->GetColor(label, kind, colour)) return true;
    if (XCAFDoc_ShapeTool::IsAssembly(label)) {
        for (TopAbs_ShapeEnum sub : kSubs)
            for (TopExp_Explorer e(shape, sub); e.More(); e.Next())
                for (XCAFDoc_ColorType kind : kKinds)
                    if (colours->GetColor(e.Current(), kind, colour)) return true;
        return false;
    }
    TDF_LabelSequence subLabels;
    XCAFDoc_ShapeTool::GetSubShapes(label, subLabels);
    NCollection_DataMap<TopoDS_Shape, Quantity_Color, TopTools_ShapeMapHasher> coloured;
    for (int i = 1; i <= subLabels.Length(); ++i)
        for (XCAFDoc_ColorType kind : kKinds) {
            Quantity_Color c;
            if (!colours->GetColor(subLabels.Value(i), kind, c)) continue;
            const TopoDS_Shape sub = XCAFDoc_ShapeTool::GetShape(subLabels.Value(i));
            if (!sub.IsNull() && !coloured.IsBound(sub)) coloured.Bind(sub, c);
            break;
        }
    if (coloured.IsEmpty()) return false;
    for (TopAbs_ShapeEnum sub : kSubs)
        for (TopExp_Explorer e(shape, sub); e.More(); e.Next())
            if (coloured.Find(e.Current(), colour)) return true;
    return false;
}

// The free shapes of a translated document, classed in their colours.
void classifyRoots(const Handle(TDocStd_Document) & doc, std::vector<ENTITY*>& made, const XlateReadOptions& options)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    shapes->GetFreeShapes(roots);
    Classifier classifier{made, options};
    for (int i = 1; i <= roots.Length(); ++i) {
        const TopoDS_Shape shape = shapes->GetShape(roots.Value(i));
        if (shape.IsNull()) continue;
        Quantity_Color colour;
        const bool coloured = rootColour(colours, roots.Value(i), shape, colour);
        classifier.classify(shape, coloured ? &colour : nullptr);
    }
}

void countRoots(XSControl_Reader& reader)
{
    std::fill(std::begin(g_statistics), std::end(g_statistics), 0L);
    Handle(Interface_InterfaceModel) model = reader.Model();
    if (model.IsNull()) return;
    Handle(Transfer_TransientProcess) process = reader.WS()->TransferReader()->TransientProcess();
    for (int i = 1; i <= reader.NbRootsForTransfer(); ++i) {
        Handle(IGESData_IGESEntity) root = Handle(IGESData_IGESEntity)::DownCast(reader.RootForTransfer(i));
        if (root.IsNull()) continue;
        // A group of faces (what the faces writer makes of a solid) counts
        // by its members.
        Handle(IGESBasic_Group) members = Handle(IGESBasic_Group)::DownCast(root);
        const int n = members.IsNull() ? 1 : members->NbEntities();
        for (int k = 1; k <= n; ++k) {
            Handle(IGESData_IGESEntity) entity = members.IsNull() ? root : members->Entity(k);
            if (entity.IsNull()) continue;
            const int group = statisticsGroup(entity->TypeNumber());
            ++g_statistics[2 * group];
            if (!process.IsNull() && process->IsBound(entity)) ++g_statistics[2 * group + 1];
        }
    }
    g_statistics[10] = model->NbEntities();
}

outcome failure(int err, const std::string& message)
{
    outcome result;
    result.err = err;
    result.message = message;
    return result;
}

// The process's one document application. Making it registers a driver
// table that OCCT keeps to the end of the process and never frees, so the
// leak checker looks away from that first call alone.
Handle(XCAFApp_Application) documentApplication()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(KESTRO_LEAK_CHECKS)
        __lsan::ScopedDisabler onceOnly;
#endif
        XCAFApp_Application::GetApplication();
    });
    return XCAFApp_Application::GetApplication();
}

Handle(TDocStd_Document) newDocument()
{
    Handle(TDocStd_Document) doc;
    documentApplication()->NewDocument("MDTV-XCAF", doc);
    return doc;
}

void closeDocument(Handle(TDocStd_Document) & doc)
{
    if (!doc.IsNull() && doc->CanClose() == CDM_CCS_OK) documentApplication()->Close(doc);
}

// The shape a listed kernel entity is written as, in model space.
TopoDS_Shape shapeToWrite(ENTITY* entity)
{
    switch (entity->Kind()) {
    case KernelKind::Body: return KERNEL_Shape(static_cast<BODY*>(entity));
    case KernelKind::Face:
    case KernelKind::Edge:
    case KernelKind::Vertex: return KERNEL_SubShape(entity);
    case KernelKind::Point: {
        const Pt3D p = static_cast<APOINT*>(entity)->Position();
        return BRepBuilderAPI_MakeVertex(gp_Pnt(p.x, p.y, p.z)).Vertex();
    }
    default: return TopoDS_Shape();
    }
}

// The shapes of the listed kernel entities as free shapes of the document,
// each in its colour; the number added.
int fillDocument(const Handle(TDocStd_Document) & doc, const std::vector<ENTITY*>& list, bool splines,
                 std::vector<PointColour>* pointColours = nullptr)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    int added = 0;
    for (ENTITY* entity : list) {
        if (entity == nullptr) continue;
        TopoDS_Shape shape = shapeToWrite(entity);
        if (shape.IsNull()) continue;
        if (splines && shape.ShapeType() <= TopAbs_FACE) {
            BRepBuilderAPI_NurbsConvert nurbs(shape, Standard_True);
            if (nurbs.IsDone()) shape = nurbs.Shape();
        }
        const TDF_Label label = shapes->AddShape(shape, Standard_False);
        rgb_color c;
        if (GEI_GetAcisColor(entity, true, &c)) {
            const Quantity_Color colour(c.red, c.green, c.blue, Quantity_TOC_sRGB);
            colours->SetColor(label, colour, XCAFDoc_ColorGen);
            // The writer leaves free points' colours out; they are put back
            // into its model afterwards.
            if (pointColours != nullptr && shape.ShapeType() == TopAbs_VERTEX)
                pointColours->push_back({BRep_Tool::Pnt(TopoDS::Vertex(shape)), colour});
        }
        ++added;
    }
    return added;
}

// A new log file made exclusively (an old one of ours goes first; a planted
// link is removed, never followed).
int openLog(const char* path)
{
    if (path == nullptr || *path == 0) return -1;
    ::unlink(path);
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void writeLog(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// A read's end: its entities appended to the caller's list, or deleted with
// the failure given the translator's error code when it names the file.
outcome handOverRead(outcome result, const std::string& where, std::vector<ENTITY*>& made, std::vector<ENTITY*>& list)
{
    if (!result.ok()) {
        api_del_entity_list(made);
        if (result.err == KERR_EXCEPTION && result.message.find(where) != std::string::npos)
            result.err = result.message.find("holds no") != std::string::npos ? KERR_XLATE_EMPTY : KERR_XLATE_READ;
        return result;
    }
    list.insert(list.end(), made.begin(), made.end());
    return result;
}

// The module's error lines (units and attributes that could not be set)
// go to the program's log as well, under the module that met them.
void logModuleErrors(const std::string& messages, const char* module)
{
    size_t start = 0;
    while (start < messages.size()) {
        size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        const std::string line = messages.substr(start, end - start);
        if (line.rfind("Error: ", 0) == 0) MSGLOG_AddErrorMsg(line.c_str(), module, 0);
        start = end + 1;
    }
}

// The text as the whole of a new log file at the path (none when null).
void logTo(const char* path, const std::string& text)
{
    const int log = openLog(path);
    if (log < 0) return;
    writeLog(log, text);
    ::close(log);
}

}  // namespace

outcome api_initialize_xiges()
{
    // The translator's own tables are filled by the first read or write:
    // a session that never exchanges IGES files never pays for them.
    ++g_starts;
    return outcome{};
}

outcome api_terminate_xiges()
{
    if (g_starts <= 0) return failure(KERR_XLATE_NOT_STARTED, "The IGES translator is not started.");
    --g_starts;
    return outcome{};
}

outcome api_close_xiges()
{
    g_starts = 0;
    return outcome{};
}

bool XIGES_Running() { return g_starts > 0; }

short IGES_Initialize()
{
    const outcome result = api_initialize_xiges();
    if (!result.ok()) ReportError(result, nullptr, nullptr);
    return result.ok() ? 1 : 0;
}

short IGES_Terminate()
{
    const outcome result = api_terminate_xiges();
    if (!result.ok()) ReportError(result, nullptr, nullptr);
    return result.ok() ? 1 : 0;
}

void IGES_CleanUp() { api_close_xiges(); }

double XIGES_InchesPerUnit(const char* unit)
{
    struct Row {
        const char* text;
        double inches;
    };
    static const Row rows[] = {{"INCH", 1.0}, {"FT", 12.0}, {"MM", 1.0 / 25.4}, {"CM", 1.0 / 2.54}, {"M", 1.0 / 0.0254}};
    if (unit == nullptr) return 0;
    for (const Row& row : rows)
        if (std::strcmp(unit, row.text) == 0) return row.inches;
    return 0;
}

outcome api_xiges_read(std::vector<ENTITY*>& list, const char* path, const XlateReadOptions& options)
{
    const std::string where = path != nullptr ? path : "";
    if (where.empty()) return failure(KERR_XLATE_READ, "No IGES file was named.");
    std::vector<ENTITY*> made;
    Handle(TDocStd_Document) doc;
    outcome result = KERNEL_Bracket([&] {
        prepareTranslator();
        Interface_Static::SetCVal("xstep.cascade.unit", options.unit != nullptr ? options.unit : "INCH");
        const int curveMode = options.trimmedCurvePref == 1 ? 2 : options.trimmedCurvePref == 2 ? 3 : 0;
        Interface_Static::SetIVal("read.surfacecurve.mode", curveMode);
        IGESCAFControl_Reader reader;
        reader.SetColorMode(Standard_True);
        reader.SetNameMode(Standard_False);
        reader.SetLayerMode(Standard_False);
        std::fill(std::begin(g_statistics), std::end(g_statistics), 0L);
        if (reader.ReadFile(where.c_str()) != IFSelect_RetDone)
            throw Standard_Failure(("The file " + where + " cannot be read as IGES.").c_str());
        Handle(Interface_InterfaceModel) model = reader.Model();
        if (model.IsNull() || model->NbEntities() == 0)
            throw Standard_Failure(("The file " + where + " holds no IGES entity.").c_str());
        doc = newDocument();
        Handle(XlateIndicator) indicator = new XlateIndicator(options.progress);
        reader.Transfer(doc, indicator->Start());
        countRoots(reader);
        classifyRoots(doc, made, options);
    });
    closeDocument(doc);
    return handOverRead(result, where, made, list);
}

outcome api_xiges_get_conv_statistics(long counts[11])
{
    if (counts == nullptr) return failure(KERR_NULL_ENTITY, "");
    std::copy(std::begin(g_statistics), std::end(g_statistics), counts);
    return outcome{};
}

outcome api_xiges_write(const std::vector<ENTITY*>& list, const char* path, const char* logPath,
                        const XlateWriteOptions& options)
{
    const std::string where = path != nullptr ? path : "";
    if (where.empty()) return failure(KERR_XLATE_WRITE, "No IGES file was named.");
    const char* unit = XIGES_InchesPerUnit(options.unit) > 0 ? options.unit : "INCH";
    Handle(TDocStd_Document) doc;
    int written = 0;
    std::string messages;
    bool wrote = false;
    std::vector<PointColour> pointColours;
    outcome result = KERNEL_Bracket([&] {
        prepareTranslator();
        // The shapes are in inches; the XCAF writer scales them into the
        // file's unit from there.
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
        Interface_Static::SetCVal("write.iges.unit", unit);
        Interface_Static::SetIVal("write.iges.brep.mode", options.msbo ? 1 : 0);
        if (options.trimCurvePref >= 0) Interface_Static::SetIVal("write.surfacecurve.mode", options.trimCurvePref ? 1 : 0);
        doc = newDocument();
        written = fillDocument(doc, list, options.splines != 0, &pointColours);
        if (written == 0) return;
        IGESCAFControl_Writer writer;
        writer.SetColorMode(Standard_True);
        writer.SetNameMode(Standard_False);
        writer.SetLayerMode(Standard_False);
        Handle(XlateIndicator) indicator = new XlateIndicator(options.progress);
        if (!writer.Transfer(doc, indicator->Start())) throw Standard_Failure("The model could not be translated to IGES.");
        colourWrittenPoints(writer.Model(), pointColours, XIGES_InchesPerUnit(unit));
        IGESData_GlobalSection header = writer.Model()->GlobalSection();
        const std::string author = options.author.empty() ? "unknown" : options.author;
        const std::string company = options.company.empty() ? "unknown" : options.company;
        header.SetAuthorName(new TCollection_HAsciiString(author.c_str()));
        header.SetCompanyName(new TCollection_HAsciiString(company.c_str()));
        if (!options.application.empty()) header.SetSystemId(new TCollection_HAsciiString(options.application.c_str()));
        writer.Model()->SetGlobalSection(header);
        wrote = writer.Write(where.c_str()) == Standard_True;
        messages += XLATE_CheckMessages(writer.TransferProcess()->CheckList(Standard_False));
    });
    closeDocument(doc);
    if (result.ok() && written == 0) return failure(KERR_XLATE_NOTHING, "Nothing was written.");
    if (result.ok() && !wrote) result = failure(KERR_XLATE_WRITE, "The file " + where + " could not be written.");
    logTo(logPath, messages + std::to_string(written) +
                       (result.ok() ? " entities written to " : " entities not written to ") + where + " in " + unit +
                       ".\n");
    return result;
}

Pt3D GEI_VertexPosition(ENTITY* vertex)
{
    if (vertex == nullptr || vertex->Kind() != KernelKind::Vertex) return Pt3D{0, 0, 0};
    return KERNEL_VertexPoint(vertex);
}

outcome api_mk_by_faces(long count, FACE** faces, BODY*& body)
{
    body = nullptr;
    if (count <= 0 || faces == nullptr) return failure(KERR_NULL_ENTITY, "");
    BODY* made = nullptr;
    outcome result = KERNEL_Bracket([&] {
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        std::vector<std::pair<TopoDS_Shape, TopoAttributes>> carried;
        for (long i = 0; i < count; ++i) {
            if (faces[i] == nullptr) throw Standard_Failure("no face");
            BRepBuilderAPI_Copy copier(KERNEL_SubShape(faces[i]), Standard_True, Standard_False);
            const TopoDS_Shape copy = copier.Shape();
            if (count == 1) {
                made = KERNEL_MakeBody(copy);
            } else {
                builder.Add(all, copy);
            }
            TopoAttributes attributes;
            if (const TopoAttributes* own = KERNEL_Attributes(faces[i], false)) attributes = *own;
            rgb_color inherited;
            if (!attributes.hasColour && GEI_GetAcisColor(faces[i], true, &inherited)) {
                attributes.hasColour = true;
                attributes.colour = inherited;
            }
            carried.emplace_back(copy, attributes);
        }
        if (made == nullptr) made = KERNEL_MakeBody(all);
        for (const auto& [face, attributes] : carried)
            if (!attributes.empty()) made->data().attributes[KERNEL_Key(face)] = attributes;
    });
    if (!result.ok()) {
        delete made;
        return result;
    }
    body = made;
    return result;
}

void api_del_entity_list(std::vector<ENTITY*>& list)
{
    std::set<ENTITY*> gone;
    for (ENTITY* entity : list) {
        if (entity == nullptr) continue;
        ENTITY* owner = entity->Kind() == KernelKind::Point ? entity : entity->Owner();
        if (owner == nullptr || !gone.insert(owner).second) continue;
        delete owner;
    }
    list.clear();
}

// ---------------------------------------------------------------------------
// STEP

outcome api_initialize_xstep() { return api_initialize_xiges(); }

outcome api_terminate_xstep() { return api_terminate_xiges(); }

outcome api_xstep_read(std::vector<ENTITY*>& list, const char* path, const char* logPath, XlateProgressFn progress)
{
    const std::string where = path != nullptr ? path : "";
    if (where.empty()) return failure(KERR_XLATE_READ, "No STEP file was named.");
    std::string why;
    const StepModuleApi* module = stepModule(why);
    if (module == nullptr) return failure(KERR_XLATE_NOT_STARTED, why);
    std::vector<ENTITY*> made;
    Handle(TDocStd_Document) doc;
    std::string messages;
    outcome result = KERNEL_Bracket([&] {
        doc = newDocument();
        Handle(XlateIndicator) indicator = new XlateIndicator(progress);
        module->read(where.c_str(), doc, messages, indicator->Start());
        logModuleErrors(messages, "files/stepread");
        XlateReadOptions options;
        classifyRoots(doc, made, options);
        if (made.empty()) throw Standard_Failure(("The file " + where + " holds no STEP entity.").c_str());
    });
    closeDocument(doc);
    logTo(logPath, messages + std::to_string(made.size()) + (result.ok() ? " entities read from " : " entities lost from ") +
                       where + ".\n");
    return handOverRead(result, where, made, list);
}

outcome api_xstep_write(const std::vector<ENTITY*>& list, const char* path, const char* logPath,
                        const StepHeader& header, XlateProgressFn progress)
{
    const std::string where = path != nullptr ? path : "";
    if (where.empty()) return failure(KERR_XLATE_WRITE, "No STEP file was named.");
    std::string why;
    const StepModuleApi* module = stepModule(why);
    if (module == nullptr) return failure(KERR_XLATE_NOT_STARTED, why);
    Handle(TDocStd_Document) doc;
    int written = 0;
    std::string messages;
    bool wrote = false;
    outcome result = KERNEL_Bracket([&] {
        doc = newDocument();
        written = fillDocument(doc, list, false);
        if (written == 0) return;
        Handle(XlateIndicator) indicator = new XlateIndicator(progress);
        wrote = module->write(doc, where.c_str(), header, messages, indicator->Start());
        logModuleErrors(messages, "files/stepwrite");
    });
    closeDocument(doc);
    if (result.ok() && written == 0) return failure(KERR_XLATE_NOTHING, "Nothing was written.");
    if (result.ok() && !wrote) result = failure(KERR_XLATE_WRITE, "The file " + where + " could not be written.");
    logTo(logPath, messages + std::to_string(written) +
                       (result.ok() ? " entities written to " : " entities not written to ") + where + ".\n");
    return result;
}

void XSTEP_SettleRelease()
{
    std::string why;
    if (const StepModuleApi* module = stepModule(why)) module->settle();
}

outcome api_make_cuboid(double x, double y, double z, BODY*& body)
{
    body = nullptr;
    if (!(x > 0) || !(y > 0) || !(z > 0)) return failure(KERR_NOT_DONE, "A block needs three positive sizes.");
    BODY* made = nullptr;
    outcome result = KERNEL_Bracket([&] {
        BRepPrimAPI_MakeBox box(x, y, z);
        made = KERNEL_MakeBody(box.Shape());
    });
    if (result.ok()) body = made;
    return result;
}
