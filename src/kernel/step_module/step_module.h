// The entry point of libkestro-step.so, OCCT's STEP translator as a module
// of its own: the kernel bridge loads it at the first STEP read or write, so
// that a session that exchanges no STEP file never maps the STEP toolkits.
// Only the bridge and the module include this header.
#pragma once

#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_CheckTool.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Message_ProgressRange.hxx>
#include <TDocStd_Document.hxx>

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
// for the file as a whole), the first fail of each (IGES and STEP alike);
// the check runs over the model's graph, built once for all the screens.
inline std::vector<std::pair<int, std::string>> XLATE_LoaderFails(const Interface_Graph& graph)
{
    std::vector<std::pair<int, std::string>> fails;
    if (graph.Model().IsNull()) return fails;
    Interface_CheckTool tool(graph);
    Interface_CheckIterator checks = tool.CompleteCheckList();
    for (checks.Start(); checks.More(); checks.Next()) {
        const Handle(Interface_Check) & check = checks.Value();
        if (check.IsNull() || check->NbFails() == 0) continue;
        fails.emplace_back(checks.Number(), check->CFail(1));
    }
    return fails;
}

// How the loader's fail is named in a message.
inline std::string XLATE_FailText(const std::pair<int, std::string>& fail)
{
    const std::string where = fail.first > 0 ? "entity " + std::to_string(fail.first) : std::string("the file as a whole");
    return where + " is damaged (" + fail.second + ")";
}

// The entity that refers to itself through others, which the translators
// follow without end; empty when there is none.
inline std::string XLATE_CycleFault(const Handle(Interface_InterfaceModel) & model, const Interface_Graph& graph)
{
    const int count = model->NbEntities();
    enum : char { kUnseen, kOpen, kDone };
    std::vector<char> state(static_cast<size_t>(count) + 1, kUnseen);
    std::vector<std::pair<int, Interface_EntityIterator>> stack;
    for (int start = 1; start <= count; ++start) {
        if (state[start] != kUnseen) continue;
        state[start] = kOpen;
        stack.emplace_back(start, graph.Shareds(model->Value(start)));
        while (!stack.empty()) {
            auto& [number, shared] = stack.back();
            if (!shared.More()) {
                state[number] = kDone;
                stack.pop_back();
                continue;
            }
            const int next = model->Number(shared.Value());
            shared.Next();
            if (next <= 0 || next > count) continue;
            if (state[next] == kOpen) return "entity " + std::to_string(next) + " refers to itself";
            if (state[next] == kUnseen) {
                state[next] = kOpen;
                stack.emplace_back(next, graph.Shareds(model->Value(next)));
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
    Interface_Graph graph(model, Standard_False);
    const std::vector<std::pair<int, std::string>> fails = XLATE_LoaderFails(graph);
    if (!fails.empty()) return XLATE_FailText(fails.front());
    return XLATE_CycleFault(model, graph);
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
