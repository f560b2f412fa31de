// The exchange translator over OCCT's IGES and STEP translators, which run
// in the helper process kestro-xlate: its life cycle, the reading of a file
// into kernel entities classed for the program's kind handlers from the
// root shapes the helper hands back, the conversion statistics of the last
// read, and the writing of bodies, edges and free points. A helper that
// crashes, hangs or fails ends the read or write with a message; nothing of
// it reaches the caller's list.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Quantity_Color.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "base/msglog.h"
#include "base/private_files.h"
#include "kernel/helper_process.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "kernel/step_translator.h"
#include "kernel/xlate_jobs.h"

// Set by the abort poll (kernel_startup.cpp).
void KERNEL_MarkInterrupted();

namespace {

int g_starts = 0;
long g_statistics[11] = {};

// The file keeps colours as percentages of a few digits: each component is
// put back on the nearest of the program's 256 steps.
void setColour(ENTITY* entity, const Quantity_Color& colour)
{
    double r = 0, g = 0, b = 0;
    colour.Values(r, g, b, Quantity_TOC_sRGB);
    auto step = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255.0) / 255.0; };
    GEI_SetAcisColor(rgb_color{step(r), step(g), step(b)}, entity);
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

// OCCT's IGES reader places an entity written through a mirroring
// transform (a matrix of determinant -1, as OCCT writes surfaces of
// revolution) with a location of scale -1. The rest of the kernel takes a
// location for a rigid motion: the healer's simplification refuses it and
// the faceter turns such a face's triangles inside out. The mirror goes into
// the geometry instead, the shape turned so that it faces as the mirrored
// shape does.
TopoDS_Shape withRigidLocation(const TopoDS_Shape& shape)
{
    const gp_Trsf& placed = shape.Location().Transformation();
    if (!placed.IsNegative() && std::fabs(placed.ScaleFactor() - 1.0) < 1e-12) return shape;
    BRepBuilderAPI_Transform mirrored(shape.Located(TopLoc_Location()), placed, Standard_True);
    return mirrored.IsDone() ? mirrored.Shape() : shape;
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
    void classify(const TopoDS_Shape& placed, const Quantity_Color* colour)
    {
        const TopoDS_Shape shape = placed.ShapeType() == TopAbs_COMPOUND ? placed : withRigidLocation(placed);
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

outcome failure(int err, const std::string& message)
{
    outcome result;
    result.err = err;
    result.message = message;
    return result;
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
// A new log file made exclusively (an old one of ours goes first; a planted
// link is removed, never followed).
int openLog(const char* path)
{
    if (path == nullptr || *path == 0) return -1;
    return PrivateTempFile::openFresh(path);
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

// A failed read or write in the program's log, naming the file and the
// format (a stop by the user is no failure).
void logFailure(const outcome& result, const char* kind, bool reading, const std::string& where)
{
    if (result.ok() || result.err == KERR_INTERRUPTED || result.err == KERR_XLATE_NOTHING) return;
    const std::string text = std::string("The ") + kind + " file " + where + " could not be " +
                             (reading ? "read: " : "written: ") + find_err_mess(result.err) +
                             (result.message.empty() ? "" : " (" + result.message + ")");
    MSGLOG_AddErrorMsg(text.c_str(), reading ? "kernel/xlate read" : "kernel/xlate write", 0);
}

// A read's end: its entities appended to the caller's list, or deleted with
// the failure given the translator's error code when it names the file.
outcome handOverRead(outcome result, const char* kind, const std::string& where, std::vector<ENTITY*>& made,
                     std::vector<ENTITY*>& list)
{
    if (!result.ok()) {
        api_del_entity_list(made);
        if (result.err == KERR_EXCEPTION && result.message.find(where) != std::string::npos)
            result.err = result.message.find("holds no") != std::string::npos ? KERR_XLATE_EMPTY : KERR_XLATE_READ;
        logFailure(result, kind, true, where);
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

// The messages' notes for the user ("Note: " lines), without the mark,
// a line each.
std::string noteLines(const std::string& messages)
{
    std::string notes;
    for (size_t start = 0; start < messages.size();) {
        size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        if (messages.compare(start, 6, "Note: ") == 0) notes += messages.substr(start + 6, end - start - 6) + "\n";
        start = end + 1;
    }
    if (!notes.empty()) notes.pop_back();
    return notes;
}

// The text as the whole of a new log file at the path (none when null).
void logTo(const char* path, const std::string& text)
{
    const int log = openLog(path);
    if (log < 0) return;
    writeLog(log, text);
    ::close(log);
}

// The translators' helper, started beside the program (or the test), else
// from the build tree; it stays up between jobs.
#ifndef KESTRO_XLATE_WORKER_PATH
#define KESTRO_XLATE_WORKER_PATH nullptr
#endif
kernel::HelperProcess& translatorHelper()
{
    static kernel::HelperProcess helper("kestro-xlate", "KESTRO_XLATE_WORKER", KESTRO_XLATE_WORKER_PATH);
    return helper;
}
int g_fault = 0;
double g_timeout = 600;
bool g_inProcess = false;

using Clock = std::chrono::steady_clock;

// How the helper ended, for the message: its signal's name or exit status.
std::string endOf(int status)
{
    if (status != -1 && WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return "it crashed (" + std::string(name != nullptr ? name : "signal") + ")";
    }
    if (status != -1 && WIFEXITED(status)) return "it ended with status " + std::to_string(WEXITSTATUS(status));
    return "it ended";
}

// Runs the job in the helper and waits for its answer, handing the
// progress it sends to `progress` and polling the abort key meanwhile. A
// crash, a hang past the time limit, an abort or a damaged answer ends the
// helper (the next job starts a new one) and the job with a message that
// names the file; OCCT's own failures come back in the answer.
outcome runJob(const kernel::XlateRequest& request, kernel::XlateAnswer& answer, XlateProgressFn progress)
{
    const std::string kind = request.format == kernel::kXlateStep ? "STEP" : "IGES";
    const std::string doing = std::string(request.operation == kernel::kXlateRead ? "reading " : "writing ") + request.path;
    if (g_inProcess) {
        kernel::xlateRun(request, answer, [progress](double fraction) {
            int abort = 0;
            if (progress != nullptr) progress(fraction, abort);
            ACISCheckInterrupt(nullptr);
            return abort != 0 || GEI_InterruptPending();
        });
        return outcome{};
    }
    std::string job;
    outcome made = KERNEL_Bracket([&] { job = kernel::xlateWriteRequest(request); });
    if (!made.ok()) return made;
    job = "J " + std::to_string(job.size()) + " " + std::to_string(g_fault) + "\n" + job;
    g_fault = 0;
    kernel::HelperProcess& helper = translatorHelper();
    bool sent = false;
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
        if (!helper.Start())
            return failure(KERR_XLATE_NOT_STARTED, "The " + kind + " translator (" + helper.Path() + ") could not be started.");
        sent = helper.Send(job);
        // A helper that ended between jobs: once more with a new one.
        if (!sent) helper.Stop();
    }
    if (!sent) return failure(KERR_XLATE_NOT_STARTED, "The " + kind + " translator takes no job.");
    job.clear();
    std::string incoming;
    size_t length = 0;  // of the answer, once its header came
    bool answered = false;
    std::string broken;  // why the job ended without an answer
    auto lastNews = Clock::now();
    outcome waited = KERNEL_Bracket([&] {
        for (;;) {
            const size_t before = incoming.size();
            const bool open = helper.Receive(incoming);
            if (incoming.size() > before) lastNews = Clock::now();
            while (length == 0) {
                const size_t eol = incoming.find('\n');
                if (eol == std::string::npos) break;
                const std::string line = incoming.substr(0, eol);
                incoming.erase(0, eol + 1);
                double fraction = 0;
                unsigned long long n = 0;
                if (std::sscanf(line.c_str(), "P %lf", &fraction) == 1) {
                    int abort = 0;
                    if (progress != nullptr) progress(std::clamp(fraction, 0.0, 1.0), abort);
                    if (abort != 0) KERNEL_MarkInterrupted();
                } else if (std::sscanf(line.c_str(), "R %llu", &n) == 1 && n > 0 && n < (1ull << 40)) {
                    length = static_cast<size_t>(n);
                } else {
                    broken = "it answered what it was not asked";
                    return;
                }
            }
            if (length > 0 && incoming.size() >= length) {
                if (incoming.size() == length && kernel::xlateReadAnswer(incoming, answer)) answered = true;
                else broken = "its answer was damaged";
                return;
            }
            if (!open) {
                helper.Stop();
                broken = endOf(helper.EndStatus());
                return;
            }
            if (g_timeout > 0 && std::chrono::duration<double>(Clock::now() - lastNews).count() > g_timeout) {
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", g_timeout);
                broken = std::string("it did not answer for ") + seconds + " seconds and was stopped";
                return;
            }
            ACISCheckInterrupt(kind.c_str());
            if (GEI_InterruptPending()) return;
            helper.Wait(2);
        }
    });
    // OCCT's readers leave behind what a damaged file made of their tables
    // (entities that hold each other, a model the loader gave up on): the
    // helper that failed a read goes, and that memory with it.
    if (!answered || (request.operation == kernel::kXlateRead && answer.err != 0)) helper.Stop();
    if (!answered) answer = kernel::XlateAnswer();
    if (!waited.ok()) return waited;  // an abort, or a failure on our side
    if (!answered) {
        const std::string message = "The " + kind + " translator failed while " + doing + ": " + broken + ".";
        return failure(request.operation == kernel::kXlateRead ? KERR_XLATE_READ : KERR_XLATE_WRITE, message);
    }
    return outcome{};
}

// The job's failure as an outcome (none when it succeeded).
outcome answerOutcome(const kernel::XlateAnswer& answer)
{
    outcome result;
    result.err = answer.err;
    result.message = answer.message;
    return result;
}

// The root shapes of a read classed into kernel entities in their colours.
outcome classifyRoots(const kernel::XlateAnswer& answer, std::vector<ENTITY*>& made, const XlateReadOptions& options)
{
    return KERNEL_Bracket([&] {
        Classifier classifier{made, options};
        for (const kernel::XlateShape& root : answer.shapes) {
            if (root.shape.IsNull()) continue;
            const Quantity_Color colour(NCollection_Vec3<float>(root.rgb[0], root.rgb[1], root.rgb[2]));
            classifier.classify(root.shape, root.coloured != 0 ? &colour : nullptr);
        }
    });
}

// The listed kernel entities as shapes to write, each in its colour and
// with the name at its place in `names`.
outcome gatherShapes(const std::vector<ENTITY*>& list, std::vector<kernel::XlateShape>& out,
                     const std::vector<std::string>& names = {})
{
    return KERNEL_Bracket([&] {
        for (size_t i = 0; i < list.size(); ++i) {
            ENTITY* entity = list[i];
            if (entity == nullptr) continue;
            kernel::XlateShape s;
            if (i < names.size()) s.name = names[i];
            s.shape = shapeToWrite(entity);
            if (s.shape.IsNull()) continue;
            rgb_color c;
            if (GEI_GetAcisColor(entity, true, &c)) {
                const Quantity_Color colour(c.red, c.green, c.blue, Quantity_TOC_sRGB);
                const NCollection_Vec3<float>& rgb = colour.Rgb();
                s.coloured = 1;
                std::copy(rgb.GetData(), rgb.GetData() + 3, s.rgb);
            }
            out.push_back(s);
        }
    });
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
    kernel::XlateRequest request;
    request.format = kernel::kXlateIges;
    request.path = where;
    request.unit = options.unit != nullptr ? options.unit : "INCH";
    request.curveMode = options.trimmedCurvePref == 1 ? 2 : options.trimmedCurvePref == 2 ? 3 : 0;
    std::fill(std::begin(g_statistics), std::end(g_statistics), 0L);
    kernel::XlateAnswer answer;
    outcome result = runJob(request, answer, options.progress);
    if (result.ok()) result = answerOutcome(answer);
    std::vector<ENTITY*> made;
    if (result.ok()) {
        std::copy(std::begin(answer.statistics), std::end(answer.statistics), std::begin(g_statistics));
        result = classifyRoots(answer, made, options);
    }
    return handOverRead(result, "IGES", where, made, list);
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
    kernel::XlateRequest request;
    request.operation = kernel::kXlateWrite;
    request.format = kernel::kXlateIges;
    request.path = where;
    request.unit = unit;
    request.msbo = options.msbo ? 1 : 0;
    request.splines = options.splines != 0 ? 1 : 0;
    request.trimCurvePref = options.trimCurvePref;
    request.author = options.author;
    request.company = options.company;
    request.application = options.application;
    request.fileName = options.fileName;
    kernel::XlateAnswer answer;
    outcome result = gatherShapes(list, request.shapes);
    if (result.ok() && request.shapes.empty()) return failure(KERR_XLATE_NOTHING, "Nothing was written.");
    if (result.ok()) result = runJob(request, answer, options.progress);
    if (result.ok()) result = answerOutcome(answer);
    if (result.ok() && answer.written == 0) return failure(KERR_XLATE_NOTHING, "Nothing was written.");
    if (result.ok() && answer.wrote == 0) result = failure(KERR_XLATE_WRITE, "The file " + where + " could not be written.");
    logModuleErrors(answer.messages, "files/igeswrite");
    logTo(logPath, answer.messages + std::to_string(answer.written) +
                       (result.ok() ? " entities written to " : " entities not written to ") + where + " in " + unit +
                       ".\n");
    logFailure(result, "IGES", false, where);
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
    kernel::XlateRequest request;
    request.format = kernel::kXlateStep;
    request.path = where;
    kernel::XlateAnswer answer;
    outcome result = runJob(request, answer, progress);
    if (result.ok()) result = answerOutcome(answer);
    logModuleErrors(answer.messages, "files/stepread");
    std::vector<ENTITY*> made;
    if (result.ok()) result = classifyRoots(answer, made, XlateReadOptions{});
    if (result.ok() && made.empty()) result = failure(KERR_XLATE_EMPTY, "The file " + where + " holds no STEP entity.");
    // What the transfer left out is said to the user with the read.
    if (result.ok()) result.message = noteLines(answer.messages);
    logTo(logPath, answer.messages + std::to_string(made.size()) +
                       (result.ok() ? " entities read from " : " entities lost from ") + where + ".\n");
    return handOverRead(result, "STEP", where, made, list);
}

outcome api_xstep_write(const std::vector<ENTITY*>& list, const char* path, const char* logPath,
                        const StepHeader& header, XlateProgressFn progress, const std::vector<std::string>& names)
{
    const std::string where = path != nullptr ? path : "";
    if (where.empty()) return failure(KERR_XLATE_WRITE, "No STEP file was named.");
    kernel::XlateRequest request;
    request.operation = kernel::kXlateWrite;
    request.format = kernel::kXlateStep;
    request.path = where;
    request.header = header;
    kernel::XlateAnswer answer;
    outcome result = gatherShapes(list, request.shapes, names);
    if (result.ok() && request.shapes.empty()) return failure(KERR_XLATE_NOTHING, "Nothing was written.");
    if (result.ok()) result = runJob(request, answer, progress);
    if (result.ok()) result = answerOutcome(answer);
    logModuleErrors(answer.messages, "files/stepwrite");
    if (result.ok() && answer.written == 0) return failure(KERR_XLATE_NOTHING, "Nothing was written.");
    if (result.ok() && answer.wrote == 0) result = failure(KERR_XLATE_WRITE, "The file " + where + " could not be written.");
    logTo(logPath, answer.messages + std::to_string(answer.written) +
                       (result.ok() ? " entities written to " : " entities not written to ") + where + ".\n");
    logFailure(result, "STEP", false, where);
    return result;
}

void XSTEP_SettleRelease() { kernel::xlateSettle(); }

void KERNEL_XlateWorkerFault(int fault) { g_fault = fault; }
void KERNEL_XlateWorkerTimeout(double seconds) { g_timeout = seconds; }
long KERNEL_XlateWorkerPid() { return translatorHelper().Alive() ? translatorHelper().Pid() : 0; }
void KERNEL_XlateInProcess(bool on) { g_inProcess = on; }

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
