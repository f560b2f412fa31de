// The entry point of libkestro-step.so, OCCT's STEP translator as a module
// of its own: the kernel bridge loads it at the first STEP read or write, so
// that a session that exchanges no STEP file never maps the STEP toolkits.
// Only the bridge and the module include this header.
#pragma once

#include <HeaderSection.hxx>
#include <HeaderSection_Protocol.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_GTool.hxx>
#include <Interface_GeneralLib.hxx>
#include <Interface_GeneralModule.hxx>
#include <Interface_Graph.hxx>
#include <Interface_HGraph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Protocol.hxx>
#include <Interface_ReportEntity.hxx>
#include <Interface_ShareTool.hxx>
#include <Message_ProgressRange.hxx>
#include <StepData_StepModel.hxx>
#include <TColStd_HArray1OfListOfInteger.hxx>
#include <TColStd_ListIteratorOfListOfInteger.hxx>
#include <TDocStd_Document.hxx>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

struct StepHeader;

// The fails and warnings of a transfer, a line each (IGES and STEP alike).
inline std::string XLATE_CheckMessages(Interface_CheckIterator checks)
{
    std::string messages;
    for (checks.Start(); checks.More(); checks.Next()) {
        const Handle(Interface_Check) & check = checks.Value();
        for (int i = 1; i <= check->NbFails(); ++i) messages += std::string("Fail: ") + check->CFail(i) + "\n";
        for (int i = 1; i <= check->NbWarnings(); ++i) messages += std::string("Warning: ") + check->CWarning(i) + "\n";
    }
    return messages;
}

// The loader's fails on a model read from a file, entity by entity (0
// for the file as a whole), the first fail of each (IGES and STEP alike):
// what the loader recorded on an entity it could not read whole, else the
// protocol's own check of the entity and of what it refers to, as OCCT's
// complete check list has them. The checks the reader's session made while
// it loaded the file are taken from the model's reports; only a model
// without them is checked here, over the graph the transfer reads through
// (not copied), one check reused from entity to entity until it holds a
// fail. So the screen costs little beside the read and the transfer.
// The model's own check of the file as a whole (its header); the default is
// the model's VerifyCheck.
using XlateModelCheck = void (*)(const Handle(Interface_InterfaceModel) & model, const Interface_ShareTool& shares,
                                 Handle(Interface_Check) & check);

inline void XLATE_VerifyModel(const Handle(Interface_InterfaceModel) & model, const Interface_ShareTool&,
                              Handle(Interface_Check) & check)
{
    model->VerifyCheck(check);
}

inline std::vector<std::pair<int, std::string>> XLATE_LoaderFails(const Handle(Interface_HGraph) & hgraph,
                                                                  XlateModelCheck modelCheck = XLATE_VerifyModel,
                                                                  bool takeRecorded = true)
{
    std::vector<std::pair<int, std::string>> fails;
    if (hgraph.IsNull()) return fails;
    const Interface_Graph& graph = hgraph->Graph();
    const Handle(Interface_InterfaceModel) model = graph.Model();
    if (model.IsNull()) return fails;
    auto keep = [&fails](int number, const Handle(Interface_Check) & check) {
        if (!check.IsNull() && check->NbFails() > 0) fails.emplace_back(number, check->CFail(1));
    };
    const Interface_ShareTool shares(hgraph);
    Handle(Interface_Check) check = new Interface_Check;
    try {
        check->GetMessages(model->GlobalCheck(Standard_True));
        if (!model->Protocol().IsNull()) model->Protocol()->GlobalCheck(graph, check);
        modelCheck(model, shares, check);
    } catch (const Standard_Failure&) {
        check->AddFail("the file's check raised an exception");
    }
    keep(0, check);
    check = new Interface_Check;
    // The reader's session checks each entity as it loads the file and
    // keeps the checks in the model as reports of the entities they concern:
    // only those are read, in the order of the entities. An entity the
    // loader failed on has its fail from the loader, any other from its check.
    if (takeRecorded && model->HasSemanticChecks()) {
        for (const bool semantic : {false, true})
            for (Interface_EntityIterator reports = model->Reports(semantic); reports.More(); reports.Next()) {
                const Handle(Interface_ReportEntity) report = Handle(Interface_ReportEntity)::DownCast(reports.Value());
                if (report.IsNull()) continue;
                const int number = model->Number(report->Concerned());
                if (number > 0 && semantic != model->IsErrorEntity(number)) keep(number, report->Check());
            }
        std::stable_sort(fails.begin(), fails.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return fails;
    }
    const Handle(Interface_GTool) tool = model->GTool();
    for (int i = 1; i <= model->NbEntities(); ++i) {
        if (model->IsErrorEntity(i)) {
            const Handle(Interface_ReportEntity) report = model->ReportEntity(i);
            if (!report.IsNull()) keep(i, report->Check());
            continue;
        }
        const Handle(Standard_Transient) entity = model->Value(i);
        if (entity.IsNull()) continue;
        Handle(Interface_GeneralModule) module;
        int kind = 0;
        try {
            if (!tool.IsNull() && tool->Select(entity, module, kind)) module->CheckCase(kind, entity, shares, check);
        } catch (const Standard_Failure& failure) {
            check->AddFail((std::string("** Exception Raised during Check : ") + failure.DynamicType()->Name() + " **").c_str());
        }
        if (graph.HasShareErrors(entity)) check->AddFail("** Shared Items unknown from the containing Model");
        if (check->NbFails() > 0) {
            keep(i, check);
            check = new Interface_Check;
        } else if (check->NbWarnings() > 0 || check->NbInfoMsgs() > 0) {
            check->Clear();
        }
    }
    return fails;
}

// The STEP model's check of the file's header, entity by entity with the
// header's own protocol, as the model's VerifyCheck makes it; that first
// builds a graph of the whole model for the few header entities, as much
// again as the rest of the screen.
inline void XLATE_CheckStepHeader(const Handle(Interface_InterfaceModel) & model, const Interface_ShareTool& shares,
                                  Handle(Interface_Check) & check)
{
    const Handle(StepData_StepModel) step = Handle(StepData_StepModel)::DownCast(model);
    if (step.IsNull()) {
        model->VerifyCheck(check);
        return;
    }
    const Interface_GeneralLib lib(HeaderSection::Protocol());
    for (Interface_EntityIterator header = step->Header(); header.More(); header.Next()) {
        Handle(Interface_GeneralModule) module;
        int kind = 0;
        if (lib.Select(header.Value(), module, kind)) module->CheckCase(kind, header.Value(), shares, check);
    }
}

// How the loader's fail is named in a message.
inline std::string XLATE_FailText(const std::pair<int, std::string>& fail)
{
    const std::string where = fail.first > 0 ? "entity " + std::to_string(fail.first) : std::string("the file as a whole");
    return where + " is damaged (" + fail.second + ")";
}

// The entity that refers to itself through others, which the translators
// follow without end; empty when there is none. The search runs over the
// graph's table of sharings, the references turned round: a loop of
// references is a loop either way, and the table is held as numbers, where
// each entity's references would be gathered anew.
inline std::string XLATE_CycleFault(const Handle(Interface_InterfaceModel) & model, const Interface_Graph& graph)
{
    const int count = model->NbEntities();
    const Handle(TColStd_HArray1OfListOfInteger) & sharings = graph.SharingTable();
    if (sharings.IsNull() || sharings->Lower() > 1 || sharings->Upper() < count) return std::string();
    enum : char { kUnseen, kOpen, kDone };
    std::vector<char> state(static_cast<size_t>(count) + 1, kUnseen);
    std::vector<std::pair<int, TColStd_ListIteratorOfListOfInteger>> stack;
    for (int start = 1; start <= count; ++start) {
        if (state[start] != kUnseen) continue;
        state[start] = kOpen;
        stack.emplace_back(start, TColStd_ListIteratorOfListOfInteger(sharings->Value(start)));
        while (!stack.empty()) {
            auto& [number, sharing] = stack.back();
            if (!sharing.More()) {
                state[number] = kDone;
                stack.pop_back();
                continue;
            }
            const int next = sharing.Value();
            sharing.Next();
            if (next <= 0 || next > count) continue;
            if (state[next] == kOpen) return "entity " + std::to_string(next) + " refers to itself";
            if (state[next] == kUnseen) {
                state[next] = kOpen;
                stack.emplace_back(next, TColStd_ListIteratorOfListOfInteger(sharings->Value(next)));
            }
        }
    }
    return std::string();
}

// Why a model loaded from a file must not be translated, empty when it may
// be: an entity the loader failed on (a reference to an entity of the wrong
// kind, a value out of its range), which the translators take for whole and
// crash on, or an entity that refers to itself through others. The IGES
// reader's screen; STEP's keeps the fails on entities its transfer passes
// over out of it.
inline std::string XLATE_ModelFault(const Handle(Interface_InterfaceModel) & model)
{
    if (model.IsNull()) return std::string();
    const Handle(Interface_HGraph) graph = new Interface_HGraph(model, Standard_False);
    const std::vector<std::pair<int, std::string>> fails = XLATE_LoaderFails(graph);
    if (!fails.empty()) return XLATE_FailText(fails.front());
    return XLATE_CycleFault(model, graph->Graph());
}

struct StepModuleApi {
    // The layout of this table; a module of another layout is refused.
    int version;
    // Reads the STEP file into the XCAF document in inches with its colours;
    // the transfer's messages are appended. Throws Standard_Failure with a
    // text naming the file when it cannot be read or holds nothing.
    void (*read)(const char* path, const Handle(TDocStd_Document) & doc, std::string& messages,
                 const Message_ProgressRange& progress);
    // Writes the document's free shapes (inches), each in the general colour
    // of its label and a product named as the label is, as AP203 in inches with the header; the transfer's
    // messages are appended. False when the file could not be written;
    // Standard_Failure when nothing could be translated.
    bool (*write)(const Handle(TDocStd_Document) & doc, const char* path, const StepHeader& header,
                  std::string& messages, const Message_ProgressRange& progress);
    // Waits until the reader or writer of the last read or write is freed
    // (that is done on a thread of its own once the shapes are handed over).
    void (*settle)();
};

inline constexpr int kStepModuleVersion = 2;

extern "C" const StepModuleApi* kestro_step_module();
