// The background refinement of drawing views' precise hidden lines: a
// regeneration shows the polygonal result at once and leaves the exact one
// to a job; a timer polls the jobs and, when one ends, its curves replace
// the preview as a link regeneration does (outside any undo command).
#pragma once

#include <string>

#include "base/qoz_list.h"
#include "kernel/kernel_errors.h"

class AuxViewClass;
class ViewClass;

// Starts the exact job of a view's hidden lines (cancelling the view's job
// that runs) and appends the polygonal curves to `preview`: 1 started, 0
// when the bodies give nothing to compute (no job), -1 without a body.
short AUXVIEW_StartRefinement(AuxViewClass* view, ViewClass* eye, qozList* bodies, qozList* preview);
// Polls every job; those that ended replace their views' curves. Returns
// the number of jobs still running.
long AUXVIEW_PollRefinements();
// Waits for every job (polling the abort key); an aborted wait leaves the
// preview of the views still due. Returns the number left due.
long AUXVIEW_FinishRefinements();
// The progress the jobs show on the prompt line ("Hidden lines: view
// NAME, N of M"), naming the view of the first job still running by its
// name or, without one, by its kind and id; empty when none runs.
std::string AUXVIEW_RefinementProgress();
// While it lives, the kernel's failures in the hidden-line work of one view
// are kept, and shown once when it goes: a single alert that names the
// view, with the first failure's text and how many there were. Inside
// another such scope it leaves them to that one.
class AuxViewKernelErrors {
public:
    explicit AuxViewKernelErrors(AuxViewClass* view);
    ~AuxViewKernelErrors();
    AuxViewKernelErrors(const AuxViewKernelErrors&) = delete;
    AuxViewKernelErrors& operator=(const AuxViewKernelErrors&) = delete;

private:
    AuxViewClass* m_view;
    KernelErrorCollection m_errors;
    bool m_own = false;
};
// Cancels the jobs (the previews stay).
void AUXVIEW_CancelRefinements();
// Stops the jobs and leaves their views due with their previews, so that
// they refine when next regenerated. Returns the number stopped.
long AUXVIEW_StopRefinements();
// A view's job: 1 running, 0 none.
short AUXVIEW_RefinementPending(const AuxViewClass* view);
long AUXVIEW_PendingRefinements();
// The view shows the polygonal curves because its exact job failed or was
// given up (its note "approximate hidden lines" is drawn under the frame).
bool AUXVIEW_IsApproximate(const AuxViewClass* view);
// Forgets the view's job and mark (the view is being deleted).
void AUXVIEW_DropRefinement(const AuxViewClass* view);
// Whether regenerations refine in the background (on in the program); off,
// the exact curves are computed at once.
void AUXVIEW_SetBackgroundRefinement(bool on);
bool AUXVIEW_BackgroundRefinement();
// The timer of the event pump that polls the jobs; made on first use.
// While a journal plays, its player settles the jobs between records.
void AUXVIEW_EnsureRefinementTimer();
