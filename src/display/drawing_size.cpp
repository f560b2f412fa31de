// The drawing size: its accessors, the rescaling of text and dimension
// heights with the drawing scale, and its record in the document.
#include "display/drawing_size.h"

#include <cmath>

#include "base/globals.h"
#include "base/msglog.h"
#include "display/view_upcalls.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/read_checks.h"
#include "platform/printing.h"

namespace {

constexpr const char* kSource = "display/drawing_size.cpp";
// Both records, the drawing size and the inverse scale inside it, are stamped and checked with
// this one number, so raising it changes the version of both.
constexpr short kRecordVersion = 1;
constexpr short kDone = 101;
constexpr short kOtherVersion = 100;

// The writers test this before they look at the stream, so an older format gives 101 even with a
// null stream.
bool olderFormat(short flavour) { return flavour == 0 || flavour == 1; }

bool usableScale(double s) { return std::isfinite(s) && s >= DrawSizeProps::kMinScale && s <= DrawSizeProps::kMaxScale; }

// The sign is ignored because a negative size is valid: the default height of -10.5 passes, and so
// does -10000, while 10000.5 does not.
bool usableSize(double s) { return std::isfinite(s) && std::fabs(s) <= DrawSizeProps::kMaxSize; }

// Multiplies the height of every shown, live entity of `type` in the current
// document by `factor`, erasing and drawing it again around the change.
void scaleHeights(EntType type, double factor, double (*get)(EntData*), void (*set)(EntData*, double))
{
    if (thelist == nullptr || get == nullptr || set == nullptr) return;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || !entity->CheckFlags() || entity->m_flags.IsType(type) != type ||
            entity->m_flags.IsDeleted(FLAG_Stored) != 0)
            continue;
        // The erase must run while the entity still has its old height, since that is the shape on
        // the screen.
        entity->DrawAllWindows(0);
        set(entity, get(entity) * factor);
        // Rebuilds the entity from its new height before it is drawn again.
        entity->Regen();
        entity->DrawAllWindows(1);
    }
}

// One rescaling step for text or dimensions: `applied` is the scale the
// heights reflect now (1 unadjusted); it becomes the drawing scale, or 1
// when the scale is taken back.
void changeScale(short enabled, double& applied, double scale, short back, EntType type,
                 double (*get)(EntData*), void (*set)(EntData*, double))
{
    if (!enabled) return;
    const double f = applied;
    // Scale 1 going to 0.5 gives a factor of 1 / 0.5 = 2, so a height of 0.125 becomes 0.25 and
    // `applied` 0.5. Going on to 0.25 gives 0.5 / 0.25 = 2 and a height of 0.5. Taking that back
    // multiplies by 0.25 and returns to 0.125. Nothing happens when the heights already reflect
    // the wanted scale; on the way back, anything within 0.0001 of 1 counts as unadjusted.
    if (back ? (f > 0.9999 && f < 1.0001) : f == scale) return;
    scaleHeights(type, back ? f : f / scale, get, set);
    applied = back ? 1 : scale;
}

} // namespace

// The table is built on the first call, so it can be filled or read from any start-up code
// regardless of the order in which files are initialised.
DrawSizeHooks& WINDOW_DrawSizeHooks()
{
    static DrawSizeHooks hooks;
    return hooks;
}

// ---- InverseScaleProps ----

short InverseScaleProps::WriteFile(FileStream file, char mode, short flavour) const
{
    if (olderFormat(flavour)) return kDone;
    if (file == nullptr) return 0;
    FILEIO_write_short(file, mode, kRecordVersion);
    // The order of the flags is the file format. ReadFile assigns them by the same positions, so a
    // change here needs the same change there.
    for (short flag : {m_text, m_dimAnno, m_xHatch, m_lineFont, m_drawView}) FILEIO_write_bool(file, mode, flag != 0);
    return kDone;
}

short InverseScaleProps::ReadFile(FileStream file, char mode)
{
    if (file == nullptr) return 0;
    const short version = FILEIO_read_short(file, mode);
    // Tested before the version is compared, so that a stream ending here counts as cut short (0)
    // and not as another version (100).
    if (ENT_ReadFellShort(file, mode)) return 0;
    if (version != kRecordVersion) return kOtherVersion;
    // The flags wait in a local array until all five are known to have been read; only then are
    // the members touched.
    short flags[5];
    for (short& f : flags) f = FILEIO_read_bool(file, mode) ? 1 : 0;
    if (ENT_ReadFellShort(file, mode)) {
        MSGLOG_AddErrorMsg("Drawing size: inverse scale record cut short", kSource, __LINE__);
        return 0;
    }
    m_text = flags[0], m_dimAnno = flags[1], m_xHatch = flags[2], m_lineFont = flags[3], m_drawView = flags[4];
    return kDone;
}

// ---- DrawSizeProps ----

double DrawSizeProps::GetWidth(short absolute) const { return absolute ? std::fabs(Width) : Width; }

double DrawSizeProps::GetHeight(short absolute) const { return absolute ? std::fabs(Height) : Height; }

// Stores the scale only; heights follow at the next ChangeTextScale or ChangeDimsScale. Those
// remember the scale last applied, so going from 1 to 0.5 to 0.25 before the call still gives the
// right single factor, 1 / 0.25 = 4.
short DrawSizeProps::SetScale(double scale)
{
    if (!usableScale(scale)) return 0;
    Scale = scale;
    return 1;
}

double DrawSizeProps::ScaledDrawSize(double& height, double& width, double scale) const
{
    // Scale is kept within its limits, so the division is always sound.
    if (!(scale > 0)) scale = Scale;
    // The absolute values let sizes that follow the page grid work too: the default -8 by -10.5 at
    // scale 0.5 covers 16 by 21.
    height = std::fabs(Height) / scale;
    width = std::fabs(Width) / scale;
    return scale;
}

// Stores the orientation and passes it to the platform at once. ReadFile fills the field without
// this call, so after a read the platform follows only when the orientation is next applied, as
// UpdateGlobalPtrs does on finding a difference.
void DrawSizeProps::SetPrintLandscape(short on)
{
    PrintLandscape = on != 0 ? 1 : 0;
    SYS_SetPrintLandscape(PrintLandscape);
}

namespace {

// Switching on applies the scale after raising the flag; switching off takes
// it back before clearing the flag (the rescaling acts only while it is set).
void switchScaling(DrawSizeProps& d, short& flag, bool on, void (DrawSizeProps::*change)(short back))
{
    // `flag` has to be the member that `change` itself tests, which is why it comes as a reference
    // into the same object. A request for the state already held leaves the heights alone.
    if ((flag != 0) == on) return;
    if (on) flag = 1;
    (d.*change)(on ? 0 : 1);
    if (!on) flag = 0;
}

} // namespace

void DrawSizeProps::SetTextScaling(bool on) { switchScaling(*this, TextScaling, on, &DrawSizeProps::ChangeTextScale); }

void DrawSizeProps::SetDimensionsScaling(bool on)
{
    switchScaling(*this, DimensionsScaling, on, &DrawSizeProps::ChangeDimsScale);
}

// Text and dimensions each have their own flag and applied scale, so one can follow the drawing
// scale while the other does not. changeScale updates TextScale through the reference.
void DrawSizeProps::ChangeTextScale(short back)
{
    const DrawSizeHooks& h = WINDOW_DrawSizeHooks();
    changeScale(TextScaling, TextScale, Scale, back, ENT_TEXT, h.textHeight, h.setTextHeight);
}

void DrawSizeProps::ChangeDimsScale(short back)
{
    const DrawSizeHooks& h = WINDOW_DrawSizeHooks();
    changeScale(DimensionsScaling, DimensionsScale, Scale, back, ENT_DIMENSION, h.dimTextHeight, h.setDimTextHeight);
}

// The order of the writes is the format that ReadFile expects. The text and dimension scaling
// flags and their applied scales are left out, and the inverse scale record comes last with a
// version of its own.
short DrawSizeProps::WriteFile(FileStream file, char mode, short flavour) const
{
    if (olderFormat(flavour)) return kDone;
    if (file == nullptr) return 0;
    FILEIO_write_short(file, mode, kRecordVersion);
    Origin.Write(file, mode);
    FILEIO_write_long(file, mode, SetupMode);
    FILEIO_write_double(file, mode, SizeNumber);
    for (short flag : {ShowPageBreaks, MultiPage, Overlay, FitSelected}) FILEIO_write_bool(file, mode, flag != 0);
    FILEIO_write_double(file, mode, PageOverlap);
    FILEIO_write_bool(file, mode, PrintLandscape != 0);
    for (double v : {Width, Height, Scale}) FILEIO_write_double(file, mode, v);
    return InverseScale.WriteFile(file, mode, flavour);
}

short DrawSizeProps::ReadFile(FileStream file, char mode)
{
    if (file == nullptr) return 0;
    const short version = FILEIO_read_short(file, mode);
    if (ENT_ReadFellShort(file, mode)) return 0;
    if (version != kRecordVersion) return kOtherVersion;
    // Read into a copy: a record cut short changes nothing.
    DrawSizeProps d(*this);
    d.Origin.Read(file, mode);
    d.SetupMode = FILEIO_read_long(file, mode);
    d.SizeNumber = FILEIO_read_double(file, mode);
    for (short* flag : {&d.ShowPageBreaks, &d.MultiPage, &d.Overlay, &d.FitSelected})
        *flag = FILEIO_read_bool(file, mode) ? 1 : 0;
    d.PageOverlap = FILEIO_read_double(file, mode);
    d.PrintLandscape = FILEIO_read_bool(file, mode) ? 1 : 0;
    for (double* v : {&d.Width, &d.Height, &d.Scale}) *v = FILEIO_read_double(file, mode);
    // One test covers all the reads above, and it comes before the nested record so that a short
    // stream is reported here.
    if (ENT_ReadFellShort(file, mode)) {
        MSGLOG_AddErrorMsg("Drawing size: record cut short", kSource, __LINE__);
        return 0;
    }
    const short result = d.InverseScale.ReadFile(file, mode);
    // Only 0 gives up the whole read. Any other result goes on to the checks below and is returned
    // to the caller.
    if (result == 0) return 0;

    // Damaged values take the defaults, so that page layout and the scaled
    // heights stay finite.
    const DrawSizeProps defaults;
    bool repaired = false;
    // Each value is judged by itself, so one bad field does not cost the others: a stored scale of
    // 0 becomes 1 while a good width is kept.
    auto repair = [&repaired](bool ok, auto& value, const auto& fallback) {
        if (ok) return;
        value = fallback;
        repaired = true;
    };
    // The origin is replaced as a whole, even if just one coordinate is not finite.
    repair(std::isfinite(d.Origin.x) && std::isfinite(d.Origin.y) && std::isfinite(d.Origin.z), d.Origin, defaults.Origin);
    repair(d.SetupMode >= 0 && d.SetupMode < kSetupModes, d.SetupMode, defaults.SetupMode);
    repair(std::isfinite(d.SizeNumber), d.SizeNumber, defaults.SizeNumber);
    // The limit is on the absolute value, so the -1 that stands for an empty dialog field is kept.
    repair(std::isfinite(d.PageOverlap) && std::fabs(d.PageOverlap) <= kMaxSize, d.PageOverlap, defaults.PageOverlap);
    repair(usableSize(d.Width), d.Width, defaults.Width);
    repair(usableSize(d.Height), d.Height, defaults.Height);
    repair(usableScale(d.Scale), d.Scale, defaults.Scale);
    if (repaired) MSGLOG_AddWarningMsg("Drawing size: damaged values replaced by defaults", kSource, __LINE__);

    // The rescaling state is not stored: the copy kept this object's own.
    *this = d;
    return result;
}

// ---- Hooks ----

bool WINDOW_PageSetupAccepted(short landscape)
{
    // drawSizeProps points into the current drawing window's record. The orientation is stored
    // before the notification, so the code that is told already finds the new one.
    if (globals == nullptr || globals->drawSizeProps == nullptr) return false;
    globals->drawSizeProps->SetPrintLandscape(landscape);
    if (WINDOW_DrawSizeHooks().setupPageNotify != nullptr) WINDOW_DrawSizeHooks().setupPageNotify();
    return true;
}

namespace {

bool currentSheet(double* originX, double* originY, double* height, double* width)
{
    // On false the four outputs are left as they were, so the caller must test the result before
    // using them.
    if (globals == nullptr || globals->drawSizeProps == nullptr) return false;
    const DrawSizeProps& d = *globals->drawSizeProps;
    *originX = d.Origin.x;
    *originY = d.Origin.y;
    // A scale of 0 asks for the drawing's own Scale. Height comes before width in the argument
    // list.
    d.ScaledDrawSize(*height, *width, 0);
    return true;
}

} // namespace

void WINDOW_InstallDrawSizeHooks()
{
    PLATFORM_PrintHooks().pageSetupAccepted = WINDOW_PageSetupAccepted;
    VIEW_Upcalls().drawSize = currentSheet;
}
