// Execution: render styles and execute codes run over view 0 into a screen
// buffer or the current driver, the post-process list, screen buffers,
// refinement objects and the appending of primitive lists.
#include <algorithm>
#include <memory>
#include <unordered_set>

#include "base/msglog.h"
#include "render_engine/ray_shading.h"
#include "render_engine/render_engine_internal.h"
#include "render_engine/render_tiles.h"

namespace engine {

// Runs renders and keeps what they share: the current screen buffer, post-process list and
// refinement object, plus a record of the last execution. A style or a code is turned into a Job,
// which is recorded and then rendered into the current buffer's picture or, with no buffer set,
// into a temporary frame whose rows go to the driver. A buffer needs its width and height set,
// then its data allocated, before a render can use it. Handles are checked against sets of live
// objects before they are dereferenced.
struct ScreenBuffer {
    // The size the next allocation will use; changing it leaves an existing picture as it is.
    uint32_t width = 0;
    uint32_t height = 0;
    // Owned by the buffer; null until data is allocated and again after it is released.
    Image* image = nullptr;
};

struct RefinementObject {
    uint32_t passes = 0;
};

namespace {

// Renders report as the execution module's render process (render_tiles.h).
constexpr uint32_t reportWord(uint32_t event) { return progressWord(event, kRenderProcess, kExecutionModule); }

// The three leading pointers are the current selections, null when none is set. The sets hold each
// object from its creation to its destruction.
struct ExecutionState {
    ShaderList* postprocess = nullptr;
    ScreenBuffer* buffer = nullptr;
    RefinementObject* refinement = nullptr;
    std::unordered_set<const ScreenBuffer*> buffers;
    std::unordered_set<const RefinementObject*> refinements;
    // Replaced as a whole when a job is recorded; renderPixels then fills in its result.
    ExecutionInfo last;
    int count = 0;
};

ExecutionState& state()
{
    static ExecutionState s;
    return s;
}

// Looks the pointer up by value without reading through it, so null or an unknown address is
// simply answered false.
bool bufferIsLive(const ScreenBuffer* buffer)
{
    return buffer != nullptr && state().buffers.count(buffer) != 0;
}
bool refinementIsLive(const RefinementObject* object)
{
    return object != nullptr && state().refinements.count(object) != 0;
}

// What an execution draws.
struct Job {
    // Stays 0 for a style render; execute() sets it and leaves the style null.
    uint32_t code = 0;
    const Shader* style = nullptr;
    bool shadows = false;
    bool fills = true; // false for an overlay drawn over the picture
};

// Runs before the outcome is known, so a render that fails later is still counted and can be
// enquired.
void recordJob(const Job& job, const ViewInfo& view)
{
    ExecutionInfo info;
    info.code = job.code;
    info.style = job.style != nullptr ? job.style->prototype->name : "";
    info.shadows = job.shadows;
    info.width = view.width;
    info.height = view.height;
    info.subImage = view.hasSubImage;
    std::copy(view.subImage, view.subImage + 4, info.bounds);
    info.primitives = primitiveReferenceCount(primitiveListGet());
    info.lights = lightListGet() != nullptr ? shaderListCount(lightListGet()) : 0;
    info.postProcessShaders = state().postprocess != nullptr ? shaderListCount(state().postprocess) : 0;
    // Only the "vector" style has its line arguments recorded; an argument that can't be read
    // leaves the default of the fresh info.
    if (job.style != nullptr && info.style == "vector") {
        Value v;
        if (shaderGetArg(job.style, "line colour", v) == kOk)
            std::copy(v.colour, v.colour + 3, info.lineColour);
        if (shaderGetArg(job.style, "visible edges", v) == kOk) info.visibleEdges = v.u32;
        if (shaderGetArg(job.style, "ignore edges", v) == kOk) info.ignoreEdges = v.u32;
    }
    state().last = info;
    ++state().count;
}

// The pixels of one execution: the ray tracer renders them in tiles, then
// the rows it finished go to the current driver (or stay in the screen
// buffer that is set). An interrupted render delivers the rows it finished
// and answers the interrupt.
Status renderPixels(const Job& job)
{
    ViewInfo view;
    viewEnquire(0, view);
    recordJob(job, view);
    ScreenBuffer* buffer = state().buffer;
    Driver* driver = driverGet();
    // The job is already recorded here, so these early failures also show up as the last result.
    if (buffer == nullptr && driver == nullptr) return state().last.result = kFailed;
    if (buffer != nullptr && buffer->image == nullptr) return state().last.result = kBadArgument;
    // The frame: the buffer's picture, else one of the resolution.
    std::unique_ptr<Image, Status (*)(Image*)> own(nullptr, imageDestroy);
    Image* frame = buffer != nullptr ? buffer->image : nullptr;
    if (frame == nullptr) {
        // Only a temporary frame is handed to the owning pointer, which destroys it on return. A
        // screen buffer's picture stays out of it and outlives the render.
        own.reset(imageCreate(int(view.width), int(view.height)));
        frame = own.get();
        if (frame == nullptr) return state().last.result = kFailed;
    }
    // Both ends are inclusive, hence the -1. An 800 by 600 frame gives 0..799 and 0..599; a
    // sub-image running from 100 to 900 across is cut to 100..799.
    PixelRect area{0, 0, frame->width - 1, frame->height - 1};
    if (view.hasSubImage) {
        area.left = std::max(area.left, int(view.subImage[0]));
        area.right = std::min(area.right, int(view.subImage[1]));
        area.top = std::max(area.top, int(view.subImage[2]));
        area.bottom = std::min(area.bottom, int(view.subImage[3]));
    }
    // Reported after the early returns, so each start is matched by the end report below, even
    // when the render is interrupted or fails.
    reportProgress(reportWord(kProgressStart), Value());
    Status result = kOk;
    std::vector<bool> rowsDone;
    // An interrupt already pending stops the render before its first pixel.
    if (pollInterrupt() == kInterrupted) {
        result = kInterrupted;
    } else {
        ShadeRequest request;
        request.shadows = job.shadows;
        request.surfaces = job.fills;
        request.style = job.style;
        std::string error;
        result = renderView(view, request, frame, area, rowsDone, error);
        if (result == kFailed && !error.empty())
            MSGLOG_AddErrorMsg(("render: " + error).c_str(), __FILE__, __LINE__);
    }
    // Overlay jobs skip this delivery and the file copy below.
    if (buffer == nullptr && job.fills && (result == kOk || result == kInterrupted)) {
        for (int y = area.top; y <= area.bottom && y < int(rowsDone.size()); ++y) {
            // An interrupted render may leave gaps; unfinished rows are not sent.
            if (!rowsDone[size_t(y)]) continue;
            const Status written = driverWriteRows(driver, frame, area.left, y, area.right - area.left + 1, 1);
            // Drivers of files take the finished picture only.
            if (written != kOk && written != kBadArgument) {
                result = written;
                break;
            }
        }
    }
    // Requires kOk, so an interrupted render is never copied as a finished picture. The driver
    // must answer the file control and neither the image nor the window one.
    if (result == kOk && buffer == nullptr && job.fills) {
        Value kind;
        // A file driver writes the whole picture once it is done.
        if (driverGetControl(driver, kDriverFile, kind) == kOk &&
            driverGetControl(driver, kDriverImage, kind) != kOk &&
            driverGetControl(driver, kDriverWindow, kind) != kOk)
            result = driverCopyImage(driver, frame);
    }
    reportProgress(reportWord(kProgressEnd), Value());
    return state().last.result = result;
}

bool isInterface(const Shader* shader)
{
    // The liveness test has to come before the prototype is read.
    return shader != nullptr && shaderIsLive(shader) && shader->prototype->cls == kInterfaceClass;
}

// Whether lights cast shadows under the style: the photorealistic and
// refinement styles always, a sketch style by its "shadows" argument.
bool styleShadows(const Shader* style)
{
    const std::string& name = style->prototype->name;
    if (name == "photorealistic" || name == "IIR") return true;
    Value v;
    // An argument that is missing or not a boolean means no shadows.
    return shaderGetArg(style, "shadows", v) == kOk && v.type == kBoolean && v.i32 != 0;
}

} // namespace

Status renderStyleExecute(Shader* style)
{
    if (!systemRunning()) return kNotInitialised;
    if (!isInterface(style)) return kBadArgument;
    Job job;
    job.style = style;
    job.shadows = styleShadows(style);
    job.fills = style->prototype->name != "vector";
    const Status result = renderPixels(job);
    // Only a completed "IIR" render counts as a pass; an interrupted or failed one leaves the
    // number alone.
    if (result == kOk && style->prototype->name == "IIR" && state().refinement != nullptr)
        ++state().refinement->passes;
    return result;
}

// A preview runs with the Job defaults: no style, no shadows, surfaces filled.
Status execute(uint32_t code)
{
    if (!systemRunning()) return kNotInitialised;
    Job job;
    job.code = code;
    switch (code) {
    case kExecutePreview:
        return renderPixels(job);
    case kExecutePostProcess: {
        // The pass works on the finished picture of the screen buffer.
        ScreenBuffer* buffer = state().buffer;
        ShaderList* list = state().postprocess;
        if (buffer == nullptr || buffer->image == nullptr || list == nullptr) return kBadArgument;
        // The whole list is checked before anything is recorded, so one shader of another class
        // refuses the call and leaves the execution count unchanged. An empty list passes.
        for (uint32_t i = 0; i < shaderListCount(list); ++i) {
            const Shader* s = shaderListGet(list, i);
            if (s == nullptr || s->prototype->cls != kPostProcessClass) return kBadType;
        }
        ViewInfo view;
        viewEnquire(0, view);
        recordJob(job, view);
        return kOk;
    }
    default:
        return kUnknownId;
    }
}

// Keeps the pointer, not a copy of the list; null clears the selection.
Status postprocessListSet(ShaderList* list)
{
    if (list != nullptr && !shaderListIsLive(list)) return kBadArgument;
    state().postprocess = list;
    return kOk;
}

ShaderList* postprocessListGet()
{
    return state().postprocess;
}

// Consumes both lists when it succeeds and returns a new one with the first list's primitives
// ahead of the second's. If either is null the other comes back as it is; if the new list can't be
// created, both inputs are left intact.
PrimitiveReference* primitiveReferenceAppend(PrimitiveReference* first, PrimitiveReference* second)
{
    if (first == nullptr) return second;
    if (second == nullptr) return first;
    std::vector<Primitive*> all;
    for (PrimitiveReference* list : {first, second})
        for (uint32_t i = 0; i < primitiveReferenceCount(list); ++i)
            all.push_back(primitiveReferenceGet(list, i));
    PrimitiveReference* joined = primitiveReferenceCreate(all.data(), uint32_t(all.size()));
    if (joined == nullptr) return nullptr;
    // Decided before the two lists are destroyed, so that the joined list can take over as the
    // current one.
    const bool current = primitiveListGet() == first || primitiveListGet() == second;
    primitiveReferenceDestroy(first, 0);
    primitiveReferenceDestroy(second, 0);
    if (current) primitiveListSet(joined);
    return joined;
}

// --- Screen buffers ----------------------------------------------------------

ScreenBuffer* screenBufferCreate()
{
    auto* buffer = new ScreenBuffer;
    state().buffers.insert(buffer);
    return buffer;
}

Status screenBufferSetControl(ScreenBuffer* buffer, uint32_t id, const Value& value)
{
    if (!bufferIsLive(buffer)) return kBadArgument;
    if (id != kScreenBufferWidth && id != kScreenBufferHeight) return kUnknownId;
    if (value.type != kUInt32 && value.type != kInt32) return kBadType;
    // Accepts 1 to kMaxImageSide, which also keeps the later conversion to int in range.
    if (value.i32 <= 0 || value.i32 > kMaxImageSide) return kBadArgument;
    (id == kScreenBufferWidth ? buffer->width : buffer->height) = value.u32;
    return kOk;
}

Status screenBufferAllocateData(ScreenBuffer* buffer, uint32_t)
{
    if (!bufferIsLive(buffer)) return kBadArgument;
    if (buffer->width == 0 || buffer->height == 0) return kBadArgument;
    // Allocating again discards the old picture. Should the creation fail, the null it returns
    // replaces the old pointer, so nothing refers to the destroyed image.
    if (buffer->image != nullptr) imageDestroy(buffer->image);
    buffer->image = imageCreate(int(buffer->width), int(buffer->height));
    return buffer->image != nullptr ? kOk : kFailed;
}

// Keeps width and height, so the data can be allocated again without setting them; releasing an
// empty buffer is also kOk.
Status screenBufferReleaseData(ScreenBuffer* buffer, uint32_t)
{
    if (!bufferIsLive(buffer)) return kBadArgument;
    if (buffer->image != nullptr) imageDestroy(buffer->image);
    buffer->image = nullptr;
    return kOk;
}

// Null sends later renders to the driver again. A buffer without a picture is accepted here, but
// rendering into it answers kBadArgument.
Status screenBufferSet(ScreenBuffer* buffer)
{
    if (buffer != nullptr && !bufferIsLive(buffer)) return kBadArgument;
    state().buffer = buffer;
    return kOk;
}

ScreenBuffer* screenBufferGet()
{
    return state().buffer;
}

Status screenBufferDisplay(ScreenBuffer* buffer)
{
    if (!bufferIsLive(buffer) || buffer->image == nullptr) return kBadArgument;
    Driver* driver = driverGet();
    if (driver == nullptr) return kFailed;
    return driverCopyImage(driver, buffer->image);
}

// The picture still belongs to the buffer: the pointer holds only until the data is reallocated or
// released, or the buffer is destroyed.
const Image* screenBufferImage(const ScreenBuffer* buffer)
{
    return bufferIsLive(buffer) ? buffer->image : nullptr;
}

Status screenBufferDestroy(ScreenBuffer* buffer)
{
    if (!bufferIsLive(buffer)) return kBadArgument;
    // Deselects the buffer first, so the next render doesn't follow a pointer to deleted memory.
    if (state().buffer == buffer) state().buffer = nullptr;
    if (buffer->image != nullptr) imageDestroy(buffer->image);
    state().buffers.erase(buffer);
    delete buffer;
    return kOk;
}

int liveScreenBufferCount()
{
    return int(state().buffers.size());
}

// --- Refinement objects ------------------------------------------------------

RefinementObject* refinementObjectCreate()
{
    auto* object = new RefinementObject;
    state().refinements.insert(object);
    return object;
}

Status refinementObjectSet(RefinementObject* object)
{
    if (object != nullptr && !refinementIsLive(object)) return kBadArgument;
    state().refinement = object;
    return kOk;
}

RefinementObject* refinementObjectGet()
{
    return state().refinement;
}

Status refinementObjectDestroy(RefinementObject* object)
{
    if (!refinementIsLive(object)) return kBadArgument;
    // As with screen buffers, the selection must not outlive the object, since a later "IIR"
    // render would add its pass through it.
    if (state().refinement == object) state().refinement = nullptr;
    state().refinements.erase(object);
    delete object;
    return kOk;
}

// An object that isn't live answers 0, the same as one with no completed pass.
uint32_t refinementObjectPasses(const RefinementObject* object)
{
    return refinementIsLive(object) ? object->passes : 0;
}

int liveRefinementObjectCount()
{
    return int(state().refinements.size());
}

// Fails and leaves `info` untouched until a first job has been recorded.
Status executionEnquire(ExecutionInfo& info)
{
    if (state().count == 0) return kFailed;
    info = state().last;
    return kOk;
}

// Counts recorded jobs, whatever their result; calls refused before recording are not included.
int executionCount()
{
    return state().count;
}

} // namespace engine
