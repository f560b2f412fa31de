// The frame of every modelling operation: copied inputs owned until handed
// over, one running outcome over the operation's steps, the hand-over that
// carries ids, and the report of a failure with the entity at fault drawn.
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "base/math/math_upcalls.h"
#include "entities/core/entity_hooks.h"
#include "kernel/occt_body.h"

// Runs a modelling operation as a chain of steps sharing one outcome, m_result: the first failure
// stays there and later steps are skipped until a retry clears it. Bodies taken in through
// CopyInput or Own sit in m_owned and are deleted with the operation, unless Finish hands one to
// the entity. Finish comes last, since it also turns a kept failure into the alert. The retry
// steps run the same work again under changed resolutions or option switches, which live in
// function statics shared by the whole program and are set back by guard objects.
void GEI_ShowErrorEnts(const outcome& result)
{
    if (result.ok() || result.errorEntity == nullptr)
        return;
    if (ENT_Hooks().penDrawMode)
        ENT_Hooks().penDrawMode(1, 2, 1);
    GEOM_SetColor(4);
    DisplayEntity(result.errorEntity, nullptr);
}

KERNEL_Operation::KERNEL_Operation(EntData* result, const char* failureText, bool reportEntity)
    : m_entity(result), m_failureText(failureText), m_reportEntity(reportEntity)
{
}

KERNEL_Operation::~KERNEL_Operation() = default;

// Null means no body or a failed copy. A failed copy is reported here and does not enter m_result,
// so callers must test the pointer.
BODY* KERNEL_Operation::CopyInput(const EntData* entity)
{
    ENTITY* e = GEI_GetEntity(entity);
    if (e == nullptr || e->Kind() != KernelKind::Body)
        return nullptr;
    BODY* copy = nullptr;
    outcome result = api_copy_body(static_cast<BODY*>(e), copy);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return nullptr;
    }
    return Own(copy);
}

BODY* KERNEL_Operation::Own(BODY* body)
{
    if (body != nullptr)
        m_owned.emplace_back(body);
    return body;
}

// Deletes the body, so the caller's pointer dangles afterwards; a body that is not owned is
// ignored.
void KERNEL_Operation::Drop(BODY* body)
{
    std::erase_if(m_owned, [&](const std::unique_ptr<BODY>& b) { return b.get() == body; });
}

bool KERNEL_Operation::Step(const std::function<void()>& fn)
{
    if (Failed())
        return false;
    // Cleared first so that an entity noted by an earlier step is not blamed for this one.
    m_errorEntity = nullptr;
    outcome result = KERNEL_Bracket(fn);
    if (!result.ok() && result.errorEntity == nullptr)
        result.errorEntity = m_errorEntity;
    return Step(result);
}

bool KERNEL_Operation::Step(const outcome& result)
{
    if (Failed())
        return false;
    m_result = result;
    return result.ok();
}

bool KERNEL_Operation::Aborted() const
{
    // 333 is the code ACISCheckInterrupt sets when the user stops the work; it counts even while
    // m_result is still good.
    return m_result.err == KERR_INTERRUPTED || (globals != nullptr && globals->errorCode == 333);
}

bool KERNEL_Operation::FixInsideOut(BODY* body)
{
    if (body == nullptr)
        return false;
    double volume = 0.0;
    if (!Step([&] {
            GProp_GProps props;
            BRepGProp::VolumeProperties(KERNEL_Shape(body), props);
            volume = props.Mass();
        }))
        return false;
    // The volume is signed by face orientation: an inside-out unit cube measures -1 and is
    // reversed, a proper one measures 1 and is kept.
    if (volume < 1e-14)
        GEI_ReverseBody(body);
    return true;
}

short KERNEL_Operation::Finish(BODY* body, bool showErrorEntity)
{
    if (!Failed() && body != nullptr && m_entity != nullptr) {
        // The body now belongs to the entity.
        for (auto& owned : m_owned)
            if (owned.get() == body)
                (void)owned.release();
        // Releasing leaves null pointers in the list; they are swept out here.
        std::erase_if(m_owned, [](const std::unique_ptr<BODY>& b) { return b == nullptr; });
        GEI_AssignBody(m_entity, body, 0);
        return 1;
    }
    // No step failed, yet the body or the entity is missing: the report below needs an error to
    // show.
    if (!Failed())
        m_result = outcome{KERR_NOT_DONE, {}};
    if (Aborted())
        return 0;  // the user stopped it: no alert
    if (showErrorEntity)
        GEI_ShowErrorEnts(m_result);
    ReportError(m_result, m_reportEntity ? m_entity : nullptr, m_failureText);
    return 0;
}

// ---------------------------------------------------------------------------
// Resolutions, options and the retries

KERNEL_Resolutions& KERNEL_CurrentResolutions()
{
    static KERNEL_Resolutions resolutions;
    return resolutions;
}

KERNEL_LocalOpOptions& KERNEL_CurrentLocalOpOptions()
{
    static KERNEL_LocalOpOptions options;
    return options;
}

namespace {

int* intOption(const char* name)
{
    if (name == nullptr)
        return nullptr;
    KERNEL_LocalOpOptions& o = KERNEL_CurrentLocalOpOptions();
    if (std::strcmp(name, "lop_repair_self_int") == 0)
        return &o.repairSelfIntersections;
    if (std::strcmp(name, "lop_check_invert") == 0)
        return &o.checkInvert;
    // A blending switch with no meaning over OCCT: kept so that the blends
    // can set and put it back as they always have.
    static int remoteInteractions = 0;
    if (std::strcmp(name, "bl_remote_ints") == 0)
        return &remoteInteractions;
    // The skins' corner switches, as meaningless over OCCT; on from start-up.
    static int alignCorners = 1, matchCorners = 1;
    if (std::strcmp(name, "align_corners") == 0)
        return &alignCorners;
    if (std::strcmp(name, "match_corners") == 0)
        return &matchCorners;
    return nullptr;
}

}  // namespace

outcome api_set_int_option(const char* name, int value)
{
    int* slot = intOption(name);
    if (slot == nullptr)
        return outcome{KERR_NOT_DONE, "unknown option"};
    *slot = value;
    return outcome{};
}

// An unknown name reads as 0, the same as a switch that is off.
int KERNEL_IntOption(const char* name)
{
    int* slot = intOption(name);
    return slot ? *slot : 0;
}

// The current values are saved before any change. Zero or less keeps a value: (0.001, 0) changes
// only the absolute resolution.
KERNEL_ResolutionGuard::KERNEL_ResolutionGuard(double absolute, double fit) : m_saved(KERNEL_CurrentResolutions())
{
    KERNEL_Resolutions& r = KERNEL_CurrentResolutions();
    if (absolute > 0)
        r.absolute = absolute;
    if (fit > 0)
        r.fit = fit;
}

KERNEL_ResolutionGuard::~KERNEL_ResolutionGuard() { KERNEL_CurrentResolutions() = m_saved; }

KERNEL_LocalOpRetryGuard::KERNEL_LocalOpRetryGuard()
{
    api_set_int_option("lop_repair_self_int", 1);
    api_set_int_option("lop_check_invert", 0);
}

// Sets fixed values rather than ones saved by the constructor.
KERNEL_LocalOpRetryGuard::~KERNEL_LocalOpRetryGuard()
{
    api_set_int_option("lop_repair_self_int", 0);
    api_set_int_option("lop_check_invert", 1);
}

// An interruption is kept, so a retry cannot carry on after the user stopped the work.
void KERNEL_Operation::ClearFailure()
{
    if (!Aborted())
        m_result = outcome{};
}

bool KERNEL_Operation::FirstTryFailed(const std::function<void()>& fn)
{
    // The order matters: an earlier failure keeps fn from running, and an abort during fn keeps
    // its failure.
    if (Failed() || Step(fn) || Aborted())
        return false;
    m_result = outcome{};
    return true;
}

// fn may run twice, so it must tolerate starting over after a partial first run.
bool KERNEL_Operation::TolerantStep(const std::function<void()>& fn, double absolute, double fit)
{
    // False covers success as well as an earlier failure or an abort; Failed() tells them apart.
    if (!FirstTryFailed(fn))
        return !Failed();
    KERNEL_ResolutionGuard coarser(absolute, fit);
    return Step(fn);
}

bool KERNEL_Operation::LocalOpStep(const std::function<void()>& fn)
{
    if (!FirstTryFailed(fn))
        return !Failed();
    // Lives until the second try has returned, so the switches cover just that run.
    KERNEL_LocalOpRetryGuard retry;
    return Step(fn);
}

KernelFeatureFields& KERNEL_FeatureFields()
{
    static KernelFeatureFields fields;
    return fields;
}
