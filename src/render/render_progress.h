// What a render shows and asks while it runs: the photorenderer's progress,
// interrupt and diagnostic callbacks, the pass count of renders of several
// passes, the prompt-line texts, the paint pump and the show-progress
// setting. The render timer itself is the world's (qozRenderWorld's
// GetElapsedTime, RestartTimer and GetRemainingTime).
#pragma once

#include <cstdint>

#include "render_engine/render_engine.h"

class qozRenderWorld;

// The pass being rendered (0 before the first progress report of a render)
// and the number of passes the render expects (1 unless the render says).
extern int CurPass;
extern int MaxPass;

// The renderer's own progress and interrupt callbacks, kept while a render
// runs with ours in their place.
extern engine::Callback lwDefProgressHandler;
extern engine::Callback lwDefCheckInterruptHandler;

// The progress callback. A progress event with a double value is the
// render's percentage: a drop starts a new pass (logged with the time the
// finished pass took), and the prompt line shows pass, percentage, elapsed
// and remaining time, rewritten at most about once a second. Any other
// report is logged as information.
void lwNewProgress(uint32_t report, const engine::Value& value);
// The interrupt callback: polls the abort key on every eleventh call only
// (the renderer calls it often); 64 stops the render. Otherwise the saved
// renderer callback's answer, else 0.
uint32_t lwCheckInterrupt();
// The diagnostic callbacks: an error (0x40000000), a warning (0x20000000)
// or a debug message (0x10000000) of the log context "LW Diag Handler",
// whichever bit comes first; nothing for other flags. The start-up form
// also marks the renderer as not ready on an error and flushes the journal.
void lwDefDiagHandler(uint32_t flags, int32_t code, const char* module, const char* text);
void lwInitDiagHandler(uint32_t flags, int32_t code, const char* module, const char* text);

// Shows the pass with a text that no estimate is available yet, and pumps
// paint events.
void REN2_SetPromptTextUnavailable(unsigned pass);
// Handles pending paint events, so that windows and dialogs stay drawn
// while a render runs.
void REN2_FlushPaintEvents();
// The show-progress setting; the setter does not store it (the menu
// command stores it).
short REN2_GetShowProgressOnRender();
void REN2_SetShowProgressOnRender(short on);

// Ours in the renderer's progress and interrupt slots for the life of the
// object, the renderer's own kept in lwDefProgressHandler and
// lwDefCheckInterruptHandler and put back however the render ends. The
// world's timer is the one the reports read; the abort-key count starts
// afresh, so that every render polls on the same calls.
class RenderProgressScope {
public:
    explicit RenderProgressScope(qozRenderWorld* world);
    ~RenderProgressScope();
    RenderProgressScope(const RenderProgressScope&) = delete;
    RenderProgressScope& operator=(const RenderProgressScope&) = delete;

private:
    qozRenderWorld* m_previousWorld;
    // The renderer's callbacks saved before, and the slots' contents.
    engine::Callback m_savedProgress;
    engine::Callback m_savedInterrupt;
    engine::Callback m_slotProgress = nullptr;
    engine::Callback m_slotInterrupt = nullptr;
};

// The world whose timer the progress reports read: the rendering one
// inside a RenderProgressScope, else the main world (may be null).
qozRenderWorld* REN2_ProgressWorld();
