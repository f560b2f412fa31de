// The STEP and IGES translations as the helper runs them: OCCT's IGES
// translator and the STEP translator's module between a file and the root
// shapes in their colours, and the byte streams of the jobs and answers.
#include "kernel/xlate_jobs.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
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
#include <IGESSolid_EdgeList.hxx>
#include <IGESSolid_Loop.hxx>
#include <IGESSolid_VertexList.hxx>
#include <Interface_Static.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <NCollection_DataMap.hxx>
#include <Quantity_Color.hxx>
#include <Standard_ConstructionError.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <Transfer_FinderProcess.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "kernel/helper_process.h"
#include "kernel/hidden_line_scene.h"
#include "kernel/leak_checks.h"
#include "kernel/occt_body.h"
#include "kernel/step_module/step_module.h"
#include "kernel/xlate_screen.h"

namespace kernel {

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

// The STEP translator's module once loaded.
const StepModuleApi* g_stepLoaded = nullptr;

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
                g_stepLoaded = found;
                return;
            }
            failure = path + " is not the STEP translator of this program.";
        }
        if (failure.empty()) failure = "The STEP translator (libkestro-step.so) was not found.";
    });
    why = failure;
    return api;
}

// The transfer's progress handed on at most ten times a second; a stop
// asked there ends the transfer at its next poll.
class JobIndicator : public Message_ProgressIndicator {
public:
    explicit JobIndicator(const XlateProgress& fn) : m_fn(fn) {}
    Standard_Boolean UserBreak() override { return m_stop; }
    void Show(const Message_ProgressScope&, const Standard_Boolean force) override
    {
        if (!m_fn) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && m_shown && now - m_last < std::chrono::milliseconds(100)) return;
        m_shown = true;
        m_last = now;
        if (m_fn(GetPosition())) m_stop = true;
    }

private:
    const XlateProgress& m_fn;
    bool m_stop = false;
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

void countRoots(XSControl_Reader& reader, int64_t statistics[11])
{
    std::fill(statistics, statistics + 11, 0);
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
            ++statistics[2 * group];
            if (!process.IsNull() && process->IsBound(entity)) ++statistics[2 * group + 1];
        }
    }
    statistics[10] = model->NbEntities();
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

XlateShape shapeOf(const TopoDS_Shape& shape, const Quantity_Color* colour)
{
    XlateShape s;
    s.shape = shape;
    if (colour != nullptr) {
        s.coloured = 1;
        const NCollection_Vec3<float>& rgb = colour->Rgb();
        std::copy(rgb.GetData(), rgb.GetData() + 3, s.rgb);
    }
    return s;
}

Quantity_Color colourOf(const XlateShape& s) { return Quantity_Color(NCollection_Vec3<float>(s.rgb[0], s.rgb[1], s.rgb[2])); }

// The free shapes of a translated document in their colours.
void collectRoots(const Handle(TDocStd_Document) & doc, std::vector<XlateShape>& out)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    shapes->GetFreeShapes(roots);
    for (int i = 1; i <= roots.Length(); ++i) {
        const TopoDS_Shape shape = shapes->GetShape(roots.Value(i));
        // A root the transfer made nothing of (a solid of no faces) is
        // nothing to hand over.
        if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_VERTEX).More()) continue;
        Quantity_Color colour;
        const bool coloured = rootColour(colours, roots.Value(i), shape, colour);
        out.push_back(shapeOf(shape, coloured ? &colour : nullptr));
    }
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

// The shapes to write as free shapes of the document, each in its colour;
// the number added. With `splines` faces go as NURBS; a shape whose
// conversion fails goes with its faces as they are, and the messages say so.
int fillDocument(const Handle(TDocStd_Document) & doc, const std::vector<XlateShape>& list, bool splines,
                 bool failConversions, std::string& messages, std::vector<PointColour>* pointColours = nullptr)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    int added = 0;
    for (const XlateShape& entry : list) {
        TopoDS_Shape shape = entry.shape;
        if (shape.IsNull()) continue;
        if (splines && shape.ShapeType() <= TopAbs_FACE) {
            try {
                if (failConversions) throw Standard_ConstructionError("the conversion a test fails");
                BRepBuilderAPI_NurbsConvert nurbs(shape, Standard_True);
                if (nurbs.IsDone()) shape = nurbs.Shape();
            } catch (const Standard_Failure& e) {
                const char* why = e.GetMessageString();
                messages += std::string("Warning: the faces of shape ") + std::to_string(added + 1) +
                            " could not be converted to NURBS (" +
                            (why != nullptr && *why != 0 ? why : e.DynamicType()->Name()) +
                            "); they are written unconverted\n";
            }
        }
        const TDF_Label label = shapes->AddShape(shape, Standard_False);
        if (!entry.name.empty()) TDataStd_Name::Set(label, TCollection_ExtendedString(entry.name.c_str()));
        if (entry.coloured != 0) {
            const Quantity_Color colour = colourOf(entry);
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

double inchesPerUnit(const std::string& unit)
{
    struct Row {
        const char* text;
        double inches;
    };
    static const Row rows[] = {{"INCH", 1.0}, {"FT", 12.0}, {"MM", 1.0 / 25.4}, {"CM", 1.0 / 2.54}, {"M", 1.0 / 0.0254}};
    for (const Row& row : rows)
        if (unit == row.text) return row.inches;
    return 0;
}

// The file is screened before the reader sees it: one that fails is refused
// with the reason, the file named.
void screenFile(const std::string& where, std::string (*screen)(const std::string&), const char* kind)
{
    std::ifstream in(where, std::ios::binary);
    if (!in) throw Standard_Failure(("The file " + where + " cannot be opened.").c_str());
    // Read in one piece where the file tells its size, else character by
    // character.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    } else {
        in.clear();
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string why = screen(text);
    if (!why.empty())
        throw Standard_Failure(("The file " + where + " cannot be read as " + kind + ": " + why + ".").c_str());
}

// Why the loops of a solid's faces cannot be followed, empty when they can.
// Each edge of a loop names an edge list (kind 0) or a vertex list (kind 1)
// and its place in it; the loader keeps an edge whose list is of the other
// kind, and OCCT's boundary transfer takes the list for what the kind says
// and crashes on it.
std::string igesLoopFault(const Handle(Interface_InterfaceModel) & model)
{
    for (int n = 1; n <= model->NbEntities(); ++n) {
        Handle(IGESSolid_Loop) loop = Handle(IGESSolid_Loop)::DownCast(model->Value(n));
        if (loop.IsNull()) continue;
        for (int i = 1; i <= loop->NbEdges(); ++i) {
            const Handle(IGESData_IGESEntity) list = loop->Edge(i);
            const int at = loop->ListIndex(i);
            int size = -1;
            if (loop->EdgeType(i) == 0) {
                if (Handle(IGESSolid_EdgeList) edges = Handle(IGESSolid_EdgeList)::DownCast(list); !edges.IsNull())
                    size = edges->NbEdges();
            } else if (loop->EdgeType(i) == 1) {
                if (Handle(IGESSolid_VertexList) vertices = Handle(IGESSolid_VertexList)::DownCast(list);
                    !vertices.IsNull())
                    size = vertices->NbVertices();
            }
            const std::string edge = "entity " + std::to_string(n) + " is damaged (edge " + std::to_string(i) +
                                     " of its loop ";
            if (size < 0) return edge + "names no list of its kind)";
            if (at < 1 || at > size) return edge + "lies outside its list)";
            for (int k = 1; k <= loop->NbParameterCurves(i); ++k)
                if (loop->ParametricCurve(i, k).IsNull()) return edge + "names no curve)";
        }
    }
    return std::string();
}

void readIges(const XlateRequest& request, XlateAnswer& answer, const XlateProgress& progress)
{
    const std::string& where = request.path;
    screenFile(where, xlateScreenIges, "IGES");
    prepareTranslator();
    Interface_Static::SetCVal("xstep.cascade.unit", request.unit.c_str());
    Interface_Static::SetIVal("read.surfacecurve.mode", request.curveMode);
    // The reader's shape fixing may grow edge and vertex tolerances up to
    // this bound, which it takes in the session's unit: its default of 1
    // means a millimetre, but in inches it let a 4 mm part's edges grow
    // tolerances near an inch, so that its faces were meshed and stitched
    // the wrong way round. It stays a millimetre whatever the unit.
    const double inches = inchesPerUnit(request.unit);
    Interface_Static::SetIVal("read.maxprecision.mode", 0);
    Interface_Static::SetRVal("read.maxprecision.val", inches > 0 ? 1.0 / 25.4 / inches : 1.0 / 25.4);
    IGESCAFControl_Reader reader;
    reader.SetColorMode(Standard_True);
    reader.SetNameMode(Standard_False);
    reader.SetLayerMode(Standard_False);
    if (reader.ReadFile(where.c_str()) != IFSelect_RetDone)
        throw Standard_Failure(("The file " + where + " cannot be read as IGES.").c_str());
    Handle(Interface_InterfaceModel) model = reader.Model();
    if (model.IsNull() || model->NbEntities() == 0)
        throw Standard_Failure(("The file " + where + " holds no IGES entity.").c_str());
    std::string fault = XLATE_ModelFault(model);
    if (fault.empty()) fault = igesLoopFault(model);
    if (!fault.empty()) {
        // The entities of a damaged file may hold each other (a line whose
        // view is the group that holds it): their references between them
        // are cleared, or they would never be freed.
        model->ClearEntities();
        throw Standard_Failure(("The file " + where + " cannot be read as IGES: " + fault + ".").c_str());
    }
    Handle(TDocStd_Document) doc = newDocument();
    try {
        Handle(JobIndicator) indicator = new JobIndicator(progress);
        reader.Transfer(doc, indicator->Start());
        countRoots(reader, answer.statistics);
        collectRoots(doc, answer.shapes);
    } catch (...) {
        closeDocument(doc);
        throw;
    }
    closeDocument(doc);
}

void writeIges(const XlateRequest& request, XlateAnswer& answer, const XlateProgress& progress)
{
    const std::string& where = request.path;
    const std::string unit = inchesPerUnit(request.unit) > 0 ? request.unit : "INCH";
    prepareTranslator();
    // The shapes are in inches; the XCAF writer scales them into the
    // file's unit from there.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    Interface_Static::SetCVal("write.iges.unit", unit.c_str());
    Interface_Static::SetIVal("write.iges.brep.mode", request.msbo ? 1 : 0);
    if (request.trimCurvePref >= 0) Interface_Static::SetIVal("write.surfacecurve.mode", request.trimCurvePref ? 1 : 0);
    Handle(TDocStd_Document) doc = newDocument();
    try {
        std::vector<PointColour> pointColours;
        answer.written = fillDocument(doc, request.shapes, request.splines != 0, request.failConversions,
                                      answer.messages, &pointColours);
        if (answer.written > 0) {
            IGESCAFControl_Writer writer;
            writer.SetColorMode(Standard_True);
            writer.SetNameMode(Standard_False);
            writer.SetLayerMode(Standard_False);
            Handle(JobIndicator) indicator = new JobIndicator(progress);
            if (!writer.Transfer(doc, indicator->Start()))
                throw Standard_Failure("The model could not be translated to IGES.");
            colourWrittenPoints(writer.Model(), pointColours, inchesPerUnit(unit));
            IGESData_GlobalSection header = writer.Model()->GlobalSection();
            const std::string author = request.author.empty() ? "unknown" : request.author;
            const std::string company = request.company.empty() ? "unknown" : request.company;
            header.SetAuthorName(new TCollection_HAsciiString(author.c_str()));
            header.SetCompanyName(new TCollection_HAsciiString(company.c_str()));
            if (!request.application.empty())
                header.SetSystemId(new TCollection_HAsciiString(request.application.c_str()));
            if (!request.fileName.empty())
                header.SetFileName(new TCollection_HAsciiString(request.fileName.c_str()));
            writer.Model()->SetGlobalSection(header);
            answer.wrote = writer.Write(where.c_str()) == Standard_True ? 1 : 0;
            answer.messages += XLATE_CheckMessages(writer.TransferProcess()->CheckList(Standard_False));
        }
    } catch (...) {
        closeDocument(doc);
        throw;
    }
    closeDocument(doc);
}

void runStep(const XlateRequest& request, XlateAnswer& answer, const XlateProgress& progress)
{
    std::string why;
    const StepModuleApi* module = stepModule(why);
    if (module == nullptr) {
        answer.err = KERR_XLATE_NOT_STARTED;
        answer.message = why;
        return;
    }
    Handle(TDocStd_Document) doc = newDocument();
    try {
        Handle(JobIndicator) indicator = new JobIndicator(progress);
        if (request.operation == kXlateRead) {
            screenFile(request.path, xlateScreenStep, "STEP");
            module->read(request.path.c_str(), doc, answer.messages, indicator->Start());
            collectRoots(doc, answer.shapes);
        } else {
            answer.written = fillDocument(doc, request.shapes, false, false, answer.messages);
            if (answer.written > 0)
                answer.wrote = module->write(doc, request.path.c_str(), request.header, answer.messages,
                                             indicator->Start())
                                   ? 1
                                   : 0;
        }
    } catch (...) {
        closeDocument(doc);
        throw;
    }
    closeDocument(doc);
}

constexpr uint32_t kRequestMark = 0x4b584c51;  // "KXLQ"
constexpr uint32_t kAnswerMark = 0x4b584c41;   // "KXLA"

using wire::get;
using wire::getBytes;
using wire::put;
using wire::putBytes;

// The shapes as their colours, then one compound of them all in binary
// BRep form (shapes they share stay shared).
void putShapes(std::string& out, const std::vector<XlateShape>& shapes)
{
    put(out, static_cast<uint64_t>(shapes.size()));
    if (shapes.empty()) return;
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const XlateShape& s : shapes) {
        put(out, s.coloured);
        for (float v : s.rgb) put(out, v);
        putBytes(out, s.name);
        builder.Add(all, s.shape);
    }
    putBytes(out, hlrWriteShape(all));
}

bool getShapes(const std::string& in, size_t& at, std::vector<XlateShape>& shapes)
{
    uint64_t n = 0;
    if (!get(in, at, n) || n > in.size()) return false;
    shapes.assign(static_cast<size_t>(n), XlateShape());
    if (n == 0) return true;
    for (XlateShape& s : shapes) {
        if (!get(in, at, s.coloured)) return false;
        for (float& v : s.rgb)
            if (!get(in, at, v)) return false;
        if (!getBytes(in, at, s.name)) return false;
    }
    std::string bytes;
    TopoDS_Shape all;
    if (!getBytes(in, at, bytes) || !hlrReadShape(bytes, all) || all.IsNull()) return false;
    size_t i = 0;
    for (TopoDS_Iterator it(all); it.More(); it.Next(), ++i) {
        if (i >= shapes.size()) return false;
        shapes[i].shape = it.Value();
    }
    return i == shapes.size();
}

}  // namespace

void xlateRun(const XlateRequest& request, XlateAnswer& answer, const XlateProgress& progress)
{
    answer = XlateAnswer();
    const outcome result = KERNEL_Bracket([&] {
        if (request.format != kXlateIges && request.format != kXlateStep)
            throw Standard_Failure("The translator was asked for a kind of file it does not know.");
        if (request.format == kXlateStep) runStep(request, answer, progress);
        else if (request.operation == kXlateRead) readIges(request, answer, progress);
        else writeIges(request, answer, progress);
    });
    if (!result.ok()) {
        answer.err = result.err;
        answer.message = result.message;
        answer.shapes.clear();
    }
}

void xlateSettle()
{
    if (g_stepLoaded != nullptr) g_stepLoaded->settle();
}

std::string xlateWriteRequest(const XlateRequest& r)
{
    std::string out;
    put(out, kRequestMark);
    put(out, r.operation);
    put(out, r.format);
    putBytes(out, r.path);
    putBytes(out, r.unit);
    put(out, r.curveMode);
    put(out, r.msbo);
    put(out, r.splines);
    put(out, r.trimCurvePref);
    for (const std::string* s : {&r.author, &r.company, &r.application, &r.fileName, &r.header.fileName, &r.header.author,
                                 &r.header.organisation, &r.header.description, &r.header.implementationLevel,
                                 &r.header.preprocessor, &r.header.originatingSystem, &r.header.authorisation})
        putBytes(out, *s);
    putShapes(out, r.shapes);
    return out;
}

bool xlateReadRequest(const std::string& in, XlateRequest& r)
{
    size_t at = 0;
    uint32_t mark = 0;
    if (!get(in, at, mark) || mark != kRequestMark) return false;
    if (!get(in, at, r.operation) || !get(in, at, r.format) || !getBytes(in, at, r.path) || !getBytes(in, at, r.unit) ||
        !get(in, at, r.curveMode) || !get(in, at, r.msbo) || !get(in, at, r.splines) || !get(in, at, r.trimCurvePref))
        return false;
    for (std::string* s : {&r.author, &r.company, &r.application, &r.fileName, &r.header.fileName, &r.header.author,
                           &r.header.organisation, &r.header.description, &r.header.implementationLevel,
                           &r.header.preprocessor, &r.header.originatingSystem, &r.header.authorisation})
        if (!getBytes(in, at, *s)) return false;
    return getShapes(in, at, r.shapes) && at == in.size();
}

std::string xlateWriteAnswer(const XlateAnswer& a)
{
    std::string out;
    put(out, kAnswerMark);
    put(out, a.err);
    putBytes(out, a.message);
    putBytes(out, a.messages);
    for (int64_t v : a.statistics) put(out, v);
    put(out, a.written);
    put(out, a.wrote);
    putShapes(out, a.shapes);
    return out;
}

bool xlateReadAnswer(const std::string& in, XlateAnswer& a)
{
    size_t at = 0;
    uint32_t mark = 0;
    if (!get(in, at, mark) || mark != kAnswerMark) return false;
    if (!get(in, at, a.err) || !getBytes(in, at, a.message) || !getBytes(in, at, a.messages)) return false;
    for (int64_t& v : a.statistics)
        if (!get(in, at, v)) return false;
    if (!get(in, at, a.written) || !get(in, at, a.wrote)) return false;
    return getShapes(in, at, a.shapes) && at == in.size();
}

}  // namespace kernel
