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
#include <Interface_HGraph.hxx>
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

// Why a model loaded from a file must not be translated, empty when it may
// be (IGES and STEP alike): an entity the loader failed on (a reference to
// an entity of the wrong kind, a value out of its range), which the
// translators take for whole and crash on, or an entity that refers to
// itself through others, which they follow without end.
inline std::string XLATE_ModelFault(const Handle(Interface_InterfaceModel) & model)
{
    if (model.IsNull()) return std::string();
    // One graph of the references serves the check and the walk below; the
    // check would build its own from the model, as long again as a fifth of
    // the file's loading.
    const Handle(Interface_HGraph) references = new Interface_HGraph(model);
    Interface_CheckTool tool(references);
    Interface_CheckIterator checks = tool.CompleteCheckList();
    for (checks.Start(); checks.More(); checks.Next()) {
        const Handle(Interface_Check) & check = checks.Value();
        if (check.IsNull() || check->NbFails() == 0) continue;
        const std::string where =
            checks.Number() > 0 ? "entity " + std::to_string(checks.Number()) : std::string("the file as a whole");
        return where + " is damaged (" + check->CFail(1) + ")";
    }
    const int count = model->NbEntities();
    const Interface_Graph& graph = references->Graph();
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
