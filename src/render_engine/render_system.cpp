// The library's system calls: start and terminate, controls by id,
// callbacks by id and library files.
#include <cstring>
#include <map>
#include <string>

#include "render_engine/render_engine_internal.h"

namespace engine {
namespace {

struct ControlRow {
    uint32_t id;
    uint32_t type;  // the type of the default value
};

// Every control the program sets or reads; an id with an effect gets it in
// the code that renders, the others are kept for whoever reads them back.
constexpr ControlRow kControls[] = {
    {0x10001, kString},    // message file
    {0x10004, kBoolean},   // debug output
    {0x10005, kString},    // journal file
    {0x10006, kBoolean},   // journal on
    {0x10009, kBoolean},
    {0x1A0009, kUInt32},   // output width
    {0x1A000A, kUInt32},   // output height
    {0x1A000C, kEnum},
    {0x1A000D, kString},   // output file
    {0x1A000E, kPointer},  // target image
    {0x1A000F, kInt32},    // image origin x
    {0x1A0010, kInt32},    // image origin y
    {0x1A0011, kBoolean},
    {0x1A0012, kPointer},  // window
    {0x1A002D, kBoolean},
    {0x50007, kBoolean},   // transparent shadows
    {0x50008, kBoolean},   // tone mapping on
    {0x50017, kString},    // image search path (";"-separated)
    {0x50018, kString},    // second image search path
    {0x500009, kString},   // description
    {0x50000A, kString},   // copyright
    {0x50000B, kString},
    {0x4F0001, kUInt32},   // JPEG quality
    {0xC0013, kUInt32},    // global maximum reflections
    {0x88000A, kBoolean},
    {0x890002, kSFloat},   // sample cutoff
    {0x450001, kPointer},  // screen buffer
    {0x450002, kPointer},
};
constexpr uint32_t kFirstVrControl = 0x500001;
constexpr uint32_t kLastVrControl = 0x500017;

struct StoredControl {
    Value value;
    std::string text;
};

struct SystemState {
    bool initialised = false;
    int starts = 0;
    int initialisations = 0;
    std::map<uint32_t, StoredControl> controls;
    Callback diagnostics = nullptr;
    Callback progress = nullptr;
    Callback interrupt = nullptr;
};

SystemState& state()
{
    static SystemState s;
    return s;
}

// The default of a control: its type with a zero value.
bool controlDefault(uint32_t id, Value& value)
{
    for (const ControlRow& row : kControls)
        if (row.id == id) {
            value = Value();
            value.type = row.type;
            if (row.type == kString) value.text = "";
            return true;
        }
    if (id >= kFirstVrControl && id <= kLastVrControl) {
        value = Value::ofUInt32(0);
        return true;
    }
    return false;
}

Callback* callbackSlot(uint32_t id)
{
    switch (id) {
    case kDiagnosticsCallback: return &state().diagnostics;
    case kProgressCallback: return &state().progress;
    case kInterruptCallback: return &state().interrupt;
    default: return nullptr;
    }
}

}  // namespace

Status initialise()
{
    state().initialised = true;
    ++state().initialisations;
    return kOk;
}

Status installModule(const char* name) { return name != nullptr ? kOk : kBadArgument; }

Status start()
{
    if (!state().initialised) return kNotInitialised;
    ++state().starts;
    return kOk;
}

Status terminate()
{
    SystemState& s = state();
    if (!s.initialised) return kNotInitialised;
    s.initialised = false;
    s.starts = 0;
    s.controls.clear();
    resetSceneState();
    return kOk;
}

int startCount() { return state().starts; }

bool systemRunning() { return state().initialised; }

int initialiseCount() { return state().initialisations; }

Status controlSet(uint32_t id, const Value& value)
{
    Value initial;
    if (!controlDefault(id, initial)) return kUnknownId;
    StoredControl& stored = state().controls[id];
    stored.value = value;
    if (value.type == kString) {
        stored.text = value.text != nullptr ? value.text : "";
        stored.value.text = stored.text.c_str();
    }
    return kOk;
}

Status controlGet(uint32_t id, Value& value)
{
    Value initial;
    if (!controlDefault(id, initial)) return kUnknownId;
    const auto found = state().controls.find(id);
    value = found != state().controls.end() ? found->second.value : initial;
    return kOk;
}

Status callbackSet(uint32_t id, Callback fn, Callback* previous)
{
    Callback* slot = callbackSlot(id);
    if (slot == nullptr) return kUnknownId;
    if (previous != nullptr) *previous = *slot;
    *slot = fn;
    return kOk;
}

Status callbackGet(uint32_t id, Callback& fn)
{
    Callback* slot = callbackSlot(id);
    if (slot == nullptr) return kUnknownId;
    fn = *slot;
    return kOk;
}

void reportDiagnostic(uint32_t flags, int32_t code, const char* module, const char* text)
{
    if (state().diagnostics != nullptr)
        reinterpret_cast<DiagnosticsFn>(state().diagnostics)(flags, code, module != nullptr ? module : "",
                                                              text != nullptr ? text : "");
}

void reportProgress(uint32_t report, const Value& value)
{
    if (state().progress != nullptr) reinterpret_cast<ProgressFn>(state().progress)(report, value);
}

uint32_t pollInterrupt()
{
    return state().interrupt != nullptr ? reinterpret_cast<InterruptFn>(state().interrupt)() : 0;
}

namespace {

// The library's modules by the number that its ids carry in their high
// 16 bits.
constexpr struct {
    uint32_t module;
    const char* name;
} kModules[] = {
    {0x1, "system"},          {0x5, "shaders"},        {0xC, "ray tracing"},   {0x1A, "execution"},
    {0x44, "post process"},   {0x45, "screen buffer"}, {0x4F, "JPEG driver"},  {0x50, "image output"},
    {0x88, "photorealistic"}, {0x89, "sampling"},      {0x8C, "render style"}, {0x9B, "parameters"},
};

// The processes a module reports progress of, by module and number.
constexpr struct {
    uint32_t module, process;
    const char* name;
} kProcesses[] = {
    {0x1A, 1, "render"}, {0x1A, 2, "scene build"}, {0x1A, 3, "tiles"}, {0x44, 1, "anti-aliasing"},
};

}  // namespace

const char* moduleString(uint32_t module)
{
    for (const auto& row : kModules)
        if (row.module == module) return row.name;
    thread_local std::string unknown;
    unknown = "module " + std::to_string(module);
    return unknown.c_str();
}

const char* progressProcessString(uint32_t module, uint32_t process)
{
    for (const auto& row : kProcesses)
        if (row.module == module && row.process == process) return row.name;
    thread_local std::string unknown;
    unknown = "process " + std::to_string(process);
    return unknown.c_str();
}

File* fileOpen(const char* path, int mode)
{
    if (path == nullptr || *path == '\0') return nullptr;
    const char* how = nullptr;
    switch (mode) {
    case kFileRead: how = "rb"; break;
    case kFileWrite:
    case kFileMovie: how = "wb"; break;
    default: return nullptr;
    }
    std::FILE* stream = std::fopen(path, how);
    if (stream == nullptr) return nullptr;
    File* file = new File;
    file->stream = stream;
    file->mode = mode;
    return file;
}

Status fileClose(File* file)
{
    if (file == nullptr) return kBadArgument;
    const int closed = std::fclose(file->stream);
    delete file;
    return closed == 0 ? kOk : kFailed;
}

Status fileFlush(File* file)
{
    if (file == nullptr) return kBadArgument;
    return std::fflush(file->stream) == 0 ? kOk : kFailed;
}

std::FILE* fileStream(File* file) { return file != nullptr ? file->stream : nullptr; }

}  // namespace engine
