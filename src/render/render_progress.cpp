// The render's progress on the prompt line and in the log, the abort key
// polled for the renderer, the renderer's diagnostics sent to the log, and
// the render timer of the world.
#include "render/render_progress.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/international_strings.h"
#include "base/log.h"
#include "base/msglog.h"
#include "commands/progress.h"
#include "commands/prompt.h"
#include "input/event_input.h"
#include "platform/dialog_routing.h"
#include "platform/input.h"
#include "render/render_world.h"
#include "ui/dialog.h"

int CurPass = 0;
int MaxPass = 1;
engine::Callback lwDefProgressHandler = nullptr;
engine::Callback lwDefCheckInterruptHandler = nullptr;

namespace {

constexpr const char* kSource = "photorender/render2";
constexpr const char* kDiagContext = "LW Diag Handler";

// Labels of the prompt line and of the pass lines of the log.
constexpr unsigned kPassText = 3774;
constexpr unsigned kElapsedText = 3775;
constexpr unsigned kPassTimeText = 3784;
constexpr unsigned kRemainingText = 3785;
constexpr unsigned kNotAvailableText = 5958;

// The fields of a progress report word.
constexpr uint32_t kMainProcessBit = 0x1;
constexpr uint32_t kStartEvent = 2;
constexpr uint32_t kProgressEvent = 4;
constexpr uint32_t kEndEvent = 8;

// The value types of a progress report.
constexpr uint32_t kTickValue = 0;
constexpr uint32_t kNat32Value = 2;
constexpr uint32_t kFloatValue = 3;
constexpr uint32_t kDoubleValue = 4;
constexpr uint32_t kTextValue = 10;

// The abort key is polled on every eleventh interrupt call.
constexpr int kCallsBetweenPolls = 10;
constexpr uint32_t kStopRender = 64;
// The prompt line is rewritten at most about once a second.
constexpr double kPromptInterval = 1.0;
constexpr double kTicksPerSecond = 60.0;

// The last reported percentage and the elapsed time at the last prompt
// update of the running render.
double gPrevPct = 100.0;
double gPrevETime = -1.0;
// Interrupt calls since the last poll of the abort key.
int gCount = 0;
// The world that renders, while a scope says so.
qozRenderWorld* gWorld = nullptr;

std::string text(unsigned id) { return SS != nullptr ? ISTR_Text(id) : std::string(); }

std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string result;
    if (length > 0) {
        result.resize(size_t(length) + 1);
        std::vsnprintf(result.data(), result.size(), pattern, again);
        result.resize(size_t(length));
    }
    va_end(again);
    return result;
}

struct Clock {
    unsigned long hours = 0, minutes = 0, seconds = 0;
};

// Seconds split into whole hours, minutes and seconds, rounded; a time
// beyond what 32 bits of seconds hold reads as the largest.
void split(double seconds, unsigned* hours, unsigned* minutes, unsigned* secs)
{
    const double rounded = seconds + 0.5;
    uint32_t whole = 0;
    if (rounded >= 4294967295.0)
        whole = 4294967295u;
    else if (rounded > 0.0)
        whole = static_cast<uint32_t>(rounded);
    if (hours != nullptr) *hours = whole / 3600;
    if (minutes != nullptr) *minutes = whole % 3600 / 60;
    if (secs != nullptr) *secs = whole % 60;
}

Clock elapsedClock(qozRenderWorld* world, double* elapsed)
{
    unsigned h = 0, m = 0, s = 0;
    const double e = world != nullptr ? world->GetElapsedTime(&h, &m, &s) : 0.0;
    if (elapsed != nullptr) *elapsed = e;
    return {h, m, s};
}

Clock remainingClock(qozRenderWorld* world, double percent)
{
    unsigned h = 0, m = 0, s = 0;
    if (world != nullptr) world->GetRemainingTime(percent, &h, &m, &s);
    return {h, m, s};
}

Clock restart(qozRenderWorld* world)
{
    unsigned h = 0, m = 0, s = 0;
    if (world != nullptr) world->RestartTimer(&h, &m, &s);
    return {h, m, s};
}

void showOnPrompt(const std::string& line)
{
    DLGC_PromptMessage(kPromptInformation, 0, line.c_str());
    PROMPT_ShowStatus(kStatusBusyCursor, nullptr, 0, 0, 0);
}

// A percentage report of the running render.
void reportPercentage(double percent)
{
    qozRenderWorld* world = REN2_ProgressWorld();
    if (CurPass == 0) {
        gPrevPct = 100.0;
        gPrevETime = -1.0;
    }
    const float p = static_cast<float>(percent);
    if (p < gPrevPct) {
        // A drop: the pass before is done (the first report of a render
        // only moves to pass 1).
        if (CurPass >= 1 && CurPass <= MaxPass) {
            const Clock took = restart(world);
            MSGLOG_AddInfoMsg(format("%s: %ld/%ld  %s: %02lu:%02lu:%02lu", text(kPassText).c_str(), long(CurPass),
                                     long(MaxPass), text(kPassTimeText).c_str(), took.hours, took.minutes,
                                     took.seconds)
                                  .c_str(),
                              kSource, -1);
            REN2_FlushPaintEvents();
        }
        if (CurPass < MaxPass) ++CurPass;
    }
    gPrevPct = p;
    double elapsed = 0.0;
    const Clock done = elapsedClock(world, &elapsed);
    const Clock left = remainingClock(world, p);
    if (!(gPrevETime > 0.0) || elapsed - gPrevETime > kPromptInterval || p >= 100.0f) {
        showOnPrompt(format("%s: %ld/%ld...%3.2f%%  %s: %02lu:%02lu:%02lu  %s: %02lu:%02lu:%02lu",
                            text(kPassText).c_str(), long(CurPass), long(MaxPass), double(p),
                            text(kElapsedText).c_str(), done.hours, done.minutes, done.seconds,
                            text(kRemainingText).c_str(), left.hours, left.minutes, left.seconds));
        gPrevETime = elapsed;
        if (p == 100.0f && MaxPass > 1) {
            restart(world);
            if (CurPass < MaxPass) ++CurPass;
            REN2_FlushPaintEvents();
        }
    }
    REN2_FlushJournal();
}

std::string valueText(const engine::Value& value)
{
    switch (value.type) {
    case kTickValue: return "TICK";
    case kNat32Value: return format("NAT32[%d]", int(value.i32));
    case kFloatValue: return format("FLOAT[%g]", double(value.sf));
    case kDoubleValue: return format("DFLOAT[%g]", value.df);
    case kTextValue: return format("STRING[%s]", value.text != nullptr ? value.text : "");
    default: return format("UNKNOWN[%ld]", long(value.type));
    }
}

// Any other report: its event, module and process as a line of the log.
void logReport(uint32_t report, uint32_t event, const engine::Value& value)
{
    const uint32_t module = report >> 16;
    const uint32_t process = (report >> 8) & 0xFF;
    const std::string mod = engine::moduleString(module);
    const std::string proc = engine::progressProcessString(module, process);
    std::string line = (report & kMainProcessBit) != 0 ? "Main " : "Sub ";
    switch (event) {
    case kStartEvent:
        if (value.type == kTextValue)
            line += format("START: Mod(%s) Proc(%s): [%s]", mod.c_str(), proc.c_str(),
                           value.text != nullptr ? value.text : "");
        else
            line += format("START: Mod(%s) Proc(%s)", mod.c_str(), proc.c_str());
        break;
    case kProgressEvent:
        line += format("PROGRESS: Mod(%s) Proc(%s) %s", mod.c_str(), proc.c_str(), valueText(value).c_str());
        break;
    case kEndEvent: line += format("END: Mod(%s) Proc(%s)", mod.c_str(), proc.c_str()); break;
    default: line += format("DEFAULT: Mod(%s) Proc(%s) Flag[%ld]", mod.c_str(), proc.c_str(), long(event)); break;
    }
    MSGLOG_AddInfoMsg(line.c_str(), kSource, -1);
}

engine::Callback asCallback(engine::ProgressFn fn) { return reinterpret_cast<engine::Callback>(fn); }
engine::Callback asCallback(engine::InterruptFn fn) { return reinterpret_cast<engine::Callback>(fn); }

}  // namespace

// --- The callbacks ---------------------------------------------------------

void lwNewProgress(uint32_t report, const engine::Value& value)
{
    const uint32_t event = (report >> 1) & 0x7F;
    // A percentage that is no number says nothing about the render's pass
    // or time: it is logged like any other report.
    if (event == kProgressEvent && value.type == kDoubleValue && std::isfinite(value.df)) {
        reportPercentage(value.df);
        return;
    }
    logReport(report, event, value);
}

uint32_t lwCheckInterrupt()
{
    if (++gCount <= kCallsBetweenPolls) return 0;
    gCount = 0;
    if (EVT_CheckAbort(2)) return kStopRender;
    if (lwDefCheckInterruptHandler != nullptr)
        return reinterpret_cast<engine::InterruptFn>(lwDefCheckInterruptHandler)();
    return 0;
}

void lwDefDiagHandler(uint32_t flags, int32_t code, const char* module, const char* message)
{
    std::string line = format("Mod(%s) Code(%ld)", module != nullptr ? module : "", long(code));
    // The stand-in says what went wrong too.
    if (message != nullptr && *message != '\0') line += std::string(": ") + message;
    Log::Context context(kDiagContext);
    if ((flags & engine::kDiagnosticError) != 0)
        context.Error(line);
    else if ((flags & engine::kDiagnosticWarning) != 0)
        context.Warning(line);
    else if ((flags & engine::kDiagnosticDebug) != 0)
        context.Debug(line);
}

void lwInitDiagHandler(uint32_t flags, int32_t code, const char* module, const char* message)
{
    if ((flags & engine::kDiagnosticError) != 0) RenderEngineReady = 0;
    lwDefDiagHandler(flags, code, module, message);
    REN2_FlushJournal();
}

// --- Prompt line, paint events, the setting --------------------------------

void REN2_SetPromptTextUnavailable(unsigned pass)
{
    DLGC_PromptMessage(kPromptInformation, 0,
                       format("%s: %ld/%ld...  %s: %s", text(kPassText).c_str(), long(pass), long(MaxPass),
                              text(kElapsedText).c_str(), text(kNotAvailableText).c_str())
                           .c_str());
    REN2_FlushPaintEvents();
}

void REN2_FlushPaintEvents() { SYS_FlushDlgEvents(0); }

short REN2_GetShowProgressOnRender() { return bShowProgress; }

void REN2_SetShowProgressOnRender(short on) { bShowProgress = on; }

// --- The scope of a render -------------------------------------------------

RenderProgressScope::RenderProgressScope(qozRenderWorld* world)
    : m_previousWorld(gWorld), m_savedProgress(lwDefProgressHandler), m_savedInterrupt(lwDefCheckInterruptHandler)
{
    gWorld = world;
    gCount = 0;
    engine::Callback progress = nullptr, interrupt = nullptr;
    engine::callbackSet(engine::kProgressCallback, asCallback(&lwNewProgress), &progress);
    engine::callbackSet(engine::kInterruptCallback, asCallback(&lwCheckInterrupt), &interrupt);
    // A scope within a scope finds ours in the slots: the renderer's own
    // stay saved (ours saved as the renderer's would call itself).
    if (progress != asCallback(&lwNewProgress)) lwDefProgressHandler = progress;
    if (interrupt != asCallback(&lwCheckInterrupt)) lwDefCheckInterruptHandler = interrupt;
    m_slotProgress = progress;
    m_slotInterrupt = interrupt;
}

RenderProgressScope::~RenderProgressScope()
{
    engine::callbackSet(engine::kProgressCallback, m_slotProgress);
    engine::callbackSet(engine::kInterruptCallback, m_slotInterrupt);
    lwDefProgressHandler = m_savedProgress;
    lwDefCheckInterruptHandler = m_savedInterrupt;
    gWorld = m_previousWorld;
}

qozRenderWorld* REN2_ProgressWorld() { return gWorld != nullptr ? gWorld : REN2_pRenderWorld; }

// --- The world's timer -----------------------------------------------------

double qozRenderWorld::GetElapsedTime(unsigned* hours, unsigned* minutes, unsigned* seconds) const
{
    const uint32_t end = _TimerStop != 0 ? _TimerStop : SYS_Timer(nullptr);
    // Unsigned ticks: the difference holds across the counter's wrap.
    const double elapsed = static_cast<uint32_t>(end - _TimerStart) / kTicksPerSecond;
    split(elapsed, hours, minutes, seconds);
    return elapsed;
}

double qozRenderWorld::RestartTimer(unsigned* hours, unsigned* minutes, unsigned* seconds)
{
    const double elapsed = GetElapsedTime(hours, minutes, seconds);
    _TimerStop = 0;
    _TimerStart = SYS_Timer(nullptr);
    return elapsed;
}

double qozRenderWorld::GetRemainingTime(double percent, unsigned* hours, unsigned* minutes, unsigned* seconds) const
{
    const double p = percent > 0.0 ? percent : 100.0;
    double remaining = (100.0 / p - 1.0) * GetElapsedTime(nullptr, nullptr, nullptr);
    if (!(remaining > 0.0)) remaining = 0.0;
    split(remaining, hours, minutes, seconds);
    return remaining;
}
