// Background refinement of drawing views' precise hidden lines: the jobs of
// the views, the timer that polls them, the replacement of a preview by the
// exact curves, and the waits of printing, export and saving.
#include "drawing/auxview_refinement.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "drawing/auxview_support.h"
#include "drawing/hidden_lines.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_support.h"
#include "kernel/kernel.h"
#include "commands/prompt.h"
#include "platform/journal_events.h"
#include "ui/timers.h"

using auxview::entitiesOf;

namespace {

constexpr unsigned kProgressText = 6471;
// "The hidden lines of view %s met a kernel error: %s", and "... met %ld
// kernel errors; the first: %s" for more than one.
constexpr unsigned kKernelErrorText = 6532, kKernelErrorsText = 6533;

struct Refinement {
    AuxViewClass* view = nullptr;
    PHLJob* job = nullptr;
    bool project = false;
    Pt3D normal;
    bool simplify = false;
};

struct State {
    // By view id, so that a deleted view's entry is found by its id.
    std::map<int32_t, Refinement> jobs;
    std::map<int32_t, bool> approximate;
    bool background = true;
    std::unique_ptr<qozTimer> timer;
    long started = 0;
};

State& state()
{
    static State s;
    return s;
}

void releaseJob(Refinement& r)
{
    if (r.job == nullptr) return;
    PHL_Cancel(r.job);
    PHL_Free(r.job);
    r.job = nullptr;
}

// What hangs on a curve (a dimension) and waits for regeneration.
std::vector<EntData*> dueDependants(const EntData* curve)
{
    std::vector<EntData*> due;
    EntData* child = nullptr;
    for (const SmartStruct* rec = nullptr;
         (rec = LINK_GetNextLink(curve, rec, LINK_DIR_CHILD, LINK_ALL, &child)) != nullptr;)
        if (child != nullptr && child->m_flags.deleted == 0 && child->m_flags.regenDue != 0) due.push_back(child);
    return due;
}

// What hangs on `from`: its children and theirs, once each.
void addDependants(const EntData* from, std::unordered_set<EntData*>& into)
{
    std::vector<const EntData*> stack{from};
    while (!stack.empty()) {
        const EntData* e = stack.back();
        stack.pop_back();
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
            if (r->direction == LINK_DIR_CHILD && r->partner != nullptr && into.insert(r->partner).second)
                stack.push_back(r->partner);
    }
}

// The exact curves replace the view's preview through the same styling as
// a regeneration gives them (projection, simplification, the view's mark).
void applyExact(Refinement& r, qozList* curves)
{
    AuxViewClass* view = r.view;
    if (r.project) {
        qozList projected;
        CURVE_ProjectToPlane(curves, &projected, Pt3D(0, 0, 0), r.normal, 0);
        for (EntData* e : entitiesOf(curves)) delete e;
        curves->Reset();
        for (EntData* e : entitiesOf(&projected)) LINK_ListAdd(*curves, e);
    }
    if (r.simplify) {
        std::vector<EntData*> all = entitiesOf(curves);
        curves->Reset();
        for (EntData* e : all) {
            CurveClass* simpler = nullptr;
            CurveClass* c = curves::asCurve(e);
            if (c != nullptr && CURVE_SimplifyCurve(c, &simpler, 1e-4) && simpler != nullptr) {
                simpler->SetEdgeId(c->EdgeId());
                delete e;
                e = simpler;
            }
            LINK_ListAdd(*curves, e);
        }
    }
    // Only the preview (the curves of model edges) is the job's to replace:
    // the view's wireframe copies stay as they are.
    qozList preview;
    qozList children;
    view->GetChildren(LINK_AUXVIEW_CHILD, &children);
    for (EntData* e : entitiesOf(&children))
        if (CurveClass* c = curves::asCurve(e); c != nullptr && c->EdgeId() != 0) LINK_ListAdd(preview, e);
    for (EntData* e : entitiesOf(curves)) e->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
    // Handing the preview's links over marks everything under the view due,
    // as a regeneration's line pass does; there the shaded pass and the
    // link regeneration that runs the view follow, here nothing does. Only
    // what hangs on the preview curves moves, so the rest of the view's
    // content (its body copies, what was drawn into it) keeps its state.
    std::unordered_set<EntData*> onPreview, underView;
    for (EntData* e : entitiesOf(&preview)) {
        onPreview.insert(e);
        addDependants(e, onPreview);
    }
    addDependants(view, underView);
    std::vector<EntData*> upToDate;
    for (EntData* e : underView)
        if (onPreview.count(e) == 0 && e->m_flags.deleted == 0 && e->m_flags.regenDue == 0) upToDate.push_back(e);
    const unsigned char saved = globals->regenLinksState;
    globals->regenLinksState = 2;
    // The exact curves are the line pass's: the replacement retires the
    // preview curves that have no successor, as that pass does, whichever
    // pass the view's last regeneration ended in.
    const unsigned char pass = view->shadePass;
    view->shadePass = 0;
    LINK_ReplaceEdgeLinks(&preview, curves, view, 2, LINK_AUXVIEW_CHILD);
    view->shadePass = pass;
    globals->regenLinksState = saved;
    for (EntData* e : upToDate) e->m_flags.SetRegenDue(0);
    UpdateDimensionLinks(view);
    // The exact curves are the view's up-to-date result, not due as the
    // link hand-over marks them; the attachments moved to them, and what
    // hangs on them follows, as after a link regeneration, when links
    // regenerate by themselves.
    for (EntData* e : entitiesOf(curves)) {
        e->m_flags.owningViewId = view->m_flags.id;
        if (e->m_flags.regenDue != 0) e->Regen();
    }
    if (PREFS_AutoRegen())
        for (EntData* e : entitiesOf(curves))
            for (EntData* d : dueDependants(e)) d->Regen();
    view->CalcExtents(17);
}

// The view as the sheet names it: its own name, or its kind and id when it
// has none (an isometric view of the drawing wizard, which matches no
// standard view's name).
std::string viewName(AuxViewClass* view)
{
    if (view == nullptr) return std::string();
    char name[256] = {};
    view->GetName(name, sizeof name);
    return name;
}

void showProgress()
{
    const std::string text = AUXVIEW_RefinementProgress();
    if (!text.empty()) PROMPT_Message(2, 0, text.c_str());
}

// One job ended (1) or failed (-1); `finished` holds its curves when the
// caller has already taken them.
void settle(int32_t id, short status, qozList* finished = nullptr)
{
    State& s = state();
    auto it = s.jobs.find(id);
    if (it == s.jobs.end()) return;
    Refinement r = it->second;
    s.jobs.erase(it);
    const AuxViewKernelErrors errors(r.view);
    qozList curves;
    if (finished != nullptr)
        for (EntData* e : entitiesOf(finished)) LINK_ListAdd(curves, e);
    if (status == 1 && (finished != nullptr || PHL_Finish(r.job, &curves) == 1)) {
        applyExact(r, &curves);
        s.approximate.erase(id);
    } else {
        for (EntData* e : entitiesOf(&curves)) delete e;
        s.approximate[id] = true;
        const bool stopped = globals != nullptr && globals->errorCode == 333;
        const std::string why = stopped ? std::string() : PHL_Failure(r.job);
        char text[400];
        std::snprintf(text, sizeof text,
                      "Drawing view %d (%s) keeps approximate hidden lines: the exact computation %s%s%s",
                      static_cast<int>(id), viewName(r.view).c_str(), stopped ? "was stopped" : "failed",
                      why.empty() ? "" : ": ", why.c_str());
        MSGLOG_AddErrorMsg(text, nullptr, -1);
    }
    PHL_Free(r.job);
    if (s.jobs.empty()) {
        s.started = 0;
        if (s.timer) s.timer->Enable(0);
    }
}

// While a journal plays, the jobs settle only where its player lets them,
// between records, so that what it replays does not depend on timing.
void timerFired(unsigned code)
{
    if (code == TIMER_FIRED && !platform::journalPlaying()) AUXVIEW_PollRefinements();
}

}  // namespace

AuxViewKernelErrors::AuxViewKernelErrors(AuxViewClass* view) : m_view(view)
{
    KernelErrorCollection* outer = KERNEL_CollectErrors(&m_errors);
    if (outer != nullptr) KERNEL_CollectErrors(outer);
    else m_own = true;
}

AuxViewKernelErrors::~AuxViewKernelErrors()
{
    if (!m_own) return;
    KERNEL_CollectErrors(nullptr);
    if (m_errors.count == 0) return;
    const std::string name = viewName(m_view);
    const std::string format = m_errors.count > 1 ? ISTR_Text(kKernelErrorsText) : ISTR_Text(kKernelErrorText);
    // Sized to the view's name and the kernel's text, however long.
    auto print = [&](char* into, size_t size) {
        return m_errors.count > 1
                   ? std::snprintf(into, size, format.c_str(), name.c_str(), m_errors.count, m_errors.first.c_str())
                   : std::snprintf(into, size, format.c_str(), name.c_str(), m_errors.first.c_str());
    };
    // Should the strings file's text not print, the kernel's error is said.
    std::string text = m_errors.first;
    const int length = print(nullptr, 0);
    if (length > 0) {
        std::vector<char> printed(size_t(length) + 1);
        if (print(printed.data(), printed.size()) == length) text = printed.data();
    }
    ReportError(outcome{KERR_EXCEPTION, m_errors.first}, nullptr, text.c_str());
}

std::string AUXVIEW_RefinementProgress()
{
    State& s = state();
    if (s.jobs.empty()) return std::string();
    const long done = s.started - static_cast<long>(s.jobs.size());
    const std::string name = viewName(s.jobs.begin()->second.view);
    // "Hidden lines: view %s, %ld of %ld"
    const std::string format = ISTR_Text(kProgressText);
    char text[400];
    std::snprintf(text, sizeof text, format.c_str(), name.c_str(), done + 1, s.started);
    return text;
}

void AUXVIEW_SetBackgroundRefinement(bool on) { state().background = on; }

bool AUXVIEW_BackgroundRefinement() { return state().background; }

void AUXVIEW_EnsureRefinementTimer()
{
    State& s = state();
    if (!s.timer) {
        s.timer = std::make_unique<qozTimer>(timerFired, 6);
    }
    s.timer->Enable(1);
}

short AUXVIEW_StartRefinement(AuxViewClass* view, ViewClass* eye, qozList* bodies, qozList* preview)
{
    if (view == nullptr || eye == nullptr) return 0;
    State& s = state();
    // A model change meanwhile makes the running job's result stale.
    if (auto it = s.jobs.find(view->m_flags.id); it != s.jobs.end()) {
        releaseJob(it->second);
        s.jobs.erase(it);
    }
    qozList quick;
    PHLJob* job = PHL_Begin(eye, view->dashSize, eye->Perspective() ? 1 : 0, bodies, view->hlOptions, &quick);
    if (job == nullptr) return eye->data.hiddenLineFlag == 0 ? 0 : -1;
    for (EntData* e : entitiesOf(&quick)) LINK_ListAdd(*preview, e);
    Refinement r;
    r.view = view;
    r.job = job;
    r.project = view->projectCurves != 0 && !eye->Perspective();
    r.normal = eye->data.viewNorm;
    r.simplify = view->simplifyCurves != 0;
    s.jobs[view->m_flags.id] = r;
    ++s.started;
    AUXVIEW_EnsureRefinementTimer();
    return 1;
}

long AUXVIEW_PollRefinements()
{
    State& s = state();
    std::vector<std::pair<int32_t, short>> ended;
    for (auto& [id, r] : s.jobs) {
        const short status = PHL_Poll(r.job, nullptr);
        if (status != 0) ended.emplace_back(id, status);
    }
    for (auto& [id, status] : ended) settle(id, status);
    showProgress();
    return static_cast<long>(s.jobs.size());
}

long AUXVIEW_FinishRefinements()
{
    State& s = state();
    while (!s.jobs.empty()) {
        const int32_t id = s.jobs.begin()->first;
        Refinement& r = s.jobs.begin()->second;
        // The wait polls the abort key; a stop leaves this and the other
        // views due with their previews.
        const AuxViewKernelErrors errors(r.view);
        qozList curves;
        const short done = PHL_Finish(r.job, &curves);
        if (done != 1 && globals != nullptr && globals->errorCode == 333) {
            // Stopped: the views keep their previews and stay due, so that
            // they refine when they are next regenerated (after reopening).
            return AUXVIEW_StopRefinements();
        }
        settle(id, done == 1 ? 1 : -1, &curves);
    }
    return 0;
}

long AUXVIEW_StopRefinements()
{
    State& s = state();
    const long left = static_cast<long>(s.jobs.size());
    for (auto& [id, r] : s.jobs) {
        r.view->m_flags.SetRegenDue(1);
        releaseJob(r);
    }
    s.jobs.clear();
    s.started = 0;
    if (s.timer) s.timer->Enable(0);
    return left;
}

void AUXVIEW_CancelRefinements()
{
    State& s = state();
    for (auto& [id, r] : s.jobs) releaseJob(r);
    s.jobs.clear();
    s.started = 0;
}

short AUXVIEW_RefinementPending(const AuxViewClass* view)
{
    return view != nullptr && state().jobs.count(view->m_flags.id) != 0 ? 1 : 0;
}

long AUXVIEW_PendingRefinements() { return static_cast<long>(state().jobs.size()); }

bool AUXVIEW_IsApproximate(const AuxViewClass* view)
{
    return view != nullptr && state().approximate.count(view->m_flags.id) != 0;
}

void AUXVIEW_DropRefinement(const AuxViewClass* view)
{
    if (view == nullptr) return;
    State& s = state();
    if (auto it = s.jobs.find(view->m_flags.id); it != s.jobs.end()) {
        releaseJob(it->second);
        s.jobs.erase(it);
    }
    s.approximate.erase(view->m_flags.id);
}
